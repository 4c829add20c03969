// Períodos prontos do seletor de período.
#include "fiscal/cadastros/periodosrelatorio.h"

namespace fiscal::cadastros {

// Keeps the preset report periods as month ranges and turns a chosen one into real dates. The list
// carries no year, so it is built once, on the first call, and every caller gets a reference to
// the same constant vector. The year only comes in when DatasDoPeriodo receives one of its
// entries.
const std::vector<PeriodoPronto> &PeriodosProntos()
{
    static const std::vector<PeriodoPronto> periodos = [] {
        std::vector<PeriodoPronto> p;
        const char *const meses[] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                     "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
        for (int m = 1; m <= 12; ++m)
            p.push_back({QString::fromLatin1(meses[m - 1]), m, m});
        for (int b = 1; b <= 6; ++b)
            p.push_back({QStringLiteral("%1º BIM.").arg(b), 2 * b - 1, 2 * b});
        // Quarter t ends in month 3t and starts two months earlier: t = 3 gives 7 to 9.
        for (int t = 1; t <= 4; ++t)
            p.push_back({QStringLiteral("%1º TRIM.").arg(t), 3 * t - 2, 3 * t});
        for (int s = 1; s <= 2; ++s)
            p.push_back({QStringLiteral("%1º SEM.").arg(s), 6 * s - 5, 6 * s});
        p.push_back({QStringLiteral("ANUAL"), 1, 12});
        return p;
    }();
    return periodos;
}

std::pair<QDate, QDate> DatasDoPeriodo(const PeriodoPronto &periodo, int ano)
{
    const QDate inicio(ano, periodo.mesInicial, 1);
    int ultimoDia = QDate(ano, periodo.mesFinal, 1).daysInMonth();
    if (periodo.mesFinal == 2)
        ultimoDia = (ano % 100) % 4 == 0 ? 29 : 28;
    return {inicio, QDate(ano, periodo.mesFinal, ultimoDia)};
}

} // namespace fiscal::cadastros
