// A write transaction on a table file for batch work: every post of every dataset
// on that file joins it, and it rolls back unless committed. Transactions nest
// (an inner one is a savepoint of the outer).
#pragma once

#include "platform/db/connection.h"
#include "platform/errors/result.h"

#include <memory>

namespace platform::db {

class Table;

class Transaction {
public:
    /// Begins on the open table's file. Check status(): beginning waits for other
    /// writers up to the busy timeout and can fail.
    explicit Transaction(Table &table);
    explicit Transaction(std::shared_ptr<Connection> connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    const Status &status() const { return m_status; }
    bool isActive() const { return m_active; }
    /// True for a savepoint inside an outer transaction of the same file.
    bool isNested() const { return !m_savepoint.isEmpty(); }
    const std::shared_ptr<Connection> &connection() const { return m_conn; }
    /// Checks that nothing of the batch failed and, for an outermost transaction,
    /// readies the commit (Connection::prepareCommit). A failure means the work is
    /// to be rolled back.
    Status prepare();
    /// Makes the work permanent (for a nested transaction: part of the outer one).
    Status commit();
    /// Undoes the work now.
    void rollback();

private:
    void start();
    std::shared_ptr<Connection> m_conn;
    QString m_savepoint;  // set when nested
    Status m_status;
    bool m_active = false;
};

} // namespace platform::db
