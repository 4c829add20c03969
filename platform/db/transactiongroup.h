// A write transaction over several table files, for work that must land in all of
// them or in none: an import into several books, the removal of a company's rows
// from several tables, a copy between the programs' tables.
//
// SQLite keeps the transaction of each file whole; the group keeps them together.
// Before anything is made permanent, the batch of every file is checked and its
// changed pages are written into the file after their journal, so that the commits
// that follow have nothing left to write but the last header page and need no new
// disk space. A failure up to there (a full disk, a failed write, a refused batch)
// undoes every file. A commit that still fails after an earlier file's commit (an
// I/O error in that last step) is reported as PartlyWritten, with the files written
// and those not written named.
#pragma once

#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/errors/result.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace platform::db {

class TransactionGroup {
public:
    TransactionGroup() = default;
    /// Rolls back every file unless committed.
    ~TransactionGroup();
    TransactionGroup(const TransactionGroup &) = delete;
    TransactionGroup &operator=(const TransactionGroup &) = delete;

    /// Begins a transaction on the file of `connection` (waiting for other writers up
    /// to the busy timeout); a file already in the group is not added again.
    Status add(const std::shared_ptr<Connection> &connection);
    /// Makes the work permanent in every file, or in none (see above).
    Status commit();
    /// Undoes the work in every file not yet committed.
    void rollback();

    /// The files of the group, in the order they were added (and are committed).
    QStringList files() const;
    /// The files the last commit() made permanent: all of them after a success,
    /// the first ones after a PartlyWritten failure, none otherwise.
    const QStringList &written() const { return m_written; }
    /// After a PartlyWritten failure: the failure of the commit that stopped.
    const Error &stoppedBy() const { return m_stoppedBy; }

private:
    std::vector<std::unique_ptr<Transaction>> m_transactions;
    QStringList m_written;
    Error m_stoppedBy;
};

} // namespace platform::db
