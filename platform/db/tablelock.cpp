// Exclusive table use through a lock file.
#include "platform/db/tablelock.h"

#include "platform/db/errors.h"

#include <QLockFile>

namespace platform::db {

TableLock::TableLock(QString path, std::unique_ptr<QLockFile> lock) : m_path(std::move(path)), m_lock(std::move(lock)) {}

TableLock::~TableLock()
{
    if (m_lock)
        m_lock->unlock();
}

Result<std::unique_ptr<TableLock>> TableLock::acquire(const QString &tablePath)
{
    auto lock = std::make_unique<QLockFile>(tablePath + QStringLiteral(".lck"));
    // A run may last long: the lock never goes stale by age, only when its holder is gone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError)
            return dbError(DbErrorCode::Busy, QStringLiteral("Tabela em uso por outro usuário."), tablePath);
        return dbError(DbErrorCode::Busy, QStringLiteral("Não foi possível reservar a tabela."), tablePath);
    }
    return std::unique_ptr<TableLock>(new TableLock(tablePath, std::move(lock)));
}

} // namespace platform::db
