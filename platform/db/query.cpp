// Query dataset: translation, ATTACH of the table files, binding and the result rows.
#include "platform/db/query.h"

#include "platform/db/alterstatement.h"
#include "platform/db/errors.h"
#include "platform/db/localsql.h"
#include "platform/db/session.h"
#include "platform/db/sqlconnections.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>

#include <sqlite3.h>

namespace platform::db {
namespace {

bool insideFolder(const QString &path, const QString &root)
{
    const QString r = QDir::cleanPath(root);
    return path == r || path.startsWith(r == QStringLiteral("/") ? r : r + QLatin1Char('/'));
}

// The file a statement names: `written` is the alias or folder written before the
// file (empty: the query's own database `base`). A folder written in the text must
// lie inside the query's folder or an alias's folder, and the file inside it.
Result<QString> statementTablePath(const Session &session, const QString &base, const QString &written,
                                   const QString &file)
{
    auto own = session.resolveFolder(base);
    QString trimmed = written.trimmed();
    if (trimmed.isEmpty()) {
        if (!own)
            return own.error();
        return checkedTablePath(*own, file);
    }
    QString alias = trimmed;
    if (alias.size() > 2 && alias.startsWith(QLatin1Char(':')) && alias.endsWith(QLatin1Char(':')))
        alias = alias.mid(1, alias.size() - 2);
    if (session.hasAlias(alias)) {
        auto folder = session.resolveFolder(alias);
        if (!folder)
            return folder.error();
        return checkedTablePath(*folder, file);
    }
    QString folder = trimmed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(folder) && own)
        folder = *own + QLatin1Char('/') + folder;
    folder = QDir::cleanPath(folder);
    bool allowed = own && insideFolder(folder, *own);
    for (const QString &name : session.aliases())
        if (auto aliasFolder = session.resolveFolder(name); aliasFolder && insideFolder(folder, *aliasFolder))
            allowed = true;
    if (!allowed)
        return dbError(DbErrorCode::InvalidValue, QStringLiteral("Pasta fora da pasta de dados: ") + written, file);
    return checkedTablePath(folder, file);
}

} // namespace

struct Query::Prepared {
    SqlConnections::Lease lease;
    Statement *statement = nullptr;         // prepared once per connection (its cache)
    QHash<QString, TableDef> defsBySchema;  // schema -> structure of the attached file
    QStringList writtenPaths;

    Prepared() = default;
    Prepared(const Prepared &) = delete;
    Prepared &operator=(const Prepared &) = delete;
    ~Prepared()
    {
        // Done with the statement before the connection goes back: a statement left
        // stepping would keep its files' read locks.
        if (statement)
            statement->reset();
    }
};

Query::Query(Session *session) : Dataset(session) {}

Query::~Query() { closeForDestruction(); }

void Query::setParam(const QString &name, const QVariant &value)
{
    QString key = name.trimmed().toLower();
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    m_params.insert(key, value);
}

QVariant Query::param(const QString &name) const
{
    QString key = name.trimmed().toLower();
    if (key.startsWith(QLatin1Char(':')))
        key.remove(0, 1);
    return m_params.value(key);
}

Result<std::unique_ptr<Query::Prepared>> Query::prepare(bool forRows)
{
    if (!m_session)
        return dbError(DbErrorCode::InvalidState, QStringLiteral("Sessão encerrada."));
    Session &session = *m_session;
    auto resolvePath = [&](const SqlTableRef &ref) -> Result<QString> {
        return statementTablePath(session, m_database, ref.database, ref.file);
    };
    auto prepared = std::make_unique<Prepared>();
    QSet<QString> attached;
    // The connection is taken for the first file the statement names (one that has
    // it attached already, when there is one); each file is attached as the
    // translation meets it, and its structure read through that attachment.
    auto attach = [&](const SqlTableRef &ref, const QString &path) -> Status {
        if (!prepared->lease) {
            auto lease = session.sqlConnections().acquire(ref.schema, path);
            if (!lease)
                return lease.error();
            prepared->lease = std::move(*lease);
        }
        if (attached.contains(ref.schema))
            return {};
        if (Status s = prepared->lease.attach(ref.schema, path); !s)
            return s;
        attached.insert(ref.schema);
        // A structure that cannot be read leaves the columns of that file untyped.
        if (auto def = TableFile::readDefinition(prepared->lease.connection(), ref.schema))
            prepared->defsBySchema.insert(ref.schema, *def);
        return {};
    };
    auto translated = translateLocalSql(m_sql, [&](const SqlTableRef &ref) -> std::optional<QStringList> {
        auto path = resolvePath(ref);
        if (!path || !QFileInfo::exists(*path) || !attach(ref, *path))
            return std::nullopt;
        const auto def = prepared->defsBySchema.constFind(ref.schema);
        if (def == prepared->defsBySchema.constEnd())
            return std::nullopt;
        QStringList names;
        for (const FieldDef &f : def->fields)
            names << f.name;
        return names;
    });
    if (!translated)
        return translated.error();
    if (forRows && !translated->isSelect)
        return dbError(DbErrorCode::SqlError, QStringLiteral("A consulta não devolve registros: use execSql."));

    QSet<QString> seen;
    for (const SqlTableRef &ref : translated->tables) {
        if (seen.contains(ref.schema))
            continue;
        seen.insert(ref.schema);
        auto path = resolvePath(ref);
        if (!path)
            return path.error();
        if (!QFileInfo::exists(*path))
            return dbError(DbErrorCode::TableNotFound, QStringLiteral("Tabela não encontrada."), *path);
        if (Status s = attach(ref, *path); !s)
            return s.error();
        if (ref.written)
            prepared->writtenPaths << *path;
    }
    if (!prepared->lease) {
        // A statement without tables.
        auto lease = session.sqlConnections().acquire(QString(), QString());
        if (!lease)
            return lease.error();
        prepared->lease = std::move(*lease);
    }
    QString sql = translated->sql;
    if (forRows && m_filterOn && !m_filter.sql.isEmpty())
        sql = QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") WHERE ") + m_filter.sql;
    auto statement = prepared->lease.connection().cached(sql);
    if (!statement)
        return statement.error();
    prepared->statement = *statement;
    Statement &st = *prepared->statement;
    const int count = st.parameterCount();
    int positional = 0;
    for (int i = 1; i <= count; ++i) {
        const char *raw = sqlite3_bind_parameter_name(st.handle(), i);
        if (!raw || raw[0] == '?') {
            // Positional marks come from the filter wrapped around the query.
            if (positional < m_filter.binds.size())
                st.bind(i, m_filter.binds[positional++]);
            continue;
        }
        const QString name = QString::fromUtf8(raw + 1).toLower();
        auto it = m_params.constFind(name);
        if (it == m_params.constEnd())
            return dbError(DbErrorCode::InvalidValue, QStringLiteral("Parâmetro sem valor: ") + QString::fromUtf8(raw + 1));
        st.bind(i, *it);
    }
    return prepared;
}

Result<qint64> Query::execSql()
{
    if (isAlterStatement(m_sql)) {
        auto statement = parseAlterStatement(m_sql);
        if (!statement)
            return fail(statement.error());
        auto path = statementTablePath(*m_session, m_database, statement->database, statement->file);
        if (!path)
            return fail(path.error());
        if (Status s = applyAlterStatement(*path, *statement); !s)
            return fail(s.error());
        return qint64(0);
    }
    auto prepared = prepare(false);
    if (!prepared)
        return fail(prepared.error());
    Prepared &p = **prepared;
    Connection &connection = p.lease.connection();
    qint64 changed = 0;
    const auto run = [&]() -> Status {
        // From its start: a write undone because of a group write runs again.
        sqlite3_reset(p.statement->handle());
        const qint64 before = sqlite3_total_changes64(connection.handle());
        while (true) {
            auto r = p.statement->step();
            if (!r)
                return r.error();
            if (!*r)
                break;
        }
        changed = sqlite3_total_changes64(connection.handle()) - before;
        return {};
    };
    // A write into table files goes as a write through their tables does.
    const Status done = p.writtenPaths.isEmpty() || connection.inTransaction()
                            ? run()
                            : connection.writeAttached(p.writtenPaths, run);
    if (!done)
        return fail(done.error());
    for (const QString &path : p.writtenPaths)
        if (auto c = m_session->connection(path))
            (*c)->noteChange();
    return changed;
}

std::vector<FieldDef> Query::resultDefs(const Prepared &p)
{
    const Statement &st = *p.statement;
    const int columns = st.columnCount();
    std::vector<FieldDef> defs;
    for (int i = 0; i < columns; ++i) {
        FieldDef def;
        def.name = st.columnName(i);
        def.kind = FieldKind::Memo;
        const char *schema = sqlite3_column_database_name(st.handle(), i);
        const char *origin = sqlite3_column_origin_name(st.handle(), i);
        bool known = false;
        if (schema && origin) {
            auto it = p.defsBySchema.constFind(QString::fromUtf8(schema));
            if (it != p.defsBySchema.constEnd())
                if (const FieldDef *f = it->field(QString::fromUtf8(origin))) {
                    def.kind = f->kind;
                    def.size = f->size;
                    known = true;
                }
        }
        def.size = known ? def.size : 0;
        defs.push_back(def);
    }
    return defs;
}

Status Query::run()
{
    auto prepared = prepare(true);
    if (!prepared)
        return prepared.error();
    Prepared &p = **prepared;
    Statement &st = *p.statement;
    m_rows.clear();
    // The columns are read after the first step: a statement kept from an earlier
    // run is prepared again by it when its files changed structure since.
    auto first = st.step();
    if (!first)
        return first.error();
    const int columns = st.columnCount();
    std::vector<FieldDef> defs = resultDefs(p);
    std::vector<bool> inferred(size_t(columns), false);
    qint64 index = 0;
    for (bool more = *first; more;) {
        Row row;
        row.rowId = index++;
        row.values.reserve(columns);
        for (int i = 0; i < columns; ++i) {
            QVariant v = st.column(i);
            FieldDef &def = defs[size_t(i)];
            if (def.kind == FieldKind::Memo && def.size == 0 && !inferred[size_t(i)] && v.isValid()) {
                // An expression column: its kind follows the first value it gives.
                inferred[size_t(i)] = true;
                switch (v.typeId()) {
                case QMetaType::LongLong: def.kind = FieldKind::Integer; break;
                case QMetaType::Double: def.kind = FieldKind::Number; break;
                case QMetaType::QByteArray: def.kind = FieldKind::Binary; break;
                default: break;
                }
            }
            row.values.append(v);
        }
        m_rows.push_back(std::move(row));
        auto r = st.step();
        if (!r)
            return r.error();
        more = *r;
    }
    m_resultDefs = defs;
    m_visible.clear();
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (acceptRow(m_rows[i]))
            m_visible.push_back(i);
    m_pos = m_visible.empty() ? -1 : 0;
    return {};
}

Status Query::forEachRow(const std::function<bool(const RowReader &row)> &row)
{
    auto prepared = prepare(true);
    if (!prepared)
        return prepared.error();
    Statement &st = *(*prepared)->statement;
    auto first = st.step();
    if (!first)
        return first.error();
    const std::vector<FieldDef> defs = resultDefs(**prepared);
    const RowReader reader(st, defs);
    for (bool more = *first; more;) {
        if (!row(reader))
            return {};
        auto r = st.step();
        if (!r)
            return r.error();
        more = *r;
    }
    return {};
}

bool RowReader::isNull(int column) const { return m_st.columnIsNull(column); }

QString TextPool::text(std::string_view utf8)
{
    if ((m_entries.size() + 1) * 2 > m_slots.size())
        grow();
    const size_t hash = std::hash<std::string_view>{}(utf8);
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot &slot = m_slots[i];
        if (slot.entry == 0) {
            m_entries.push_back({std::string(utf8), QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))});
            slot = Slot{hash, m_entries.size()};
            return m_entries.back().text;
        }
        if (slot.hash == hash && m_entries[slot.entry - 1].bytes == utf8)
            return m_entries[slot.entry - 1].text;
    }
}

void TextPool::grow()
{
    const size_t size = std::max<size_t>(64, m_slots.size() * 2);
    const std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
    const size_t mask = size - 1;
    for (const Slot &slot : old) {
        if (slot.entry == 0)
            continue;
        size_t i = slot.hash & mask;
        while (m_slots[i].entry != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

bool RowReader::plainText(int column) const
{
    // Text stored as text reads as it is; every other form goes the fields' way.
    const FieldKind kind = m_defs[size_t(column)].kind;
    return kind != FieldKind::Date && kind != FieldKind::Timestamp && kind != FieldKind::Logical
           && kind != FieldKind::Money && kind != FieldKind::Number && kind != FieldKind::Graphic
           && kind != FieldKind::Binary && sqlite3_column_type(m_st.handle(), column) == SQLITE_TEXT;
}

QString RowReader::asString(int column) const
{
    sqlite3_stmt *h = m_st.handle();
    if (plainText(column))
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(h, column)),
                                 sqlite3_column_bytes(h, column));
    return storedToString(m_defs[size_t(column)].kind, m_st.column(column));
}

QString RowReader::asString(int column, TextPool &pool) const
{
    sqlite3_stmt *h = m_st.handle();
    if (!plainText(column))
        return asString(column);
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(h, column));
    return pool.text(std::string_view(text, size_t(sqlite3_column_bytes(h, column))));
}

qint64 RowReader::asInteger(int column) const
{
    sqlite3_stmt *h = m_st.handle();
    switch (sqlite3_column_type(h, column)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(h, column);
    case SQLITE_FLOAT: return std::llround(sqlite3_column_double(h, column));
    default: return storedToInteger(m_st.column(column));
    }
}

double RowReader::asFloat(int column) const
{
    sqlite3_stmt *h = m_st.handle();
    switch (sqlite3_column_type(h, column)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return sqlite3_column_double(h, column);
    default: return storedToFloat(m_st.column(column));
    }
}

text::Currency RowReader::asCurrency(int column) const
{
    sqlite3_stmt *h = m_st.handle();
    switch (sqlite3_column_type(h, column)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return doubleToCurrency(sqlite3_column_double(h, column));
    default: return storedToCurrency(m_st.column(column));
    }
}

QDate RowReader::asDate(int column) const
{
    sqlite3_stmt *h = m_st.handle();
    if (sqlite3_column_type(h, column) == SQLITE_TEXT && sqlite3_column_bytes(h, column) >= 10) {
        // The stored form "yyyy-mm-dd" read from its bytes; anything else goes the fields' way.
        const auto *t = sqlite3_column_text(h, column);
        const auto digits = [t](int from, int count) {
            int n = 0;
            for (int i = from; i < from + count; ++i) {
                if (t[i] < '0' || t[i] > '9')
                    return -1;
                n = n * 10 + (t[i] - '0');
            }
            return n;
        };
        const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
        if (t[4] == '-' && t[7] == '-' && y > 0 && m >= 0 && d >= 0)
            if (const QDate date(y, m, d); date.isValid())
                return date;
    }
    return storedToDate(m_st.column(column));
}

Status Query::cursorOpen(std::vector<FieldDef> &defs)
{
    if (Status s = run(); !s)
        return s;
    defs = m_resultDefs;
    return {};
}

void Query::cursorClose()
{
    m_rows.clear();
    m_visible.clear();
    m_pos = -1;
}

Result<bool> Query::cursorFirst(Row &row)
{
    if (m_visible.empty())
        return false;
    m_pos = 0;
    row = m_rows[m_visible.front()];
    return true;
}

Result<bool> Query::cursorLast(Row &row)
{
    if (m_visible.empty())
        return false;
    m_pos = static_cast<int>(m_visible.size()) - 1;
    row = m_rows[m_visible.back()];
    return true;
}

Result<bool> Query::cursorNext(Row &row)
{
    if (m_pos < 0 || m_pos + 1 >= static_cast<int>(m_visible.size()))
        return false;
    row = m_rows[m_visible[size_t(++m_pos)]];
    return true;
}

Result<bool> Query::cursorPrior(Row &row)
{
    if (m_pos <= 0)
        return false;
    row = m_rows[m_visible[size_t(--m_pos)]];
    return true;
}

Result<bool> Query::cursorGoto(const Bookmark &bookmark, Row &row)
{
    for (size_t i = 0; i < m_visible.size(); ++i) {
        if (m_rows[m_visible[i]].rowId == bookmark.rowId) {
            m_pos = static_cast<int>(i);
            row = m_rows[m_visible[i]];
            return true;
        }
    }
    return false;
}

Result<bool> Query::cursorSeekRow(qint64 rowId, Row &row) { return cursorGoto(Bookmark{rowId, {}}, row); }

Status Query::cursorPeek(const Row *after, int limit, std::vector<Row> &out, const QList<int> &)
{
    size_t start = 0;
    if (after) {
        start = m_visible.size();
        for (size_t i = 0; i < m_visible.size(); ++i)
            if (m_rows[m_visible[i]].rowId == after->rowId) {
                start = i + 1;
                break;
            }
    }
    for (size_t i = start; i < m_visible.size() && static_cast<int>(out.size()) < limit; ++i)
        out.push_back(m_rows[m_visible[i]]);
    return {};
}

Status Query::cursorPeekBefore(const Row &before, int limit, std::vector<Row> &out, const QList<int> &)
{
    for (size_t i = 0; i < m_visible.size(); ++i) {
        if (m_rows[m_visible[i]].rowId != before.rowId)
            continue;
        for (size_t k = i; k > 0 && static_cast<int>(out.size()) < limit; --k)
            out.push_back(m_rows[m_visible[k - 1]]);
        break;
    }
    return {};
}

Result<qint64> Query::cursorCount() { return static_cast<qint64>(m_visible.size()); }

void Query::cursorInvalidate()
{
    // Refresh runs the statement again.
    if (Status s = run(); !s)
        fail(s.error());
}

Status Query::cursorApplyFilter(const FilterExpression &expression, const FilterOptions &options, bool on)
{
    m_filterOn = on && !expression.isEmpty();
    m_filter = {};
    if (m_filterOn) {
        auto sql = expression.toSql(
            [this](const QString &name, QString *column) -> const FieldDef * {
                for (const FieldDef &f : m_resultDefs)
                    if (f.name.compare(name, Qt::CaseInsensitive) == 0) {
                        *column = quoteIdentifier(f.name);
                        return &f;
                    }
                return nullptr;
            },
            options);
        if (!sql)
            return sql.error();
        m_filter = *sql;
    }
    return run();
}

Status Query::cursorApplyMaster(const QStringList &detailFields, const std::optional<QVariantList> &values)
{
    // The master's values fill the parameters named by the detail fields.
    for (int i = 0; i < detailFields.size(); ++i)
        setParam(detailFields[i], values && i < values->size() ? (*values)[i] : QVariant());
    return run();
}

Status Query::cursorInsert(Row &)
{
    return dbError(DbErrorCode::InvalidState, QStringLiteral("Consulta somente leitura."));
}

Status Query::cursorUpdate(Row &, const std::vector<bool> &)
{
    return dbError(DbErrorCode::InvalidState, QStringLiteral("Consulta somente leitura."));
}

Status Query::cursorDelete(const Row &)
{
    return dbError(DbErrorCode::InvalidState, QStringLiteral("Consulta somente leitura."));
}

} // namespace platform::db
