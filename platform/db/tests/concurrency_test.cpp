// Several processes on one folder: simultaneous writers lose no row, and a writer
// killed in the middle of its work leaves the table sound with every committed row.
#include "platform/db/table.h"
#include "platform/db/transaction.h"

#include "dbfixture.h"

#include <csignal>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::db;
using namespace platform::db::fixtures;

namespace {

// Forks children that run writer() on one shared table file, and examines the table in the parent
// only after they have ended. Each row carries its writer's origin and a running Seq beside the
// autoincrement ID, so a lost or doubly numbered row shows up. In the kill test a pipe also brings
// back the Seq of each committed row, to be compared with what the file holds. A writer that fails
// ends with an exit code from 10 to 15 that tells which step failed.
class ConcurrencyTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        TableDef def;
        def.fields = {kind("ID", FieldKind::AutoIncrement), text("Origem", 10), kind("Seq", FieldKind::Integer)};
        def.indexes = {primary("ID"), secondary("ORIGEM SEQ", "Origem;Seq")};
        create("LANC.DB", def);
    }

    /// Child process body: its own session and table (nothing crosses the fork).
    /// `report` (a pipe, or -1) receives the Seq of each committed row.
    [[noreturn]] void writer(const char *origin, int rows, int batch, int report)
    {
        Session session;
        Table t(&session);
        t.setDatabaseName(folder());
        // The file was created as LANC.DB, so opening it depends on names being matched without
        // regard to case.
        t.setTableName(S("lanc.db"));
        // _exit is used because the child is a copy of the test runner and must not run its exit
        // handlers or flush its buffered output.
        if (!t.open().ok())
            _exit(10);
        // A negative `rows` writes until the process is killed. The inner loop advances `i`, so
        // whole batches are written: 10 rows in batches of 4 would give 12.
        for (int i = 0; rows < 0 || i < rows;) {
            std::unique_ptr<Transaction> tx;
            if (batch > 1) {
                tx = std::make_unique<Transaction>(t);
                if (!tx->status().ok())
                    _exit(11);
            }
            const int first = i;
            for (int k = 0; k < std::max(batch, 1); ++k, ++i) {
                if (!t.append().ok() || !t.field(S("Origem")).setValue(S(origin)) || !t.field(S("Seq")).setValue(i))
                    _exit(12);
                if (!t.post().ok())
                    _exit(13);
            }
            if (tx && !tx->commit().ok())
                _exit(14);
            // Reporting comes after the commit, so a Seq in the pipe belongs to a committed row.
            // The other way round, a kill between the two steps would look like a lost row.
            if (report >= 0)
                for (int seq = first; seq < i; ++seq)
                    if (::write(report, &seq, sizeof seq) != sizeof seq)
                        _exit(15);
        }
        _exit(0);
    }
};

TEST_F(ConcurrencyTest, TwoProcessesWritingAtOnceLoseNoRow)
{
    constexpr int kRows = 150;
    std::vector<pid_t> children;
    for (const char *origin : {"A", "B"}) {
        // The parent opens its table only after both children are reaped, since an SQLite
        // connection must not be carried across a fork.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            writer(origin, kRows, 1, -1);
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    auto t = openTable("LANC.DB");
    EXPECT_EQ(t->recordCount(), 2 * kRows);
    std::set<qint64> ids;
    std::map<QString, std::set<qint64>> seqs;
    ASSERT_TRUE(t->first().ok());
    while (!t->eof()) {
        ids.insert(t->field(S("ID")).asInteger());
        seqs[t->field(S("Origem")).asString()].insert(t->field(S("Seq")).asInteger());
        ASSERT_TRUE(t->next().ok());
    }
    EXPECT_EQ(ids.size(), size_t(2 * kRows));
    // 300 distinct IDs with 300 as the highest mean the counter gave no duplicate and, counting
    // from 1, left no gap.
    EXPECT_EQ(*ids.rbegin(), 2 * kRows);
    EXPECT_EQ(seqs[S("A")].size(), size_t(kRows));
    EXPECT_EQ(seqs[S("B")].size(), size_t(kRows));
}

struct KillCase {
    const char *name;
    int batch;  // rows per transaction (1: each post on its own)
};

class KillTest : public ConcurrencyTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillTest, KilledWriterLeavesEveryCommittedRow)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        writer("K", -1, GetParam().batch, fds[1]);
    }
    ::close(fds[1]);
    std::set<int> committed;
    int seq = 0;
    // Waits for 120 distinct rows so the kill lands on a writer in full work; with batches of 25
    // that is partway through the fifth report. If the child ends early, read returns 0 and the
    // loop stops.
    while (committed.size() < 120 && ::read(fds[0], &seq, sizeof seq) == sizeof seq)
        committed.insert(seq);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Shows that the writer was still running when killed and had not left with an error code.
    EXPECT_TRUE(WIFSIGNALED(status));
    // Collects what was reported before the kill. It ends because the parent closed its own write
    // end and the child's went with the process, so read reaches end of file.
    while (::read(fds[0], &seq, sizeof seq) == sizeof seq)
        committed.insert(seq);
    ::close(fds[0]);

    auto verify = TableFile(folder(), S("LANC.DB")).verify();
    ASSERT_TRUE(verify.ok());
    EXPECT_EQ(verify->level, VerifyLevel::NoErrors) << verify->findings.join(S("; ")).toStdString();
    auto t = openTable("LANC.DB", "ORIGEM SEQ");
    std::set<int> stored;
    ASSERT_TRUE(t->first().ok());
    while (!t->eof()) {
        stored.insert(int(t->field(S("Seq")).asInteger()));
        ASSERT_TRUE(t->next().ok());
    }
    // The check goes one way only: the writer may die after a commit but before reporting it, so
    // the file can hold rows that were never reported.
    for (int s : committed)
        EXPECT_TRUE(stored.count(s)) << "row " << s << " was committed and is gone";
    // A batch is all or nothing.
    EXPECT_EQ(stored.size() % size_t(GetParam().batch), 0u);
    // The table still takes rows after the crash.
    add(*t, {{"Origem", "depois"}, {"Seq", 0}});
}

INSTANTIATE_TEST_SUITE_P(Kill, KillTest, ::testing::Values(KillCase{"eachPost", 1}, KillCase{"batchesOf25", 25}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
