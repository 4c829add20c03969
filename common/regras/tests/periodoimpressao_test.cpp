// Atribuição do período dos relatórios a partir dos textos propostos.
#include "common/regras/periodoimpressao.h"
#include "common/regras/tests/impressaoqt.h"

#include <gtest/gtest.h>

using namespace comum;
using namespace Qt::StringLiterals;

namespace {

// Starts each case from the same earlier period and checks what AtribuirPeriodoImpressao makes of
// two proposed texts. That period lies in 2009 and the valid proposals in 2010, so a date left
// alone cannot be mistaken for an assigned one.
const PeriodoImpressao kAnterior{QDate(2009, 1, 1), QDate(2009, 12, 31)};

struct CasoPeriodoimpressao {
    const char *nome;
    std::u16string_view dataInicial;
    std::u16string_view dataFinal;
    PeriodoImpressao esperado;
};

void PrintTo(const CasoPeriodoimpressao &caso, std::ostream *saida) { *saida << caso.nome; }

class AtribuirPeriodoImpressaoTest : public ::testing::TestWithParam<CasoPeriodoimpressao> {};

TEST_P(AtribuirPeriodoImpressaoTest, ParaNoPrimeiroTextoInvalido)
{
    const auto &c = GetParam();
    const DatasPropostas datas{QString::fromUtf16(c.dataInicial.data(), static_cast<qsizetype>(c.dataInicial.size())),
                               QString::fromUtf16(c.dataFinal.data(), static_cast<qsizetype>(c.dataFinal.size()))};
    const PeriodoImpressao resultado = AtribuirPeriodoImpressao(kAnterior, datas);
    // Start and end are compared apart, so a failure tells which of the two assignments went
    // wrong.
    EXPECT_EQ(resultado.DtInicImpressao, c.esperado.DtInicImpressao);
    EXPECT_EQ(resultado.DtFinlImpressao, c.esperado.DtFinlImpressao);
}

// The two dates are not checked against each other: an end before the start is accepted, and a
// blank mask as the end leaves 01/03/2010 beside the old 31/12/2009. 31/02/2010 has the right
// shape but is no calendar date, so nothing changes.
INSTANTIATE_TEST_SUITE_P(
    Casos, AtribuirPeriodoImpressaoTest,
    ::testing::Values(
        CasoPeriodoimpressao{"DuasDatasValidas", u"01/03/2010", u"31/03/2010", {QDate(2010, 3, 1), QDate(2010, 3, 31)}},
        CasoPeriodoimpressao{"InicialInvalidaNaoMudaNada", u"31/02/2010", u"31/03/2010", kAnterior},
        CasoPeriodoimpressao{"InicialVaziaNaoMudaNada", u"", u"31/03/2010", kAnterior},
        CasoPeriodoimpressao{"FinalInvalidaMudaSoAInicial", u"01/03/2010", u"  /  /    ", {QDate(2010, 3, 1), QDate(2009, 12, 31)}},
        CasoPeriodoimpressao{"FinalAntesDaInicialEAceita", u"31/03/2010", u"01/03/2010", {QDate(2010, 3, 31), QDate(2010, 3, 1)}}),
    [](const ::testing::TestParamInfo<CasoPeriodoimpressao> &info) { return std::string(info.param.nome); });

} // namespace
