// Aliases, file-name resolution, shared connections and the dataset registry.
#include "platform/db/session.h"

#include "platform/db/dataset.h"
#include "platform/db/errors.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace platform::db {

QString tablePath(const QString &folder, const QString &file)
{
    QString name = file.trimmed();
    if (!name.contains(QLatin1Char('.')))
        name += QStringLiteral(".DB");
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name))) {
        const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
        for (const QString &entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0) {
                name = entry;
                break;
            }
        }
    }
    return QDir::cleanPath(dir.filePath(name));
}

Result<QString> checkedTablePath(const QString &folder, const QString &file)
{
    const QString name = file.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')) || name == QStringLiteral(".") || name == QStringLiteral("..")
        || name.contains(QChar(0)))
        return dbError(DbErrorCode::InvalidValue, QStringLiteral("Nome de tabela inválido: ") + file, folder);
    return tablePath(folder, name);
}

Session::Session() = default;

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
    auto opened = Connection::open(key, false);
    if (!opened)
        return opened.error();
    m_connections.insert(key, *opened);
    return opened;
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
