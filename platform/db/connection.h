// One SQLite connection to one table file, with the settings every connection of
// the layer shares (persistent rollback journal, synced commits, fair busy waits, PTBR collation) and a
// cache of prepared statements. Datasets on the same file share one connection, so
// that a Transaction spans every dataset of that file.
#pragma once

#include "platform/errors/result.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

#include <QElapsedTimer>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

/// A prepared statement. Values bind from QVariant (invalid = NULL); columns read back
/// as QVariant in SQLite's storage form (qint64, double, QString, QByteArray, invalid).
class Connection;
class WriteTurn;

class Statement {
public:
    Statement() = default;
    Statement(sqlite3 *db, sqlite3_stmt *stmt, Connection *owner = nullptr) : m_db(db), m_stmt(stmt), m_owner(owner) {}
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    bool isValid() const { return m_stmt != nullptr; }
    sqlite3_stmt *handle() const { return m_stmt; }

    void bind(int index, const QVariant &value);   ///< 1-based
    void bindAll(const QVariantList &values, int first = 1);
    int parameterIndex(const QByteArray &name) const;  ///< 0 when absent
    int parameterCount() const;

    /// Steps once: true when a row is ready, false when done; error on failure.
    Result<bool> step();
    void reset();
    int columnCount() const;
    QVariant column(int index) const;
    QString columnName(int index) const;
    bool columnIsNull(int index) const;

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    Connection *m_owner = nullptr;
};

class Connection {
public:
    /// Opens (or, with `create`, creates) the SQLite file at `path`.
    static Result<std::shared_ptr<Connection>> open(const QString &path, bool create);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *handle() const { return m_db; }
    const QString &path() const { return m_path; }

    /// Runs one or more statements without results.
    Status exec(const QString &sql);
    /// Prepares a statement that the caller owns.
    Result<Statement> prepare(const QString &sql);
    /// A cached prepared statement, reset and unbound; valid until the connection closes.
    Result<Statement *> cached(const QString &sql);
    void clearCache();
    /// How many prepared statements the cache holds.
    int cachedCount() const { return int(m_cache.size()); }

    /// True while a transaction is open on this connection.
    bool inTransaction() const;
    /// True while the open transaction is a read group (ReadTogether), not a write.
    bool inReadGroup() const { return m_readGroup && inTransaction(); }
    /// Starts a write transaction (BEGIN IMMEDIATE: takes the write lock at once, so
    /// two writers wait for each other instead of failing mid-way). It first waits for
    /// this connection's turn among the workstations (WriteTurn), held to the end.
    /// A read group open on the connection ends first: a write never joins one.
    Status begin();
    /// Runs `write`, statements of local SQL on this in-memory connection that write
    /// the table files attached from `files`, in a transaction of its own begun as
    /// begin() begins a write on a table file's own connection: in each file's turn
    /// among the workstations, and never over a group write that still has one of
    /// the files in its record (it waits for the group, or runs the recovery of a
    /// dead one first). The statements take the files' write locks themselves, so
    /// the record is looked for once they ran; what they did is undone then, and
    /// done again after the group. Committed when `write` succeeds.
    Status writeAttached(const QStringList &files, const std::function<Status()> &write);
    Status commit();
    void rollback();
    /// Readies the open transaction for a commit that needs no new disk space: writes
    /// the autoincrement counters, then the changed pages (after their journal) into
    /// the file. A failure leaves the transaction to be rolled back. Used to commit
    /// several files together (TransactionGroup).
    Status prepareCommit();

    /// Batches: a caller's Transaction open on this connection. Every write made while
    /// one is open joins it; a write that fails so that the batch cannot be trusted
    /// (the database undid it, a disk or I/O error) fails the batch: every later write
    /// and the commit report that error, until the outermost Transaction ends.
    bool inBatch() const { return m_batchDepth > 0 || (inTransaction() && !m_readGroup); }
    void enterBatch() { ++m_batchDepth; }
    void leaveBatch();
    /// The error that failed the open batch; ok when none (or when no batch is open).
    Status batchStatus();
    /// Tells the connection that a write inside the open batch failed with `error`.
    void noteWriteFailure(const Error &error);

    /// Called by statements after they step: a read that waited for its turn has begun.
    void afterStep();

    /// Incremented by every write through the layer, so datasets on this connection
    /// can tell their cached counts and windows are stale.
    quint64 changeCounter() const { return m_changes; }
    void noteChange() { ++m_changes; }

    /// Autoincrement values handed out in the current write transaction: while it
    /// lasts no one else can write the file, so the next value needs no re-read.
    /// commit() writes them to the counter records before committing.
    std::optional<qint64> cachedCounter(const QString &field) const;
    void setCachedCounter(const QString &field, qint64 value);

private:
    friend class ReadTogether;
    Connection(sqlite3 *db, QString path);
    /// Ends the open read group (it wrote nothing): its shared lock goes.
    void endReadGroup();
    /// Runs a statement without results or parameters, prepared once per connection.
    Status runCached(const QString &sql);
    static int busyHandler(void *self, int count);
    Status writeCounters();
    sqlite3 *m_db = nullptr;
    QString m_path;
    QHash<QString, Statement *> m_cache;
    quint64 m_changes = 0;
    quint64 m_transactionSerial = 0;
    quint64 m_counterSerial = 0;
    QHash<QString, qint64> m_counters;
    std::unique_ptr<WriteTurn> m_turn;  // null for memory databases
    QElapsedTimer m_busySince;
    int m_batchDepth = 0;
    std::optional<Error> m_batchError;
    bool m_readGroup = false;
    quint64 m_readGroupSerial = 0;
};

/// The statements of one read run in one read transaction: the file is locked and
/// its journal checked once for all of them instead of once per statement, and
/// they all see the file as it was at the first of them. Keep it short (no user
/// code, no waiting): while it lasts a writer of another workstation waits for it.
/// Nothing is begun inside a transaction already open on the connection, and a
/// write started inside (Connection::begin) ends the group first, so a write never
/// runs inside it and the end of the group never commits a write.
class ReadTogether {
public:
    explicit ReadTogether(Connection &c);
    ~ReadTogether();
    ReadTogether(const ReadTogether &) = delete;
    ReadTogether &operator=(const ReadTogether &) = delete;

private:
    Connection &m_c;
    quint64 m_serial = 0;  // 0 when this object began nothing
};

/// How long a connection waits for another workstation before it reports Busy.
constexpr int kBusyTimeoutMs = 10000;

/// The file's name quoted as an SQL identifier: "x" with inner quotes doubled.
QString quoteIdentifier(const QString &name);

} // namespace platform::db
