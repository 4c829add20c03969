// The fixture of the tests in which several workstations share three tables, A, B
// and C, each with a key, an index on the name and one row "antes": the other
// stations run in child processes, and what the user is told, here and there, is
// gathered in one list.
#pragma once

#include "dbfixture.h"
#include "stoppedwrite.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace platform::db::fixtures {

inline const char *const kThreeTables[] = {"A.DB", "B.DB", "C.DB"};

class ThreeTablesFixture : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        ASSERT_TRUE(m_told.isValid());
        m_previous = setInterruptedWriteNotice([this](const QString &text) { m_notices << text; });
    }
    void TearDown() override
    {
        TransactionGroup::setAfterCommitHook({});
        setInterruptedWriteNotice(m_previous);
    }

    /// The three tables, one row "antes" each.
    void createTables()
    {
        TableDef def;
        def.fields = {kind("ID", FieldKind::AutoIncrement), text("Nome", 20)};
        def.indexes = {primary("ID"), secondary("PorNome", "Nome")};
        for (const char *f : kThreeTables) {
            create(f, def);
            auto t = openTable(f);
            add(*t, {{"Nome", "antes"}});
        }
    }

    QString noticesFile() const { return m_told.path() + QStringLiteral("/avisos"); }

    /// Another workstation: `body` in a child process, its notices sent to a file.
    pid_t station(const std::function<int()> &body)
    {
        const pid_t pid = forkProcess();
        if (pid == 0) {
            sendNoticesTo(noticesFile());
            ::_exit(body());
        }
        return pid;
    }

    /// The names in `file` as a fresh open of another station reads them.
    QStringList names(const char *file)
    {
        Session other;
        Table t(&other);
        t.setDatabaseName(folder());
        t.setTableName(S(file));
        EXPECT_TRUE(t.open().ok());
        return walk(t, "Nome");
    }

    /// Every notice: the other stations', then this process's.
    QStringList notices() { return readNotices(noticesFile()) + m_notices; }

    QTemporaryDir m_told;
    QStringList m_notices;
    InterruptedWriteNotice m_previous;
};

} // namespace platform::db::fixtures
