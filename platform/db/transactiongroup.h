// A write transaction over several table files, for work that must land in all of
// them or in none: an import into several books, the removal of a company's rows
// from several tables, a copy between the programs' tables.
//
// SQLite keeps the transaction of each file whole; the group keeps them together.
// Before anything is made permanent, the batch of every file is checked and its
// changed pages are written into the file after their journal, so that the commits
// that follow have nothing left to write but the last header page and need no new
// disk space. A failure up to there (a full disk, a failed write, a refused batch)
// undoes every file.
//
// The commits themselves are one per file. So that a stop between two of them (the
// process killed, the power gone, an I/O error in the last step) cannot leave part
// of the work, the group keeps a recovery record before the first commit: beside
// each file, a copy of its journal (the pages as they were) and a list of the
// group's files with the change counter each had and the group's mark. The mark is
// written into every file inside the group's own transaction (the header's
// application id, a value none of the files has before), so a file carries it only
// when the group's commit made it permanent: another writer's commit, which can give
// the file the same change counter, never can. The record is removed once every
// file is committed.
//
// While a record is there, no one else writes the group's files: a write transaction
// that finds it waits for the group's writer, or runs the recovery first when the
// writer is gone (Connection::begin), however long ago its connection was opened.
// The recovery (recoverInterruptedGroup, also called by Connection::open): when
// every file carries the mark the work is complete and the record goes; otherwise
// the files that carry it get their journal back and SQLite rolls them back as after
// any crash, each with a change counter higher than any it had (so that every other
// connection rereads it). A file changed by someone else after the stop (by a
// writer outside the layer) is never rolled back: the notice names where the write
// stayed and where nothing of it stayed. The notice is kept beside the files before
// anything is removed and goes only once the user has seen it, so a recovery
// stopped midway, or a program stopped before its box was shown, still tells at
// the next open. A commit that fails after an earlier file's commit (an
// I/O error) is undone the same way at once; only when that undo fails is the
// failure PartlyWritten, naming what was written.
//
// Why a record of our own and not SQLite's multi-file commit (ATTACHed files with a
// super-journal): every dataset writes through its own file's connection, so the
// files of a group are never attached to one connection, and a group may hold more
// files than SQLite lets one connection attach.
#pragma once

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/errors/result.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace platform::db {

class TransactionGroup {
public:
    TransactionGroup() = default;
    /// Rolls back every file unless committed.
    ~TransactionGroup();
    TransactionGroup(const TransactionGroup &) = delete;
    TransactionGroup &operator=(const TransactionGroup &) = delete;

    /// Begins a transaction on the file of `connection` (waiting for other writers up
    /// to the busy timeout); a file already in the group is not added again.
    Status add(const std::shared_ptr<Connection> &connection);
    /// Makes the work permanent in every file, or in none (see above).
    Status commit();
    /// Undoes the work in every file not yet committed.
    void rollback();

    /// The files of the group, in the order they were added (and are committed).
    QStringList files() const;
    /// The files the last commit() made permanent: all of them after a success,
    /// the first ones after a PartlyWritten failure, none otherwise.
    const QStringList &written() const { return m_written; }
    /// After a PartlyWritten failure: the failure of the commit that stopped.
    const Error &stoppedBy() const { return m_stoppedBy; }

    /// Tests: called after each file's commit with the number of files committed so
    /// far (a test stops the process there). Returns the previous hook.
    using CommitHook = std::function<void(int committed)>;
    static CommitHook setAfterCommitHook(CommitHook hook);

private:
    std::vector<std::unique_ptr<Transaction>> m_transactions;
    std::vector<quint32> m_counters;  // each file's change counter when its transaction began
    std::vector<quint32> m_marks;     // each file's application id when its transaction began
    std::vector<std::pair<qint64, quint64>> m_startChanges;  // rows changed, layer writes, then
    QStringList m_written;
    Error m_stoppedBy;
};

/// What the next open found of a group write that stopped between its commits.
struct InterruptedWrite {
    enum class Outcome { Completed, Undone, NotUndone };
    Outcome outcome = Outcome::Undone;
    QStringList files;     ///< the group's files (names only)
    QStringList changed;   ///< NotUndone: the files changed by someone else since, where the write stayed
    QStringList undone;    ///< the files the recovery rolled back
    QString notice;        ///< the text for the user
    QStringList noticeFiles;  ///< where the notice is kept until told (noticeTold removes them)
};

/// Finishes or undoes the group write that stopped with `path` among its files,
/// when its recovery record is there; or, when a recovery stopped after deciding,
/// hands back the notice it kept. Nothing when there is neither, or when another
/// workstation holds one of the files or the record (the next open tries again).
/// The notice stays kept beside the files until noticeTold().
std::optional<InterruptedWrite> recoverInterruptedGroup(const QString &path);
/// Forgets the kept notice of `write` (it was told, or its failure was reported).
void noticeTold(const InterruptedWrite &write);
/// recoverInterruptedGroup, then the notice handed to the user and forgotten once
/// told (see showInterruptedWriteNoticesOnceRunning for a receiver that shows it later).
/// True when there was something to recover or tell (Connection::open, begin).
bool recoverInterruptedGroupAndNotify(const QString &path);
/// True while a recovery record of a group write lies beside `path`: the group is
/// still committing, or it stopped and awaits its recovery.
bool groupRecordPending(const QString &path);

/// Tests: called after each step of a recovery that changes the disk, and after its
/// notice is told (a test stops the process there). Returns the previous hook.
using RecoveryStepHook = std::function<void()>;
RecoveryStepHook setRecoveryStepHook(RecoveryStepHook hook);

/// Where the notices of recovered writes go: the programs show them to the user.
/// Without a receiver they are logged. Returns the previous receiver.
using InterruptedWriteNotice = std::function<void(const QString &text)>;
InterruptedWriteNotice setInterruptedWriteNotice(InterruptedWriteNotice receiver);
/// Hands `text` to the receiver (or the log).
void noticeInterruptedWrite(const QString &text);
/// The programs' receiver: each notice is shown by `show` (a modal box) from the
/// event loop, once the program is up; shown at once when there is no event loop.
/// The notice of a recovered write stays kept beside its files (locked, so that no
/// one else tells it meanwhile) until `show` returns: a program that stops before
/// leaves it to the next open.
void showInterruptedWriteNoticesOnceRunning(std::function<void(const QString &text)> show);

/// Gives `file` (a journal, a lock or a recovery file of `table`) the table's
/// permission bits and, where the user may, its group: every user who can write the
/// table can then write its companions, whatever the umask of their creator.
void matchTablePermissions(const QString &file, const QString &table);

/// fsync of a file or of a folder (so that a rename or a new name is on the disk).
Status syncPath(const QString &path, bool folder);
/// fsync of each folder that holds one of `files`, once each; the first failure.
Status syncFolders(const QStringList &files);

} // namespace platform::db
