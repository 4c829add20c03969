// Valor por extenso em reais, com os espaços que os modelos impressos esperam.
#include "common/regras/valorporextenso.h"
#include "common/regras/tests/impressaoqt.h"

#include <gtest/gtest.h>

using namespace comum;
using namespace Qt::StringLiterals;
using platform::text::Currency;

namespace {

// Checks the exact wording of ValorPorExtenso, spaces and full stop included. Each row goes from
// decimal text through Currency::parse to the function, and the result is compared with the
// expected sentence. Two tables feed the same test body, while amounts outside the range have a
// test of their own because they end in an error, not a text.
struct CasoValorporextenso {
    const char *nome;
    std::string_view valor;
    std::u16string_view esperado;
};

void PrintTo(const CasoValorporextenso &caso, std::ostream *saida) { *saida << caso.nome; }

class ValorPorExtensoTest : public ::testing::TestWithParam<CasoValorporextenso> {};

TEST_P(ValorPorExtensoTest, EscreveComoNosRecibos)
{
    const auto valor = Currency::parse(GetParam().valor);
    // Stops the test when the text does not parse, since the next line dereferences the value.
    ASSERT_TRUE(valor);
    const auto extenso = ValorPorExtenso(*valor);
    ASSERT_TRUE(extenso.ok()) << extenso.error().message.toStdString();
    EXPECT_EQ(*extenso, QString::fromUtf16(GetParam().esperado.data(), static_cast<qsizetype>(GetParam().esperado.size())));
}

// The thousands, units and cents groups decide the joins. 1.005,00 gives "Um Mil, " and then " e "
// because the units are below ten, which leaves two blanks. 1.500,25 has larger units and some
// cents, so no " e " goes before Quinhentos.
INSTANTIATE_TEST_SUITE_P(
    Modelos, ValorPorExtensoTest,
    ::testing::Values(
        CasoValorporextenso{"UmCentavo", "0,01", u"Um Centavo."},
        CasoValorporextenso{"VinteECincoCentavos", "0,25", u"Vinte e Cinco Centavos."},
        CasoValorporextenso{"UmReal", "1,00", u" e Um Real."},
        CasoValorporextenso{"UmRealEUmCentavo", "1,01", u"Um Real, e Um Centavo."},
        CasoValorporextenso{"CincoReaisEVinteECinco", "5,25", u"Cinco Reais, e Vinte e Cinco Centavos."},
        CasoValorporextenso{"Cem", "100,00", u" e cem Reais."},
        CasoValorporextenso{"CentoEUm", "101,00", u" e Cento e Um Reais."},
        CasoValorporextenso{"UmMil", "1.000,00", u"Um Mil Reais."},
        CasoValorporextenso{"UmMilECinquentaCentavos", "1.000,50", u"Um Mil Reais, e Cinquenta Centavos."},
        CasoValorporextenso{"UmMilECincoComDoisBrancos", "1.005,00", u"Um Mil,  e Cinco Reais."},
        CasoValorporextenso{"UmMilEQuinhentos", "1.500,25", u"Um Mil, Quinhentos Reais, e Vinte e Cinco Centavos."},
        CasoValorporextenso{"DoisMilTrezentos", "2.345,67",
             u"Dois Mil, Trezentos e Quarenta e Cinco Reais, e Sessenta e Sete Centavos."},
        CasoValorporextenso{"CemMil", "100.000,00", u"cem Mil Reais."},
        CasoValorporextenso{"MaiorValor", "999.999,99",
             u"Novecentos e Noventa e Nove Mil, Novecentos e Noventa e Nove Reais, e Noventa e Nove Centavos."}),
    [](const ::testing::TestParamInfo<CasoValorporextenso> &info) { return std::string(info.param.nome); });

// Covers the edges between groups and the rounding. 1.010,00 takes " e " because it has no cents,
// and 1.010,05 loses it. 2,999 rounds to 300 cents and reads as three reais; 0,005 rounds up to
// one cent, while 0,004 rounds to zero and gives empty text.
INSTANTIATE_TEST_SUITE_P(
    Grupos, ValorPorExtensoTest,
    ::testing::Values(
        CasoValorporextenso{"Onze", "11,00", u" e Onze Reais."},
        CasoValorporextenso{"DezReaisEDezCentavos", "10,10", u"Dez Reais, e Dez Centavos."},
        CasoValorporextenso{"CentoEDez", "110,00", u" e Cento e Dez Reais."},
        CasoValorporextenso{"UmRealEDezCentavos", "1,10", u"Um Real, e Dez Centavos."},
        CasoValorporextenso{"UmMilEUm", "1.001,00", u"Um Mil,  e Um Reais."},
        CasoValorporextenso{"UmMilEDez", "1.010,00", u"Um Mil,  e Dez Reais."},
        CasoValorporextenso{"UmMilEDezComCentavos", "1.010,05", u"Um Mil, Dez Reais, e Cinco Centavos."},
        CasoValorporextenso{"DuzentosMilEDoisCentavos", "200.000,02", u"Duzentos Mil Reais, e Dois Centavos."},
        CasoValorporextenso{"MeioCentavoSobe", "0,005", u"Um Centavo."},
        CasoValorporextenso{"CentavoArredondaParaCima", "2,999", u" e Tres Reais."},
        CasoValorporextenso{"AbaixoDeMeioCentavoEVazio", "0,004", u""},
        CasoValorporextenso{"Zero", "0", u""}),
    [](const ::testing::TestParamInfo<CasoValorporextenso> &info) { return std::string(info.param.nome); });

TEST(ValorPorExtenso, ForaDoIntervaloDaMensagem)
{
    const QString mensagem = u"O valor está fora do intervalo permitido."
                             u"O número deve ser maior ou igual a zero e menor que 999.999,99."
                             u" Se não for corrigido o número não será escrito por extenso."_s;
    // The range is tested before rounding, which the last two values pin down: 999.999,991 would
    // round to the accepted 999.999,99, and -0,0001 would round to zero, yet both must be refused.
    for (const char *valor : {"1.000.000,00", "-5,00", "999.999,991", "-0,0001"}) {
        const auto extenso = ValorPorExtenso(*Currency::parse(valor));
        // An assertion, not an expectation, because the error is read next and exists only when
        // the call failed.
        ASSERT_FALSE(extenso.ok()) << valor;
        EXPECT_EQ(extenso.error().message, mensagem) << valor;
    }
}

} // namespace
