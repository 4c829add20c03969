// Item model over a dataset: paged reading in index order, following the dataset's
// changes and current row, and silence while controls are disabled.
#include "platform/db/datasetmodel.h"
#include "platform/db/transaction.h"

#include "dbfixture.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QSignalSpy>

using namespace platform::db;
using namespace platform::db::testing;

namespace {

// Exercises an item model laid over a Table of 600 rows. SetUp adds the rows in descending name
// order, opens them through the NOME index and leaves the cursor on the first one, so index order
// can be told from insertion order. Each test builds its own model on that table, acts on one side
// and checks rows, current row or signals on the other.
class DatasetModelTest : public DbFixture {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "platform_db_ui_test";
        static char *argv[] = {name, nullptr};
        // Qt allows one application object per process, and QApplication keeps using argc and argv
        // after construction, hence the statics.
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
    void SetUp() override
    {
        DbFixture::SetUp();
        TableDef def;
        def.fields = {kind("ID", FieldKind::AutoIncrement), text("Nome", 10), kind("Valor", FieldKind::Money)};
        def.indexes = {primary("ID"), secondary("NOME", "Nome")};
        create("ITENS.DB", def);
        m_table = openTable("ITENS.DB", "NOME");
        Transaction tx(*m_table);
        // Row i is named N(599 - i) with value i * 0.5, so the last one added is N000 with 299.5.
        for (int i = 0; i < 600; ++i)
            add(*m_table, {{"Nome", QStringLiteral("N%1").arg(599 - i, 3, 10, QLatin1Char('0'))}, {"Valor", i * 0.5}});
        ASSERT_TRUE(tx.commit().ok());
        ASSERT_TRUE(m_table->first().ok());
    }
    std::unique_ptr<Table> m_table;
};

TEST_F(DatasetModelTest, ReadsPagesInIndexOrder)
{
    DatasetModel model(m_table.get());
    // The first page is counted before the tester is attached, because the tester's own probing
    // may fetch more rows.
    EXPECT_EQ(model.rowCount(), 256);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), S("Nome"));
    while (model.canFetchMore({}))
        model.fetchMore({});
    ASSERT_EQ(model.rowCount(), 600);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), S("N000"));
    EXPECT_EQ(model.data(model.index(599, 1)).toString(), S("N599"));
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), S("299,5"));
}

TEST_F(DatasetModelTest, FollowsPostsAndTheCurrentRow)
{
    DatasetModel model(m_table.get());
    QSignalSpy current(&model, &DatasetModel::currentRowChanged);
    ASSERT_TRUE(m_table->next().ok());
    ASSERT_FALSE(current.isEmpty());
    EXPECT_EQ(current.last().at(0).toInt(), 1);
    ASSERT_TRUE(model.setCurrentRow(5).ok());
    EXPECT_EQ(m_table->field(S("Nome")).asString(), S("N005"));
    ASSERT_TRUE(m_table->edit().ok());
    ASSERT_TRUE(m_table->field(S("Valor")).setValue(1.25));
    EXPECT_EQ(model.data(model.index(5, 2)).toString(), S("1,25"));  // shown while typing
    // The edit of row 5 is still open here. A000 sorts before N000, so the new row becomes row 0
    // and the current one.
    add(*m_table, {{"Nome", "A000"}});
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), S("A000"));
    EXPECT_EQ(model.currentRow(), 0);
}

TEST_F(DatasetModelTest, QuietWhileControlsAreDisabled)
{
    DatasetModel model(m_table.get());
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    m_table->disableControls();
    add(*m_table, {{"Nome", "A000"}});
    EXPECT_EQ(resets.count(), 0);
    m_table->enableControls();
    // The insert made while disabled shows up as a single reset on enabling.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), S("A000"));
}

} // namespace
