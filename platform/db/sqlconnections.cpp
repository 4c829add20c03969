// In-memory connections of local SQL, kept with their attached table files.
#include "platform/db/sqlconnections.h"

#include "platform/db/errors.h"
#include "platform/db/localsql.h"
#include "platform/db/pendingrestore.h"
#include "platform/db/tablefilesettings.h"
#include "platform/db/transactiongroup.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>

namespace platform::db {
namespace {

// Idle connections kept: enough for the few files one step of a company's work
// reads in turn; more would only hold files open.
constexpr size_t kIdleKept = 4;
// Prepared statements kept per connection before they are let go all at once.
constexpr int kStatementsKept = 64;

} // namespace

struct SqlConnections::Pooled {
    struct Attached {
        QString path;
        dev_t device = 0;
        ino_t inode = 0;
    };
    std::shared_ptr<Connection> conn;
    QHash<QString, Attached> schemas;  // schema -> the file attached under it
    bool busy = false;
    bool dropWhenIdle = false;  // a folder of one of its files was let go while in use
    quint64 lastUse = 0;
};

SqlConnections::SqlConnections() = default;
SqlConnections::~SqlConnections() = default;

SqlConnections::Lease::Lease(Lease &&other) noexcept
    : m_owner(std::exchange(other.m_owner, nullptr)), m_pooled(std::exchange(other.m_pooled, nullptr))
{
}

SqlConnections::Lease &SqlConnections::Lease::operator=(Lease &&other) noexcept
{
    if (this != &other) {
        release();
        m_owner = std::exchange(other.m_owner, nullptr);
        m_pooled = std::exchange(other.m_pooled, nullptr);
    }
    return *this;
}

SqlConnections::Lease::~Lease() { release(); }

void SqlConnections::Lease::release()
{
    if (m_owner && m_pooled)
        m_owner->giveBack(m_pooled);
    m_owner = nullptr;
    m_pooled = nullptr;
}

Connection &SqlConnections::Lease::connection() const { return *m_pooled->conn; }

Status SqlConnections::Lease::attach(const QString &schema, const QString &path)
{
    Pooled &p = *m_pooled;
    // A write over several files that stopped between its commits is finished or
    // undone before the file is read, as when a connection opens it.
    recoverInterruptedGroupAndNotify(path);
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return dbError(DbErrorCode::TableNotFound, QStringLiteral("Tabela não encontrada."), path);
    auto it = p.schemas.find(schema);
    if (it != p.schemas.end()) {
        // The attachment holds its file open, so no other file can have taken its
        // inode: the same device and inode under the same path is the same file.
        if (it->path == path && it->device == st.st_dev && it->inode == st.st_ino)
            return {};
        p.conn->clearCache();
        if (Status s = p.conn->exec(QStringLiteral("DETACH DATABASE ") + quoteIdentifier(schema)); !s) {
            p.dropWhenIdle = true;
            Error e = s.error();
            e.context = path;
            return e;
        }
        p.schemas.erase(it);
    }
    // Nothing is attached in a data folder whose restore is still swapping its files
    // (a file attached before and not swapped since is still the folder's own).
    if (Status s = refuseWhileRestorePending(path); !s)
        return s;
    // Statements prepared before were prepared over other files.
    p.conn->clearCache();
    auto attach = p.conn->prepare(QStringLiteral("ATTACH DATABASE ? AS ") + quoteIdentifier(schema));
    if (!attach)
        return attach.error();
    attach->bind(1, path);
    if (auto r = attach->step(); !r) {
        Error e = r.error();
        e.context = path;
        return e;
    }
    // The attached file is written as through its own connection.
    if (Status s = p.conn->exec(tableFileSettings(quoteIdentifier(schema))); !s) {
        p.dropWhenIdle = true;
        Error e = s.error();
        e.context = path;
        return e;
    }
    ++m_owner->m_attaches;
    p.schemas.insert(schema, Pooled::Attached{path, st.st_dev, st.st_ino});
    return {};
}

Result<SqlConnections::Lease> SqlConnections::acquire(const QString &schema, const QString &path)
{
    // An idle connection that has the file attached under that name (the one used
    // last); else a new one while fewer than the idle connections kept exist, so
    // that files read in turn keep their attachments; else the idle one used
    // longest ago.
    Pooled *holding = nullptr;
    Pooled *oldest = nullptr;
    for (const auto &p : m_pooled) {
        if (p->busy || p->dropWhenIdle)
            continue;
        const auto it = p->schemas.constFind(schema);
        if (it != p->schemas.constEnd() && it->path == path && (!holding || p->lastUse > holding->lastUse))
            holding = p.get();
        if (!oldest || p->lastUse < oldest->lastUse)
            oldest = p.get();
    }
    Pooled *chosen = holding ? holding : m_pooled.size() < kIdleKept ? nullptr : oldest;
    if (!chosen) {
        auto conn = Connection::open(QStringLiteral(":memory:"), true);
        if (!conn)
            return conn.error();
        registerLocalSqlFunctions((*conn)->handle());
        auto pooled = std::make_unique<Pooled>();
        pooled->conn = std::move(*conn);
        chosen = pooled.get();
        m_pooled.push_back(std::move(pooled));
    }
    chosen->busy = true;
    chosen->lastUse = ++m_uses;
    return Lease(this, chosen);
}

void SqlConnections::giveBack(Pooled *pooled)
{
    pooled->busy = false;
    if (pooled->conn->cachedCount() > kStatementsKept)
        pooled->conn->clearCache();
    if (pooled->dropWhenIdle) {
        m_pooled.erase(std::find_if(m_pooled.begin(), m_pooled.end(), [&](const auto &p) { return p.get() == pooled; }));
        return;
    }
    // Beyond the idle connections kept, the one used longest ago goes.
    while (std::count_if(m_pooled.begin(), m_pooled.end(), [](const auto &p) { return !p->busy; }) > long(kIdleKept)) {
        auto oldest = m_pooled.end();
        for (auto it = m_pooled.begin(); it != m_pooled.end(); ++it)
            if (!(*it)->busy && (oldest == m_pooled.end() || (*it)->lastUse < (*oldest)->lastUse))
                oldest = it;
        m_pooled.erase(oldest);
    }
}

void SqlConnections::forget(const std::function<bool(const QString &folder)> &match)
{
    for (auto it = m_pooled.begin(); it != m_pooled.end();) {
        Pooled &p = **it;
        const bool holds = std::any_of(p.schemas.cbegin(), p.schemas.cend(), [&](const Pooled::Attached &a) {
            return match(QFileInfo(a.path).absolutePath());
        });
        if (holds && !p.busy) {
            it = m_pooled.erase(it);
            continue;
        }
        if (holds)
            p.dropWhenIdle = true;
        ++it;
    }
}

} // namespace platform::db
