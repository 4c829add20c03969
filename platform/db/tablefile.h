// A table file on disk and its maintenance: create from definitions, read the
// declared structure, add an index, add/drop/widen/retype a field keeping the
// data, delete, verify and rebuild, and repair the autoincrement counter.
//
// File layout (shared with the local-SQL translator): one SQLite file per table,
// the rows in table `data` (one column per field, named exactly as declared), the
// layer's metadata in tables prefixed `_vorn_`. These operations need the file
// closed in every dataset of this process (Session::closeFolder) where they say so.
#pragma once

#include "platform/db/connection.h"
#include "platform/db/tabledef.h"
#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform::db {

/// Phases reported while verifying or rebuilding a file.
enum class RepairPhase { Header, Indexes, Data, Rebuild };
using RepairProgress = std::function<void(RepairPhase phase, int percent)>;

/// Outcome of a verification, from best to worst.
enum class VerifyLevel {
    NoErrors = 0,          ///< the file is sound
    Completed = 1,         ///< checked; minor findings that need no rebuild
    CannotComplete = 2,    ///< the check could not run to the end
    MustRebuild = 3,       ///< damaged indexes or rows: rebuild the file
    CannotRebuild = 4,     ///< the layer's structure records are missing or damaged
};

struct VerifyResult {
    VerifyLevel level = VerifyLevel::NoErrors;
    QStringList findings;
};

struct AutoIncrementRepair {
    QString field;          ///< the autoincrement field; empty when the table has none
    qint64 counterBefore = 0;
    qint64 highestValue = 0;
    bool changed = false;   ///< the counter was behind and now equals highestValue
};

struct TableInfo {
    int fieldCount = 0;
    int indexCount = 0;
    int recordSize = 0;     ///< declared bytes of one row (texts at their size, numbers 8)
    qint64 recordCount = 0;
    int pageSize = 0;
    int formatVersion = 0;
};

class TableFile {
public:
    /// The file at `path` (its name matched without regard to case).
    explicit TableFile(const QString &path);
    /// The file `fileName` in `folder` (matched without regard to case). A name that
    /// would leave the folder (a path, "..") makes every operation fail.
    TableFile(const QString &folder, const QString &fileName);

    const QString &path() const { return m_path; }
    bool exists() const;

    // Creating, restructuring, rebuilding and deleting are refused with the engine's
    // "in use" error (DbErrorCode::TableInUse) while another process has the table
    // open in a dataset.

    /// Creates the file from `def`, replacing an existing file of that name and its rows.
    Status create(const TableDef &def) const;
    /// The structure recorded in the file.
    Result<TableDef> definition() const;
    /// Adds `index` (an index of the same name, or the primary key, is rebuilt).
    Status addIndex(const IndexDef &index) const;
    /// Adds a field at the end; existing rows get blank.
    Status addField(const FieldDef &field) const;
    /// Drops a field and its values; indexes that use it are dropped too.
    Status dropField(const QString &name) const;
    /// Gives field `name` a new name, kind and size, converting the stored values;
    /// a narrower text cuts the values to the new size.
    Status changeField(const QString &name, const FieldDef &newDef) const;
    /// Deletes the file (and a leftover journal).
    Status remove() const;

    Result<VerifyResult> verify(const RepairProgress &progress = {}) const;
    /// Rewrites the file from its rows and structure, rebuilding every index, in place:
    /// the file keeps its owner and mode. Damaged structure records are mended from
    /// the stored columns, so every readable row is kept. A row that breaks a unique
    /// key makes the rebuild fail and leaves the file as it was.
    Status rebuild(const RepairProgress &progress = {}) const;
    /// Sets the autoincrement counter to the highest value stored when it is behind.
    Result<AutoIncrementRepair> repairAutoIncrement() const;
    Result<TableInfo> info() const;

    /// Reads the structure through an open connection (used by datasets): of its
    /// main file, or of the file attached to it as `schema`.
    static Result<TableDef> readDefinition(Connection &connection, const QString &schema = QString());
    /// SQL name of the SQLite index that holds `index`.
    static QString sqlIndexName(const IndexDef &index);
    /// True when the primary key is the row id itself (a lone autoincrement field).
    static bool primaryKeyIsRowId(const TableDef &def);

private:
    QString m_path;
    std::optional<Error> m_invalid;  // the name given would leave its folder
};

} // namespace platform::db
