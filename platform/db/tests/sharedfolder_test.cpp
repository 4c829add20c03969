// Writes into a shared data folder by every way a table is written, while another
// workstation's group write over the same tables is still committing or stopped
// between its commits: a write through local SQL waits for the group (or runs the
// recovery of a dead one first), as a write through a table does; and the notice
// of a recovery stays kept until the user of the station that ran it has seen it.
#include "platform/db/filelocks.h"
#include "platform/db/query.h"
#include "platform/db/transactiongroup.h"

#include "threetables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <poll.h>

using namespace platform::db;
using namespace platform::db::fixtures;

namespace {

class SharedFolderTest : public ThreeTablesFixture {
protected:
    /// The three tables made anew in an empty folder; no notice told yet.
    void freshTables()
    {
        QDir(folder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder()));
        m_notices.clear();
        QFile::remove(noticesFile());
        createTables();
    }

    QString path(const char *file) const { return folder() + u'/' + S(file); }

    /// In a station: a group write of a row "grupo" into A, B and C.
    int groupWrite()
    {
        Session own;
        std::vector<std::unique_ptr<Table>> tables;
        TransactionGroup group;
        for (const char *f : kThreeTables) {
            tables.push_back(std::make_unique<Table>(&own));
            Table &t = *tables.back();
            t.setDatabaseName(folder());
            t.setTableName(S(f));
            if (!t.open() || !group.add(t.connection()) || !t.append() || !t.field(S("Nome")).setValue(S("grupo"))
                || !t.post())
                return 4;
        }
        return group.commit() ? 0 : 5;
    }

};

/// True once `pid` has ended (without reaping it), waiting up to `ms`.
bool endsWithin(pid_t pid, int ms)
{
    siginfo_t info {};
    for (int waited = 0; waited < ms; ++waited) {
        if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
            return true;
        ::poll(nullptr, 0, 1);
    }
    return false;
}

TEST_F(SharedFolderTest, ALocalSqlWriteWaitsForAGroupStillCommittingItsTableAndTheGroupIsUndoneWhole)
{
    // One station's group write has committed A and is still committing B and C
    // (its record beside the files) when another station updates A through local
    // SQL; then the group's program dies.
    freshTables();
    ProcessSignal committedA, die;
    const pid_t group = station([&] {
        TransactionGroup::setAfterCommitHook([&](int committed) {
            if (committed == 1) {
                committedA.give();
                (void)die.await();
                ::_exit(kStoppedExitCode);
            }
        });
        return groupWrite();
    });
    ASSERT_TRUE(committedA.await());
    const quint64 ticketsBefore = ticketsDrawn(path("A.DB"));
    const pid_t sql = station([&] {
        Session own;
        Query q(&own);
        q.setDatabaseName(folder());
        q.setSql(S("UPDATE \"A.DB\" SET Nome = 'sql' WHERE Nome = 'antes'"));
        const auto changed = q.execSql();
        return changed && *changed == 1 ? 0 : 6;
    });
    // The update either went through at once, or asked for its turn on A and waits.
    while (ticketsDrawn(path("A.DB")) == ticketsBefore && !endsWithin(sql, 1)) {
    }
    die.give();
    ASSERT_EQ(childExitStatus(group), kStoppedExitCode);
    ASSERT_EQ(childExitStatus(sql), 0);

    // The group undone in every file, the update made after it, the user told once.
    EXPECT_EQ(names("A.DB"), L({"sql"}));
    EXPECT_EQ(names("B.DB"), L({"antes"}));
    EXPECT_EQ(names("C.DB"), L({"antes"}));
    for (const char *f : kThreeTables)
        EXPECT_EQ(integrityCheck(path(f)), "ok") << f;
    const QStringList told = notices();
    ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
    EXPECT_TRUE(told[0].contains(S("foi desfeita: nada dela ficou gravado"))) << told[0].toStdString();
}

TEST_F(SharedFolderTest, ARecoveryNoticeIsKeptUntilTheStationThatQueuedItHasShownIt)
{
    // A group write stops after its first commit; a station whose program shows
    // notices from its event loop opens A, runs the recovery and queues the box;
    // a third station opens A meanwhile; then the second station dies, before or
    // after its box was shown, and the third writes into B.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown before the station died" : "the station died with the box queued");
        freshTables();
        const pid_t stopped = station([this] {
            stopAfterCommit(1);
            return groupWrite();
        });
        ASSERT_EQ(childExitStatus(stopped), kStoppedExitCode);
        ProcessSignal queued, go;
        const pid_t recovering = station([&] {
            int argc = 1;
            char name[] = "estacao";
            char *argv[] = {name, nullptr};
            QCoreApplication app(argc, argv);
            showInterruptedWriteNoticesOnceRunning([this](const QString &text) {
                QFile f(noticesFile());
                if (f.open(QIODevice::Append))
                    f.write(text.toUtf8() + kNoticeSeparator);
            });
            Session own;
            Table t(&own);
            t.setDatabaseName(folder());
            t.setTableName(S("A.DB"));
            if (!t.open())
                return 3;
            queued.give();
            if (!go.await())
                return 4;
            if (shown)
                QCoreApplication::processEvents();
            ::_exit(0);  // killed right there
        });
        ASSERT_TRUE(queued.await());
        // While the box waits to be shown, no one else tells the same notice.
        EXPECT_EQ(names("A.DB"), L({"antes"}));
        EXPECT_TRUE(notices().isEmpty()) << notices().join(u'|').toStdString();
        go.give();
        ASSERT_EQ(childExitStatus(recovering), 0);

        auto b = openTable("B.DB");
        add(*b, {{"Nome", "depois"}});
        EXPECT_EQ(names("A.DB"), L({"antes"}));
        EXPECT_EQ(names("B.DB"), L({"antes", "depois"}));
        EXPECT_EQ(names("C.DB"), L({"antes"}));
        const QStringList told = notices();
        ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
        EXPECT_TRUE(told[0].contains(S("foi desfeita: nada dela ficou gravado"))) << told[0].toStdString();
        for (const char *f : kThreeTables)
            EXPECT_FALSE(QFile::exists(path(f) + S("-grupo-aviso"))) << f;
    }
}

} // namespace
