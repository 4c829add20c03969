/*
 * Reads from the data folder and the company's own folder all that a SEFIP file needs about one
 * company, and writes two things back to the shared tables. The reading goes from the company to
 * its employees, then hangs closing rows and leaves on each employee by code, and finally collects
 * partners, self-employed people, service takers and the remaining lists. The first failed table
 * walk ends it with a reason, and the data is handed over only at the end. The two writers each
 * work in one transaction, committed after the last post. Lists for the window and the data of the
 * accountant are read by separate functions with the same table walk.
 */
#include "folha/sefip/leiturasefip.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/fechamento/fechamentomes.h"
#include "folha/sefip/movimentosefip.h"
#include "folha/sefip/percursotabela.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/db/transaction.h"

#include <QDir>

#include <map>
#include <optional>
#include <set>

namespace folha::sefip {

namespace cf = folha::campos;
using platform::Status;

namespace {

// For fields held as a plain amount. Closing rows go through ValorOuVazio instead, since their
// amounts may be absent.
Moeda valor(platform::db::Dataset &q, const QString &c) { return q.field(c).asCurrency(); }

// The comparison is on the exact two-digit text, so an empty situation or a bare "1" is refused.
bool situacaoAdmitida(const QString &situacao)
{
    static const QStringList admitidas = {u"01"_qs, u"05"_qs, u"07"_qs, u"06"_qs, u"03"_qs, u"04"_qs, u"02"_qs};
    return admitidas.contains(situacao);
}

// One reader for two tables with nearly the same columns: the flag picks the name and payment date
// columns, which differ between partners and self-employed people.
PessoaSefip lerPessoa(platform::db::Dataset &q, bool autonomo)
{
    PessoaSefip p;
    p.nome = Texto(q, autonomo ? cf::Nome_do_Autonomo : cf::Nome_Socio);
    p.inscricaoInss = Texto(q, cf::No_Insc_INSS);
    p.novoCbo = Texto(q, cf::NovoCBO);
    p.categoria = Texto(q, cf::Categoria);
    p.ocorrencia = Texto(q, cf::Ocorrencia);
    p.codMov = Texto(q, cf::CodMov);
    p.nascimento = q.field(cf::Data_de_nascimento).asDate();
    p.dataPagamento = q.field(autonomo ? cf::Data_p_pagto_do_autonomo : cf::Data_p_pagto_do_socio).asDate();
    p.dtOpcao = q.field(cf::DtOpcao).asDate();
    p.afastDe = q.field(cf::AfastDe).asDate();
    p.afastA = q.field(cf::AfastA).asDate();
    // The leaving date is read for partners alone; for a self-employed person the field keeps its
    // default.
    if (!autonomo)
        p.dtSaida = q.field(cf::DtSaida).asDate();
    p.calcFgts = q.field(cf::CalcFgts).asBool();
    return p;
}

// The returned status speaks just of the reading. A company that is not in the table is a success
// with achou false, so the caller has to test both, and e is then left as it came.
Status lerEmpresa(platform::db::Session &sessao, const QString &pastaDados, const QString &codigoEmpresa,
                  EmpresaSefip &e, bool &achou)
{
    achou = false;
    return PercorrerArquivo(sessao, pastaDados, QStringLiteral("EMPRESAS.DB"), cf::Codigo, codigoEmpresa, CampoT(cf::Codigo),
                     [&](platform::db::Dataset &q) {
                         // Should the code appear twice, the first row wins and the later ones are
                         // ignored.
                         if (achou)
                             return;
                         achou = true;
                         e.codigo = Texto(q, cf::Codigo);
                         e.razaoSocial = Texto(q, cf::Razao_Social);
                         e.endereco = Texto(q, cf::Endereco);
                         e.numero = Texto(q, cf::Numero);
                         e.complemento = Texto(q, cf::Complemento);
                         e.bairro = Texto(q, cf::Bairro);
                         e.municipio = Texto(q, cf::Municipio);
                         e.uf = Texto(q, cf::UF);
                         e.cep = Texto(q, cf::Cep);
                         e.telefone = Texto(q, cf::Telefone);
                         e.tipoInscricao = Texto(q, cf::TipodeInscricaoResp);
                         e.cgcMf = Texto(q, cf::CGC_MF);
                         e.ceiInss = Texto(q, cf::CEI_INSS);
                         e.codigoGps = Texto(q, cf::CodigoGps);
                         e.cnae7 = Texto(q, cf::CNAE7);
                         e.percentualSat = Texto(q, cf::Percentual_de_SAT);
                         e.codigoCentralizacao = Texto(q, cf::FGTS_Cod_Central_Rec);
                         e.fpas = Texto(q, cf::Codigo_FPAS);
                         e.codigoTerceiros = Texto(q, cf::Codigo_Terceiros);
                         e.alteracaoEndereco = q.field(cf::IndicadorAlteracaoEnd).asBool();
                         e.alteracaoCnae = q.field(cf::IndicadorAlteracaoCnae).asBool();
                         e.optanteSimples = q.field(cf::Empresa_optante_Simples).asBool();
                     });
}

} // namespace

// The code is padded to four places so the name starts in the same column: "12" gives "12", two
// spaces, " - " and the name. A code longer than four is not cut. The window's lists and the saved
// selection use this text, so changing its shape breaks the match with selections already saved.
QString EmpresaDoCodigo::entrada() const
{
    return codigo.leftJustified(4, QLatin1Char(' ')) + QStringLiteral(" - ") + razaoSocial;
}

// Needs the company name, which is why LerEmpresaSefip reads the company row before it looks for
// the closing table.
QString MensagemSemFechamento(const QString &caminho, const QString &codigo, const QString &razaoSocial)
{
    return QStringLiteral("  Primeiramente, crie os bancos de dados desta empresa,  \n  através do Cadastro de "
                          "Empregadores.\n\n Informação para o suporte: \n Tabela: ")
           + caminho + QStringLiteral("\n Empresa: ") + codigo + QStringLiteral(" - ") + razaoSocial;
}

// An empty table is not an error: the result is then a ContadorSefip with its default fields, and
// the caller has to notice what is missing.
platform::Result<ContadorSefip> LerContadorSefip(platform::db::Session &sessao, const QString &pastaDados)
{
    ContadorSefip k;
    bool achou = false;
    const Status s = PercorrerArquivo(sessao, pastaDados, QStringLiteral("CONTADOR.DB"), {}, {}, {},
                               [&](platform::db::Dataset &q) {
                                   // No filter is given, so the walk passes through all rows and
                                   // the first one is taken as the accountant.
                                   if (achou)
                                       return;
                                   achou = true;
                                   k.tipoInscricao = Texto(q, cf::TipodeInscricaoResp);
                                   k.cgcCei = Texto(q, cf::CGC_CEI);
                                   k.razaoSocial = Texto(q, cf::Razao_Social);
                                   k.nomeContabilista = Texto(q, cf::Nome_do_Contabilista);
                                   k.endereco = Texto(q, cf::Endereco);
                                   k.numero = Texto(q, cf::Numero);
                                   k.complemento = Texto(q, cf::Complemento);
                                   k.bairro = Texto(q, cf::Bairro);
                                   k.cep = Texto(q, cf::Cep);
                                   k.cidade = Texto(q, cf::Cidade);
                                   k.estado = Texto(q, cf::Estado);
                                   k.telefone = Texto(q, cf::Telefone);
                               });
    if (!s)
        return s.error();
    return k;
}

// The walk selects by collection code and the callback narrows further to companies marked for
// FGTS on file. No match gives an empty list, not an error.
platform::Result<std::vector<EmpresaDoCodigo>> EmpresasDoCodigoSefip(platform::db::Session &sessao,
                                                                     const QString &pastaDados, const QString &codigo)
{
    std::vector<EmpresaDoCodigo> r;
    // Só as colunas da lista: a janela a lê a cada arquivo, e o cadastro tem muitas.
    const Status s = PercorrerColunas(sessao, pastaDados, QStringLiteral("EMPRESAS.DB"),
                                      {cf::Codigo, cf::Razao_Social, cf::FGTS_em_disquete}, cf::CodRecSefip, codigo,
                                      CampoT(cf::Codigo), [&](platform::db::Dataset &q) {
                                   // This column is in the list above for this test alone; taking
                                   // it out there would leave the test without its field.
                                   if (q.field(cf::FGTS_em_disquete).asBool())
                                       r.push_back({Texto(q, cf::Codigo), Texto(q, cf::Razao_Social)});
                               });
    if (!s)
        return s.error();
    return r;
}

// Never returns a bare error: the entry always carries the code, and either the data or a reason
// for leaving the company out. That lets a caller go on with the other companies and list the
// refused ones.
EntradaEmpresaSefip LerEmpresaSefip(platform::db::Session &sessao, const QString &pastaDados,
                                    const QString &codigoEmpresa, const QString &competencia)
{
    EntradaEmpresaSefip entrada;
    entrada.codigo = codigoEmpresa;
    // Returns a copy of the entry as filled so far, so a failure after the company was read also
    // carries its name.
    const auto falha = [&](const QString &motivo) {
        entrada.motivo = motivo;
        return entrada;
    };
    // Comes first because the code is used below as a folder name and as part of table names.
    if (!common::tabelas::CodigoEmpresaValido(codigoEmpresa))
        return falha(QStringLiteral("Código de empresa inválido: ") + codigoEmpresa);
    // Month limits and the text cuts further down take a well-formed MM/YY for granted.
    if (!CompetenciaValida(competencia))
        return falha(QStringLiteral("Competência Inválida."));
    DadosEmpresaSefip d;
    bool achou = false;
    if (Status s = lerEmpresa(sessao, pastaDados, codigoEmpresa, d.empresa, achou); !s)
        return falha(s.error().text());
    if (!achou)
        return falha(QStringLiteral("Empresa não encontrada."));
    // Copied now, not with the rest at the end, so that later refusals can name the company.
    entrada.razaoSocial = d.empresa.razaoSocial;

    const QString pastaEmpresa = QDir(pastaDados).filePath(codigoEmpresa);
    // The result is dereferenced without a test, which relies on the code having passed
    // CodigoEmpresaValido above.
    const auto arquivo = [&](const char *prefixo) {
        return *common::tabelas::NomeArquivoEmpresa(QString::fromLatin1(prefixo), codigoEmpresa);
    };
    const QString fech = arquivo("Fech");
    // Tested before the walk so that a company whose tables were never created gets an explanation
    // for the user instead of a table error.
    if (!platform::db::TableFile(pastaEmpresa, fech).exists())
        return falha(MensagemSemFechamento(QDir(pastaEmpresa).filePath(fech), codigoEmpresa, d.empresa.razaoSocial));

    // The first and last day of the month, both inclusive in the filter below: for 03/24, 1 and 31
    // March.
    const QDate primeiro = PrimeiroDiaCompetencia(competencia);
    const QDate ultimo = UltimoDiaCompetencia(competencia);
    const QString ordemId = CampoT(cf::ID);
    Status s = PercorrerArquivo(sessao, pastaDados, QStringLiteral("FUNC.DB"), cf::Codigo_da_empresa, codigoEmpresa,
                         CampoT(cf::Codigo_do_funcionario), [&](platform::db::Dataset &q) {
                             FuncionarioSefip f;
                             f.admissao = q.field(cf::Data_de_admissao).asDate();
                             f.demissao = q.field(cf::Data_de_demissao).asDate();
                             f.situacao = Texto(q, cf::Situacao);
                             // Keeps whoever was employed on at least one day of the month. For
                             // 03/24, someone who left on 1 March stays and someone who left on 29
                             // February is out; admission on 31 March counts, on 1 April it does
                             // not. A row without an admission date is dropped, while no dismissal
                             // date means still employed.
                             if (!f.admissao.isValid() || f.admissao > ultimo
                                 || (f.demissao.isValid() && f.demissao < primeiro) || !situacaoAdmitida(f.situacao))
                                 return;
                             f.codigo = Texto(q, cf::Codigo_do_funcionario);
                             f.pis = Texto(q, cf::PIS_PASEP);
                             f.nomeCompleto = Texto(q, cf::NomeCompleto);
                             f.tipoFgts = Texto(q, cf::Tipo_FGTS);
                             f.carteira = Texto(q, cf::Carteira_Profissional);
                             f.serieCtps = Texto(q, cf::Serie_da_CTPS);
                             f.novoCbo = Texto(q, cf::NovoCBO);
                             f.ocorrenciaFgts = Texto(q, cf::OcorrenciaFgts);
                             f.opcao = q.field(cf::Data_da_opcao).asDate();
                             f.nascimento = q.field(cf::Data_de_nascimento).asDate();
                             f.maternidadeDe = q.field(cf::Salario_maternidade_de).asDate();
                             f.indicativoRecFgts = q.field(cf::IndicativoRecFgts).asBool();
                             d.funcionarios.push_back(std::move(f));
                         });
    if (!s)
        return falha(s.error().text());
    // Points into d.funcionarios, so it may be built only after that list is complete: a later
    // push_back could move the elements and leave the pointers dangling. If a code were repeated,
    // the last employee would receive all the rows.
    std::map<QString, FuncionarioSefip *> porCodigo;
    for (FuncionarioSefip &f : d.funcionarios)
        porCodigo[f.codigo] = &f;

    // There is no filter by month here, so rows of other months come along with their competência.
    // Employees dropped by the filter above are not in the map and their rows are skipped.
    s = PercorrerArquivo(sessao, pastaEmpresa, fech, {}, {}, ordemId, [&](platform::db::Dataset &q) {
        auto it = porCodigo.find(Texto(q, cf::Codigo_do_funcionario_SemAcento));
        if (it == porCodigo.end())
            return;
        // The values go in by position, in the same order as for the months assembled further
        // down. A change to FechSefip has to be made in both places.
        it->second->fech.push_back({Texto(q, cf::Competencia_SemAcento), ValorOuVazio(q, cf::BC_INSS),
                                    ValorOuVazio(q, cf::BC_FGTS), ValorOuVazio(q, cf::Valor_Salario_Familia),
                                    ValorOuVazio(q, cf::Salario_Maternidade),
                                    ValorOuVazio(q, cf::C13o_Salario_1a_Parcela),
                                    ValorOuVazio(q, cf::C13o_Salario_2a_Parcela)});
    });
    if (!s)
        return falha(s.error().text());
    // Os meses do ano, até a competência, que o fechamento do mês ainda não gravou (a
    // 1ª parcela do 13º de novembro, por exemplo, antes de fechado novembro): montados
    // da própria folha, como o fechamento os gravaria, sem gravar nada.
    std::set<QString> fechadas;
    // A month counts as closed as soon as one of the kept employees has a row in it, so closing is
    // judged for the company and not person by person.
    for (const FuncionarioSefip &f : d.funcionarios)
        for (const FechSefip &r : f.fech)
            fechadas.insert(r.competencia);
    const int mesCompetencia = competencia.left(2).toInt();
    QStringList abertos;
    // For 03/24 with only 01/24 closed, the list becomes 02/24 and 03/24: the month is padded to
    // two digits and "/24" is reused from the competência. The limit of 12 holds the loop to
    // calendar months.
    for (int mes = 1; mes <= std::min(mesCompetencia, 12); ++mes) {
        const QString doMes = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')) + competencia.mid(2);
        if (!fechadas.count(doMes))
            abertos << doMes;
    }
    // O cadastro de verbas lido uma vez, só se faltar um mês (sem ele, nenhum mês a
    // montar), e todos os meses que faltam montados numa leitura só de cada folha;
    // sem as tabelas da folha (nenhum movimento), nada a somar.
    auto verbas = abertos.isEmpty() ? platform::Result<fechamento::CatalogoVerbas>(fechamento::CatalogoVerbas{})
                                    : fechamento::LerVerbasFechamento(sessao, pastaDados);
    // Returns one group of rows for each month asked for. The groups are matched to abertos by
    // position below, so that list must not change in between.
    auto meses = verbas ? fechamento::MontarFechamentos(sessao, {pastaDados, codigoEmpresa}, abertos, *verbas)
                        : platform::Result<std::vector<std::vector<fechamento::LinhaFech>>>(
                              std::vector<std::vector<fechamento::LinhaFech>>{});
    if (meses) {
        // Rounds to cents, halves upward: 10.125 becomes 10.13. The result always holds a value,
        // so a zero here is a zero and not an empty field.
        const auto cent = [](const Moeda &m) { return std::optional<Moeda>(m.roundedHalfUp(2)); };
        for (std::size_t c = 0; c < meses->size(); ++c)
            for (const fechamento::LinhaFech &l : (*meses)[c]) {
                // The payroll covers employees whom the filter may have dropped, and these have no
                // entry to receive the row.
                auto it = porCodigo.find(l.funcionario);
                if (it == porCodigo.end())
                    continue;
                // The competência comes from abertos at the same index as the group. From here on
                // an assembled month looks just like one read from the closing table.
                it->second->fech.push_back({abertos.at(qsizetype(c)), cent(l.bcInss), cent(l.bcFgts),
                                            cent(l.salarioFamilia), cent(l.salarioMaternidade),
                                            cent(l.primeiraParcela13), cent(l.segundaParcela13)});
            }
    }
    // All leaves of the company are read, whatever their dates, and each employee gets theirs in
    // ID order. Choosing the ones that matter for the month is not done here.
    s = PercorrerArquivo(sessao, pastaDados, QStringLiteral("AFASTAM.DB"), cf::CodgEmpr, codigoEmpresa, ordemId,
                  [&](platform::db::Dataset &q) {
                      auto it = porCodigo.find(Texto(q, cf::CodgFunc));
                      if (it == porCodigo.end())
                          return;
                      AfastamentoSefip a;
                      a.de = q.field(cf::AfastamentoDe).asDate();
                      a.a = q.field(cf::AfastamentoA).asDate();
                      a.maternidadeDe = q.field(cf::SalarioMaternidadeDe).asDate();
                      a.maternidadeA = q.field(cf::SalarioMaternidadeA).asDate();
                      a.codMovFgts = Texto(q, cf::CodMovFgts);
                      a.indicativoRecFgts = q.field(cf::IndicativoRecFgts).asBool();
                      it->second->afastamentos.push_back(a);
                  });
    if (!s)
        return falha(s.error().text());
    // Two passes over the same steps, partners first and then self-employed people: the people
    // table, then the table of their payments.
    for (const bool autonomo : {false, true}) {
        s = PercorrerArquivo(sessao, pastaDados, autonomo ? QStringLiteral("AUTON.DB") : QStringLiteral("SOCIOS.DB"),
                      cf::Codigo_da_empresa, codigoEmpresa, ordemId, [&](platform::db::Dataset &q) {
                          (autonomo ? d.autonomos : d.socios).push_back(lerPessoa(q, autonomo));
                      });
        if (!s)
            return falha(s.error().text());
        s = PercorrerArquivo(sessao, pastaDados, autonomo ? QStringLiteral("FOLHSERV.DB") : QStringLiteral("FOLHPROL.DB"),
                      cf::Codigo_da_empresa_SemAcento, codigoEmpresa, ordemId, [&](platform::db::Dataset &q) {
                          // A payment keeps a name and a competência but no person's code, so the
                          // name is the link to the people read just before. Payments of all
                          // months are loaded.
                          PagamentoSefip p{Texto(q, cf::Nome), Texto(q, cf::Competencia_SemAcento),
                                           ValorOuVazio(q, autonomo ? cf::Servicos : cf::Valor_Bruto),
                                           ValorOuVazio(q, autonomo ? cf::Carne_I_N_S_S : cf::I_N_S_S)};
                          (autonomo ? d.servicos : d.proLabore).push_back(std::move(p));
                      });
        if (!s)
            return falha(s.error().text());
    }
    // Must come before the allocations, which are attached to the service takers gathered here.
    // Unlike the closing rows, these are limited to the month requested.
    s = PercorrerArquivo(sessao, pastaEmpresa, arquivo("Toma"), cf::Competencia_SemAcento, competencia,
                  CampoT(cf::Codigo_SemAcento) + QLatin1Char(',') + ordemId, [&](platform::db::Dataset &q) {
                      TomadorSefip t;
                      t.codigo = Texto(q, cf::Codigo_SemAcento);
                      t.cnpjCei = Texto(q, cf::CnpjCei);
                      t.razaoSocial = Texto(q, cf::RazaoSocial);
                      t.exportarRegistro21 = Texto(q, cf::ExportarRegistro21);
                      t.compensacaoPerInic = Texto(q, cf::CompensacaoPerInic);
                      t.compensacaoPerFinl = Texto(q, cf::CompensacaoPerFinl);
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
    s = PercorrerArquivo(sessao, pastaEmpresa, arquivo("Aloc"), cf::Competencia_SemAcento, competencia, ordemId,
                  [&](platform::db::Dataset &q) {
                      const QString tomador = Texto(q, cf::Codigo_SemAcento);
                      // The first service taker with the code receives the allocation and the
                      // search stops, so a repeated code does not count it twice. An allocation
                      // whose code matches none is left out.
                      for (TomadorSefip &t : d.tomadores)
                          if (t.codigo == tomador) {
                              t.alocacoes.push_back({Texto(q, cf::CodFunc), ValorOuVazio(q, cf::RemunSem13),
                                                     ValorOuVazio(q, cf::Remun13),
                                                     ValorOuVazio(q, cf::BCInssEmpregAfastado)});
                              break;
                          }
                  });
    if (!s)
        return falha(s.error().text());
    // This table is walked without a company filter, so the list holds the contracting parties of
    // the whole data folder, sorted by code.
    s = PercorrerArquivo(sessao, pastaDados, QStringLiteral("CTRCED.DB"), {}, {}, CampoT(cf::Codigo_SemAcento),
                  [&](platform::db::Dataset &q) {
                      d.contratantes.push_back({Texto(q, cf::Codigo_SemAcento), Texto(q, cf::Endereco_SemAcento),
                                                Texto(q, cf::Bairro), Texto(q, cf::Cep), Texto(q, cf::Municipio_SemAcento),
                                                Texto(q, cf::UF), Texto(q, cf::CodigoPagamentoGps)});
                  });
    if (!s)
        return falha(s.error().text());
    s = PercorrerArquivo(sessao, pastaEmpresa, arquivo("PSAC"), {}, {}, CampoT(cf::Data) + QLatin1Char(',') + ordemId,
                  [&](platform::db::Dataset &q) {
                      // Eight amounts by position, four and then their four counterparts with the
                      // S prefix; swapping two would compile without complaint.
                      d.gps.push_back({q.field(cf::Data).asDate(), valor(q, cf::Segurados), valor(q, cf::Empresa),
                                       valor(q, cf::Terceiros), valor(q, cf::Total_liquido), valor(q, cf::SSegurados),
                                       valor(q, cf::SEmpresa), valor(q, cf::STerceiros),
                                       valor(q, cf::STotal_Liquido)});
                  });
    if (!s)
        return falha(s.error().text());
    // Brings every additional row of the company, of any month. The date in each tells them apart,
    // following the rule in DataReferenciaSefip.
    s = PercorrerArquivo(sessao, pastaDados, QStringLiteral("SEFIPADI.DB"), cf::CodigoEmpresa, codigoEmpresa, ordemId,
                  [&](platform::db::Dataset &q) {
                      AdicionalSefip a;
                      a.dataCompetencia = q.field(cf::DataCompetencia).asDate();
                      a.deducao13Maternidade = valor(q, cf::Deducao13SalMaternidade);
                      a.receitaEvento = valor(q, cf::ReceitaEvento);
                      a.prodRuralPF = valor(q, cf::ComercProdRuralPF);
                      a.prodRuralPJ = valor(q, cf::ComercProdRuralPJ);
                      a.indicativoOrigemReceita = Texto(q, cf::IndicativoOrigemReceita);
                      a.processo = Texto(q, cf::OutrasInformProcesso);
                      a.vara = Texto(q, cf::OutrasInformVaraJCJ);
                      a.periodoInicio = Texto(q, cf::OutrasInformPerInicio);
                      a.periodoFim = Texto(q, cf::OutrasInformPerFim);
                      d.adicionais.push_back(std::move(a));
                  });
    if (!s)
        return falha(s.error().text());
    // The last step, so dados is filled only when no step above returned a refusal. Moving the
    // vectors does not copy the employees.
    entrada.dados = std::move(d);
    return entrada;
}

// The 13th salary gets the 20th of the month, which is the first day plus 19, and a normal file
// gets the last day. For 12/24 that is 20 and 31 December, so both files can have their own
// additional row in the same month.
QDate DataReferenciaSefip(const QString &competencia, bool salario13)
{
    return salario13 ? PrimeiroDiaCompetencia(competencia).addDays(19) : UltimoDiaCompetencia(competencia);
}

// Makes sure the company has an additional row for the date, adding one with zero amounts when
// there is none. Calling it again changes nothing, because the row is then found.
Status AcrescentarAdicionalSefip(platform::db::Session &sessao, const QString &pastaDados, const QString &codigoEmpresa,
                                 const QString &razaoSocial, const QString &competencia, bool salario13)
{
    if (!CompetenciaValida(competencia))
        return platform::makeError(QStringLiteral("Competência Inválida."), competencia);
    // A folder without this table is accepted: there is nowhere to add the row, and the call
    // succeeds without doing anything.
    if (!platform::db::TableFile(pastaDados, QStringLiteral("SEFIPADI.DB")).exists())
        return {};
    const QDate data = DataReferenciaSefip(competencia, salario13);
    platform::db::Table t(&sessao);
    t.setDatabaseName(pastaDados);
    t.setTableName(QStringLiteral("SEFIPADI.DB"));
    if (Status s = t.open(); !s)
        return s;
    // Só as linhas da empresa, pelo índice do código: o arquivo tem as de todas.
    if (Status s = t.setIndexName(QStringLiteral("CODIGO EMPRESA INDEX")); !s)
        return s;
    // The same code at both ends keeps just that company's rows. It depends on the index chosen
    // above, whose key is the company code.
    if (Status s = t.setRange({codigoEmpresa}, {codigoEmpresa}); !s)
        return s;
    for (Status s = t.first(); !t.eof() && !t.isEmpty(); s = t.next()) {
        if (!s)
            return s;
        // An existing row is left as it is, so amounts already entered in it survive another
        // export.
        if (t.field(cf::DataCompetencia).asDate() == data)
            return {};
    }
    // The range served the search; the append then works on the whole table.
    if (Status s = t.cancelRange(); !s)
        return s;
    // Opened only now that a row is known to be needed, so the search holds no transaction.
    platform::db::Transaction transacao(t);
    if (!transacao.status())
        return transacao.status();
    if (Status s = t.append(); !s)
        return s;
    t.field(cf::CodigoEmpresa).setAsString(codigoEmpresa);
    // The name is cut to 35 characters; a shorter one goes in whole.
    t.field(cf::RazaoSocial).setAsString(razaoSocial.left(35));
    t.field(cf::Competencia_SemAcento).setAsString(competencia);
    // Has to be the very date compared in the search above, or the next call would not find the
    // row and would add another.
    t.field(cf::DataCompetencia).setValue(data);
    // The amounts are set to an explicit zero instead of being left empty.
    for (const auto &campo : {cf::Deducao13SalMaternidade, cf::ReceitaEvento, cf::ComercProdRuralPF, cf::ComercProdRuralPJ})
        t.field(campo).setAsCurrency(Moeda());
    if (Status s = t.post(); !s)
        return s;
    return transacao.commit();
}

// Copies the movements worked out for the export into the employees' records. All companies share
// one transaction, and an error returns before the commit at the end.
Status GravarMovimentacaoSefip(platform::db::Session &sessao, const QString &pastaDados,
                               const std::vector<MovimentosEmpresa> &movimentos)
{
    // With nothing to write the table is not even opened.
    if (movimentos.empty())
        return {};
    platform::db::Table func(&sessao);
    func.setDatabaseName(pastaDados);
    func.setTableName(QStringLiteral("FUNC.DB"));
    if (Status s = func.open(); !s)
        return s;
    platform::db::Transaction transacao(func);
    if (!transacao.status())
        return transacao.status();
    // Both fields are needed, because the table holds the employees of all companies and the code
    // is looked up within one of them.
    const QString chave = QString(cf::Codigo_da_empresa) + QLatin1Char(';') + cf::Codigo_do_funcionario;
    // An invalid date empties the field, so a date from an earlier export does not stay behind.
    const auto data = [&func](const QString &campo, const QDate &d) {
        if (d.isValid())
            func.field(campo).setValue(d);
        else
            func.field(campo).clear();
    };
    for (const MovimentosEmpresa &e : movimentos)
        for (const MovimentoDoFuncionario &m : e.funcionarios) {
            const auto achou = func.locate(chave, {e.empresa, m.funcionario});
            // Two different outcomes: a failed search stops everything, while an employee not
            // found is passed over.
            if (!achou)
                return achou.error();
            if (!*achou)
                continue;  // saiu do cadastro depois da leitura
            if (Status s = func.edit(); !s)
                return s;
            const MovimentoFuncionario &mv = m.movimento;
            // The four dates are written even when absent, so the record mirrors this movement and
            // keeps nothing of the previous one.
            data(cf::Afastamento_de, mv.afastamentoDe);
            data(cf::Afastamento_a, mv.afastamentoA);
            data(cf::Salario_maternidade_de, mv.maternidadeDe);
            data(cf::Salario_maternidade_a, mv.maternidadeA);
            if (mv.codMovFgts.isEmpty())
                func.field(cf::CodMovFgts).clear();
            else
                func.field(cf::CodMovFgts).setAsString(mv.codMovFgts);
            // Sem afastamento copiado, os seis campos ficam vazios.
            const bool semAfastamento = !mv.afastamentoDe.isValid() && !mv.afastamentoA.isValid()
                                        && !mv.maternidadeDe.isValid() && !mv.maternidadeA.isValid()
                                        && mv.codMovFgts.isEmpty() && !mv.indicativoRecFgts;
            // The field has three states: empty without a leave, and true or false with one. The
            // condition above also requires the indicator to be false, so a true is never lost by
            // clearing.
            if (semAfastamento)
                func.field(cf::IndicativoRecFgts).clear();
            else
                func.field(cf::IndicativoRecFgts).setValue(mv.indicativoRecFgts);
            if (Status s = func.post(); !s)
                return s;
        }
    // Reached when each located employee was posted.
    return transacao.commit();
}

} // namespace folha::sefip
