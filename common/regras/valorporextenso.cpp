// Montagem do valor por extenso: três grupos (milhares, unidades, centavos) com
// as tabelas de palavras e as junções " e ", " Mil, " e ", e " dos modelos.
#include "common/regras/valorporextenso.h"

#include <array>

namespace comum {

namespace {

using platform::text::Currency;

constexpr std::array<QStringView, 10> kUnidades{
    u"", u"Um", u"Dois", u"Tres", u"Quatro", u"Cinco", u"Seis", u"Sete", u"Oito", u"Nove"};
constexpr std::array<QStringView, 10> kOnzeADezenove{
    u"", u"Onze", u"Doze", u"Treze", u"Quatorze", u"Quinze", u"Dezesseis", u"Dezessete", u"Dezoito", u"Dezenove"};
constexpr std::array<QStringView, 10> kDezenas{
    u"", u"Dez", u"Vinte", u"Trinta", u"Quarenta", u"Cinquenta", u"Sessenta", u"Setenta", u"Oitenta", u"Noventa"};
constexpr std::array<QStringView, 10> kCentenas{
    u"", u"Cento", u"Duzentos", u"Trezentos", u"Quatrocentos", u"Quinhentos", u"Seiscentos", u"Setecentos",
    u"Oitocentos", u"Novecentos"};

// Palavras de um grupo de 0 a 999: "cem" sozinho, "Cento e Um", "Vinte e Cinco"...
QString porExtensoGrupo(int grupo)
{
    const int c = grupo / 100;
    const int d = grupo / 10 % 10;
    const int u = grupo % 10;
    QStringView dezena;
    QStringView unidade;
    if (d == 1 && u != 0) {
        unidade = kOnzeADezenove[static_cast<std::size_t>(u)];
    } else {
        dezena = kDezenas[static_cast<std::size_t>(d)];
        unidade = kUnidades[static_cast<std::size_t>(u)];
    }
    QStringView centena = kCentenas[static_cast<std::size_t>(c)];
    if (c == 1 && dezena.isEmpty() && unidade.isEmpty())
        centena = u"cem";

    QString texto = centena.toString();
    if (!centena.isEmpty() && (!dezena.isEmpty() || !unidade.isEmpty()))
        texto += u" e ";
    texto += dezena;
    if (!dezena.isEmpty() && !unidade.isEmpty())
        texto += u" e ";
    texto += unidade;
    return texto;
}

} // namespace

platform::Result<QString> ValorPorExtenso(Currency valor)
{
    if (valor > Currency::fromRaw(999999'9900) || valor < Currency())
        return platform::makeError(
            QStringLiteral("O valor está fora do intervalo permitido.")
            % QStringLiteral("O número deve ser maior ou igual a zero e menor que 999.999,99.")
            % QStringLiteral(" Se não for corrigido o número não será escrito por extenso."));

    // Em centavos: milhares (1-3), unidades (4-6) e centavos do formato "000000,00".
    const std::int64_t centavosTotais = valor.roundedHalfUp(2).raw() / 100;
    // Abaixo de meio centavo não há palavra a escrever: sai vazio, como o zero,
    // e não um "." solto no recibo.
    if (centavosTotais == 0)
        return QString();
    const int milhares = static_cast<int>(centavosTotais / 100'000);
    const int unidades = static_cast<int>(centavosTotais / 100 % 1000);
    const int centavos = static_cast<int>(centavosTotais % 100);

    const QString m = porExtensoGrupo(milhares);
    const QString w = porExtensoGrupo(unidades);
    const QString cw = porExtensoGrupo(centavos);

    QString texto = m;
    if (!m.isEmpty())
        texto += unidades == 0 ? QStringView(u" Mil Reais") : QStringView(u" Mil, ");
    if (!w.isEmpty()) {
        const bool centenaEDezenaZeradas = unidades < 10;
        if ((centenaEDezenaZeradas && !m.isEmpty() && unidades % 10 != 0) || cw.isEmpty())
            texto += u" e ";
    }
    texto += w;
    if (m.isEmpty() && unidades == 1)
        texto += u" Real";
    else if (unidades != 0)
        texto += u" Reais";

    if (cw.isEmpty())
        return QString(texto + u'.');
    if (!m.isEmpty() || !w.isEmpty())
        texto = texto % u", e " % cw;
    else
        texto = cw;
    texto += centavos == 1 ? QStringView(u" Centavo.") : QStringView(u" Centavos.");
    return texto;
}

} // namespace comum
