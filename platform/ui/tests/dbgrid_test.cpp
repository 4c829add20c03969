// The grid and the dataset keep one current row, whichever side moves.
#include "platform/ui/dbgrid.h"
#include "platform/ui/abort.h"
#include "qtprint.h"
#include "tablefixture.h"

using namespace platform;
using namespace platform::ui;

namespace {

class DbGridTest : public TableFixture {
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        add("0001", "Ana");
        add("0002", "Bia");
        add("0003", "Caio");
        ASSERT_TRUE(table->first().ok());
        source = std::make_unique<DataSource>(table.get());
        grid = std::make_unique<DbGrid>();
        grid->setDataSource(source.get(), {{QStringLiteral("Codigo"), {}}, {QStringLiteral("Nome"), {}}});
        showActive(grid.get());
    }

    void TearDown() override
    {
        grid.reset();
        source.reset();
    }

    void clickRow(int row)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    }

    std::unique_ptr<DataSource> source;
    std::unique_ptr<DbGrid> grid;
};

TEST_F(DbGridTest, ClickingARowMovesTheDataset)
{
    clickRow(2);
    EXPECT_EQ(value("Nome"), QStringLiteral("Caio"));
    EXPECT_EQ(grid->currentIndex().row(), 2);
}

TEST_F(DbGridTest, MovingTheDatasetSelectsItsRow)
{
    ASSERT_TRUE(table->next().ok());
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(1, {}));
}

TEST_F(DbGridTest, RefusedMoveKeepsTheGridOnTheDatasetRow)
{
    table->events().beforeScroll = [](db::Dataset &) -> Status { return silentAbort(); };
    clickRow(2);
    EXPECT_EQ(value("Nome"), QStringLiteral("Ana"));
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_TRUE(user.requests().empty());
}

} // namespace
