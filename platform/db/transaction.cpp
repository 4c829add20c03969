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
    if (m_conn->inBatch()) {
        if (Status failed = m_conn->batchStatus(); !failed) {
            m_status = failed;
            return;
        }
        static int counter = 0;
        m_savepoint = QStringLiteral("vorn_sp%1").arg(++counter);
        m_status = m_conn->exec(QStringLiteral("SAVEPOINT ") + m_savepoint);
    } else {
        m_status = m_conn->begin();
    }
    m_active = m_status.ok();
    if (m_active)
        m_conn->enterBatch();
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
    if (Status failed = m_conn->batchStatus(); !failed) {
        // An earlier write failed the batch: nothing of it is written.
        rollback();
        return failed;
    }
    Status s = m_savepoint.isEmpty() ? m_conn->commit() : m_conn->exec(QStringLiteral("RELEASE ") + m_savepoint);
    m_active = false;
    m_conn->noteChange();
    if (!s && !m_savepoint.isEmpty()) {
        (void)m_conn->exec(QStringLiteral("ROLLBACK TO ") + m_savepoint + QStringLiteral("; RELEASE ") + m_savepoint);
        m_conn->noteWriteFailure(s.error());
    }
    m_conn->leaveBatch();
    return s;
}

Status Transaction::prepare()
{
    if (!m_active)
        return m_status.ok() ? Status(dbError(DbErrorCode::InvalidState, QStringLiteral("Transação encerrada."))) : m_status;
    if (Status failed = m_conn->batchStatus(); !failed)
        return failed;
    if (!m_savepoint.isEmpty())
        return {};
    Status s = m_conn->prepareCommit();
    if (!s)
        m_conn->noteWriteFailure(s.error());
    return s;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    if (m_savepoint.isEmpty())
        m_conn->rollback();
    else if (m_conn->inTransaction())
        (void)m_conn->exec(QStringLiteral("ROLLBACK TO ") + m_savepoint + QStringLiteral("; RELEASE ") + m_savepoint);
    m_active = false;
    m_conn->noteChange();
    m_conn->leaveBatch();
}

} // namespace platform::db
