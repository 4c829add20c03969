// The guard that makes a blank field of a table's primary key a value of the key, as
// in a keyed table: two rows with the same key and blanks in the same fields break
// it. Blanks are stored as NULL (every reader tests a blank with IS NULL), and a
// unique index lets NULLs repeat; the guard is a second unique index over the rows
// whose key has a blank, each blank read as '' (no stored value is: an empty text is
// stored as NULL). Table files get it with their primary key; files written before
// it get it when a dataset opens them.
#pragma once

#include "platform/db/connection.h"
#include "platform/db/tabledef.h"
#include "platform/errors/result.h"

namespace platform::db {

/// True when the primary key of `def` needs the guard and the file open on
/// `connection` lacks it (written before it).
bool lacksBlankKeyGuard(Connection &connection, const TableDef &def);
/// Adds the guard in a write of its own. Rows already stored that repeat a key with
/// blanks are kept: the file then stays as it was.
Status addBlankKeyGuard(Connection &connection, const TableDef &def);

} // namespace platform::db
