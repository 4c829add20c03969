// Table file maintenance over SQLite: structure records in `_vorn_` tables, rows in `data`.
#include "platform/db/tablefile.h"
#include "platform/db/blankkeyguard.h"

#include "platform/db/errors.h"
#include "platform/db/filelocks.h"
#include "platform/db/openconnections.h"
#include "platform/db/session.h"
#include "platform/settings/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdio>

namespace platform::db {
namespace {

// Written to _vorn_info under the key 'format' by createStructure and read back by info(); a
// change here affects newly created or rebuilt files, not the ones already stored.
constexpr int kFormatVersion = 1;
// Name of the second unique index that goes with the primary key. SQLite treats NULLs as distinct
// in a UNIQUE index, so _vorn_pk alone would accept two rows whose keys are equal but have a blank
// part.
constexpr const char *kBlankKeyIndex = "_vorn_pk_blank";

QString q(const QString &name) { return quoteIdentifier(name); }

// One key column of a CREATE INDEX statement, built as name, collation, direction. A text field
// Nome in a case-insensitive descending index gives the quoted name followed by COLLATE PTBR DESC;
// a Date field in the same index gets DESC alone. The direction belongs to the whole index, so its
// key columns share it.
QString columnKey(const FieldDef &field, const IndexDef &index)
{
    QString key = q(field.name);
    if (isTextKind(field.kind) && index.caseInsensitive)
        key += QStringLiteral(" COLLATE PTBR");
    if (index.descending)
        key += QStringLiteral(" DESC");
    return key;
}

// Checks for the file first so that a missing table is reported as TableNotFound, distinct from a
// file that exists but cannot be opened.
Result<std::shared_ptr<Connection>> openExisting(const QString &path)
{
    if (!QFileInfo::exists(path))
        return dbError(DbErrorCode::TableNotFound, QStringLiteral("Tabela não encontrada."), path);
    return Connection::open(path, false);
}

// Adds the file path to an error that carries no context yet. A context set closer to the failure
// is more precise and is kept.
Status withContext(Status s, const QString &path)
{
    if (s)
        return s;
    Error e = s.error();
    if (e.context.isEmpty())
        e.context = path;
    return e;
}

// Replaces the field records with the fields of `def`. Callers run it inside their write
// transaction, so the DELETE and the new rows take effect together with the change to the data
// table.
Status writeFieldRecords(Connection &c, const TableDef &def)
{
    if (Status s = c.exec(QStringLiteral("DELETE FROM _vorn_fields")); !s)
        return s;
    auto stmt = c.prepare(QStringLiteral("INSERT INTO _vorn_fields(pos, name, kind, size) VALUES (?, ?, ?, ?)"));
    if (!stmt)
        return stmt.error();
    for (size_t i = 0; i < def.fields.size(); ++i) {
        const FieldDef &f = def.fields[i];
        // Positions are recorded from 1 and follow the vector order; readDefinition sorts by them,
        // so this order is what gives a field its index in TableDef::fields.
        stmt->bindAll({qint64(i + 1), f.name, kindName(f.kind), qint64(f.size)});
        if (auto r = stmt->step(); !r)
            return r.error();
        // A statement that has been stepped must be reset before new values can be bound to it for
        // the next field.
        stmt->reset();
    }
    return {};
}

// Replaces the index records in the same way as writeFieldRecords. After an index is removed the
// remaining ones are renumbered without gaps, since the position comes from the vector.
Status writeIndexRecords(Connection &c, const TableDef &def)
{
    if (Status s = c.exec(QStringLiteral("DELETE FROM _vorn_indexes")); !s)
        return s;
    auto stmt = c.prepare(QStringLiteral("INSERT INTO _vorn_indexes(pos, name, fields, primary_key, unique_key, "
                                         "case_insensitive, descending) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    if (!stmt)
        return stmt.error();
    for (size_t i = 0; i < def.indexes.size(); ++i) {
        const IndexDef &ix = def.indexes[i];
        // The key fields go into one column joined by semicolons, for example Filial;Numero, the
        // form IndexDef::splitFields takes apart again in readDefinition.
        stmt->bindAll({qint64(i + 1), ix.name, ix.fields.join(QLatin1Char(';')), ix.primary, ix.unique,
                       ix.caseInsensitive, ix.descending});
        if (auto r = stmt->step(); !r)
            return r.error();
        stmt->reset();
    }
    return {};
}

// The guard of the primary key over rows with blank key fields (blankkeyguard.h);
// empty when the table has no key it applies to (none, or the row id itself).
QString blankKeyIndexSql(const TableDef &def)
{
    // A row id key is left out because its column is the row id itself, which SQLite keeps unique
    // without an index.
    const IndexDef *pk = def.primaryKey();
    if (!pk || TableFile::primaryKeyIsRowId(def))
        return {};
    QStringList keys, blanks;
    for (const QString &name : pk->fields) {
        const FieldDef *f = def.field(name);
        if (!f)
            return {};
        // ifnull turns a blank into an empty string, so two blanks compare equal. With the key
        // Filial, Numero, two rows (1, NULL) both pass _vorn_pk, but here both become (1, '') and
        // the second is refused. The collation must match the one columnKey uses, or the two
        // indexes would disagree on which text keys are equal.
        QString key = QStringLiteral("ifnull(") + q(f->name) + QStringLiteral(", '')");
        if (isTextKind(f->kind) && pk->caseInsensitive)
            key += QStringLiteral(" COLLATE PTBR");
        keys << key;
        blanks << q(f->name) + QStringLiteral(" IS NULL");
    }
    if (keys.isEmpty())
        return {};
    // The WHERE clause makes this a partial index: it holds just the rows with at least one blank
    // key field. Rows with a complete key are covered by _vorn_pk and take no space here.
    return QStringLiteral("CREATE UNIQUE INDEX ") + q(QString::fromLatin1(kBlankKeyIndex)) + QStringLiteral(" ON data(")
           + keys.join(QStringLiteral(", ")) + QStringLiteral(") WHERE ") + blanks.join(QStringLiteral(" OR "));
}

// (Re)creates the blank-key guard of the primary key. Rows already stored that repeat
// a key with blanks (written before the guard) are kept as they are: the file then
// stays without the guard rather than refusing to be opened, restructured or rebuilt.
Status createBlankKeyGuard(Connection &c, const TableDef &def)
{
    // An empty statement means that the guard does not apply to this key. Any guard left from an
    // earlier key is then dropped, since it would go on enforcing that key's fields.
    const QString sql = blankKeyIndexSql(def);
    const QString drop = QStringLiteral("DROP INDEX IF EXISTS ") + q(QString::fromLatin1(kBlankKeyIndex));
    if (sql.isEmpty())
        return c.exec(drop);
    // The savepoint confines a failed CREATE to this function. The caller's transaction, with the
    // rest of its structure change, can then still be committed.
    if (Status s = c.exec(QStringLiteral("SAVEPOINT _vorn_blank_key")); !s)
        return s;
    Status made = c.exec(drop);
    if (made)
        made = c.exec(sql);
    // Undoes the DROP too, so a guard that existed before the attempt is back in place. ROLLBACK
    // TO leaves the savepoint open, which is why the RELEASE below runs after success and failure
    // alike.
    if (!made)
        (void)c.exec(QStringLiteral("ROLLBACK TO _vorn_blank_key"));
    if (Status s = c.exec(QStringLiteral("RELEASE _vorn_blank_key")); !s)
        return s;
    // Repeated blank keys among the stored rows count as success without a guard; other errors are
    // passed on.
    if (!made && isKeyViolation(made.error()))
        return {};
    return made;
}

// Creates the SQLite index of `index` (dropping one of the same name first).
Status createSqlIndex(Connection &c, const TableDef &def, const IndexDef &index, bool blankKeyGuard = true)
{
    // There is no index to create for a row id key: createDataSql has already declared the column
    // as PRIMARY KEY.
    if (index.primary && TableFile::primaryKeyIsRowId(def))
        return {};
    QStringList keys;
    for (const QString &name : index.fields) {
        // The lookup ignores case and columnKey then uses the field's declared spelling. An
        // unknown field stops here with the index error, before the existing index is dropped.
        const FieldDef *f = def.field(name);
        if (!f)
            return dbError(DbErrorCode::IndexNotFound,
                           QStringLiteral("Invalid index descriptor: field not found in index: ") + name);
        keys << columnKey(*f, index);
    }
    if (keys.isEmpty())
        return dbError(DbErrorCode::IndexNotFound, QStringLiteral("Invalid index descriptor: index without fields."));
    const QString sqlName = q(TableFile::sqlIndexName(index));
    // Dropping first lets the same function serve for a new index and for one whose fields,
    // collation or direction changed. As callers run it in a transaction, a failed CREATE brings
    // the old index back on rollback.
    if (Status s = c.exec(QStringLiteral("DROP INDEX IF EXISTS ") + sqlName); !s)
        return s;
    // A primary key is unique whatever its `unique` flag says, so a record with that flag unset
    // still produces a unique index.
    const bool unique = index.primary || index.unique;
    if (Status s = c.exec(QStringLiteral("CREATE ") + (unique ? QStringLiteral("UNIQUE ") : QString())
                          + QStringLiteral("INDEX ") + sqlName + QStringLiteral(" ON data(")
                          + keys.join(QStringLiteral(", ")) + QLatin1Char(')'));
        !s)
        return s;
    // The guard follows the primary key index, so redefining the key refreshes both. A rebuild
    // passes false because its rows are not copied yet.
    return index.primary && blankKeyGuard ? createBlankKeyGuard(c, def) : Status();
}

// Empties an existing file before create() writes the new structure. Indexes and triggers need no
// statement of their own, as SQLite removes them with their table; its internal sqlite_ tables
// cannot be dropped and are skipped.
Status dropAllLayerTables(Connection &c)
{
    auto stmt = c.prepare(QStringLiteral("SELECT type, name FROM sqlite_schema WHERE type IN ('table','view') "
                                         "AND name NOT LIKE 'sqlite_%'"));
    if (!stmt)
        return stmt.error();
    // The statements are collected before the first one is run, because SQLite refuses to drop a
    // table while a SELECT is still in progress on the connection.
    QStringList statements;
    while (true) {
        auto row = stmt->step();
        if (!row)
            return row.error();
        if (!*row)
            break;
        statements << QStringLiteral("DROP ") + stmt->column(0).toString().toUpper() + QLatin1Char(' ')
                          + q(stmt->column(1).toString());
    }
    for (const QString &sql : statements)
        if (Status s = c.exec(sql); !s)
            return s;
    return {};
}

// Builds the CREATE TABLE for `data`, with columns in field order. PRIMARY KEY is added to a
// column just when the key is a single autoincrement field; keys of other shapes are enforced by
// the separate _vorn_pk index. Sizes of text fields are not part of the column type and are kept
// in _vorn_fields.
QString createDataSql(const TableDef &def, const QString &schema = {})
{
    QStringList columns;
    const bool rowIdKey = TableFile::primaryKeyIsRowId(def);
    const QString keyName = rowIdKey ? def.primaryKey()->fields.first() : QString();
    for (const FieldDef &f : def.fields) {
        QString column = q(f.name) + QLatin1Char(' ') + sqlType(f.kind);
        // The key may spell the field differently from the field list, so names are compared
        // without case, as TableDef::fieldIndex does.
        if (rowIdKey && f.name.compare(keyName, Qt::CaseInsensitive) == 0)
            column += QStringLiteral(" PRIMARY KEY");
        columns << column;
    }
    const QString prefix = schema.isEmpty() ? QString() : schema + QLatin1Char('.');
    return QStringLiteral("CREATE TABLE ") + prefix + QStringLiteral("data (") + columns.join(QStringLiteral(", "))
           + QLatin1Char(')');
}

// `blankKeyGuard` false leaves the primary key's blank-key guard to the caller (a
// rebuild adds it after copying the rows).
Status createStructure(Connection &c, const TableDef &def, bool blankKeyGuard = true)
{
    // These tables must not exist yet: create() drops the old ones first and rebuild() starts from
    // a new file. _vorn_counter has the field name as primary key, which the INSERT OR REPLACE and
    // INSERT OR IGNORE statements elsewhere depend on.
    const QString schema = QStringLiteral(
        "CREATE TABLE _vorn_fields(pos INTEGER PRIMARY KEY, name TEXT NOT NULL, kind TEXT NOT NULL, "
        "size INTEGER NOT NULL);"
        "CREATE TABLE _vorn_indexes(pos INTEGER PRIMARY KEY, name TEXT NOT NULL, fields TEXT NOT NULL, "
        "primary_key INTEGER NOT NULL, unique_key INTEGER NOT NULL, case_insensitive INTEGER NOT NULL, "
        "descending INTEGER NOT NULL);"
        "CREATE TABLE _vorn_counter(field TEXT PRIMARY KEY, value INTEGER NOT NULL);"
        "CREATE TABLE _vorn_info(key TEXT PRIMARY KEY, value TEXT);");
    if (Status s = c.exec(schema); !s)
        return s;
    if (Status s = c.exec(QStringLiteral("INSERT INTO _vorn_info VALUES ('format', '%1')").arg(kFormatVersion)); !s)
        return s;
    if (Status s = c.exec(createDataSql(def)); !s)
        return s;
    if (Status s = writeFieldRecords(c, def); !s)
        return s;
    if (Status s = writeIndexRecords(c, def); !s)
        return s;
    // Comes after createDataSql because the indexes are made on `data`. On failure the caller's
    // transaction takes back the tables as well.
    for (const IndexDef &ix : def.indexes)
        if (Status s = createSqlIndex(c, def, ix, blankKeyGuard); !s)
            return s;
    // The counter row starts at 0 and exists just for the field that autoIncrementField picks. The
    // name goes in as an SQL literal, so quotes are doubled: Cota d'agua becomes 'Cota d''agua'.
    const int autoField = def.autoIncrementField();
    if (autoField >= 0)
        if (Status s = c.exec(QStringLiteral("INSERT INTO _vorn_counter VALUES (%1, 0)")
                                  .arg(QStringLiteral("'") + QString(def.fields[size_t(autoField)].name)
                                                                 .replace(QLatin1Char('\''), QStringLiteral("''"))
                                       + QStringLiteral("'")));
            !s)
            return s;
    return {};
}

// Runs `work` inside one write transaction on `c`; rolls back on failure.
template <class Work>
Status inTransaction(Connection &c, Work &&work)
{
    // When begin fails, `work` is not run and there is nothing to roll back.
    if (Status s = c.begin(); !s)
        return s;
    Status s = work();
    if (!s) {
        c.rollback();
        return s;
    }
    // The result of the commit is the result of the whole call, so changes count as stored only
    // when this returns success.
    return c.commit();
}

// Changes the structure of the table file at `path`: refused while another
// workstation has the table open; `change` gets the structure read from the file
// and runs inside one write transaction.
template <class Change>
Status restructure(const std::optional<Error> &invalid, const QString &path, Change &&change)
{
    // `invalid` is the error kept by the TableFile constructor. It is tested before the path is
    // used, since the path is not set in that case.
    if (invalid)
        return *invalid;
    // Held in a local until the function returns, so the exclusion covers the transaction and its
    // commit. It is taken before the file is opened.
    auto guard = MaintenanceGuard::take(path);
    if (!guard)
        return guard.error();
    auto c = openExisting(path);
    if (!c)
        return c.error();
    Connection &conn = **c;
    // SQLite's structure statements are transactional, so an error returned by `change` undoes
    // altered columns, dropped indexes and rewritten records together. A change may therefore stop
    // halfway without cleaning up.
    return withContext(inTransaction(conn, [&]() -> Status {
                           // The structure is read inside the transaction, so `change` edits a
                           // definition that matches the columns it is about to alter.
                           auto def = TableFile::readDefinition(conn);
                           if (!def)
                               return def.error();
                           return change(conn, *def);
                       }),
                       path);
}

// Guesses a kind from an SQL column type when there is no usable record. The tests run in order
// and the first match wins: BIGINT gives Integer, NUMERIC(10,2) gives Number, BLOB gives Binary.
// VARCHAR(40) or an empty type falls through to Memo, which has no length limit and so cuts no
// text.
FieldKind kindFromDeclaredType(const QString &declared)
{
    const QString t = declared.toUpper();
    if (t.contains(QStringLiteral("INT")))
        return FieldKind::Integer;
    if (t.contains(QStringLiteral("REAL")) || t.contains(QStringLiteral("FLOA")) || t.contains(QStringLiteral("DOUB"))
        || t.contains(QStringLiteral("NUM")))
        return FieldKind::Number;
    if (t.contains(QStringLiteral("BLOB")))
        return FieldKind::Binary;
    return FieldKind::Memo;
}

// The structure to rebuild with: the recorded one, mended against the columns the
// data table really has, so that damaged or stale records cost no row.
Result<TableDef> salvageDefinition(Connection &c)
{
    // The real columns of `data` decide which fields the result has and in what order. Records
    // without a column are dropped, and columns without a record are added.
    std::vector<std::pair<QString, QString>> columns;
    {
        auto stmt = c.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info('data') ORDER BY cid"));
        if (!stmt)
            return stmt.error();
        while (true) {
            auto row = stmt->step();
            if (!row)
                return row.error();
            if (!*row)
                break;
            columns.emplace_back(stmt->column(0).toString(), stmt->column(1).toString());
        }
    }
    if (columns.empty())
        return dbError(DbErrorCode::CorruptFile, QStringLiteral("Corrupt table/index header."), c.path());
    // A failure here is accepted: the fields then come from the column types alone and the result
    // has no indexes.
    auto recorded = TableFile::readDefinition(c);
    TableDef def;
    for (const auto &[name, type] : columns) {
        const FieldDef *f = recorded ? recorded->field(name) : nullptr;
        // field() ignores case, but a record is used only if its spelling equals the column's.
        // Otherwise the column keeps its own name, with a kind derived from its type and size 0.
        if (f && f->name == name)
            def.fields.push_back(*f);
        else
            def.fields.push_back({name, kindFromDeclaredType(type), 0});
    }
    if (recorded) {
        for (const IndexDef &ix : recorded->indexes) {
            // An index is kept only with its full field list. A key Filial;Numero without Numero
            // would order and restrict rows differently, so it is left out instead of being
            // shortened. An index with no fields goes too.
            bool whole = !ix.fields.isEmpty();
            for (const QString &name : ix.fields)
                whole = whole && def.field(name);
            if (whole)
                def.indexes.push_back(ix);
        }
    }
    return def;
}

} // namespace

// Decides how the key is stored. When true, the key column is the table's row id: createSqlIndex
// makes no _vorn_pk, no blank-key guard applies, and dropField must rebuild the data table to
// remove the column. A key of two fields is not a row id even if one of them is autoincrement.
bool TableFile::primaryKeyIsRowId(const TableDef &def)
{
    const IndexDef *pk = def.primaryKey();
    if (!pk || pk->fields.size() != 1)
        return false;
    const FieldDef *f = def.field(pk->fields.first());
    return f && f->kind == FieldKind::AutoIncrement;
}

// Tells whether the file should have the blank-key guard but does not. Failures answer false, so a
// caller does not try to add a guard on the strength of a check that could not be made. True is
// also the answer for a file whose stored rows repeat blank keys, since createBlankKeyGuard leaves
// such a file without one.
bool lacksBlankKeyGuard(Connection &c, const TableDef &def)
{
    if (blankKeyIndexSql(def).isEmpty())
        return false;
    // The statement the datasets use to find their order's index.
    auto stmt = c.cached(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND name = ?"));
    if (!stmt)
        return false;
    (*stmt)->bind(1, QString::fromLatin1(kBlankKeyIndex));
    auto r = (*stmt)->step();
    const bool lacks = r && *r && (*stmt)->column(0).toInt() == 0;
    (*stmt)->reset();
    return lacks;
}

// Runs in its own write transaction, so the connection must not already be in one. Success does
// not prove that the guard exists: repeated blank keys are accepted silently by
// createBlankKeyGuard.
Status addBlankKeyGuard(Connection &c, const TableDef &def)
{
    return withContext(inTransaction(c, [&] { return createBlankKeyGuard(c, def); }), c.path());
}

// SQLite keeps tables and indexes in one namespace. The prefix lets a secondary index be called
// data without clashing with the table, and keeps it apart from _vorn_pk and _vorn_pk_blank. An
// index named Nome becomes "_vorn_ix Nome".
QString TableFile::sqlIndexName(const IndexDef &index)
{
    return index.primary ? QStringLiteral("_vorn_pk") : QStringLiteral("_vorn_ix ") + index.name;
}

TableFile::TableFile(const QString &path)
    : m_path(platform::db::tablePath(QFileInfo(path).path(), QFileInfo(path).fileName()))
{
}

// A name that checkedTablePath refuses does not fail here. The error is kept in m_invalid and
// returned by the methods that need the file, while exists() answers false.
TableFile::TableFile(const QString &folder, const QString &fileName)
{
    auto path = checkedTablePath(folder, fileName);
    if (path)
        m_path = *path;
    else
        m_invalid = path.error();
}

bool TableFile::exists() const { return !m_invalid && QFileInfo::exists(m_path); }

// Creates the table file, replacing the content of a file already at that path. On a readable file
// the old tables are dropped and the new ones created in a single transaction, so a failed
// creation leaves the previous table as it was.
Status TableFile::create(const TableDef &def) const
{
    if (m_invalid)
        return *m_invalid;
    // Refused while another workstation has the table open.
    auto guard = MaintenanceGuard::take(m_path);
    if (!guard)
        return guard.error();
    if (def.fields.empty())
        return dbError(DbErrorCode::SqlError, QStringLiteral("Tabela sem campos."), m_path);
    if (!platform::settings::makeFolder(QFileInfo(m_path).path()))
        return dbError(DbErrorCode::SqlError, QStringLiteral("Não foi possível criar a pasta."), m_path);
    auto connection = Connection::open(m_path, true);
    // SQLite does not read a file when it opens it, so a file that is no database shows up only at
    // the first query. The count over sqlite_schema forces that read.
    if (!connection || !(*connection)->exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"))) {
        // Not a table file we can open: start from an empty file.
        connection = Result<std::shared_ptr<Connection>>(Error{});
        // The assignment above releases the connection first, because an open handle would stop
        // the deletion on Windows. The journal goes as well, since SQLite could otherwise try to
        // roll it back into the new file.
        QFile::remove(m_path);
        QFile::remove(m_path + QStringLiteral("-journal"));
        connection = Connection::open(m_path, true);
        if (!connection)
            return connection.error();
    }
    Connection &c = **connection;
    return withContext(inTransaction(c, [&]() -> Status {
                           if (Status s = dropAllLayerTables(c); !s)
                               return s;
                           return createStructure(c, def);
                       }),
                       m_path);
}

// Reads the recorded structure, from an attached database when `schema` is given. Without field
// records the columns of `data` serve as fields and there are no indexes, so such a table has no
// primary key.
Result<TableDef> TableFile::readDefinition(Connection &c, const QString &schema)
{
    const ReadTogether together(c);
    const QString in = schema.isEmpty() ? QString() : q(schema) + QLatin1Char('.');
    // Statements prepared once per connection, reset when done (a statement left
    // stepping would hold the file's read lock).
    struct Resetting {
        Statement *st = nullptr;
        ~Resetting()
        {
            if (st)
                st->reset();
        }
    };
    TableDef def;
    bool haveRecords = false;
    {
        auto stmt = c.cached(QStringLiteral("SELECT name, kind, size FROM ") + in + QStringLiteral("_vorn_fields ORDER BY pos"));
        // A failed prepare is taken to mean that _vorn_fields does not exist and leads to the
        // fallback below. Errors while stepping are returned, so records that exist but cannot be
        // read are not replaced by guesses.
        if (stmt) {
            // Resets the cached statement on leaving the block, including the early return on a
            // failed step.
            const Resetting guard{*stmt};
            haveRecords = true;
            while (true) {
                auto row = (*stmt)->step();
                if (!row)
                    return row.error();
                if (!*row)
                    break;
                FieldDef f;
                f.name = (*stmt)->column(0).toString();
                // A kind name that is not recognised is read as Memo, so the field stays usable as
                // text without a size limit.
                f.kind = kindFromName((*stmt)->column(1).toString()).value_or(FieldKind::Memo);
                f.size = (*stmt)->column(2).toInt();
                def.fields.push_back(f);
            }
        }
    }
    if (!haveRecords) {
        // A file without the layer's records (written by other means): take the columns.
        auto stmt = c.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info('data', ?) ORDER BY cid"));
        if (!stmt)
            return stmt.error();
        stmt->bind(1, schema.isEmpty() ? QStringLiteral("main") : schema);
        while (true) {
            auto row = stmt->step();
            if (!row)
                return row.error();
            if (!*row)
                break;
            def.fields.push_back({stmt->column(0).toString(), kindFromDeclaredType(stmt->column(1).toString()), 0});
        }
        if (def.fields.empty())
            return dbError(DbErrorCode::CorruptFile, QStringLiteral("Corrupt table/index header."), c.path());
        return def;
    }
    auto stmt = c.cached(QStringLiteral("SELECT name, fields, primary_key, unique_key, case_insensitive, descending FROM ")
                         + in + QStringLiteral("_vorn_indexes ORDER BY pos"));
    // Reached only when the field records exist, so a missing index table is an error here and not
    // a reason to fall back.
    if (!stmt)
        return stmt.error();
    const Resetting guard{*stmt};
    while (true) {
        auto row = (*stmt)->step();
        if (!row)
            return row.error();
        if (!*row)
            break;
        IndexDef ix;
        ix.name = (*stmt)->column(0).toString();
        ix.fields = IndexDef::splitFields((*stmt)->column(1).toString());
        ix.primary = (*stmt)->column(2).toBool();
        ix.unique = (*stmt)->column(3).toBool();
        ix.caseInsensitive = (*stmt)->column(4).toBool();
        ix.descending = (*stmt)->column(5).toBool();
        def.indexes.push_back(ix);
    }
    return def;
}

// Reads the structure without MaintenanceGuard, so it works while others have the table open. An
// error from reading gets the table path as its context, replacing any it had.
Result<TableDef> TableFile::definition() const
{
    if (m_invalid)
        return *m_invalid;
    if (!QFileInfo::exists(m_path))
        return dbError(DbErrorCode::TableNotFound, QStringLiteral("Tabela não encontrada."), m_path);
    // Through the connection this thread has to the file; else the one opened here
    // serves the dataset that opens the file next (a structure check comes first).
    auto c = readingConnection(m_path);
    if (!c)
        return c.error();
    auto def = readDefinition(**c);
    if (!def) {
        Error e = def.error();
        e.context = m_path;
        return e;
    }
    return def;
}

// Adds an index, or replaces the one it corresponds to: a primary key replaces the primary key, a
// secondary index the one of the same name in any case. Adding Nome to a table that has NOME
// therefore leaves one index, in the same position. A unique index that the stored rows violate
// fails and rolls back.
Status TableFile::addIndex(const IndexDef &index) const
{
    return restructure(m_invalid, m_path, [&](Connection &conn, TableDef &def) -> Status {
        IndexDef added = index;
        if (added.primary)
            added.unique = true;
        bool replaced = false;
        for (IndexDef &ix : def.indexes) {
            if ((ix.primary && added.primary)
                || (!ix.primary && !added.primary
                    && ix.name.compare(added.name, Qt::CaseInsensitive) == 0)) {
                ix = added;
                replaced = true;
            }
        }
        if (!replaced)
            def.indexes.push_back(added);
        // `def` already contains the new index at this point, which createSqlIndex needs: it finds
        // the primary key for the row id test and the blank-key guard through `def`.
        if (Status s = createSqlIndex(conn, def, added); !s)
            return s;
        return writeIndexRecords(conn, def);
    });
}

// Appends a field at the end of the table. ADD COLUMN leaves NULL in the rows already stored,
// which is how a blank is represented.
Status TableFile::addField(const FieldDef &field) const
{
    return restructure(m_invalid, m_path, [&](Connection &conn, TableDef &def) -> Status {
        if (def.field(field.name))
            return dbError(DbErrorCode::SqlError,
                           QStringLiteral("Campo já existe: ") + field.name);
        if (Status s = conn.exec(QStringLiteral("ALTER TABLE data ADD COLUMN ") + q(field.name)
                                 + QLatin1Char(' ') + sqlType(field.kind));
            !s)
            return s;
        def.fields.push_back(field);
        // Starts a counter at 0 for the new field. OR IGNORE keeps an existing row of that name
        // with its value.
        if (field.kind == FieldKind::AutoIncrement)
            if (Status s = conn.exec(QStringLiteral("INSERT OR IGNORE INTO _vorn_counter VALUES ('")
                                     + QString(field.name).replace(QLatin1Char('\''),
                                                                   QStringLiteral("''"))
                                     + QStringLiteral("', 0)"));
                !s)
                return s;
        return writeFieldRecords(conn, def);
    });
}

// Removes a field together with the indexes that use it. An index on Filial;Data disappears whole
// when Data is dropped; it is not reduced to Filial.
Status TableFile::dropField(const QString &name) const
{
    return restructure(m_invalid, m_path, [&](Connection &conn, TableDef &def) -> Status {
        const int at = def.fieldIndex(name);
        if (at < 0)
            return dbError(DbErrorCode::FieldNotFound,
                           QStringLiteral("Campo não encontrado: ") + name);
        const QString actual = def.fields[size_t(at)].name;
        // Must be determined before `def` is changed, because afterwards the key and its field are
        // gone from it.
        const bool wasRowId = primaryKeyIsRowId(def);
        std::vector<IndexDef> kept;
        for (const IndexDef &ix : def.indexes) {
            bool uses = false;
            for (const QString &f : ix.fields)
                uses = uses || f.compare(actual, Qt::CaseInsensitive) == 0;
            if (uses) {
                // SQLite refuses DROP COLUMN while an index still refers to the column, so the
                // indexes go first. The blank-key guard refers to the same fields as the primary
                // key and has to go with it.
                if (Status s = conn.exec(QStringLiteral("DROP INDEX IF EXISTS ")
                                         + q(sqlIndexName(ix)));
                    !s)
                    return s;
                if (ix.primary)
                    if (Status s = conn.exec(QStringLiteral("DROP INDEX IF EXISTS ")
                                             + q(QString::fromLatin1(kBlankKeyIndex)));
                        !s)
                        return s;
            } else {
                kept.push_back(ix);
            }
        }
        def.indexes = kept;
        def.fields.erase(def.fields.begin() + at);
        // True only when the dropped field was the row id key itself. SQLite cannot drop a PRIMARY
        // KEY column, so this case needs a new table; dropping another field of such a table takes
        // the plain DROP COLUMN below.
        if (wasRowId && !primaryKeyIsRowId(def)) {
            // The key column is the row id itself: rebuild the data table without it.
            QStringList cols;
            for (const FieldDef &f : def.fields)
                cols << q(f.name);
            if (Status s = conn.exec(QStringLiteral("ALTER TABLE data RENAME TO _vorn_old")); !s)
                return s;
            if (Status s = conn.exec(createDataSql(def)); !s)
                return s;
            // The columns are named on both sides, so the copy does not depend on their order.
            // Sorting by the old row id, which was the key, keeps the rows in their previous
            // sequence under new row ids.
            if (Status s = conn.exec(QStringLiteral("INSERT INTO data(") + cols.join(QLatin1Char(','))
                                     + QStringLiteral(") SELECT ") + cols.join(QLatin1Char(','))
                                     + QStringLiteral(" FROM _vorn_old ORDER BY rowid"));
                !s)
                return s;
            // Renaming took the old indexes along to _vorn_old, and dropping it removes them. The
            // remaining indexes are then created again on the new `data`.
            if (Status s = conn.exec(QStringLiteral("DROP TABLE _vorn_old")); !s)
                return s;
            for (const IndexDef &ix : def.indexes)
                if (Status s = createSqlIndex(conn, def, ix); !s)
                    return s;
        } else if (Status s = conn.exec(QStringLiteral("ALTER TABLE data DROP COLUMN ") + q(actual));
                   !s) {
            return s;
        }
        // Uses the name as recorded, not as the caller spelled it, because this comparison is
        // case-sensitive. For a field without a counter it deletes nothing.
        if (Status s = conn.exec(QStringLiteral("DELETE FROM _vorn_counter WHERE field = '")
                                 + QString(actual).replace(QLatin1Char('\''), QStringLiteral("''"))
                                 + QStringLiteral("'"));
            !s)
            return s;
        if (Status s = writeIndexRecords(conn, def); !s)
            return s;
        return writeFieldRecords(conn, def);
    });
}

// Changes name, kind and size of a field in a fixed order: rename the column, convert the values,
// cut long text, recreate the affected indexes, write the records. The later steps address the
// column by its new name, so the rename has to come first. An empty name in `newDef` keeps the
// current one.
Status TableFile::changeField(const QString &name, const FieldDef &newDef) const
{
    return restructure(m_invalid, m_path, [&](Connection &conn, TableDef &def) -> Status {
        const int at = def.fieldIndex(name);
        if (at < 0)
            return dbError(DbErrorCode::FieldNotFound, QStringLiteral("Campo não encontrado: ") + name);
        FieldDef &field = def.fields[size_t(at)];
        // A copy, because `field` refers to the entry in `def` that is overwritten further down
        // while the old kind and size are still being compared.
        const FieldDef old = field;
        FieldDef target = newDef;
        if (target.name.isEmpty())
            target.name = old.name;
        // A change of case alone, such as nome to Nome, passes: the lookup would find the field
        // itself and wrongly report a duplicate.
        if (target.name != old.name && old.name.compare(target.name, Qt::CaseInsensitive) != 0
            && def.field(target.name))
            return dbError(DbErrorCode::SqlError, QStringLiteral("Campo já existe: ") + target.name);
        if (target.name != old.name) {
            if (Status s = conn.exec(QStringLiteral("ALTER TABLE data RENAME COLUMN ") + q(old.name)
                                     + QStringLiteral(" TO ") + q(target.name));
                !s)
                return s;
            // Index definitions refer to fields by name, so they must follow the rename or
            // createSqlIndex would no longer find the field.
            for (IndexDef &ix : def.indexes)
                for (QString &f : ix.fields)
                    if (f.compare(old.name, Qt::CaseInsensitive) == 0)
                        f = target.name;
        }
        const QString col = q(target.name);
        // Kinds that share an SQL column type keep their stored values untouched. Otherwise the
        // values are converted in place; the declared type of the column in `data` does not
        // change, only the recorded kind does.
        if (target.kind != old.kind && sqlType(target.kind) != sqlType(old.kind)) {
            QString converted;
            switch (target.kind) {
            case FieldKind::Money: case FieldKind::Number:
                // Text amounts may have a decimal comma, where CAST would stop reading: '12,50'
                // becomes '12.50' and then 12.5, instead of 12.
                converted = QStringLiteral("CAST(replace(%1, ',', '.') AS REAL)").arg(col);
                break;
            case FieldKind::Integer: case FieldKind::SmallInt: case FieldKind::AutoIncrement:
            case FieldKind::Logical:
                converted = QStringLiteral("CAST(%1 AS INTEGER)").arg(col);
                break;
            case FieldKind::Graphic: case FieldKind::Binary:
                converted = QStringLiteral("CAST(%1 AS BLOB)").arg(col);
                break;
            default:
                converted = QStringLiteral("CAST(%1 AS TEXT)").arg(col);
                break;
            }
            // NULL rows are skipped so that blanks stay blank.
            if (Status s = conn.exec(QStringLiteral("UPDATE data SET %1 = %2 WHERE %1 IS NOT NULL").arg(col, converted));
                !s)
                return s;
        }
        // Cutting is needed when the field becomes text, had no limit, or gets a smaller one.
        // Going from 40 to 30 shortens a value of 35 characters to its first 30; going from 30 to
        // 40 touches no row. A target size of 0 means no cut.
        if (target.kind == FieldKind::Text && target.size > 0
            && (old.kind != FieldKind::Text || old.size == 0 || target.size < old.size)) {
            if (Status s = conn.exec(QStringLiteral("UPDATE data SET %1 = substr(%1, 1, %2) WHERE length(%1) > %2")
                                         .arg(col)
                                         .arg(target.size));
                !s)
                return s;
        }
        // Stored in `def` before the indexes are made, since columnKey chooses the PTBR collation
        // by the field's new kind.
        field = target;
        // Indexes that contain the field are recreated. If conversion or cutting made two values
        // equal under a unique index, the change fails and the transaction restores names, values
        // and indexes.
        for (const IndexDef &ix : def.indexes)
            if (ix.fields.contains(target.name, Qt::CaseInsensitive))
                if (Status s = createSqlIndex(conn, def, ix); !s)
                    return s;
        if (Status s = writeIndexRecords(conn, def); !s)
            return s;
        return writeFieldRecords(conn, def);
    });
}

// Deletes the table file while holding the maintenance guard, so no other workstation has it open
// at that moment.
Status TableFile::remove() const
{
    if (m_invalid)
        return *m_invalid;
    // Refused while another workstation has the table open.
    auto guard = MaintenanceGuard::take(m_path);
    if (!guard)
        return guard.error();
    if (!exists())
        return dbError(DbErrorCode::TableNotFound, QStringLiteral("Tabela não encontrada."), m_path);
    // A file that exists but cannot be deleted is reported as Busy, and its journal is then left
    // in place. The journal is deleted only after the table, as SQLite may need it to restore a
    // table that stays.
    if (!QFile::remove(m_path))
        return dbError(DbErrorCode::Busy, QStringLiteral("Não foi possível apagar a tabela."), m_path);
    QFile::remove(m_path + QStringLiteral("-journal"));
    return {};
}

// Checks the file without changing it, in three steps: structure records, presence of the indexes,
// then SQLite's integrity check. Damage is reported in the result's level and findings; an error
// return means that the check itself could not be carried out, for example because the table does
// not exist.
Result<VerifyResult> TableFile::verify(const RepairProgress &progress) const
{
    if (m_invalid)
        return *m_invalid;
    auto report = [&](RepairPhase phase, int percent) {
        if (progress)
            progress(phase, percent);
    };
    auto c = openExisting(m_path);
    VerifyResult result;
    if (!c) {
        if (!isError(c.error(), DbErrorCode::CorruptFile))
            return c.error();
        result.level = VerifyLevel::CannotRebuild;
        result.findings << c.error().message;
        return result;
    }
    Connection &conn = **c;
    report(RepairPhase::Header, 0);
    auto def = readDefinition(conn);
    if (!def) {
        // A busy file says nothing about its condition, so it gives CannotComplete; other failures
        // to read the structure give CannotRebuild.
        result.level = isError(def.error(), DbErrorCode::Busy) ? VerifyLevel::CannotComplete : VerifyLevel::CannotRebuild;
        result.findings << def.error().message;
        return result;
    }
    report(RepairPhase::Header, 100);
    report(RepairPhase::Indexes, 0);
    for (const IndexDef &ix : def->indexes) {
        // A row id key has no index in sqlite_schema and would otherwise be reported as missing.
        if (ix.primary && primaryKeyIsRowId(*def))
            continue;
        auto stmt = conn.prepare(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND name = ?"));
        if (!stmt)
            return stmt.error();
        stmt->bind(1, sqlIndexName(ix));
        if (auto r = stmt->step(); !r)
            return r.error();
        // Only the presence of the index is tested here; its content is covered by the integrity
        // check. The blank-key guard is not looked for, because a file may go without it when
        // stored rows repeat blank keys.
        if (stmt->column(0).toInt() == 0) {
            result.level = VerifyLevel::MustRebuild;
            result.findings << QStringLiteral("Index not found: ") + (ix.primary ? QStringLiteral("primary") : ix.name);
        }
    }
    report(RepairPhase::Indexes, 100);
    report(RepairPhase::Data, 0);
    // Stops after 100 problems, which bounds the findings on a badly damaged file. An intact
    // database gives a single row with the text ok.
    auto stmt = conn.prepare(QStringLiteral("PRAGMA integrity_check(100)"));
    if (!stmt) {
        result.level = VerifyLevel::CannotComplete;
        result.findings << stmt.error().message;
        return result;
    }
    while (true) {
        auto row = stmt->step();
        if (!row) {
            if (isError(row.error(), DbErrorCode::Busy)) {
                result.level = VerifyLevel::CannotComplete;
            } else {
                result.level = VerifyLevel::MustRebuild;
            }
            result.findings << row.error().message;
            break;
        }
        if (!*row)
            break;
        const QString line = stmt->column(0).toString();
        if (line != QStringLiteral("ok")) {
            // Raises the level without lowering one already found. This relies on VerifyLevel
            // listing its values from mildest to most severe.
            result.level = std::max(result.level, VerifyLevel::MustRebuild);
            result.findings << line;
        }
    }
    report(RepairPhase::Data, 100);
    return result;
}

// Writes the rows into a new file next to the table, with structure and indexes made afresh, then
// copies that file's pages back over the original. Until that last step the original is only read,
// so a failure before it leaves the table as it was.
Status TableFile::rebuild(const RepairProgress &progress) const
{
    if (m_invalid)
        return *m_invalid;
    // Refused while another workstation has the table open.
    auto guard = MaintenanceGuard::take(m_path);
    if (!guard)
        return guard.error();
    auto report = [&](RepairPhase phase, int percent) {
        if (progress)
            progress(phase, percent);
    };
    auto source = openExisting(m_path);
    if (!source)
        return source.error();
    report(RepairPhase::Header, 0);
    // Uses the mended definition, since the copy below selects these fields by name and would fail
    // on a recorded field that has no column.
    auto def = salvageDefinition(**source);
    if (!def)
        return withContext(def.error(), m_path);
    report(RepairPhase::Header, 100);
    const QString temp = m_path + QStringLiteral(".rebuild");
    auto removeTemp = [&] {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
        QFile::remove(lockFilePath(temp));
    };
    // Clears what an interrupted rebuild may have left; creating the structure would fail on a
    // file that already has these tables.
    removeTemp();
    // The lambda confines the connection and its statements, so they are released before the
    // temporary file is opened again or deleted.
    Status built = [&]() -> Status {
        auto target = Connection::open(temp, true);
        if (!target)
            return target.error();
        Connection &t = **target;
        Status created = inTransaction(t, [&]() -> Status {
            // The indexes, unique ones included, exist before the rows arrive. Rows that repeat a
            // complete key therefore make the copy fail instead of being dropped silently. The
            // blank-key guard is held back, as it would make repeated blank keys fail in the same
            // way.
            if (Status s = createStructure(t, *def, false); !s)
                return s;
            report(RepairPhase::Indexes, 100);
            report(RepairPhase::Data, 0);
            return {};
        });
        if (!created)
            return created;
        auto attach = t.prepare(QStringLiteral("ATTACH DATABASE ? AS src"));
        if (!attach)
            return attach.error();
        attach->bind(1, m_path);
        if (auto r = attach->step(); !r)
            return r.error();
        QStringList cols;
        for (const FieldDef &f : def->fields)
            cols << q(f.name);
        const QString list = cols.join(QLatin1Char(','));
        Status copied = inTransaction(t, [&]() -> Status {
            // Reads in row id order, so rows keep their sequence. Without a row id key the row ids
            // are assigned anew: 1, 2, 5 become 1, 2, 3. With one, the key column is among the
            // copied fields and its numbers are preserved.
            if (Status s = t.exec(QStringLiteral("INSERT INTO main.data(") + list + QStringLiteral(") SELECT ") + list
                                  + QStringLiteral(" FROM src.data ORDER BY rowid"));
                !s)
                return s;
            // The counter: copied when its record is readable, never behind the rows.
            if (Status s = t.exec(QStringLiteral("SAVEPOINT counter")); !s)
                return s;
            // Copies values only for fields that have a counter in the new file. If the old
            // counter table is missing or damaged, the savepoint undoes just this statement and
            // the counter stays at 0 until it is raised below.
            if (!t.exec(QStringLiteral("INSERT OR REPLACE INTO main._vorn_counter SELECT field, value FROM "
                                       "src._vorn_counter WHERE field IN (SELECT field FROM main._vorn_counter)")))
                (void)t.exec(QStringLiteral("ROLLBACK TO counter"));
            if (Status s = t.exec(QStringLiteral("RELEASE counter")); !s)
                return s;
            // Done once the rows are in place, so repeated blank keys leave the file without the
            // guard instead of failing the rebuild.
            if (Status s = createBlankKeyGuard(t, *def); !s)
                return s;
            const int autoField = def->autoIncrementField();
            if (autoField >= 0) {
                const QString name = def->fields[size_t(autoField)].name;
                // Takes the larger of the counter and the highest stored number. A counter of 12
                // with a highest value of 15 becomes 15, and one of 20 stays 20, so numbers of
                // deleted rows are not given out again. coalesce covers a table without rows,
                // where max gives NULL.
                auto set = t.prepare(QStringLiteral("UPDATE main._vorn_counter SET value = max(value, (SELECT coalesce(max(")
                                     + q(name) + QStringLiteral("), 0) FROM main.data)) WHERE field = ?"));
                if (!set)
                    return set.error();
                set->bind(1, name);
                if (auto r = set->step(); !r)
                    return r.error();
            }
            return {};
        });
        (void)t.exec(QStringLiteral("DETACH DATABASE src"));
        return copied;
    }();
    if (!built) {
        removeTemp();
        return withContext(built, m_path);
    }
    report(RepairPhase::Data, 100);
    report(RepairPhase::Rebuild, 50);
    // The new pages go into the same file in one journaled write: a crash leaves the
    // old or the new content, and the file keeps its owner, group and mode.
    Status copied = [&]() -> Status {
        auto rebuilt = Connection::open(temp, false);
        if (!rebuilt)
            return rebuilt.error();
        Connection &dst = **source;
        // Reading the definition went through this connection's cached statements. They are
        // released first because SQLite refuses a backup into a connection that has a read in
        // progress.
        dst.clearCache();
        sqlite3_backup *backup = sqlite3_backup_init(dst.handle(), "main", (*rebuilt)->handle(), "main");
        // SQLite records a failed backup_init on the destination connection, so the error is read
        // from there.
        if (!backup)
            return sqliteError(dst.handle(), sqlite3_errcode(dst.handle()), m_path);
        int rc = SQLITE_OK;
        do {
            // -1 asks for all remaining pages in one step. SQLITE_DONE ends the loop as success; a
            // busy or failed step also ends it and is told apart by the check on rc.
            rc = sqlite3_backup_step(backup, -1);
        } while (rc == SQLITE_OK);
        // Required on both outcomes: it frees the backup object and, if the copy did not finish,
        // rolls back what was written to the table.
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE)
            return sqliteError(dst.handle(), rc, m_path);
        return {};
    }();
    // Lets go of the connection to the table, after which `dst` from the block above would be
    // invalid. The temporary file is then removed whether or not the copy succeeded.
    source->reset();
    removeTemp();
    if (!copied)
        return withContext(copied, m_path);
    report(RepairPhase::Rebuild, 100);
    return {};
}

// Brings a counter that lags behind the stored rows up to their highest number; one that is level
// or ahead is left alone. The values read are returned either way, with `changed` telling whether
// anything was written. Reading and writing share one transaction, so no insert can slip in
// between from another connection.
Result<AutoIncrementRepair> TableFile::repairAutoIncrement() const
{
    if (m_invalid)
        return *m_invalid;
    auto c = openExisting(m_path);
    if (!c)
        return c.error();
    Connection &conn = **c;
    AutoIncrementRepair repair;
    Status s = inTransaction(conn, [&]() -> Status {
        auto def = readDefinition(conn);
        if (!def)
            return def.error();
        const int at = def->autoIncrementField();
        // A table without an autoincrement field is not an error: the result comes back with an
        // empty field name.
        if (at < 0)
            return {};
        repair.field = def->fields[size_t(at)].name;
        auto counter = conn.prepare(QStringLiteral("SELECT value FROM _vorn_counter WHERE field = ?"));
        if (!counter)
            return counter.error();
        counter->bind(1, repair.field);
        if (auto r = counter->step(); !r)
            return r.error();
        repair.counterBefore = counter->column(0).toLongLong();
        auto highest = conn.prepare(QStringLiteral("SELECT max(") + q(repair.field) + QStringLiteral(") FROM data"));
        if (!highest)
            return highest.error();
        if (auto r = highest->step(); !r)
            return r.error();
        // max over a table without rows gives NULL, which converts to 0.
        repair.highestValue = highest->column(0).toLongLong();
        // With a counter of 40 and a highest value of 57 the counter is set to 57; with 60 and 57
        // nothing is written, as the gap may belong to deleted rows.
        if (repair.counterBefore >= repair.highestValue)
            return {};
        auto update = conn.prepare(QStringLiteral("INSERT OR REPLACE INTO _vorn_counter(field, value) VALUES (?, ?)"));
        if (!update)
            return update.error();
        // OR REPLACE overwrites the existing row because the field name is the primary key of
        // _vorn_counter.
        update->bindAll({repair.field, repair.highestValue});
        if (auto r = update->step(); !r)
            return r.error();
        repair.changed = true;
        return {};
    });
    if (!s)
        return withContext(s, m_path).error();
    return repair;
}

// Gathers figures about the table. The structure and the row count are required, while page size
// and format version are optional and keep their defaults when they cannot be read.
Result<TableInfo> TableFile::info() const
{
    if (m_invalid)
        return *m_invalid;
    auto c = openExisting(m_path);
    if (!c)
        return c.error();
    Connection &conn = **c;
    auto def = readDefinition(conn);
    if (!def)
        return def.error();
    TableInfo info;
    info.fieldCount = int(def->fields.size());
    info.indexCount = int(def->indexes.size());
    // A nominal record size by kind, not the space SQLite uses. Text counts its declared
    // characters, the kinds not named here count 8: a Text of 30, a Money and a Date give 30 + 8 +
    // 4 = 42. Memo, Graphic and Binary count 10 each, whatever their content.
    for (const FieldDef &f : def->fields)
        info.recordSize += f.kind == FieldKind::Text ? f.size
                           : (f.kind == FieldKind::Logical)          ? 1
                           : (f.kind == FieldKind::SmallInt)         ? 2
                           : (f.kind == FieldKind::Integer || f.kind == FieldKind::AutoIncrement
                              || f.kind == FieldKind::Date || f.kind == FieldKind::Time)
                               ? 4
                               : (f.kind == FieldKind::Memo || f.kind == FieldKind::Graphic || f.kind == FieldKind::Binary)
                                   ? 10
                                   : 8;
    auto count = conn.prepare(QStringLiteral("SELECT count(*) FROM data"));
    if (!count)
        return count.error();
    if (auto r = count->step(); !r)
        return r.error();
    info.recordCount = count->column(0).toLongLong();
    auto page = conn.prepare(QStringLiteral("PRAGMA page_size"));
    if (page && page->step())
        info.pageSize = page->column(0).toInt();
    // Files without the layer's own tables have no _vorn_info, so the prepare fails and the
    // version is left unset. A missing row has the same effect.
    auto version = conn.prepare(QStringLiteral("SELECT value FROM _vorn_info WHERE key = 'format'"));
    if (version && version->step().valueOr(false))
        info.formatVersion = version->column(0).toInt();
    return info;
}

} // namespace platform::db
