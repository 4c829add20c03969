// Locks between workstations that share a table file, kept as byte-range locks
// (open-file-description locks) on a lock file beside the table ("<file>-lock").
// The operating system drops them when their holder closes the file or dies, so
// nothing needs cleaning up after a crash, and they work on any file system with
// working POSIX locks (local disks, NFS with its lock manager, SMB with unix
// extensions).
//
// Layout of the lock file (only bytes 8 to 15 are ever written; the rest are
// ranges that are locked, never written):
//   byte 0  the open marker: shared while a process has the table open in a
//           dataset; exclusive while one process restructures the file.
//   byte 1  guards the ticket counter of the write queue (WriteTurn).
//   bytes 8 to 15  the ticket counter, a little-endian 64-bit number.
//   bytes from kRecordBase + row id: the record locks of rows in edit.
//   bytes from 2^62: the slots of the write queue, then their read leases.
//
// Stations may run as different Unix users: the lock file gets the permissions of
// its table (whoever may write the table may lock it), and a lock file that a user
// who may write the table cannot use is an error, never a silent pass.
#pragma once

#include "platform/errors/result.h"

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>

namespace platform::db {

/// The lock file of the table file at `tablePath`.
QString lockFilePath(const QString &tablePath);

/// How many turns have been asked for in the write queue of the table file at
/// `tablePath` so far (0 when none or no lock file).
quint64 ticketsDrawn(const QString &tablePath);

/// The locks one process holds on one table file. One object per file per process
/// (TableLocks::of), shared by every dataset of the process: a process does not
/// conflict with itself, only with other processes.
class TableLocks {
public:
    /// The object of `tablePath` for this process; created on first use. Gives
    /// nullptr when neither the table nor its lock file can be written by this
    /// process (a read-only folder or table): nothing can be written there, so
    /// nothing needs locking. Fails (LockUnavailable) when the table can be written
    /// but its lock file cannot be used.
    static Result<std::shared_ptr<TableLocks>> of(const QString &tablePath);
    ~TableLocks();
    TableLocks(const TableLocks &) = delete;
    TableLocks &operator=(const TableLocks &) = delete;

    /// Counts one dataset of this process on the table; the first takes the shared
    /// open marker, waiting up to `timeoutMs` while another process restructures it.
    /// Every method fails with LockUnavailable when the file system refuses locks.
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
/// A strict first-come queue: whoever wants to write, or finds the file busy for a
/// read, draws the next ticket from the counter in the lock file and locks the slot
/// of that ticket. It then waits, blocked in the kernel, until the holder of the
/// ticket before it lets its slot go: a writer when its transaction ends, a reader
/// as soon as its turn comes (it keeps a short read lease instead, so that the few
/// statements of one read, such as opening a table, run before the next writer
/// takes the file; whoever waits behind a lease waits at most kReadLeaseMs).
/// No one waits longer than about one post of each workstation ahead of it, and a
/// holder that dies lets its place go with its descriptor.
///
/// The queue only orders the turns: SQLite's own locks still keep every
/// transaction whole, so a waiter that gives up (timeout) or a program outside
/// the layer makes the order less fair, never the data wrong.
class WriteTurn {
public:
    explicit WriteTurn(QString tablePath) : m_path(std::move(tablePath)) {}
    ~WriteTurn();
    WriteTurn(const WriteTurn &) = delete;
    WriteTurn &operator=(const WriteTurn &) = delete;

    /// How long a read keeps its turn after it came, and so the longest a waiter
    /// behind a reader waits for it.
    static constexpr int kReadLeaseMs = 20;

    /// Waits (up to `timeoutMs`) for this connection's turn to write. Busy on timeout.
    Status enterWrite(int timeoutMs);
    void leaveWrite();
    bool writing() const { return m_writing; }

    /// Called while the file is busy and this connection is not writing: waits in
    /// the queue (up to `timeoutMs`) for a turn to read. True when the turn came (the
    /// read should be retried at once); false on timeout, when a read lease is
    /// already held, or when locks are not available (the caller then sleeps briefly
    /// and retries as usual).
    bool waitForReadTurn(int timeoutMs);
    /// Ends the read lease once it has lasted kReadLeaseMs (called after each step).
    void releaseReadTurnIfExpired();
    /// Ends the read lease now.
    void releaseReadTurn();
    bool holdingReadTurn() const { return m_leaseHeld; }

private:
    bool ensureOpen();
    /// Draws a ticket and locks its slot; false when the lock file cannot be used.
    bool drawTicket();
    /// Waits for the turn of the ticket drawn; false on timeout (the slot is let go).
    bool waitForTurn(int timeoutMs);
    QString m_path;
    int m_fd = -1;
    bool m_failed = false;
    bool m_writing = false;
    bool m_slotHeld = false;
    bool m_leaseHeld = false;
    quint64 m_ticket = 0;
    qint64 m_leaseSince = 0;  // monotonic ms
};

} // namespace platform::db
