// The look-up window frame: the record keys keep inside the dataset, OK asks the
// window before closing, Cancel, Esc and closing clear what it hands back, and a
// double click chooses only where the window asks for it.
#include "platform/ui/lookupdialog.h"

#include "platform/ui/dbgrid.h"
#include "qtprint.h"
#include "tablefixture.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace platform;
using namespace platform::ui;

namespace {

// A window over the fixture's table that records what the frame asked of it.
class Lookup : public LookupDialog {
public:
    Lookup(db::Dataset &dataset, bool doubleClick) : LookupDialog(nullptr)
    {
        auto *layout = new QVBoxLayout(this);
        setDataset(dataset, {{QStringLiteral("Codigo"), {}}, {QStringLiteral("Nome"), {}}});
        layout->addWidget(grid());
        createButtons(QStringLiteral("&Ok"), QStringLiteral("&Cancelar"));
        layout->addLayout(buttonRow());
        addRecordKeys(grid());
        if (doubleClick)
            chooseOnDoubleClick();
    }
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

struct KeyCase {
    const char *name;
    const char *start;  ///< the current code before the key
    Qt::Key key;
    const char *expected;
};

void PrintTo(const KeyCase &c, std::ostream *os) { *os << c.name; }

class RecordKeyTest : public LookupDialogTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(RecordKeyTest, KeysStayInsideTheDataset)
{
    const KeyCase &c = GetParam();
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
                         testing::Values(KeyCase{"HomeGoesToTheFirst", "0003", Qt::Key_Home, "0001"},
                                         KeyCase{"EndGoesToTheLast", "0001", Qt::Key_End, "0003"},
                                         KeyCase{"PageUpGoesBackOne", "0003", Qt::Key_PageUp, "0002"},
                                         KeyCase{"PageUpAtTheStartStays", "0001", Qt::Key_PageUp, "0001"},
                                         KeyCase{"PageDownGoesOnOne", "0001", Qt::Key_PageDown, "0002"},
                                         KeyCase{"PageDownAtTheEndStays", "0003", Qt::Key_PageDown, "0003"}),
                         [](const testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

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

} // namespace
