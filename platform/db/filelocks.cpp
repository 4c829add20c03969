// Byte-range locks on the lock file beside a table file.
#include "platform/db/filelocks.h"

#include "platform/db/errors.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace platform::db {
namespace {

constexpr off_t kOpenByte = 0;
constexpr off_t kTurnstileByte = 1;
constexpr off_t kGateByte = 2;
constexpr off_t kRecordBase = 64;

enum class LockResult { Taken, Conflict, Failed };

LockResult setLock(int fd, short type, off_t start, off_t length = 1)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    while (true) {
        if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
            return LockResult::Taken;
        if (errno == EINTR)
            continue;
        return (errno == EAGAIN || errno == EACCES) ? LockResult::Conflict : LockResult::Failed;
    }
}

void unlock(int fd, off_t start, off_t length = 1) { (void)setLock(fd, F_UNLCK, start, length); }

/// True when another descriptor holds a lock on `start` that conflicts with `type`.
bool conflicting(int fd, short type, off_t start)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = 1;
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0)
        return false;
    return fl.l_type != F_UNLCK;
}

void pause(int &step)
{
    // Short at first (the holder usually lets go within a post), longer later.
    static constexpr long kMicros[] = {50, 100, 200, 400, 800, 1000};
    const long us = kMicros[std::min<int>(step, int(std::size(kMicros)) - 1)];
    ++step;
    struct timespec ts {0, us * 1000};
    ::nanosleep(&ts, nullptr);
}

/// Takes the lock, retrying while another holder conflicts, up to `timeoutMs`.
LockResult lockWithin(int fd, short type, off_t start, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    int step = 0;
    while (true) {
        const LockResult r = setLock(fd, type, start);
        if (r != LockResult::Conflict || timer.elapsed() >= timeoutMs)
            return r;
        pause(step);
    }
}

int openLockFile(const QString &tablePath)
{
    const QByteArray name = QFile::encodeName(lockFilePath(tablePath));
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    return fd;
}

off_t recordOffset(qint64 rowId)
{
    // Row ids are positive in practice; a negative one still gets a byte of its own.
    const quint64 id = quint64(rowId) & 0x3fffffffffffffffull;
    return kRecordBase + off_t(id % 0x3fffffffffff0000ull);
}

std::mutex &registryMutex()
{
    static std::mutex m;
    return m;
}

QHash<QString, std::weak_ptr<TableLocks>> &registry()
{
    static QHash<QString, std::weak_ptr<TableLocks>> r;
    return r;
}

} // namespace

QString lockFilePath(const QString &tablePath) { return tablePath + QStringLiteral("-lock"); }

// --- TableLocks -----------------------------------------------------------------------

std::shared_ptr<TableLocks> TableLocks::of(const QString &tablePath)
{
    const QString key = QDir::cleanPath(tablePath);
    std::lock_guard guard(registryMutex());
    if (auto existing = registry().value(key).lock())
        return existing;
    const int fd = openLockFile(key);
    if (fd < 0)
        return nullptr;
    std::shared_ptr<TableLocks> locks(new TableLocks(key, fd));
    registry().insert(key, locks);
    return locks;
}

TableLocks::~TableLocks()
{
    {
        std::lock_guard guard(registryMutex());
        auto it = registry().find(m_path);
        if (it != registry().end() && it->expired())
            registry().erase(it);
    }
    if (m_fd >= 0)
        ::close(m_fd);  // drops every lock of this description
}

bool TableLocks::setOpenMarker(short type) { return setLock(m_fd, type, kOpenByte) == LockResult::Taken; }

Status TableLocks::holdOpen(int timeoutMs)
{
    std::lock_guard guard(m_mutex);
    if (m_openCount++ > 0 || m_maintenance > 0)
        return {};
    const LockResult r = lockWithin(m_fd, F_RDLCK, kOpenByte, timeoutMs);
    if (r == LockResult::Conflict) {
        --m_openCount;
        return dbError(DbErrorCode::TableInUse, tableInUseText(), m_path);
    }
    // Failed: the file system has no locks; the table still opens.
    return {};
}

void TableLocks::releaseOpen()
{
    std::lock_guard guard(m_mutex);
    if (m_openCount == 0)
        return;
    if (--m_openCount == 0 && m_maintenance == 0)
        unlock(m_fd, kOpenByte);
}

Status TableLocks::beginMaintenance()
{
    std::lock_guard guard(m_mutex);
    if (m_maintenance++ > 0)
        return {};
    // The description's own shared marker (datasets of this process) turns exclusive;
    // only other processes' markers conflict.
    if (setLock(m_fd, F_WRLCK, kOpenByte) == LockResult::Conflict) {
        --m_maintenance;
        return dbError(DbErrorCode::TableInUse, tableInUseText(), m_path);
    }
    return {};
}

void TableLocks::endMaintenance()
{
    std::lock_guard guard(m_mutex);
    if (m_maintenance == 0 || --m_maintenance > 0)
        return;
    if (m_openCount > 0)
        (void)setLock(m_fd, F_RDLCK, kOpenByte);
    else
        unlock(m_fd, kOpenByte);
}

Status TableLocks::lockRecord(qint64 rowId)
{
    std::lock_guard guard(m_mutex);
    int &count = m_records[rowId];
    if (count > 0) {
        ++count;
        return {};
    }
    if (setLock(m_fd, F_WRLCK, recordOffset(rowId)) == LockResult::Conflict) {
        m_records.remove(rowId);
        return dbError(DbErrorCode::RecordLocked, recordLockedText(), m_path);
    }
    count = 1;
    return {};
}

void TableLocks::unlockRecord(qint64 rowId)
{
    std::lock_guard guard(m_mutex);
    auto it = m_records.find(rowId);
    if (it == m_records.end())
        return;
    if (--*it > 0)
        return;
    m_records.erase(it);
    unlock(m_fd, recordOffset(rowId));
}

// --- MaintenanceGuard -------------------------------------------------------------------

Result<std::unique_ptr<MaintenanceGuard>> MaintenanceGuard::take(const QString &tablePath)
{
    auto locks = TableLocks::of(tablePath);
    if (locks)
        if (Status s = locks->beginMaintenance(); !s)
            return s.error();
    return std::unique_ptr<MaintenanceGuard>(new MaintenanceGuard(std::move(locks)));
}

MaintenanceGuard::~MaintenanceGuard()
{
    if (m_locks)
        m_locks->endMaintenance();
}

// --- WriteTurn --------------------------------------------------------------------------

WriteTurn::~WriteTurn()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool WriteTurn::ensureOpen()
{
    if (m_fd >= 0)
        return true;
    if (m_failed)
        return false;
    m_fd = openLockFile(m_path);
    m_failed = m_fd < 0;
    return !m_failed;
}

Status WriteTurn::enterWrite(int timeoutMs)
{
    if (m_writing || !ensureOpen())
        return {};
    releaseReadTurn();
    QElapsedTimer timer;
    timer.start();
    const LockResult t = lockWithin(m_fd, F_WRLCK, kTurnstileByte, timeoutMs);
    if (t == LockResult::Conflict)
        return dbError(DbErrorCode::Busy, QStringLiteral("Tabela bloqueada por outro usuário."), m_path);
    const LockResult g = lockWithin(m_fd, F_WRLCK, kGateByte, int(std::max<qint64>(0, timeoutMs - timer.elapsed())));
    if (t == LockResult::Taken)
        unlock(m_fd, kTurnstileByte);
    if (g == LockResult::Conflict)
        return dbError(DbErrorCode::Busy, QStringLiteral("Tabela bloqueada por outro usuário."), m_path);
    m_writing = g == LockResult::Taken;
    return {};
}

void WriteTurn::leaveWrite()
{
    if (!m_writing)
        return;
    m_writing = false;
    unlock(m_fd, kGateByte);
}

bool WriteTurn::waitForReadTurn(int timeoutMs)
{
    if (m_writing || !ensureOpen())
        return false;
    QElapsedTimer timer;
    timer.start();
    if (!m_readTurn) {
        if (lockWithin(m_fd, F_WRLCK, kTurnstileByte, timeoutMs) != LockResult::Taken)
            return false;
        m_readTurn = true;
    }
    // Holding the turnstile, no new writer can start; wait for the current one.
    int step = 0;
    while (conflicting(m_fd, F_RDLCK, kGateByte)) {
        if (timer.elapsed() >= timeoutMs)
            return false;
        pause(step);
    }
    return true;
}

void WriteTurn::releaseReadTurn()
{
    if (!m_readTurn)
        return;
    m_readTurn = false;
    unlock(m_fd, kTurnstileByte);
}

} // namespace platform::db
