// Locks between workstations that share a table file, kept as byte-range locks
// (open-file-description locks) on a lock file beside the table ("<file>-lock").
// The operating system drops them when their holder closes the file or dies, so
// nothing needs cleaning up after a crash, and they work on any file system with
// working POSIX locks (local disks, NFS with its lock manager, SMB with unix
// extensions).
//
// Layout of the lock file (no byte is ever written; only ranges are locked):
//   byte 0  the open marker: shared while a process has the table open in a
//           dataset; exclusive while one process restructures the file.
//   byte 1  the turnstile and byte 2 the gate of fair write turns (WriteTurn).
//   bytes from kRecordBase + row id: the record locks of rows in edit.
#pragma once

#include "platform/errors/result.h"

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>

namespace platform::db {

/// The lock file of the table file at `tablePath`.
QString lockFilePath(const QString &tablePath);

/// The locks one process holds on one table file. One object per file per process
/// (TableLocks::of), shared by every dataset of the process: a process does not
/// conflict with itself, only with other processes.
class TableLocks {
public:
    /// The object of `tablePath` for this process; created on first use. Gives
    /// nullptr when the lock file cannot be opened for writing (a read-only folder):
    /// nothing can be written there, so nothing needs locking.
    static std::shared_ptr<TableLocks> of(const QString &tablePath);
    ~TableLocks();
    TableLocks(const TableLocks &) = delete;
    TableLocks &operator=(const TableLocks &) = delete;

    /// Counts one dataset of this process on the table; the first takes the shared
    /// open marker, waiting up to `timeoutMs` while another process restructures it.
    Status holdOpen(int timeoutMs);
    void releaseOpen();

    /// Takes the open marker exclusively for a restructure; fails at once with the
    /// engine's "in use" error while another process has the table open.
    Status beginMaintenance();
    void endMaintenance();

    /// Locks the row `rowId` for edit; fails at once with the engine's "record
    /// locked" error while another process holds it. Counted within the process.
    Status lockRecord(qint64 rowId);
    void unlockRecord(qint64 rowId);

private:
    TableLocks(QString path, int fd) : m_path(std::move(path)), m_fd(fd) {}
    bool setOpenMarker(short type);
    QString m_path;
    int m_fd = -1;
    std::mutex m_mutex;
    int m_openCount = 0;
    int m_maintenance = 0;
    QHash<qint64, int> m_records;
};

/// RAII restructure permission: holds TableLocks::beginMaintenance until destroyed.
class MaintenanceGuard {
public:
    /// Refuses (TableInUse) while another process has `tablePath` open.
    static Result<std::unique_ptr<MaintenanceGuard>> take(const QString &tablePath);
    ~MaintenanceGuard();
    MaintenanceGuard(const MaintenanceGuard &) = delete;
    MaintenanceGuard &operator=(const MaintenanceGuard &) = delete;

private:
    explicit MaintenanceGuard(std::shared_ptr<TableLocks> locks) : m_locks(std::move(locks)) {}
    std::shared_ptr<TableLocks> m_locks;
};

/// Fair turns on one table file for one connection (its own descriptor of the
/// lock file, so two connections of one process take turns like two processes).
///
/// A writer takes the turnstile, then the gate exclusively, and lets the turnstile
/// go: it holds the gate for the whole write transaction. A process that finds the
/// file busy takes the turnstile and waits, holding it, until the gate is free,
/// then retries; it lets the turnstile go once it has read. A writer that has just
/// committed must pass the turnstile to write again, so whoever waited gets the
/// file first: no one waits longer than about one post of each other workstation.
class WriteTurn {
public:
    explicit WriteTurn(QString tablePath) : m_path(std::move(tablePath)) {}
    ~WriteTurn();
    WriteTurn(const WriteTurn &) = delete;
    WriteTurn &operator=(const WriteTurn &) = delete;

    /// Waits (up to `timeoutMs`) for this connection's turn to write.
    Status enterWrite(int timeoutMs);
    void leaveWrite();
    bool writing() const { return m_writing; }

    /// Called while the file is busy and this connection is not writing: takes the
    /// turnstile and waits until no writer holds the gate. False on timeout or when
    /// locks are not available (the caller then sleeps and retries as usual).
    bool waitForReadTurn(int timeoutMs);
    /// Lets the turnstile go after the read that waited for it has started.
    void releaseReadTurn();
    bool holdingReadTurn() const { return m_readTurn; }

private:
    bool ensureOpen();
    QString m_path;
    int m_fd = -1;
    bool m_failed = false;
    bool m_writing = false;
    bool m_readTurn = false;
};

} // namespace platform::db
