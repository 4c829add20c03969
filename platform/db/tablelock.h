// Exclusive use of a table file for the length of a run: the shared work tables
// that one print or calculation fills at a time are held this way, so that a
// second workstation is told the table is busy instead of mixing its rows in.
// The lock is a lock file beside the table ("<file>.lck"); a lock left by a
// process that died on this machine is taken over.
#pragma once

#include "platform/errors/result.h"

#include <QString>

#include <memory>

class QLockFile;

namespace platform::db {

class TableLock {
public:
    /// Takes the table file at `tablePath` for exclusive use. Fails at once with
    /// DbErrorCode::Busy while another process (or another holder here) has it.
    static Result<std::unique_ptr<TableLock>> acquire(const QString &tablePath);
    ~TableLock();
    TableLock(const TableLock &) = delete;
    TableLock &operator=(const TableLock &) = delete;

    const QString &tablePath() const { return m_path; }

private:
    TableLock(QString path, std::unique_ptr<QLockFile> lock);
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace platform::db
