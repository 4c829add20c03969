// Table dataset over one SQLite file: keyset navigation on the current index.
//
// The order is the index's fields (with their collation and direction) then the row
// id. Moving past the cached window asks for the rows after (or before) the edge
// row with one query per key level: equal on the leading fields, strictly after on
// the next one. Each level is an index range scan, and NULL keys (blank, which sort
// first) get their own level, so no query scans from the start of the table.
#include "platform/db/table.h"

#include "platform/db/blankkeyguard.h"
#include "platform/db/filelocks.h"
#include "platform/db/pendingrestore.h"
#include "platform/db/session.h"
#include "platform/db/tablefile.h"
#include "platform/errors/logfailure.h"

#include <QFileInfo>
#include <QMutex>
#include <QDateTime>
#include <QHash>

#include <sqlite3.h>

#include <algorithm>

namespace platform::db {
namespace {

// Rows read per window by the cursor moves. A step inside the window costs no query, and a step
// past either edge reads up to this many rows beyond it.
constexpr int kWindow = 128;

// An invalid variant and a typed null both count as blank. The key code needs one test for this,
// because SQL comparisons with NULL match nothing and blanks must go through IS NULL.
bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

// A file written before the primary key guarded its blank fields gets the guard when
// a dataset opens it. One that cannot take it (rows already repeat a key with blanks,
// a read-only file) stays as it was and opens as before; it is tried again once it
// changed.
void guardBlankKeys(Connection &conn, const TableDef &def, const QString &path)
{
    // The map is static, so datasets opened later in this process remember the files that could
    // not take the guard. The mutex covers the map alone and is not held while the guard is being
    // added.
    static QMutex mutex;
    static QHash<QString, QDateTime> unguarded;
    {
        const QMutexLocker lock(&mutex);
        const auto it = unguarded.constFind(path);
        // The same modification time means nothing has changed since the failed attempt, so the
        // open skips the work. A different time lets the attempt run again.
        if (it != unguarded.cend() && *it == QFileInfo(path).lastModified())
            return;
    }
    logFailure(addBlankKeyGuard(conn, def), u"key guard of a table file written before it");
    if (lacksBlankKeyGuard(conn, def)) {
        const QMutexLocker lock(&mutex);
        // The time is read after the attempt, so a change made by the attempt itself does not look
        // like a new reason to retry.
        unguarded.insert(path, QFileInfo(path).lastModified());
    }
}

} // namespace

Table::Table(Session *session) : Dataset(session) {}

// The close runs here, while this class's members and overrides still exist. From the base
// destructor, virtual calls would no longer reach the cursor methods of Table.
Table::~Table()
{
    closeForDestruction();
}

bool Table::exists() const
{
    if (!m_session)
        return false;
    auto path = m_session->tablePath(m_database, m_tableName);
    return path && QFileInfo::exists(*path);
}

// Names come from m_order when it has columns. When the primary key is the row id, m_order is left
// empty, and the names then come from the index definition, so findKey() and setRange() still know
// the key field.
QStringList Table::indexFields() const
{
    QStringList out;
    for (const OrderColumn &c : m_order)
        out << m_def.fields[size_t(c.field)].name;
    if (out.isEmpty() && m_index)
        out = m_index->fields;
    return out;
}

// --- opening ------------------------------------------------------------------------

Status Table::buildOrder()
{
    m_order.clear();
    m_index = nullptr;
    if (!m_indexName.isEmpty()) {
        m_index = m_def.index(m_indexName);
        if (!m_index)
            return dbError(DbErrorCode::IndexNotFound, QStringLiteral("Index does not exist. Index: ") + m_indexName, m_path);
    } else {
        m_index = m_def.primaryKey();
    }
    if (!m_index)
        return {};
    // The definition can name an index that the database does not hold, so sqlite_schema is asked
    // for it. A primary key that is the row id is exempt, because SQLite keeps no separate index
    // for it.
    if (m_conn && !(m_index->primary && TableFile::primaryKeyIsRowId(m_def))) {
        auto stmt = m_conn->cached(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND name = ?"));
        if (!stmt)
            return stmt.error();
        (*stmt)->bind(1, TableFile::sqlIndexName(*m_index));
        auto r = (*stmt)->step();
        const int n = r && *r ? (*stmt)->column(0).toInt() : 0;
        (*stmt)->reset();
        if (n == 0)
            return dbError(DbErrorCode::IndexNotFound,
                           QStringLiteral("Index is out of date or missing. Index: ")
                               + (m_index->primary ? QStringLiteral("primary") : m_index->name),
                           m_path);
    }
    if (m_index->primary && TableFile::primaryKeyIsRowId(m_def))
        return {};  // the key is the row id itself
    for (const QString &name : m_index->fields) {
        const int at = m_def.fieldIndex(name);
        if (at < 0)
            return dbError(DbErrorCode::IndexNotFound, QStringLiteral("Invalid index descriptor. Index field: ") + name, m_path);
        const FieldDef &f = m_def.fields[size_t(at)];
        // The expression is reused as it stands in ORDER BY and in the key comparisons. If the two
        // used different collations, a window's edge row would not split the table at the place
        // where the ordering puts it.
        QString expr = quoteIdentifier(f.name);
        if (isTextKind(f.kind) && m_index->caseInsensitive)
            expr += QStringLiteral(" COLLATE PTBR");
        m_order.push_back({at, expr, m_index->descending});
    }
    return {};
}

// Opens in a fixed order: path and restore checks, the table's user lock, the connection, then the
// definition and the order. A failure after the lock is taken goes through release(), so a failed
// open leaves neither lock nor connection behind. On success the read transaction stays open until
// cursorOpenRead() or cursorClose().
Status Table::cursorOpen(std::vector<FieldDef> &defs)
{
    if (!m_session)
        return dbError(DbErrorCode::InvalidState, QStringLiteral("Sessão encerrada."));
    auto path = m_session->tablePath(m_database, m_tableName);
    if (!path)
        return path.error();
    m_path = *path;
    if (!QFileInfo::exists(m_path))
        return dbError(DbErrorCode::TableNotFound, QStringLiteral("Tabela não encontrada."), m_path);
    // A restore swapping the folder's files holds the tables it swaps: it is told
    // at once, not after waiting for them.
    if (Status s = refuseWhileRestorePending(m_path); !s)
        return s;
    // Count this dataset among the table's users; waits while another process
    // restructures the file.
    auto locks = TableLocks::of(m_path);
    if (!locks)
        return locks.error();
    m_locks = std::move(*locks);
    // TableLocks::of() can succeed with no lock object, so m_locks may be null from here on and
    // each use of it tests for that.
    if (m_locks)
        if (Status s = m_locks->holdOpen(kBusyTimeoutMs); !s) {
            m_locks.reset();
            return s;
        }
    // Undoes the open in reverse. The read group was built on *m_conn, so it has to end before the
    // connection is let go.
    auto release = [this] {
        m_openRead.reset();
        m_conn.reset();
        if (m_locks)
            m_locks->releaseOpen();
        m_locks.reset();
    };
    auto conn = m_session->connection(m_path);
    if (!conn) {
        release();
        return conn.error();
    }
    m_conn = *conn;
    // The definition, the check of the order's index and the first rows are read
    // in one read transaction (ended by cursorOpenRead, before any listener runs).
    m_openRead.emplace(*m_conn);
    auto def = TableFile::readDefinition(*m_conn);
    if (!def) {
        release();
        Error e = def.error();
        e.context = m_path;
        return e;
    }
    m_def = *def;
    if (Status s = buildOrder(); !s) {
        release();
        return s;
    }
    // Skipped inside a batch, because adding the guard is a write of its own and would become part
    // of the caller's transaction.
    if (!m_conn->inBatch() && lacksBlankKeyGuard(*m_conn, m_def)) {
        // A write never joins a read group: the open's reads go on in a new one.
        m_openRead.reset();
        guardBlankKeys(*m_conn, m_def, m_path);
        m_openRead.emplace(*m_conn);
    }
    // The row id is column 0 in each select list built here, so field i is read from result column
    // i + 1. readRows() and checkUnchanged() rely on that offset.
    QStringList cols{QStringLiteral("rowid")};
    for (const FieldDef &f : m_def.fields)
        cols << quoteIdentifier(f.name);
    m_select = cols.join(QStringLiteral(", "));
    QStringList marks;
    for (int i = 1; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    // cols.mid(1) leaves out the row id, so SQLite assigns it. For three fields the statement ends
    // in VALUES (?,?,?), and cursorInsert() binds the row's values in field order.
    m_insertSql = QStringLiteral("INSERT INTO data(") + cols.mid(1).join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                  + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    m_counterSql = counterSql(m_def);
    // State from an earlier open is cleared. A leftover m_written could carry a row id that also
    // exists in this file, and cursorSeekRow() would return the old values for it. The range is
    // not reset here.
    m_written = Row();
    m_filter = {};
    m_master = {};
    m_masterEmpty = false;
    m_window.clear();
    m_pos = -1;
    m_count.reset();
    defs = m_def.fields;
    return {};
}

// Ends the read transaction begun in cursorOpen(), once the first rows have been read.
void Table::cursorOpenRead() { m_openRead.reset(); }

void Table::cursorClose()
{
    // The read group goes before m_conn and the edit lock before m_locks, since each needs the
    // later one to release itself.
    m_openRead.reset();
    cursorEndEdit();
    m_window.clear();
    m_pos = -1;
    m_count.reset();
    m_conn.reset();
    if (m_locks)
        m_locks->releaseOpen();
    m_locks.reset();
}

// On a closed table the name is just stored, and cursorOpen() checks it. On an open one the order
// is rebuilt at once, and the current row is kept if it can still be loaded.
Status Table::setIndexName(const QString &name)
{
    if (!isActive()) {
        m_indexName = name;
        return {};
    }
    if (name.compare(m_indexName, Qt::CaseInsensitive) == 0)
        return {};
    if (Status s = checkBrowseMode(); !s)
        return s;
    const QString previous = m_indexName;
    m_indexName = name;
    if (Status s = buildOrder(); !s) {
        // buildOrder() has already cleared m_order and m_index when it fails, so restoring the
        // name is not enough. The previous order is built again before the error is reported.
        m_indexName = previous;
        (void)buildOrder();
        return failStatus(s.error());
    }
    // Keep the current row, now placed in the new order.
    m_range = {};
    if (hasRow()) {
        Row row;
        // Loading by row id leaves a window of one row. The next move then has to query, and so
        // follows the new order instead of rows cached in the old one.
        auto r = cursorGoto(Bookmark{currentRow().rowId, {}}, row);
        if (r && *r) {
            setCurrent(row);
            notify(DatasetChange::Data);
            return {};
        }
    }
    return resetToFirst();
}

// --- queries ------------------------------------------------------------------------

QString Table::firstOnly() const { return hasFilterCallback() ? QString() : QStringLiteral(" LIMIT 1"); }

// The window is trusted while the connection's change counter equals the stamp taken when the
// window was filled. After a mismatch, cursorNext() and cursorPrior() read again from the current
// row.
bool Table::stale() const { return m_conn && m_conn->changeCounter() != m_stamp; }

QString Table::orderBy(Direction direction) const
{
    QStringList parts;
    for (const OrderColumn &c : m_order) {
        // Moving backward flips each column: an ascending key becomes DESC and a descending key
        // becomes ascending. The row id is flipped with them, so a backward read is the exact
        // reverse of a forward one and its rows need just std::reverse.
        const bool desc = c.descending != (direction == Direction::Backward);
        parts << c.expr + (desc ? QStringLiteral(" DESC") : QString());
    }
    parts << (direction == Direction::Backward ? QStringLiteral("rowid DESC") : QStringLiteral("rowid"));
    return QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

// Joins the master, range and filter conditions, each in parentheses so that an OR inside one
// cannot spill into the next. The result is never empty: with no conditions it is "1", which lets
// callers append " AND ...".
QString Table::whereClause() const
{
    QStringList parts;
    // A detail table whose master has no row shows nothing. The constant 0 does that without any
    // bound value, so whereBinds() needs no matching case.
    if (m_masterEmpty)
        parts << QStringLiteral("0");
    for (const Condition *c : {&m_master, &m_range, &m_filter})
        if (!c->sql.isEmpty())
            parts << QLatin1Char('(') + c->sql + QLatin1Char(')');
    return parts.isEmpty() ? QStringLiteral("1") : parts.join(QStringLiteral(" AND "));
}

QVariantList Table::whereBinds() const
{
    QVariantList binds;
    // The order must match the one in whereClause(), because the placeholders are positional. An
    // empty condition adds neither text nor values.
    for (const Condition *c : {&m_master, &m_range, &m_filter})
        binds += c->binds;
    return binds;
}

// Runs one query and appends its rows to out. It returns true when the query gave limit rows,
// counting those the filter callback rejected, which means more may follow. False means the query
// ran dry. Callers that page through rows depend on this difference.
Result<bool> Table::readRows(const QString &sql, const QVariantList &binds, int limit, std::vector<Row> &out,
                             const Projection *only)
{
    auto stmt = m_conn->cached(sql);
    if (!stmt)
        return stmt.error();
    Statement &st = **stmt;
    st.bindAll(binds);
    const int columns = static_cast<int>(m_def.fields.size());
    int read = 0;
    while (read < limit) {
        auto r = st.step();
        if (!r) {
            // The statement is cached and outlives this call. It is reset on each way out, because
            // an unfinished SELECT would keep its read transaction open.
            st.reset();
            return r.error();
        }
        if (!*r)
            break;
        Row row;
        row.rowId = sqlite3_column_int64(st.handle(), 0);
        if (only) {
            // The row keeps its full width and the unread fields stay invalid. Field numbers
            // therefore index the values the same way with or without a projection.
            row.values.resize(columns);
            for (size_t i = 0; i < only->fields.size(); ++i)
                row.values[only->fields[i]] = st.column(int(i) + 1);
        } else {
            row.values.reserve(columns);
            for (int i = 0; i < columns; ++i)
                row.values.append(st.column(i + 1));
        }
        // Counted before the filter callback is asked, because the return value describes how far
        // the query got and not how many rows passed.
        ++read;
        if (acceptRow(row))
            out.push_back(std::move(row));
        else if (hasFilterCallback())
            out.push_back(Row{-2 - row.rowId, std::move(row.values)});  // rejected: kept as an anchor only
    }
    st.reset();
    return read == limit;
}

// Appends up to limit accepted rows that follow anchor in the given direction, or start at that
// end of the table when anchor is null. Backward rows come out nearest first, so window code must
// reverse them. The outer loop repeats when the callback rejects rows: with limit 128 and 28
// rejected out of a full read, the next pass asks for 28 more.
Status Table::fetch(Direction direction, const Row *anchor, int limit, std::vector<Row> &out, const Projection *only)
{
    // The queries of the key levels run in one read transaction: the file is locked
    // and its journal checked once for the window instead of once per level, and the
    // window is read from one state of the file. Not around a filter callback: that is
    // the program's code, which may write or wait. A window from the start is one query.
    std::optional<ReadTogether> together;
    if (anchor && !hasFilterCallback())
        together.emplace(*m_conn);
    const bool forward = direction == Direction::Forward;
    const QString order = orderBy(direction);
    const QString base = QStringLiteral("SELECT ") + (only ? only->select : m_select) + QStringLiteral(" FROM data WHERE ")
                         + whereClause();
    const QVariantList binds = whereBinds();
    std::vector<Row> raw;
    Row current;
    // Points at the last raw row seen, accepted or not. It starts at the caller's anchor and later
    // points to current, so a run of rejected rows is not read again.
    const Row *from = anchor;
    // Accepted rows go to `out`; rows rejected by the filter callback only move the anchor.
    auto collect = [&](std::vector<Row> &rows) {
        for (Row &r : rows) {
            if (r.rowId <= -2) {
                current = Row{-2 - r.rowId, r.values};
                from = &current;
                continue;
            }
            // Copied before the move below, since the accepted row may be the anchor of the next
            // pass.
            current = r;
            from = &current;
            out.push_back(std::move(r));
        }
    };
    while (static_cast<int>(out.size()) < limit) {
        const int want = limit - static_cast<int>(out.size());
        std::vector<Row> rows;
        bool full = false;
        if (!from) {
            // The limit is bound, not written: the statement is prepared once for every window.
            auto r = readRows(base + order + QStringLiteral(" LIMIT ?"), binds + QVariantList{want}, want, rows, only);
            if (!r)
                return r.error();
            full = *r;
            collect(rows);
            // Fewer rows than asked for means the table ended, so a short result is the final
            // answer.
            if (!full)
                return {};
            continue;
        }
        // Levels from the deepest (same key, later row id) up to the first key field.
        const int n = static_cast<int>(m_order.size());
        // A copy is needed because collect() changes current while the levels are still running.
        // The queries of one pass must all be built from the same edge row.
        const Row anchorRow = *from;
        bool stoppedFull = false;
        // For a key (A, B) and an edge row A=5, B=3, id 9, a forward read asks in turn for A=5 AND
        // B=3 AND rowid > 9, then A=5 AND B > 3, then A > 5. Joined in that sequence, the results
        // are already in index order. A different sequence would return rows out of order.
        for (int level = n; level >= 0 && static_cast<int>(out.size()) < limit; --level) {
            QString prefix;
            QVariantList prefixBinds;
            for (int i = 0; i < level && i < n; ++i) {
                const OrderColumn &c = m_order[size_t(i)];
                const QVariant &v = anchorRow.values[c.field];
                // In SQL "= NULL" is not true even for a NULL column, so a blank leading field has
                // to be matched by IS NULL and takes no bound value.
                if (isNull(v))
                    prefix += QStringLiteral(" AND ") + quoteIdentifier(m_def.fields[size_t(c.field)].name) + QStringLiteral(" IS NULL");
                else {
                    prefix += QStringLiteral(" AND ") + c.expr + QStringLiteral(" = ?");
                    prefixBinds << v;
                }
            }
            QStringList conditions;
            QList<QVariantList> conditionBinds;
            if (level == n) {
                conditions << (forward ? QStringLiteral("rowid > ?") : QStringLiteral("rowid < ?"));
                conditionBinds << QVariantList{anchorRow.rowId};
            } else {
                const OrderColumn &c = m_order[size_t(level)];
                const QVariant &v = anchorRow.values[c.field];
                const QString col = quoteIdentifier(m_def.fields[size_t(c.field)].name);
                // Ascending after / descending before: larger keys; blank is the smallest.
                const bool larger = forward != c.descending;
                if (larger) {
                    // From a blank key, each non-blank value is larger. A "> NULL" comparison
                    // would match nothing.
                    if (isNull(v))
                        conditions << col + QStringLiteral(" IS NOT NULL"), conditionBinds << QVariantList{};
                    else
                        conditions << c.expr + QStringLiteral(" > ?"), conditionBinds << QVariantList{v};
                } else if (!isNull(v)) {
                    // "< ?" does not match NULL, so blanks need a second query. It comes after the
                    // first because blanks are the smallest keys and therefore last in this
                    // direction.
                    conditions << c.expr + QStringLiteral(" < ?"), conditionBinds << QVariantList{v};
                    conditions << col + QStringLiteral(" IS NULL"), conditionBinds << QVariantList{};
                }
            }
            for (int k = 0; k < conditions.size() && static_cast<int>(out.size()) < limit; ++k) {
                const int left = limit - static_cast<int>(out.size());
                std::vector<Row> levelRows;
                auto r = readRows(base + prefix + QStringLiteral(" AND ") + conditions[k] + order + QStringLiteral(" LIMIT ?"),
                                  binds + prefixBinds + conditionBinds[k] + QVariantList{left}, left, levelRows, only);
                if (!r)
                    return r.error();
                collect(levelRows);
                // The query filled its limit, so this level may hold more rows. Going up a level
                // now would jump over them. The outer loop either ends because out is full or
                // starts again from the last row read.
                if (*r) {
                    stoppedFull = true;
                    break;
                }
            }
            if (stoppedFull)
                break;
        }
        // Each level ran dry, so there is nothing further in this direction.
        if (!stoppedFull)
            return {};
        // Every raw row of a full read was consumed; go on from the last one.
    }
    return {};
}

// The window is filled from the start of the order. The stamp is taken after the read, and m_pos
// is -1 when no row qualifies.
Result<bool> Table::cursorFirst(Row &row)
{
    m_window.clear();
    if (Status s = fetch(Direction::Forward, nullptr, kWindow, m_window); !s)
        return s.error();
    m_stamp = m_conn->changeCounter();
    m_pos = m_window.empty() ? -1 : 0;
    if (m_window.empty())
        return false;
    row = m_window.front();
    return true;
}

Result<bool> Table::cursorLast(Row &row)
{
    std::vector<Row> rows;
    if (Status s = fetch(Direction::Backward, nullptr, kWindow, rows); !s)
        return s.error();
    // The backward read gives the last row first. The window is kept in forward order, so it is
    // turned round and the cursor starts at its end. An empty window gives a position of -1.
    std::reverse(rows.begin(), rows.end());
    m_window = std::move(rows);
    m_stamp = m_conn->changeCounter();
    m_pos = static_cast<int>(m_window.size()) - 1;
    if (m_window.empty())
        return false;
    row = m_window.back();
    return true;
}

// Steps inside the window while it is current. At its end, or once the data changed, it reads the
// rows after the current one. The anchor's key values are enough for this, so the move works even
// if the anchor row has since been deleted.
Result<bool> Table::cursorNext(Row &row)
{
    if (m_pos < 0 || m_window.empty())
        return false;
    if (!stale() && m_pos + 1 < static_cast<int>(m_window.size())) {
        row = m_window[size_t(++m_pos)];
        return true;
    }
    std::vector<Row> rows;
    const Row anchor = m_window[size_t(m_pos)];
    if (Status s = fetch(Direction::Forward, &anchor, kWindow, rows); !s)
        return s.error();
    m_stamp = m_conn->changeCounter();
    // No row follows. The window and position stay, so the current row can still serve as an
    // anchor for a later move.
    if (rows.empty())
        return false;
    m_window = std::move(rows);
    m_pos = 0;
    row = m_window.front();
    return true;
}

// Mirror of cursorNext(). After a read the new window ends just before the former row, and the
// cursor stands on its last entry.
Result<bool> Table::cursorPrior(Row &row)
{
    if (m_pos < 0 || m_window.empty())
        return false;
    if (!stale() && m_pos > 0) {
        row = m_window[size_t(--m_pos)];
        return true;
    }
    std::vector<Row> rows;
    const Row anchor = m_window[size_t(m_pos)];
    if (Status s = fetch(Direction::Backward, &anchor, kWindow, rows); !s)
        return s.error();
    m_stamp = m_conn->changeCounter();
    if (rows.empty())
        return false;
    std::reverse(rows.begin(), rows.end());
    m_window = std::move(rows);
    m_pos = static_cast<int>(m_window.size()) - 1;
    row = m_window.back();
    return true;
}

// Loads one row by id, but within the view's conditions, so a row outside the filter, range or
// master gives false and leaves the window as it was. On success the window holds just this row,
// and the next move in either direction queries from it.
Result<bool> Table::loadRow(qint64 rowId, Row &row)
{
    std::vector<Row> rows;
    auto r = readRows(QStringLiteral("SELECT ") + m_select + QStringLiteral(" FROM data WHERE rowid = ? AND (")
                          + whereClause() + QLatin1Char(')'),
                      QVariantList{rowId} + whereBinds(), 1, rows);
    if (!r)
        return r.error();
    // A negative id is the mark of a row rejected by the filter callback, so it counts as not
    // found.
    if (rows.empty() || rows.front().rowId < 0)
        return false;
    row = rows.front();
    m_window = {row};
    m_pos = 0;
    m_stamp = m_conn->changeCounter();
    return true;
}

// The row id alone finds the row. The key part of the bookmark is not used.
Result<bool> Table::cursorGoto(const Bookmark &bookmark, Row &row) { return loadRow(bookmark.rowId, row); }

// Returns the row for an id, taking it from memory when it was just inserted or updated. With any
// condition or callback in force the written row might no longer belong to the view, so it is then
// loaded through loadRow(), which applies them.
Result<bool> Table::cursorSeekRow(qint64 rowId, Row &row)
{
    // Right after a write with no condition on the view, the row is what was written.
    if (rowId >= 0 && rowId == m_written.rowId && !hasFilterCallback() && m_filter.sql.isEmpty()
        && m_master.sql.isEmpty() && m_range.sql.isEmpty() && !m_masterEmpty) {
        row = m_written;
        // The saved row is good for one use. A later seek reads the file again and so sees changes
        // made in between.
        m_written = Row();
        m_window = {row};
        m_pos = 0;
        m_stamp = m_conn->changeCounter();
        return true;
    }
    return loadRow(rowId, row);
}

// Builds a shorter select list for peeks. It returns nothing, meaning full rows, when no fields
// were named, when a number is out of range, or when a filter callback is set, since the callback
// may look at any field.
std::optional<Table::Projection> Table::selectOnly(const QList<int> &fields) const
{
    if (fields.isEmpty() || hasFilterCallback())
        return std::nullopt;
    std::vector<bool> read(m_def.fields.size(), false);
    for (const int f : fields) {
        if (f < 0 || f >= static_cast<int>(read.size()))
            return std::nullopt;
        read[size_t(f)] = true;
    }
    // The key fields are read even if nobody asked for them. fetch() uses them when a returned row
    // becomes an anchor, and rowKey() reads them too.
    for (const OrderColumn &c : m_order)
        read[size_t(c.field)] = true;
    Projection p;
    QStringList cols{QStringLiteral("rowid")};
    for (size_t i = 0; i < read.size(); ++i) {
        if (!read[i])
            continue;
        cols << quoteIdentifier(m_def.fields[i].name);
        p.fields.push_back(int(i));
    }
    p.select = cols.join(QStringLiteral(", "));
    return p;
}

// Reads ahead without touching m_window, m_pos or the stamp, so the cursor stays where it is. A
// null after starts from the first row.
Status Table::cursorPeek(const Row *after, int limit, std::vector<Row> &out, const QList<int> &fields)
{
    const std::optional<Projection> only = selectOnly(fields);
    return fetch(Direction::Forward, after, limit, out, only ? &*only : nullptr);
}

// Rows are returned nearest to the given row first, as fetch() delivers them.
Status Table::cursorPeekBefore(const Row &before, int limit, std::vector<Row> &out, const QList<int> &fields)
{
    const std::optional<Projection> only = selectOnly(fields);
    return fetch(Direction::Backward, &before, limit, out, only ? &*only : nullptr);
}

Status Table::cursorPeekAround(const Row &row, int before, int after, std::vector<Row> &above, std::vector<Row> &below,
                               const QList<int> &fields)
{
    // Both sides in one read transaction: the file is locked and its journal checked
    // once. Not around a filter callback, which is the program's code (see fetch()).
    std::optional<ReadTogether> together;
    if (!hasFilterCallback())
        together.emplace(*m_conn);
    return Dataset::cursorPeekAround(row, before, after, above, below, fields);
}

// The values follow m_order, so the key is empty when the order is the row id alone.
QVariantList Table::rowKey(const Row &row) const
{
    QVariantList key;
    for (const OrderColumn &c : m_order)
        key << row.values[c.field];
    return key;
}

// The count is cached with the change counter of its time. Without a callback SQL does the
// counting, and with one the rows have to be read so that the callback can judge them.
Result<qint64> Table::cursorCount()
{
    if (m_count && m_countStamp == m_conn->changeCounter())
        return *m_count;
    qint64 n = 0;
    if (hasFilterCallback()) {
        // Rows are read in windows so that counting a large table holds few in memory.
        std::vector<Row> rows;
        const Row *anchor = nullptr;
        Row last;
        while (true) {
            rows.clear();
            if (Status s = fetch(Direction::Forward, anchor, 1024, rows); !s)
                return s.error();
            n += static_cast<qint64>(rows.size());
            // fetch() returns fewer than it was asked for just at the end. A view of 2500 accepted
            // rows is counted as 1024, 1024 and 452. An exact multiple of 1024 takes one more read
            // that returns nothing.
            if (rows.size() < 1024)
                break;
            // The row is copied out because rows is cleared before the next read, while the anchor
            // must remain valid.
            last = rows.back();
            anchor = &last;
        }
    } else {
        // The rows themselves, not an index: a damaged index must not make rows vanish
        // from the count (a damaged table gives an error here).
        const QString where = whereClause();
        // The text "1" is what whereClause() gives when there are no conditions, and the table is
        // then read directly. With conditions SQLite may choose an index.
        auto stmt = m_conn->cached(QStringLiteral("SELECT count(*) FROM data")
                                   + (where == QStringLiteral("1") ? QStringLiteral(" NOT INDEXED") : QString())
                                   + QStringLiteral(" WHERE ") + where);
        if (!stmt)
            return stmt.error();
        (*stmt)->bindAll(whereBinds());
        auto r = (*stmt)->step();
        if (!r)
            return r.error();
        n = (*stmt)->column(0).toLongLong();
        (*stmt)->reset();
    }
    m_count = n;
    m_countStamp = m_conn->changeCounter();
    return n;
}

// Called when a condition changes. The cached count belongs to the old conditions, so it is
// dropped directly as well as noting the change on the connection.
void Table::cursorInvalidate()
{
    m_count.reset();
    if (m_conn)
        m_conn->noteChange();
}

Status Table::cursorApplyFilter(const FilterExpression &expression, const FilterOptions &options, bool on)
{
    cursorInvalidate();
    // Switching the filter off and giving an empty expression have the same effect: no filter
    // condition remains.
    if (!on || expression.isEmpty()) {
        m_filter = {};
        return {};
    }
    // The callback resolves names found in the expression. It hands back the quoted name from the
    // definition, so the SQL contains the table's own spelling of the field, and it returns null
    // for an unknown name.
    auto sql = expression.toSql(
        [this](const QString &name, QString *column) -> const FieldDef * {
            const FieldDef *f = m_def.field(name);
            if (f)
                *column = quoteIdentifier(f->name);
            return f;
        },
        options);
    if (!sql)
        return sql.error();
    m_filter = {sql->sql, sql->binds};
    return {};
}

// Restricts the view to rows whose detail fields equal the master's values. Three cases differ: no
// detail fields means no restriction, fields without values means no rows at all, and fields with
// values gives one condition for each field.
Status Table::cursorApplyMaster(const QStringList &detailFields, const std::optional<QVariantList> &values)
{
    cursorInvalidate();
    m_master = {};
    m_masterEmpty = false;
    if (detailFields.isEmpty())
        return {};
    if (!values) {
        m_masterEmpty = true;
        return {};
    }
    QStringList parts;
    QVariantList binds;
    for (int i = 0; i < detailFields.size(); ++i) {
        const FieldDef *f = m_def.field(detailFields[i]);
        if (!f)
            return dbError(DbErrorCode::FieldNotFound, QStringLiteral("Campo não encontrado: ") + detailFields[i], m_path);
        // A value missing at the end of the list counts as blank.
        const QVariant v = i < values->size() ? (*values)[i] : QVariant();
        auto stored = toStorage(FieldDef{f->name, f->kind, 0}, v);
        const QString col = quoteIdentifier(f->name);
        if (!stored || !stored->isValid()) {
            parts << col + QStringLiteral(" IS NULL");
            continue;
        }
        // Text is compared under the PTBR collation here whatever the current index uses, unlike
        // the key searches, which follow the index.
        parts << col + (isTextKind(f->kind) ? QStringLiteral(" COLLATE PTBR") : QString()) + QStringLiteral(" = ?");
        binds << *stored;
    }
    m_master = {parts.join(QStringLiteral(" AND ")), binds};
    return {};
}

// --- writes -------------------------------------------------------------------------

Table::CounterSql Table::counterSql(const TableDef &def)
{
    const int autoField = def.autoIncrementField();
    if (autoField < 0)
        return {};
    const FieldDef &f = def.fields[size_t(autoField)];
    // A counter behind the stored rows (rows written by other means) would hand out a
    // number already taken; when the field leads an index, start past the highest.
    bool indexed = TableFile::primaryKeyIsRowId(def);
    // max() on the leading field of an index is a quick lookup. Without such an index it would
    // scan the table on each insert, so the check is then left out.
    for (const IndexDef &ix : def.indexes)
        indexed = indexed || (!ix.fields.isEmpty() && ix.fields.first().compare(f.name, Qt::CaseInsensitive) == 0);
    // coalesce turns the NULL that max() gives for an empty table into 0, so a new counter starts
    // at 1.
    const QString highest = QStringLiteral("coalesce((SELECT max(") + quoteIdentifier(f.name) + QStringLiteral(") FROM data), 0)");
    return {QStringLiteral("UPDATE _vorn_counter SET value = ")
                + (indexed ? QStringLiteral("max(value, ") + highest + QStringLiteral(")") : QStringLiteral("value"))
                + QStringLiteral(" + 1 WHERE field = ?"),
            QStringLiteral("INSERT INTO _vorn_counter(field, value) VALUES (?, ") + highest + QStringLiteral(" + 1)")};
}

// Takes the next autoincrement number. It is called from inside runWrite(), so the counter and the
// row that uses the number belong to the same write.
Result<qint64> Table::nextCounterValue(int field)
{
    const QString &name = m_def.fields[size_t(field)].name;
    const bool batch = m_conn->inTransaction();
    if (batch) {
        // Written back by Connection::commit().
        if (const auto last = m_conn->cachedCounter(name)) {
            m_conn->setCachedCounter(name, *last + 1);
            return *last + 1;
        }
    }
    // Plain UPDATE then SELECT: RETURNING would build a temporary table on every insert.
    auto update = m_conn->cached(m_counterSql.update);
    if (!update)
        return update.error();
    (*update)->bind(1, name);
    auto r = (*update)->step();
    (*update)->reset();
    if (!r)
        return r.error();
    // sqlite3_changes() reports on the latest completed write of the connection, so it must be
    // read before another write runs. Zero means the UPDATE found no record for this field.
    if (sqlite3_changes(m_conn->handle()) == 0) {
        // No counter record yet (file written by other means): start one.
        auto insert = m_conn->cached(m_counterSql.insert);
        if (!insert)
            return insert.error();
        (*insert)->bind(1, name);
        auto step = (*insert)->step();
        (*insert)->reset();
        if (!step)
            return step.error();
    }
    auto select = m_conn->cached(QStringLiteral("SELECT value FROM _vorn_counter WHERE field = ?"));
    if (!select)
        return select.error();
    (*select)->bind(1, name);
    auto row = (*select)->step();
    if (!row) {
        (*select)->reset();
        return row.error();
    }
    const qint64 value = (*select)->column(0).toLongLong();
    (*select)->reset();
    // Outside a transaction nothing would write a cached value back, so it is kept just in the
    // other case.
    if (batch)
        m_conn->setCachedCounter(name, value);
    return value;
}

// Runs work as one write. Outside a batch it owns the transaction and commits or rolls back.
// Inside a batch the outer owner decides, so a failure is just recorded on the connection.
Status Table::runWrite(const std::function<Status()> &work)
{
    // A batch whose status is already an error takes no further writes, and the caller gets that
    // error back.
    if (Status failed = m_conn->batchStatus(); !failed)
        return failed;
    const bool own = !m_conn->inBatch();
    if (own)
        if (Status s = m_conn->begin(); !s)
            return s;
    Status result = work();
    if (own) {
        if (result)
            result = m_conn->commit();
        else
            m_conn->rollback();
    } else if (!result) {
        m_conn->noteWriteFailure(result.error());
    }
    // Noted after failures as well, so that the windows and counts are checked against the file
    // again.
    m_conn->noteChange();
    return result;
}

// Inserts the row and completes it in place: a blank autoincrement field gets its number and rowId
// gets the id from SQLite. A number supplied by the caller is kept.
Status Table::cursorInsert(Row &row)
{
    const int autoField = m_def.autoIncrementField();
    const bool assign = autoField >= 0 && isNull(row.values[autoField]);
    Status s = runWrite([&]() -> Status {
        if (assign) {
            auto next = nextCounterValue(autoField);
            if (!next)
                return next.error();
            row.values[autoField] = *next;
        }
        auto stmt = m_conn->cached(m_insertSql);
        if (!stmt)
            return stmt.error();
        (*stmt)->bindAll(row.values);
        auto r = (*stmt)->step();
        (*stmt)->reset();
        if (!r) {
            Error e = r.error();
            e.context = m_path;
            return e;
        }
        // This value belongs to the connection and the next insert overwrites it, so it is read
        // right after the statement.
        row.rowId = sqlite3_last_insert_rowid(m_conn->handle());
        return {};
    });
    if (!s) {
        // The number was taken by a write that failed. Clearing the field makes a retry ask for a
        // new one instead of treating this one as supplied by the user.
        if (assign)
            row.values[autoField] = QVariant();
        return s;
    }
    // Kept for cursorSeekRow(), which can then show the new row without reading it back.
    m_written = row;
    return {};
}

namespace {

// Stored values compared as the database compares them (an integral REAL may come
// back as an integer).
bool sameStored(const QVariant &a, const QVariant &b)
{
    if (isNull(a) || isNull(b))
        return isNull(a) && isNull(b);
    const auto numeric = [](const QVariant &v) {
        return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong;
    };
    if (numeric(a) && numeric(b))
        return a.toDouble() == b.toDouble();
    return a == b;
}

} // namespace

// Compares the stored row with m_editBase, the values read when the edit began, and reports a row
// that another user changed or deleted. It runs inside the write of cursorUpdate(), so the
// comparison and the UPDATE belong to one transaction.
Status Table::checkUnchanged(const Row &row)
{
    // The base belongs to a different row, so there is nothing to compare with and the update goes
    // ahead.
    if (m_editBase.rowId != row.rowId)
        return {};
    auto stmt = m_conn->cached(QStringLiteral("SELECT ") + m_select + QStringLiteral(" FROM data WHERE rowid = ?"));
    if (!stmt)
        return stmt.error();
    (*stmt)->bind(1, row.rowId);
    auto r = (*stmt)->step();
    if (!r) {
        (*stmt)->reset();
        return r.error();
    }
    if (!*r) {
        (*stmt)->reset();
        return dbError(DbErrorCode::InvalidState, QStringLiteral("O registro foi apagado por outro usuário."), m_path);
    }
    bool same = true;
    for (int i = 0; i < m_editBase.values.size() && same; ++i)
        same = sameStored((*stmt)->column(i + 1), m_editBase.values[i]);
    (*stmt)->reset();
    if (!same)
        return dbError(DbErrorCode::RecordChanged, recordChangedText(), m_path);
    return {};
}

// Writes just the changed fields, so others keep what the file holds. The changed list must have
// an entry for each field of the definition. With no field changed it succeeds without starting a
// transaction.
Status Table::cursorUpdate(Row &row, const std::vector<bool> &changed)
{
    QStringList sets;
    QVariantList binds;
    for (size_t i = 0; i < m_def.fields.size(); ++i) {
        if (!changed[i])
            continue;
        sets << quoteIdentifier(m_def.fields[i].name) + QStringLiteral(" = ?");
        binds << row.values[int(i)];
    }
    if (sets.isEmpty())
        return {};
    // The row id fills the last placeholder, in the WHERE part, so it is added after the field
    // values.
    binds << row.rowId;
    Status result = runWrite([&]() -> Status {
        // The row must still be as it was read when the edit began.
        if (Status s = checkUnchanged(row); !s)
            return s;
        auto stmt = m_conn->cached(QStringLiteral("UPDATE data SET ") + sets.join(QStringLiteral(", "))
                                   + QStringLiteral(" WHERE rowid = ?"));
        if (!stmt)
            return stmt.error();
        (*stmt)->bindAll(binds);
        auto r = (*stmt)->step();
        (*stmt)->reset();
        if (!r) {
            Error e = r.error();
            e.context = m_path;
            return e;
        }
        // An UPDATE that matches no row is not an error to SQLite, so the missing row has to be
        // detected from the change count.
        if (sqlite3_changes(m_conn->handle()) == 0)
            return dbError(DbErrorCode::InvalidState, QStringLiteral("O registro foi apagado por outro usuário."), m_path);
        return {};
    });
    if (result) {
        m_written = row;
        m_editBase = row;  // a post that fails later in the batch compares with what this one wrote
    }
    return result;
}

Status Table::cursorDelete(const Row &row)
{
    // A row in edit in another process cannot be deleted here.
    const bool ownLock = m_lockedRow != row.rowId;
    if (ownLock && m_locks)
        if (Status s = m_locks->lockRecord(row.rowId); !s)
            return s;
    Status result = runWrite([&]() -> Status {
        auto stmt = m_conn->cached(QStringLiteral("DELETE FROM data WHERE rowid = ?"));
        if (!stmt)
            return stmt.error();
        (*stmt)->bind(1, row.rowId);
        auto r = (*stmt)->step();
        (*stmt)->reset();
        if (!r)
            return r.error();
        return {};
    });
    if (ownLock && m_locks)
        m_locks->unlockRecord(row.rowId);
    // The window keeps the deleted row as the anchor: the next move goes on from its key.
    return result;
}

// Locks the row first and reads it second. Read the other way round, another process could change
// it in between, and the post would be checked against values already out of date. The lock stays
// until cursorEndEdit().
Result<bool> Table::cursorBeginEdit(qint64 rowId, Row &row)
{
    if (m_locks && m_lockedRow != rowId) {
        // One dataset holds one record lock at a time, so the former row's lock is released before
        // a new one is requested.
        cursorEndEdit();
        if (Status s = m_locks->lockRecord(rowId); !s)
            return s.error();
        m_lockedRow = rowId;
    }
    // Read under the lock: the values the post will check against.
    m_written = Row();
    auto r = loadRow(rowId, row);
    if (!r || !*r) {
        // A row that is gone, outside the view or unreadable must not stay locked, since no edit
        // follows.
        cursorEndEdit();
        return r;
    }
    m_editBase = row;
    return true;
}

void Table::cursorEndEdit()
{
    // Cleared even when no lock is held, because a table without m_locks still sets a base in
    // cursorBeginEdit().
    m_editBase = Row();
    if (m_lockedRow < 0)
        return;
    if (m_locks)
        m_locks->unlockRecord(m_lockedRow);
    m_lockedRow = -1;
}

Status Table::emptyTable()
{
    if (!isActive())
        return failStatus(dbError(DbErrorCode::InvalidState, QStringLiteral("Operação não permitida: tabela fechada.")));
    if (Status s = checkBrowseMode(); !s)
        return s;
    // Deletes the rows of the whole table, not just those the filter or range lets through.
    Status s = runWrite([&]() { return m_conn->exec(QStringLiteral("DELETE FROM data")); });
    if (!s)
        return failStatus(s.error());
    return resetToFirst();
}

// Sets one field on many rows, each given by its row id, with a single prepared statement. The
// whole list is one write: outside a batch, an error on any row rolls back those before it.
Status Table::updateField(const QString &field, const std::vector<std::pair<qint64, QVariant>> &values)
{
    if (!isActive())
        return failStatus(dbError(DbErrorCode::InvalidState, QStringLiteral("Operação não permitida: tabela fechada.")));
    if (Status s = checkBrowseMode(); !s)
        return s;
    const int index = m_def.fieldIndex(field);
    if (index < 0)
        return failStatus(dbError(DbErrorCode::InvalidState, QStringLiteral("Campo inexistente: ") + field, m_path));
    Status s = runWrite([&]() -> Status {
        auto stmt = m_conn->cached(QStringLiteral("UPDATE data SET ") + quoteIdentifier(m_def.fields[size_t(index)].name)
                                   + QStringLiteral(" = ? WHERE rowid = ?"));
        if (!stmt)
            return stmt.error();
        for (const auto &[rowId, value] : values) {
            (*stmt)->bind(1, value);
            (*stmt)->bind(2, rowId);
            auto r = (*stmt)->step();
            (*stmt)->reset();
            if (!r) {
                Error e = r.error();
                e.context = m_path;
                return e;
            }
        }
        return {};
    });
    if (!s)
        return failStatus(s.error());
    return refresh();
}

// --- searching ----------------------------------------------------------------------

Status Table::positionOnFound(std::vector<Row> &found)
{
    m_window = {found.front()};
    m_pos = 0;
    m_stamp = m_conn->changeCounter();
    return positionOn(found.front());
}

// Looks for a row whose leading index fields equal the values given. Fewer values than fields
// search by a prefix of the key, and extra values are ignored. When nothing is found the cursor
// stays where it was.
Result<bool> Table::findKey(const QVariantList &values)
{
    if (Status s = checkBrowseMode(); !s)
        return s.error();
    const QStringList fields = m_order.empty() && m_index ? m_index->fields : indexFields();
    if (fields.isEmpty())
        return fail(dbError(DbErrorCode::IndexNotFound, QStringLiteral("No index for a key search."), m_path));
    QString where = QStringLiteral("SELECT ") + m_select + QStringLiteral(" FROM data WHERE ") + whereClause();
    QVariantList binds = whereBinds();
    for (int i = 0; i < values.size() && i < fields.size(); ++i) {
        const FieldDef *f = m_def.field(fields[i]);
        auto stored = toStorage(FieldDef{f->name, f->kind, 0}, values[i]);
        if (!stored)
            return fail(dbError(DbErrorCode::InvalidValue, QStringLiteral("Valor inválido para o campo ") + f->name, m_path));
        if (!stored->isValid()) {
            where += QStringLiteral(" AND ") + quoteIdentifier(f->name) + QStringLiteral(" IS NULL");
            continue;
        }
        // The comparison takes the index's collation, so the search can use that index and treats
        // upper and lower case as the index does.
        const bool ci = isTextKind(f->kind) && m_index && m_index->caseInsensitive;
        where += QStringLiteral(" AND ") + quoteIdentifier(f->name) + (ci ? QStringLiteral(" COLLATE PTBR") : QString())
                 + QStringLiteral(" = ?");
        binds << *stored;
    }
    std::vector<Row> found;
    // Rejected rows (filter callback) come back as anchors: read on until one passes.
    // Without a callback the first row in index order is the answer: one index seek.
    auto r = readRows(where + orderBy(Direction::Forward) + firstOnly(), binds, INT_MAX, found);
    if (!r)
        return fail(r.error());
    // Rejected rows carry negative ids and are removed, leaving the first accepted row in index
    // order at the front.
    found.erase(std::remove_if(found.begin(), found.end(), [](const Row &row) { return row.rowId < 0; }), found.end());
    if (found.empty())
        return false;
    if (Status s = positionOnFound(found); !s)
        return s.error();
    return true;
}

// Goes to the first row at or after the given key in index order. If there is none, it stands on
// the last row with the end flag set.
Status Table::findNearest(const QVariantList &values)
{
    if (Status s = checkBrowseMode(); !s)
        return s;
    const int k = std::min<int>(values.size(), static_cast<int>(m_order.size()));
    if (m_order.empty()) {
        // Ordered by the row id alone (an autoincrement key).
        if (values.isEmpty())
            return first();
        std::vector<Row> found;
        auto r = readRows(QStringLiteral("SELECT ") + m_select + QStringLiteral(" FROM data WHERE ") + whereClause()
                              + QStringLiteral(" AND rowid >= ?") + orderBy(Direction::Forward) + firstOnly(),
                          whereBinds() + QVariantList{values.first().toLongLong()}, INT_MAX, found);
        if (!r)
            return failStatus(r.error());
        if (found.empty() || found.front().rowId < 0)
            return last();
        return positionOnFound(found);
    }
    QVariantList stored;
    for (int i = 0; i < k; ++i) {
        const FieldDef &f = m_def.fields[size_t(m_order[size_t(i)].field)];
        auto v = toStorage(FieldDef{f.name, f.kind, 0}, values[i]);
        if (!v)
            return failStatus(dbError(DbErrorCode::InvalidValue, QStringLiteral("Valor inválido para o campo ") + f.name, m_path));
        stored << *v;
    }
    // For values (5, 3) on a key (A, B), the first query asks for A=5 AND B >= 3 and the next for
    // A > 5. The deepest level comes first because its rows are the nearest, and the first level
    // that yields a row ends the search.
    for (int level = k - 1; level >= 0; --level) {
        QString sql = QStringLiteral("SELECT ") + m_select + QStringLiteral(" FROM data WHERE ") + whereClause();
        QVariantList binds = whereBinds();
        for (int i = 0; i < level; ++i) {
            const OrderColumn &c = m_order[size_t(i)];
            if (isNull(stored[i]))
                sql += QStringLiteral(" AND ") + quoteIdentifier(m_def.fields[size_t(c.field)].name) + QStringLiteral(" IS NULL");
            else {
                sql += QStringLiteral(" AND ") + c.expr + QStringLiteral(" = ?");
                binds << stored[i];
            }
        }
        const OrderColumn &c = m_order[size_t(level)];
        const QString col = quoteIdentifier(m_def.fields[size_t(c.field)].name);
        // Equality is allowed on the last given field alone. At a shallower level an equal value
        // would bring back the group that the deeper query has already searched.
        const bool inclusive = level == k - 1;
        const QVariant &v = stored[level];
        if (!c.descending) {
            // Blanks sort first in an ascending order, so at the inclusive level each row of the
            // group qualifies and no condition is added.
            if (isNull(v))
                sql += inclusive ? QString() : QStringLiteral(" AND ") + col + QStringLiteral(" IS NOT NULL");
            else {
                sql += QStringLiteral(" AND ") + c.expr + (inclusive ? QStringLiteral(" >= ?") : QStringLiteral(" > ?"));
                binds << v;
            }
        } else {
            // Blanks come last in a descending order. At the inclusive level the blanks themselves
            // are what is left, and at a shallower level nothing can follow, which "AND 0"
            // expresses.
            if (isNull(v))
                sql += inclusive ? QStringLiteral(" AND ") + col + QStringLiteral(" IS NULL") : QStringLiteral(" AND 0");
            else {
                // Blanks also come after each value in descending order, and a plain "<" would
                // leave them out.
                sql += QStringLiteral(" AND (") + c.expr + (inclusive ? QStringLiteral(" <= ?") : QStringLiteral(" < ?"))
                       + QStringLiteral(" OR ") + col + QStringLiteral(" IS NULL)");
                binds << v;
            }
        }
        std::vector<Row> found;
        auto r = readRows(sql + orderBy(Direction::Forward) + firstOnly(), binds, INT_MAX, found);
        if (!r)
            return failStatus(r.error());
        found.erase(std::remove_if(found.begin(), found.end(), [](const Row &row) { return row.rowId < 0; }), found.end());
        if (!found.empty())
            return positionOnFound(found);
    }
    if (Status s = last(); !s)
        return s;
    // Set after last(), so that the cursor rests on the last row and still reports that the key
    // lies past the end.
    setEofFlag(true);
    return {};
}

// Limits the view to keys between start and end. Leading fields with the same value on both sides
// become equalities, and the first field that differs gets the bounds. Start (5, 10) with end (5,
// 20) gives A=5 AND B >= 10 AND B <= 20.
Status Table::setRange(const QVariantList &start, const QVariantList &end)
{
    if (!isActive())
        return failStatus(dbError(DbErrorCode::InvalidState, QStringLiteral("Operação não permitida: tabela fechada.")));
    if (Status s = checkBrowseMode(); !s)
        return s;
    const QStringList fields = indexFields();
    if (fields.isEmpty())
        return failStatus(dbError(DbErrorCode::IndexNotFound, QStringLiteral("No index for a range."), m_path));
    const int n = std::min<int>(std::max(start.size(), end.size()), fields.size());
    QStringList parts;
    QVariantList binds;
    QStringList lowCols, highCols;
    QVariantList lows, highs;
    bool equalPrefix = true;
    for (int i = 0; i < n; ++i) {
        const FieldDef *f = m_def.field(fields[i]);
        const QString expr = m_order.empty() ? quoteIdentifier(f->name) : m_order[size_t(i)].expr;
        auto lo = toStorage(FieldDef{f->name, f->kind, 0}, i < start.size() ? start[i] : QVariant());
        auto hi = toStorage(FieldDef{f->name, f->kind, 0}, i < end.size() ? end[i] : QVariant());
        if (!lo || !hi)
            return failStatus(dbError(DbErrorCode::InvalidValue, QStringLiteral("Valor inválido para o campo ") + f->name, m_path));
        if (equalPrefix && lo->isValid() && hi->isValid() && *lo == *hi) {
            parts << expr + QStringLiteral(" = ?");
            binds << *lo;
            continue;
        }
        equalPrefix = false;
        // A side without a valid value adds no condition and is open. Start (5) with an empty end
        // gives just A >= 5.
        if (lo->isValid()) {
            lowCols << expr;
            lows << *lo;
        }
        if (hi->isValid()) {
            highCols << expr;
            highs << *hi;
        }
        break;  // further fields only refine inside the first differing one
    }
    if (!lowCols.isEmpty()) {
        parts << lowCols.first() + QStringLiteral(" >= ?");
        binds << lows.first();
    }
    if (!highCols.isEmpty()) {
        parts << highCols.first() + QStringLiteral(" <= ?");
        binds << highs.first();
    }
    m_range = {parts.join(QStringLiteral(" AND ")), binds};
    cursorInvalidate();
    return resetToFirst();
}

Status Table::cancelRange()
{
    // Without a range there is nothing to undo, so a pending edit is left alone and the cursor
    // does not move.
    if (m_range.sql.isEmpty())
        return {};
    if (Status s = checkBrowseMode(); !s)
        return s;
    m_range = {};
    cursorInvalidate();
    return resetToFirst();
}

// Finds the first row in the current order whose fields match, whether or not an index covers
// them. It also obeys the view's conditions. On a miss the window is left untouched, and on a hit
// it becomes that single row.
Result<bool> Table::cursorLocate(const QStringList &fields, const QVariantList &values, const LocateOptions &options,
                                 Row &row)
{
    QString sql = QStringLiteral("SELECT ") + m_select + QStringLiteral(" FROM data WHERE ") + whereClause();
    QVariantList binds = whereBinds();
    for (int i = 0; i < fields.size(); ++i) {
        const FieldDef *f = m_def.field(fields[i]);
        if (!f)
            return dbError(DbErrorCode::FieldNotFound, QStringLiteral("Campo não encontrado: ") + fields[i], m_path);
        auto stored = toStorage(FieldDef{f->name, f->kind, 0}, i < values.size() ? values[i] : QVariant());
        if (!stored)
            return false;  // a value that cannot be stored in the field matches no row
        const QString col = quoteIdentifier(f->name);
        if (!stored->isValid()) {
            sql += QStringLiteral(" AND ") + col + QStringLiteral(" IS NULL");
            continue;
        }
        const QString collate = (isTextKind(f->kind) && options.caseInsensitive) ? QStringLiteral(" COLLATE PTBR") : QString();
        // A condition in the collation of an index that leads with the field lets the
        // search seek instead of reading the table; the exact test follows it.
        if (isTextKind(f->kind)) {
            for (const IndexDef &ix : m_def.indexes) {
                if (ix.fields.isEmpty() || ix.fields.first().compare(f->name, Qt::CaseInsensitive) != 0)
                    continue;
                if (!ix.caseInsensitive && options.caseInsensitive)
                    continue;  // a binary index cannot narrow a folded search
                const QString ixCol = col + (ix.caseInsensitive ? QStringLiteral(" COLLATE PTBR") : QString());
                const QString text = stored->toString();
                if (options.partialKey) {
                    // For "ab" the bounds run from "ab" up to "ab" followed by the highest Unicode
                    // code point, which covers the texts starting with "ab". This narrows the
                    // search, and the substr test below makes the decision.
                    sql += QStringLiteral(" AND ") + ixCol + QStringLiteral(" >= ? AND ") + ixCol + QStringLiteral(" < ?");
                    binds << text << QString(text + QString::fromUcs4(U"\U0010FFFF"));
                } else if (ix.caseInsensitive && !options.caseInsensitive) {
                    sql += QStringLiteral(" AND ") + ixCol + QStringLiteral(" = ?");
                    binds << text;
                }
                break;
            }
        }
        if (isTextKind(f->kind) && options.partialKey) {
            const QString text = stored->toString();
            // Compares just the beginning of the field, as long as the text sought: "Sil" gives
            // substr(col, 1, 3) = "Sil".
            sql += QStringLiteral(" AND substr(") + col + QStringLiteral(", 1, %1)").arg(text.size()) + collate
                   + QStringLiteral(" = ?");
            binds << text;
        } else {
            sql += QStringLiteral(" AND ") + col + collate + QStringLiteral(" = ?");
            binds << *stored;
        }
    }
    std::vector<Row> found;
    auto r = readRows(sql + orderBy(Direction::Forward) + firstOnly(), binds, INT_MAX, found);
    if (!r)
        return r.error();
    found.erase(std::remove_if(found.begin(), found.end(), [](const Row &x) { return x.rowId < 0; }), found.end());
    if (found.empty())
        return false;
    row = found.front();
    m_window = {row};
    m_pos = 0;
    m_stamp = m_conn->changeCounter();
    return true;
}

} // namespace platform::db
