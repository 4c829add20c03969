// Trecho do texto que o rótulo de relatório imprime, por posição e largura.
#include "common/regras/trechorotulo.h"
#include "common/regras/tests/impressaoqt.h"

#include <gtest/gtest.h>

using namespace comum;
using namespace Qt::StringLiterals;

namespace {

// Checks TextoDoTrecho by cutting the fixed text ABCDEFGH with a table of positions and widths, so
// each expected value can be read off the letters. The name in each row serves both as the test
// suffix and as what is printed on failure. Empty input is tested apart, because the parameterised
// body has its text built in.
struct Caso {
    const char *nome;
    TrechoRotulo trecho;
    std::u16string_view esperado;
};

void PrintTo(const Caso &caso, std::ostream *saida) { *saida << caso.nome; }

class TextoDoTrechoTest : public ::testing::TestWithParam<Caso> {};

TEST_P(TextoDoTrechoTest, CortaABCDEFGH)
{
    EXPECT_EQ(TextoDoTrecho(u"ABCDEFGH"_s, GetParam().trecho),
              QString::fromUtf16(GetParam().esperado.data(), static_cast<qsizetype>(GetParam().esperado.size())));
}

// From the right, {3, 2, false} starts at 8 - 3 + 1 = 6 and gives FG. Position 0 would start at 9,
// past the end, hence the empty result.
INSTANTIATE_TEST_SUITE_P(
    Casos, TextoDoTrechoTest,
    ::testing::Values(Caso{"SemCorte", {0, 0, false}, u"ABCDEFGH"},
                    Caso{"SemCorteDaEsquerda", {0, 0, true}, u"ABCDEFGH"},
                    Caso{"DaEsquerda", {2, 3, true}, u"BCD"},
                    Caso{"DaEsquerdaPassaDoFim", {7, 5, true}, u"GH"},
                    Caso{"DaEsquerdaDepoisDoFim", {9, 1, true}, u""},
                    Caso{"DaEsquerdaPosicaoZeroComecaNoPrimeiro", {0, 3, true}, u"ABC"},
                    Caso{"DaEsquerdaLarguraZero", {2, 0, true}, u""},
                    Caso{"DaDireita", {3, 2, false}, u"FG"},
                    Caso{"DaDireitaUltimoCaractere", {1, 1, false}, u"H"},
                    Caso{"DaDireitaPrimeiroCaractere", {8, 1, false}, u"A"},
                    Caso{"DaDireitaPassaDoFim", {2, 5, false}, u"GH"},
                    Caso{"DaDireitaTextoMaisCurtoQueAPosicao", {9, 1, false}, u""},
                    Caso{"DaDireitaPosicaoZero", {0, 3, false}, u""}),
    [](const ::testing::TestParamInfo<Caso> &info) { return std::string(info.param.nome); });

TEST(TextoDoTrecho, TextoVazio)
{
    // QString equality treats null and empty alike, so either one passes here.
    EXPECT_EQ(TextoDoTrecho(QString(), {2, 3, true}), QString());
    EXPECT_EQ(TextoDoTrecho(QString(), {1, 1, false}), QString());
}

} // namespace
