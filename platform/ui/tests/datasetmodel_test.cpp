// The grid model: rows and columns of the dataset's view, the current row kept in
// step both ways, and the edited row shown as it changes.
#include "platform/ui/datasetmodel.h"
#include "qtprint.h"
#include "tablefixture.h"

#include "platform/db/transaction.h"

#include <QSignalSpy>

using namespace platform;
using namespace platform::ui;

namespace {

class DatasetModelTest : public TableFixture {
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        add("0002", "Bia", {}, 10.5);
        add("0001", "Ana", QDate(2010, 1, 31), 1234.5);
        add("0003", "Caio");
        ASSERT_TRUE(table->first().ok());
        source = std::make_unique<DataSource>(table.get());
        model = std::make_unique<DatasetModel>(source.get());
        model->setColumns({{QStringLiteral("Codigo"), QStringLiteral("Código")}, {QStringLiteral("Nome"), {}},
                           {QStringLiteral("Valor"), QStringLiteral("Valor")}});
    }

    void TearDown() override
    {
        model.reset();
        source.reset();
    }

    QString cell(int row, int column) const { return model->data(model->index(row, column)).toString(); }

    std::unique_ptr<DataSource> source;
    std::unique_ptr<DatasetModel> model;
};

TEST_F(DatasetModelTest, RowsInIndexOrderWithTheChosenColumns)
{
    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(cell(0, 0), QStringLiteral("0001"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("Bia"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("1234,5"));
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(model->currentRow(), 0);
}

TEST_F(DatasetModelTest, ReadingTheRowsLeavesTheDatasetWhereItWas)
{
    ASSERT_TRUE(table->next().ok());
    model->reload();
    EXPECT_EQ(value("Nome"), QStringLiteral("Bia"));
    EXPECT_EQ(model->currentRow(), 1);
}

TEST_F(DatasetModelTest, CurrentRowFollowsTheDatasetBothWays)
{
    QSignalSpy moved(model.get(), &DatasetModel::currentRowChanged);
    ASSERT_TRUE(table->last().ok());
    EXPECT_EQ(model->currentRow(), 2);
    ASSERT_EQ(moved.count(), 1);
    ASSERT_TRUE(model->setCurrentRow(1).ok());
    EXPECT_EQ(value("Codigo"), QStringLiteral("0002"));
    EXPECT_EQ(model->currentRow(), 1);
}

TEST_F(DatasetModelTest, EditedRowShowsItsNewValues)
{
    ASSERT_TRUE(table->edit().ok());
    ASSERT_TRUE(table->field(QStringLiteral("Nome")).setAsString(QStringLiteral("Ana Maria")));
    EXPECT_EQ(cell(0, 1), QStringLiteral("Ana Maria"));
    ASSERT_TRUE(table->post().ok());
    EXPECT_EQ(cell(0, 1), QStringLiteral("Ana Maria"));
    EXPECT_EQ(model->rowCount(), 3);
}

TEST_F(DatasetModelTest, FilterReadsTheRowsAgain)
{
    ASSERT_TRUE(table->setFilter(QStringLiteral("[Nome] = 'Caio'")).ok());
    ASSERT_TRUE(table->setFiltered(true).ok());
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(cell(0, 0), QStringLiteral("0003"));
}

TEST_F(DatasetModelTest, DeletedRowLeavesTheGrid)
{
    ASSERT_TRUE(table->deleteRecord().ok());
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(cell(0, 1), QStringLiteral("Bia"));
    EXPECT_EQ(model->currentRow(), 0);
}

class LargeDatasetModelTest : public TableFixture {
protected:
    static QString code(int n) { return QString::number(n).rightJustified(4, QLatin1Char('0')); }
};

TEST_F(LargeDatasetModelTest, ReadsInBatchesAndAlwaysHoldsTheCurrentRow)
{
    const int rows = DatasetModel::kBatch * 2 + 10;
    {
        db::Transaction batch(*table);
        ASSERT_TRUE(batch.status().ok());
        for (int i = 1; i <= rows; ++i)
            add(code(i).toUtf8().constData(), "x");
        ASSERT_TRUE(batch.commit().ok());
    }
    ASSERT_TRUE(table->first().ok());
    DataSource source(table.get());
    DatasetModel model(&source);
    EXPECT_EQ(model.rowCount(), DatasetModel::kBatch);
    EXPECT_TRUE(model.canFetchMore());

    ASSERT_TRUE(table->last().ok());
    EXPECT_EQ(model.rowCount(), rows);
    EXPECT_EQ(model.currentRow(), rows - 1);
    EXPECT_FALSE(model.canFetchMore());
    EXPECT_EQ(value("Codigo"), code(rows));
}

TEST_F(LargeDatasetModelTest, TwoGridsOnOneDatasetDoNotBounce)
{
    add("0001", "Ana");
    add("0002", "Bia");
    DataSource source(table.get());
    DatasetModel first(&source);
    DatasetModel second(&source);
    ASSERT_TRUE(table->setFilter(QStringLiteral("[Nome] = 'Bia'")).ok());
    ASSERT_TRUE(table->setFiltered(true).ok());
    EXPECT_EQ(first.rowCount(), 1);
    EXPECT_EQ(second.rowCount(), 1);
}

} // namespace
