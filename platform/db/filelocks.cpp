// Byte-range locks on the lock file beside a table file.
#include "platform/db/filelocks.h"

#include "platform/db/errors.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <time.h>
#include <unistd.h>

namespace platform::db {
namespace {

constexpr off_t kOpenByte = 0;
constexpr off_t kTicketGuardByte = 1;
constexpr off_t kTicketCounter = 8;
constexpr off_t kRecordBase = 64;
// Record offsets stay below 2^62 (see recordOffset); the queue lies above them.
constexpr off_t kQueueBase = off_t(1) << 62;
constexpr quint64 kSlots = 1u << 16;  // far more than workstations can ever wait at once

off_t slotOffset(quint64 ticket) { return kQueueBase + off_t(ticket % kSlots); }
off_t leaseOffset(quint64 ticket) { return kQueueBase + off_t(kSlots) + off_t(ticket % kSlots); }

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

qint64 monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

enum class WaitResult { Free, TimedOut };

struct WaitState {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
};

/// Waits until no other description holds a lock on the byte at `offset`, blocked
/// in the kernel (no polling): a helper thread asks for a shared lock on it through
/// a descriptor of its own, which the kernel grants once the holder lets go or dies.
/// The caller waits for that thread up to `timeoutMs`; a helper that is left behind
/// on timeout finishes by itself when the holder lets go, and its descriptor, closed
/// then, takes its lock with it.
WaitResult waitUntilFree(const QByteArray &lockFile, int fd, off_t offset, int timeoutMs)
{
    if (!conflicting(fd, F_WRLCK, offset))
        return WaitResult::Free;
    if (timeoutMs <= 0)
        return WaitResult::TimedOut;
    const int probe = ::open(lockFile.constData(), O_RDWR | O_CLOEXEC);
    auto state = std::make_shared<WaitState>();
    bool started = false;
    if (probe >= 0) {
        try {
            std::thread([probe, offset, state] {
                struct flock fl {};
                fl.l_type = F_RDLCK;
                fl.l_whence = SEEK_SET;
                fl.l_start = offset;
                fl.l_len = 1;
                while (::fcntl(probe, F_OFD_SETLKW, &fl) != 0 && errno == EINTR) {
                }
                ::close(probe);  // the probe's lock goes with it
                {
                    std::lock_guard guard(state->mutex);
                    state->finished = true;
                }
                state->done.notify_all();
            }).detach();
            started = true;
        } catch (const std::system_error &) {
            ::close(probe);
        }
    }
    if (started) {
        std::unique_lock guard(state->mutex);
        return state->done.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return state->finished; })
                   ? WaitResult::Free
                   : WaitResult::TimedOut;
    }
    // No second descriptor or no thread to spare: look again now and then.
    QElapsedTimer timer;
    timer.start();
    int step = 0;
    while (conflicting(fd, F_WRLCK, offset)) {
        if (timer.elapsed() >= timeoutMs)
            return WaitResult::TimedOut;
        pause(step);
    }
    return WaitResult::Free;
}

/// The permissions a lock file needs so that every user who may use the table may
/// use its locks: each class of users that may write the table reads and writes the
/// lock file; one that may only read the table reads it.
mode_t lockFileMode(mode_t tableMode)
{
    mode_t mode = 0;
    for (const mode_t shift : {6, 3, 0}) {
        const mode_t bits = (tableMode >> shift) & 07;
        if (bits & 02)
            mode |= mode_t(06) << shift;
        else if (bits & 04)
            mode |= mode_t(04) << shift;
    }
    return mode | S_IRUSR | S_IWUSR;
}

/// Gives the lock file open as `fd` the owner (when run as root), group and
/// permissions its table needs. Only adds permissions; failures are harmless here
/// (a user who then cannot use the file gets an error when opening it).
void matchTable(int fd, const QByteArray &table)
{
    struct stat tableInfo {}, lockInfo {};
    if (::stat(table.constData(), &tableInfo) != 0 || ::fstat(fd, &lockInfo) != 0)
        return;
    if (::geteuid() == 0 && (lockInfo.st_uid != tableInfo.st_uid || lockInfo.st_gid != tableInfo.st_gid))
        (void)!::fchown(fd, tableInfo.st_uid, tableInfo.st_gid);
    else if (lockInfo.st_uid == ::geteuid() && lockInfo.st_gid != tableInfo.st_gid)
        (void)!::fchown(fd, uid_t(-1), tableInfo.st_gid);
    if (lockInfo.st_uid != ::geteuid() && ::geteuid() != 0)
        return;
    const mode_t wanted = lockFileMode(tableInfo.st_mode) | (lockInfo.st_mode & 0777);
    if ((lockInfo.st_mode & 0777) != wanted)
        (void)::fchmod(fd, wanted);
}

int openLockFile(const QString &tablePath)
{
    const QByteArray name = QFile::encodeName(lockFilePath(tablePath));
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0)
        matchTable(fd, QFile::encodeName(tablePath));
    return fd;
}

/// True when this process may write the table file at `tablePath` (or create it,
/// when it does not exist yet, in its folder).
bool tableWritable(const QString &tablePath)
{
    const QByteArray table = QFile::encodeName(tablePath);
    if (::faccessat(AT_FDCWD, table.constData(), W_OK, AT_EACCESS) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    const QByteArray folder = QFile::encodeName(QFileInfo(tablePath).absolutePath());
    return ::faccessat(AT_FDCWD, folder.constData(), W_OK, AT_EACCESS) == 0;
}

Error lockFileUnusable(const QString &tablePath, int error)
{
    return dbError(DbErrorCode::LockUnavailable,
                   QStringLiteral("Não foi possível usar o arquivo de travas da tabela (%1): %2. Sem ele, o acesso "
                                  "de outras estações não fica protegido; peça ao responsável pela rede que dê a "
                                  "este usuário permissão de gravação nele.")
                       .arg(lockFilePath(tablePath), QString::fromLocal8Bit(std::strerror(error))),
                   tablePath);
}

Error locksRefused(const QString &tablePath)
{
    return dbError(DbErrorCode::LockUnavailable,
                   QStringLiteral("O sistema de arquivos da pasta não aceita travas: a tabela não pode ser usada com "
                                  "segurança por várias estações."),
                   tablePath);
}

off_t recordOffset(qint64 rowId)
{
    // Row ids are positive in practice; a negative one still gets a byte of its own.
    const quint64 id = quint64(rowId) & 0x3fffffffffffffffull;
    return kRecordBase + off_t(id % 0x3fffffffffff0000ull);
}

quint64 readTicketCounter(int fd)
{
    unsigned char bytes[8] = {};
    if (::pread(fd, bytes, sizeof bytes, kTicketCounter) != ssize_t(sizeof bytes))
        return 0;
    quint64 value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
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

quint64 ticketsDrawn(const QString &tablePath)
{
    const int fd = ::open(QFile::encodeName(lockFilePath(tablePath)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const quint64 n = readTicketCounter(fd);
    ::close(fd);
    return n;
}

// --- TableLocks -----------------------------------------------------------------------

Result<std::shared_ptr<TableLocks>> TableLocks::of(const QString &tablePath)
{
    const QString key = QDir::cleanPath(tablePath);
    std::lock_guard guard(registryMutex());
    if (auto existing = registry().value(key).lock())
        return existing;
    const int fd = openLockFile(key);
    if (fd < 0) {
        const int error = errno;
        // Nothing can be written to a table that this process may not write either.
        if (!tableWritable(key))
            return std::shared_ptr<TableLocks>();
        return lockFileUnusable(key, error);
    }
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
    if (r == LockResult::Failed) {
        --m_openCount;
        return locksRefused(m_path);
    }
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
    const LockResult r = setLock(m_fd, F_WRLCK, kOpenByte);
    if (r != LockResult::Taken) {
        --m_maintenance;
        return r == LockResult::Conflict ? dbError(DbErrorCode::TableInUse, tableInUseText(), m_path)
                                         : locksRefused(m_path);
    }
    return {};
}

void TableLocks::endMaintenance()
{
    std::lock_guard guard(m_mutex);
    if (m_maintenance == 0 || --m_maintenance > 0)
        return;
    // A table created under this guard did not exist when the lock file was opened.
    matchTable(m_fd, QFile::encodeName(m_path));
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
    const LockResult r = setLock(m_fd, F_WRLCK, recordOffset(rowId));
    if (r != LockResult::Taken) {
        m_records.remove(rowId);
        return r == LockResult::Conflict ? dbError(DbErrorCode::RecordLocked, recordLockedText(), m_path)
                                         : locksRefused(m_path);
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
    if (!locks)
        return locks.error();
    if (*locks)
        if (Status s = (*locks)->beginMaintenance(); !s)
            return s.error();
    return std::unique_ptr<MaintenanceGuard>(new MaintenanceGuard(std::move(*locks)));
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
        ::close(m_fd);  // lets the slot and the lease go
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

bool WriteTurn::drawTicket()
{
    // The guard is held only for a read and a write of the counter; blocking on it
    // is safe (a holder that dies lets it go).
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kTicketGuardByte;
    fl.l_len = 1;
    int rc;
    while ((rc = ::fcntl(m_fd, F_OFD_SETLKW, &fl)) != 0 && errno == EINTR) {
    }
    if (rc != 0)
        return false;
    const quint64 ticket = readTicketCounter(m_fd);
    unsigned char bytes[8];
    quint64 next = ticket + 1;
    for (unsigned char &b : bytes) {
        b = (unsigned char)(next & 0xff);
        next >>= 8;
    }
    const bool written = ::pwrite(m_fd, bytes, sizeof bytes, kTicketCounter) == ssize_t(sizeof bytes);
    // The slot is locked before the guard goes, so the next ticket always finds it held.
    const bool slot = written && setLock(m_fd, F_WRLCK, slotOffset(ticket)) == LockResult::Taken;
    unlock(m_fd, kTicketGuardByte);
    if (!slot)
        return false;
    m_ticket = ticket;
    m_slotHeld = true;
    return true;
}

bool WriteTurn::waitForTurn(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    const QByteArray file = QFile::encodeName(lockFilePath(m_path));
    const quint64 ahead = m_ticket - 1;  // wraps harmlessly for the very first ticket
    bool ok = waitUntilFree(file, m_fd, slotOffset(ahead), timeoutMs) == WaitResult::Free;
    if (ok) {
        // The one ahead was a reader still reading: give it its lease, no more.
        const int left = int(std::max<qint64>(0, timeoutMs - timer.elapsed()));
        (void)waitUntilFree(file, m_fd, leaseOffset(ahead), std::min(left, kReadLeaseMs));
    }
    if (!ok) {
        unlock(m_fd, slotOffset(m_ticket));
        m_slotHeld = false;
    }
    return ok;
}

Status WriteTurn::enterWrite(int timeoutMs)
{
    if (m_writing || !ensureOpen())
        return {};
    releaseReadTurn();
    if (!drawTicket())
        return {};  // no usable lock file: SQLite's locks alone decide
    if (!waitForTurn(timeoutMs))
        return dbError(DbErrorCode::Busy, QStringLiteral("Tabela bloqueada por outro usuário."), m_path);
    m_writing = true;
    return {};
}

void WriteTurn::leaveWrite()
{
    if (!m_writing)
        return;
    m_writing = false;
    if (m_slotHeld) {
        m_slotHeld = false;
        unlock(m_fd, slotOffset(m_ticket));
    }
}

bool WriteTurn::waitForReadTurn(int timeoutMs)
{
    if (m_writing || m_leaseHeld || !ensureOpen())
        return false;
    if (!drawTicket())
        return false;
    if (!waitForTurn(timeoutMs))
        return false;
    // Our turn: keep a lease so that the rest of this read runs before the next
    // writer, and let the slot go so that the queue moves on behind the lease.
    m_leaseHeld = setLock(m_fd, F_WRLCK, leaseOffset(m_ticket)) == LockResult::Taken;
    m_leaseSince = monotonicMs();
    unlock(m_fd, slotOffset(m_ticket));
    m_slotHeld = false;
    return true;
}

void WriteTurn::releaseReadTurnIfExpired()
{
    if (m_leaseHeld && monotonicMs() - m_leaseSince >= kReadLeaseMs)
        releaseReadTurn();
}

void WriteTurn::releaseReadTurn()
{
    if (!m_leaseHeld)
        return;
    m_leaseHeld = false;
    unlock(m_fd, leaseOffset(m_ticket));
}

} // namespace platform::db
