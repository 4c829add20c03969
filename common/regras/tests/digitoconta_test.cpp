// Dígito verificador da conta contábil "999.999-9".
#include "common/regras/digitoconta.h"
#include "common/regras/tests/impressaoqt.h"

#include <gtest/gtest.h>

using namespace comum;

namespace {

// Checks DigitoVerificadorConta in two ways: a table of account texts with the expected number,
// and a sweep over the possible digit pairs in the fifth and sixth places.
struct CasoDigitoconta {
    const char *nome;
    std::u16string_view conta;
    int esperado;
};

void PrintTo(const CasoDigitoconta &caso, std::ostream *saida) { *saida << caso.nome; }

class DigitoVerificadorContaTest : public ::testing::TestWithParam<CasoDigitoconta> {};

TEST_P(DigitoVerificadorContaTest, PesosDoQuintoEDoSextoCaractere)
{
    const auto &c = GetParam();
    EXPECT_EQ(DigitoVerificadorConta(QString::fromUtf16(c.conta.data(), static_cast<qsizetype>(c.conta.size()))),
              c.esperado);
}

// The value 99 means that no digit can be given: fewer than six characters, or a sixth that is not
// a digit. A letter elsewhere does not refuse the account: 11a101 gives 5 like 110101, and 1101x1
// gives 6. A seventh character is ignored.
INSTANTIATE_TEST_SUITE_P(
    Casos, DigitoVerificadorContaTest,
    ::testing::Values(CasoDigitoconta{"QuintoZeroSextoUm", u"110101", 5}, CasoDigitoconta{"QuintoDoisSextoNove", u"110129", 7},
                    CasoDigitoconta{"LetraForaDoQuintoESexto", u"11a101", 5}, CasoDigitoconta{"QuintoNaoAlgarismoContaZero", u"1101x1", 6},
                    CasoDigitoconta{"MenorSomaPossivel", u"000058", 0}, CasoDigitoconta{"MaiorSomaPossivel", u"000020", 9},
                    CasoDigitoconta{"CincoCaracteres", u"11010", 99}, CasoDigitoconta{"SextoNaoAlgarismo", u"11010a", 99},
                    CasoDigitoconta{"Vazio", u"", 99}, CasoDigitoconta{"SeteCaracteresUsaOSexto", u"1101011", 5}),
    [](const ::testing::TestParamInfo<CasoDigitoconta> &info) { return std::string(info.param.nome); });

// Qualquer par de algarismos no quinto e sexto caractere dá um dígito de 0 a 9,
// que cabe no nono caractere do código.
TEST(DigitoVerificadorConta, SempreUmAlgarismo)
{
    for (char16_t quinto = u'0'; quinto <= u'9'; ++quinto) {
        for (char16_t sexto = u'0'; sexto <= u'9'; ++sexto) {
            // The first four characters stay fixed because they do not affect the result, so 100
            // combinations are enough.
            const QString conta = QStringLiteral("1101") + QChar(quinto) + QChar(sexto);
            const int digito = DigitoVerificadorConta(conta);
            EXPECT_GE(digito, 0) << conta.toStdString();
            // This bound also catches the 99 that marks a refused account.
            EXPECT_LE(digito, 9) << conta.toStdString();
        }
    }
}

} // namespace
