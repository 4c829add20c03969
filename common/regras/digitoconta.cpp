// Dígito verificador da conta contábil.
#include "common/regras/digitoconta.h"

#include <array>

namespace comum {

namespace {

bool ehAlgarismo(QChar c) { return c >= u'0' && c <= u'9'; }

constexpr std::array<int, 10> kPesoQuinto{-1, -2, 1, 0, -1, -2, 0, 1, -1, -2};
constexpr std::array<int, 10> kPesoSexto{8, 6, 4, 2, 7, 5, 3, 4, 2, 6};

} // namespace

int DigitoVerificadorConta(const QString &conta)
{
    // Um texto de seis caracteres cujo sexto não é algarismo nunca é número inteiro,
    // e qualquer texto com sexto algarismo tem o dígito calculado: o 99 sobra só
    // para quem não tem sexto algarismo.
    if (conta.size() < 6 || !ehAlgarismo(conta[5]))
        return 99;
    const int quinto = ehAlgarismo(conta[4]) ? kPesoQuinto[static_cast<std::size_t>(conta[4].unicode() - u'0')] : 0;
    return quinto + kPesoSexto[static_cast<std::size_t>(conta[5].unicode() - u'0')];
}

} // namespace comum
