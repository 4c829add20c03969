// The in-memory connections local SQL runs on, kept by the session between
// queries together with the table files ATTACHed to them and their prepared
// statements, so that a query run again (the same text with other parameters, or
// the same kind of query for the next company) does not open a connection, register
// the SQL functions, attach its files and prepare its statement each time.
//
// An attachment is used again only while the path still names the same file
// (device and inode: a file replaced or created again under that name is attached
// anew). Changes written to the same file by another connection, process or
// workstation need nothing here: SQLite checks the file's change counter at the
// start of every read and drops its cached pages when it moved, and a statement
// whose file changed structure is prepared again before it runs.
#pragma once

#include "platform/db/connection.h"
#include "platform/errors/result.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform::db {

class SqlConnections {
    struct Pooled;

public:
    SqlConnections();
    ~SqlConnections();
    SqlConnections(const SqlConnections &) = delete;
    SqlConnections &operator=(const SqlConnections &) = delete;

    /// One connection lent to one query until the lease ends. A connection is lent
    /// to one lease at a time; a query run inside another one's rows gets its own.
    class Lease {
    public:
        Lease() = default;
        Lease(Lease &&other) noexcept;
        Lease &operator=(Lease &&other) noexcept;
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;
        ~Lease();

        explicit operator bool() const { return m_pooled != nullptr; }
        Connection &connection() const;
        /// Makes `path` available as `schema`: the attachment already there when it
        /// is still that file, else the file attached again (what was attached under
        /// that name goes). Fails when the file is missing or cannot be attached.
        Status attach(const QString &schema, const QString &path);

    private:
        friend class SqlConnections;
        Lease(SqlConnections *owner, Pooled *pooled) : m_owner(owner), m_pooled(pooled) {}
        void release();
        SqlConnections *m_owner = nullptr;
        Pooled *m_pooled = nullptr;
    };

    /// A connection for a query whose first table file is `path` under `schema`: an
    /// idle one that has that file attached there when there is one, else another
    /// idle one, else a new one.
    Result<Lease> acquire(const QString &schema, const QString &path);

    /// Detaches every file in a folder for which `match` is true (a connection in
    /// use lets them go when its query ends).
    void forget(const std::function<bool(const QString &folder)> &match);

    /// How many times a table file was attached (for tests and measurements).
    quint64 attachCount() const { return m_attaches; }

private:
    void giveBack(Pooled *pooled);
    std::vector<std::unique_ptr<Pooled>> m_pooled;
    quint64 m_uses = 0;
    quint64 m_attaches = 0;
};

} // namespace platform::db
