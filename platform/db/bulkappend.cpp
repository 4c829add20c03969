// Many rows into an open table through one prepared INSERT inside a transaction.
#include "platform/db/bulkappend.h"

#include "platform/db/errors.h"
#include "platform/db/table.h"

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
    m_counterSql = counterSql(m_def);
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
            auto next = nextCounterValue(*m_conn, m_def.fields[size_t(m_autoField)].name, m_counterSql);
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
