// Shared helpers for tests in which a child process is stopped in the middle of a
// write and another process (another workstation) writes the same files afterwards:
// a one-way signal between processes, the child's exit status, the stop after a
// group's commit, the children's notices passed through a file, and SQLite's own
// integrity check of a table file.
#pragma once

#include "platform/db/collation.h"
#include "platform/db/transactiongroup.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_TESTS_ASAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define VORN_TESTS_ASAN 1
#endif
#ifdef VORN_TESTS_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace platform::db::fixtures {

/// A one-way signal between two processes (a pipe made before the fork).
struct ProcessSignal {
    int fds[2] = {-1, -1};
    ProcessSignal() { EXPECT_EQ(::pipe(fds), 0); }
    ~ProcessSignal()
    {
        for (int fd : fds)
            if (fd >= 0)
                ::close(fd);
    }
    ProcessSignal(const ProcessSignal &) = delete;
    ProcessSignal &operator=(const ProcessSignal &) = delete;
    void give() { (void)!::write(fds[1], "x", 1); }
    /// False when the other side closed without a signal.
    bool await()
    {
        char c = 0;
        return ::read(fds[0], &c, 1) == 1;
    }
};

/// fork() for the tests' other processes. Under the address sanitizer the freed
/// memory it holds back (its quarantine) is given back first: otherwise both
/// processes copy every page of it that the allocator touches after the fork, which
/// made each fork of the test program cost more than the child's whole work.
inline pid_t forkProcess()
{
#ifdef VORN_TESTS_ASAN
    __sanitizer_purge_allocator();
#endif
    return ::fork();
}

/// Waits for the child `pid`: its exit code, or -1 when it did not exit normally.
inline int childExitStatus(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// The exit code of a process stopped by stopAfterCommit().
constexpr int kStoppedExitCode = 9;

/// In the child: the next group commit ends the process right after its `files`-th
/// file's commit, as if the machine had stopped there.
inline void stopAfterCommit(int files)
{
    TransactionGroup::setAfterCommitHook([files](int committed) {
        if (committed == files)
            ::_exit(kStoppedExitCode);
    });
}

// Each notice is written with a record separator, so that a notice of several
// lines still reads back as one.
inline const char *const kNoticeSeparator = "\n\x1e\n";

/// In the child: its notices of interrupted writes are appended to `file`.
inline void sendNoticesTo(const QString &file)
{
    setInterruptedWriteNotice([file](const QString &text) {
        QFile f(file);
        if (f.open(QIODevice::Append))
            f.write(text.toUtf8() + kNoticeSeparator);
    });
}

/// The notices the children appended to `file`, in order (none when it is missing).
inline QStringList readNotices(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QString::fromLatin1(kNoticeSeparator), Qt::SkipEmptyParts);
}

/// SQLite's integrity check of the table file at `path` ("ok" when whole), opened
/// read-only with the program's collations (the indexes on text are in its order).
inline std::string integrityCheck(const QString &path)
{
    sqlite3 *db = nullptr;
    std::string out = "not opened";
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        registerCollations(db);
        sqlite3_stmt *st = nullptr;
        out.clear();
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                out += reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return out;
}

} // namespace platform::db::fixtures
