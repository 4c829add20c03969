#include "folha/sefip/leiturasefip.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/sefip/movimentosefip.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/tablefile.h"

#include <QDir>

#include <map>

namespace folha::sefip {

namespace cf = folha::campos;
using platform::Status;

namespace {

QString aspas(const QString &nome) { return QLatin1Char('"') + nome + QLatin1Char('"'); }
QString campo(const QString &nome) { return QStringLiteral("T.") + aspas(nome); }
QString txt(platform::db::Dataset &q, const QString &c) { return q.field(c).asString().trimmed(); }
Moeda valor(platform::db::Dataset &q, const QString &c) { return q.field(c).asCurrency(); }
std::optional<Moeda> valorOuVazio(platform::db::Dataset &q, const QString &c)
{
    const platform::db::Field &f = q.field(c);
    return f.isNull() ? std::nullopt : std::optional<Moeda>(f.asCurrency());
}

// "SELECT * FROM <arquivo> T [WHERE T.<campo> = :Valor] ORDER BY <ordem>"; arquivo que
// não existe: nenhuma linha.
template <typename F>
Status percorrer(platform::db::Session &sessao, const QString &pasta, const QString &arquivo, const QString &filtro,
                 const QString &valorFiltro, const QString &ordem, F &&f)
{
    if (!platform::db::TableFile(pasta, arquivo).exists())
        return {};
    platform::db::Query q(&sessao);
    q.setDatabaseName(pasta);
    QString sql = QStringLiteral("SELECT * FROM ") + aspas(arquivo) + QStringLiteral(" T");
    if (!filtro.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + campo(filtro) + QStringLiteral(" = :Valor");
        q.setParam(QStringLiteral("Valor"), valorFiltro);
    }
    q.setSql(ordem.isEmpty() ? sql : sql + QStringLiteral(" ORDER BY ") + ordem);
    if (Status s = q.open(); !s)
        return s;
    for (Status s = q.first(); !q.eof() && !q.isEmpty(); s = q.next()) {
        if (!s)
            return s;
        f(q);
    }
    return {};
}

bool situacaoAdmitida(const QString &situacao)
{
    static const QStringList admitidas = {u"01"_qs, u"05"_qs, u"07"_qs, u"06"_qs, u"03"_qs, u"04"_qs, u"02"_qs};
    return admitidas.contains(situacao);
}

PessoaSefip lerPessoa(platform::db::Dataset &q, bool autonomo)
{
    PessoaSefip p;
    p.nome = txt(q, autonomo ? cf::Nome_do_Autonomo : cf::Nome_Socio);
    p.inscricaoInss = txt(q, cf::No_Insc_INSS);
    p.novoCbo = txt(q, cf::NovoCBO);
    p.categoria = txt(q, cf::Categoria);
    p.ocorrencia = txt(q, cf::Ocorrencia);
    p.codMov = txt(q, cf::CodMov);
    p.nascimento = q.field(cf::Data_de_nascimento).asDate();
    p.dataPagamento = q.field(autonomo ? cf::Data_p_pagto_do_autonomo : cf::Data_p_pagto_do_socio).asDate();
    p.dtOpcao = q.field(cf::DtOpcao).asDate();
    p.afastDe = q.field(cf::AfastDe).asDate();
    p.afastA = q.field(cf::AfastA).asDate();
    if (!autonomo)
        p.dtSaida = q.field(cf::DtSaida).asDate();
    p.calcFgts = q.field(cf::CalcFgts).asBool();
    return p;
}

Status lerEmpresa(platform::db::Session &sessao, const QString &pastaDados, const QString &codigoEmpresa,
                  EmpresaSefip &e, bool &achou)
{
    achou = false;
    return percorrer(sessao, pastaDados, QStringLiteral("EMPRESAS.DB"), cf::Codigo, codigoEmpresa, campo(cf::Codigo),
                     [&](platform::db::Dataset &q) {
                         if (achou)
                             return;
                         achou = true;
                         e.codigo = txt(q, cf::Codigo);
                         e.razaoSocial = txt(q, cf::Razao_Social);
                         e.endereco = txt(q, cf::Endereco);
                         e.numero = txt(q, cf::Numero);
                         e.complemento = txt(q, cf::Complemento);
                         e.bairro = txt(q, cf::Bairro);
                         e.municipio = txt(q, cf::Municipio);
                         e.uf = txt(q, cf::UF);
                         e.cep = txt(q, cf::Cep);
                         e.telefone = txt(q, cf::Telefone);
                         e.tipoInscricao = txt(q, cf::TipodeInscricaoResp);
                         e.cgcMf = txt(q, cf::CGC_MF);
                         e.ceiInss = txt(q, cf::CEI_INSS);
                         e.codigoGps = txt(q, cf::CodigoGps);
                         e.cnae7 = txt(q, cf::CNAE7);
                         e.percentualSat = txt(q, cf::Percentual_de_SAT);
                         e.codigoCentralizacao = txt(q, cf::FGTS_Cod_Central_Rec);
                         e.fpas = txt(q, cf::Codigo_FPAS);
                         e.codigoTerceiros = txt(q, cf::Codigo_Terceiros);
                         e.alteracaoEndereco = q.field(cf::IndicadorAlteracaoEnd).asBool();
                         e.alteracaoCnae = q.field(cf::IndicadorAlteracaoCnae).asBool();
                         e.optanteSimples = q.field(cf::Empresa_optante_Simples).asBool();
                     });
}

} // namespace

QString EmpresaDoCodigo::entrada() const
{
    return codigo.leftJustified(4, QLatin1Char(' ')) + QStringLiteral(" - ") + razaoSocial;
}

QString MensagemSemFechamento(const QString &caminho, const QString &codigo, const QString &razaoSocial)
{
    return QStringLiteral("  Primeiramente, crie os bancos de dados desta empresa,  \n  através do Cadastro de "
                          "Empregadores.\n\n Informação para o suporte: \n Tabela: ")
           + caminho + QStringLiteral("\n Empresa: ") + codigo + QStringLiteral(" - ") + razaoSocial;
}

platform::Result<ContadorSefip> LerContadorSefip(platform::db::Session &sessao, const QString &pastaDados)
{
    ContadorSefip k;
    bool achou = false;
    const Status s = percorrer(sessao, pastaDados, QStringLiteral("CONTADOR.DB"), {}, {}, {},
                               [&](platform::db::Dataset &q) {
                                   if (achou)
                                       return;
                                   achou = true;
                                   k.tipoInscricao = txt(q, cf::TipodeInscricaoResp);
                                   k.cgcCei = txt(q, cf::CGC_CEI);
                                   k.razaoSocial = txt(q, cf::Razao_Social);
                                   k.nomeContabilista = txt(q, cf::Nome_do_Contabilista);
                                   k.endereco = txt(q, cf::Endereco);
                                   k.numero = txt(q, cf::Numero);
                                   k.complemento = txt(q, cf::Complemento);
                                   k.bairro = txt(q, cf::Bairro);
                                   k.cep = txt(q, cf::Cep);
                                   k.cidade = txt(q, cf::Cidade);
                                   k.estado = txt(q, cf::Estado);
                                   k.telefone = txt(q, cf::Telefone);
                               });
    if (!s)
        return s.error();
    return k;
}

platform::Result<std::vector<EmpresaDoCodigo>> EmpresasDoCodigoSefip(platform::db::Session &sessao,
                                                                     const QString &pastaDados, const QString &codigo)
{
    std::vector<EmpresaDoCodigo> r;
    const Status s = percorrer(sessao, pastaDados, QStringLiteral("EMPRESAS.DB"), cf::CodRecSefip, codigo,
                               campo(cf::Codigo), [&](platform::db::Dataset &q) {
                                   if (q.field(cf::FGTS_em_disquete).asBool())
                                       r.push_back({txt(q, cf::Codigo), txt(q, cf::Razao_Social)});
                               });
    if (!s)
        return s.error();
    return r;
}

EntradaEmpresaSefip LerEmpresaSefip(platform::db::Session &sessao, const QString &pastaDados,
                                    const QString &codigoEmpresa, const QString &competencia)
{
    EntradaEmpresaSefip entrada;
    entrada.codigo = codigoEmpresa;
    const auto falha = [&](const QString &motivo) {
        entrada.motivo = motivo;
        return entrada;
    };
    if (!common::tabelas::CodigoEmpresaValido(codigoEmpresa))
        return falha(QStringLiteral("Código de empresa inválido: ") + codigoEmpresa);
    if (!CompetenciaValida(competencia))
        return falha(QStringLiteral("Competência Inválida."));
    DadosEmpresaSefip d;
    bool achou = false;
    if (Status s = lerEmpresa(sessao, pastaDados, codigoEmpresa, d.empresa, achou); !s)
        return falha(s.error().text());
    if (!achou)
        return falha(QStringLiteral("Empresa não encontrada."));
    entrada.razaoSocial = d.empresa.razaoSocial;

    const QString pastaEmpresa = QDir(pastaDados).filePath(codigoEmpresa);
    const auto arquivo = [&](const char *prefixo) {
        return *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), codigoEmpresa);
    };
    const QString fech = arquivo("Fech");
    if (!platform::db::TableFile(pastaEmpresa, fech).exists())
        return falha(MensagemSemFechamento(QDir(pastaEmpresa).filePath(fech), codigoEmpresa, d.empresa.razaoSocial));

    const QDate primeiro = PrimeiroDiaCompetencia(competencia);
    const QDate ultimo = UltimoDiaCompetencia(competencia);
    const QString ordemId = campo(cf::ID);
    Status s = percorrer(sessao, pastaDados, QStringLiteral("FUNC.DB"), cf::Codigo_da_empresa, codigoEmpresa,
                         campo(cf::Codigo_do_funcionario), [&](platform::db::Dataset &q) {
                             FuncionarioSefip f;
                             f.admissao = q.field(cf::Data_de_admissao).asDate();
                             f.demissao = q.field(cf::Data_de_demissao).asDate();
                             f.situacao = txt(q, cf::Situacao);
                             if (!f.admissao.isValid() || f.admissao > ultimo
                                 || (f.demissao.isValid() && f.demissao < primeiro) || !situacaoAdmitida(f.situacao))
                                 return;
                             f.codigo = txt(q, cf::Codigo_do_funcionario);
                             f.pis = txt(q, cf::PIS_PASEP);
                             f.nomeCompleto = txt(q, cf::NomeCompleto);
                             f.tipoFgts = txt(q, cf::Tipo_FGTS);
                             f.carteira = txt(q, cf::Carteira_Profissional);
                             f.serieCtps = txt(q, cf::Serie_da_CTPS);
                             f.novoCbo = txt(q, cf::NovoCBO);
                             f.ocorrenciaFgts = txt(q, cf::OcorrenciaFgts);
                             f.opcao = q.field(cf::Data_da_opcao).asDate();
                             f.nascimento = q.field(cf::Data_de_nascimento).asDate();
                             f.maternidadeDe = q.field(cf::Salario_maternidade_de).asDate();
                             f.indicativoRecFgts = q.field(cf::IndicativoRecFgts).asBool();
                             d.funcionarios.push_back(std::move(f));
                         });
    if (!s)
        return falha(s.error().text());
    std::map<QString, FuncionarioSefip *> porCodigo;
    for (FuncionarioSefip &f : d.funcionarios)
        porCodigo[f.codigo] = &f;

    s = percorrer(sessao, pastaEmpresa, fech, {}, {}, ordemId, [&](platform::db::Dataset &q) {
        auto it = porCodigo.find(txt(q, cf::Codigo_do_funcionario_SemAcento));
        if (it == porCodigo.end())
            return;
        it->second->fech.push_back({txt(q, cf::Competencia_SemAcento), valorOuVazio(q, cf::BC_INSS),
                                    valorOuVazio(q, cf::BC_FGTS), valorOuVazio(q, cf::Valor_Salario_Familia),
                                    valorOuVazio(q, cf::Salario_Maternidade),
                                    valorOuVazio(q, cf::C13o_Salario_1a_Parcela),
                                    valorOuVazio(q, cf::C13o_Salario_2a_Parcela)});
    });
    if (!s)
        return falha(s.error().text());
    s = percorrer(sessao, pastaDados, QStringLiteral("AFASTAM.DB"), cf::CodgEmpr, codigoEmpresa, ordemId,
                  [&](platform::db::Dataset &q) {
                      auto it = porCodigo.find(txt(q, cf::CodgFunc));
                      if (it == porCodigo.end())
                          return;
                      AfastamentoSefip a;
                      a.de = q.field(cf::AfastamentoDe).asDate();
                      a.a = q.field(cf::AfastamentoA).asDate();
                      a.maternidadeDe = q.field(cf::SalarioMaternidadeDe).asDate();
                      a.maternidadeA = q.field(cf::SalarioMaternidadeA).asDate();
                      a.codMovFgts = txt(q, cf::CodMovFgts);
                      a.indicativoRecFgts = q.field(cf::IndicativoRecFgts).asBool();
                      it->second->afastamentos.push_back(a);
                  });
    if (!s)
        return falha(s.error().text());
    for (const bool autonomo : {false, true}) {
        s = percorrer(sessao, pastaDados, autonomo ? QStringLiteral("AUTON.DB") : QStringLiteral("SOCIOS.DB"),
                      cf::Codigo_da_empresa, codigoEmpresa, ordemId, [&](platform::db::Dataset &q) {
                          (autonomo ? d.autonomos : d.socios).push_back(lerPessoa(q, autonomo));
                      });
        if (!s)
            return falha(s.error().text());
        s = percorrer(sessao, pastaDados, autonomo ? QStringLiteral("FOLHSERV.DB") : QStringLiteral("FOLHPROL.DB"),
                      cf::Codigo_da_empresa_SemAcento, codigoEmpresa, ordemId, [&](platform::db::Dataset &q) {
                          PagamentoSefip p{txt(q, cf::Nome), txt(q, cf::Competencia_SemAcento),
                                           valorOuVazio(q, autonomo ? cf::Servicos : cf::Valor_Bruto),
                                           valorOuVazio(q, autonomo ? cf::Carne_I_N_S_S : cf::I_N_S_S)};
                          (autonomo ? d.servicos : d.proLabore).push_back(std::move(p));
                      });
        if (!s)
            return falha(s.error().text());
    }
    s = percorrer(sessao, pastaEmpresa, arquivo("Toma"), cf::Competencia_SemAcento, competencia,
                  campo(cf::Codigo_SemAcento) + QLatin1Char(',') + ordemId, [&](platform::db::Dataset &q) {
                      TomadorSefip t;
                      t.codigo = txt(q, cf::Codigo_SemAcento);
                      t.cnpjCei = txt(q, cf::CnpjCei);
                      t.razaoSocial = txt(q, cf::RazaoSocial);
                      t.exportarRegistro21 = txt(q, cf::ExportarRegistro21);
                      t.compensacaoPerInic = txt(q, cf::CompensacaoPerInic);
                      t.compensacaoPerFinl = txt(q, cf::CompensacaoPerFinl);
                      t.salarioFamilia = valor(q, cf::SalFam);
                      t.contribDescEmpreg = valor(q, cf::ContribDescEmpreg);
                      t.vlrDevidoInss13 = valor(q, cf::VlrDevidoInss13);
                      t.vlrRetencao = valor(q, cf::VlrRetencao);
                      t.faturasEmitidas = valor(q, cf::FaturasEmitidasTom);
                      t.compensacao = valor(q, cf::CompensacaoVlrCorrigido);
                      t.recCompAntInss = valor(q, cf::RecCompAntVlrInss);
                      t.recCompAntTerceiros = valor(q, cf::RecCompAntVlrTerceiros);
                      d.tomadores.push_back(std::move(t));
                  });
    if (!s)
        return falha(s.error().text());
    s = percorrer(sessao, pastaEmpresa, arquivo("Aloc"), cf::Competencia_SemAcento, competencia, ordemId,
                  [&](platform::db::Dataset &q) {
                      const QString tomador = txt(q, cf::Codigo_SemAcento);
                      for (TomadorSefip &t : d.tomadores)
                          if (t.codigo == tomador) {
                              t.alocacoes.push_back({txt(q, cf::CodFunc), valorOuVazio(q, cf::RemunSem13),
                                                     valorOuVazio(q, cf::Remun13),
                                                     valorOuVazio(q, cf::BCInssEmpregAfastado)});
                              break;
                          }
                  });
    if (!s)
        return falha(s.error().text());
    s = percorrer(sessao, pastaDados, QStringLiteral("CTRCED.DB"), {}, {}, campo(cf::Codigo_SemAcento),
                  [&](platform::db::Dataset &q) {
                      d.contratantes.push_back({txt(q, cf::Codigo_SemAcento), txt(q, cf::Endereco_SemAcento),
                                                txt(q, cf::Bairro), txt(q, cf::Cep), txt(q, cf::Municipio_SemAcento),
                                                txt(q, cf::UF), txt(q, cf::CodigoPagamentoGps)});
                  });
    if (!s)
        return falha(s.error().text());
    s = percorrer(sessao, pastaEmpresa, arquivo("PSAC"), {}, {}, campo(cf::Data) + QLatin1Char(',') + ordemId,
                  [&](platform::db::Dataset &q) {
                      d.gps.push_back({q.field(cf::Data).asDate(), valor(q, cf::Segurados), valor(q, cf::Empresa),
                                       valor(q, cf::Terceiros), valor(q, cf::Total_liquido), valor(q, cf::SSegurados),
                                       valor(q, cf::SEmpresa), valor(q, cf::STerceiros),
                                       valor(q, cf::STotal_Liquido)});
                  });
    if (!s)
        return falha(s.error().text());
    s = percorrer(sessao, pastaDados, QStringLiteral("SEFIPADI.DB"), cf::CodigoEmpresa, codigoEmpresa, ordemId,
                  [&](platform::db::Dataset &q) {
                      AdicionalSefip a;
                      a.dataCompetencia = q.field(cf::DataCompetencia).asDate();
                      a.deducao13Maternidade = valor(q, cf::Deducao13SalMaternidade);
                      a.receitaEvento = valor(q, cf::ReceitaEvento);
                      a.prodRuralPF = valor(q, cf::ComercProdRuralPF);
                      a.prodRuralPJ = valor(q, cf::ComercProdRuralPJ);
                      a.indicativoOrigemReceita = txt(q, cf::IndicativoOrigemReceita);
                      a.processo = txt(q, cf::OutrasInformProcesso);
                      a.vara = txt(q, cf::OutrasInformVaraJCJ);
                      a.periodoInicio = txt(q, cf::OutrasInformPerInicio);
                      a.periodoFim = txt(q, cf::OutrasInformPerFim);
                      d.adicionais.push_back(std::move(a));
                  });
    if (!s)
        return falha(s.error().text());
    entrada.dados = std::move(d);
    return entrada;
}

} // namespace folha::sefip
