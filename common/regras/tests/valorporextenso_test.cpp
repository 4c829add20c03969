// Valor por extenso em reais, com os espaços que os modelos impressos esperam.
#include "common/regras/valorporextenso.h"
#include "common/regras/tests/impressaoqt.h"

#include <gtest/gtest.h>

using namespace comum;
using namespace Qt::StringLiterals;
using platform::text::Currency;

namespace {

struct Caso {
    const char *nome;
    std::string_view valor;
    std::u16string_view esperado;
};

void PrintTo(const Caso &caso, std::ostream *saida) { *saida << caso.nome; }

class ValorPorExtensoTest : public testing::TestWithParam<Caso> {};

TEST_P(ValorPorExtensoTest, EscreveComoNosRecibos)
{
    const auto valor = Currency::parse(GetParam().valor);
    ASSERT_TRUE(valor);
    const auto extenso = ValorPorExtenso(*valor);
    ASSERT_TRUE(extenso.ok()) << extenso.error().message.toStdString();
    EXPECT_EQ(*extenso, QString::fromUtf16(GetParam().esperado.data(), static_cast<qsizetype>(GetParam().esperado.size())));
}

INSTANTIATE_TEST_SUITE_P(
    Modelos, ValorPorExtensoTest,
    testing::Values(
        Caso{"UmCentavo", "0,01", u"Um Centavo."},
        Caso{"VinteECincoCentavos", "0,25", u"Vinte e Cinco Centavos."},
        Caso{"UmReal", "1,00", u" e Um Real."},
        Caso{"UmRealEUmCentavo", "1,01", u"Um Real, e Um Centavo."},
        Caso{"CincoReaisEVinteECinco", "5,25", u"Cinco Reais, e Vinte e Cinco Centavos."},
        Caso{"Cem", "100,00", u" e cem Reais."},
        Caso{"CentoEUm", "101,00", u" e Cento e Um Reais."},
        Caso{"UmMil", "1.000,00", u"Um Mil Reais."},
        Caso{"UmMilECinquentaCentavos", "1.000,50", u"Um Mil Reais, e Cinquenta Centavos."},
        Caso{"UmMilECincoComDoisBrancos", "1.005,00", u"Um Mil,  e Cinco Reais."},
        Caso{"UmMilEQuinhentos", "1.500,25", u"Um Mil, Quinhentos Reais, e Vinte e Cinco Centavos."},
        Caso{"DoisMilTrezentos", "2.345,67",
             u"Dois Mil, Trezentos e Quarenta e Cinco Reais, e Sessenta e Sete Centavos."},
        Caso{"CemMil", "100.000,00", u"cem Mil Reais."},
        Caso{"MaiorValor", "999.999,99",
             u"Novecentos e Noventa e Nove Mil, Novecentos e Noventa e Nove Reais, e Noventa e Nove Centavos."}),
    [](const testing::TestParamInfo<Caso> &info) { return std::string(info.param.nome); });

INSTANTIATE_TEST_SUITE_P(
    Grupos, ValorPorExtensoTest,
    testing::Values(
        Caso{"Onze", "11,00", u" e Onze Reais."},
        Caso{"DezReaisEDezCentavos", "10,10", u"Dez Reais, e Dez Centavos."},
        Caso{"CentoEDez", "110,00", u" e Cento e Dez Reais."},
        Caso{"UmRealEDezCentavos", "1,10", u"Um Real, e Dez Centavos."},
        Caso{"UmMilEUm", "1.001,00", u"Um Mil,  e Um Reais."},
        Caso{"UmMilEDez", "1.010,00", u"Um Mil,  e Dez Reais."},
        Caso{"UmMilEDezComCentavos", "1.010,05", u"Um Mil, Dez Reais, e Cinco Centavos."},
        Caso{"DuzentosMilEDoisCentavos", "200.000,02", u"Duzentos Mil Reais, e Dois Centavos."},
        Caso{"MeioCentavoSobe", "0,005", u"Um Centavo."},
        Caso{"CentavoArredondaParaCima", "2,999", u" e Tres Reais."},
        Caso{"AbaixoDeMeioCentavoEVazio", "0,004", u""},
        Caso{"Zero", "0", u""}),
    [](const testing::TestParamInfo<Caso> &info) { return std::string(info.param.nome); });

TEST(ValorPorExtenso, ForaDoIntervaloDaMensagem)
{
    const QString mensagem = u"O valor está fora do intervalo permitido."
                             u"O número deve ser maior ou igual a zero e menor que 999.999,99."
                             u" Se não for corrigido o número não será escrito por extenso."_s;
    for (const char *valor : {"1.000.000,00", "-5,00", "999.999,991", "-0,0001"}) {
        const auto extenso = ValorPorExtenso(*Currency::parse(valor));
        ASSERT_FALSE(extenso.ok()) << valor;
        EXPECT_EQ(extenso.error().message, mensagem) << valor;
    }
}

} // namespace
