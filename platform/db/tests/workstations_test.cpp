// Several workstations on one table: a row in edit is locked against the others
// (and the lock dies with its process), a post never overwrites a change made since
// the row was read, a failed batch stays failed, restructuring waits until no one
// else has the table open, a rebuild keeps the file's owner and mode and every
// readable row, and a busy writer does not keep the others out. Stations that run
// as different Unix users keep every one of these protections.
#include "platform/db/filelocks.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/db/transaction.h"

#include "dbfixture.h"

#include <QElapsedTimer>

#include <csignal>
#include <ctime>
#include <functional>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::db;
using namespace platform::db::fixtures;

namespace {

constexpr int kWaitMs = 20000;  // bound of every wait on a child

/// A forked child running `body` with its own session; it talks to the test over two
/// pipes, one byte per message. Every wait is bounded; a child left over is killed.
class Child {
public:
    using Body = std::function<int(Child &)>;

    explicit Child(const Body &body)
    {
        int down[2], up[2];
        if (pipe(down) != 0 || pipe(up) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            ::close(down[1]);
            ::close(up[0]);
            m_in = down[0];
            m_out = up[1];
            _exit(body(*this));
        }
        ::close(down[0]);
        ::close(up[1]);
        m_out = down[1];
        m_in = up[0];
    }
    ~Child()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        ::close(m_in);
        ::close(m_out);
    }

    void send(char c) { (void)!::write(m_out, &c, 1); }
    /// The next byte, or 0 on timeout or end of the pipe.
    char receive(int timeoutMs = kWaitMs)
    {
        struct pollfd p {m_in, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return 0;
        char c = 0;
        return ::read(m_in, &c, 1) == 1 ? c : 0;
    }
    /// Waits for the child to end (its pipe closes); its exit status, or -1.
    int finish(int timeoutMs = kWaitMs)
    {
        while (receive(timeoutMs) != 0) {
        }
        int status = 0;
        const pid_t pid = m_pid;
        m_pid = -1;
        if (waitpid(pid, &status, 0) != pid)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void killNow()
    {
        ::kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_in = -1, m_out = -1;
};

/// Checks `condition` until it holds or `timeoutMs` passes; whether it held.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = kWaitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() >= timeoutMs)
            return false;
        struct timespec ts {0, 1000000};
        ::nanosleep(&ts, nullptr);
    }
    return true;
}

class WorkstationsTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        TableDef def;
        def.fields = {kind("ID", FieldKind::AutoIncrement), text("Nome", 20), kind("Valor", FieldKind::Integer)};
        def.indexes = {primary("ID")};
        create("CONTA.DB", def);
        auto t = openTable("CONTA.DB");
        add(*t, {{"Nome", "um"}, {"Valor", 0}});
        add(*t, {{"Nome", "dois"}, {"Valor", 0}});
    }

    /// A table of the child's own session (nothing opened before the fork is used).
    std::unique_ptr<Table> childTable(Session &session)
    {
        auto t = std::make_unique<Table>(&session);
        t->setDatabaseName(folder());
        t->setTableName(S("CONTA.DB"));
        if (!t->open().ok())
            _exit(90);
        return t;
    }
};

TEST_F(WorkstationsTest, RowInEditElsewhereIsLockedUntilPostedAndTheUpdateIsKept)
{
    Child child([&](Child &c) {
        Session session;
        auto t = childTable(session);
        if (!t->edit().ok() || !t->field(S("Valor")).setValue(10))
            return 1;
        c.send('e');
        if (c.receive() != 'p')
            return 2;
        if (!t->post().ok())
            return 3;
        c.send('d');
        return 0;
    });
    ASSERT_EQ(child.receive(), 'e');

    auto t = openTable("CONTA.DB");
    int handlerCalls = 0;
    QString handlerText;
    t->events().onEditError = [&](Dataset &, const Error &e) {
        ++handlerCalls;
        handlerText = e.message;
        return ErrorAction::Fail;
    };
    const Status refused = t->edit();
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(isError(refused.error(), DbErrorCode::RecordLocked));
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_EQ(handlerText, recordLockedText());
    EXPECT_EQ(t->state(), DatasetState::Browse);
    // Another row is free.
    ASSERT_TRUE(t->next().ok());
    ASSERT_TRUE(t->edit().ok());
    ASSERT_TRUE(t->cancel().ok());

    child.send('p');
    ASSERT_EQ(child.receive(), 'd');
    ASSERT_EQ(child.finish(), 0);
    ASSERT_TRUE(t->first().ok());
    ASSERT_TRUE(t->edit().ok());
    EXPECT_EQ(t->field(S("Valor")).asInteger(), 10);  // read afresh under the lock
    ASSERT_TRUE(t->field(S("Valor")).setValue(11));
    ASSERT_TRUE(t->post().ok());
}

TEST_F(WorkstationsTest, LockIsReleasedByCancelCloseAndTheDeathOfItsProcess)
{
    struct Step {
        const char *name;
        char release;  // 'c' cancel, 'x' close, 'k' killed
    };
    for (const Step step : {Step{"cancel", 'c'}, Step{"close", 'x'}, Step{"killed", 'k'}}) {
        SCOPED_TRACE(step.name);
        Child child([&](Child &c) {
            Session session;
            auto t = childTable(session);
            if (!t->edit().ok())
                return 1;
            c.send('e');
            const char what = c.receive();
            if (what == 'c')
                (void)t->cancel();
            else if (what == 'x')
                t->close();
            c.send('r');
            c.receive();  // held until the test ends it
            return 0;
        });
        ASSERT_EQ(child.receive(), 'e');
        auto t = openTable("CONTA.DB");
        ASSERT_TRUE(isError(t->edit().error(), DbErrorCode::RecordLocked));
        // Deleting the row in edit elsewhere is refused too.
        ASSERT_TRUE(isError(t->deleteRecord().error(), DbErrorCode::RecordLocked));
        if (step.release == 'k') {
            child.killNow();
        } else {
            child.send(step.release);
            ASSERT_EQ(child.receive(), 'r');
        }
        EXPECT_TRUE(t->edit().ok());
        EXPECT_TRUE(t->cancel().ok());
    }
}

TEST_F(WorkstationsTest, ProcessesIncrementingOneValueLoseNoUpdate)
{
    constexpr int kEach = 25;
    std::vector<std::unique_ptr<Child>> children;
    for (int n = 0; n < 3; ++n)
        children.push_back(std::make_unique<Child>([&](Child &) {
            Session session;
            auto t = childTable(session);
            // The engine's way: on "record locked", try again.
            t->events().onEditError = [](Dataset &, const Error &e) {
                return isError(e, DbErrorCode::RecordLocked) ? ErrorAction::Retry : ErrorAction::Fail;
            };
            for (int i = 0; i < kEach; ++i) {
                if (!t->first().ok() || !t->edit().ok())
                    return 1;
                if (!t->field(S("Valor")).setValue(t->field(S("Valor")).asInteger() + 1))
                    return 2;
                if (!t->post().ok())
                    return 3;
            }
            return 0;
        }));
    for (auto &c : children)
        EXPECT_EQ(c->finish(), 0);
    auto t = openTable("CONTA.DB");
    EXPECT_EQ(t->field(S("Valor")).asInteger(), 3 * kEach);
}

TEST_F(WorkstationsTest, PostRefusesARowChangedSinceItWasRead)
{
    auto t = openTable("CONTA.DB");
    ASSERT_TRUE(t->edit().ok());
    ASSERT_TRUE(t->field(S("Nome")).setValue(S("meu")));
    // Changed meanwhile by a statement that takes no record lock.
    Query q(&m_session);
    q.setDatabaseName(S("Dados"));
    q.setSql(S("UPDATE \"CONTA.DB\" SET Valor = 7 WHERE ID = 1"));
    ASSERT_TRUE(q.execSql().ok());
    const Status s = t->post();
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(isError(s.error(), DbErrorCode::RecordChanged));
    EXPECT_EQ(s.error().message, recordChangedText());
    ASSERT_TRUE(t->cancel().ok());
    ASSERT_TRUE(t->refresh().ok());
    EXPECT_EQ(t->field(S("Valor")).asInteger(), 7);
    EXPECT_EQ(t->field(S("Nome")).asString(), S("um"));
}

TEST_F(WorkstationsTest, FailedBatchStaysFailedAndWritesNothing)
{
    auto t = openTable("CONTA.DB");
    const qint64 before = t->recordCount();
    auto conn = t->connection();
    Transaction tx(*t);
    ASSERT_TRUE(tx.status().ok());
    // The disk fills up in the middle of the batch.
    auto pages = conn->prepare(S("PRAGMA page_count"));
    ASSERT_TRUE(pages.ok() && pages->step().valueOr(false));
    const qint64 count = pages->column(0).toLongLong();
    pages = conn->prepare(S("SELECT 1"));
    ASSERT_TRUE(conn->exec(S("PRAGMA max_page_count = %1").arg(count + 1)).ok());
    Status failed;
    int posted = 0;
    for (int i = 0; i < 500 && failed.ok(); ++i) {
        ASSERT_TRUE(t->append().ok());
        ASSERT_TRUE(t->field(S("Nome")).setValue(QString(20, QLatin1Char('x'))));
        failed = t->post();
        if (failed.ok())
            ++posted;
    }
    ASSERT_FALSE(failed.ok()) << "the disk never filled";
    ASSERT_TRUE(t->cancel().ok());
    ASSERT_TRUE(conn->exec(S("PRAGMA max_page_count = 1073741823")).ok());
    // Room again: the later posts still report the failure, and so does the commit.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(t->append().ok());
        ASSERT_TRUE(t->field(S("Nome")).setValue(S("depois")));
        EXPECT_FALSE(t->post().ok()) << "post " << i << " after the failure was written";
        ASSERT_TRUE(t->cancel().ok());
    }
    EXPECT_FALSE(tx.commit().ok());
    ASSERT_TRUE(t->refresh().ok());
    EXPECT_EQ(t->recordCount(), before);
    // A new batch works.
    Transaction again(*t);
    ASSERT_TRUE(again.status().ok());
    add(*t, {{"Nome", "novo"}});
    ASSERT_TRUE(again.commit().ok());
    EXPECT_EQ(t->recordCount(), before + 1);
}

TEST_F(WorkstationsTest, RestructureIsRefusedWhileAnotherProcessHasTheTableOpen)
{
    Child child([&](Child &c) {
        Session session;
        auto t = childTable(session);
        c.send('o');
        if (c.receive() != 'c')
            return 1;
        t->close();
        c.send('d');
        c.receive();
        return 0;
    });
    ASSERT_EQ(child.receive(), 'o');
    const TableFile file(folder(), S("CONTA.DB"));
    auto def = file.definition();
    ASSERT_TRUE(def.ok());
    const std::vector<std::pair<const char *, std::function<Status()>>> steps = {
        {"create", [&] { return file.create(*def); }},
        {"rebuild", [&] { return file.rebuild(); }},
        {"addField", [&] { return file.addField(kind("Novo", FieldKind::Integer)); }},
        {"changeField", [&] { return file.changeField(S("Nome"), text("Nome", 30)); }},
        {"dropField", [&] { return file.dropField(S("Valor")); }},
        {"addIndex", [&] { return file.addIndex(secondary("NOME", "Nome")); }},
        {"remove", [&] { return file.remove(); }},
    };
    for (const auto &[name, run] : steps) {
        const Status s = run();
        ASSERT_FALSE(s.ok()) << name;
        EXPECT_TRUE(isError(s.error(), DbErrorCode::TableInUse)) << name << ": " << s.error().text().toStdString();
        EXPECT_EQ(s.error().message, tableInUseText());
    }
    EXPECT_EQ(file.info()->recordCount, 2);
    // This process's own datasets do not stand in the way.
    auto mine = openTable("CONTA.DB");
    child.send('c');
    ASSERT_EQ(child.receive(), 'd');
    mine->close();
    EXPECT_TRUE(file.addField(kind("Novo", FieldKind::Integer)).ok());
    EXPECT_TRUE(file.rebuild().ok());
    child.send('q');
    EXPECT_EQ(child.finish(), 0);
}

TEST_F(WorkstationsTest, RebuildKeepsModeAndStaysUnderOpenDatasets)
{
    const TableFile file(folder(), S("CONTA.DB"));
    ASSERT_EQ(::chmod(QFile::encodeName(file.path()).constData(), 0640), 0);
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(file.path()).constData(), &before), 0);
    auto t = openTable("CONTA.DB");
    ASSERT_TRUE(file.rebuild().ok());
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(file.path()).constData(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // A dataset open across the rebuild still writes into the table.
    add(*t, {{"Nome", "tres"}});
    auto again = openTable("CONTA.DB");
    EXPECT_EQ(again->recordCount(), 3);
}

TEST_F(WorkstationsTest, RebuildSalvagesRowsWhenTheStructureRecordsAreDamaged)
{
    const TableFile file(folder(), S("CONTA.DB"));
    {
        auto c = Connection::open(file.path(), false);
        ASSERT_TRUE(c.ok());
        ASSERT_TRUE((*c)->exec(S("UPDATE _vorn_fields SET name = 'Perdido' WHERE name = 'Nome';"
                                 "INSERT INTO _vorn_indexes VALUES (9, 'X', 'Sumido', 0, 0, 1, 0);"
                                 "DROP TABLE _vorn_counter"))
                        .ok());
    }
    ASSERT_TRUE(file.rebuild().ok());
    auto t = openTable("CONTA.DB");
    EXPECT_EQ(walk(*t, "Nome"), L({"um", "dois"}));
    add(*t, {{"Nome", "tres"}});
    EXPECT_EQ(t->field(S("ID")).asInteger(), 3);
}

TEST_F(WorkstationsTest, OpensAndPostsGetTheirTurnBesideABusyWriter)
{
    Child writer([&](Child &c) {
        Session session;
        auto t = childTable(session);
        c.send('w');
        for (int i = 0;; ++i) {
            if (!t->append().ok() || !t->field(S("Nome")).setValue(S("w")) || !t->post().ok())
                return 1;
            if (i == 20)
                c.send('r');  // writing back to back by now
        }
    });
    ASSERT_EQ(writer.receive(), 'w');
    ASSERT_EQ(writer.receive(), 'r');
    for (int i = 0; i < 10; ++i) {
        Session session;
        Table t(&session);
        t.setDatabaseName(folder());
        t.setTableName(S("CONTA.DB"));
        const Status opened = t.open();
        ASSERT_TRUE(opened.ok()) << opened.error().text().toStdString();
        ASSERT_TRUE(t.append().ok());
        ASSERT_TRUE(t.field(S("Nome")).setValue(S("t")));
        const Status posted = t.post();
        ASSERT_TRUE(posted.ok()) << posted.error().text().toStdString();
    }
    writer.killNow();
    auto t = openTable("CONTA.DB");
    ASSERT_TRUE(t->setFilter(S("[Nome] = 't'")).ok());
    ASSERT_TRUE(t->setFiltered(true).ok());
    EXPECT_EQ(t->recordCount(), 10);
}

TEST_F(WorkstationsTest, WritersWaitingForABusyTableGetItInTheOrderTheyCame)
{
    const QString path = folder() + S("/CONTA.DB");
    // The workstations start before this one writes (a child must not inherit a
    // write in progress).
    std::vector<std::unique_ptr<Child>> writers;
    for (const char *name : {"b", "c", "d"}) {
        writers.push_back(std::make_unique<Child>([&, name](Child &c) {
            Session session;
            auto table = childTable(session);
            c.send('o');
            if (c.receive() != 'g')
                return 1;
            if (!table->append().ok() || !table->field(S("Nome")).setValue(S(name)) || !table->post().ok())
                return 2;
            return 0;
        }));
        ASSERT_EQ(writers.back()->receive(), 'o');
    }
    auto t = openTable("CONTA.DB");
    Transaction tx(*t);
    add(*t, {{"Nome", "primeiro"}});
    // While this one writes, they ask to write one after the other.
    const quint64 drawn = ticketsDrawn(path);
    for (size_t i = 0; i < writers.size(); ++i) {
        writers[i]->send('g');
        ASSERT_TRUE(waitUntil([&] { return ticketsDrawn(path) == drawn + i + 1; }));
    }
    ASSERT_TRUE(tx.commit().ok());
    for (auto &w : writers)
        EXPECT_EQ(w->finish(), 0);
    auto check = openTable("CONTA.DB");
    EXPECT_EQ(walk(*check, "Nome"), L({"um", "dois", "primeiro", "b", "c", "d"}));
}

/// Stations of one office running as two Unix users of one group, on a table the
/// office shares with the group (mode 0664, as an administrator leaves it).
class DifferentUsersTest : public DbFixture {
protected:
    static constexpr gid_t kGroup = 47310;
    static constexpr uid_t kFirst = 47311, kSecond = 47312;

    void SetUp() override
    {
        DbFixture::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to run stations as other users";
        char name[] = "/tmp/vorn-estacoes-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        m_folder = QString::fromLocal8Bit(name);
        ASSERT_EQ(::chown(name, 0, kGroup), 0);
        ASSERT_EQ(::chmod(name, 02770), 0);
        // The first user creates the table (with its usual umask) and its rows.
        Child creator([&](Child &) {
            becomeUser(kFirst);
            TableDef def;
            def.fields = {kind("ID", FieldKind::AutoIncrement), text("Nome", 20)};
            def.indexes = {primary("ID")};
            if (!TableFile(m_folder, S("CONTA.DB")).create(def).ok())
                return 1;
            Session session;
            auto t = table(session);
            add(*t, {{"Nome", "um"}});
            add(*t, {{"Nome", "dois"}});
            return ::testing::Test::HasFailure() ? 2 : 0;
        });
        ASSERT_EQ(creator.finish(), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(m_folder + S("/CONTA.DB")).constData(), 0664), 0);
    }
    void TearDown() override
    {
        if (!m_folder.isEmpty())
            QDir(m_folder).removeRecursively();
        DbFixture::TearDown();
    }

    static void becomeUser(uid_t uid)
    {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(kGroup, kGroup, kGroup) != 0 ||
            ::setresuid(uid, uid, uid) != 0)
            _exit(80);
        ::umask(022);
    }

    std::unique_ptr<Table> table(Session &session, Status *opened = nullptr)
    {
        auto t = std::make_unique<Table>(&session);
        t->setDatabaseName(m_folder);
        t->setTableName(S("CONTA.DB"));
        const Status s = t->open();
        if (opened)
            *opened = s;
        else if (!s.ok())
            _exit(90);
        return t;
    }

    QString m_folder;
};

TEST_F(DifferentUsersTest, TheSecondUserIsLockedOutOfARowAndOutOfMaintenance)
{
    // The first user has a row in edit.
    Child first([&](Child &c) {
        becomeUser(kFirst);
        Session session;
        auto t = table(session);
        if (!t->edit().ok())
            return 1;
        c.send('e');
        c.receive();  // held until the test ends it
        return 0;
    });
    ASSERT_EQ(first.receive(), 'e');
    Child second([&](Child &c) {
        becomeUser(kSecond);
        Session session;
        Status opened;
        auto t = table(session, &opened);
        if (!opened.ok())
            return 1;
        const Status edit = t->edit();
        if (edit.ok())
            return 2;
        if (!isError(edit.error(), DbErrorCode::RecordLocked))
            return 3;
        t->close();
        // Re-creating the table while the first user has it open is refused.
        TableDef def;
        def.fields = {kind("ID", FieldKind::AutoIncrement), text("Nome", 20)};
        const Status recreated = TableFile(m_folder, S("CONTA.DB")).create(def);
        if (recreated.ok())
            return 4;
        if (!isError(recreated.error(), DbErrorCode::TableInUse))
            return 5;
        c.send('d');
        return 0;
    });
    EXPECT_EQ(second.receive(), 'd');
    EXPECT_EQ(second.finish(), 0);
    first.send('x');
    EXPECT_EQ(first.finish(), 0);
    Session session;
    auto t = table(session);
    EXPECT_EQ(t->recordCount(), 2);
}

TEST_F(DifferentUsersTest, ALockFileTheSecondUserCannotUseIsAnErrorNotASilentPass)
{
    // The lock file is still the first user's alone (0644): the second user, who may
    // write the table, is told so instead of working without locks.
    ASSERT_EQ(::chmod(QFile::encodeName(lockFilePath(m_folder + S("/CONTA.DB"))).constData(), 0644), 0);
    Child second([&](Child &) {
        becomeUser(kSecond);
        Session session;
        Status opened;
        auto t = table(session, &opened);
        if (opened.ok())
            return 1;
        if (!isError(opened.error(), DbErrorCode::LockUnavailable))
            return 2;
        TableDef def;
        def.fields = {kind("ID", FieldKind::AutoIncrement)};
        const Status recreated = TableFile(m_folder, S("CONTA.DB")).create(def);
        return !recreated.ok() && isError(recreated.error(), DbErrorCode::LockUnavailable) ? 0 : 3;
    });
    EXPECT_EQ(second.finish(), 0);
    // Once the owner of the lock file opens the table, the file gets the table's
    // permissions and the second user works with locks.
    Child first([&](Child &) {
        becomeUser(kFirst);
        Session session;
        auto t = table(session);
        return 0;
    });
    EXPECT_EQ(first.finish(), 0);
    Child again([&](Child &) {
        becomeUser(kSecond);
        Session session;
        Status opened;
        auto t = table(session, &opened);
        return opened.ok() && t->recordCount() == 2 ? 0 : 1;
    });
    EXPECT_EQ(again.finish(), 0);
}

TEST_F(DifferentUsersTest, AJournalLeftByTheOtherUserBeforeTheGroupGotTheTableDoesNotStopWrites)
{
    // The journal the first user's writes left is still theirs alone (0644, as it was
    // before the administrator gave the group the table): the second user, who may
    // write the table, writes at once, without waiting for the first to open it.
    const QByteArray journal = QFile::encodeName(m_folder + S("/CONTA.DB-journal"));
    ASSERT_EQ(::access(journal.constData(), F_OK), 0);
    ASSERT_EQ(::chown(journal.constData(), kFirst, kFirst), 0);
    ASSERT_EQ(::chmod(journal.constData(), 0644), 0);
    Child second([&](Child &) {
        becomeUser(kSecond);
        Session session;
        auto t = table(session);
        add(*t, {{"Nome", "tres"}});
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(second.finish(), 0);
    struct stat st {};
    ASSERT_EQ(::stat(journal.constData(), &st), 0);
    EXPECT_EQ(st.st_gid, kGroup);
    EXPECT_EQ(st.st_mode & 0060, 0060u);
    Child first([&](Child &) {
        becomeUser(kFirst);
        Session session;
        auto t = table(session);
        add(*t, {{"Nome", "quatro"}});
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(first.finish(), 0);
    Session session;
    auto t = table(session);
    EXPECT_EQ(walk(*t, "Nome"), L({"um", "dois", "tres", "quatro"}));
}

TEST_F(DifferentUsersTest, AJournalWithPagesToPutBackIsLeftForItsOwner)
{
    // The first user stopped in the middle of a write: their journal holds the pages
    // as they were. The second user cannot play it back nor take it over; the
    // first user's next open puts the rows back as they were.
    Child stopped([&](Child &) {
        becomeUser(kFirst);
        Session session;
        auto t = table(session);
        Transaction tx(*t);
        if (!tx.status().ok())
            return 1;
        for (int i = 0; i < 50; ++i)
            add(*t, {{"Nome", "perdido"}});
        if (!t->connection()->prepareCommit().ok())
            return 2;
        _exit(0);  // killed before the commit
    });
    ASSERT_EQ(stopped.finish(), 0);
    const QByteArray journal = QFile::encodeName(m_folder + S("/CONTA.DB-journal"));
    ASSERT_EQ(::chmod(journal.constData(), 0644), 0);
    Child second([&](Child &) {
        becomeUser(kSecond);
        Session session;
        Status opened;
        auto t = table(session, &opened);
        if (opened.ok() && t->append().ok() && t->post().ok())
            return 1;
        return 0;
    });
    EXPECT_EQ(second.finish(), 0);
    Child first([&](Child &) {
        becomeUser(kFirst);
        Session session;
        auto t = table(session);
        return walk(*t, "Nome") == L({"um", "dois"}) ? 0 : 1;
    });
    EXPECT_EQ(first.finish(), 0);
}

TEST_F(DifferentUsersTest, ANewFolderAndTheTablesOneUserMakesInItAreWrittenByTheOther)
{
    // The first user (umask 022) makes a new exercise folder, a company folder in it
    // and the company's table with a row: the second user writes the table, and makes
    // a table of their own in the same folder that the first user writes in turn.
    const QString company = m_folder + S("/2026/0001");
    TableDef def;
    def.fields = {kind("ID", FieldKind::AutoIncrement), text("Nome", 20)};
    def.indexes = {primary("ID")};
    auto write = [&](const char *file, const char *name) {
        Session session;
        Table t(&session);
        t.setDatabaseName(company);
        t.setTableName(S(file));
        if (!t.open().ok())
            return false;
        add(t, {{"Nome", name}});
        return !::testing::Test::HasFailure();
    };
    Child first([&](Child &) {
        becomeUser(kFirst);
        if (!TableFile(company, S("FECH0001.DB")).create(def).ok())
            return 1;
        return write("FECH0001.DB", "primeiro") ? 0 : 2;
    });
    ASSERT_EQ(first.finish(), 0);
    Child second([&](Child &) {
        becomeUser(kSecond);
        if (!write("FECH0001.DB", "segundo"))
            return 1;
        if (!TableFile(company, S("PAGA0001.DB")).create(def).ok())
            return 2;
        return write("PAGA0001.DB", "segundo") ? 0 : 3;
    });
    EXPECT_EQ(second.finish(), 0);
    Child again([&](Child &) {
        becomeUser(kFirst);
        return write("PAGA0001.DB", "primeiro") ? 0 : 1;
    });
    EXPECT_EQ(again.finish(), 0);
    for (const char *folder : {"/2026", "/2026/0001"}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(m_folder + S(folder)).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07070, 02070u) << folder;
    }
    Session session;
    Table t(&session);
    t.setDatabaseName(company);
    t.setTableName(S("FECH0001.DB"));
    ASSERT_TRUE(t.open().ok());
    EXPECT_EQ(walk(t, "Nome"), L({"primeiro", "segundo"}));
}

} // namespace
