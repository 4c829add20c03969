// O seletor de período: um botão escolhe as duas datas; cancelar não muda nada.
#include "fiscal/cadastros/janelas/selecaoperiodo.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using fiscal::janelas::TFrmSelPeriodo;

// The picker starts from these dates, and periodo() is read once it has closed: a period button
// replaces both dates and accepts, while cancelling gives the starting pair back.
const comum::PeriodoImpressao kAntes{QDate(2026, 5, 1), QDate(2026, 5, 31)};

TEST(SelecaoPeriodoTest, BotaoDoSegundoTrimestre)
{
    TFrmSelPeriodo seletor(nullptr, 2026, kAntes);
    seletor.show();
    // Button 19 yields the second quarter of the year given to the constructor, 1 April to 30 June
    // 2026.
    seletor.botao(19)->click();
    EXPECT_EQ(seletor.result(), QDialog::Accepted);
    EXPECT_EQ(seletor.periodo(), (comum::PeriodoImpressao{QDate(2026, 4, 1), QDate(2026, 6, 30)}));
}

TEST(SelecaoPeriodoTest, CancelarMantemAsDatas)
{
    TFrmSelPeriodo seletor(nullptr, 2026, kAntes);
    seletor.show();
    seletor.BttnCancelar()->click();
    EXPECT_EQ(seletor.result(), QDialog::Rejected);
    EXPECT_EQ(seletor.periodo(), kAntes);
}

} // namespace
