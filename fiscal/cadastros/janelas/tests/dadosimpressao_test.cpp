// O diálogo dos dados de impressão: mês inválido prende o foco, cancelar também
// guarda os valores e a pesquisa de centro de custo cancelada não muda o campo.
#include "fiscal/cadastros/janelas/dadosimpressao.h"

#include "platform/ui/dialoghook.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using fiscal::janelas::TDadosImpressao;

// Runs the dialog on a context whose callbacks work on members of the fixture: a hash stands for
// the stored settings, a string for the month of the balancete, and an optional for the answer of
// the cost centre search. Cancelling the dialog still writes to the first two, so a later dialog
// over the same context starts from what the earlier one left.
class DadosImpressaoTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A name not yet stored gives back the default p that the dialog passes.
        contexto.ler = [this](const QString &n, const QString &p) { return registro.value(n, p); };
        contexto.gravar = [this](const QString &n, const QString &v) -> platform::Status {
            registro.insert(n, v);
            return {};
        };
        contexto.exercicio = QStringLiteral("2026");
        contexto.mesBalancete = &balancete;
        contexto.pesquisarCentroCusto = [this](QWidget *) { return centroEscolhido; };
    }

    platform::ui::ScriptedDialogs usuario;
    QHash<QString, QString> registro;
    QString balancete;
    // No value means that the search was cancelled; a value is the centre chosen.
    std::optional<QString> centroEscolhido;
    fiscal::janelas::ContextoDadosImpressao contexto;
};

TEST_F(DadosImpressaoTest, MesInvalidoPrendeOFoco)
{
    TDadosImpressao d(nullptr, contexto);
    d.show();
    d.activateWindow();
    // A widget has the focus only inside the active window, so the focus checks below depend on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.Mes()->setFocus();
    d.Mes()->setText(QStringLiteral("13"));
    QTest::keyClick(d.Mes(), Qt::Key_Tab);
    // Runs the events still queued after Tab, so that the focus is checked once it has settled.
    QApplication::processEvents();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Mês Inválido.")});
    EXPECT_TRUE(d.Mes()->hasFocus());
    d.ButtonCancelar()->click();
    EXPECT_EQ(registro.value(QStringLiteral("Mes")), QStringLiteral("13")) << "gravado mesmo inválido";
    EXPECT_TRUE(balancete.isEmpty()) << "o balancete só muda com mês válido";
}

TEST_F(DadosImpressaoTest, CancelarGuardaParaAProximaVez)
{
    {
        // The inner block destroys this dialog before the next one is built, so 04 and 17 can
        // reach the second only through the context.
        TDadosImpressao d(nullptr, contexto);
        d.show();
        d.Mes()->setText(QStringLiteral("04"));
        d.FolhaInicial()->setValue(17);
        d.ButtonCancelar()->click();
    }
    EXPECT_EQ(balancete, QStringLiteral("04"));
    TDadosImpressao outra(nullptr, contexto);
    outra.show();
    EXPECT_EQ(outra.Mes()->text(), QStringLiteral("04"));
    EXPECT_EQ(outra.FolhaInicial()->value(), 17);
}

TEST_F(DadosImpressaoTest, PesquisaCanceladaNaoMudaOCentro)
{
    TDadosImpressao d(nullptr, contexto);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.EdtCodgCentroCusto()->setText(QStringLiteral("0003"));
    d.EdtCodgCentroCusto()->setFocus();
    d.PesquisaCampoAtualClick();
    EXPECT_EQ(d.EdtCodgCentroCusto()->text(), QStringLiteral("0003"));
    // The call is the same as before and only the search's answer differs, so the new text can
    // come from nowhere else.
    centroEscolhido = QStringLiteral("0009");
    d.PesquisaCampoAtualClick();
    EXPECT_EQ(d.EdtCodgCentroCusto()->text(), QStringLiteral("0009"));
}

} // namespace
