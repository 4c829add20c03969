// Os períodos prontos: datas de cada botão e o último dia de fevereiro.
#include "fiscal/cadastros/periodosrelatorio.h"

#include <gtest/gtest.h>

using namespace fiscal::cadastros;

namespace {

struct CasoPeriodo {
    const char *legenda;
    int ano;
    const char *inicio;
    const char *fim;
};

void PrintTo(const CasoPeriodo &c, std::ostream *os) { *os << c.legenda << ' ' << c.ano; }

class PeriodoProntoTest : public testing::TestWithParam<CasoPeriodo> {};

TEST_P(PeriodoProntoTest, DatasDoBotao)
{
    const CasoPeriodo &c = GetParam();
    const PeriodoPronto *achado = nullptr;
    for (const PeriodoPronto &p : PeriodosProntos())
        if (p.legenda == QString::fromUtf8(c.legenda))
            achado = &p;
    ASSERT_NE(achado, nullptr);
    const auto [inicio, fim] = DatasDoPeriodo(*achado, c.ano);
    EXPECT_EQ(inicio.toString(QStringLiteral("dd/MM/yyyy")), QString::fromUtf8(c.inicio));
    EXPECT_EQ(fim.toString(QStringLiteral("dd/MM/yyyy")), QString::fromUtf8(c.fim));
}

INSTANTIATE_TEST_SUITE_P(Botoes, PeriodoProntoTest,
                         testing::Values(CasoPeriodo{"JAN", 2026, "01/01/2026", "31/01/2026"},
                                         CasoPeriodo{"FEV", 2008, "01/02/2008", "29/02/2008"},
                                         CasoPeriodo{"FEV", 2026, "01/02/2026", "28/02/2026"},
                                         CasoPeriodo{"ABR", 2026, "01/04/2026", "30/04/2026"},
                                         CasoPeriodo{"1º BIM.", 2024, "01/01/2024", "29/02/2024"},
                                         CasoPeriodo{"4º BIM.", 2026, "01/07/2026", "31/08/2026"},
                                         CasoPeriodo{"3º TRIM.", 2026, "01/07/2026", "30/09/2026"},
                                         CasoPeriodo{"1º SEM.", 2026, "01/01/2026", "30/06/2026"},
                                         CasoPeriodo{"ANUAL", 2026, "01/01/2026", "31/12/2026"}));

TEST(PeriodosProntosTest, VinteECincoBotoes)
{
    EXPECT_EQ(PeriodosProntos().size(), 25u);
    EXPECT_EQ(PeriodosProntos()[12].legenda, QStringLiteral("1º BIM."));
    EXPECT_EQ(PeriodosProntos().back().legenda, QStringLiteral("ANUAL"));
}

} // namespace
