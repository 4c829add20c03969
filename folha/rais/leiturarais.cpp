#include "folha/rais/leiturarais.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/db/transaction.h"

#include <QDir>

#include <map>
#include <set>

namespace folha::rais {

namespace cf = folha::campos;
using platform::Status;

namespace {

QString aspas(const QString &nome) { return QLatin1Char('"') + nome + QLatin1Char('"'); }
QString campo(const QString &nome) { return QStringLiteral("T.") + aspas(nome); }
QString txt(platform::db::Dataset &q, const QString &c) { return q.field(c).asString().trimmed(); }
std::optional<Moeda> valorOuVazio(platform::db::Dataset &q, const QString &c)
{
    const platform::db::Field &f = q.field(c);
    return f.isNull() ? std::nullopt : std::optional<Moeda>(f.asCurrency());
}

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

Contribuicoes lerContribuicoes(platform::db::Dataset &q)
{
    Contribuicoes c;
    const QString cnpj[] = {cf::CNPJAssoc, cf::CNPJSind, cf::CNPJAssist, cf::CNPJConf};
    const QString valor[] = {cf::VlrAssoc, cf::VlrSind, cf::VlrAssist, cf::VlrConf};
    for (int i = 0; i < 4; ++i) {
        c.cnpj[i] = txt(q, cnpj[i]);
        c.valor[i] = valorOuVazio(q, valor[i]);
    }
    return c;
}

// O ano de dois algarismos das competências "MM/AA".
QString anoCurto(int anoBase) { return QStringLiteral("%1").arg(anoBase % 100, 2, 10, QLatin1Char('0')); }

Status conferirEmpresa(const QString &codigo)
{
    if (!common::tabelas::CodigoEmpresaValido(codigo))
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + codigo, QStringLiteral("RAIS"));
    return {};
}

} // namespace

QString MensagemSemFechamentoRais()
{
    return QStringLiteral("  Primeiramente, crie os bancos de dados desta empresa,  \n  através do Cadastro de Empregadores.");
}

QString MensagemNenhumaVerba() { return QStringLiteral("Nenhuma verba foi especificada."); }

platform::Result<QString> CodigoMunicipio(platform::db::Session &sessao, const QString &pastaDados,
                                          const QString &nomeMunicipio)
{
    QString codigo;
    const QString procurado = nomeMunicipio.trimmed().toCaseFolded();
    if (procurado.isEmpty())
        return codigo;
    const Status s = percorrer(sessao, pastaDados, QStringLiteral("MUNIC.DB"), {}, {}, {}, [&](platform::db::Dataset &q) {
        if (codigo.isEmpty() && txt(q, cf::NoMunicipio).toCaseFolded() == procurado)
            codigo = txt(q, cf::CoMunicipio);
    });
    if (!s)
        return s.error();
    return codigo;
}

platform::Result<DadosRais> LerDadosRais(platform::db::Session &sessao, const QString &pastaDados,
                                         const QString &codigoEmpresa, int anoBase)
{
    if (Status s = conferirEmpresa(codigoEmpresa); !s)
        return s.error();
    const QString pastaEmpresa = QDir(pastaDados).filePath(codigoEmpresa);
    const auto arquivo = [&](const char *prefixo) {
        return *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), codigoEmpresa);
    };
    if (!platform::db::TableFile(pastaEmpresa, arquivo("Fech")).exists())
        return platform::makeError(MensagemSemFechamentoRais());
    DadosRais d;
    bool achouContador = false, achouEmpresa = false;
    Status s = percorrer(sessao, pastaDados, QStringLiteral("CONTADOR.DB"), {}, {}, {}, [&](platform::db::Dataset &q) {
        if (achouContador)
            return;
        achouContador = true;
        ContadorRais &k = d.contador;
        k.tipoInscricao = txt(q, cf::TipodeInscricaoResp);
        k.cgcCei = txt(q, cf::CGC_CEI);
        k.razaoSocial = txt(q, cf::Razao_Social);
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
    s = percorrer(sessao, pastaDados, QStringLiteral("EMPRESAS.DB"), cf::Codigo, codigoEmpresa, {},
                  [&](platform::db::Dataset &q) {
                      if (achouEmpresa)
                          return;
                      achouEmpresa = true;
                      EmpresaRais &e = d.empresa;
                      e.codigo = txt(q, cf::Codigo);
                      e.tipoInscricao = txt(q, cf::TipodeInscricaoResp);
                      e.cgcMf = txt(q, cf::CGC_MF);
                      e.ceiInss = txt(q, cf::CEI_INSS);
                      e.prefixo = txt(q, cf::RAIS_Prefixo);
                      e.razaoSocial = txt(q, cf::Razao_Social);
                      e.endereco = txt(q, cf::Endereco);
                      e.numero = txt(q, cf::Numero);
                      e.complemento = txt(q, cf::Complemento);
                      e.bairro = txt(q, cf::Bairro);
                      e.cep = txt(q, cf::Cep);
                      e.codigoMunicipio = txt(q, cf::RAIS_Cod_Municipio);
                      e.municipio = txt(q, cf::Municipio);
                      e.uf = txt(q, cf::UF);
                      e.telefone = txt(q, cf::Telefone);
                      e.email = txt(q, cf::Correio_Eletronico);
                      e.cnae7 = txt(q, cf::CNAE7);
                      e.naturezaJuridica = txt(q, cf::Cod_da_natureza_juridica);
                      e.proprietarios = txt(q, cf::RAIS_Proprietarios);
                      e.database = txt(q, cf::RAIS_Database);
                      e.porte = txt(q, cf::Porte_da_empresa);
                      e.participaPat = txt(q, cf::ParticipaPAT);
                      e.ativSindAnoBase = txt(q, cf::AtivSindAnoBase);
                      e.informacaoExclusiva = txt(q, cf::InformacaoExclusiva);
                      e.optanteSimples = q.field(cf::Empresa_optante_Simples).asBool();
                      e.contribuicoes = lerContribuicoes(q);
                  });
    if (!s)
        return s.error();
    if (!achouEmpresa)
        return platform::makeError(QStringLiteral("Empresa não encontrada."), codigoEmpresa);

    s = percorrer(sessao, pastaDados, QStringLiteral("FUNC.DB"), cf::Codigo_da_empresa, codigoEmpresa,
                  campo(cf::Codigo_do_funcionario), [&](platform::db::Dataset &q) {
                      EmpregadoRais e;
                      e.codigo = txt(q, cf::Codigo_do_funcionario);
                      e.pis = txt(q, cf::PIS_PASEP);
                      e.nome = txt(q, cf::Nome);
                      e.nascimento = q.field(cf::Data_de_nascimento).asDate();
                      e.nacionalidade = txt(q, cf::Nacionalidade_RAIS);
                      e.instrucao = txt(q, cf::Instrucao);
                      e.cpf = txt(q, cf::CPF);
                      e.carteira = txt(q, cf::Carteira_Profissional);
                      e.serieCtps = txt(q, cf::Serie_da_CTPS);
                      e.admissao = q.field(cf::Data_de_admissao).asDate();
                      e.demissao = q.field(cf::Data_de_demissao).asDate();
                      e.tipoRais = txt(q, cf::Tipo_RAIS);
                      e.tipoPagamento = txt(q, cf::Tipo_Pagamento);
                      e.horasSemanais = txt(q, cf::Horas_semanais);
                      e.novoCbo = txt(q, cf::NovoCBO);
                      e.vinculo = txt(q, cf::Vinculo);
                      e.causaDemissao = txt(q, cf::Causa_Dem_RAIS);
                      e.racaCor = txt(q, cf::RacaCor);
                      e.sexoMasculino = q.field(cf::Sexo_Masculino).asBool();
                      e.salarioContratual = q.field(cf::Salario_Base).asCurrency();
                      e.feriasIndenizadas = valorOuVazio(q, cf::VlrFeriasIndenizadas);
                      e.bancoHoras = valorOuVazio(q, cf::VlrBcoHs);
                      e.dissidio = valorOuVazio(q, cf::VlrDissidio);
                      e.outrasGratif = valorOuVazio(q, cf::VlrOutrasGratif);
                      e.qttvBancoHoras = txt(q, cf::QttvCompBcoHs);
                      e.qttvDissidio = txt(q, cf::QttvCompDissidio);
                      e.qttvOutrasGratif = txt(q, cf::QttvCompOutrasGratif);
                      e.municipioLocal = txt(q, cf::MuncLcalTrbl);
                      e.informacaoExclusiva = txt(q, cf::InformacaoExclusiva);
                      e.contribuicoes = lerContribuicoes(q);
                      d.empregados.push_back(std::move(e));
                  });
    if (!s)
        return s.error();
    std::map<QString, EmpregadoRais *> porCodigo;
    for (EmpregadoRais &e : d.empregados)
        porCodigo[e.codigo] = &e;
    const auto doEmpregado = [&](platform::db::Dataset &q, const QString &campoCodigo) -> EmpregadoRais * {
        const auto it = porCodigo.find(txt(q, campoCodigo));
        return it == porCodigo.end() ? nullptr : it->second;
    };

    // O último salário-base do histórico que tem data e valor.
    s = percorrer(sessao, pastaDados, QStringLiteral("SALALTR.DB"), cf::CodgEmpr, codigoEmpresa,
                  campo(cf::Data) + QStringLiteral(", ") + campo(cf::ID), [&](platform::db::Dataset &q) {
                      EmpregadoRais *e = doEmpregado(q, cf::CodgFunc);
                      if (e && q.field(cf::Data).asDate().isValid() && !q.field(cf::SalarioBase).isNull())
                          e->salarioContratual = q.field(cf::SalarioBase).asCurrency();
                  });
    if (!s)
        return s.error();
    s = percorrer(sessao, pastaEmpresa, arquivo("Fech"), {}, {}, campo(cf::ID), [&](platform::db::Dataset &q) {
        if (EmpregadoRais *e = doEmpregado(q, cf::Codigo_do_funcionario_SemAcento))
            e->fech.push_back({txt(q, cf::Competencia_SemAcento), q.field(cf::BC_RAIS).asCurrency(),
                               q.field(cf::C13o_Salario_1a_Parcela).asCurrency(),
                               q.field(cf::C13o_Salario_2a_Parcela).asCurrency(), txt(q, cf::Mes_pagto_13o_1a_Parc),
                               txt(q, cf::Mes_pagto_13o_2a_Parc)});
    });
    if (!s)
        return s.error();
    // As verbas do reservatório 07 contam como horas extras.
    std::set<QString> reservatorio7;
    s = percorrer(sessao, pastaDados, QStringLiteral("VERBAS.DB"), {}, {}, {}, [&](platform::db::Dataset &q) {
        if (q.field(cf::Reservatorio_07).asBool())
            reservatorio7.insert(txt(q, cf::Codigo_SemAcento));
    });
    if (!s)
        return s.error();
    const QString aa = anoCurto(anoBase);
    for (const char *tabela : {"Paga", "PagF", "PagR"}) {
        const bool rescisao = QByteArrayView(tabela) == "PagR";
        s = percorrer(sessao, pastaEmpresa, arquivo(tabela), {}, {}, campo(cf::ID), [&](platform::db::Dataset &q) {
            EmpregadoRais *e = doEmpregado(q, cf::Codigo_do_funcionario_SemAcento);
            if (!e)
                return;
            const QString rotina = txt(q, cf::Codigo_rotina_mensal);
            const QString competencia = txt(q, cf::Competencia_SemAcento);
            if (rotina == u"02" && competencia.mid(3, 2) == aa
                && reservatorio7.count(txt(q, cf::Codigo_da_verba_SemAcento)))
                e->horasExtras.push_back({competencia, txt(q, cf::Codigo_da_verba_SemAcento), txt(q, cf::Referencia)});
            if (rescisao && !e->avisoPrevio && rotina == u"78" && txt(q, cf::Provento_Desconto) == u"P")
                e->avisoPrevio = q.field(cf::Valor).asCurrency();
        });
        if (!s)
            return s.error();
    }
    return d;
}

Status AcumularContribuicoes(platform::db::Session &sessao, const QString &pastaDados, const QString &codigoEmpresa,
                             int anoBase, const VerbasContribuicao &verbas, bool zerarAntes)
{
    if (Status s = conferirEmpresa(codigoEmpresa); !s)
        return s;
    const QString pastaEmpresa = QDir(pastaDados).filePath(codigoEmpresa);
    const QString aa = anoCurto(anoBase);
    // Soma por funcionário e contribuição, nas três folhas do ano.
    std::map<QString, std::array<Moeda, 4>> somas;
    for (const char *tabela : {"Paga", "PagF", "PagR"}) {
        const QString arquivo = *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(tabela), codigoEmpresa);
        const Status s = percorrer(sessao, pastaEmpresa, arquivo, {}, {}, {}, [&](platform::db::Dataset &q) {
            if (txt(q, cf::Competencia_SemAcento).mid(3, 2) != aa)
                return;
            const QString verba = txt(q, cf::Codigo_da_verba_SemAcento);
            for (int i = 0; i < 4; ++i)
                if (!verbas[i].trimmed().isEmpty() && verba == verbas[i].trimmed())
                    somas[txt(q, cf::Codigo_do_funcionario_SemAcento)][i] += q.field(cf::Valor).asCurrency();
        });
        if (!s)
            return s;
    }
    const QString campos[] = {cf::VlrAssoc, cf::VlrSind, cf::VlrAssist, cf::VlrConf};
    platform::db::Table t(&sessao);
    t.setDatabaseName(pastaDados);
    t.setTableName(QStringLiteral("FUNC.DB"));
    if (Status s = t.open(); !s)
        return s;
    platform::db::Transaction transacao(t);
    for (Status s = t.first(); !t.eof() && !t.isEmpty(); s = t.next()) {
        if (!s)
            return s;
        if (txt(t, cf::Codigo_da_empresa) != codigoEmpresa)
            continue;
        const auto it = somas.find(txt(t, cf::Codigo_do_funcionario));
        bool muda = zerarAntes;
        if (it != somas.end())
            for (const Moeda &v : it->second)
                muda = muda || v != Moeda();
        if (!muda)
            continue;
        if (Status e = t.edit(); !e)
            return e;
        for (int i = 0; i < 4; ++i) {
            if (zerarAntes)
                t.field(campos[i]).setAsCurrency(Moeda());
            if (it != somas.end() && it->second[i] != Moeda())
                t.field(campos[i]).setAsCurrency(it->second[i]);
        }
        if (Status p = t.post(); !p)
            return p;
    }
    return transacao.commit();
}

platform::Result<std::vector<std::pair<QString, QString>>>
VerbasUsadasNoAno(platform::db::Session &sessao, const QString &pastaDados, const QString &codigoEmpresa, int anoBase)
{
    if (Status s = conferirEmpresa(codigoEmpresa); !s)
        return s.error();
    std::map<std::pair<QString, QString>, bool> verbas;
    const QString aa = anoCurto(anoBase);
    const Status s = percorrer(sessao, QDir(pastaDados).filePath(codigoEmpresa),
                               *common::tabelas::NomeArquivoEmpresa(u"Paga", codigoEmpresa), {}, {}, {},
                               [&](platform::db::Dataset &q) {
                                   if (txt(q, cf::Competencia_SemAcento).mid(3, 2) == aa)
                                       verbas[{txt(q, cf::Codigo_da_verba_SemAcento), txt(q, cf::Descricao_da_verba)}] = true;
                               });
    if (!s)
        return s.error();
    std::vector<std::pair<QString, QString>> r;
    for (const auto &[v, _] : verbas)
        r.push_back(v);
    return r;
}

} // namespace folha::rais
