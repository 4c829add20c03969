// One transaction over several table files: every file is written, or none is; a
// file joins once however many datasets it has; a group that is not committed
// leaves every file as it was.
#include "platform/db/transactiongroup.h"

#include "platform/db/errors.h"

#include "dbfixture.h"
#include "stoppedwrite.h"

#include <QFile>
#include <QFileInfo>

#include <random>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::db;
using namespace platform::db::fixtures;

namespace {

class TransactionGroupTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        createTables();
        m_previous = setInterruptedWriteNotice([this](const QString &text) { m_notices << text; });
    }
    void TearDown() override { setInterruptedWriteNotice(m_previous); }

    void createTables()
    {
        TableDef def;
        def.fields = {kind("ID", FieldKind::AutoIncrement), text("Nome", 20)};
        def.indexes = {primary("ID")};
        for (const char *f : {"A.DB", "B.DB", "C.DB"})
            create(f, def);
    }

    /// In a child process that stops where `stop` says: one group write of one row
    /// into each of A, B and C, `times` times over.
    template <class Stop>
    int writeInChild(const Stop &stop, int times = 1)
    {
        const pid_t pid = forkProcess();
        if (pid == 0) {
            Session own;
            own.setAlias(QStringLiteral("Dados"), folder());
            std::vector<std::unique_ptr<Table>> tables;
            for (const char *f : {"A.DB", "B.DB", "C.DB"}) {
                tables.push_back(std::make_unique<Table>(&own));
                tables.back()->setDatabaseName(QStringLiteral("Dados"));
                tables.back()->setTableName(S(f));
                if (!tables.back()->open())
                    ::_exit(3);
            }
            stop();
            for (int i = 0; i < times; ++i) {
                TransactionGroup group;
                for (auto &t : tables) {
                    if (!group.add(t->connection()) || !t->append() || !t->field(S("Nome")).setValue(S("linha"))
                        || !t->post())
                        ::_exit(4);
                }
                if (!group.commit())
                    ::_exit(5);
            }
            ::_exit(0);
        }
        return pid;
    }

    QStringList m_notices;
    InterruptedWriteNotice m_previous;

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

TEST_F(TransactionGroupTest, AStopBetweenCommitsIsUndoneOrCompletedAtTheNextOpenAndTheRetryDoublesNothing)
{
    // Stopped after the first, the second, and the last file's commit.
    const struct {
        int stopAfter;
        const char *notice;
        qint64 rowsAfterOpen;
    } cases[] = {{1, "foi desfeita", 0}, {2, "foi desfeita", 0}, {3, "está completa", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stopAfter);
        createTables();
        m_notices.clear();
        const int stopAfter = c.stopAfter;
        const pid_t pid = writeInChild([stopAfter] {
            TransactionGroup::setAfterCommitHook([stopAfter](int committed) {
                if (committed == stopAfter)
                    ::_exit(9);
            });
        });
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_EQ(WEXITSTATUS(status), 9);
        EXPECT_TRUE(QFileInfo::exists(folder() + S("/A.DB-grupo")));

        // The next open (any file of the group) finds the stop and says what it did.
        EXPECT_EQ(rowsElsewhere("B.DB"), c.rowsAfterOpen);
        ASSERT_EQ(m_notices.size(), 1);
        EXPECT_TRUE(m_notices[0].contains(S(c.notice))) << m_notices[0].toStdString();
        EXPECT_TRUE(m_notices[0].contains(S("A.DB, B.DB, C.DB"))) << m_notices[0].toStdString();
        for (const char *f : {"A.DB", "C.DB"})
            EXPECT_EQ(rowsElsewhere(f), c.rowsAfterOpen) << f;
        for (const char *left : {"A.DB-grupo", "B.DB-grupo-journal", "C.DB-grupo"})
            EXPECT_FALSE(QFileInfo::exists(folder() + u'/' + S(left))) << left;

        // The user's retry, when told the write was undone, gives one row per file.
        if (c.rowsAfterOpen == 0) {
            const pid_t again = writeInChild([] {});
            ASSERT_EQ(::waitpid(again, &status, 0), again);
            ASSERT_EQ(WEXITSTATUS(status), 0);
        }
        for (const char *f : {"A.DB", "B.DB", "C.DB"})
            EXPECT_EQ(rowsElsewhere(f), 1) << f;
        EXPECT_EQ(m_notices.size(), 1);
    }
}

TEST_F(TransactionGroupTest, AProcessKilledAtRandomLeavesEveryFileWithTheSameWrites)
{
    std::mt19937 random(20261215);
    int midway = 0;
    qint64 before = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        m_notices.clear();
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        // The child tells of every file it commits; the kill falls after a random
        // number of them, however fast the machine writes.
        const int writeEnd = progress[1];
        const pid_t pid = writeInChild(
            [writeEnd] {
                TransactionGroup::setAfterCommitHook([writeEnd](int) { (void)!::write(writeEnd, "c", 1); });
            },
            400);
        ::close(progress[1]);
        const int commits = std::uniform_int_distribution<int>(1, 3 * 400 - 2)(random);
        char byte = 0;
        for (int i = 0; i < commits; ++i)
            ASSERT_EQ(::read(progress[0], &byte, 1), 1);
        ::kill(pid, SIGKILL);
        ::close(progress[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        const qint64 a = rowsElsewhere("A.DB");
        EXPECT_EQ(rowsElsewhere("B.DB"), a);
        EXPECT_EQ(rowsElsewhere("C.DB"), a);
        midway += a > before && a < before + 400;
        before = a;
        for (const char *left : {"A.DB-grupo", "B.DB-grupo", "C.DB-grupo"})
            EXPECT_FALSE(QFileInfo::exists(folder() + u'/' + S(left))) << left;
    }
    // The kills fell while the child was writing.
    EXPECT_GT(midway, 5);
}

TEST_F(TransactionGroupTest, NewTablesAndTheirJournalsTakeTheFolderPermissions)
{
    // A folder shared by the group of the office's users, whatever the creator's umask.
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 02770), 0);
    const mode_t previous = ::umask(022);
    TableDef def;
    def.fields = {text("Nome", 20)};
    create("NOVA.DB", def);
    ::umask(previous);
    struct stat table {};
    ASSERT_EQ(::stat(QFile::encodeName(folder() + S("/NOVA.DB")).constData(), &table), 0);
    EXPECT_EQ(table.st_mode & 0777, 0660u);

    // A journal its first writer left with narrower permissions is widened to the table's.
    const QString journal = folder() + S("/A.DB-journal");
    {
        auto a = openTable("A.DB");
        add(*a, {{"Nome", "um"}});
    }
    ASSERT_TRUE(QFileInfo::exists(journal));
    ASSERT_EQ(::chmod(QFile::encodeName(folder() + S("/A.DB")).constData(), 0664), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(journal).constData(), 0644), 0);
    Session other;
    Table t(&other);
    t.setDatabaseName(folder());
    t.setTableName(S("A.DB"));
    ASSERT_TRUE(t.open().ok());
    struct stat j {};
    ASSERT_EQ(::stat(QFile::encodeName(journal).constData(), &j), 0);
    EXPECT_EQ(j.st_mode & 0777, 0664u);
}

} // namespace
