// The input box: through the answerer and as a real window (typing, OK, Esc,
// masked answers).
#include "platform/ui/inputbox.h"
#include "platform/ui/dialoghook.h"
#include "modaldriver.h"
#include "qtprint.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

TEST(InputBoxTest, AnswererSeesCaptionPromptAndProposal)
{
    // `user` is never passed to `inputQuery`; its scripted answers apply because the object is
    // alive, so it has to exist before the call.
    ScriptedDialogs user;
    user.type(QStringLiteral("123"));
    const auto answer = inputQuery(nullptr, QStringLiteral("Segurança"), QStringLiteral("Digite sua senha de 4 dígitos:"),
                                   {}, true);
    EXPECT_EQ(answer, QStringLiteral("123"));
    // Fatal on purpose: the next line indexes element 0, which must exist.
    ASSERT_EQ(user.requests().size(), 1u);
    const DialogRequest &r = user.requests()[0];
    EXPECT_EQ(r.type, DialogRequest::Type::Input);
    EXPECT_EQ(r.caption, QStringLiteral("Segurança"));
    EXPECT_EQ(r.text, QStringLiteral("Digite sua senha de 4 dígitos:"));
    EXPECT_TRUE(r.password);
}

TEST(InputBoxTest, CancelledBoxGivesNothingOrTheProposal)
{
    ScriptedDialogs user;
    // One cancel for each of the two calls below, used in order.
    user.press(Button::Cancel).press(Button::Cancel);
    // On cancel `inputQuery` returns an empty optional, while `inputBox` falls back to the
    // proposal, so its caller can't tell a cancel from an unchanged "19".
    EXPECT_FALSE(inputQuery(nullptr, QStringLiteral("Localizar NF"), QStringLiteral("Informe o número da NF:"))
                     .has_value());
    EXPECT_EQ(inputBox(nullptr, QStringLiteral("Alteração de alíquotas zeradas"), QStringLiteral("Informe:"),
                       QStringLiteral("19")),
              QStringLiteral("19"));
}

TEST(InputBoxTest, RealWindowReturnsWhatWasTyped)
{
    // Set up before `inputQuery`, which doesn't return until the window closes; the lambda drives
    // the window in the meantime.
    whenModalShows([](QWidget *w) {
        auto *dialog = qobject_cast<InputDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Localizar"));
        // The proposal starts selected, so typing replaces it: "10" followed by the keys 2345
        // gives "2345", not "102345".
        EXPECT_EQ(dialog->lineEdit()->selectedText(), QStringLiteral("10"));
        QTest::keyClicks(dialog->lineEdit(), QStringLiteral("2345"));
        QTest::keyClick(dialog->lineEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(inputQuery(nullptr, QStringLiteral("Localizar"), QStringLiteral("Digite o código da conta"),
                         QStringLiteral("10")),
              QStringLiteral("2345"));
}

TEST(InputBoxTest, RealWindowEscCancels)
{
    // Esc goes to the window itself, so no cast to `InputDialog` is needed.
    whenModalShows([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(inputBox(nullptr, QStringLiteral("Registro 0150 - SPED"), QStringLiteral("Confirme a data:"),
                       QStringLiteral("01/02/2010")),
              QStringLiteral("01/02/2010"));
}

TEST(InputBoxTest, PasswordIsMasked)
{
    // The dialog is never shown: the constructor alone sets the echo mode, so no modal driver is
    // needed.
    InputDialog dialog(nullptr, QStringLiteral("Segurança"), QStringLiteral("Senha"), {}, true);
    EXPECT_EQ(dialog.lineEdit()->echoMode(), QLineEdit::Password);
    // A lone `\r` in the prompt must reach the label as `\n`; leaving out the last argument gives
    // an unmasked field.
    InputDialog plain(nullptr, QStringLiteral("T"), QStringLiteral("linha 1\rlinha 2"), {});
    EXPECT_EQ(plain.lineEdit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(plain.findChild<QLabel *>()->text(), QStringLiteral("linha 1\nlinha 2"));
}

} // namespace
