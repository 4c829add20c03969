// The keyboard back where the user was when a window closes and the window manager
// leaves the application with no active window (as one that gives the focus to what
// is under the pointer does): the modal window still open gets it, else the window
// the user was in before; a window that took the keyboard since keeps it.
#include "platform/ui/keyboardreturn.h"

#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace platform::ui;

namespace {

struct JanelaComCampo {
    QWidget janela;
    QLineEdit *campo = new QLineEdit(&janela);

    explicit JanelaComCampo(QWidget *pai = nullptr)
        : janela(pai, pai ? Qt::Dialog : Qt::Window)
    {
        auto *layout = new QVBoxLayout(&janela);
        layout->addWidget(campo);
    }

    void mostrarAtiva()
    {
        janela.show();
        janela.activateWindow();
        // Active for the application too, not only for the platform's window.
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == &janela; }, 1000));
    }
};

/// The close goes through. The offscreen platform, as a window manager that gives the
/// focus to what is under the pointer, leaves no window active when the active one
/// hides.
void gerenciadorLevaOFoco()
{
    QApplication::processEvents();
}

class KeyboardReturnTest : public ::testing::Test {
protected:
    void SetUp() override { installKeyboardReturn(); }
};

TEST_F(KeyboardReturnTest, DialogClosedGivesTheKeyboardBackToItsWindow)
{
    JanelaComCampo principal;
    ASSERT_NO_FATAL_FAILURE(principal.mostrarAtiva());
    JanelaComCampo pesquisa(&principal.janela);
    pesquisa.janela.setWindowModality(Qt::ApplicationModal);
    ASSERT_NO_FATAL_FAILURE(pesquisa.mostrarAtiva());

    pesquisa.janela.hide();
    gerenciadorLevaOFoco();
    QTest::qWaitFor([&] { return QApplication::activeWindow() == &principal.janela; }, 1000);
    EXPECT_EQ(QApplication::activeWindow(), &principal.janela);
}

TEST_F(KeyboardReturnTest, ASearchOverAnEntryDialogGivesItBackToTheDialog)
{
    // A search window over an entry dialog over the main window: the search closes and
    // the entry dialog, not the main window, gets the keyboard.
    JanelaComCampo principal;
    ASSERT_NO_FATAL_FAILURE(principal.mostrarAtiva());
    JanelaComCampo entrada(&principal.janela);
    entrada.janela.setWindowModality(Qt::ApplicationModal);
    ASSERT_NO_FATAL_FAILURE(entrada.mostrarAtiva());
    JanelaComCampo pesquisa(&entrada.janela);
    pesquisa.janela.setWindowModality(Qt::ApplicationModal);
    ASSERT_NO_FATAL_FAILURE(pesquisa.mostrarAtiva());

    pesquisa.janela.hide();
    gerenciadorLevaOFoco();
    QTest::qWaitFor([&] { return QApplication::activeWindow() == &entrada.janela; }, 1000);
    EXPECT_EQ(QApplication::activeWindow(), &entrada.janela);
}

TEST_F(KeyboardReturnTest, AWindowThatTookTheKeyboardKeepsIt)
{
    JanelaComCampo principal;
    ASSERT_NO_FATAL_FAILURE(principal.mostrarAtiva());
    JanelaComCampo pesquisa(&principal.janela);
    ASSERT_NO_FATAL_FAILURE(pesquisa.mostrarAtiva());
    JanelaComCampo cadastro;

    // The search closes and the register it chose opens at once.
    pesquisa.janela.hide();
    ASSERT_NO_FATAL_FAILURE(cadastro.mostrarAtiva());
    QTest::qWait(300);
    EXPECT_TRUE(cadastro.janela.isActiveWindow());
    EXPECT_FALSE(principal.janela.isActiveWindow());
}

/// Hides from the keeper that a window got the keyboard, as a window manager that
/// never gives it to a window shown under a question that opens at once.
class AtivacaoEscondida : public QObject {
public:
    explicit AtivacaoEscondida(QWidget *janela) : m_janela(janela) { qApp->installEventFilter(this); }
    ~AtivacaoEscondida() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return watched == m_janela && event->type() == QEvent::WindowActivate;
    }

private:
    QWidget *m_janela;
};

TEST_F(KeyboardReturnTest, TheMainWindowUnderTheStartQuestionsGetsItWhenTheyClose)
{
    JanelaComCampo principal;
    {
        AtivacaoEscondida escondida(&principal.janela);
        principal.janela.show();
        QApplication::processEvents();
    }
    JanelaComCampo pergunta(&principal.janela);
    pergunta.janela.setWindowModality(Qt::ApplicationModal);
    ASSERT_NO_FATAL_FAILURE(pergunta.mostrarAtiva());

    pergunta.janela.hide();
    gerenciadorLevaOFoco();
    QTest::qWaitFor([&] { return QApplication::activeWindow() == &principal.janela; }, 1000);
    EXPECT_EQ(QApplication::activeWindow(), &principal.janela);
}

} // namespace
