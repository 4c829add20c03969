// O lançamento das reduções Z: números, conferência do grande total e exclusões.
#include "fiscal/ecf/reducoes.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/errors.h"
#include "platform/db/table.h"
#include "platform/text/brformat.h"

#include <cmath>

namespace fiscal::ecf {

namespace c = fiscal::campos;

namespace {

// Holds the rules applied to daily Z reductions: number formatting, the check of the day's grand
// total against the sum of its partial totalizers, duplicate and model checks, and deletions. Some
// functions are pure calculations; others walk a dataset given by the caller and move its cursor.
// ReducaoExiste and ExcluirAnaliticosZerados open a second cursor on the same table instead,
// leaving the caller's row where it was. Database failures come back as error results as soon as
// they occur.
QString nomeReducao(const char *campo) { return QString::fromUtf8(campo); }

QString doisDecimais(Currency v) { return platform::text::BrFormat::format(v, u"0.00"); }

/// Um segundo cursor sobre o arquivo de `origem`, sem ligação nem filtro.
Status abrirOutroCursor(const platform::db::Table &origem, platform::db::Table &outro)
{
    outro.setDatabaseName(origem.databaseName());
    outro.setTableName(origem.tableName());
    return outro.open();
}

} // namespace

// Pads on the left, so "42" with size 6 gives "000042". An empty text stays empty, so a missing
// number does not turn into zeros, and a longer one is not cut.
QString CompletarZeros(const QString &texto, int tamanho)
{
    if (texto.isEmpty() || texto.size() >= tamanho)
        return texto;
    return texto.rightJustified(tamanho, u'0');
}

// The last COO of the day is the one just before the Z reduction: "000120" gives "000119". Blank
// or non-numeric text gives no value.
std::optional<QString> CooFinalDoDia(const QString &cooReducaoZ)
{
    bool ok = false;
    const qlonglong coo = cooReducaoZ.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // Zero stays at "000000" instead of going negative; six is a minimum width, so larger numbers
    // keep all their digits.
    return QStringLiteral("%1").arg(std::max<qlonglong>(0, coo - 1), 6, 10, QLatin1Char('0'));
}

Currency IcmsDaLinha(Currency acumulado, double aliquota)
{
    // The rate is a percentage: 1000.00 at 18 gives 180.00, and 33.33 at 7 gives 2.3331, rounded
    // to 2.33.
    return Currency::fromDouble(acumulado.toDouble() / 100.0 * aliquota).roundedHalfUp(2);
}

// An exact match: lower case or surrounding blanks make a model invalid.
bool ModeloReducaoValido(const QString &modelo) { return modelo == u"2B" || modelo == u"2C" || modelo == u"2D"; }

// A null amount adds nothing to the sum but still counts as a row, so semLinhas is true only when
// there are no rows at all.
ConferenciaTotais ConferirTotais(Currency inicio, Currency fim, const std::vector<std::optional<Currency>> &acumulados)
{
    ConferenciaTotais r;
    r.inicio = inicio;
    r.fim = fim;
    r.semLinhas = acumulados.empty();
    // Rounding happens after each addition, not once at the end: 10.004 twice gives 20.00 here,
    // while a single final rounding would give 20.01.
    for (const auto &v : acumulados)
        if (v)
            r.soma = (r.soma + *v).roundedHalfUp(2);
    return r;
}

// Takes the opening and closing totals from the current row of ecfm and sums all rows of ecfa,
// whose cursor is left at the end. An inactive or empty ecfa is not an error; it yields a result
// with semLinhas set.
Result<ConferenciaTotais> ConferirTotaisReducao(platform::db::Dataset &ecfm, platform::db::Dataset &ecfa)
{
    std::vector<std::optional<Currency>> acumulados;
    if (ecfa.isActive() && !ecfa.isEmpty()) {
        // Starts from the top so that rows above the current one are counted too.
        if (Status s = ecfa.first(); !s)
            return s.error();
        while (!ecfa.eof()) {
            const platform::db::Field &f = ecfa.field(nomeReducao(c::VlrAcumTotalizParcial));
            acumulados.push_back(f.isNull() ? std::nullopt : std::optional<Currency>(f.asCurrency()));
            if (Status s = ecfa.next(); !s)
                return s.error();
        }
    }
    return ConferirTotais(ecfm.field(nomeReducao(c::VlrGrndTotalInicDia)).asCurrency(),
                          ecfm.field(nomeReducao(c::VlrGrndTotalFinDia)).asCurrency(), acumulados);
}

QString MensagemConferencia(const ConferenciaTotais &c)
{
    if (c.confere())
        return QStringLiteral("Os totais conferem.");
    // Pads to 15 characters so the amounts are right-aligned in a fixed-width font.
    const auto direita = [](Currency v) { return doisDecimais(v).rightJustified(15, u' '); };
    return QStringLiteral("Os totais NÃO conferem.\n\nAPURAÇÃO:\n\nValor do Grande Total no final do dia: ")
        + direita(c.fim) + QStringLiteral(" -\nValor do Grande Total no ínicio do dia: ") + direita(c.inicio)
        + QStringLiteral("\nResultado:                                     ") + direita(c.diferenca())
        + QStringLiteral("\n\n\nSoma do Valor Acum. Totaliz. Parcial:  ") + direita(c.soma) + u'\n';
}

Result<bool> ReducaoExiste(const platform::db::Table &ecfm, const QDate &data, const QString &maquina)
{
    platform::db::Table outro(&ecfm.session());
    if (Status s = abrirOutroCursor(ecfm, outro); !s)
        return s.error();
    // The values must follow the order of the field names: date first, then machine.
    return outro.locate(nomeReducao(c::DtEmissao) + u';' + nomeReducao(c::NumrMaqn), {data, maquina});
}

// Returns true with the cursor still on the first row whose model is not accepted, so the caller
// can use that position; otherwise the cursor ends past the last row. No rows means nothing
// invalid.
Result<bool> ProcurarModeloInvalido(platform::db::Dataset &ecfm)
{
    if (!ecfm.isActive() || ecfm.isEmpty())
        return false;
    if (Status s = ecfm.first(); !s)
        return s.error();
    for (;;) {
        if (!ModeloReducaoValido(ecfm.field(nomeReducao(c::ModDocmFiscal)).asString()))
            return true;
        if (Status s = ecfm.next(); !s)
            return s.error();
        // Tested after the move and before the next read, so no field is read past the last row.
        if (ecfm.eof())
            return false;
    }
}

// Returns the refusal message, or no value when the month is acceptable: "5" fails on length, "ab"
// as a number, "13" on range, and "05" passes.
std::optional<QString> RecusaMesExclusao(const QString &mes)
{
    if (mes.size() != 2)
        return QStringLiteral("O mês deve ser informado com dois dígitos.");
    bool ok = false;
    const int m = mes.toInt(&ok);
    if (!ok)
        return platform::text::BrFormat::notAnInteger(mes);
    if (m < 1 || m > 12)
        return QStringLiteral("O mês deve estar compreendido entre 01 e 12.");
    return std::nullopt;
}

// Compares only the month, so rows of any year present in ecfm are deleted; which rows are at
// stake depends on what the dataset exposes when called.
Result<int> ExcluirReducoesDoMes(platform::db::Dataset &ecfm, int mes)
{
    int apagadas = 0;
    if (!ecfm.isActive())
        return apagadas;
    if (Status s = ecfm.first(); !s)
        return s.error();
    // Emptiness is tested on each pass because a deletion may have removed the last row.
    while (!ecfm.isEmpty() && !ecfm.eof()) {
        if (ecfm.field(nomeReducao(c::DtEmissao)).asDate().month() == mes) {
            if (Status s = ecfm.deleteRecord(); !s)
                return s.error();
            ++apagadas;
            // Depois da exclusão a linha atual é a seguinte (ou a última, de novo lida).
            if (Status s = ecfm.first(); !s)
                return s.error();
            // Skips the move to the next row, which would pass over the row just loaded without
            // testing it.
            continue;
        }
        if (Status s = ecfm.next(); !s)
            return s.error();
    }
    return apagadas;
}

Result<int> ExcluirAnaliticosZerados(const platform::db::Table &ecfa)
{
    platform::db::Table linhas(&ecfa.session());
    if (Status s = abrirOutroCursor(ecfa, linhas); !s)
        return s.error();
    const QString acumulado = nomeReducao(c::VlrAcumTotalizParcial);
    if (Status s = linhas.setFilterCallback([acumulado](platform::db::Dataset &d) {
            return d.field(acumulado).asCurrency() == Currency();
        });
        !s)
        return s.error();
    // The loop below deletes whatever row comes first without testing its amount, so the filter
    // must be active before it starts.
    if (Status s = linhas.setFiltered(true); !s)
        return s.error();
    int apagadas = 0;
    if (Status s = linhas.first(); !s)
        return s.error();
    // Each pass removes one row from the filtered set, so the loop ends when it is empty, with no
    // need for next or eof. Rows deleted before a failure are not restored here.
    while (!linhas.isEmpty()) {
        if (Status s = linhas.deleteRecord(); !s)
            return s.error();
        ++apagadas;
        if (Status s = linhas.first(); !s)
            return s.error();
    }
    return apagadas;
}

} // namespace fiscal::ecf
