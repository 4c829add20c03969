// Appending many rows to an open table at once: one prepared INSERT on the table's
// connection, inside the caller's Transaction, without the work a dataset does for
// each posted row (reading the new row back, placing the cursor, events, views).
// Each value is converted as Field::setValue converts it, and an autoincrement field
// left blank takes the next value of the table's counter, as a post gives it, so
// the file ends exactly as the same rows appended and posted one by one would
// leave it. For loads of rows that no one edits on the way (shipped reference rows).
#pragma once

#include "platform/db/connection.h"
#include "platform/db/table.h"
#include "platform/db/tabledef.h"
#include "platform/errors/result.h"

#include <QVariantList>

#include <memory>

namespace platform::db {

class BulkAppend {
public:
    /// Appends to `table`, which must be open, with a Transaction open on its file
    /// (a write transaction: the rows go in with the transaction, or not at all).
    explicit BulkAppend(Table &table);

    /// Fails when the table is closed or no write transaction is open on its file.
    const Status &status() const { return m_status; }

    /// Appends one row. `values` are by field position in the table's definition,
    /// in the forms Field::setValue takes; an invalid QVariant, or a position past
    /// the end of the list, leaves the field blank. Error: the table's state (see
    /// status()), a value that does not convert (DbErrorCode::InvalidValue: nothing
    /// of the row is written), or the insert failed: a refused row (a key violation)
    /// leaves the transaction whole, a failure the database undid fails it, as a
    /// failed post does.
    Status append(const QVariantList &values);

    /// Rows appended so far.
    int count() const { return m_count; }

private:
    std::shared_ptr<Connection> m_conn;
    TableDef m_def;
    QString m_path;
    QString m_insertSql;
    int m_autoField = -1;
    CounterSql m_counterSql;
    Status m_status;
    int m_count = 0;
};

} // namespace platform::db
