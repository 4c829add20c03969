// Four workstations on one table for ten seconds: each process edits shared counter
// rows (adding one and counting what it added) and appends rows, and now and then
// opens the table anew as a user opening a window would. Prints
// "lost_updates VALUE" (additions that posted but are missing from the counters),
// "p99_open_ms VALUE" (open and read the first row) and "p99_post_ms VALUE" (one
// post, waiting for its turn among the workstations included).
#include "bench/tamanhobench.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

using namespace platform::db;

namespace {

constexpr int kProcesses = 4;
constexpr int kCounters = 8;
const qint64 kRunMs = vorn::bench::Tamanho(10000, 300);

// What one process measured, in milliseconds for the two lists. The count in added is later
// compared with what the table holds, so it must grow only for a post that succeeded.
struct Samples {
    qint64 added = 0;          // successful increments of the counters
    std::vector<double> opens, posts;
};

// Returns null if the open fails, and then leaves ms untouched. The time includes reading a field
// of the first row, and ms may be null when nobody needs it. The session must outlive the table
// returned.
std::unique_ptr<Table> openTable(Session &session, const QString &folder, double *ms)
{
    QElapsedTimer timer;
    timer.start();
    auto t = std::make_unique<Table>(&session);
    t->setDatabaseName(folder);
    t->setTableName(QStringLiteral("POSTOS.DB"));
    if (!t->open().ok())
        return nullptr;
    (void)t->field(QStringLiteral("Valor")).asInteger();
    if (ms)
        *ms = double(timer.nsecsElapsed()) / 1e6;
    return t;
}

// One workstation; writes its samples to `out` and exits.
[[noreturn]] void workstation(const QString &folder, int id, const QString &out)
{
    Samples samples;
    Session session;
    double ms = 0;
    auto t = openTable(session, folder, &ms);
    if (!t)
        _exit(2);
    samples.opens.push_back(ms);
    // A row in edit elsewhere: try again a moment later, as a user would.
    t->events().onEditError = [](Dataset &, const platform::Error &e) {
        // Only a locked row is worth another try; any other error fails the edit.
        if (!isError(e, DbErrorCode::RecordLocked))
            return ErrorAction::Fail;
        // Half a millisecond, so that waiting for a row does not spin on the processor.
        struct timespec ts {0, 500000};
        ::nanosleep(&ts, nullptr);
        return ErrorAction::Retry;
    };
    // Each id gives its own seed, so the workstations do not go through the same rows in step.
    std::mt19937 rng(id * 7919);
    QElapsedTimer run;
    run.start();
    for (int op = 0; run.elapsed() < kRunMs; ++op) {
        // On operations 24, 49, 74 and so on. The second table has its own session and closes as
        // soon as the check is over, while t stays open.
        if (op % 25 == 24) {
            Session other;
            if (!openTable(other, folder, &ms))
                _exit(3);
            samples.opens.push_back(ms);
        }
        QElapsedTimer timer;
        if (rng() % 2 == 0) {
            // IDs 1 to 8 are the counter rows, which main() added first to the new table. Rows
            // appended later get higher IDs and do not disturb the sums.
            auto found = t->findKey({qint64(rng() % kCounters + 1)});
            if (!found || !*found || !t->edit().ok())
                _exit(4);
            // The value is read only after edit() was granted. Read earlier, it could miss an
            // addition another workstation made in between.
            if (!t->field(QStringLiteral("Valor")).setValue(t->field(QStringLiteral("Valor")).asInteger() + 1))
                _exit(5);
            // Started after edit(), so time spent retrying a locked row is not part of the post
            // figure.
            timer.start();
            // A refused post is undone and leaves no trace in added or in the samples.
            if (!t->post().ok()) {
                (void)t->cancel();
                continue;
            }
            ++samples.added;
        } else {
            if (!t->append().ok() || !t->field(QStringLiteral("Nome")).setValue(QStringLiteral("Posto %1").arg(id)))
                _exit(6);
            timer.start();
            if (!t->post().ok()) {
                (void)t->cancel();
                continue;
            }
        }
        samples.posts.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    QFile f(out);
    if (!f.open(QIODevice::WriteOnly))
        _exit(7);
    // First line the count, then one line per sample, "o" for opens and "p" for posts; main()
    // parses this same format.
    QByteArray text = QByteArray::number(samples.added) + '\n';
    for (double o : samples.opens)
        text += "o " + QByteArray::number(o) + '\n';
    for (double p : samples.posts)
        text += "p " + QByteArray::number(p) + '\n';
    f.write(text);
    f.close();
    // Ends the child without running destructors, so the file had to be closed by hand and the
    // temporary folder is left for the parent to remove.
    _exit(0);
}

// Takes a copy, so sorting does not disturb the caller. With 150 samples the index is 148, the
// second largest; the min() keeps it inside the list.
double p99(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * 0.99))];
}

} // namespace

int main()
{
    QTemporaryDir dir;
    TableDef def;
    def.fields = {{QStringLiteral("ID"), FieldKind::AutoIncrement, 0}, {QStringLiteral("Nome"), FieldKind::Text, 20}, {QStringLiteral("Valor"), FieldKind::Integer, 0}};
    IndexDef pk;
    pk.primary = pk.unique = true;
    pk.fields = {QStringLiteral("ID")};
    def.indexes = {pk};
    if (!TableFile(dir.path(), QStringLiteral("POSTOS.DB")).create(def).ok())
        return 1;
    {
        // This scope closes the table before fork(), because a SQLite connection must not be
        // carried into a child process.
        Session session;
        auto t = openTable(session, dir.path(), nullptr);
        for (int i = 0; i < kCounters; ++i)
            if (!t || !t->append().ok() || !t->field(QStringLiteral("Valor")).setValue(0) || !t->post().ok())
                return 1;
    }
    std::vector<pid_t> children;
    for (int i = 0; i < kProcesses; ++i) {
        // The child never comes back from workstation(), so only the parent goes on with the loop.
        const pid_t pid = fork();
        if (pid == 0)
            workstation(dir.path(), i + 1, dir.path() + QStringLiteral("/samples%1").arg(i));
        children.push_back(pid);
    }
    int failed = 0;
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        // Adds one for a child that ended by a signal or with a non-zero code.
        failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    qint64 added = 0;
    std::vector<double> opens, posts;
    for (int i = 0; i < kProcesses; ++i) {
        QFile f(dir.path() + QStringLiteral("/samples%1").arg(i));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // The last newline leaves an empty piece at the end, which matches neither prefix and is
        // ignored.
        const QList<QByteArray> lines = f.readAll().split('\n');
        added += lines.value(0).toLongLong();
        for (const QByteArray &line : lines.mid(1)) {
            if (line.startsWith("o "))
                opens.push_back(line.mid(2).toDouble());
            else if (line.startsWith("p "))
                posts.push_back(line.mid(2).toDouble());
        }
    }
    // Read back through a new session once all the children have ended, so nothing is still being
    // written.
    qint64 stored = 0;
    {
        Session session;
        auto t = openTable(session, dir.path(), nullptr);
        for (int i = 1; t && i <= kCounters; ++i)
            if (auto found = t->findKey({qint64(i)}); found && *found)
                stored += t->field(QStringLiteral("Valor")).asInteger();
    }
    std::printf("workstations %d failed %d posts %zu opens %zu\n", kProcesses, failed, posts.size(), opens.size());
    // With 1200 additions counted and 1197 stored, this prints 3; zero means none was lost.
    std::printf("lost_updates %lld\n", static_cast<long long>(added - stored));
    std::printf("p99_open_ms %.3f\n", p99(opens));
    std::printf("p99_post_ms %.3f\n", p99(posts));
    return failed == 0 ? 0 : 1;
}
