// Translation of the engine's local SQL into SQLite SQL.
//
// The programs write their queries in the dialect of the old desktop database
// engine: tables named by their file ("ENTR0001.DB", Func.db, a folder path or
// the ":Alias:File.DB" form), dates written CAST('mm/dd/yyyy' AS DATE), text
// constants in double quotes, SUBSTRING(x FROM a FOR b), a case-sensitive LIKE.
// translateLocalSql parses such a statement and writes the SQLite statement that
// does the same over the storage of this layer: every table file is one SQLite
// database ATTACHed under a schema name (t0, t1, ...) whose rows live in the
// table `data`. Values never enter the text: named parameters (:Name) stay
// named parameters, and the constants of the original text stay constants.
// An equality between a field and a value also compares under PTBR (the
// collation of the case-insensitive indexes), so that the plan can search those
// indexes; the exact comparison still decides which rows match.
#pragma once

#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

struct sqlite3;

namespace platform::db {

/// A table file named by a statement.
struct SqlTableRef {
    /// Alias or folder as written, e.g. ":JubFolha2:" or "C:\Jub\Vezav\Dados\0001";
    /// empty = the query's own database (folder).
    QString database;
    /// File as written, e.g. "ENTR0001.DB", "Entr0001", "Munic.DB".
    QString file;
    /// Name the file must be ATTACHed as (t0, t1...). The same file named twice
    /// (a self-join) shares one schema.
    QString schema;
    /// True when the statement writes it (INSERT, UPDATE, DELETE target).
    bool written = false;
};

struct TranslatedSql {
    /// SQLite text: each table is <schema>.data, parameters are :Name.
    QString sql;
    std::vector<SqlTableRef> tables;
    bool isSelect = true;
    /// Names of the named parameters (without ':'), in order of first use.
    QStringList parameters;
};

/// Field names of a table file, as stored (the column names of its `data`
/// table), or nullopt when they cannot be known. Used to resolve names the way
/// the engine did: an unqualified field belongs to the first table of the FROM
/// list that has it, and names match without regard to case.
using SqlFieldLookup = std::function<std::optional<QStringList>(const SqlTableRef &table)>;

/// Translates one local SQL statement (SELECT, possibly with UNION; INSERT;
/// UPDATE; DELETE). On a syntax error or a construct this layer does not know,
/// the error's message names the problem and its position (1-based character
/// offset into `localSql`), and `code` holds that position.
/// Without a field lookup, names are written as they stand and SQLite resolves
/// them (an unqualified name found in two joined tables is then an error).
platform::Result<TranslatedSql> translateLocalSql(const QString &localSql);
platform::Result<TranslatedSql> translateLocalSql(const QString &localSql, const SqlFieldLookup &fields);

/// Registers on `db` the SQL functions and the PTBR collation the translated
/// text calls (vorn_upper, vorn_lower, vorn_like, vorn_sum, vorn_cast_*, COLLATE
/// PTBR), and turns off SQLite's
/// fallback that reads an unknown double-quoted name as a text constant, so a
/// misspelt field is an error rather than a silent constant.
void registerLocalSqlFunctions(sqlite3 *db);

} // namespace platform::db
