// O lançamento rápido de partida dobrada fora da tela: uma conta desconhecida deixada
// por um clique na outra conta avisa uma vez e o foco fica nela, para ser corrigida.
#include "fiscal/contabil/janelas/lancadiario2.h"
#include "fiscal/contabil/tests/diarioteste.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace fiscal::janelas {
namespace {

class PartidaDobrada : public contabil::testes::DiarioTeste {
protected:
    AmbienteContabil ambiente()
    {
        return AmbienteContabil{*dm2, amb.pasta.path(), amb.pasta.path(), amb.exercicio, amb.codigo, QStringLiteral("TESTE"),
                                QStringLiteral("N"), {}, {}, {}, {}, {}, {}, {}};
    }
    platform::ui::ScriptedDialogs caixas;
};

TEST_F(PartidaDobrada, ContaDesconhecidaAvisaUmaVezEOFocoFicaNela)
{
    TLancaDiario2 janela(nullptr, ambiente());
    janela.Data()->setText(QStringLiteral("15/03/2010"));
    janela.Valor()->setText(QStringLiteral("10,00"));
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela, windowtest::waitLimitMs()));
    for (int lado : {0, 1}) {
        SCOPED_TRACE(lado);
        QLineEdit *conta = janela.Conta(lado);
        QLineEdit *outra = janela.Conta(1 - lado);
        conta->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        conta->clear();
        QTest::keyClicks(conta, QStringLiteral("999.999-9"));
        // O clique na outra conta (vazia, também desconhecida) não a faz conferir.
        outra->clear();
        QTest::mouseClick(outra, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), conta);
        EXPECT_EQ(janela.Descricao(lado)->text(), QStringLiteral("Conta não encontrada"));
        EXPECT_EQ(janela.Descricao(1 - lado)->text(), QStringLiteral("conta"));
        // Corrigida, o foco sai.
        conta->clear();
        QTest::keyClicks(conta, QStringLiteral("111.001-6"));
        QTest::mouseClick(janela.Centro(lado), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), janela.Centro(lado));
        EXPECT_EQ(janela.Descricao(lado)->text(), QStringLiteral("CAIXA"));
        janela.Descricao(lado)->setText(QStringLiteral("conta"));
        conta->clear();
        outra->clear();
    }
    EXPECT_TRUE(caixas.texts().isEmpty());
    EXPECT_EQ(dm2->LotD.recordCount(), 0);
}

} // namespace
} // namespace fiscal::janelas
