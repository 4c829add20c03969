// The session: named folders (aliases such as JubFisc2 -> the data folder), the
// resolution of a dataset's database name (an alias or a folder path) and table
// file name to a file, the shared connection per file, and the registry of open
// datasets so that every connection of a folder group can be closed at once.
#pragma once

#include "platform/db/connection.h"
#include "platform/errors/result.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace platform::db {

class Dataset;
class SqlConnections;

class Session {
public:
    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    /// The program's session; datasets built without one use it.
    static Session &defaultSession();

    /// Names `folder` as `alias` (case-insensitive names; a later call replaces it).
    void setAlias(const QString &alias, const QString &folder);
    void removeAlias(const QString &alias);
    bool hasAlias(const QString &alias) const;
    /// The alias names as they were first given, in no set order.
    QStringList aliases() const;

    /// The folder of a database name: an alias (also written ":Alias:") or a folder
    /// path (returned cleaned). An empty name or an unknown alias without a path
    /// separator fails.
    Result<QString> resolveFolder(const QString &database) const;
    /// Full path of the table file `file` of `database`, the file name matched without
    /// regard to case (see checkedTablePath(): the file stays inside the folder).
    Result<QString> tablePath(const QString &database, const QString &file) const;

    /// The shared connection to the file at `path`, opened on first use.
    Result<std::shared_ptr<Connection>> connection(const QString &path);

    /// The in-memory connections the session's local SQL queries run on.
    SqlConnections &sqlConnections() { return *m_sql; }

    /// Closes every open dataset whose table file lies in a folder for which `match`
    /// is true, and forgets the connections of those folders (also the files local
    /// SQL keeps attached). Returns how many
    /// datasets it closed. A dataset that refuses to close is skipped.
    int closeConnections(const std::function<bool(const QString &folder)> &match);
    /// Closes the datasets of exactly this folder (alias or path).
    int closeFolder(const QString &database);
    /// Closes the datasets of this folder and of every folder below it.
    int closeFolderTree(const QString &database);
    /// Closes every open dataset of the session.
    int closeAll();

    void registerDataset(Dataset *dataset);
    void unregisterDataset(Dataset *dataset);

private:
    struct Alias {
        QString name;    // as first given
        QString folder;
    };
    QHash<QString, Alias> m_aliases;  // lower-case alias -> its name and folder
    QHash<QString, std::weak_ptr<Connection>> m_connections;
    std::vector<Dataset *> m_datasets;
    std::unique_ptr<SqlConnections> m_sql;
};

/// The path of `file` in `folder`, resolved without regard to case: the name as
/// given when that file exists; else an existing entry whose name differs only in
/// case, with its own spelling (the all-upper-case one first); else the name as
/// given. A name without an extension gets ".DB". Every open, create, delete and
/// exists test of the layer goes through this function.
///
/// The cost does not grow with the folder: the name as given and its upper-case
/// spelling are looked for directly, and only then a listing of the folder kept by
/// the process, listed again when the folder has changed since (an entry created,
/// renamed or removed by this or another process).
QString tablePath(const QString &folder, const QString &file);

/// How many times this process has listed a folder to resolve a name (for tests
/// and measurements).
quint64 folderListings();

/// tablePath() for a name that comes from a caller, a catalogue or a statement: a
/// name with a folder separator, a drive, or that is "." or ".." would reach a file
/// outside `folder` and is refused.
Result<QString> checkedTablePath(const QString &folder, const QString &file);

} // namespace platform::db
