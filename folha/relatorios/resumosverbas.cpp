// Os resumos da folha: por verba, ficha financeira e DIRF.
#include "folha/relatorios/resumosverbas.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "folha/shell/competencia.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/report/report.h"

#include <QDir>

#include <algorithm>
#include <iterator>
#include <map>
#include <tuple>

namespace folha::relatorios {

namespace cf = folha::campos;
using platform::Status;
using namespace platform::report;

namespace {

// Qualifies a column with the alias T, which every query in these summaries gives its table:
// campoResumo("ID") gives T."ID". A query that drops the alias breaks each column built here.
QString campoResumo(const QString &nome) { return QStringLiteral("T.\"") + nome + QLatin1Char('"'); }

// Amounts stay Moeda through reading and the DIRF rules and become double here, when a report row
// is filled, so that the bands can format and add them up.
QVariant dinheiro(Moeda m) { return m.toDouble(); }
// An absent amount becomes an empty QVariant, so the cell carries no value instead of a zero.
QVariant dinheiroOpcional(const std::optional<Moeda> &m) { return m ? QVariant(m->toDouble()) : QVariant(); }

// Keeps a null column apart from a stored zero. RegrasDirf chooses its case by this difference,
// and the financial record passes it on to the INSS and IRRF base cells.
std::optional<Moeda> moedaOpcional(platform::db::Field &f)
{
    return f.isNull() ? std::nullopt : std::optional<Moeda>(f.asCurrency());
}

// Both query functions call this before touching a table, because the company code becomes part of
// the folder path and of the table name. An empty Status means the filter passed; the first
// problem found is the one returned.
Status conferirFiltro(const FiltroResumo &f)
{
    if (!common::tabelas::CodigoEmpresaValido(f.codigoEmpresa))
        return platform::makeError(QStringLiteral("Código de empresa inválido: ") + f.codigoEmpresa,
                                   QStringLiteral("Resumos da folha"));
    for (const QString &c : {f.compInicial, f.compFinal})
        if (auto erro = shell::ErroCompetencia(c, QString::fromUtf16(shell::kExemploCompetencia)))
            return platform::makeError(*erro, QStringLiteral("Resumos da folha"));
    return {};
}

// Os funcionários da empresa pelo código.
platform::Result<std::map<QString, FuncionarioResumo>> lerFuncionarios(platform::db::Session &sessao,
                                                                       const FiltroResumo &filtro)
{
    // FUNC.DB is opened in pastaDados itself and holds employees of several companies, hence the
    // WHERE. The payroll and closing tables are opened one level down, in the folder named after
    // the company code.
    platform::db::Query q(&sessao);
    q.setDatabaseName(filtro.pastaDados);
    q.setSql(QStringLiteral("SELECT * FROM \"FUNC.DB\" T WHERE ") + campoResumo(cf::Codigo_da_empresa)
             + QStringLiteral(" = :CodEmp ORDER BY ") + campoResumo(cf::ID));
    q.setParam(QStringLiteral("CodEmp"), filtro.codigoEmpresa);
    if (Status s = q.open(); !s)
        return s.error();
    std::map<QString, FuncionarioResumo> r;
    for (Status s = q.first(); s && !q.eof() && !q.isEmpty(); s = q.next()) {
        FuncionarioResumo f;
        // The trimmed code is the map key, and the callers trim the code of their own rows before
        // looking it up. Trimming on one side alone would make padded codes miss and drop their
        // rows.
        f.codigo = q.field(cf::Codigo_do_funcionario).asString().trimmed();
        f.nome = q.field(cf::Nome).asString();
        f.situacao = q.field(cf::Situacao).asString();
        f.ctps = q.field(cf::Carteira_Profissional).asString();
        f.serieCtps = q.field(cf::Serie_da_CTPS).asString();
        f.ufCtps = q.field(cf::UF_da_CTPS).asString();
        f.salarioContratual = q.field(cf::Salario_Contratual).asCurrency();
        f.salarioBase = q.field(cf::Salario_Base).asCurrency();
        f.admissao = q.field(cf::Data_de_admissao).asDate();
        // emplace does not overwrite: if two records share a code, the one with the lower ID
        // stays, since the query is ordered by ID.
        r.emplace(f.codigo, f);
    }
    return r;
}

std::optional<double> numeroReferencia(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return 0.0;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

QFont fonteNegrito(double pontos)
{
    QFont f = defaultFont(pontos);
    f.setBold(true);
    return f;
}

// Lays out the header for a usable width of 196 mm: the title takes 150 and the page number the
// remaining 46. The landscape financial record is wider and builds its own header.
void cabecalhoResumo(Report &r, const QString &titulo, const QString &periodo)
{
    Band &cab = r.pageHeader();
    cab.height = mm(16);
    cab.addLabel(mmRect(0, 0, 150, 6), titulo).font = fonteNegrito(11);
    cab.addSystem(mmRect(150, 0, 46, 5), SystemField::PageNumber, QStringLiteral("Página nº "), Align::Right);
    cab.addLabel(mmRect(0, 7, 196, 5), periodo, Align::Center);
    cab.addLine(mmRect(0, 14, 196, 0));
}

/// Um resumo em papel carta sobre `dados`, com o cabeçalho dos resumos e o grupo de
/// cada funcionário (o código e o nome em negrito, repetidos em cada página).
Group &resumoPorFuncionario(Report &r, MemoryDataSource &dados, const QString &titulo, const QString &cabecalho,
                            const QString &periodo, const QDateTime &agora)
{
    r.page.paper = Paper::Letter;
    r.title = titulo;
    // The report keeps a pointer to the rows, not a copy, so `dados` has to live until run() has
    // finished. The callers declare it before the Report in the same function.
    r.data = &dados;
    r.setNow(agora);
    cabecalhoResumo(r, cabecalho, periodo);
    // The group breaks when "func" changes from one row to the next, so the rows must arrive
    // sorted by employee; otherwise one employee would get several headers and partial totals.
    Group &g = r.addGroup(QStringLiteral("func"));
    g.repeatHeader = true;
    // The code and name take the strip from 1 to 6 mm. The rest is left for the column titles,
    // which the callers place at 7 mm through the returned reference; that reference is valid only
    // while `r` exists.
    g.header.height = mm(13);
    g.header.addField(mmRect(0, 1, 14, 5), QStringLiteral("func")).font = fonteNegrito(9);
    g.header.addField(mmRect(14, 1, 120, 5), QStringLiteral("nome")).font = fonteNegrito(9);
    return g;
}

} // namespace

// Gives the prefix that NomeArquivoEmpresa joins with the company code to find the payroll table.
// A new payroll type needs its case here.
QString PrefixoFolha(FolhaResumo folha)
{
    switch (folha) {
    case FolhaResumo::Mensal: return QStringLiteral("Paga");
    case FolhaResumo::Ferias: return QStringLiteral("PagF");
    case FolhaResumo::Rescisao: return QStringLiteral("PagR");
    case FolhaResumo::Parcela13_1: return QStringLiteral("PagD");
    case FolhaResumo::Parcela13_2: return QStringLiteral("PgD2");
    }
    // Reached only by a value outside the enumerators listed above.
    return {};
}

QString MensagemErroReferencia() { return QStringLiteral("Erro na conversão do campo Referência da folha."); }
QString MensagemAnosDiferentes() { return QStringLiteral("As competências têm que ser do mesmo ano."); }

// Gathers one verba from several payroll tables into a single list: checks the filter, loads the
// employees once, then queries a table per requested payroll and joins its rows to the employees
// in memory. Any failure ends the whole call, so a partial list is not returned for the payrolls
// already read. With no payrolls requested the list is empty.
platform::Result<std::vector<LinhaResumoVerba>> LinhasResumoPorVerba(platform::db::Session &sessao,
                                                                     const FiltroResumo &filtro,
                                                                     const std::vector<FolhaResumo> &folhas,
                                                                     const QString &verba)
{
    if (Status s = conferirFiltro(filtro); !s)
        return s.error();
    auto funcionarios = lerFuncionarios(sessao, filtro);
    if (!funcionarios)
        return funcionarios.error();
    std::vector<LinhaResumoVerba> linhas;
    for (FolhaResumo folha : folhas) {
        auto arquivo = common::tabelas::NomeArquivoEmpresa(PrefixoFolha(folha), filtro.codigoEmpresa);
        if (!arquivo)
            return arquivo.error();
        platform::db::Query q(&sessao);
        q.setDatabaseName(QDir(filtro.pastaDados).filePath(filtro.codigoEmpresa));
        // A table name cannot be a query parameter, so it is joined into the text; the verba goes
        // in as a parameter.
        q.setSql(QStringLiteral("SELECT * FROM \"") + *arquivo + QStringLiteral("\" T WHERE ")
                 + campoResumo(cf::Codigo_da_verba_SemAcento) + QStringLiteral(" = :Verba ORDER BY ")
                 + campoResumo(cf::ID));
        q.setParam(QStringLiteral("Verba"), verba);
        if (Status s = q.open(); !s)
            return platform::makeError(MensagemErroReferencia(), s.error().text());
        for (Status s = q.first(); s && !q.eof() && !q.isEmpty(); s = q.next()) {
            const QString codigo = q.field(cf::Codigo_do_funcionario_SemAcento).asString().trimmed();
            const auto f = funcionarios->find(codigo);
            const QString comp = q.field(cf::Competencia_SemAcento).asString().trimmed();
            // A row is dropped without an error when its employee is not registered under this
            // company or its competence is outside the period. This test comes before the
            // reference is converted, so unreadable text in a skipped row does not stop the
            // report.
            if (f == funcionarios->end()
                || !shell::CompetenciaFazParteDoIntervalo(comp, filtro.compInicial, filtro.compFinal))
                continue;
            LinhaResumoVerba l;
            l.func = f->second;
            l.competencia = comp;
            l.verba = q.field(cf::Codigo_da_verba_SemAcento).asString().trimmed();
            l.descricao = q.field(cf::Descricao_da_verba).asString();
            l.rotina = q.field(cf::Codigo_rotina_mensal).asString();
            // Unreadable text aborts the summary and is returned as the error detail. Taking it as
            // zero would print a wrong total with no warning.
            const auto ref = numeroReferencia(q.field(cf::Referencia).asString());
            if (!ref)
                return platform::makeError(MensagemErroReferencia(), q.field(cf::Referencia).asString());
            l.referencia = *ref;
            l.base = q.field(cf::Base_de_Calculo).asCurrency();
            l.valor = q.field(cf::Valor).asCurrency();
            linhas.push_back(l);
        }
    }
    // The rows arrive table by table, so they are sorted again to bring each employee together for
    // the report group. The sort is stable: rows with the same employee, competence and verba keep
    // the order of `folhas` and, within a table, the order of ID.
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaResumoVerba &a, const LinhaResumoVerba &b) {
        return std::tie(a.func.codigo, a.competencia, a.verba) < std::tie(b.func.codigo, b.competencia, b.verba);
    });
    return linhas;
}

// Expects the rows in the order LinhasResumoPorVerba leaves them, with each employee's rows side
// by side. `periodo` is printed as received and filters nothing.
Document RelatorioResumoPorVerba(const std::vector<LinhaResumoVerba> &linhas, const QString &periodo,
                                 const QDateTime &agora)
{
    // The values appended below are matched to these names by position, and the bands look them up
    // by name. A new column must go in the same place in both lists.
    MemoryDataSource dados({QStringLiteral("func"), QStringLiteral("nome"), QStringLiteral("comp"),
                            QStringLiteral("verba"), QStringLiteral("descricao"), QStringLiteral("referencia"),
                            QStringLiteral("base"), QStringLiteral("valor")});
    for (const LinhaResumoVerba &l : linhas)
        dados.append({l.func.codigo, l.func.nome, l.competencia, l.verba, l.descricao, l.referencia, dinheiro(l.base),
                      dinheiro(l.valor)});
    Report r;
    Group &g = resumoPorFuncionario(r, dados, QStringLiteral("Resumo de Verbas por Período"),
                                    QStringLiteral("RESUMO DE VERBAS POR PERÍODO"), periodo, agora);
    const QString mascara = QStringLiteral("0.00");
    // x and w are in millimetres and each title is drawn 1 mm narrower than its column, to leave a
    // gap. "Base de cálculo" starts at 134 and is 30 wide, ending at 164, just before "Valor" at
    // 165. The detail fields repeat these positions by hand, so a change here must be made there
    // too.
    const struct {
        const char16_t *titulo;
        double x, w;
        bool direita;
    } titulos[] = {{u"Comp.", 0, 14, false},         {u"Cód.", 14, 12, false},
                   {u"Descrição da verba", 26, 80, false}, {u"Referência", 106, 28, true},
                   {u"Base de cálculo", 134, 31, true}, {u"Valor", 165, 31, true}};
    for (const auto &t : titulos)
        g.header.addLabel(mmRect(t.x, 7, t.w - 1, 5), QString::fromUtf16(t.titulo), t.direita ? Align::Right : Align::Left);
    Band &det = r.detail();
    det.height = mm(5);
    det.addField(mmRect(0, 0, 13, 5), QStringLiteral("comp"));
    det.addField(mmRect(14, 0, 11, 5), QStringLiteral("verba"));
    det.addField(mmRect(26, 0, 79, 5), QStringLiteral("descricao"));
    det.addField(mmRect(106, 0, 27, 5), QStringLiteral("referencia"), mascara, Align::Right);
    det.addField(mmRect(134, 0, 30, 5), QStringLiteral("base"), mascara, Align::Right);
    det.addField(mmRect(165, 0, 30, 5), QStringLiteral("valor"), mascara, Align::Right);
    // The totals sit under the reference and value columns. The calculation base is printed on the
    // lines but not added up.
    g.footer.height = mm(7);
    g.footer.addLine(mmRect(106, 0.5, 90, 0));
    g.footer.addLabel(mmRect(60, 1, 45, 5), QStringLiteral("Totais"), Align::Right);
    g.footer.addSum(mmRect(106, 1, 27, 5), QStringLiteral("referencia"), mascara);
    g.footer.addSum(mmRect(165, 1, 30, 5), QStringLiteral("valor"), mascara);
    return r.run();
}

// Joins the company's closing table to its employees and keeps the rows inside the period. The
// same list feeds both the DIRF summary and the financial record, so a change in its order or in
// its null values shows in both.
platform::Result<std::vector<LinhaFechResumo>> LinhasFechamento(platform::db::Session &sessao,
                                                                const FiltroResumo &filtro)
{
    if (Status s = conferirFiltro(filtro); !s)
        return s.error();
    // Compares what follows the month and the slash: "03/24" and "11/24" both leave "24" and pass,
    // while "11/23" and "02/24" are refused. It runs after conferirFiltro, so both texts have
    // already been accepted as competences.
    if (filtro.compInicial.trimmed().mid(3) != filtro.compFinal.trimmed().mid(3))
        return platform::makeError(MensagemAnosDiferentes(), QStringLiteral("Resumos da folha"));
    auto funcionarios = lerFuncionarios(sessao, filtro);
    if (!funcionarios)
        return funcionarios.error();
    auto arquivo = common::tabelas::NomeArquivoEmpresa(QStringLiteral("Fech"), filtro.codigoEmpresa);
    if (!arquivo)
        return arquivo.error();
    platform::db::Query q(&sessao);
    q.setDatabaseName(QDir(filtro.pastaDados).filePath(filtro.codigoEmpresa));
    q.setSql(QStringLiteral("SELECT * FROM \"") + *arquivo + QStringLiteral("\" T ORDER BY ")
             + campoResumo(cf::Codigo_do_funcionario_SemAcento) + QStringLiteral(", ")
             + campoResumo(cf::Competencia_SemAcento));
    if (Status s = q.open(); !s)
        return s.error();
    std::vector<LinhaFechResumo> linhas;
    for (Status s = q.first(); s && !q.eof() && !q.isEmpty(); s = q.next()) {
        const auto f = funcionarios->find(q.field(cf::Codigo_do_funcionario_SemAcento).asString().trimmed());
        const QString comp = q.field(cf::Competencia_SemAcento).asString().trimmed();
        if (f == funcionarios->end()
            || !shell::CompetenciaFazParteDoIntervalo(comp, filtro.compInicial, filtro.compFinal))
            continue;
        LinhaFechResumo l;
        l.func = f->second;
        l.competencia = comp;
        // These two amounts keep null apart from zero; the other amounts are read straight into
        // Moeda.
        l.bcIrrf = moedaOpcional(q.field(cf::BC_IRRF));
        l.valorInss = moedaOpcional(q.field(cf::Valor_INSS));
        l.bcRais = q.field(cf::BC_RAIS).asCurrency();
        l.bcInss = q.field(cf::BC_INSS).asCurrency();
        l.valorIrrf = q.field(cf::Valor_IRRF).asCurrency();
        l.salarioFamilia = q.field(cf::Valor_Salario_Familia).asCurrency();
        l.bcFgts = q.field(cf::BC_FGTS).asCurrency();
        l.valorFgts = q.field(cf::Valor_FGTS).asCurrency();
        l.salarioMaternidade = q.field(cf::Salario_Maternidade).asCurrency();
        l.adiantamento13 = q.field(cf::Adiant_13o_Salario).asCurrency();
        l.primeiraParcela13 = q.field(cf::C13o_Salario_1a_Parcela).asCurrency();
        l.fgtsPrimeira = q.field(cf::FGTS_s_13o_Sal_1a_Parc).asCurrency();
        l.segundaParcela13 = q.field(cf::C13o_Salario_2a_Parcela).asCurrency();
        l.fgtsSegunda = q.field(cf::FGTS_s_13o_Sal_2a_Parc).asCurrency();
        l.irrf13 = q.field(cf::IRRF_s_13o_Salario).asCurrency();
        l.inss13 = q.field(cf::INSS_s_13o_Salario).asCurrency();
        // The quotas are counts, not money, so they are read as floating-point numbers.
        l.cotaIr = q.field(cf::Qtde_Cota_IR).asFloat();
        l.cotaSalFam = q.field(cf::Qtde_Cota_Sal_Fam).asFloat();
        l.mesPrimeira = q.field(cf::Mes_pagto_13o_1a_Parc).asString();
        l.mesSegunda = q.field(cf::Mes_pagto_13o_2a_Parc).asString();
        linhas.push_back(l);
    }
    // Sorts by the trimmed code taken from the employee record, the same text the report groups
    // on. Since the period lies within one year, text order of the competences is also month
    // order.
    std::stable_sort(linhas.begin(), linhas.end(), [](const LinhaFechResumo &a, const LinhaFechResumo &b) {
        return std::tie(a.func.codigo, a.competencia) < std::tie(b.func.codigo, b.competencia);
    });
    return linhas;
}

// Works out the taxable income and the deduction to print for one closing row. Usual case: RAIS
// base 3000 and IRRF base 2700 give a deduction of 300 and an income of 3000.
ImpressaoDirf RegrasDirf(const LinhaFechResumo &l)
{
    ImpressaoDirf p;
    // A null INSS and a zero INSS count the same from here on.
    const bool temInss = l.valorInss && *l.valorInss != Moeda();
    if (!l.bcIrrf) {
        // Sem base de IRRF o desconto não tem valor e sai em branco.
        p.rendimentos = l.bcRais;
        return p;
    }
    // bcIrrf may be dereferenced from this point because the null case has already returned.
    const Moeda descontos = l.bcRais - *l.bcIrrf;
    // The difference counts as the deduction only when there is an IRRF base and the result is
    // positive. With RAIS 1500, IRRF base 0 and INSS 120 the difference would be the whole 1500,
    // so the INSS is printed instead: deduction 120, income 1500. Equal bases also fall back to
    // the INSS.
    if (*l.bcIrrf != Moeda() && descontos > Moeda())
        p.descontos = descontos;
    else
        p.descontos = temInss ? *l.valorInss : Moeda();
    // When the IRRF base exceeds the RAIS base, the income is rebuilt from the INSS: RAIS 1000,
    // IRRF base 1200 and INSS 100 give an income of 1300 and a deduction of 100. Without INSS both
    // come out as zero.
    if (descontos < Moeda())
        p.rendimentos = temInss ? *l.valorInss + *l.bcIrrf : Moeda();
    else
        p.rendimentos = l.bcRais;
    return p;
}

Document RelatorioResumoDirf(const std::vector<LinhaFechResumo> &linhas, const QString &periodo,
                             const QDateTime &agora)
{
    MemoryDataSource dados({QStringLiteral("func"), QStringLiteral("nome"), QStringLiteral("comp"),
                            QStringLiteral("rendimentos"), QStringLiteral("descontos"), QStringLiteral("irrf")});
    // The rules are applied here, once per row, and their results become the columns. The
    // 13th-salary fields of the row are not passed on, in keeping with the title.
    for (const LinhaFechResumo &l : linhas) {
        const ImpressaoDirf p = RegrasDirf(l);
        dados.append({l.func.codigo, l.func.nome, l.competencia, dinheiroOpcional(p.rendimentos),
                      dinheiroOpcional(p.descontos), dinheiro(l.valorIrrf)});
    }
    Report r;
    Group &g = resumoPorFuncionario(r, dados, QStringLiteral("Resumo para Dirf"),
                                    QStringLiteral("RESUMO PARA DIRF (SEM 13o. SALÁRIO)"), periodo, agora);
    const QString mascara = QStringLiteral("0.00");
    g.header.addLabel(mmRect(0, 7, 20, 5), QStringLiteral("Comp."));
    g.header.addLabel(mmRect(30, 7, 50, 5), QStringLiteral("Rendimentos Tributáveis"), Align::Right);
    g.header.addLabel(mmRect(85, 7, 40, 5), QStringLiteral("Descontos"), Align::Right);
    g.header.addLabel(mmRect(130, 7, 40, 5), QStringLiteral("IRRF"), Align::Right);
    Band &det = r.detail();
    det.height = mm(5);
    det.addField(mmRect(0, 0, 20, 5), QStringLiteral("comp"));
    det.addField(mmRect(30, 0, 50, 5), QStringLiteral("rendimentos"), mascara, Align::Right);
    det.addField(mmRect(85, 0, 40, 5), QStringLiteral("descontos"), mascara, Align::Right);
    det.addField(mmRect(130, 0, 40, 5), QStringLiteral("irrf"), mascara, Align::Right);
    // Os totais somam o que as linhas imprimem.
    g.footer.height = mm(7);
    g.footer.addLine(mmRect(30, 0.5, 140, 0));
    g.footer.addLabel(mmRect(0, 1, 29, 5), QStringLiteral("Totais"));
    g.footer.addSum(mmRect(30, 1, 50, 5), QStringLiteral("rendimentos"), mascara);
    g.footer.addSum(mmRect(85, 1, 40, 5), QStringLiteral("descontos"), mascara);
    g.footer.addSum(mmRect(130, 1, 40, 5), QStringLiteral("irrf"), mascara);
    return r.run();
}

// Prints one block per competence under each employee, with no totals. It relies on the order left
// by LinhasFechamento; the company name and registration are printed as given.
Document RelatorioFichaFinanceira(const std::vector<LinhaFechResumo> &linhas, const QString &razaoSocial,
                                  const QString &cgcCei, const QDateTime &agora)
{
    // As the list is long, take care with the order: the append below fills these names by
    // position, and a swap between two amounts would print under the wrong title without any
    // error.
    const QStringList nomes = {QStringLiteral("func"),  QStringLiteral("nome"),   QStringLiteral("admissao"),
                               QStringLiteral("ctps"),  QStringLiteral("salcontr"), QStringLiteral("salbase"),
                               QStringLiteral("comp"),  QStringLiteral("bcrais"), QStringLiteral("bcinss"),
                               QStringLiteral("vlinss"), QStringLiteral("bcirrf"), QStringLiteral("vlirrf"),
                               QStringLiteral("dep"),   QStringLiteral("salfam"), QStringLiteral("sf"),
                               QStringLiteral("bcfgts"), QStringLiteral("vlfgts"), QStringLiteral("salmat"),
                               QStringLiteral("adiant"), QStringLiteral("p1"),    QStringLiteral("mes1"),
                               QStringLiteral("fgts1"), QStringLiteral("p2"),     QStringLiteral("mes2"),
                               QStringLiteral("fgts2"), QStringLiteral("inss13"), QStringLiteral("irrf13")};
    MemoryDataSource dados(nomes);
    // The admission date goes in already formatted as text, and an invalid date becomes an empty
    // string. Number, series and state of the work card are joined into the single "ctps" column.
    for (const LinhaFechResumo &l : linhas)
        dados.append({l.func.codigo, l.func.nome, l.func.admissao.toString(QStringLiteral("dd/MM/yyyy")),
                      QString(l.func.ctps.trimmed() + QLatin1Char(' ') + l.func.serieCtps.trimmed() + QLatin1Char(' ')
                              + l.func.ufCtps.trimmed()),
                      dinheiro(l.func.salarioContratual), dinheiro(l.func.salarioBase), l.competencia,
                      dinheiro(l.bcRais), dinheiro(l.bcInss), dinheiroOpcional(l.valorInss),
                      dinheiroOpcional(l.bcIrrf), dinheiro(l.valorIrrf), l.cotaIr, dinheiro(l.salarioFamilia),
                      l.cotaSalFam, dinheiro(l.bcFgts), dinheiro(l.valorFgts), dinheiro(l.salarioMaternidade),
                      dinheiro(l.adiantamento13), dinheiro(l.primeiraParcela13), l.mesPrimeira,
                      dinheiro(l.fgtsPrimeira), dinheiro(l.segundaParcela13), l.mesSegunda, dinheiro(l.fgtsSegunda),
                      dinheiro(l.inss13), dinheiro(l.irrf13)});
    Report r;
    r.page.paper = Paper::Letter;
    r.page.orientation = Orientation::Landscape;
    r.title = QStringLiteral("Resumo por funcionário");
    r.data = &dados;
    r.setNow(agora);
    Band &cab = r.pageHeader();
    cab.height = mm(18);
    cab.addLabel(mmRect(0, 0, 200, 6), QStringLiteral("RESUMO POR FUNCIONÁRIO - FICHA FINANCEIRA")).font =
        fonteNegrito(11);
    // The landscape page uses a width of 259 mm: 200 for the title and 59 for the page number. The
    // rule below and the column widths of the detail use the same 259.
    cab.addSystem(mmRect(200, 0, 59, 5), SystemField::PageNumber, QStringLiteral("Página nº "), Align::Right);
    cab.addLabel(mmRect(0, 7, 160, 5), QStringLiteral("Empresa ......: ") + razaoSocial);
    cab.addLabel(mmRect(160, 7, 99, 5), QStringLiteral("CNPJ/CEI: ") + cgcCei);
    cab.addLine(mmRect(0, 15, 259, 0));

    Group &g = r.addGroup(QStringLiteral("func"));
    g.repeatHeader = true;
    g.header.height = mm(7);
    g.header.addField(mmRect(0, 1, 12, 5), QStringLiteral("func")).font = fonteNegrito(8);
    g.header.addField(mmRect(12, 1, 70, 5), QStringLiteral("nome")).font = fonteNegrito(8);
    g.header.addLabel(mmRect(82, 1, 16, 5), QStringLiteral("Admissão"));
    g.header.addField(mmRect(98, 1, 20, 5), QStringLiteral("admissao"));
    g.header.addLabel(mmRect(118, 1, 32, 5), QStringLiteral("Carteira Profissional"));
    g.header.addField(mmRect(150, 1, 30, 5), QStringLiteral("ctps"));
    g.header.addLabel(mmRect(180, 1, 20, 5), QStringLiteral("Sal. Contr."));
    g.header.addField(mmRect(200, 1, 20, 5), QStringLiteral("salcontr"), QStringLiteral("#,##0.00"), Align::Right);
    g.header.addLabel(mmRect(221, 1, 16, 5), QStringLiteral("Sal. Base"));
    g.header.addField(mmRect(237, 1, 22, 5), QStringLiteral("salbase"), QStringLiteral("#,##0.00"), Align::Right);

    Band &det = r.detail();
    // Five strips of 4 mm: the competence at 0, then titles and values at 4 and 8 for the first
    // row of columns, and at 12 and 16 for the second.
    det.height = mm(20);
    det.addLabel(mmRect(0, 0, 22, 4), QStringLiteral("Competência:"));
    det.addField(mmRect(22, 0, 16, 4), QStringLiteral("comp"));
    // Pairs each printed title with the column that fills it. The order here is the order on
    // paper, and the number of entries sets the column width, so adding one narrows its whole row.
    const struct {
        const char16_t *titulo, *campo;
    } linha1[] = {{u"BC RAIS", u"bcrais"}, {u"BC INSS", u"bcinss"},     {u"VLR. INSS", u"vlinss"},
                  {u"BC IRRF", u"bcirrf"}, {u"VLR. IRRF", u"vlirrf"},   {u"DEP.", u"dep"},
                  {u"SAL. FAM.", u"salfam"}, {u"S.F.", u"sf"},          {u"BC FGTS", u"bcfgts"},
                  {u"VLR. FGTS", u"vlfgts"}, {u"SAL. MATERN.", u"salmat"}},
      linha2[] = {{u"ADIANT. 13º", u"adiant"}, {u"13º SAL. 1ª PARC.", u"p1"}, {u"MÊS", u"mes1"},
                  {u"FGTS 1ª PARC.", u"fgts1"}, {u"13º SAL. 2ª PARC.", u"p2"}, {u"MÊS", u"mes2"},
                  {u"FGTS 2ª PARC.", u"fgts2"}, {u"INSS 13º", u"inss13"},     {u"IRRF 13º", u"irrf13"}};
    // Os dependentes e as cotas do salário-família são quantidades, não valores.
    const auto mascara = [](const QString &campo) {
        // The prefix test catches both "mes1" and "mes2", which hold text. An empty mask applies
        // no money format to these fields.
        return campo.startsWith(QStringLiteral("mes")) || campo == QStringLiteral("dep") || campo == QStringLiteral("sf")
                   ? QString()
                   : QStringLiteral("#,##0.00");
    };
    // Eleven columns share 259 mm, about 23.5 each, of which 1 mm is left as a gap.
    double largura = 259.0 / std::size(linha1);
    int i = 0;
    for (const auto &c : linha1) {
        det.addLabel(mmRect(i * largura, 4, largura - 1, 4), QString::fromUtf16(c.titulo), Align::Right);
        det.addField(mmRect(i * largura, 8, largura - 1, 4), QString::fromUtf16(c.campo),
                     mascara(QString::fromUtf16(c.campo)), Align::Right);
        ++i;
    }
    // A segunda linha tem nove colunas: "13º SAL. 1ª PARC." cabe inteiro.
    largura = 259.0 / std::size(linha2);
    // The counter must restart: continuing from 11, the first column of this row would begin
    // beyond 310 mm, off the page.
    i = 0;
    for (const auto &c : linha2) {
        det.addLabel(mmRect(i * largura, 12, largura - 1, 4), QString::fromUtf16(c.titulo), Align::Right);
        det.addField(mmRect(i * largura, 16, largura - 1, 4), QString::fromUtf16(c.campo),
                     mascara(QString::fromUtf16(c.campo)), Align::Right);
        ++i;
    }
    return r.run();
}

} // namespace folha::relatorios
