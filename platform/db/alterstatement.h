// The local SQL ALTER TABLE statement ("ALTER TABLE \"ENTR0001.DB\" ADD Campo
// CHARACTER(4), DROP Outro"), parsed into field additions and drops that the table
// file applies keeping its rows and its structure records.
#pragma once

#include "platform/db/tabledef.h"
#include "platform/errors/result.h"

#include <QString>

#include <optional>
#include <vector>

namespace platform::db {

struct AlterAction {
    enum class Kind { Add, Drop } kind = Kind::Add;
    FieldDef field;  ///< for Drop only the name counts
};

struct AlterStatement {
    QString database;  ///< ":Alias:" prefix or folder written before the file; empty = the query's own
    QString file;      ///< the table file as written
    std::vector<AlterAction> actions;
};

/// True when `sql` is an ALTER TABLE statement (leading blanks and case ignored).
bool isAlterStatement(const QString &sql);
/// Parses an ALTER TABLE statement; the kinds are the local SQL types (CHARACTER(n),
/// MONEY, NUMERIC, DATE, TIME, TIMESTAMP, INTEGER, SMALLINT, BOOLEAN, AUTOINC, BLOB).
Result<AlterStatement> parseAlterStatement(const QString &sql);
/// Applies the actions to the table file at `path`, in order, after checking them
/// all: a DROP of a missing field or an ADD of an existing one changes nothing. A
/// field dropped and added again in the same statement keeps its values.
Status applyAlterStatement(const QString &path, const AlterStatement &statement);

} // namespace platform::db
