/*
 * Maintains accounting statements whose lines receive balances from linked chart accounts or are
 * computed from other lines. Rows travel from a dataset into LinhaDemonstracao vectors, get
 * account balances, are recalculated in code order, and are written back by record key or printed.
 * Recalculation reads the values the import leaves, so it belongs after the import. The static
 * table of statement types names the link column of each statement, and the functions that link,
 * list or check accounts accept a column only if it is in that table. Separate queries copy lines
 * from another statement, print the account configuration and list accounts that hold a balance
 * but have no link.
 */
#include "fiscal/balancos/demonstracao.h"

#include "fiscal/balancos/fechamentobalanco.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/db/transaction.h"
#include "platform/report/datasource.h"

#include <QSet>

#include <algorithm>

namespace fiscal::balancos {

namespace rpt = platform::report;
namespace cmp = fiscal::campos;

const std::vector<TipoDemonstracao> &TiposDemonstracao()
{
    // Built once on first use and kept until the program ends, so the pointers
    // TipoDemonstracaoPorCodigo hands out stay valid and may be stored by callers.
    static const std::vector<TipoDemonstracao> tipos = [] {
        std::vector<TipoDemonstracao> t{
            {QStringLiteral("01"), QStringLiteral("01 - DRE"), QString(cmp::CodDRE),
             QStringLiteral("Demonstração do Resultado do Exercício"), QStringLiteral("DRE")},
            {QStringLiteral("02"), QStringLiteral("02 - DLPA"), QString(cmp::CodDLPA),
             QStringLiteral("Demonstração de Lucros ou Prejuízos Acumulados"), QStringLiteral("DLPA")},
            {QStringLiteral("03"), QStringLiteral("03 - DMPL"), QString(cmp::CodDMPL),
             QStringLiteral("Demonstração das Mutações do Patrimônio Líquido"), QStringLiteral("DMPL")},
            {QStringLiteral("04"), QStringLiteral("04 - DOAR"), QString(cmp::CodDOAR),
             QStringLiteral("Demonstração de Origens e Aplicações de Recursos"), QStringLiteral("DOAR")},
        };
        // Position matters here: entry i - 1 is the link column of custom statement i, so
        // reordering this array would tie statements to other columns of the chart of accounts.
        const QString colunas[10]{QString(cmp::CodDemoPers1), QString(cmp::CodDemoPers2), QString(cmp::CodDemoPers3),
                                  QString(cmp::CodDemoPers4), QString(cmp::CodDemoPers5), QString(cmp::CodDemoPers6),
                                  QString(cmp::CodDemoPers7), QString(cmp::CodDemoPers8), QString(cmp::CodDemoPers9),
                                  QString(cmp::CodDemoPers10)};
        for (int i = 1; i <= 10; ++i) {
            // The tenth code is "AA" because lookups compare two characters: "A10" would be cut to
            // "A1" and find the first custom statement. For i = 3 the row becomes code "A3", text
            // "A3 - Personalizada 3" and image "DemoA3".
            const QString cod = i < 10 ? QStringLiteral("A%1").arg(i) : QStringLiteral("AA");
            t.push_back({cod, cod + QStringLiteral(" - Personalizada %1").arg(i), colunas[i - 1],
                         QStringLiteral("Demonstração Personalizada %1").arg(i), QStringLiteral("Demo") + cod});
        }
        return t;
    }();
    return tipos;
}

// Accepts the bare code or the whole text of the selection box, since both start with the code:
// "02 - DLPA" is cut to "02". The comparison is case-sensitive, so "a1" finds nothing, and callers
// must handle the null result.
const TipoDemonstracao *TipoDemonstracaoPorCodigo(const QString &codigo)
{
    const QString c = codigo.left(2);
    for (const TipoDemonstracao &t : TiposDemonstracao())
        if (t.codigo == c)
            return &t;
    return nullptr;
}

// Tries quarter, then two-month period, then month, and falls back to the full year with an empty
// code. That empty code is also what the queries below take as the annual period.
PeriodoDemonstracao PeriodoDaDemonstracao(const QString &item, int exercicio)
{
    const QString c = item.left(2);
    // Builds the range from the first day of the first month to the last day of the final month.
    // The date on day 1 exists just to ask for the month's length, so February ends on the 29th in
    // a leap year.
    const auto periodo = [&](const QString &codigo, int mesInicial, int mesFinal) {
        const QDate fim(exercicio, mesFinal, 1);
        return PeriodoDemonstracao{codigo, QDate(exercicio, mesInicial, 1), QDate(exercicio, mesFinal, fim.daysInMonth())};
    };
    // The size test comes first because at(1) on a shorter string would be out of range.
    if (c.size() == 2 && c.at(0) == u'T' && c.at(1) >= u'1' && c.at(1) <= u'4') {
        const int t = c.at(1).digitValue();
        // Quarter t ends in month 3t and starts two months earlier: "T2" gives months 4 to 6, from
        // April 1 to June 30.
        return periodo(c, 3 * t - 2, 3 * t);
    }
    if (c.size() == 2 && c.at(0) == u'B' && c.at(1) >= u'1' && c.at(1) <= u'6') {
        const int b = c.at(1).digitValue();
        // Pair b ends in month 2b: "B3" gives months 5 and 6, from May 1 to June 30.
        return periodo(c, 2 * b - 1, 2 * b);
    }
    bool ok = false;
    const int mes = c.toInt(&ok);
    // Two characters are required, so "3" alone is not March and falls through to the annual
    // period, as do "13" and "AN".
    if (ok && c.size() == 2 && mes >= 1 && mes <= 12)
        return periodo(c, mes, mes);
    return periodo(QString(), 1, 12);
}

namespace {

// Order shared by the recalculation and the printout, so that totals are printed after the lines
// they were computed from. Codes compare as text, not as numbers: "10" comes before "9", which is
// why codes need leading zeros to follow numeric order.
bool MenorCodigo(const LinhaDemonstracao &a, const LinhaDemonstracao &b)
{
    return a.Codigo.compare(b.Codigo, Qt::CaseInsensitive) < 0;
}

// Returns a reference, so the same choice of column serves for reading in the recalculation and
// for writing in the import. A type other than "T" selects the partial column.
std::optional<Currency> &ColunaDoTipo(LinhaDemonstracao &l)
{
    return l.TipoValor == QStringLiteral("T") ? l.ValorTotal : l.ValorParcial;
}

} // namespace

// Makes one pass over the sorted lines with two running sums. With "01" P 100, then "02" P 30, the
// total is 70 and the subtotal 130; a following "93" line receives 130 and clears the subtotal,
// and a "94" line after it receives 70. The vector itself is reordered, so callers must not rely
// on earlier positions.
void RecalcularDemonstracao(std::vector<LinhaDemonstracao> &linhas)
{
    // Sorting must come before the pass, because each subtotal or total line sees just what
    // precedes it. The stable sort keeps lines with equal codes in the order they arrived, which
    // makes the result repeatable.
    std::stable_sort(linhas.begin(), linhas.end(), MenorCodigo);
    Currency total, subTotal;
    for (LinhaDemonstracao &l : linhas) {
        const QString &op = l.Operacao;
        if (op == QStringLiteral("01") || op == QStringLiteral("02")) {
            // A line without a value in its own column is skipped and keeps both columns as they
            // were; a value in the other column is not considered.
            const std::optional<Currency> v = ColunaDoTipo(l);
            if (!v)
                continue;
            total += op == QStringLiteral("01") ? *v : -*v;
            // O subtotal da coluna parcial soma também as linhas que subtraem.
            if (l.TipoValor == QStringLiteral("P"))
                subTotal += *v;
        } else if (op == QStringLiteral("93") || op == QStringLiteral("94")) {
            // Reading the sums changes nothing by itself: after a "94" line the total goes on
            // accumulating, so a later "94" includes the earlier amounts unless a "ZT" line stands
            // between them.
            const Currency recebe = op == QStringLiteral("93") ? subTotal : total;
            // The column not chosen is emptied, so a result left there by an earlier run with
            // another value type does not remain beside the new one.
            if (l.TipoValor == QStringLiteral("P")) {
                l.ValorParcial = recebe;
                l.ValorTotal.reset();
            } else {
                l.ValorTotal = recebe;
                l.ValorParcial.reset();
            }
            if (op == QStringLiteral("93"))
                subTotal = Currency();
        } else if (op == QStringLiteral("ZT")) {
            // Separates independent blocks: lines after "ZT" start from zero. The "ZT" line's own
            // values are left untouched.
            total = Currency();
            subTotal = Currency();
        }
    }
}

// For each line, finds the lowest linked grade, then the reference nature, then the sum. Staying
// on one grade keeps a parent account and its children from being counted twice: with links at
// grades 2 and 3, the grade 3 accounts are ignored. Line codes are matched exactly, including
// case.
void ImportarSaldosDemonstracao(std::vector<LinhaDemonstracao> &linhas, const std::vector<ContaVinculada> &contas)
{
    for (LinhaDemonstracao &l : linhas) {
        // As contas da linha: todas as do menor grau vinculado.
        int menorGrau = 0;
        // Zero stands for "none found yet", so the first linked account sets the grade and later
        // ones can lower it.
        for (const ContaVinculada &c : contas)
            if (c.codigoLinha == l.Codigo && (menorGrau == 0 || c.GrauCta < menorGrau))
                menorGrau = c.GrauCta;
        if (menorGrau == 0)
            continue;
        // Both columns are cleared before the checks on VlrConta and TipoValor. A linked line
        // whose settings are not recognised therefore ends up empty instead of keeping an old
        // balance, while an unlinked line has already been skipped with its values intact.
        l.ValorParcial.reset();
        l.ValorTotal.reset();
        // A natureza de referência: crédito quando alguma conta do grau é de crédito.
        QString natureza = QStringLiteral("D");
        // The nature has to be settled over all accounts of the grade before summing, since the
        // sign of each balance depends on it and not on the order of the accounts.
        for (const ContaVinculada &c : contas)
            if (c.codigoLinha == l.Codigo && c.GrauCta == menorGrau && c.NatCta != QStringLiteral("D"))
                natureza = c.NatCta;
        // Separates balances, which have a side and may be subtracted, from debit and credit
        // movements, which are added as they are.
        const bool saldo = l.VlrConta == QStringLiteral("I") || l.VlrConta == QStringLiteral("F");
        if (!saldo && l.VlrConta != QStringLiteral("D") && l.VlrConta != QStringLiteral("C"))
            continue;
        if (l.TipoValor != QStringLiteral("P") && l.TipoValor != QStringLiteral("T"))
            continue;
        Currency soma;
        for (const ContaVinculada &c : contas) {
            if (c.codigoLinha != l.Codigo || c.GrauCta != menorGrau)
                continue;
            Currency v = l.VlrConta == QStringLiteral("I")   ? c.SaldoInicial
                         : l.VlrConta == QStringLiteral("F") ? c.SaldoAtual
                         : l.VlrConta == QStringLiteral("D") ? c.TotalDebitos
                                                             : c.TotalCreditos;
            // A credit account of 500 and a debit account of 200 on the same line give 500 - 200 =
            // 300. If both were debit accounts, the reference would be "D" and the result 700.
            if (saldo && c.NatCta != natureza)
                v = -v;
            soma += v;
        }
        ColunaDoTipo(l) = soma;
    }
}

namespace {

// A column that does not exist reads the same as an empty one, so callers cannot tell the two
// cases apart. Trimming matters because codes are later compared by equality.
QString Texto(platform::db::Dataset &d, const QString &campo)
{
    platform::db::Field *f = d.findField(campo);
    return f ? f->asString().trimmed() : QString();
}

// Keeps null apart from zero: an empty value is skipped by the recalculation and printed blank,
// whereas a zero is a real amount.
std::optional<Currency> Valor(platform::db::Dataset &d, const QString &campo)
{
    platform::db::Field *f = d.findField(campo);
    if (!f || f->isNull())
        return std::nullopt;
    return f->asCurrency();
}

} // namespace

// Walks the dataset from its first record, so the caller's position is lost and a full read leaves
// the cursor at the end. An error while moving discards the lines read so far.
platform::Result<std::vector<LinhaDemonstracao>> LerLinhasDemonstracao(platform::db::Dataset &demo)
{
    std::vector<LinhaDemonstracao> r;
    if (auto s = demo.first(); !s.ok())
        return s.error();
    while (!demo.eof()) {
        LinhaDemonstracao l;
        l.Operacao = Texto(demo, QString(cmp::Operacao));
        l.Codigo = Texto(demo, QString(cmp::Codigo_SemAcento));
        l.Descricao = Texto(demo, QString(cmp::Descricao_SemAcento));
        // Upper case here lets the recalculation and the import compare with "P", "T", "I", "F",
        // "D" and "C" directly.
        l.VlrConta = Texto(demo, QString(cmp::VlrConta)).toUpper();
        l.TipoValor = Texto(demo, QString(cmp::TipoValor)).toUpper();
        l.ValorParcial = Valor(demo, QString(cmp::ValorParcial));
        l.ValorTotal = Valor(demo, QString(cmp::ValorTotal));
        // This key is what GravarValoresDemonstracao uses to find the record again, so it must
        // travel unchanged with the line even when the vector is sorted.
        l.UsoVorn = demo.field(QString(cmp::UsoVorn)).asString().toLongLong();
        r.push_back(std::move(l));
        if (auto s = demo.next(); !s.ok())
            return s.error();
    }
    return r;
}

// Finds each record by key and not by position, because RecalcularDemonstracao may have reordered
// the vector. Just the two value columns are written; the other fields of the line are not saved
// here.
platform::Status GravarValoresDemonstracao(platform::db::Dataset &demo, const std::vector<LinhaDemonstracao> &linhas)
{
    // An edit already open on the dataset is posted first, before the search moves to another
    // record.
    if (demo.isEditing())
        if (auto s = demo.post(); !s.ok())
            return s;
    // An empty optional is written as null, not as zero, so the difference that Valor reads
    // survives the round trip.
    const auto gravar = [](platform::db::Field &f, const std::optional<Currency> &v) {
        return v ? f.setAsCurrency(*v) : f.setValue(QVariant());
    };
    for (const LinhaDemonstracao &l : linhas) {
        auto achou = demo.locate(QString(cmp::UsoVorn), {l.UsoVorn});
        if (!achou)
            return achou.error();
        // A line whose key is no longer among the dataset's records is passed over without an
        // error, and the rest are still written.
        if (!*achou)
            continue;
        if (auto s = demo.edit(); !s.ok())
            return s;
        gravar(demo.field(QString(cmp::ValorParcial)), l.ValorParcial);
        gravar(demo.field(QString(cmp::ValorTotal)), l.ValorTotal);
        if (auto s = demo.post(); !s.ok())
            return s;
    }
    return demo.first();
}

// Goes through the whole chart and keeps the accounts whose link column is filled, leaving the
// cursor at the end. The link and description of each account come from the chart, the amounts
// from the computed balances.
platform::Result<std::vector<ContaVinculada>> ContasVinculadas(platform::db::Dataset &plano, const QString &colunaPlano,
                                                               const SaldosPlano &saldos)
{
    // Só as colunas de vínculo conhecidas chegam ao conjunto.
    const bool conhecida = std::any_of(TiposDemonstracao().begin(), TiposDemonstracao().end(),
                                       [&](const TipoDemonstracao &t) { return t.colunaPlano == colunaPlano; });
    // The column must be both in the statement table and in this dataset. The second test is
    // needed because Texto would read a missing column as empty and the result would look like a
    // chart with no links.
    if (!conhecida || !plano.findField(colunaPlano))
        return platform::makeError(QStringLiteral("Coluna de vínculo inexistente no plano de contas: ") + colunaPlano);
    std::vector<ContaVinculada> r;
    if (auto s = plano.first(); !s.ok())
        return s.error();
    while (!plano.eof()) {
        const QString linha = Texto(plano, colunaPlano);
        if (!linha.isEmpty()) {
            ContaVinculada c;
            c.codigoLinha = linha;
            c.CodCta = Texto(plano, QString(cmp::CodCta));
            // An account absent from the computed balances is still returned, with nature and
            // grade from the chart and its amounts at their default. It can therefore still decide
            // the lowest grade and the reference nature in the import.
            if (const SaldoConta *s = saldos.conta(c.CodCta)) {
                c.NatCta = s->NatCta;
                c.GrauCta = s->GrauCta;
                c.SaldoInicial = s->SaldoInicial;
                c.SaldoAtual = s->SaldoAtual;
                c.TotalDebitos = s->TotalDebitos;
                c.TotalCreditos = s->TotalCreditos;
            } else {
                c.NatCta = Texto(plano, QString(cmp::NatCta));
                c.GrauCta = Texto(plano, QString(cmp::GrauCta)).toInt();
            }
            r.push_back(std::move(c));
        }
        if (auto s = plano.next(); !s.ok())
            return s.error();
    }
    return r;
}

QString LinhaDataDemonstracao(const PedidoDemonstracao &pedido)
{
    // The month is held within 1 to 12 so that a date can be formed: 0 becomes January and 13
    // becomes December. Month 2 of 2024 prints "Data: 29/02/2024".
    const QDate d(pedido.exercicio, std::clamp(pedido.mes, 1, 12), 1);
    return QStringLiteral("Data: ") + QDate(d.year(), d.month(), d.daysInMonth()).toString(QStringLiteral("dd/MM/yyyy"));
}

// Takes the lines by value, so sorting here leaves the caller's vector alone. It prints the values
// as they stand without recalculating, so the import and the recalculation must already have been
// done.
rpt::Document ImprimirDemonstracao(std::vector<LinhaDemonstracao> linhas, const EmpresaContabil &empresa,
                                   const PedidoDemonstracao &pedido)
{
    std::stable_sort(linhas.begin(), linhas.end(), MenorCodigo);
    const auto valor = [](const std::optional<Currency> &v) { return v ? ValorColuna(*v) : QString(); };
    rpt::MemoryDataSource dados({QString(cmp::Operacao), QString(cmp::Codigo_SemAcento), QString(cmp::Descricao_SemAcento),
                                 QString(cmp::ValorParcial), QString(cmp::ValorTotal)});
    for (const LinhaDemonstracao &l : linhas) {
        // A "99" line still adds a row, with blank cells, so it takes up the height of one detail
        // band and serves as spacing. Its operation is kept in the row.
        if (l.Operacao == QStringLiteral("99"))
            dados.append({l.Operacao, QString(), QString(), QString(), QString()});
        else
            dados.append({l.Operacao, l.Codigo, l.Descricao, valor(l.ValorParcial), valor(l.ValorTotal)});
    }

    rpt::Report r;
    r.title = pedido.titulo;
    r.page.paper = rpt::Paper::A4;
    // The report holds a pointer to a local data source, which is enough because run() is called
    // before this function returns.
    r.data = &dados;
    // Positions are measured from the right edge of the body, so the value columns stay at the
    // margin while the description takes up the remaining width.
    const double largura = r.page.bodyPoints().width();
    QFont negrito = rpt::defaultFont(8);
    negrito.setBold(true);

    rpt::Band &cab = r.pageHeader();
    cab.height = 74;
    cab.addLabel(QRectF(0, 0, largura - 110, 12), NomeEmpresaContabil(empresa)).font = negrito;
    CampoFolha(cab, QRectF(largura - 100, 0, 100, 12), pedido.folhaInicial, QStringLiteral("Folha nº "));
    cab.addLabel(QRectF(0, 14, largura, 16), pedido.titulo, rpt::Align::Center).font = rpt::defaultFont(11);
    cab.addLabel(QRectF(0, 32, 200, 11), LinhaDataDemonstracao(pedido));
    cab.addSystem(QRectF(largura - 100, 32, 100, 11), rpt::SystemField::PageNumber, QStringLiteral("Pág. Dem. "),
                  rpt::Align::Right);
    cab.addLabel(QRectF(0, 44, 250, 11), QStringLiteral("CNPJ: ") + empresa.cnpj);
    cab.addLabel(QRectF(260, 44, 250, 11), QStringLiteral("NIRE: ") + empresa.nirc);
    cab.addLabel(QRectF(0, 58, 250, 11), QStringLiteral("Descrição")).font = negrito;
    // The offsets and widths of these two headings repeat those of the value fields in the detail
    // band; change them together or the headings leave their columns.
    cab.addLabel(QRectF(largura - 190, 58, 90, 11), QStringLiteral("Valor Parcial"), rpt::Align::Right).font = negrito;
    cab.addLabel(QRectF(largura - 90, 58, 90, 11), QStringLiteral("Valor Total"), rpt::Align::Right).font = negrito;
    cab.addLine(QRectF(0, 72, largura, 0));

    rpt::Band &det = r.detail();
    det.height = 14;
    det.addField(QRectF(0, 0, 35, 12), QString(cmp::Codigo_SemAcento));
    // The description starts at 40 and is largura - 240 wide, so it ends at largura - 200, ten
    // points before the partial column. The pointer is kept for the font change made before each
    // row.
    rpt::Element *descricao = &det.addField(QRectF(40, 0, largura - 240, 12), QString(cmp::Descricao_SemAcento));
    det.addField(QRectF(largura - 190, 0, 90, 12), QString(cmp::ValorParcial), {}, rpt::Align::Right);
    det.addField(QRectF(largura - 90, 0, 90, 12), QString(cmp::ValorTotal), {}, rpt::Align::Right);
    // One element serves all rows, so the size must be set both ways: without the return to 10,
    // the rows after a "98" title would also print at 12.
    det.beforePrint = [descricao, &dados](rpt::PrintContext &) {
        // O título sai em letra maior.
        descricao->font = rpt::defaultFont(dados.value(QString(cmp::Operacao)).toString() == QStringLiteral("98") ? 12 : 10);
    };

    rpt::Band &sum = r.summary();
    sum.height = 90;
    const QString traco(45, u'_');
    // The signature lines start at 50 to leave blank room above them for signing.
    sum.addLabel(QRectF(0, 50, 240, 11), traco, rpt::Align::Center);
    sum.addLabel(QRectF(0, 62, 240, 11), pedido.contato, rpt::Align::Center);
    sum.addLabel(QRectF(largura - 240, 50, 240, 11), traco, rpt::Align::Center);
    sum.addLabel(QRectF(largura - 240, 62, 240, 11), empresa.nomeContador, rpt::Align::Center);
    sum.addLabel(QRectF(largura - 240, 74, 240, 11), QStringLiteral("CRC: ") + pedido.crc, rpt::Align::Center);
    return r.run();
}

namespace {

/// O nome de um arquivo como a consulta o escreve, entre aspas.
QString ArquivoSql(const QString &arquivo) { return u'"' + QString(arquivo).remove(u'"') + u'"'; }

/// A coluna de vínculo do tipo, só da tabela das demonstrações.
platform::Result<QString> ColunaDeVinculo(const TipoDemonstracao &tipo)
{
    // Looks the type up again by code and compares the columns, so a default-constructed or
    // altered TipoDemonstracao is refused. The result is joined into SQL text as a column name,
    // which cannot be passed as a query parameter.
    const TipoDemonstracao *conhecido = TipoDemonstracaoPorCodigo(tipo.codigo);
    if (!conhecido || conhecido->colunaPlano != tipo.colunaPlano)
        return platform::makeError(QStringLiteral("Primeiramente, selecione uma demonstração."));
    return conhecido->colunaPlano;
}

/// A condição do período da linha: o anual é o período vazio, gravado ou não.
QString CondicaoPeriodo(const QString &periodo)
{
    // The :Periodo parameter exists in the text only for a non-empty period, so each caller must
    // set it under that same condition.
    return periodo.isEmpty() ? QStringLiteral("(Demo.Periodo IS NULL OR Demo.Periodo = '')")
                             : QStringLiteral("Demo.Periodo = :Periodo");
}

} // namespace

// Without a period, lines of all periods of the statement are returned, so one code can appear
// several times. UsoVorn is not read and stays 0, which means these lines are meant for
// CopiarLinhasDemonstracao and not for writing back by key.
platform::Result<std::vector<LinhaDemonstracao>> LerLinhasParaCopia(platform::db::Session *sessao, const QString &pasta,
                                                                    const QString &arquivo, const QString &codDemo,
                                                                    const std::optional<QString> &periodo)
{
    platform::db::Query q(sessao);
    q.setDatabaseName(pasta);
    // Ordering by key within the code decides which duplicate is copied, since the copy keeps the
    // first line of each code.
    q.setSql(QStringLiteral("SELECT Demo.Operacao, Demo.Codigo, Demo.Descricao, Demo.VlrConta, Demo.TipoValor, "
                            "Demo.ValorParcial, Demo.ValorTotal FROM ")
             + ArquivoSql(arquivo) + QStringLiteral(" Demo WHERE Demo.CodDemo = :CodDemo")
             + (periodo ? QStringLiteral(" AND ") + CondicaoPeriodo(*periodo) : QString())
             + QStringLiteral(" ORDER BY Demo.Codigo, Demo.UsoVorn"));
    q.setParam(QString(cmp::CodDemo), codDemo);
    if (periodo && !periodo->isEmpty())
        q.setParam(QString(cmp::Periodo), *periodo);
    if (auto s = q.open(); !s)
        return s.error();
    const auto valor = [&q](int i) -> std::optional<Currency> {
        if (q.field(i).isNull())
            return std::nullopt;
        return q.field(i).asCurrency();
    };
    std::vector<LinhaDemonstracao> r;
    for (auto s = q.first(); !q.eof(); s = q.next()) {
        if (!s)
            return s.error();
        LinhaDemonstracao l;
        l.Operacao = q.field(0).asString().trimmed();
        l.Codigo = q.field(1).asString().trimmed();
        l.Descricao = q.field(2).asString();
        l.VlrConta = q.field(3).asString().trimmed();
        l.TipoValor = q.field(4).asString().trimmed();
        l.ValorParcial = valor(5);
        l.ValorTotal = valor(6);
        r.push_back(std::move(l));
    }
    return r;
}

// Relies on `demo` being already filtered to the target statement and period: the codes considered
// taken are the ones the filter shows, and codDemo and periodo are just stamped on the new
// records.
platform::Result<int> CopiarLinhasDemonstracao(platform::db::Dataset &demo, const std::vector<LinhaDemonstracao> &origem,
                                               const QString &codDemo, const QString &periodo)
{
    if (demo.isEditing())
        if (auto s = demo.post(); !s.ok())
            return s.error();
    auto atuais = LerLinhasDemonstracao(demo);
    if (!atuais)
        return atuais.error();
    // Codes are compared in upper case, so an existing "a10" blocks an incoming "A10".
    QSet<QString> codigos;
    for (const LinhaDemonstracao &l : *atuais)
        codigos.insert(l.Codigo.toUpper());
    // Tudo ou nada: uma falha no meio não deixa meia demonstração copiada.
    std::unique_ptr<platform::db::Transaction> transacao;
    // A transaction is opened only when the dataset is a Table; for another kind of Dataset the
    // pointer stays null and the commit is skipped.
    if (auto *tabela = dynamic_cast<platform::db::Table *>(&demo))
        transacao = std::make_unique<platform::db::Transaction>(*tabela);
    const auto gravar = [](platform::db::Field &f, const std::optional<Currency> &v) {
        return v ? f.setAsCurrency(*v) : f.setValue(QVariant());
    };
    int copiadas = 0;
    for (const LinhaDemonstracao &l : origem) {
        if (codigos.contains(l.Codigo.toUpper()))
            continue;
        // Adding the code as it is copied makes later duplicates inside the source itself be
        // skipped, not just those already in the target.
        codigos.insert(l.Codigo.toUpper());
        if (auto s = demo.append(); !s.ok())
            return s.error();
        demo.field(QString(cmp::CodDemo)).setAsString(codDemo);
        demo.field(QString(cmp::Periodo)).setAsString(periodo);
        demo.field(QString(cmp::Operacao)).setAsString(l.Operacao);
        demo.field(QString(cmp::Codigo_SemAcento)).setAsString(l.Codigo);
        demo.field(QString(cmp::Descricao_SemAcento)).setAsString(l.Descricao);
        demo.field(QString(cmp::VlrConta)).setAsString(l.VlrConta);
        demo.field(QString(cmp::TipoValor)).setAsString(l.TipoValor);
        gravar(demo.field(QString(cmp::ValorParcial)), l.ValorParcial);
        gravar(demo.field(QString(cmp::ValorTotal)), l.ValorTotal);
        if (auto s = demo.post(); !s.ok())
            return s.error();
        ++copiadas;
    }
    // Uma primeira linha sem operação é a linha em branco da grade: sai.
    if (auto s = demo.first(); !s.ok())
        return s.error();
    // Runs after the copy and before the commit, so the removal belongs to the same transaction.
    // It looks at the first record alone, and the returned count is not reduced by it.
    if (!demo.eof() && !demo.isEmpty() && Texto(demo, QString(cmp::Operacao)).isEmpty())
        if (auto s = demo.deleteRecord(); !s.ok())
            return s.error();
    // The commit comes after the last change; the error returns above leave the function without
    // reaching it.
    if (transacao)
        if (auto s = transacao->commit(); !s)
            return s.error();
    if (auto s = demo.first(); !s.ok())
        return s.error();
    return copiadas;
}

// The left join keeps statement lines that have no account, with the account columns null. A line
// with three linked accounts yields three rows that repeat its code and description.
platform::Result<std::vector<LinhaConfiguracao>> LerConfiguracaoDemonstracao(platform::db::Session *sessao,
                                                                             const QString &pasta,
                                                                             const QString &arquivoDemo,
                                                                             const QString &arquivoPlano,
                                                                             const TipoDemonstracao &tipo,
                                                                             const QString &periodo)
{
    const auto coluna = ColunaDeVinculo(tipo);
    if (!coluna)
        return coluna.error();
    platform::db::Query q(sessao);
    q.setDatabaseName(pasta);
    q.setSql(QStringLiteral("SELECT Demo.Codigo, Demo.Descricao, Plano.CodCta, Plano.DescrCta, Plano.GrauCta, "
                            "Plano.NatCta FROM ")
             + ArquivoSql(arquivoDemo) + QStringLiteral(" Demo LEFT OUTER JOIN ") + ArquivoSql(arquivoPlano)
             + QStringLiteral(" Plano ON (Plano.") + *coluna
             + QStringLiteral(" = Demo.Codigo) WHERE Demo.CodDemo = :CodDemo AND ") + CondicaoPeriodo(periodo)
             + QStringLiteral(" ORDER BY Demo.Codigo, Plano.CodCta"));
    q.setParam(QString(cmp::CodDemo), tipo.codigo);
    if (!periodo.isEmpty())
        q.setParam(QString(cmp::Periodo), periodo);
    if (auto s = q.open(); !s)
        return s.error();
    std::vector<LinhaConfiguracao> r;
    for (auto s = q.first(); !q.eof(); s = q.next()) {
        if (!s)
            return s.error();
        // Field 5 comes before field 4 because the struct declares the nature ahead of the grade,
        // while the query selects them the other way round.
        r.push_back({q.field(0).asString().trimmed(), q.field(1).asString().trimmed(), q.field(2).asString(),
                     q.field(3).asString(), q.field(5).asString(), static_cast<int>(q.field(4).asFloat())});
    }
    return r;
}

QString TituloConfiguracao(const TipoDemonstracao &tipo) { return QStringLiteral("Configuração da ") + tipo.titulo; }

rpt::Document ImprimirConfiguracaoDemonstracao(const std::vector<LinhaConfiguracao> &linhas,
                                               const EmpresaContabil &empresa, const QString &titulo,
                                               const QDateTime &agora)
{
    rpt::MemoryDataSource dados({QString(cmp::Codigo_SemAcento), QString(cmp::Descricao_SemAcento),
                                 QString(cmp::CodCta), QString(cmp::DescrCta), QString(cmp::GrauCta),
                                 QString(cmp::NatCta)});
    // A line without accounts gets an empty grade here; otherwise the struct's 0 would be printed
    // as if it were a grade.
    for (const LinhaConfiguracao &l : linhas)
        dados.append({l.Codigo, l.Descricao, l.CodCta, l.DescrCta,
                      l.CodCta.isEmpty() ? QVariant() : QVariant(l.GrauCta), l.NatCta});

    rpt::Report r;
    r.title = titulo;
    r.page.paper = rpt::Paper::A4;
    r.data = &dados;
    // The moment shown in the header comes from the caller, so the same input and time give the
    // same printed date.
    r.setNow(agora);
    const double largura = r.page.bodyPoints().width();
    QFont negrito = rpt::defaultFont(8);
    negrito.setBold(true);

    rpt::Band &cab = r.pageHeader();
    cab.height = 60;
    cab.addLabel(QRectF(0, 0, largura - 110, 12), NomeEmpresaContabil(empresa)).font = negrito;
    cab.addSystem(QRectF(largura - 100, 0, 100, 12), rpt::SystemField::PageNumber, QStringLiteral("Pág.: "),
                  rpt::Align::Right);
    cab.addLabel(QRectF(0, 14, largura, 16), titulo, rpt::Align::Center).font = rpt::defaultFont(11);
    cab.addSystem(QRectF(0, 32, 200, 11), rpt::SystemField::DateTime);
    cab.addLabel(QRectF(0, 46, 200, 11), QStringLiteral("Linha da demonstração")).font = negrito;
    cab.addLabel(QRectF(200, 46, largura - 200, 11), QStringLiteral("Dados das contas que consolidam saldo na linha"))
        .font = negrito;
    cab.addLine(QRectF(0, 58, largura, 0));

    // Code and description are printed once per group, with the accounts below. This expects rows
    // of the same code to be adjacent, as the ORDER BY in LerConfiguracaoDemonstracao leaves them.
    rpt::Group &linha = r.addGroup(QString(cmp::Codigo_SemAcento));
    linha.header.height = 14;
    linha.header.addField(QRectF(0, 2, 35, 11), QString(cmp::Codigo_SemAcento)).font = negrito;
    linha.header.addField(QRectF(40, 2, largura - 40, 11), QString(cmp::Descricao_SemAcento)).font = negrito;

    rpt::Band &det = r.detail();
    det.height = 11;
    det.addField(QRectF(200, 0, 60, 10), QString(cmp::CodCta));
    det.addField(QRectF(265, 0, largura - 335, 10), QString(cmp::DescrCta));
    det.addField(QRectF(largura - 65, 0, 30, 10), QString(cmp::GrauCta), {}, rpt::Align::Right);
    det.addField(QRectF(largura - 25, 0, 25, 10), QString(cmp::NatCta));
    return r.run();
}

namespace {

/// O saldo inicial e o atual da conta da linha corrente de `q` (código na coluna 0):
/// os da apuração quando ela tem a conta; senão os gravados no plano, nas colunas
/// `coluna` e `coluna` + 1.
std::pair<Currency, Currency> SaldosDaConta(platform::db::Query &q, int coluna, const SaldosPlano *saldos)
{
    // Falls back per account and not for the whole report: with computed balances given, an
    // account missing from them still uses its stored amounts. Both callers select the two stored
    // balances as columns 3 and 4, and that order must be kept.
    if (saldos)
        if (const SaldoConta *c = saldos->conta(q.field(0).asString()))
            return {c->SaldoInicial, c->SaldoAtual};
    return {q.field(coluna).asCurrency(), q.field(coluna + 1).asCurrency()};
}

} // namespace

// The link column goes into the SQL text after ColunaDeVinculo has checked it, while the line code
// is passed as a parameter. Accounts of all grades are listed, unlike the import, which uses just
// the lowest one.
platform::Result<std::vector<ContaDaLinha>> LerContasDaLinha(platform::db::Session *sessao, const QString &pasta,
                                                             const QString &arquivoPlano, const TipoDemonstracao &tipo,
                                                             const QString &codigoLinha, const SaldosPlano *saldos)
{
    const auto coluna = ColunaDeVinculo(tipo);
    if (!coluna)
        return coluna.error();
    platform::db::Query q(sessao);
    q.setDatabaseName(pasta);
    q.setSql(QStringLiteral("SELECT Plano.CodCta, Plano.DescrCta, Plano.GrauCta, Plano.SaldoInicial, Plano.SaldoAtual "
                            "FROM ")
             + ArquivoSql(arquivoPlano) + QStringLiteral(" Plano WHERE (Plano.") + *coluna
             + QStringLiteral(" = :Linha) ORDER BY Plano.CodCta, Plano.GrauCta"));
    q.setParam(QStringLiteral("Linha"), codigoLinha);
    if (auto s = q.open(); !s)
        return s.error();
    std::vector<ContaDaLinha> r;
    for (auto s = q.first(); !q.eof(); s = q.next()) {
        if (!s)
            return s.error();
        const auto [inicial, atual] = SaldosDaConta(q, 3, saldos);
        r.push_back({q.field(0).asString(), q.field(1).asString(), static_cast<int>(q.field(2).asFloat()), inicial,
                     atual});
    }
    return r;
}

// Moves the dataset to the account and writes one column, so an account has at most one line per
// statement and a new link replaces the former one. The type is checked before the cursor moves.
platform::Status VincularConta(platform::db::Dataset &plano, const TipoDemonstracao &tipo, const QString &codCta,
                               const QString &codigoLinha)
{
    const auto coluna = ColunaDeVinculo(tipo);
    if (!coluna)
        return coluna.error();
    auto achou = plano.locate(QString(cmp::CodCta), {codCta});
    if (!achou)
        return achou.error();
    if (!*achou)
        return platform::makeError(QStringLiteral("Conta não encontrada no plano de contas: ") + codCta);
    if (auto s = plano.edit(); !s.ok())
        return s;
    plano.field(*coluna).setAsString(codigoLinha);
    return plano.post();
}

std::optional<int> GrauMinimoDigitado(const QString &texto)
{
    bool ok = false;
    // Outer spaces are accepted: " 3 " gives 3. Empty text, "2a", "0" and "6" give no value.
    const int grau = texto.trimmed().toInt(&ok);
    if (!ok || grau < 1 || grau > 5)
        return std::nullopt;
    return grau;
}

// The range in this text repeats the limits tested in GrauMinimoDigitado; change both together.
QString MensagemGrauInvalido() { return QStringLiteral("Grau inválido. Valor informado deve estar entre 1 e 5"); }

// Reads the whole chart and filters in code, so that null, empty and blank links all count as not
// configured. The resulting strings are ready to be shown or copied as they are.
platform::Result<QStringList> ContasNaoConfiguradas(platform::db::Session *sessao, const QString &pasta,
                                                    const QString &arquivoPlano, const TipoDemonstracao &tipo,
                                                    int grauMinimo, const SaldosPlano *saldos)
{
    const auto coluna = ColunaDeVinculo(tipo);
    if (!coluna)
        return coluna.error();
    platform::db::Query q(sessao);
    q.setDatabaseName(pasta);
    q.setSql(QStringLiteral("SELECT Plano.CodCta, Plano.DescrCta, Plano.GrauCta, Plano.SaldoInicial, Plano.SaldoAtual, "
                            "Plano.")
             + *coluna + QStringLiteral(" FROM ") + ArquivoSql(arquivoPlano)
             + QStringLiteral(" Plano ORDER BY Plano.CodCta, Plano.GrauCta"));
    if (auto s = q.open(); !s)
        return s.error();
    QStringList r;
    for (auto s = q.first(); !q.eof(); s = q.next()) {
        if (!s)
            return s.error();
        const int grau = static_cast<int>(q.field(2).asFloat());
        if (grau < grauMinimo || !q.field(5).asString().trimmed().isEmpty())
            continue;
        const QString conta = QStringLiteral("Conta: ") + q.field(0).asString() + u' ' + q.field(1).asString()
                              + QStringLiteral(" (Grau ") + QString::number(grau) + u')';
        const auto [inicial, atual] = SaldosDaConta(q, 3, saldos);
        // Each balance is tested on its own: with an initial balance of 50 and a current one of 0,
        // the account yields one line; with both positive, two. Zero and negative balances yield
        // none.
        if (inicial > Currency())
            r << conta + QStringLiteral(" - Possui SALDO INICIAL - ") + *coluna + QStringLiteral(" não configurado.");
        if (atual > Currency())
            r << conta + QStringLiteral(" - Possui SALDO FINAL - ") + *coluna + QStringLiteral(" não configurado.");
    }
    return r;
}

// The text says the list has already been copied, so the caller must place the result of
// ContasNaoConfiguradas on the clipboard before showing it.
QString MensagemContasNaoConfiguradas()
{
    return QStringLiteral("As contas ainda não configuradas foram copiadas\rpara a área de transferência. Abra o Bloco "
                          "de Notas\re pressione Ctrl+V para colá-la.");
}

// Counterpart for an empty list, which means no unlinked account from the chosen grade up has a
// positive balance; linked and unlinked accounts without such a balance are not told apart.
QString MensagemTodasConfiguradas() { return QStringLiteral("Todas as contas estão configuradas."); }

} // namespace fiscal::balancos
