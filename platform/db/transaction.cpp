// Transaction and savepoint handling over one connection.
#include "platform/db/transaction.h"

#include "platform/db/errors.h"
#include "platform/db/table.h"

namespace platform::db {

Transaction::Transaction(Table &table) : m_conn(table.connection()) { start(); }

Transaction::Transaction(std::shared_ptr<Connection> connection) : m_conn(std::move(connection)) { start(); }

void Transaction::start()
{
    if (!m_conn) {
        m_status = dbError(DbErrorCode::InvalidState, QStringLiteral("Tabela fechada: transação não iniciada."));
        return;
    }
    if (m_conn->inTransaction()) {
        static int counter = 0;
        m_savepoint = QStringLiteral("vorn_sp%1").arg(++counter);
        m_status = m_conn->exec(QStringLiteral("SAVEPOINT ") + m_savepoint);
    } else {
        m_status = m_conn->begin();
    }
    m_active = m_status.ok();
}

Transaction::~Transaction()
{
    if (m_active)
        rollback();
}

Status Transaction::commit()
{
    if (!m_active)
        return m_status.ok() ? Status(dbError(DbErrorCode::InvalidState, QStringLiteral("Transação encerrada."))) : m_status;
    Status s = m_savepoint.isEmpty() ? m_conn->commit() : m_conn->exec(QStringLiteral("RELEASE ") + m_savepoint);
    m_active = false;
    m_conn->noteChange();
    if (!s && !m_savepoint.isEmpty())
        (void)m_conn->exec(QStringLiteral("ROLLBACK TO ") + m_savepoint + QStringLiteral("; RELEASE ") + m_savepoint);
    return s;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    if (m_savepoint.isEmpty())
        m_conn->rollback();
    else
        (void)m_conn->exec(QStringLiteral("ROLLBACK TO ") + m_savepoint + QStringLiteral("; RELEASE ") + m_savepoint);
    m_active = false;
    m_conn->noteChange();
}

} // namespace platform::db
