// O que os testes do diário usam para dirigir as janelas: um passo que falha não
// prende o teste, e o Alt do botão volta depois do clique.
#include "fiscal/contabil/janelas/tests/quandoabrir.h"
#include "platform/ui/tests/testapplication.h"

#include <QDialog>
#include <QPushButton>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace fiscal::janelas::testes {
namespace {

/// Uma janela modal com o botão "&OK".
struct JanelaDeTeste : QDialog {
    JanelaDeTeste()
    {
        setWindowTitle(QStringLiteral("Janela de teste"));
        auto *ok = new QPushButton(QStringLiteral("&OK"), this);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
};

// Um passo que deixa a janela aberta falha e encerra o teste: a janela é fechada, e a
// que abre depois, sem passo que a dirija, também, em vez de prender o programa.
TEST(QuandoAbrir, PassoQueFalhaFechaAJanelaEAsSeguintes)
{
    int primeira = -1, segunda = -1;
    EXPECT_NONFATAL_FAILURE(
        {
            QuandoAbrir<JanelaDeTeste>([](JanelaDeTeste &) {});
            JanelaDeTeste janela;
            primeira = janela.exec();
            JanelaDeTeste outra;
            segunda = outra.exec();
        },
        "a janela ficou aberta: Janela de teste");
    EXPECT_EQ(primeira, QDialog::Rejected);
    EXPECT_EQ(segunda, QDialog::Rejected);
}

// O atalho de um botão o clica um instante depois: o Alt volta com o clique feito.
TEST(QuandoAbrir, AltVoltaComOCliqueDoBotaoFeito)
{
    bool fechada = false;
    QuandoAbrir<JanelaDeTeste>([&fechada](JanelaDeTeste &janela) {
        alt(&janela, Qt::Key_O);
        fechada = !janela.isVisible();
    });
    JanelaDeTeste janela;
    EXPECT_EQ(janela.exec(), QDialog::Accepted);
    EXPECT_TRUE(fechada);
}

} // namespace
} // namespace fiscal::janelas::testes
