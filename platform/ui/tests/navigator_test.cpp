// The record navigator: the confirmations of the record windows, the actions that
// have nothing to do, values still being typed, and the buttons' states.
#include "platform/ui/navigator.h"
#include "platform/errors/abort.h"
#include "platform/ui/command.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/fieldcontrols.h"
#include "qtprint.h"
#include "tablefixture.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace platform;
using namespace platform::ui;
using Action = Navigator::Action;

namespace {

// Each test works a Navigator and a bound line edit in one window, both fed by the table that
// TableFixture opens in a temporary folder. Tests that expect a question queue the answer in
// `user` before the action, because the question is put and answered inside that call. Afterwards
// they compare the texts shown with the state, current row or row count of the table. The two
// questions here serve the single tests; the parameter table spells its questions out as char16_t
// literals, so a changed wording must be changed in both places.
const QString kDelete = QStringLiteral("Confirma a exclusão destes dados ?");
const QString kCancel = QStringLiteral("Deseja cancelar as últimas alterações ?");

// Adds the window to the table fixture. The three raw pointers point to objects that belong to
// `window` through Qt's parent ownership, so they dangle once TearDown has run and must not be
// deleted by hand.
class NavigatorTest : public TableFixture {
protected:
    void SetUp() override
    {
        // The base goes first: it creates and opens the table whose pointer the data source takes
        // two lines below.
        TableFixture::SetUp();
        window = std::make_unique<QWidget>();
        source = new DataSource(table.get(), window.get());
        auto *layout = new QVBoxLayout(window.get());
        // The navigator and the line edit are created without a parent; adding them to the layout
        // of `window` makes them its children, so the window deletes them.
        layout->addWidget(navigator = new Navigator);
        layout->addWidget(name = new DbLineEdit);
        navigator->setDataSource(source);
        name->bind(source, QStringLiteral("Nome"));
    }

    // Destroys the window, with the data source and controls in it, while the table they were
    // given still exists; the table goes later, with the members of the base.
    void TearDown() override { window.reset(); }

    void fill()
    {
        // The codes rise with the names, so by primary key the order is Ana, Bia, Caio. The final
        // first() puts the cursor on Ana, the row from which the expected results of the tests are
        // counted.
        add("0001", "Ana");
        add("0002", "Bia");
        add("0003", "Caio");
        ASSERT_TRUE(table->first().ok());
    }

    std::unique_ptr<QWidget> window;
    DataSource *source = nullptr;
    Navigator *navigator = nullptr;
    DbLineEdit *name = nullptr;
};

struct ConfirmCase {
    const char *name;
    bool editing;           // a row is being edited when the action starts
    Action action;
    // Queued in this order before the action runs; an empty list goes with the cases where no
    // question may appear.
    std::vector<Button> answers;
    const char16_t *asked;  // the question; empty: none
    db::DatasetState state; // afterwards
    const char *current;    // "Nome" of the current row afterwards
    qint64 rows;            // afterwards
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const ConfirmCase &c, std::ostream *out) { *out << c.name; }

// WithParamInterface, not TestWithParam: the fixture already derives from testing::Test through
// TableFixture, and TestWithParam would bring in a second copy of that base.
class NavigatorConfirmTest : public NavigatorTest, public testing::WithParamInterface<ConfirmCase> {};

TEST_P(NavigatorConfirmTest, AsksAndActsAsTheRecordWindowsDo)
{
    const ConfirmCase &c = GetParam();
    fill();
    // The change is left unposted. Afterwards "Ana Maria" shows that the edit was kept or posted,
    // and "Ana" that it was discarded; the expected state tells kept (Edit) from posted (Browse).
    if (c.editing) {
        ASSERT_TRUE(table->edit().ok());
        ASSERT_TRUE(table->field(QStringLiteral("Nome")).setAsString(QStringLiteral("Ana Maria")));
    }
    for (Button b : c.answers)
        user.press(b);
    const Status s = navigator->run(c.action);
    // A declined question may come back as a silent abort, which is not an error to report; any
    // other failure fails the test with its text.
    EXPECT_TRUE(s.ok() || isSilentAbort(s)) << s.error().text().toStdString();
    const QString asked = QString::fromUtf16(c.asked);
    // The whole list is compared, so a second message fails the case just as a missing or
    // different question does.
    EXPECT_EQ(user.texts(), asked.isEmpty() ? QStringList() : QStringList{asked});
    EXPECT_EQ(table->state(), c.state);
    EXPECT_EQ(value("Nome"), QString::fromUtf8(c.current));
    EXPECT_EQ(table->recordCount(), c.rows);
}

// Cases without `editing` start on Ana with three rows. DeleteYes, for example, removes Ana,
// leaving Bia current and two rows, while DeleteNo leaves Ana and all three. LastWhileEditingYes
// posts "Ana Maria" first and then moves, so it ends in Browse on Caio; with No it neither posts
// nor moves. The lambda at the end turns each case's name into part of the test name, so names
// must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Confirmations, NavigatorConfirmTest,
    testing::Values(
        ConfirmCase{"DeleteYes", false, Action::Delete, {Button::Yes}, u"Confirma a exclusão destes dados ?",
                    db::DatasetState::Browse, "Bia", 2},
        ConfirmCase{"DeleteNo", false, Action::Delete, {Button::No}, u"Confirma a exclusão destes dados ?",
                    db::DatasetState::Browse, "Ana", 3},
        ConfirmCase{"NextWhileBrowsingAsksNothing", false, Action::Next, {}, u"", db::DatasetState::Browse, "Bia", 3},
        ConfirmCase{"LastWhileEditingNoKeepsTheEdit", true, Action::Last, {Button::No},
                    u"Confirma a gravação destes dados ?", db::DatasetState::Edit, "Ana Maria", 3},
        ConfirmCase{"LastWhileEditingYesPostsAndMoves", true, Action::Last, {Button::Yes},
                    u"Confirma a gravação destes dados ?", db::DatasetState::Browse, "Caio", 3},
        ConfirmCase{"InsertWhileEditingNo", true, Action::Insert, {Button::No}, u"Confirma a gravação destes dados ?",
                    db::DatasetState::Edit, "Ana Maria", 3},
        ConfirmCase{"CancelNoKeepsTheChanges", true, Action::Cancel, {Button::No},
                    u"Deseja cancelar as últimas alterações ?", db::DatasetState::Edit, "Ana Maria", 3},
        ConfirmCase{"CancelYesDiscards", true, Action::Cancel, {Button::Yes}, u"Deseja cancelar as últimas alterações ?",
                    db::DatasetState::Browse, "Ana", 3},
        ConfirmCase{"EditAsksNothing", false, Action::Edit, {}, u"", db::DatasetState::Edit, "Ana", 3},
        ConfirmCase{"PostAsksNothing", true, Action::Post, {}, u"", db::DatasetState::Browse, "Ana Maria", 3},
        ConfirmCase{"PriorOnTheFirstRowDoesNothing", false, Action::Prior, {}, u"", db::DatasetState::Browse, "Ana", 3},
        ConfirmCase{"PostWhileBrowsingDoesNothing", false, Action::Post, {}, u"", db::DatasetState::Browse, "Ana", 3},
        ConfirmCase{"CancelWhileBrowsingAsksNothing", false, Action::Cancel, {}, u"", db::DatasetState::Browse, "Ana",
                    3}),
    [](const auto &info) { return std::string(info.param.name); });

// fill() is not called, so the table has no rows. Delete and Last must still return ok without a
// question, and Insert must open a new row without one.
TEST_F(NavigatorTest, EmptyDatasetInsertStartsDeleteDoesNothing)
{
    EXPECT_TRUE(navigator->run(Action::Delete).ok());
    EXPECT_TRUE(navigator->run(Action::Last).ok());
    EXPECT_TRUE(user.requests().empty());
    EXPECT_TRUE(navigator->run(Action::Insert).ok());
    EXPECT_EQ(table->state(), db::DatasetState::Insert);
    EXPECT_TRUE(user.requests().empty());
}

TEST_F(NavigatorTest, PostTakesTheValueStillBeingTyped)
{
    fill();
    // A line edit gets the keyboard focus only in an active window, so the window is activated
    // before setFocus().
    showActive(window.get());
    name->setFocus();
    // End drops any selection and puts the cursor after "Ana", so the typed text is appended and
    // does not replace the name.
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, QStringLiteral(" Paula"));
    // Shows that the typed text has not yet reached the field; without this the test could pass
    // without the navigator having fetched anything.
    ASSERT_TRUE(name->hasPendingValue());
    EXPECT_TRUE(navigator->run(Action::Post).ok());
    EXPECT_EQ(table->state(), db::DatasetState::Browse);
    EXPECT_EQ(value("Nome"), QStringLiteral("Ana Paula"));
}

TEST_F(NavigatorTest, RefusedPostKeepsTheEditWithoutASecondMessage)
{
    fill();
    // The data module's post-error handling shows its own message and aborts.
    table->events().beforePost = [this](db::Dataset &) -> Status {
        // The handler has already told the user, so the silent abort it returns must not lead the
        // button to show a message of its own.
        showError(window.get(), QStringLiteral("Erro ao salvar o registro."));
        return silentAbort();
    };
    ASSERT_TRUE(table->edit().ok());
    // Goes through the button and not run(), so that what the button does with a failed Status is
    // covered too. The click finishes before the next line.
    navigator->button(Action::Post)->click();
    EXPECT_EQ(user.texts(), QStringList{QStringLiteral("Erro ao salvar o registro.")});
    EXPECT_EQ(table->state(), db::DatasetState::Edit);
}

TEST_F(NavigatorTest, ButtonClickAnsweredNoShowsNoError)
{
    fill();
    user.press(Button::No);
    navigator->button(Action::Delete)->click();
    EXPECT_EQ(user.texts(), QStringList{kDelete});
    EXPECT_EQ(table->recordCount(), 3);
}

TEST_F(NavigatorTest, CancelAnsweredNoKeepsTheWindowOpen)
{
    // The record window's "&Cancelar": cancel through the navigator, then close;
    // the abort of the confirmation stops the close as well.
    fill();
    showActive(window.get());
    auto cancelButton = [this] {
        runCommand(window.get(), [this]() -> Status {
            // The early return carries the declined cancel out of the command and skips close();
            // with Yes, the Status is ok and the window closes.
            if (Status s = navigator->run(Action::Cancel); !s)
                return s;
            window->close();
            return {};
        });
    };
    ASSERT_TRUE(table->edit().ok());
    user.press(Button::No);
    cancelButton();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(table->state(), db::DatasetState::Edit);
    // The second answer is queued only now, so each of the two calls finds exactly one; kCancel is
    // therefore expected twice at the end.
    user.press(Button::Yes);
    cancelButton();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(table->state(), db::DatasetState::Browse);
    EXPECT_EQ(user.texts(), (QStringList{kCancel, kCancel}));
}

TEST_F(NavigatorTest, ButtonsFollowTheDataset)
{
    // Read directly after each change to the table, with no event loop run by the test in between,
    // so the buttons must follow the dataset at once.
    auto enabled = [this](Action a) { return navigator->button(a)->isEnabled(); };
    EXPECT_FALSE(enabled(Action::Delete));  // empty
    EXPECT_TRUE(enabled(Action::Insert));
    fill();
    EXPECT_FALSE(enabled(Action::First));
    EXPECT_FALSE(enabled(Action::Prior));
    EXPECT_TRUE(enabled(Action::Next));
    EXPECT_TRUE(enabled(Action::Delete));
    EXPECT_FALSE(enabled(Action::Post));
    ASSERT_TRUE(table->last().ok());
    EXPECT_TRUE(enabled(Action::Prior));
    EXPECT_FALSE(enabled(Action::Next));
    ASSERT_TRUE(table->edit().ok());
    EXPECT_TRUE(enabled(Action::Post));
    EXPECT_TRUE(enabled(Action::Cancel));
    EXPECT_FALSE(enabled(Action::Edit));
}

TEST_F(NavigatorTest, HintsAndVisibleButtons)
{
    EXPECT_EQ(navigator->button(Action::First)->toolTip(), QStringLiteral("Move para o primeiro registro"));
    EXPECT_EQ(Navigator::hint(Action::Cancel), QStringLiteral("Cancela as últimas alterações"));
    // Refresh is the action left out of this list, so its button is the one expected to be hidden.
    navigator->setVisibleActions({Action::First, Action::Prior, Action::Next, Action::Last, Action::Insert,
                                  Action::Delete, Action::Edit, Action::Post, Action::Cancel});
    // The window is never shown here, so isVisible() would be false for every button; isHidden()
    // tells whether the button itself was hidden.
    EXPECT_TRUE(navigator->button(Action::Refresh)->isHidden());
    EXPECT_FALSE(navigator->button(Action::Post)->isHidden());
}

// Each button has a key that works from the bound field (its hint stays the hint
// alone); a key the window already gives to one of its own items stays the item's.
TEST_F(NavigatorTest, EachButtonHasAKeyUnlessTheWindowUsesIt)
{
    fill();
    int itemDoMenu = 0;
    auto *primeiro = new QAction(window.get());
    // Gives the window an item with the same key as the First button, before the window is shown
    // and any key is pressed.
    primeiro->setShortcut(Navigator::key(Action::First));
    window->addAction(primeiro);
    QObject::connect(primeiro, &QAction::triggered, [&itemDoMenu] { ++itemDoMenu; });
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ASSERT_TRUE(name->hasFocus());
    EXPECT_EQ(navigator->button(Action::Next)->toolTip(), QStringLiteral("Move para o próximo registro"));
    EXPECT_EQ(navigator->button(Action::First)->toolTip(), QStringLiteral("Move para o primeiro registro"));

    // Sends the first combination of the action's key sequence to whatever has the focus at that
    // moment, so the key takes the user's way through the shortcuts.
    const auto tecla = [](Action a) {
        const QKeyCombination k = Navigator::key(a)[0];
        QTest::keyClick(QApplication::focusWidget(), k.key(), k.keyboardModifiers());
    };
    tecla(Action::Next);
    EXPECT_EQ(table->field(QStringLiteral("Nome")).asString(), QStringLiteral("Bia"));
    tecla(Action::Last);
    EXPECT_EQ(table->field(QStringLiteral("Nome")).asString(), QStringLiteral("Caio"));
    // The item takes the key: its counter goes to 1 and the row stays on Caio. Had the button
    // acted, Ana would be current, and the Prior that follows could not lead to Bia.
    tecla(Action::First);
    EXPECT_EQ(itemDoMenu, 1);
    EXPECT_EQ(table->field(QStringLiteral("Nome")).asString(), QStringLiteral("Caio"));
    tecla(Action::Prior);
    EXPECT_EQ(table->field(QStringLiteral("Nome")).asString(), QStringLiteral("Bia"));
    tecla(Action::Edit);
    EXPECT_TRUE(table->isEditing());
    tecla(Action::Cancel);
    EXPECT_EQ(user.texts(), QStringList{kCancel});
}

TEST_F(NavigatorTest, BeforeActionCanBeReplaced)
{
    fill();
    std::vector<Action> seen;
    // The replacement returns an ok Status without asking, so Delete goes ahead unconfirmed and
    // the three rows become two.
    navigator->setBeforeAction([&seen](Action a) -> Status {
        seen.push_back(a);
        return {};
    });
    EXPECT_TRUE(navigator->run(Action::Delete).ok());
    EXPECT_TRUE(user.requests().empty());
    EXPECT_EQ(seen, std::vector<Action>{Action::Delete});
    EXPECT_EQ(table->recordCount(), 2);
}

} // namespace
