// Message boxes: the request seen by the answerer, and the real box with its
// Portuguese buttons, its default and its Esc button.
#include "platform/ui/messagebox.h"
#include "platform/errors/abort.h"
#include "platform/settings/paths.h"
#include "modaldriver.h"
#include "qtprint.h"

#include <QAbstractButton>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

struct KindCase {
    const char *name;
    MessageKind kind;
    const char16_t *caption;
};

void PrintTo(const KindCase &c, std::ostream *out) { *out << c.name; }

class MessageKindTest : public testing::TestWithParam<KindCase> {};

TEST_P(MessageKindTest, DefaultCaptionUnlessGiven)
{
    ScriptedDialogs user;
    showMessage(nullptr, GetParam().kind, QStringLiteral("texto"));
    showMessage(nullptr, GetParam().kind, QStringLiteral("texto"), Button::Ok, QStringLiteral("Atenção"));
    ASSERT_EQ(user.requests().size(), 2u);
    EXPECT_EQ(user.requests()[0].caption, QString::fromUtf16(GetParam().caption));
    EXPECT_EQ(user.requests()[0].kind, GetParam().kind);
    EXPECT_EQ(user.requests()[1].caption, QStringLiteral("Atenção"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, MessageKindTest,
                         testing::Values(KindCase{"Plain", MessageKind::Plain, u"Vorn"},
                                         KindCase{"Information", MessageKind::Information, u"Informação"},
                                         KindCase{"Warning", MessageKind::Warning, u"Aviso"},
                                         KindCase{"Error", MessageKind::Error, u"Erro"},
                                         KindCase{"Confirmation", MessageKind::Confirmation, u"Confirmação"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MessageBoxTest, QuestionsReturnTheAnswer)
{
    ScriptedDialogs user;
    user.press(Button::Yes).press(Button::No).press(Button::Cancel).press(Button::Ok);
    EXPECT_TRUE(askYesNo(nullptr, QStringLiteral("a")));
    EXPECT_FALSE(askYesNo(nullptr, QStringLiteral("b")));
    EXPECT_FALSE(askYesCancel(nullptr, QStringLiteral("c")));
    EXPECT_TRUE(askOkCancel(nullptr, QStringLiteral("d")));
    EXPECT_EQ(user.requests()[0].buttons, Button::Yes | Button::No);
    EXPECT_EQ(user.requests()[2].buttons, Button::Yes | Button::Cancel);
    EXPECT_EQ(user.requests()[3].buttons, Button::Ok | Button::Cancel);
    EXPECT_EQ(user.requests()[3].kind, MessageKind::Confirmation);
}

TEST(MessageBoxTest, ErrorValueShowsItsContext)
{
    ScriptedDialogs user;
    showError(nullptr, platform::makeError(QStringLiteral("Key violation."), QStringLiteral("ENTR0001.DB")));
    ASSERT_EQ(user.requests().size(), 1u);
    EXPECT_EQ(user.requests()[0].kind, MessageKind::Error);
    EXPECT_EQ(user.requests()[0].text, QStringLiteral("ENTR0001.DB: Key violation."));
}

// A file of the data root is named in the office's Windows form, never by the
// machine's path; a path outside the root and a bare name stay as they are.
TEST(MessageBoxTest, SilentAbortShowsNothing)
{
    ScriptedDialogs user;
    showError(nullptr, silentAbort());
    EXPECT_TRUE(user.requests().empty());
}

TEST(MessageBoxTest, ErrorOnAFileOfTheDataRootNamesItTheOfficesWay)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    platform::settings::Paths::setRoot(root.path());
    const auto restore = qScopeGuard([] { platform::settings::Paths::setRoot({}); });
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("C/Jub/DuroDazu/Dados")));
    const QString busy = QStringLiteral("Tabela bloqueada por outro usuário.");
    const struct {
        QString context;
        QString shown;
    } cases[] = {
        {root.path() + QStringLiteral("/C/Jub/DuroDazu/Dados/EMPRESA2.DB"),
         QStringLiteral("C:\\Jub\\DuroDazu\\Dados\\EMPRESA2.DB: ") + busy},
        {root.path() + QStringLiteral("/C/Jub/DuroDazu/Dados"), QStringLiteral("C:\\Jub\\DuroDazu\\Dados: ") + busy},
        {QStringLiteral("EMPRESA2.DB"), QStringLiteral("EMPRESA2.DB: ") + busy},
        {QStringLiteral("/elsewhere/EMPRESA2.DB"), QStringLiteral("/elsewhere/EMPRESA2.DB: ") + busy},
        {QString(), busy},
    };
    for (const auto &c : cases) {
        ScriptedDialogs user;
        showError(nullptr, platform::makeError(busy, c.context));
        ASSERT_EQ(user.requests().size(), 1u);
        EXPECT_EQ(user.requests()[0].text, c.shown) << c.context.toStdString();
    }
}

TEST(MessageBoxTest, CarriageReturnsBreakLines)
{
    EXPECT_EQ(displayText(QStringLiteral("a\rb\r\nc\nd")), QStringLiteral("a\nb\nc\nd"));
}

QStringList buttonTexts(QMessageBox *box)
{
    QStringList out;
    for (QAbstractButton *b : box->buttons())
        out << b->text();
    out.sort();
    return out;
}

struct RealBoxCase {
    const char *name;
    Buttons buttons;
    QStringList captions;  // sorted
    const char16_t *click; // caption to click; empty: press Esc
    Button expected;
};

void PrintTo(const RealBoxCase &c, std::ostream *out) { *out << c.name; }

class RealMessageBoxTest : public testing::TestWithParam<RealBoxCase> {};

TEST_P(RealMessageBoxTest, ShowsPortugueseButtonsAndReturnsThePressedOne)
{
    const RealBoxCase &c = GetParam();
    QStringList seen;
    QString seenText;
    whenModalShows([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        ASSERT_NE(box, nullptr);
        seen = buttonTexts(box);
        seenText = box->text();
        const QString click = QString::fromUtf16(c.click);
        if (click.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == click)
                b->click();
        }
    });
    const Button pressed = showMessage(nullptr, MessageKind::Confirmation, QStringLiteral("Linha 1\rLinha 2"), c.buttons);
    EXPECT_EQ(pressed, c.expected);
    EXPECT_EQ(seen, c.captions);
    EXPECT_EQ(seenText, QStringLiteral("Linha 1\nLinha 2"));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, RealMessageBoxTest,
    testing::Values(
        RealBoxCase{"YesNoClickNo", Button::Yes | Button::No, {QStringLiteral("&Não"), QStringLiteral("&Sim")}, u"&Não",
                    Button::No},
        RealBoxCase{"YesNoClickYes", Button::Yes | Button::No, {QStringLiteral("&Não"), QStringLiteral("&Sim")},
                    u"&Sim", Button::Yes},
        RealBoxCase{"YesNoEsc", Button::Yes | Button::No, {QStringLiteral("&Não"), QStringLiteral("&Sim")}, u"",
                    Button::No},
        RealBoxCase{"YesCancelEsc", Button::Yes | Button::Cancel, {QStringLiteral("&Sim"), QStringLiteral("Cancelar")},
                    u"", Button::Cancel},
        RealBoxCase{"OkCancelOk", Button::Ok | Button::Cancel, {QStringLiteral("Cancelar"), QStringLiteral("OK")},
                    u"OK", Button::Ok},
        RealBoxCase{"YesAbortAbort", Button::Yes | Button::Abort, {QStringLiteral("&Abortar"), QStringLiteral("&Sim")},
                    u"&Abortar", Button::Abort},
        RealBoxCase{"OkEsc", Button::Ok, {QStringLiteral("OK")}, u"", Button::Ok}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

// A question whose Yes deletes or overwrites several rows opens on Cancel: Enter, on
// the box as shown, answers Cancel; the plain Yes/Cancel question keeps Yes as its
// default. The scripted user's Enter follows the same default.
TEST(MessageBoxTest, SafeQuestionOpensOnCancelSoEnterRunsNothing)
{
    struct Case {
        const char *name;
        bool (*ask)(QWidget *, const QString &, const QString &);
        bool enterAnswers;
    };
    const Case cases[] = {{"safe", &askYesCancelSafe, false}, {"plain", &askYesCancel, true}};
    for (const Case &c : cases) {
        whenModalShows([](QWidget *w) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus && w->isAncestorOf(focus) ? focus : w, Qt::Key_Return);
        });
        EXPECT_EQ(c.ask(nullptr, QStringLiteral("Confirma a exclusão de todos os registros?"), {}), c.enterAnswers)
            << c.name;
        ScriptedDialogs user;
        user.pressEnter();
        EXPECT_EQ(c.ask(nullptr, QStringLiteral("Confirma a exclusão de todos os registros?"), {}), c.enterAnswers)
            << c.name;
        ASSERT_EQ(user.requests().size(), 1u);
        EXPECT_EQ(user.requests()[0].defaultButton, c.enterAnswers ? Button::Yes : Button::Cancel) << c.name;
    }
}
