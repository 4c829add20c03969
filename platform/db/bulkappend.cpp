// Many rows into an open table through one prepared INSERT inside a transaction.
#include "platform/db/bulkappend.h"

#include "platform/db/errors.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <sqlite3.h>

namespace platform::db {

BulkAppend::BulkAppend(Table &table) : m_conn(table.connection()), m_def(table.definition()), m_path(table.filePath())
{
    if (!table.isActive() || !m_conn) {
        m_status = dbError(DbErrorCode::InvalidState, QStringLiteral("Tabela fechada: linhas não incluídas."), m_path);
        return;
    }
    if (!m_conn->inTransaction() || m_conn->inReadGroup()) {
        m_status = dbError(DbErrorCode::InvalidState,
                           QStringLiteral("A inclusão em bloco precisa de uma transação aberta na tabela."), m_path);
        return;
    }
    QStringList columns, marks;
    for (const FieldDef &f : m_def.fields) {
        columns << quoteIdentifier(f.name);
        marks << QStringLiteral("?");
    }
    m_insertSql = QStringLiteral("INSERT INTO data(") + columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                  + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    m_autoField = m_def.autoIncrementField();
    if (m_autoField >= 0) {
        // The counter starts past the highest stored value when the field leads an
        // index, as the dataset's inserts do.
        const QString &name = m_def.fields[size_t(m_autoField)].name;
        m_autoIndexed = TableFile::primaryKeyIsRowId(m_def);
        for (const IndexDef &ix : m_def.indexes)
            m_autoIndexed = m_autoIndexed || (!ix.fields.isEmpty() && ix.fields.first().compare(name, Qt::CaseInsensitive) == 0);
    }
}

Result<qint64> BulkAppend::nextCounterValue()
{
    const FieldDef &f = m_def.fields[size_t(m_autoField)];
    // Within the write transaction the counter is kept by the connection and
    // written back by its commit, shared with the datasets on the same file.
    if (const auto last = m_conn->cachedCounter(f.name)) {
        m_conn->setCachedCounter(f.name, *last + 1);
        return *last + 1;
    }
    const QString highest =
        QStringLiteral("coalesce((SELECT max(") + quoteIdentifier(f.name) + QStringLiteral(") FROM data), 0)");
    auto update = m_conn->cached(QStringLiteral("UPDATE _vorn_counter SET value = ")
                                 + (m_autoIndexed ? QStringLiteral("max(value, ") + highest + QStringLiteral(")")
                                                  : QStringLiteral("value"))
                                 + QStringLiteral(" + 1 WHERE field = ?"));
    if (!update)
        return update.error();
    (*update)->bind(1, f.name);
    auto updated = (*update)->step();
    (*update)->reset();
    if (!updated)
        return updated.error();
    if (sqlite3_changes(m_conn->handle()) == 0) {
        // No counter record yet (a file written by other means): start one.
        auto insert = m_conn->cached(QStringLiteral("INSERT INTO _vorn_counter(field, value) VALUES (?, ") + highest
                                     + QStringLiteral(" + 1)"));
        if (!insert)
            return insert.error();
        (*insert)->bind(1, f.name);
        auto inserted = (*insert)->step();
        (*insert)->reset();
        if (!inserted)
            return inserted.error();
    }
    auto select = m_conn->cached(QStringLiteral("SELECT value FROM _vorn_counter WHERE field = ?"));
    if (!select)
        return select.error();
    (*select)->bind(1, f.name);
    auto row = (*select)->step();
    if (!row) {
        (*select)->reset();
        return row.error();
    }
    const qint64 value = (*select)->column(0).toLongLong();
    (*select)->reset();
    m_conn->setCachedCounter(f.name, value);
    return value;
}

Status BulkAppend::append(const QVariantList &values)
{
    if (!m_status)
        return m_status;
    if (!m_conn->inTransaction())
        return dbError(DbErrorCode::InvalidState,
                       QStringLiteral("A inclusão em bloco precisa de uma transação aberta na tabela."), m_path);
    if (Status failed = m_conn->batchStatus(); !failed)
        return failed;
    QVariantList stored(qsizetype(m_def.fields.size()));
    for (qsizetype i = 0; i < stored.size() && i < values.size(); ++i) {
        const FieldDef &f = m_def.fields[size_t(i)];
        auto converted = toStorage(f, values.at(i));
        if (!converted)
            return dbError(DbErrorCode::InvalidValue,
                           QStringLiteral("'%1' não é um valor válido para o campo %2.").arg(values.at(i).toString(), f.name),
                           m_path);
        stored[i] = *converted;
    }
    Status written = [&]() -> Status {
        if (m_autoField >= 0 && (!stored.at(m_autoField).isValid() || stored.at(m_autoField).isNull())) {
            auto next = nextCounterValue();
            if (!next)
                return next.error();
            stored[m_autoField] = *next;
        }
        auto stmt = m_conn->cached(m_insertSql);
        if (!stmt)
            return stmt.error();
        (*stmt)->bindAll(stored);
        auto r = (*stmt)->step();
        (*stmt)->reset();
        if (!r) {
            Error e = r.error();
            e.context = m_path;
            return e;
        }
        return {};
    }();
    m_conn->noteChange();
    if (!written) {
        m_conn->noteWriteFailure(written.error());
        return written;
    }
    ++m_count;
    return {};
}

} // namespace platform::db
