// Texto da cópia de uma grade para a área de transferência.
#include "common/regras/textograde.h"
#include "common/regras/tests/impressaoqt.h"

#include <gtest/gtest.h>

using namespace comum;
using namespace Qt::StringLiterals;

namespace {

// Checks the clipboard text of a grid: tabs between columns and CR LF after each row, the last one
// included.
TEST(TextoGradeAreaTransferencia, UmaLinhaPorRegistroComTabulacoes)
{
    const QList<QStringList> linhas{{u"001"_s, u"Alfa"_s, u"10,00"_s}, {u"002"_s, u"Beta"_s, u"20,00"_s}};
    EXPECT_EQ(TextoGradeAreaTransferencia(linhas), u"001\tAlfa\t10,00\r\n002\tBeta\t20,00\r\n"_s);
}

TEST(TextoGradeAreaTransferencia, CampoVazioGuardaSuaColuna)
{
    // The empty cell leaves two tabs in a row, which keeps 10,00 in the third column when pasted.
    EXPECT_EQ(TextoGradeAreaTransferencia({{u"001"_s, QString(), u"10,00"_s}}), u"001\t\t10,00\r\n"_s);
}

TEST(TextoGradeAreaTransferencia, GradeSemRegistros)
{
    EXPECT_EQ(TextoGradeAreaTransferencia({}), QString());
}

} // namespace
