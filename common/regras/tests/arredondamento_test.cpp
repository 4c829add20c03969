// Arredondamento ao centavo com a metade para o par.
#include "common/regras/arredondamento.h"

#include <gtest/gtest.h>

using namespace comum;
using platform::text::Currency;

namespace {

// Each row holds an amount and its expected rounding as text; the test parses both to Currency,
// rounds the first with ArredondarCurr and compares the results as plain text.
struct Caso {
    const char *nome;
    const char *valor;
    const char *esperado;
};

void PrintTo(const Caso &caso, std::ostream *saida) { *saida << caso.nome; }

class ArredondarCurrTest : public ::testing::TestWithParam<Caso> {};

TEST_P(ArredondarCurrTest, MetadeParaOCentavoPar)
{
    const auto valor = Currency::parse(GetParam().valor);
    const auto esperado = Currency::parse(GetParam().esperado);
    ASSERT_TRUE(valor && esperado);
    // Four places are compared so that a leftover fraction of a cent shows: 0,1251 has to come
    // back as 0,1300.
    EXPECT_EQ(ArredondarCurr(*valor).toPlainString(4), esperado->toPlainString(4));
}

// An exact half goes to the even cent, so 0,125 falls to 0,12 while 0,135 rises to 0,14, and
// negatives mirror this.
INSTANTIATE_TEST_SUITE_P(
    Casos, ArredondarCurrTest,
    ::testing::Values(Caso{"MetadeDesceAoPar", "0,125", "0,12"}, Caso{"MetadeSobeAoPar", "0,135", "0,14"},
                    Caso{"AcimaDaMetadeSobe", "0,1251", "0,13"}, Caso{"AbaixoDaMetadeDesce", "1,2349", "1,23"},
                    Caso{"DezReaisEMeioCentavo", "10,005", "10,00"}, Caso{"DezReaisEUmCentavoEMeio", "10,015", "10,02"},
                    Caso{"DoisReaisTrintaESeteEMeio", "2,375", "2,38"}, Caso{"NegativoMetadeAoPar", "-0,125", "-0,12"},
                    Caso{"NegativoMetadeAoParAcima", "-0,135", "-0,14"}, Caso{"JaNoCentavo", "1.234,56", "1.234,56"}),
    [](const ::testing::TestParamInfo<Caso> &info) { return std::string(info.param.nome); });

} // namespace
