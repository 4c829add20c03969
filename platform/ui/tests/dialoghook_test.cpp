// The scripted user: answers in order, fallbacks that reveal unexpected questions,
// and the previous answerer restored.
#include "platform/ui/dialoghook.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"
#include "qtprint.h"

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

TEST(ScriptedDialogsTest, AnswersInOrderAndRecordsTheTexts)
{
    ScriptedDialogs user;
    user.press(Button::No).type(QStringLiteral("0001")).press(Button::Yes);

    EXPECT_FALSE(askYesNo(nullptr, QStringLiteral("Primeira?")));
    EXPECT_EQ(inputQuery(nullptr, QStringLiteral("Empresa"), QStringLiteral("Código:")), QStringLiteral("0001"));
    EXPECT_TRUE(askYesCancel(nullptr, QStringLiteral("Terceira?")));

    EXPECT_EQ(user.texts(), (QStringList{QStringLiteral("Primeira?"), QStringLiteral("Código:"),
                                         QStringLiteral("Terceira?")}));
    EXPECT_EQ(user.pending(), 0);
    EXPECT_TRUE(user.unscripted().empty());
}

TEST(ScriptedDialogsTest, SingleButtonMessagesNeedNoScript)
{
    ScriptedDialogs user;
    showInformation(nullptr, QStringLiteral("Pronto."));
    showError(nullptr, QStringLiteral("Falhou."));
    EXPECT_EQ(user.requests().size(), 2u);
    EXPECT_TRUE(user.unscripted().empty());
}

TEST(ScriptedDialogsTest, UnscriptedQuestionsAreAnsweredAsEscAndListed)
{
    ScriptedDialogs user;
    EXPECT_EQ(showMessage(nullptr, MessageKind::Confirmation, QStringLiteral("Sai?"), Button::Yes | Button::No),
              Button::No);
    EXPECT_FALSE(inputQuery(nullptr, QStringLiteral("T"), QStringLiteral("P"), QStringLiteral("x")).has_value());
    ASSERT_EQ(user.unscripted().size(), 2u);
    EXPECT_EQ(user.unscripted()[0].text, QStringLiteral("Sai?"));
    EXPECT_EQ(user.unscripted()[1].type, DialogRequest::Type::Input);
}

TEST(ScriptedDialogsTest, RestoresTheAnswererItReplaced)
{
    EXPECT_FALSE(hasDialogAnswerer());
    {
        ScriptedDialogs outer;
        {
            ScriptedDialogs inner;
            showInformation(nullptr, QStringLiteral("interna"));
            EXPECT_EQ(inner.requests().size(), 1u);
        }
        showInformation(nullptr, QStringLiteral("externa"));
        EXPECT_EQ(outer.texts(), QStringList{QStringLiteral("externa")});
    }
    EXPECT_FALSE(hasDialogAnswerer());
}

struct ButtonsCase {
    const char *name;
    Buttons buttons;
    Button escape;
    Button focused;
};

void PrintTo(const ButtonsCase &c, std::ostream *out) { *out << c.name; }

class ButtonRolesTest : public testing::TestWithParam<ButtonsCase> {};

TEST_P(ButtonRolesTest, EscapeAndDefault)
{
    EXPECT_EQ(escapeButton(GetParam().buttons), GetParam().escape);
    EXPECT_EQ(defaultButton(GetParam().buttons), GetParam().focused);
}

INSTANTIATE_TEST_SUITE_P(
    Combinations, ButtonRolesTest,
    testing::Values(ButtonsCase{"Ok", Button::Ok, Button::Ok, Button::Ok},
                    ButtonsCase{"YesNo", Button::Yes | Button::No, Button::No, Button::Yes},
                    ButtonsCase{"YesCancel", Button::Yes | Button::Cancel, Button::Cancel, Button::Yes},
                    ButtonsCase{"OkCancel", Button::Ok | Button::Cancel, Button::Cancel, Button::Ok},
                    ButtonsCase{"YesAbort", Button::Yes | Button::Abort, Button::Abort, Button::Yes},
                    ButtonsCase{"YesNoCancel", Button::Yes | Button::No | Button::Cancel, Button::Cancel,
                                Button::Yes}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
