// As contas do LALUR com valores em Ufir.
#include "fiscal/lalur/valoreslalur.h"

namespace fiscal::lalur {

namespace {

std::int64_t dividir(__int128 n, __int128 d)
{
    const __int128 q = n / d, r = n % d;
    const __int128 dobro = (r < 0 ? -r : r) * 2, divisor = d < 0 ? -d : d;
    if (dobro >= divisor)
        return static_cast<std::int64_t>(q + (((n < 0) != (d < 0)) ? -1 : 1));
    return static_cast<std::int64_t>(q);
}

} // namespace

std::int64_t DividirArredondando(std::int64_t a, std::int64_t b) { return dividir(a, b); }

Currency Percentual(Currency valor, Currency percentual)
{
    return Currency::fromRaw(dividir(static_cast<__int128>(valor.raw()) * percentual.raw(),
                                     static_cast<__int128>(100) * Currency::kScale));
}

QString NumeroGeral(Currency valor)
{
    QString t = QString::fromStdString(valor.toPlainString(4));
    if (t.contains(u'.')) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u'.'))
            t.chop(1);
    }
    return t.replace(u'.', u',');
}

QString MensagemUfirNaoPreenchida(const QString &nome) { return nome + QStringLiteral(" não preenchida."); }

} // namespace fiscal::lalur
