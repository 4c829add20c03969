// The calculator window: clicked and typed keys, OK finishing the pending
// operation, Cancel giving nothing, and the answerer.
#include "platform/ui/calculatordialog.h"
#include "platform/ui/dialoghook.h"
#include "modaldriver.h"
#include "qtprint.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// Matches the whole caption exactly and gives null when no button has it. The tests use the result
// at once, so a caption passed here must exist in the window.
QPushButton *keyButton(QWidget *dialog, const QString &caption)
{
    for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

// Mixes both inputs in one calculation: 7 and × are clicked, 6 and Return are typed, giving 42.
// Delete then clears the display to 0.
TEST(CalculatorDialogTest, ClickedAndTypedKeysMeetOnTheDisplay)
{
    CalculatorDialog dialog;
    keyButton(&dialog, QStringLiteral("7"))->click();
    keyButton(&dialog, QStringLiteral("\u00D7"))->click();
    QTest::keyClicks(&dialog, QStringLiteral("6"));
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.displayText(), QStringLiteral("42"));
    QTest::keyClick(&dialog, Qt::Key_Delete);
    EXPECT_EQ(dialog.displayText(), QStringLiteral("0"));
}

TEST(CalculatorDialogTest, OkConfirmsTheFinishedValue)
{
    // The steps are registered before `showCalculator` is called, because that call returns only
    // once the window has closed.
    whenModalShows([](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Calculadora"));
        QTest::keyClicks(w, QStringLiteral("1,5+1"));
        // No equals was typed, so OK itself has to complete 1,5+1 to return 2.5.
        keyButton(w, QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(showCalculator(nullptr), 2.5);
}

TEST(CalculatorDialogTest, CancelGivesNothing)
{
    whenModalShows([](QWidget *w) {
        QTest::keyClicks(w, QStringLiteral("9"));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(showCalculator(nullptr).has_value());
}

// The division is still pending when OK is pressed, so the error arises only as OK finishes it.
TEST(CalculatorDialogTest, OkOnAnErrorGivesNothing)
{
    whenModalShows([](QWidget *w) {
        QTest::keyClicks(w, QStringLiteral("1/0"));
        keyButton(w, QStringLiteral("OK"))->click();
    });
    EXPECT_FALSE(showCalculator(nullptr).has_value());
}

TEST(CalculatorDialogTest, AnswererConfirmsAValue)
{
    ScriptedDialogs user;
    // Answers are used in order: the first call gets 12.5, the second the Cancel.
    user.calculate(12.5).press(Button::Cancel);
    EXPECT_EQ(showCalculator(nullptr), 12.5);
    EXPECT_FALSE(showCalculator(nullptr).has_value());
    // Asserted rather than expected, so that the test stops before indexing an empty list.
    ASSERT_EQ(user.requests().size(), 2u);
    EXPECT_EQ(user.requests()[0].type, DialogRequest::Type::Calculator);
}

} // namespace
