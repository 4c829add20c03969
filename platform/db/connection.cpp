// SQLite connection and statement wrappers; every SQLite failure leaves here as an Error.
#include "platform/db/connection.h"

#include "platform/db/collation.h"
#include "platform/db/errors.h"
#include "platform/db/filelocks.h"
#include "platform/db/pendingrestore.h"
#include "platform/db/tablefilesettings.h"
#include "platform/db/transactiongroup.h"
#include "platform/settings/folders.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <sqlite3.h>

namespace platform::db {

Error sqliteError(sqlite3 *db, int rc, const QString &context)
{
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY)
        return dbError(DbErrorCode::KeyViolation, keyViolationText(), context);
    const int primary = rc & 0xFF;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return dbError(DbErrorCode::Busy, QStringLiteral("Tabela bloqueada por outro usuário."), context);
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        return dbError(DbErrorCode::CorruptFile, QStringLiteral("Corrupt table/index header: ") + detail, context);
    if (primary == SQLITE_CANTOPEN)
        return dbError(DbErrorCode::TableNotFound, QStringLiteral("Tabela não encontrada."), context);
    return Error{detail, context, static_cast<int>(DbErrorCode::SqlError)};
}

QString quoteIdentifier(const QString &name)
{
    QString out = name;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// --- Statement ----------------------------------------------------------------

Statement::Statement(Statement &&other) noexcept : m_db(other.m_db), m_stmt(other.m_stmt), m_owner(other.m_owner)
{
    other.m_stmt = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        if (m_stmt)
            sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        m_owner = other.m_owner;
        other.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
}

void Statement::bind(int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(m_stmt, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::LongLong: case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long:
    case QMetaType::Short: case QMetaType::UShort:
        sqlite3_bind_int64(m_stmt, index, value.toLongLong());
        break;
    case QMetaType::ULongLong:
        sqlite3_bind_int64(m_stmt, index, static_cast<sqlite3_int64>(value.toULongLong()));
        break;
    case QMetaType::Bool:
        sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0);
        break;
    case QMetaType::Double: case QMetaType::Float:
        sqlite3_bind_double(m_stmt, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob64(m_stmt, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate:
        sqlite3_bind_text(m_stmt, index, value.toDate().toString(Qt::ISODate).toUtf8().constData(), -1, SQLITE_TRANSIENT);
        break;
    case QMetaType::QTime:
        sqlite3_bind_text(m_stmt, index, value.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8().constData(), -1,
                          SQLITE_TRANSIENT);
        break;
    case QMetaType::QDateTime:
        sqlite3_bind_text(m_stmt, index,
                          value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8().constData(), -1,
                          SQLITE_TRANSIENT);
        break;
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text64(m_stmt, index, text.constData(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    }
}

void Statement::bindAll(const QVariantList &values, int first)
{
    for (int i = 0; i < values.size(); ++i)
        bind(first + i, values[i]);
}

int Statement::parameterIndex(const QByteArray &name) const
{
    return sqlite3_bind_parameter_index(m_stmt, name.constData());
}

int Statement::parameterCount() const { return sqlite3_bind_parameter_count(m_stmt); }

Result<bool> Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (m_owner)
        m_owner->afterStep();
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    Error e = sqliteError(m_db, rc);
    sqlite3_reset(m_stmt);
    return e;
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

QVariant Statement::column(int index) const
{
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qint64>(sqlite3_column_int64(m_stmt, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, index));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, index)));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(m_stmt, index));
        return QVariant(QByteArray(data, sqlite3_column_bytes(m_stmt, index)));
    }
    default:
        return QVariant();
    }
}

QString Statement::columnName(int index) const { return QString::fromUtf8(sqlite3_column_name(m_stmt, index)); }

bool Statement::columnIsNull(int index) const { return sqlite3_column_type(m_stmt, index) == SQLITE_NULL; }

// --- Connection ---------------------------------------------------------------

namespace {

/// A journal this user cannot write, left by another user before the table was given
/// to the office's group, makes every write of this user fail ("disk I/O error")
/// until its owner opens the table again. The user who may write the table and its
/// folder takes it over: with every other connection kept out of the table (an
/// exclusive lock, which SQLite only grants once no journal is left to play back),
/// the journal holds nothing and is replaced by an empty one with the table's
/// permissions. A journal with pages to put back is never touched: its owner's next
/// open plays it back.
void takeOverForeignJournal(Connection &connection, const QString &table)
{
    const QString journal = table + QStringLiteral("-journal");
    const QByteArray name = QFile::encodeName(journal);
    if (::access(name.constData(), F_OK) != 0 || ::access(name.constData(), W_OK) == 0
        || ::access(QFile::encodeName(table).constData(), W_OK) != 0)
        return;
    if (!connection.exec(QStringLiteral("BEGIN EXCLUSIVE")))
        return;
    const QString temp = journal + QStringLiteral(".novo");
    const QByteArray tempName = QFile::encodeName(temp);
    ::unlink(tempName.constData());
    const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        matchTablePermissions(temp, table);
        if (::rename(tempName.constData(), name.constData()) != 0)
            ::unlink(tempName.constData());
    }
    (void)connection.exec(QStringLiteral("ROLLBACK"));
}

} // namespace

QString tableFileSettings(const QString &schema)
{
    // Rollback journal, not WAL: several workstations may share the folder, and WAL
    // needs shared memory that network file systems do not give.
    // TRUNCATE: the journal file stays (with the permissions the open gave it), and a
    // commit ends by cutting it to nothing and syncing it, so a commit is on the disk
    // when COMMIT returns (deleting the journal, the commit would rest on an unsynced
    // directory entry) and no file is created and removed per post. Nothing of the
    // pages as they were stays in it after the commit, as it would in a journal kept
    // whole with only its header zeroed: a secret taken out of a table (a password, an
    // access code) is not left readable in the journal. secure_delete zeroes what a
    // write frees inside the table file for the same reason. FULL keeps the journal's
    // own sync before its header is written: the books of an office are worth the
    // extra sync per post, whatever file system the shared folder sits on.
    const QString on = schema.isEmpty() ? QString() : schema + u'.';
    return QStringLiteral("PRAGMA %1journal_mode=TRUNCATE; PRAGMA %1synchronous=FULL; PRAGMA %1secure_delete=ON;")
        .arg(on);
}

Result<std::shared_ptr<Connection>> Connection::open(const QString &path, bool create)
{
    const bool onDisk = !path.isEmpty() && path != QStringLiteral(":memory:");
    const bool existed = onDisk && QFileInfo::exists(path);
    if (!create && !existed)
        return dbError(DbErrorCode::TableNotFound, QStringLiteral("Tabela não encontrada."), path);
    // Nothing opens in a data folder whose restore is still swapping its files.
    if (onDisk)
        if (Status s = refuseWhileRestorePending(path); !s)
            return s.error();
    // A write over several files that stopped between its commits is finished or
    // undone before the file is read.
    if (existed)
        recoverInterruptedGroupAndNotify(path);
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        Error e = sqliteError(db, rc, path);
        sqlite3_close_v2(db);
        return e;
    }
    if (onDisk) {
        // A new table takes the folder's permissions, whatever the umask: every user
        // who may write in the folder may write the table.
        if (!existed)
            platform::settings::takeFolderPermissions(path);
        // The journal stays between writes: the one its first writer created gets the
        // table's permissions (SQLite gives a new one the table's mode itself).
        matchTablePermissions(path + QStringLiteral("-journal"), path);
    }
    sqlite3_extended_result_codes(db, 1);
    // A double-quoted word is always a name. SQLite would otherwise read an unknown
    // "Campo" as the text 'Campo', and a misspelt field would match nothing instead
    // of failing; the local SQL translator writes its text constants single-quoted.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    registerCollations(db);
    std::shared_ptr<Connection> connection(new Connection(db, path));
    sqlite3_busy_handler(db, &Connection::busyHandler, connection.get());
    if (Status s = connection->exec(tableFileSettings(QString())); !s) {
        Error e = s.error();
        e.context = path;
        return e;
    }
    if (onDisk && existed)
        takeOverForeignJournal(*connection, path);
    return connection;
}

Connection::Connection(sqlite3 *db, QString path) : m_db(db), m_path(std::move(path))
{
    if (!m_path.isEmpty() && m_path != QStringLiteral(":memory:"))
        m_turn = std::make_unique<WriteTurn>(m_path);
}

Connection::~Connection()
{
    clearCache();
    sqlite3_close_v2(m_db);
}

int Connection::busyHandler(void *self, int count)
{
    auto *c = static_cast<Connection *>(self);
    if (count == 0)
        c->m_busySince.start();
    const qint64 remaining = kBusyTimeoutMs - c->m_busySince.elapsed();
    if (remaining <= 0)
        return 0;
    // Not writing: wait in the queue for a turn to read, then try again at once.
    if (c->m_turn && !c->m_turn->writing() && c->m_turn->waitForReadTurn(int(remaining)))
        return 1;
    // Writing (the readers in front finish a short read), reading in a turn already
    // given, or a holder outside the layer: short sleeps, so the statement goes
    // through as soon as the holder is done.
    static constexpr long kDelaysUs[] = {50, 100, 200, 500, 1000, 2000};
    const long delay = kDelaysUs[std::min<int>(count, int(std::size(kDelaysUs)) - 1)];
    struct timespec ts {0, delay * 1000L};
    ::nanosleep(&ts, nullptr);
    return 1;
}

void Connection::afterStep()
{
    if (m_turn)
        m_turn->releaseReadTurnIfExpired();
}

void Connection::leaveBatch()
{
    if (m_batchDepth > 0 && --m_batchDepth == 0)
        m_batchError.reset();
}

Status Connection::batchStatus()
{
    if (m_batchDepth == 0)
        return {};
    if (!m_batchError && !inTransaction())
        m_batchError = dbError(DbErrorCode::BatchFailed,
                               QStringLiteral("A transação foi desfeita: nada do lote foi gravado."), m_path);
    if (m_batchError)
        return *m_batchError;
    return {};
}

void Connection::noteWriteFailure(const Error &error)
{
    if (m_batchDepth == 0 || m_batchError)
        return;
    // A refused row (key violation, a row changed or locked elsewhere) leaves the
    // batch whole; the database undoing it, or a disk or I/O failure, does not.
    if (!inTransaction() || isError(error, DbErrorCode::SqlError) || isError(error, DbErrorCode::CorruptFile))
        m_batchError = error;
}

Status Connection::exec(const QString &sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    sqlite3_free(message);
    afterStep();
    if (rc != SQLITE_OK)
        return sqliteError(m_db, rc, m_path);
    return {};
}

Result<Statement> Connection::prepare(const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), static_cast<int>(utf8.size()), &stmt, nullptr);
    afterStep();
    if (rc != SQLITE_OK)
        return sqliteError(m_db, rc, m_path);
    return Statement(m_db, stmt, this);
}

Result<Statement *> Connection::cached(const QString &sql)
{
    auto it = m_cache.find(sql);
    if (it != m_cache.end()) {
        (*it)->reset();
        return *it;
    }
    auto prepared = prepare(sql);
    if (!prepared)
        return prepared.error();
    auto *stmt = new Statement(std::move(*prepared));
    m_cache.insert(sql, stmt);
    return stmt;
}

void Connection::clearCache()
{
    qDeleteAll(m_cache);
    m_cache.clear();
}

bool Connection::inTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }

void Connection::endReadGroup()
{
    if (!m_readGroup)
        return;
    m_readGroup = false;
    if (inTransaction() && !runCached(QStringLiteral("COMMIT")).ok())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

Status Connection::runCached(const QString &sql)
{
    auto stmt = cached(sql);
    if (!stmt)
        return stmt.error();
    auto r = (*stmt)->step();
    (*stmt)->reset();
    if (!r)
        return r.error();
    return {};
}

ReadTogether::ReadTogether(Connection &c) : m_c(c)
{
    if (c.inTransaction() || !c.runCached(QStringLiteral("BEGIN")).ok())
        return;
    c.m_readGroup = true;
    m_serial = ++c.m_readGroupSerial;
}

ReadTogether::~ReadTogether()
{
    // Only the group this object began: a write may have ended it and begun its own.
    if (m_serial != 0 && m_c.m_readGroup && m_c.m_readGroupSerial == m_serial)
        m_c.endReadGroup();
}

namespace {

/// A write found the recovery record of a group write beside `file`, which it holds
/// (so no group can begin committing it): the group is still committing it
/// elsewhere, or stopped between its commits. Nothing is written over it: the
/// recovery runs when the group's writer is gone, else the write waits a moment.
/// Either way it is tried again; Busy once it waited the busy timeout.
Status awaitGroup(const QString &file, const QElapsedTimer &waited)
{
    if (recoverInterruptedGroupAndNotify(file))
        return {};
    if (waited.elapsed() >= kBusyTimeoutMs)
        return dbError(DbErrorCode::Busy, QStringLiteral("Tabela bloqueada por outro usuário."), file);
    struct timespec ts {0, 20 * 1000 * 1000L};
    ::nanosleep(&ts, nullptr);
    return {};
}

} // namespace

Status Connection::begin()
{
    endReadGroup();
    ++m_transactionSerial;
    QElapsedTimer waited;
    waited.start();
    while (true) {
        if (m_turn)
            if (Status s = m_turn->enterWrite(kBusyTimeoutMs); !s)
                return s;
        Status s = exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!s && m_turn)
            m_turn->leaveWrite();
        // The record may have come after this connection opened the file.
        if (!s || !m_turn || !groupRecordPending(m_path))
            return s;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_turn->leaveWrite();
        if (Status wait = awaitGroup(m_path, waited); !wait)
            return wait;
    }
}

Status Connection::writeAttached(const QStringList &files, const std::function<Status()> &write)
{
    endReadGroup();
    ++m_transactionSerial;
    // Each file's turn, taken in one order by every writer of several files.
    QStringList ordered = files;
    ordered.sort();
    ordered.removeDuplicates();
    std::vector<std::unique_ptr<WriteTurn>> turns;
    for (const QString &file : ordered)
        turns.push_back(std::make_unique<WriteTurn>(file));
    const auto leaveTurns = [&turns] {
        for (auto &turn : turns)
            turn->leaveWrite();
    };
    QElapsedTimer waited;
    waited.start();
    while (true) {
        for (auto &turn : turns)
            if (Status s = turn->enterWrite(kBusyTimeoutMs); !s) {
                leaveTurns();
                return s;
            }
        Status s = exec(QStringLiteral("BEGIN"));
        if (s)
            s = write();
        const auto pending = std::find_if(ordered.cbegin(), ordered.cend(), groupRecordPending);
        if (s && pending == ordered.cend()) {
            s = commit();
            leaveTurns();
            return s;
        }
        rollback();
        leaveTurns();
        if (!s)
            return s;
        if (Status wait = awaitGroup(*pending, waited); !wait)
            return wait;
    }
}

std::optional<qint64> Connection::cachedCounter(const QString &field) const
{
    if (!inTransaction() || m_counterSerial != m_transactionSerial)
        return std::nullopt;
    const auto it = m_counters.constFind(field);
    if (it == m_counters.constEnd())
        return std::nullopt;
    return *it;
}

void Connection::setCachedCounter(const QString &field, qint64 value)
{
    if (m_counterSerial != m_transactionSerial) {
        m_counters.clear();
        m_counterSerial = m_transactionSerial;
    }
    m_counters.insert(field, value);
}

Status Connection::writeCounters()
{
    // Counters handed out from the cache are written once, just before the commit.
    if (m_counterSerial == m_transactionSerial && !m_counters.isEmpty() && inTransaction()) {
        auto set = cached(QStringLiteral("UPDATE _vorn_counter SET value = max(value, ?) WHERE field = ?"));
        if (!set)
            return set.error();
        for (auto it = m_counters.constBegin(); it != m_counters.constEnd(); ++it) {
            (*set)->bindAll({it.value(), it.key()});
            auto r = (*set)->step();
            (*set)->reset();
            if (!r)
                return r.error();
        }
    }
    m_counters.clear();
    return {};
}

Status Connection::prepareCommit()
{
    if (!inTransaction())
        return dbError(DbErrorCode::BatchFailed, QStringLiteral("A transação foi desfeita: nada do lote foi gravado."),
                       m_path);
    if (Status s = writeCounters(); !s)
        return s;
    const int rc = sqlite3_db_cacheflush(m_db);
    afterStep();
    // The flush leaves no message on the connection: the code's own text tells it.
    if (rc != SQLITE_OK)
        return sqliteError(nullptr, rc, m_path);
    return {};
}

Status Connection::commit()
{
    if (Status s = writeCounters(); !s) {
        rollback();
        return s;
    }
    Status s = exec(QStringLiteral("COMMIT"));
    if (!s && inTransaction())
        rollback();
    if (!inTransaction() && m_turn)
        m_turn->leaveWrite();
    return s;
}

void Connection::rollback()
{
    m_readGroup = false;
    m_counters.clear();
    if (inTransaction())
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    afterStep();
    if (m_turn)
        m_turn->leaveWrite();
}

} // namespace platform::db
