// A group write over several table files stopped between its commits, on a folder
// other workstations share: their writes after the stop are never lost or reverted,
// no index is left out of step with its table, a half write is never called
// complete, and the user is told what stayed, even when the recovery itself stops.
#include "platform/db/transactiongroup.h"

#include "threetables.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

using namespace platform::db;
using namespace platform::db::fixtures;

namespace {

class GroupRecoveryTest : public ThreeTablesFixture {
protected:
    /// One group write of a row "grupo" into A, B and C, stopped after `stopAfter` commits.
    pid_t stoppedGroup(int stopAfter)
    {
        return station([this, stopAfter] {
            Session own;
            own.setAlias(QStringLiteral("Dados"), folder());
            std::vector<std::unique_ptr<Table>> tables;
            TransactionGroup group;
            for (const char *f : kThreeTables) {
                tables.push_back(std::make_unique<Table>(&own));
                tables.back()->setDatabaseName(QStringLiteral("Dados"));
                tables.back()->setTableName(S(f));
                if (!tables.back()->open() || !group.add(tables.back()->connection()) || !tables.back()->append()
                    || !tables.back()->field(S("Nome")).setValue(S("grupo")) || !tables.back()->post())
                    return 4;
            }
            stopAfterCommit(stopAfter);
            return group.commit() ? 0 : 5;
        });
    }

    std::string integrity(const char *file) { return integrityCheck(folder() + u'/' + S(file)); }

    /// Nothing of the record or of a notice is left beside any file.
    void expectNothingLeft()
    {
        for (const char *f : kThreeTables)
            for (const char *suffix : {"-grupo", "-grupo-journal", "-grupo-aviso"})
                EXPECT_FALSE(QFileInfo::exists(folder() + u'/' + S(f) + S(suffix))) << f << suffix;
    }

};

/// The other station's write: a new row, or an edit of the row "antes" (indexed field).
enum class Write { Insert, Edit };

Status writeOnce(Table &t, Write how)
{
    if (how == Write::Insert) {
        if (Status s = t.append(); !s)
            return s;
        if (!t.field(S("Nome")).setValue(S("outra")))
            return t.lastError();
    } else {
        if (Status s = t.first(); !s)
            return s;
        if (Status s = t.edit(); !s)
            return s;
        if (!t.field(S("Nome")).setValue(S("editada")))
            return t.lastError();
    }
    return t.post();
}

TEST_F(GroupRecoveryTest, AnotherStationsWriteAfterTheStopIsNeverLostAndTheGroupIsWholeOrNone)
{
    // The group stopped after each of its commits; the other station, with the three
    // tables open (and read) from before the stop, writes one file: first of anyone,
    // or after it read the files as the stop left them and a third station wrote
    // the same file.
    int cases = 0;
    for (const int stopAfter : {1, 2, 3})
        for (const Write how : {Write::Insert, Write::Edit})
            for (const bool thirdFirst : {false, true})
                for (const char *target : kThreeTables) {
                    SCOPED_TRACE(testing::Message() << "stopped after " << stopAfter << ", "
                                                    << (how == Write::Insert ? "insert" : "edit") << " into "
                                                    << target << (thirdFirst ? ", a third station first" : ""));
                    ++cases;
                    createTables();
                    m_notices.clear();
                    QFile::remove(m_told.path() + QStringLiteral("/avisos"));
                    ProcessSignal ready, readAfter, go;
                    const pid_t other = station([&]() -> int {
                        Session own;
                        own.setAlias(QStringLiteral("Dados"), folder());
                        std::vector<std::unique_ptr<Table>> tables;
                        for (const char *f : kThreeTables) {
                            tables.push_back(std::make_unique<Table>(&own));
                            tables.back()->setDatabaseName(QStringLiteral("Dados"));
                            tables.back()->setTableName(S(f));
                            if (!tables.back()->open() || tables.back()->recordCount() != 1)
                                return 3;
                        }
                        ready.give();
                        if (!readAfter.await())
                            return 4;
                        // Its connections read every page as the stop left them.
                        if (thirdFirst)
                            for (auto &t : tables) {
                                auto read = t->connection()->prepare(S("SELECT Nome FROM data ORDER BY Nome"));
                                if (!read)
                                    return 5;
                                while (true) {
                                    auto row = read->step();
                                    if (!row)
                                        return 5;
                                    if (!*row)
                                        break;
                                }
                            }
                        ready.give();
                        if (!go.await())
                            return 4;
                        Table &t = *tables[std::size_t(std::find_if(std::begin(kThreeTables), std::end(kThreeTables),
                                                                    [&](const char *f) {
                                                                        return S(f) == S(target);
                                                                    })
                                                       - std::begin(kThreeTables))];
                        return writeOnce(t, how) ? 0 : 6;
                    });
                    ASSERT_TRUE(ready.await());
                    ASSERT_EQ(childExitStatus(stoppedGroup(stopAfter)), kStoppedExitCode);
                    readAfter.give();
                    ASSERT_TRUE(ready.await());
                    if (thirdFirst) {
                        auto t = openTable(target);
                        add(*t, {{"Nome", "terceira"}});
                    }
                    go.give();
                    ASSERT_EQ(childExitStatus(other), 0);

                    const int group = stopAfter == 3 ? 1 : 0;
                    for (const char *f : kThreeTables) {
                        EXPECT_EQ(integrity(f), "ok") << f;
                        const QStringList rows = names(f);
                        EXPECT_EQ(rows.count(S("grupo")), group) << f << ": " << rows.join(u',').toStdString();
                        const bool written = S(f) == S(target);
                        EXPECT_EQ(rows.count(S("outra")), written && how == Write::Insert ? 1 : 0) << f;
                        EXPECT_EQ(rows.count(S("editada")), written && how == Write::Edit ? 1 : 0) << f;
                        EXPECT_EQ(rows.count(S("antes")), written && how == Write::Edit ? 0 : 1) << f;
                        EXPECT_EQ(rows.count(S("terceira")), written && thirdFirst ? 1 : 0) << f;
                    }
                    const QStringList told = notices();
                    ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
                    EXPECT_TRUE(told[0].contains(S("A.DB, B.DB, C.DB"))) << told[0].toStdString();
                    EXPECT_TRUE(told[0].contains(group ? S("está completa") : S("foi desfeita: nada dela ficou gravado")))
                        << told[0].toStdString();
                    expectNothingLeft();
                }
    EXPECT_EQ(cases, 36);
}

TEST_F(GroupRecoveryTest, ARecoveryStoppedAtAnyStepStillTellsTheUserAtTheNextOpen)
{
    for (const int stopAfter : {1, 2, 3}) {
        bool finished = false;
        for (int step = 1; !finished && step < 100; ++step) {
            SCOPED_TRACE(testing::Message() << "group stopped after " << stopAfter << ", recovery at step " << step);
            createTables();
            m_notices.clear();
            QFile::remove(m_told.path() + QStringLiteral("/avisos"));
            ASSERT_EQ(childExitStatus(stoppedGroup(stopAfter)), kStoppedExitCode);
            const pid_t recovering = station([this, step] {
                int steps = 0;
                setRecoveryStepHook([&steps, step] {
                    if (++steps == step)
                        ::_exit(9);
                });
                Session own;
                Table t(&own);
                t.setDatabaseName(folder());
                t.setTableName(S("A.DB"));
                return t.open() ? 0 : 3;
            });
            const int code = childExitStatus(recovering);
            ASSERT_TRUE(code == 0 || code == 9) << code;
            finished = code == 0;

            // The next opens: every file whole and the same, the user told.
            const int group = stopAfter == 3 ? 1 : 0;
            for (const char *f : kThreeTables) {
                EXPECT_EQ(names(f).count(S("grupo")), group) << f;
                EXPECT_EQ(integrity(f), "ok") << f;
            }
            const QStringList told = notices();
            ASSERT_FALSE(told.isEmpty());
            for (const QString &n : told)
                EXPECT_TRUE(n.contains(group ? S("está completa") : S("foi desfeita: nada dela ficou gravado")))
                    << n.toStdString();
            expectNothingLeft();
        }
        EXPECT_TRUE(finished);
    }
}

} // namespace
