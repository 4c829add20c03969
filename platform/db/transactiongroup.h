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
// group's files with the change counter each had. The record is removed once every
// file is committed. A record still there when a file of the group is opened again
// (recoverInterruptedGroup, called by Connection::open) means the group stopped:
// when every file was committed the work is complete and the record goes; otherwise
// the committed files get their journal back, SQLite rolls them back as after any
// crash, and the user is told that the write was undone. A file changed by someone
// else after the stop is not rolled back; the notice names it. A commit that fails
// after an earlier file's commit (an I/O error) is undone the same way at once; only
// when that undo fails is the failure PartlyWritten, naming what was written.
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
    std::vector<std::pair<qint64, quint64>> m_startChanges;  // rows changed, layer writes, then
    QStringList m_written;
    Error m_stoppedBy;
};

/// What the next open found of a group write that stopped between its commits.
struct InterruptedWrite {
    enum class Outcome { Completed, Undone, NotUndone };
    Outcome outcome = Outcome::Undone;
    QStringList files;     ///< the group's files (names only)
    QStringList changed;   ///< NotUndone: the files changed by someone else since
    QString notice;        ///< the text for the user
};

/// Finishes or undoes the group write that stopped with `path` among its files,
/// when its recovery record is there (Connection::open calls it before opening).
/// Nothing when there is no record, or when another workstation holds one of the
/// files (the next open tries again).
std::optional<InterruptedWrite> recoverInterruptedGroup(const QString &path);

/// Where the notices of recovered writes go: the programs show them to the user.
/// Without a receiver they are logged. Returns the previous receiver.
using InterruptedWriteNotice = std::function<void(const QString &text)>;
InterruptedWriteNotice setInterruptedWriteNotice(InterruptedWriteNotice receiver);
/// Hands `text` to the receiver (or the log).
void noticeInterruptedWrite(const QString &text);

/// Gives `file` (a journal, a lock or a recovery file of `table`) the table's
/// permission bits and, where the user may, its group: every user who can write the
/// table can then write its companions, whatever the umask of their creator.
void matchTablePermissions(const QString &file, const QString &table);
/// Gives a new `file` its folder's read and write bits, whatever the creator's umask.
void takeFolderPermissions(const QString &file);

/// fsync of a file or of a folder (so that a rename or a new name is on the disk).
Status syncPath(const QString &path, bool folder);
/// fsync of each folder that holds one of `files`, once each; the first failure.
Status syncFolders(const QStringList &files);

} // namespace platform::db
