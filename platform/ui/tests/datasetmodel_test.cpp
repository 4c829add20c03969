// The grid model: rows and columns of the dataset's view, the current row kept in
// step both ways, and the edited row shown as it changes.
#include "platform/ui/datasetmodel.h"
#include "qtprint.h"
#include "tablefixture.h"

#include "platform/db/transaction.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace platform;
using namespace platform::ui;

namespace {

// A model with the given columns over the fixture's table, from its first row.
class ModelFixture : public TableFixture {
protected:
    void openModel(const QList<DatasetModel::Column> &columns)
    {
        ASSERT_TRUE(table->first().ok());
        source = std::make_unique<DataSource>(table.get());
        model = std::make_unique<DatasetModel>(source.get());
        model->setColumns(columns);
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

class DatasetModelTest : public ModelFixture {
protected:
    void SetUp() override
    {
        TableFixture::SetUp();
        add("0002", "Bia", {}, 10.5);
        add("0001", "Ana", QDate(2010, 1, 31), 1234.5);
        add("0003", "Caio");
        openModel({{QStringLiteral("Codigo"), QStringLiteral("Código")}, {QStringLiteral("Nome"), {}},
                   {QStringLiteral("Valor"), QStringLiteral("Valor")}});
    }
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

TEST_F(DatasetModelTest, CalculatedColumnIsReadThroughTheDatasetAndLeavesItWhereItWas)
{
    model.reset();
    table->close();
    ASSERT_TRUE(table->addCalculatedField({QStringLiteral("Dobro"), db::FieldKind::Money, 0}).ok());
    table->events().onCalcFields = [](db::Dataset &d) {
        d.field(QStringLiteral("Dobro")).setAsFloat(d.field(QStringLiteral("Valor")).asFloat() * 2);
        return Status();
    };
    ASSERT_TRUE(table->open().ok());
    ASSERT_TRUE(table->first().ok());
    ASSERT_TRUE(table->next().ok());
    model = std::make_unique<DatasetModel>(source.get());
    model->setColumns({{QStringLiteral("Codigo"), {}}, {QStringLiteral("Dobro"), {}}});
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(cell(0, 1), QStringLiteral("2469"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("21"));
    EXPECT_EQ(value("Codigo"), QStringLiteral("0002"));
    EXPECT_EQ(model->currentRow(), 1);

    // A second grid walking the same dataset must not set the first one reading again.
    DatasetModel second(source.get());
    second.setColumns({{QStringLiteral("Codigo"), {}}, {QStringLiteral("Dobro"), {}}});
    ASSERT_TRUE(table->setFilter(QStringLiteral("[Nome] = 'Bia'")).ok());
    ASSERT_TRUE(table->setFiltered(true).ok());
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(second.rowCount(), 1);
}

// A table larger than one batch, added in reverse of its key (0001..0600) so that
// the index order shows; key 0000 is left for a row that goes first.
class PagedDatasetModelTest : public ModelFixture {
protected:
    static constexpr int kRows = 600;

    void SetUp() override
    {
        TableFixture::SetUp();
        db::Transaction batch(*table);
        ASSERT_TRUE(batch.status().ok());
        for (int i = 0; i < kRows; ++i) {
            const QByteArray code = QByteArray::number(kRows - i).rightJustified(4, '0');
            const QByteArray name = "N" + QByteArray::number(kRows - 1 - i).rightJustified(3, '0');
            add(code.constData(), name.constData(), {}, i * 0.5);
        }
        ASSERT_TRUE(batch.commit().ok());
        openModel({{QStringLiteral("Codigo"), {}}, {QStringLiteral("Nome"), {}}, {QStringLiteral("Valor"), {}}});
    }
};

TEST_F(PagedDatasetModelTest, ReadsPagesInIndexOrder)
{
    int scrolls = 0;
    table->events().afterScroll = [&scrolls](db::Dataset &) -> Status {
        ++scrolls;
        return {};
    };
    EXPECT_EQ(model->rowCount(), DatasetModel::kBatch);
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    while (model->canFetchMore())
        model->fetchMore();
    ASSERT_EQ(model->rowCount(), kRows);
    EXPECT_EQ(cell(0, 1), QStringLiteral("N000"));
    EXPECT_EQ(cell(kRows - 1, 1), QStringLiteral("N599"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("299,5"));
    EXPECT_EQ(value("Nome"), QStringLiteral("N000"));  // reading did not move the dataset
    EXPECT_EQ(scrolls, 0);
    table->events().afterScroll = {};
}

TEST_F(PagedDatasetModelTest, FollowsPostsAndTheCurrentRow)
{
    QSignalSpy current(model.get(), &DatasetModel::currentRowChanged);
    ASSERT_TRUE(table->next().ok());
    ASSERT_FALSE(current.isEmpty());
    EXPECT_EQ(current.last().at(0).toInt(), 1);
    ASSERT_TRUE(model->setCurrentRow(5).ok());
    EXPECT_EQ(value("Nome"), QStringLiteral("N005"));
    ASSERT_TRUE(table->edit().ok());
    ASSERT_TRUE(table->field(QStringLiteral("Valor")).setAsFloat(1.25));
    EXPECT_EQ(cell(5, 2), QStringLiteral("1,25"));  // shown while typing
    add("0000", "A000");
    EXPECT_EQ(cell(0, 1), QStringLiteral("A000"));
    EXPECT_EQ(model->currentRow(), 0);
}

TEST_F(PagedDatasetModelTest, QuietWhileControlsAreDisabled)
{
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    table->disableControls();
    add("0000", "A000");
    EXPECT_EQ(resets.count(), 0);
    table->enableControls();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(cell(0, 1), QStringLiteral("A000"));
}

} // namespace
