// One transaction over several table files: prepare every file, then commit them.
#include "platform/db/transactiongroup.h"

#include "platform/db/errors.h"

#include <QFileInfo>

namespace platform::db {

TransactionGroup::~TransactionGroup() { rollback(); }

Status TransactionGroup::add(const std::shared_ptr<Connection> &connection)
{
    if (!connection)
        return dbError(DbErrorCode::InvalidState, QStringLiteral("Tabela fechada: transação não iniciada."));
    for (const auto &t : m_transactions)
        if (t->connection() == connection)
            return {};
    auto t = std::make_unique<Transaction>(connection);
    if (!t->status())
        return t->status();
    m_transactions.push_back(std::move(t));
    return {};
}

QStringList TransactionGroup::files() const
{
    QStringList out;
    for (const auto &t : m_transactions)
        out << t->connection()->path();
    return out;
}

Status TransactionGroup::commit()
{
    m_written.clear();
    // Nothing is made permanent until every file is ready: a failure here leaves
    // every file as it was.
    for (const auto &t : m_transactions)
        if (Status s = t->prepare(); !s) {
            rollback();
            return s;
        }
    for (std::size_t i = 0; i < m_transactions.size(); ++i) {
        Transaction &t = *m_transactions[i];
        const QString file = t.connection()->path();
        if (Status s = t.commit(); !s) {
            rollback();
            if (m_written.isEmpty())
                return s;
            m_stoppedBy = s.error();
            QStringList notWritten;
            for (std::size_t j = i; j < m_transactions.size(); ++j)
                notWritten << QFileInfo(m_transactions[j]->connection()->path()).fileName();
            QStringList written;
            for (const QString &w : m_written)
                written << QFileInfo(w).fileName();
            return dbError(DbErrorCode::PartlyWritten,
                           QStringLiteral("A gravação foi interrompida (%1). Foram gravados: %2. Não foram gravados: "
                                          "%3.")
                               .arg(s.error().message, written.join(QStringLiteral(", ")),
                                    notWritten.join(QStringLiteral(", "))),
                           file);
        }
        m_written << file;
    }
    return {};
}

void TransactionGroup::rollback()
{
    // Last in, first out, as nested savepoints of one file need.
    for (auto it = m_transactions.rbegin(); it != m_transactions.rend(); ++it)
        (*it)->rollback();
}

} // namespace platform::db
