// One transaction over several table files: every file is written, or none is; a
// file joins once however many datasets it has; a group that is not committed
// leaves every file as it was.
#include "platform/db/transactiongroup.h"

#include "platform/db/errors.h"

#include "dbfixture.h"

using namespace platform::db;
using namespace platform::db::fixtures;

namespace {

class TransactionGroupTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        TableDef def;
        def.fields = {kind("ID", FieldKind::AutoIncrement), text("Nome", 20)};
        def.indexes = {primary("ID")};
        create("A.DB", def);
        create("B.DB", def);
    }

    /// Rows of `file` as another station sees them.
    qint64 rowsElsewhere(const char *file)
    {
        Session other;
        Table t(&other);
        t.setDatabaseName(folder());
        t.setTableName(S(file));
        EXPECT_TRUE(t.open().ok());
        return t.recordCount();
    }
};

TEST_F(TransactionGroupTest, CommitWritesEveryFileAndRollbackNone)
{
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        auto a = openTable("A.DB");
        auto b = openTable("B.DB");
        auto again = openTable("B.DB");
        const qint64 beforeA = rowsElsewhere("A.DB"), beforeB = rowsElsewhere("B.DB");
        {
            TransactionGroup group;
            ASSERT_TRUE(group.add(a->connection()).ok());
            ASSERT_TRUE(group.add(b->connection()).ok());
            ASSERT_TRUE(group.add(again->connection()).ok());
            EXPECT_EQ(group.files().size(), 2);
            add(*a, {{"Nome", "um"}});
            add(*b, {{"Nome", "dois"}});
            add(*again, {{"Nome", "tres"}});
            if (commit) {
                ASSERT_TRUE(group.commit().ok());
                EXPECT_EQ(group.written(), group.files());
            }
        }
        EXPECT_EQ(rowsElsewhere("A.DB"), beforeA + (commit ? 1 : 0));
        EXPECT_EQ(rowsElsewhere("B.DB"), beforeB + (commit ? 2 : 0));
    }
}

TEST_F(TransactionGroupTest, AFailedBatchInOneFileWritesNoFile)
{
    auto a = openTable("A.DB");
    auto b = openTable("B.DB");
    TransactionGroup group;
    ASSERT_TRUE(group.add(a->connection()).ok());
    ASSERT_TRUE(group.add(b->connection()).ok());
    add(*a, {{"Nome", "um"}});
    add(*b, {{"Nome", "dois"}});
    // A write of the second file failed so that its batch cannot be trusted.
    b->connection()->noteWriteFailure(dbError(DbErrorCode::SqlError, S("disk I/O error"), b->connection()->path()));
    const Status s = group.commit();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().message, S("disk I/O error"));
    EXPECT_TRUE(group.written().isEmpty());
    EXPECT_EQ(rowsElsewhere("A.DB"), 0);
    EXPECT_EQ(rowsElsewhere("B.DB"), 0);
}

} // namespace
