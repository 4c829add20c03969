// A janela da integração: um clique num campo de data só o põe em edição; "&Iniciar"
// leva ao serviço o pedido com o ECF e o CFOP digitado, e a data de outro ano para
// antes dele com a mensagem.
#include "fiscal/caixa/janelas/integracaixa.h"
#include "fiscal/caixa/janelas/selecionacaixa.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace fiscal::janelas {
namespace {

using platform::ui::Button;

TEST(JanelaIntegraCaixaTest, CliqueNaDataNaoIniciaEOPedidoLevaOEcf)
{
    std::vector<caixa::PedidoIntegracaoCaixa> pedidos;
    ServicosIntegraCaixa servicos;
    servicos.integrar = [&pedidos](const caixa::PedidoIntegracaoCaixa &p, const QString &) {
        pedidos.push_back(p);
        return caixa::Result<caixa::ResultadoIntegracaoCaixa>(caixa::ResultadoIntegracaoCaixa{});
    };
    TIntegraCaixa janela(nullptr, QStringLiteral("2004"), QStringLiteral("0001"), QStringLiteral("EMPRESA"),
                         QDate(2026, 1, 1), QDate(2026, 1, 31), servicos);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    platform::ui::ScriptedDialogs roteiro;
    for (QLineEdit *e : {janela.EdtDataInicial(), janela.EdtDataFinal()}) {
        QTest::mouseClick(e, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_End);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, QStringLiteral("2004"));
    }
    EXPECT_TRUE(roteiro.requests().empty()) << roteiro.texts().join(u'|').toStdString();
    EXPECT_TRUE(pedidos.empty());
    EXPECT_EQ(janela.EdtDataInicial()->text(), QStringLiteral("01/01/2004"));

    janela.CbEcf()->setChecked(true);
    janela.EdtCfopEcf()->setText(QStringLiteral("5405"));
    roteiro.press(Button::Ok);
    janela.IniciarClick();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_TRUE(pedidos[0].ecf);
    EXPECT_FALSE(pedidos[0].saidas);
    EXPECT_EQ(pedidos[0].cfopEcf, QStringLiteral("5405"));
    EXPECT_EQ(pedidos[0].inicial, QDate(2004, 1, 1));
    EXPECT_EQ(pedidos[0].final, QDate(2004, 1, 31));

    janela.EdtDataFinal()->setText(QStringLiteral("31/01/2005"));
    roteiro.press(Button::Ok);
    janela.IniciarClick();
    EXPECT_EQ(pedidos.size(), 1u);
    EXPECT_TRUE(roteiro.texts().contains(QStringLiteral("Erro no intervalo de datas.\nAno diferente do exercício atual.")))
        << roteiro.texts().join(u'|').toStdString();
}

// O rótulo "Có&digo" das janelas do caixa: o "&" é o atalho (Alt+D) da pesquisa da
// empresa e nunca aparece na tela.
TEST(JanelaIntegraCaixaTest, RotuloDoCodigoSemOEComercialNaTela)
{
    TIntegraCaixa integracao(nullptr, QStringLiteral("2004"), QStringLiteral("0001"), QStringLiteral("EMPRESA"),
                             QDate(2026, 1, 1), QDate(2026, 1, 31), ServicosIntegraCaixa{});
    TSelecionaCaixa impressao(nullptr, true, QStringLiteral("2004"), QStringLiteral("0001"), QStringLiteral("EMPRESA"),
                              {}, {});
    for (QWidget *janela : {static_cast<QWidget *>(&integracao), static_cast<QWidget *>(&impressao)}) {
        int rotulos = 0;
        for (QLabel *l : janela->findChildren<QLabel *>())
            if (l->text().contains(u'&')) {
                ++rotulos;
                EXPECT_NE(l->buddy(), nullptr) << l->text().toStdString() << " mostra o \"&\"";
            }
        EXPECT_GE(rotulos, 1);
    }
}

} // namespace
} // namespace fiscal::janelas
