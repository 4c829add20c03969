// The dual list: moves keep the caller's order, the chosen list comes back on OK
// only, and the answerer sees both lists.
#include "platform/ui/duallistdialog.h"
#include "platform/ui/dialoghook.h"
#include "modaldriver.h"
#include "qtprint.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// Drives the two-list dialog first through its own move methods and then through showDualList,
// which runs it modally. The three sample entries are deliberately unsorted, so a dialog that
// sorted its lists would fail the order checks. Modal tests register their callback before calling
// showDualList, because that call returns only once the dialog has been closed from inside the
// callback. The last test replaces the user with ScriptedDialogs and inspects the request it
// recorded.
DualListRequest companies()
{
    return {QStringLiteral("Selecione as empresas desejadas"), QStringLiteral("&Disponível"),
            QStringLiteral("&Selecionado"),
            {QStringLiteral("0003 Gama"), QStringLiteral("0001 Alfa"), QStringLiteral("0002 Beta")},
            {}};
}

void selectRows(QListWidget *list, std::initializer_list<int> rows)
{
    list->clearSelection();
    for (int r : rows)
        list->item(r)->setSelected(true);
}

TEST(DualListDialogTest, MovedItemsKeepTheirOrderAndGoToTheEnd)
{
    DualListDialog dialog(nullptr, companies());
    // Row 2 is selected before row 0, yet Gama (row 0) must arrive before Beta (row 2): the order
    // comes from the rows, not from the order of selection.
    selectRows(dialog.availableList(), {2, 0});
    dialog.moveSelectedRight();
    EXPECT_EQ(dialog.selected(), (QStringList{QStringLiteral("0003 Gama"), QStringLiteral("0002 Beta")}));
    EXPECT_EQ(dialog.available(), QStringList{QStringLiteral("0001 Alfa")});

    selectRows(dialog.selectedList(), {0});
    dialog.moveSelectedLeft();
    EXPECT_EQ(dialog.available(), (QStringList{QStringLiteral("0001 Alfa"), QStringLiteral("0003 Gama")}));

    // The right list holds only Beta by now and the left holds Alfa, Gama, so appending gives
    // Beta, Alfa, Gama rather than the initial order.
    dialog.moveAllRight();
    EXPECT_EQ(dialog.selected(), (QStringList{QStringLiteral("0002 Beta"), QStringLiteral("0001 Alfa"),
                                              QStringLiteral("0003 Gama")}));
    EXPECT_TRUE(dialog.available().isEmpty());
    dialog.moveAllLeft();
    EXPECT_EQ(dialog.available().size(), 3);
}

TEST(DualListDialogTest, NothingSelectedMovesNothing)
{
    DualListDialog dialog(nullptr, companies());
    dialog.availableList()->clearSelection();
    dialog.moveSelectedRight();
    EXPECT_TRUE(dialog.selected().isEmpty());
    EXPECT_EQ(dialog.available(), companies().available);
}

TEST(DualListDialogTest, DoubleClickMovesTheItem)
{
    DualListDialog dialog(nullptr, companies());
    dialog.show();
    QListWidget *left = dialog.availableList();
    selectRows(left, {1});
    // The item's rectangle is in viewport coordinates, which is why the mouse events go to the
    // viewport and not to the list itself.
    const QRect rect = left->visualItemRect(left->item(1));
    QTest::mouseClick(left->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(left->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(dialog.selected(), QStringList{QStringLiteral("0001 Alfa")});
}

TEST(DualListDialogTest, OkReturnsTheChosenListCancelNothing)
{
    whenModalShows([](QWidget *w) {
        auto *dialog = qobject_cast<DualListDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Selecione as empresas desejadas"));
        selectRows(dialog->availableList(), {1});
        dialog->moveSelectedRight();
        dialog->accept();
    });
    EXPECT_EQ(showDualList(nullptr, companies()), QStringList{QStringLiteral("0001 Alfa")});

    whenModalShows([](QWidget *w) {
        // All three entries are on the right when Escape arrives, so the empty optional shows that
        // cancelling discards the moves; it differs from an OK with an empty list.
        static_cast<DualListDialog *>(w)->moveAllRight();
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_FALSE(showDualList(nullptr, companies()).has_value());
}

TEST(DualListDialogTest, AnswererSeesBothLists)
{
    ScriptedDialogs user;
    user.choose({QStringLiteral("0002 Beta")});
    DualListRequest request = companies();
    // Zeta starts out chosen but is missing from the scripted answer, so the result must be the
    // answer alone and not a merge with the initial choice.
    request.selected = {QStringLiteral("0009 Zeta")};
    EXPECT_EQ(showDualList(nullptr, request), QStringList{QStringLiteral("0002 Beta")});
    ASSERT_EQ(user.requests().size(), 1u);
    EXPECT_EQ(user.requests()[0].available, request.available);
    EXPECT_EQ(user.requests()[0].selected, request.selected);
}

} // namespace
