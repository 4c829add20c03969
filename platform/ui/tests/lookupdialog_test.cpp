// The look-up window frame: the record keys keep inside the dataset, OK asks the
// window before closing, Cancel, Esc and closing clear what it hands back, Enter
// presses the focused Cancel and otherwise chooses the row shown, as OK does, except
// in a field the window gave an Enter job of its own (a search that hands the focus
// to OK), and a double click chooses only where the window asks for it.
#include "platform/ui/lookupdialog.h"

#include "platform/ui/dbgrid.h"
#include "qtprint.h"
#include "tablefixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;
using namespace platform::ui;

namespace {

// A window over the fixture's table that records what the frame asked of it.
class Lookup : public LookupDialog {
public:
    Lookup(db::Dataset &dataset, bool doubleClick, bool searchBox = false) : LookupDialog(nullptr)
    {
        auto *layout = new QVBoxLayout(this);
        if (searchBox) {
            search = new QLineEdit(this);
            layout->addWidget(search);
        }
        setDataset(dataset, {{QStringLiteral("Codigo"), {}}, {QStringLiteral("Nome"), {}}});
        layout->addWidget(grid());
        createButtons(QStringLiteral("&Ok"), QStringLiteral("&Cancelar"));
        layout->addLayout(buttonRow());
        addRecordKeys(grid());
        if (doubleClick)
            chooseOnDoubleClick();
    }
    using LookupDialog::setEnterJob;
    QLineEdit *search = nullptr;
    bool allow = true;
    int confirmations = 0;
    int cancellations = 0;

protected:
    bool confirm() override
    {
        ++confirmations;
        return allow;
    }
    void cancelled() override { ++cancellations; }
};

class LookupDialogTest : public TableFixture {
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        add("0001", "Ana");
        add("0002", "Bia");
        add("0003", "Caio");
        ASSERT_TRUE(table->first().ok());
    }
};

struct KeyCaseLookupdialog {
    const char *name;
    const char *start;  ///< the current code before the key
    Qt::Key key;
    const char *expected;
};

void PrintTo(const KeyCaseLookupdialog &c, std::ostream *os) { *os << c.name; }

class RecordKeyTest : public LookupDialogTest, public testing::WithParamInterface<KeyCaseLookupdialog> {};

TEST_P(RecordKeyTest, KeysStayInsideTheDataset)
{
    const KeyCaseLookupdialog &c = GetParam();
    Lookup window(*table, false);
    showActive(&window);
    while (value("Codigo") != QString::fromUtf8(c.start))
        ASSERT_TRUE(table->next().ok());
    // The keys are window shortcuts: they work wherever the focus is.
    window.okButton()->setFocus();
    QTest::keyClick(window.okButton(), c.key);
    EXPECT_EQ(value("Codigo"), QString::fromUtf8(c.expected));
    EXPECT_TRUE(user.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordKeyTest,
                         testing::Values(KeyCaseLookupdialog{"HomeGoesToTheFirst", "0003", Qt::Key_Home, "0001"},
                                         KeyCaseLookupdialog{"EndGoesToTheLast", "0001", Qt::Key_End, "0003"},
                                         KeyCaseLookupdialog{"PageUpGoesBackOne", "0003", Qt::Key_PageUp, "0002"},
                                         KeyCaseLookupdialog{"PageUpAtTheStartStays", "0001", Qt::Key_PageUp, "0001"},
                                         KeyCaseLookupdialog{"PageDownGoesOnOne", "0001", Qt::Key_PageDown, "0002"},
                                         KeyCaseLookupdialog{"PageDownAtTheEndStays", "0003", Qt::Key_PageDown, "0003"}),
                         [](const testing::TestParamInfo<KeyCaseLookupdialog> &info) { return std::string(info.param.name); });

TEST_F(LookupDialogTest, RecordKeysOnAClosedDatasetDoNothing)
{
    Lookup window(*table, false);
    table->close();
    EXPECT_FALSE(window.hasRecords());
    for (RecordKey key : {RecordKey::First, RecordKey::Prior, RecordKey::Next, RecordKey::Last})
        window.moveTo(key);
    EXPECT_TRUE(user.requests().empty());
}

TEST_F(LookupDialogTest, OkClosesOnlyWhenTheWindowAgrees)
{
    Lookup window(*table, false);
    showActive(&window);
    window.allow = false;
    window.okButton()->click();
    EXPECT_TRUE(window.isVisible());
    window.allow = true;
    window.okButton()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.confirmations, 2);
    EXPECT_EQ(window.cancellations, 0);
}

TEST_F(LookupDialogTest, CancelEscAndCloseClearTheChoice)
{
    Lookup window(*table, false);
    showActive(&window);
    window.cancelButton()->click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    showActive(&window);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    showActive(&window);
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.cancellations, 3);
    EXPECT_EQ(window.confirmations, 0);
}

struct EnterCaseLookupdialog {
    const char *name;
    /// "ok", "cancel", "search", "grid", or "own": a field whose Enter job searches and,
    /// as a search that finds rows does, hands the focus to OK.
    const char *focus;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int confirmations, cancellations;
    bool visible;
};

void PrintTo(const EnterCaseLookupdialog &c, std::ostream *os) { *os << c.name; }

class EnterKeyTest : public LookupDialogTest, public testing::WithParamInterface<EnterCaseLookupdialog> {};

TEST_P(EnterKeyTest, EnterPressesTheFocusedButtonOnly)
{
    const EnterCaseLookupdialog &c = GetParam();
    Lookup window(*table, false);
    auto *search = new QLineEdit(&window);
    window.layout()->addWidget(search);
    auto *own = new QLineEdit(&window);
    window.layout()->addWidget(own);
    int searches = 0;
    window.setEnterJob(own, [&searches, &window] {
        ++searches;
        window.okButton()->setFocus();
    });
    showActive(&window);
    ASSERT_TRUE(table->next().ok());
    const std::string focus = c.focus;
    QWidget *target = focus == "ok"       ? static_cast<QWidget *>(window.okButton())
                      : focus == "cancel" ? static_cast<QWidget *>(window.cancelButton())
                      : focus == "grid"   ? static_cast<QWidget *>(window.grid())
                      : focus == "own"    ? static_cast<QWidget *>(own)
                                          : search;
    target->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([target] { return target->hasFocus(); }));
    QTest::keyClick(target, c.key, c.modifiers);
    QApplication::processEvents();
    EXPECT_EQ(searches, focus == "own" ? 1 : 0);
    EXPECT_EQ(window.confirmations, c.confirmations);
    EXPECT_EQ(window.cancellations, c.cancellations);
    EXPECT_EQ(window.isVisible(), c.visible);
    if (!c.visible)
        EXPECT_EQ(window.result(), c.confirmations ? QDialog::Accepted : QDialog::Rejected);
    // The record chosen is the current one: the key did not move the dataset.
    EXPECT_EQ(value("Codigo"), QStringLiteral("0002"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnterKeyTest,
    testing::Values(EnterCaseLookupdialog{"ReturnOnOkChooses", "ok", Qt::Key_Return, {}, 1, 0, false},
                    EnterCaseLookupdialog{"KeypadEnterOnOkChooses", "ok", Qt::Key_Enter, Qt::KeypadModifier, 1, 0,
                                          false},
                    EnterCaseLookupdialog{"ReturnOnCancelCancels", "cancel", Qt::Key_Return, {}, 0, 1, false},
                    EnterCaseLookupdialog{"ReturnInTheSearchFieldChoosesTheRowShown", "search", Qt::Key_Return, {},
                                          1, 0, false},
                    EnterCaseLookupdialog{"KeypadEnterInTheSearchFieldChoosesTheRowShown", "search", Qt::Key_Enter,
                                          Qt::KeypadModifier, 1, 0, false},
                    EnterCaseLookupdialog{"ReturnInTheGridChoosesTheRowShown", "grid", Qt::Key_Return, {}, 1, 0,
                                          false},
                    EnterCaseLookupdialog{"ReturnInAFieldWithItsOwnEnterOnlyDoesThatJob", "own", Qt::Key_Return, {},
                                          0, 0, true},
                    EnterCaseLookupdialog{"KeypadEnterInAFieldWithItsOwnEnterOnlyDoesThatJob", "own", Qt::Key_Enter,
                                          Qt::KeypadModifier, 0, 0, true}),
    [](const testing::TestParamInfo<EnterCaseLookupdialog> &info) { return std::string(info.param.name); });

// Tab and Shift+Tab pass through the list to the buttons and back: they never walk
// the cells onto another row, so OK hands back the record that was shown chosen.
TEST_F(LookupDialogTest, TabPassesThroughTheListWithoutMovingTheRecord)
{
    Lookup window(*table, false);
    showActive(&window);
    ASSERT_TRUE(table->next().ok());
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.grid()->hasFocus(); }));
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(value("Codigo"), QStringLiteral("0002"));
    ASSERT_EQ(QApplication::focusWidget(), window.grid());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), window.okButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(window.confirmations, 1);
    EXPECT_EQ(value("Codigo"), QStringLiteral("0002"));
}

TEST_F(LookupDialogTest, DoubleClickChoosesOnlyWhereAsked)
{
    for (bool asked : {false, true}) {
        Lookup window(*table, asked);
        showActive(&window);
        const QRect cell = window.grid()->visualRect(window.grid()->model()->index(1, 1));
        QTest::mouseClick(window.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(window.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(window.confirmations, asked ? 1 : 0);
        EXPECT_EQ(window.isVisible(), !asked);
    }
}

// The legend "Home= primeiro registro ... End= último registro" holds in the search
// box too, where these windows open: Home and End move the rows, the other keys
// still edit the text.
TEST_F(LookupDialogTest, HomeAndEndInTheSearchBoxMoveTheRows)
{
    Lookup window(*table, false, true);
    showActive(&window);
    // The box comes first in the window: it has the focus when the window opens.
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.search->hasFocus(); }));
    QTest::keyClicks(window.search, QStringLiteral("ab"));
    QTest::keyClick(window.search, Qt::Key_End);
    EXPECT_EQ(value("Codigo"), QStringLiteral("0003"));
    QTest::keyClick(window.search, Qt::Key_Left);
    QTest::keyClick(window.search, Qt::Key_Home);
    EXPECT_EQ(value("Codigo"), QStringLiteral("0001"));
    EXPECT_EQ(window.search->cursorPosition(), 1);
    EXPECT_EQ(window.search->text(), QStringLiteral("ab"));
}

} // namespace
