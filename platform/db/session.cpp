// Aliases, file-name resolution, shared connections and the dataset registry.
#include "platform/db/session.h"

#include "platform/db/dataset.h"
#include "platform/db/errors.h"
#include "platform/db/openconnections.h"
#include "platform/db/sqlconnections.h"
#include "platform/db/transactiongroup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <mutex>

namespace platform::db {

namespace {

// A folder's entries as last listed, to find a name spelt in another case without
// listing the folder again. The folder's own identity and modification time tell
// whether the listing still holds: creating, renaming or removing an entry, here or
// from another workstation, changes the folder's modification time.
struct FolderListing {
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec modified {};
    // The folder had not changed for kSettledSeconds when it was listed. A change in
    // the same clock tick as the listing would leave the time as it was, so a younger
    // listing is only trusted for the names it has (and those are checked on disk).
    bool settled = false;
    QHash<QString, QString> names;  // case-folded name -> the name on disk
};

constexpr time_t kSettledSeconds = 2;

bool sameFolder(const FolderListing &listing, const struct stat &st)
{
    return listing.device == st.st_dev && listing.inode == st.st_ino && listing.modified.tv_sec == st.st_mtim.tv_sec
           && listing.modified.tv_nsec == st.st_mtim.tv_nsec;
}

bool entryExists(const QByteArray &path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Lists every entry of `folder` that is not a folder. Of names that differ only in
// case, the one first in byte order is kept (the upper-case spelling before others).
FolderListing listFolder(const QByteArray &folder, const struct stat &st)
{
    FolderListing listing;
    listing.device = st.st_dev;
    listing.inode = st.st_ino;
    listing.modified = st.st_mtim;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    listing.settled = now.tv_sec - st.st_mtim.tv_sec >= kSettledSeconds;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return listing;
    while (const struct dirent *entry = ::readdir(dir)) {
        if (entry->d_type == DT_DIR)
            continue;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat es;
            if (::fstatat(::dirfd(dir), entry->d_name, &es, 0) == 0 && S_ISDIR(es.st_mode))
                continue;
        }
        const QString name = QFile::decodeName(entry->d_name);
        QString &kept = listing.names[name.toCaseFolded()];
        if (kept.isEmpty() || name < kept)
            kept = name;
    }
    ::closedir(dir);
    return listing;
}

// The listings of the folders this process looked names up in.
class FolderNames {
public:
    static FolderNames &instance()
    {
        static FolderNames names;
        return names;
    }

    // The name on disk of `name` in `folder` when one differs from it only in case;
    // empty when there is none.
    QString find(const QString &folder, const QString &name)
    {
        const QByteArray encoded = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
        struct stat st;
        if (::stat(encoded.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return {};
        const QString key = name.toCaseFolded();
        std::lock_guard guard(m_mutex);
        auto it = m_folders.find(folder);
        if (it != m_folders.end()) {
            // A name found is checked on disk (it may have been renamed or removed
            // within one tick of the folder's clock); a name not found is trusted
            // only while the folder is as it was listed.
            const auto hit = it->names.constFind(key);
            if (hit != it->names.constEnd()) {
                if (entryExists(encoded + '/' + QFile::encodeName(*hit)))
                    return *hit;
            } else if (it->settled && sameFolder(*it, st)) {
                return {};
            }
        }
        ++m_listings;
        it = m_folders.insert(folder, listFolder(encoded, st));
        return it->names.value(key);
    }

    quint64 listings() const
    {
        std::lock_guard guard(m_mutex);
        return m_listings;
    }

private:
    mutable std::mutex m_mutex;
    QHash<QString, FolderListing> m_folders;
    quint64 m_listings = 0;
};

// The connections the sessions of this thread have open, by path, and the one a
// read without a session opened, kept for the next open of its file.
struct ThreadConnections {
    QHash<QString, std::weak_ptr<Connection>> open;
    QString keptPath;
    dev_t keptDevice = 0;
    ino_t keptInode = 0;
    std::shared_ptr<Connection> kept;
};

ThreadConnections &threadConnections()
{
    thread_local ThreadConnections connections;
    return connections;
}

bool fileIdentity(const QString &path, dev_t &device, ino_t &inode)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    device = st.st_dev;
    inode = st.st_ino;
    return true;
}

// The kept connection when it is to `path` and the path still names its file.
std::shared_ptr<Connection> takeKept(const QString &path)
{
    ThreadConnections &c = threadConnections();
    if (!c.kept || c.keptPath != path)
        return nullptr;
    std::shared_ptr<Connection> kept = std::move(c.kept);
    c.kept.reset();
    dev_t device = 0;
    ino_t inode = 0;
    // It holds its file open, so no other file can have taken that inode.
    if (!fileIdentity(path, device, inode) || device != c.keptDevice || inode != c.keptInode)
        return nullptr;
    // As an open would: a write over several files that stopped between its commits
    // is finished or undone before the file is read.
    recoverInterruptedGroupAndNotify(path);
    return kept;
}

} // namespace

Result<std::shared_ptr<Connection>> readingConnection(const QString &path)
{
    const QString key = QDir::cleanPath(path);
    ThreadConnections &c = threadConnections();
    if (auto it = c.open.find(key); it != c.open.end()) {
        if (auto live = it->lock())
            return live;
        c.open.erase(it);
    }
    if (c.kept && c.keptPath == key)
        if (auto kept = takeKept(key)) {
            c.kept = kept;
            c.keptPath = key;
            return kept;
        }
    // The identity first: a file replaced after it only makes the next open open anew.
    dev_t device = 0;
    ino_t inode = 0;
    if (!fileIdentity(key, device, inode))
        return dbError(DbErrorCode::TableNotFound, QStringLiteral("Tabela não encontrada."), key);
    auto opened = Connection::open(key, false);
    if (!opened)
        return opened.error();
    c.kept = *opened;
    c.keptPath = key;
    c.keptDevice = device;
    c.keptInode = inode;
    return opened;
}

QString tablePath(const QString &folder, const QString &file)
{
    QString name = file.trimmed();
    if (!name.contains(QLatin1Char('.')))
        name += QStringLiteral(".DB");
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    if (entryExists(QFile::encodeName(exact)))
        return QDir::cleanPath(exact);
    // The catalogue spells every table file in upper case, and new files take its
    // spelling: the one to try before looking through the folder.
    if (const QString upper = name.toUpper(); upper != name) {
        const QString path = dir.filePath(upper);
        if (entryExists(QFile::encodeName(path)))
            return QDir::cleanPath(path);
    }
    if (const QString onDisk = FolderNames::instance().find(QDir::cleanPath(folder), name); !onDisk.isEmpty())
        name = onDisk;
    return QDir::cleanPath(dir.filePath(name));
}

quint64 folderListings() { return FolderNames::instance().listings(); }

Result<QString> checkedTablePath(const QString &folder, const QString &file)
{
    const QString name = file.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')) || name == QStringLiteral(".") || name == QStringLiteral("..")
        || name.contains(QChar(0)))
        return dbError(DbErrorCode::InvalidValue, QStringLiteral("Nome de tabela inválido: ") + file, folder);
    return tablePath(folder, name);
}

Session::Session() : m_sql(std::make_unique<SqlConnections>()) {}

Session::~Session()
{
    for (Dataset *d : m_datasets)
        d->detachSession();
}

Session &Session::defaultSession()
{
    static Session session;
    return session;
}

void Session::setAlias(const QString &alias, const QString &folder)
{
    const QString key = alias.trimmed().toLower();
    Alias &entry = m_aliases[key];
    if (entry.name.isEmpty())
        entry.name = alias.trimmed();
    entry.folder = QDir::cleanPath(folder);
}

void Session::removeAlias(const QString &alias) { m_aliases.remove(alias.trimmed().toLower()); }

bool Session::hasAlias(const QString &alias) const { return m_aliases.contains(alias.trimmed().toLower()); }

QStringList Session::aliases() const
{
    QStringList names;
    for (const Alias &entry : m_aliases)
        names << entry.name;
    return names;
}

Result<QString> Session::resolveFolder(const QString &database) const
{
    QString name = database.trimmed();
    if (name.size() > 2 && name.startsWith(QLatin1Char(':')) && name.endsWith(QLatin1Char(':')))
        name = name.mid(1, name.size() - 2);
    if (name.isEmpty())
        return dbError(DbErrorCode::TableNotFound, QStringLiteral("Banco de dados não informado."));
    const auto it = m_aliases.constFind(name.toLower());
    if (it != m_aliases.constEnd())
        return it->folder;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QDir::cleanPath(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
    return dbError(DbErrorCode::TableNotFound, QStringLiteral("Alias não encontrado: ") + name);
}

Result<QString> Session::tablePath(const QString &database, const QString &file) const
{
    auto folder = resolveFolder(database);
    if (!folder)
        return folder.error();
    return checkedTablePath(*folder, file);
}

Result<std::shared_ptr<Connection>> Session::connection(const QString &path)
{
    const QString key = QDir::cleanPath(path);
    if (auto existing = m_connections.value(key).lock())
        return existing;
    std::shared_ptr<Connection> conn = takeKept(key);
    if (!conn) {
        auto opened = Connection::open(key, false);
        if (!opened)
            return opened.error();
        conn = *opened;
    }
    m_connections.insert(key, conn);
    auto &open = threadConnections().open;
    if (open.size() >= 256)
        open.removeIf([](const auto &entry) { return entry.value().expired(); });
    open.insert(key, conn);
    return conn;
}

int Session::closeConnections(const std::function<bool(const QString &folder)> &match)
{
    int closed = 0;
    const std::vector<Dataset *> open = m_datasets;
    for (Dataset *d : open) {
        const QString file = d->filePath();
        if (file.isEmpty() || !d->isActive())
            continue;
        if (!match(QFileInfo(file).absolutePath()))
            continue;
        d->close();
        if (!d->isActive())
            ++closed;
    }
    m_sql->forget(match);
    if (ThreadConnections &c = threadConnections(); c.kept && match(QFileInfo(c.keptPath).absolutePath()))
        c.kept.reset();
    for (auto it = m_connections.begin(); it != m_connections.end();) {
        if (it->expired() || match(QFileInfo(it.key()).absolutePath()))
            it = m_connections.erase(it);
        else
            ++it;
    }
    return closed;
}

int Session::closeFolder(const QString &database)
{
    auto folder = resolveFolder(database);
    if (!folder)
        return 0;
    const QString target = *folder;
    return closeConnections([&](const QString &f) { return QDir::cleanPath(f) == target; });
}

int Session::closeFolderTree(const QString &database)
{
    auto folder = resolveFolder(database);
    if (!folder)
        return 0;
    const QString target = *folder;
    return closeConnections([&](const QString &f) {
        const QString clean = QDir::cleanPath(f);
        return clean == target || clean.startsWith(target + QLatin1Char('/'));
    });
}

int Session::closeAll()
{
    return closeConnections([](const QString &) { return true; });
}

void Session::registerDataset(Dataset *dataset)
{
    if (std::find(m_datasets.begin(), m_datasets.end(), dataset) == m_datasets.end())
        m_datasets.push_back(dataset);
}

void Session::unregisterDataset(Dataset *dataset)
{
    m_datasets.erase(std::remove(m_datasets.begin(), m_datasets.end(), dataset), m_datasets.end());
}

} // namespace platform::db
