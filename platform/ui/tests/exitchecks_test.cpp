// Checks on leaving a field, driven by real focus changes on the offscreen
// platform: Tab, clicks through the window, focus moved by code, the close button,
// a closing window, and the two ways a refusal can end (stays, focus back).
#include "platform/ui/exitchecks.h"
#include "platform/errors/abort.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/messagebox.h"
#include "qtprint.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace platform;
using namespace platform::ui;

namespace {

// Builds a window with two edits and two buttons, attaches a check to both edits, and compares
// where the focus ends with what ran on the way. The checks and button clicks raise counters,
// focus changes go into a log, and ScriptedDialogs records the messages. Tests put a value into
// the code field, trigger a move, and let pending events run before looking, since some focus
// changes are settled only afterwards. The parameterised suite swaps in a different check for each
// verdict, and the last test uses its own window to cover backward movement.
const QString kLength = QStringLiteral("       Este código deve ter 4 caracteres.       ");

class ExitChecksTest : public testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        for (QWidget *w : std::initializer_list<QWidget *>{code = new QLineEdit, name = new QLineEdit,
                                                           ok = new QPushButton(QStringLiteral("&OK")),
                                                           fechar = new QPushButton(QStringLiteral("&Fechar"))})
            layout->addWidget(w);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
        QObject::connect(fechar, &QPushButton::clicked, [this] { ++fecharClicks; });
        // This connection has no receiver object to end it, and qApp outlives the fixture, so
        // TearDown has to cut it.
        QObject::connect(qApp, &QApplication::focusChanged,
                         [this](QWidget *, QWidget *now) { focusedLog.push_back(now); });

        checks = new ExitChecks(window.get());
        // A skip target added here counts for both fields; one passed to attach belongs to that
        // field alone.
        checks->addSkipTarget(fechar);
        // The company code: exactly four characters, or the focus stays.
        checks->attach(code, [this](FieldExit &) -> Status {
            ++codeRuns;
            if (code->text().size() != 4) {
                showError(window.get(), kLength);
                // The message is already on screen, so the refusal itself must be silent; the
                // tests expect kLength exactly once.
                return silentAbort();
            }
            return {};
        });
        checks->attach(name, [this](FieldExit &) -> Status {
            ++nameRuns;
            return {};
        });

        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        code->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(code->hasFocus());
        // Drops the focus changes made by showing the window, so that everFocused speaks only of
        // what the test itself caused.
        focusedLog.clear();
    }

    // Must run before the members are destroyed: focusedLog goes before window, and a focus change
    // while the window is torn down would be pushed into a dead vector. The null arguments
    // disconnect every receiver of the signal, not only the fixture's lambda.
    void TearDown() override { QObject::disconnect(qApp, &QApplication::focusChanged, nullptr, nullptr); }

    /// A click as the window system delivers it: to the window, at the widget.
    void clickOn(QWidget *w)
    {
        QWidget *top = w->window();
        // Sending the click to the native window lets Qt find the child and apply its click focus,
        // hence the mapping to window coordinates.
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
        QApplication::processEvents();
    }

    // Tells whether the focus passed through a widget even briefly, which hasFocus at the end of a
    // test cannot show.
    bool everFocused(QWidget *w) const { return std::find(focusedLog.begin(), focusedLog.end(), w) != focusedLog.end(); }

    // Plain messages need no scripted answer; a question takes the next button queued with press.
    ScriptedDialogs user;
    // Owns the widgets and the checks below as Qt children, so the raw pointers are valid only
    // while it lives.
    std::unique_ptr<QWidget> window;
    QLineEdit *code = nullptr;
    QLineEdit *name = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *fechar = nullptr;
    ExitChecks *checks = nullptr;
    int okClicks = 0;
    int fecharClicks = 0;
    int codeRuns = 0;
    int nameRuns = 0;
    std::vector<QWidget *> focusedLog;
};

TEST_F(ExitChecksTest, TabFromARefusedFieldLeavesTheFocusThere)
{
    code->setText(QStringLiteral("12"));
    QTest::keyClick(code, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(code->hasFocus());
    EXPECT_FALSE(everFocused(name));
    EXPECT_EQ(user.texts(), QStringList{kLength});
    EXPECT_EQ(user.requests()[0].kind, MessageKind::Error);
}

TEST_F(ExitChecksTest, ClickOnAnotherFieldIsRefusedBeforeTheFocusMoves)
{
    code->setText(QStringLiteral("12"));
    clickOn(name);
    EXPECT_TRUE(code->hasFocus());
    EXPECT_FALSE(everFocused(name));
    EXPECT_EQ(user.texts(), QStringList{kLength});
}

TEST_F(ExitChecksTest, ClickOnAButtonIsSwallowedWhenRefused)
{
    code->setText(QStringLiteral("12"));
    clickOn(ok);
    EXPECT_EQ(okClicks, 0);
    EXPECT_TRUE(code->hasFocus());
    code->setText(QStringLiteral("0001"));
    clickOn(ok);
    EXPECT_EQ(okClicks, 1);
    // One run for the refused click and one for the accepted click: a single click must not be
    // judged twice.
    EXPECT_EQ(codeRuns, 2);
}

TEST_F(ExitChecksTest, CloseButtonSkipsTheCheck)
{
    code->setText(QStringLiteral("12"));
    clickOn(fechar);
    EXPECT_EQ(fecharClicks, 1);
    EXPECT_EQ(codeRuns, 0);
    EXPECT_TRUE(user.requests().empty());
}

TEST_F(ExitChecksTest, AcceptedValueMovesOnAndIsJudgedOnce)
{
    code->setText(QStringLiteral("0001"));
    QTest::keyClick(code, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(name->hasFocus());
    // The exit could be judged at the key press and again at the focus change; a count of 1 shows
    // that it is not.
    EXPECT_EQ(codeRuns, 1);
    clickOn(code);
    EXPECT_TRUE(code->hasFocus());
    EXPECT_EQ(nameRuns, 1);
    EXPECT_TRUE(user.requests().empty());
}

TEST_F(ExitChecksTest, FocusMovedByCodeIsJudgedAfterwardsAndComesBack)
{
    code->setText(QStringLiteral("12"));
    // No key or mouse event comes before this move, so it cannot be stopped in advance; the focus
    // does reach the name field and is then returned.
    name->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(code->hasFocus());
    EXPECT_EQ(user.texts(), QStringList{kLength});
    // Bringing the focus back is no exit of the other field.
    EXPECT_EQ(nameRuns, 0);
}

TEST_F(ExitChecksTest, ClosingWindowRunsNoCheck)
{
    code->setText(QStringLiteral("12"));
    window->close();
    QApplication::processEvents();
    EXPECT_EQ(codeRuns, 0);
    EXPECT_TRUE(user.requests().empty());
}

TEST_F(ExitChecksTest, ClosingSetByTheWindowRunsNoCheck)
{
    code->setText(QStringLiteral("12"));
    // With closing set, even the too short "12" lets Tab through.
    checks->setClosing(true);
    QTest::keyClick(code, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(codeRuns, 0);
}

TEST_F(ExitChecksTest, ActivatingAnotherWindowIsNotLeavingTheField)
{
    code->setText(QStringLiteral("12"));
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::processEvents();
    EXPECT_EQ(codeRuns, 0);
}

TEST_F(ExitChecksTest, SkipTargetsOfOneField)
{
    // This check would refuse any exit, so the click on OK can get through only because OK is
    // listed as a skip target.
    checks->attach(code, [this](FieldExit &) -> Status {
        ++codeRuns;
        return silentAbort();
    }, {ok});
    clickOn(ok);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(codeRuns, 0);
}

TEST_F(ExitChecksTest, CheckSeesWhereTheFocusIsGoing)
{
    QWidget *seen = nullptr;
    checks->attach(code, [&seen](FieldExit &exit) -> Status {
        seen = exit.destination();
        return {};
    });
    QTest::keyClick(code, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(seen, name);
}

// One way a check can end and what must be seen afterwards. The check sets rest when it reaches
// its last step, and messages counts questions as well as plain messages.
struct VerdictCase {
    const char *name;
    std::function<Status(FieldExit &, bool &rest)> check;
    std::vector<Button> answers;
    bool staysInField;
    bool restRan;
    int messages;
};

// GoogleTest finds this by argument lookup and prints the case name in place of the struct's raw
// bytes.
void PrintTo(const VerdictCase &c, std::ostream *out) { *out << c.name; }

class ExitVerdictTest : public ExitChecksTest, public testing::WithParamInterface<VerdictCase> {};

TEST_P(ExitVerdictTest, EndsAsTheCheckSays)
{
    const VerdictCase &c = GetParam();
    // Answers are queued before the Tab, because the check asks its question while the key is
    // being handled.
    for (Button b : c.answers)
        user.press(b);
    bool rest = false;
    // Attaching again replaces the fixture's check. The code field is empty here, which the
    // four-character rule would refuse with its own message, yet WarningOnly must leave the field
    // with just one.
    checks->attach(code, [&](FieldExit &exit) { return c.check(exit, rest); });
    QTest::keyClick(code, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(code->hasFocus(), c.staysInField);
    EXPECT_EQ(name->hasFocus(), !c.staysInField);
    EXPECT_EQ(rest, c.restRan);
    EXPECT_EQ(static_cast<int>(user.requests().size()), c.messages);
    EXPECT_TRUE(user.unscripted().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, ExitVerdictTest,
    testing::Values(
        VerdictCase{"WarningOnly",
                    [](FieldExit &, bool &rest) -> Status {
                        showWarning(nullptr, QStringLiteral("Atenção ao valor."));
                        rest = true;
                        return {};
                    },
                    {}, false, true, 1},
        VerdictCase{"StaysSkipsTheRest",
                    [](FieldExit &, bool &rest) -> Status {
                        showError(nullptr, QStringLiteral("Cfop inexistente."));
                        return silentAbort();
                    },
                    {}, true, false, 1},
        VerdictCase{"FocusBackRunsTheRest",
                    [](FieldExit &exit, bool &rest) -> Status {
                        showError(nullptr, QStringLiteral("Este campo deve ter 5 caracteres."));
                        // Marks the field to hold the focus but does not end the check: the second
                        // message still appears, rest becomes true and success is returned, giving
                        // two messages with the focus still in the field.
                        exit.keepFocus();
                        showError(nullptr, QStringLiteral("Dia com caracteres inválidos"));
                        rest = true;
                        return {};
                    },
                    {}, true, true, 2},
        VerdictCase{"ReturnedErrorIsShownAndStays",
                    [](FieldExit &, bool &) -> Status { return makeError(QStringLiteral("Mês Inválido.")); },
                    {}, true, false, 1},
        VerdictCase{"DoubtfulValueNoReturns",
                    [](FieldExit &, bool &rest) -> Status {
                        // Answering No takes the abort branch, so rest stays false; Yes falls
                        // through and lets the focus move. Both cases record one request, the
                        // question.
                        if (!askYesNo(nullptr, QStringLiteral("Cfop inválido. Deseja continuar ?")))
                            return silentAbort();
                        rest = true;
                        return {};
                    },
                    {Button::No}, true, false, 1},
        VerdictCase{"DoubtfulValueYesGoesOn",
                    [](FieldExit &, bool &rest) -> Status {
                        if (!askYesNo(nullptr, QStringLiteral("Cfop inválido. Deseja continuar ?")))
                            return silentAbort();
                        rest = true;
                        return {};
                    },
                    {Button::Yes}, false, true, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ExitChecksTest, MovesInsideAFieldAreNotExits)
{
    // A field made of several widgets (an amount and its cents, a date picker).
    auto *composite = new QWidget(window.get());
    auto *inner = new QHBoxLayout(composite);
    auto *first = new QLineEdit(composite);
    auto *second = new QLineEdit(composite);
    inner->addWidget(first);
    inner->addWidget(second);
    window->layout()->addWidget(composite);
    // A child made after its window is visible starts hidden, and a hidden widget would not take
    // the focus below.
    composite->show();
    int runs = 0;
    checks->attach(composite, [&runs](FieldExit &) -> Status {
        ++runs;
        return silentAbort();
    });
    // Four characters satisfy the fixture's check, so leaving the code field does not interfere
    // with reaching the composite.
    code->setText(QStringLiteral("0001"));
    first->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(first->hasFocus());
    QTest::keyClick(first, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(runs, 0);
    clickOn(name);
    // The refusal keeps the focus on the inner edit that had it, not on the composite or its first
    // edit.
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(runs, 1);
}

TEST_F(ExitChecksTest, DestroyedFieldIsForgotten)
{
    delete code;
    // The fixture's check reads the text through this pointer, so it must not run again after the
    // deletion.
    code = nullptr;
    name->setFocus();
    QApplication::processEvents();
    QTest::keyClick(name, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(nameRuns, 1);
    EXPECT_EQ(codeRuns, 0);
}

TEST_F(ExitChecksTest, CheckCalledByCodeBringsTheFocusBack)
{
    code->setText(QStringLiteral("12"));
    // Suspends the checks just long enough to put the focus on the name field while the code field
    // still holds the refused "12".
    checks->setClosing(true);
    name->setFocus();
    QApplication::processEvents();
    checks->setClosing(false);
    EXPECT_FALSE(checks->check(code, ok));
    EXPECT_TRUE(code->hasFocus());
    // The text is still "12"; the check passes only because the destination is a skip target.
    EXPECT_TRUE(checks->check(code, fechar));
}

} // namespace

// A check that sends the focus on to a later field (as an entry window does for the
// forward order): Tab follows it, Shift+Tab goes back to the control before, so that
// Shift+Tab walks the order backwards.
TEST(ExitChecksBackward, ShiftTabIgnoresTheForwardJumpOfACheck)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QLineEdit *header = nullptr, *value = nullptr, *base = nullptr, *rate = nullptr;
    // Creation order sets the tab order: header, value, base, rate. The loop must come before
    // attach, whose lambda copies the rate pointer.
    for (QLineEdit **e : {&header, &value, &base, &rate})
        layout->addWidget(*e = new QLineEdit(&window));
    auto *checks = new ExitChecks(&window);
    // The value: on leaving, the focus goes on to the rate (past the base), a moment later.
    checks->attach(value, [rate](FieldExit &) -> Status {
        // The zero delay makes the jump run after the key's own focus move, which would otherwise
        // override it. Using rate as context drops the timer if the edit is destroyed.
        QTimer::singleShot(0, rate, [rate] { rate->setFocus(Qt::OtherFocusReason); });
        return {};
    });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(header->hasFocus());
    QTest::keyClick(header, Qt::Key_Tab);
    ASSERT_TRUE(value->hasFocus());

    QTest::keyClick(value, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::processEvents();
    // Extra passes give a pending zero-delay jump time to fire, so a jump wrongly kept after
    // Shift+Tab would show up here.
    QApplication::processEvents();
    EXPECT_TRUE(header->hasFocus()) << "Shift+Tab goes back to the control before";

    QTest::keyClick(header, Qt::Key_Tab);
    QTest::keyClick(value, Qt::Key_Tab);
    // Waits instead of checking at once, because the jump arrives from the timer after the Tab has
    // been handled.
    EXPECT_TRUE(QTest::qWaitFor([rate] { return rate->hasFocus(); }));
    EXPECT_FALSE(base->hasFocus()) << "Tab follows the check's jump";
}
