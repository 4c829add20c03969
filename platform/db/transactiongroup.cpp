// One transaction over several table files: prepare every file, keep a recovery
// record, commit them, remove the record.
#include "platform/db/transactiongroup.h"
#include "platform/db/tablefilesettings.h"

#include "platform/db/errors.h"
#include "platform/errors/logfailure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sqlite3.h>

namespace platform::db {

namespace {

TransactionGroup::CommitHook &afterCommitHook()
{
    static TransactionGroup::CommitHook hook;
    return hook;
}

RecoveryStepHook &recoveryHook()
{
    static RecoveryStepHook hook;
    return hook;
}

void recoveryStep()
{
    if (recoveryHook())
        recoveryHook()();
}

/// Where notices go: to `now`, told once it returns; or to `later`, which shows the
/// text and calls `seen` once the user has seen it.
struct NoticeReceiver {
    InterruptedWriteNotice now;
    std::function<void(const QString &text, std::function<void()> seen)> later;
};

NoticeReceiver &noticeReceiver()
{
    static NoticeReceiver receiver;
    return receiver;
}

QString recordPath(const QString &file) { return file + QStringLiteral("-grupo"); }
QString savedJournalPath(const QString &file) { return file + QStringLiteral("-grupo-journal"); }
QString journalPath(const QString &file) { return file + QStringLiteral("-journal"); }
QString noticePath(const QString &file) { return file + QStringLiteral("-grupo-aviso"); }

QByteArray native(const QString &path) { return QFile::encodeName(path); }

// The first bytes of a rollback journal that holds pages to put back.
constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

bool journalIsHot(const QString &file)
{
    QFile j(journalPath(file));
    if (!j.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = j.read(8);
    return head.size() == 8 && std::memcmp(head.constData(), kJournalMagic, 8) == 0;
}

/// The file change counter of the database header (0 for a file still empty).
std::optional<quint32> changeCounter(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (f.size() < 28)
        return 0u;
    if (!f.seek(24))
        return std::nullopt;
    const QByteArray b = f.read(4);
    if (b.size() != 4)
        return std::nullopt;
    const auto *u = reinterpret_cast<const unsigned char *>(b.constData());
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

Error ioError(const QString &what, const QString &path, int err)
{
    // A full disk says so in the words SQLite uses for it.
    const QString detail = err == ENOSPC ? QStringLiteral("database or disk is full")
                                         : QString::fromLocal8Bit(std::strerror(err));
    return dbError(DbErrorCode::SqlError, what + QStringLiteral(": ") + detail, path);
}

} // namespace

Status syncPath(const QString &path, bool folder)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return ioError(QStringLiteral("Não foi possível abrir"), path, errno);
    const int rc = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    if (rc != 0)
        return ioError(QStringLiteral("Não foi possível gravar no disco"), path, err);
    return {};
}

Status syncFolders(const QStringList &files)
{
    QSet<QString> done;
    Status first;
    for (const QString &f : files) {
        const QString folder = QFileInfo(f).absolutePath();
        if (done.contains(folder))
            continue;
        done.insert(folder);
        // Every folder is synced even after one fails; the first failure is reported.
        if (Status s = syncPath(folder, true); !s && first)
            first = s;
    }
    return first;
}

namespace {

/// Writes `data` to `path` through a temporary name, synced, with `table`'s permissions.
/// With `lockFd`, the file stays open and locked (flock) there: the writer is alive.
Status writeDurably(const QString &path, const QByteArray &data, const QString &table, int *lockFd = nullptr)
{
    const QString temp = path + QStringLiteral(".tmp");
    const int fd = ::open(native(temp).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return ioError(QStringLiteral("Não foi possível criar o registro de recuperação"), temp, errno);
    qint64 at = 0;
    while (at < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + at, size_t(data.size() - at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : ENOSPC;
            ::close(fd);
            ::unlink(native(temp).constData());
            return ioError(QStringLiteral("Não foi possível gravar o registro de recuperação"), temp, err);
        }
        at += n;
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlink(native(temp).constData());
        return ioError(QStringLiteral("Não foi possível gravar o registro de recuperação"), temp, err);
    }
    if (lockFd)
        (void)::flock(fd, LOCK_EX | LOCK_NB);
    else
        ::close(fd);
    matchTablePermissions(temp, table);
    if (std::rename(native(temp).constData(), native(path).constData()) != 0) {
        const int err = errno;
        if (lockFd)
            ::close(fd);
        ::unlink(native(temp).constData());
        return ioError(QStringLiteral("Não foi possível gravar o registro de recuperação"), path, err);
    }
    if (lockFd)
        *lockFd = fd;
    return {};
}

void removeRecord(const QStringList &files)
{
    // The lists first: a kept journal is played back only under its list.
    for (const QString &f : files) {
        QFile::remove(recordPath(f));
        recoveryStep();
    }
    logFailure(syncFolders(files), u"recovery record: removal");
    for (const QString &f : files) {
        QFile::remove(savedJournalPath(f));
        QFile::remove(savedJournalPath(f) + QStringLiteral(".tmp"));
        QFile::remove(recordPath(f) + QStringLiteral(".tmp"));
        recoveryStep();
    }
}

struct Entry {
    QString file;
    quint32 counter = 0;
    quint32 mark = 0;  // 0 in a record of the first format: the counter alone tells
};

QByteArray recordText(const std::vector<Entry> &entries)
{
    QByteArray out = "vorn-grupo 2\n";
    for (const Entry &e : entries)
        out += QByteArray::number(e.counter) + '\t' + QByteArray::number(e.mark) + '\t' + e.file.toUtf8() + '\n';
    out += "fim\n";
    return out;
}

std::optional<std::vector<Entry>> parseRecord(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 3 || (lines.first() != "vorn-grupo 1" && lines.first() != "vorn-grupo 2"))
        return std::nullopt;
    const bool marked = lines.first() == "vorn-grupo 2";
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty() || lines.last() != "fim")
        return std::nullopt;
    std::vector<Entry> out;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> parts = lines[i].split('\t');
        if (parts.size() < (marked ? 3 : 2))
            return std::nullopt;
        bool counterOk = false, markOk = true;
        Entry e;
        e.counter = parts[0].toUInt(&counterOk);
        e.mark = marked ? parts[1].toUInt(&markOk) : 0;
        // The name is the rest of the line (it may hold a tab itself).
        e.file = QString::fromUtf8(lines[i].mid(parts[0].size() + 1 + (marked ? parts[1].size() + 1 : 0)));
        if (!counterOk || !markOk || e.file.isEmpty() || (marked && e.mark == 0))
            return std::nullopt;
        out.push_back(e);
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

// The kept notice of a recovery: the outcome, the group's files, the text for the user.
QByteArray noticeText(const InterruptedWrite &w, const QStringList &files)
{
    return "vorn-grupo-aviso 1\n" + QByteArray::number(int(w.outcome)) + '\n'
           + files.join(QLatin1Char('\t')).toUtf8() + '\n' + w.notice.toUtf8();
}

std::optional<InterruptedWrite> parseNotice(const QByteArray &text)
{
    const QList<QByteArray> lines = text.split('\n');
    bool ok = false;
    const int outcome = lines.size() >= 4 ? lines[1].toInt(&ok) : -1;
    if (lines.size() < 4 || lines[0] != "vorn-grupo-aviso 1" || !ok || outcome < 0 || outcome > 2)
        return std::nullopt;
    InterruptedWrite w;
    w.outcome = InterruptedWrite::Outcome(outcome);
    for (const QString &f : QString::fromUtf8(lines[2]).split(QLatin1Char('\t'))) {
        w.files << QFileInfo(f).fileName();
        w.noticeFiles << noticePath(f);
    }
    w.notice = QString::fromUtf8(text.mid(lines[0].size() + lines[1].size() + lines[2].size() + 3));
    if (w.notice.isEmpty())
        return std::nullopt;
    return w;
}

quint32 be32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

void putBe32(char *p, quint32 v)
{
    p[0] = char(v >> 24);
    p[1] = char(v >> 16);
    p[2] = char(v >> 8);
    p[3] = char(v);
}

/// Gives the header page kept in `journal` (a rollback journal) the change counter
/// `counter`, so that the file rolled back from it does not come back with a
/// counter it had before: a connection that read the file as the group left it
/// would otherwise take its cached pages for current once another commit brings the
/// counter there again. Each page's checksum adds the page's bytes at every 200th
/// offset counted from its end: the changed bytes among them are accounted for.
/// False when the journal holds no header page.
bool setRestoredCounter(QByteArray &journal, quint32 counter)
{
    bool found = false;
    qint64 header = 0;
    const qint64 size = journal.size();
    while (header + 28 <= size && std::memcmp(journal.constData() + header, kJournalMagic, 8) == 0) {
        const quint32 records = be32(journal.constData() + header + 8);
        const quint32 nonce = be32(journal.constData() + header + 12);
        const qint64 sector = be32(journal.constData() + header + 20);
        const qint64 page = be32(journal.constData() + header + 24);
        if (sector < 512 || sector > 65536 || page < 512 || page > 65536)
            break;
        qint64 at = header + sector;
        const qint64 count = records == 0xffffffffu ? (size - at) / (page + 8) : qint64(records);
        for (qint64 i = 0; i < count && at + page + 8 <= size; ++i, at += page + 8) {
            char *data = journal.data() + at + 4;
            quint32 sum = nonce;
            for (qint64 k = page - 200; k > 0; k -= 200)
                sum += quint32(static_cast<unsigned char>(data[k]));
            if (sum != be32(data + page))
                break;  // the end of what SQLite plays back
            if (be32(journal.constData() + at) != 1)
                continue;
            for (const int offset : {24, 92}) {  // the change counter and the version it is valid for
                char old[4];
                std::memcpy(old, data + offset, 4);
                putBe32(data + offset, counter);
                for (int b = 0; b < 4; ++b)
                    if ((page - (offset + b)) % 200 == 0)
                        sum += quint32(static_cast<unsigned char>(data[offset + b]))
                               - quint32(static_cast<unsigned char>(old[b]));
            }
            putBe32(data + page, sum);
            found = true;
        }
        if (records == 0xffffffffu || records == 0)
            break;
        header = (at + sector - 1) / sector * sector;  // the next segment starts on a sector
    }
    return found;
}

/// The record's files held open and locked by the writer while it commits.
struct RecordLocks {
    std::vector<int> fds;
    RecordLocks() = default;
    RecordLocks(const RecordLocks &) = delete;
    RecordLocks &operator=(const RecordLocks &) = delete;
    ~RecordLocks() { release(); }
    void release()
    {
        for (int fd : fds)
            ::close(fd);
        fds.clear();
    }
};

/// Keeps, beside each file, its journal as it is now and the list of the group.
Status writeRecord(const std::vector<Entry> &entries, RecordLocks &locks)
{
    const QByteArray text = recordText(entries);
    QStringList files;
    for (const Entry &e : entries) {
        files << e.file;
        QFile j(journalPath(e.file));
        if (!j.open(QIODevice::ReadOnly))
            return ioError(QStringLiteral("Não foi possível ler o diário"), journalPath(e.file), EIO);
        QByteArray journal = j.readAll();
        j.close();
        // A record count still zero: the pages are counted by their checksums.
        if (journal.size() >= 12 && journal.mid(8, 4) == QByteArray(4, '\0'))
            journal.replace(8, 4, QByteArray(4, '\xff'));
        if (Status s = writeDurably(savedJournalPath(e.file), journal, e.file); !s)
            return s;
    }
    for (const Entry &e : entries) {
        int fd = -1;
        if (Status s = writeDurably(recordPath(e.file), text, e.file, &fd); !s)
            return s;
        locks.fds.push_back(fd);
    }
    return syncFolders(files);
}

/// A plain SQLite handle, outside the layer, for the recovery.
struct RawDb {
    sqlite3 *db = nullptr;
    RawDb() = default;
    RawDb(const RawDb &) = delete;
    RawDb &operator=(const RawDb &) = delete;
    ~RawDb() { close(); }
    bool open(const QString &file)
    {
        if (sqlite3_open_v2(native(file).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK)
            return false;
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // The same settings as every table connection: the recovery's own rollback
        // leaves no page of the undone write behind in the journal.
        return exec(tableFileSettings(QString()).toUtf8().constData());
    }
    bool exec(const char *sql) { return db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    std::optional<qint64> integer(const char *sql)
    {
        sqlite3_stmt *stmt = nullptr;
        if (!db || sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            return std::nullopt;
        std::optional<qint64> out;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            out = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        return out;
    }
    void close()
    {
        if (db) {
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close_v2(db);
            db = nullptr;
        }
    }
};

/// The application id in the header of the file of `c` (the mark of the last group
/// that committed it; 0 when none).
qint64 applicationId(Connection &c)
{
    auto read = c.prepare(QStringLiteral("PRAGMA application_id"));
    if (!read)
        return 0;
    auto row = read->step();
    return row && *row ? read->column(0).toLongLong() : 0;
}

} // namespace

TransactionGroup::CommitHook TransactionGroup::setAfterCommitHook(CommitHook hook)
{
    return std::exchange(afterCommitHook(), std::move(hook));
}

RecoveryStepHook setRecoveryStepHook(RecoveryStepHook hook) { return std::exchange(recoveryHook(), std::move(hook)); }

InterruptedWriteNotice setInterruptedWriteNotice(InterruptedWriteNotice receiver)
{
    NoticeReceiver &r = noticeReceiver();
    InterruptedWriteNotice previous = std::move(r.now);
    if (r.later)
        previous = [later = std::move(r.later)](const QString &text) { later(text, [] {}); };
    r = NoticeReceiver{std::move(receiver), {}};
    return previous;
}

void noticeInterruptedWrite(const QString &text)
{
    const NoticeReceiver &r = noticeReceiver();
    if (r.later)
        r.later(text, [] {});
    else if (r.now)
        r.now(text);
    else
        qCWarning(recoveredCategory()).noquote() << text;
}

void showInterruptedWriteNoticesOnceRunning(std::function<void(const QString &text)> show)
{
    noticeReceiver() = NoticeReceiver{{}, [show = std::move(show)](const QString &text, std::function<void()> seen) {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app) {
            show(text);
            seen();
            return;
        }
        QTimer::singleShot(0, app, [show, text, seen = std::move(seen)] {
            show(text);
            seen();
        });
    }};
}

void matchTablePermissions(const QString &file, const QString &table)
{
    struct stat tableInfo {}, fileInfo {};
    const QByteArray name = native(file);
    if (::stat(native(table).constData(), &tableInfo) != 0 || ::lstat(name.constData(), &fileInfo) != 0
        || !S_ISREG(fileInfo.st_mode))
        return;
    if (fileInfo.st_uid != ::geteuid() && ::geteuid() != 0)
        return;
    if (fileInfo.st_gid != tableInfo.st_gid)
        (void)!::chown(name.constData(), ::geteuid() == 0 ? tableInfo.st_uid : uid_t(-1), tableInfo.st_gid);
    const mode_t wanted = tableInfo.st_mode & 0666;
    if ((fileInfo.st_mode & 0777) != wanted)
        (void)::chmod(name.constData(), wanted);
}

TransactionGroup::~TransactionGroup() { rollback(); }

Status TransactionGroup::add(const std::shared_ptr<Connection> &connection)
{
    if (!connection)
        return dbError(DbErrorCode::InvalidState, QStringLiteral("Tabela fechada: transação não iniciada."));
    for (const auto &t : m_transactions)
        if (t->connection() == connection)
            return {};
    auto t = std::make_unique<Transaction>(connection);
    if (!t->status())
        return t->status();
    // The file is reserved from here: the counter on the disk is the committed one.
    m_counters.push_back(changeCounter(connection->path()).value_or(0));
    m_marks.push_back(quint32(applicationId(*connection)));
    m_startChanges.emplace_back(sqlite3_total_changes64(connection->handle()), connection->changeCounter());
    m_transactions.push_back(std::move(t));
    return {};
}

QStringList TransactionGroup::files() const
{
    QStringList out;
    for (const auto &t : m_transactions)
        out << t->connection()->path();
    return out;
}

Status TransactionGroup::commit()
{
    m_written.clear();
    // The files with something to commit: rows changed since their transaction began.
    std::vector<bool> changed;
    for (std::size_t i = 0; i < m_transactions.size(); ++i) {
        const Transaction &t = *m_transactions[i];
        const Connection &c = *t.connection();
        changed.push_back(!t.isNested() && t.isActive()
                          && (sqlite3_total_changes64(c.handle()) != m_startChanges[i].first
                              || c.changeCounter() != m_startChanges[i].second));
    }
    // Each of them gets the group's mark, a value none of the files has, inside its
    // own transaction: a file carries it only once this group's commit made it
    // permanent there. Writing it journals the header page too, so that undoing a
    // committed file also gives back its header.
    quint32 mark = 0;
    while (mark == 0 || std::find(m_marks.begin(), m_marks.end(), mark) != m_marks.end())
        mark = QRandomGenerator::system()->bounded(1u, 0x7fffffffu);
    for (std::size_t i = 0; i < m_transactions.size(); ++i) {
        if (!changed[i])
            continue;
        Connection &c = *m_transactions[i]->connection();
        if (Status s = c.exec(QStringLiteral("PRAGMA application_id=%1").arg(mark)); !s) {
            rollback();
            return s;
        }
    }
    // Nothing is made permanent until every file is ready: a failure here leaves
    // every file as it was.
    for (const auto &t : m_transactions)
        if (Status s = t->prepare(); !s) {
            rollback();
            return s;
        }
    // The files with something to commit, each with its journal now whole.
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < m_transactions.size(); ++i) {
        const Transaction &t = *m_transactions[i];
        if (changed[i] && journalIsHot(t.connection()->path()))
            entries.push_back({QFileInfo(t.connection()->path()).absoluteFilePath(), m_counters[i], mark});
    }
    QStringList recorded;
    for (const Entry &e : entries)
        recorded << e.file;
    RecordLocks locks;
    if (entries.size() >= 2) {
        if (Status s = writeRecord(entries, locks); !s) {
            removeRecord(recorded);
            rollback();
            return s;
        }
    } else {
        recorded.clear();
    }
    for (std::size_t i = 0; i < m_transactions.size(); ++i) {
        Transaction &t = *m_transactions[i];
        const QString file = t.connection()->path();
        if (Status s = t.commit(); !s) {
            rollback();
            if (m_written.isEmpty()) {
                if (!recorded.isEmpty())
                    removeRecord(recorded);
                return s;
            }
            // The files already committed go back to what they were.
            if (!recorded.isEmpty()) {
                locks.release();
                const auto undone = recoverInterruptedGroup(recorded.first());
                // The caller reports the failure: the kept notice is not for a later open.
                if (undone)
                    noticeTold(*undone);
                if (undone && undone->outcome == InterruptedWrite::Outcome::Undone) {
                    m_written.clear();
                    return s;
                }
            }
            m_stoppedBy = s.error();
            QStringList notWritten;
            for (std::size_t j = i; j < m_transactions.size(); ++j)
                notWritten << QFileInfo(m_transactions[j]->connection()->path()).fileName();
            QStringList written;
            for (const QString &w : m_written)
                written << QFileInfo(w).fileName();
            return dbError(DbErrorCode::PartlyWritten,
                           QStringLiteral("A gravação foi interrompida (%1). Foram gravados: %2. Não foram gravados: "
                                          "%3.")
                               .arg(s.error().message, written.join(QStringLiteral(", ")),
                                    notWritten.join(QStringLiteral(", "))),
                           file);
        }
        m_written << file;
        if (afterCommitHook())
            afterCommitHook()(int(m_written.size()));
    }
    if (!recorded.isEmpty())
        removeRecord(recorded);
    return {};
}

void TransactionGroup::rollback()
{
    // Last in, first out, as nested savepoints of one file need.
    for (auto it = m_transactions.rbegin(); it != m_transactions.rend(); ++it)
        (*it)->rollback();
}

bool groupRecordPending(const QString &path) { return QFileInfo::exists(recordPath(path)); }

void noticeTold(const InterruptedWrite &write)
{
    for (const QString &f : write.noticeFiles) {
        QFile::remove(f);
        QFile::remove(f + QStringLiteral(".tmp"));
        recoveryStep();
    }
}

namespace {

/// A notice handed to a receiver that shows it later: kept beside the files until
/// the user has seen it, and locked there meanwhile (no other open, here or at
/// another workstation, tells it again). A program that stops first lets the lock
/// go with its descriptors, and the next open tells the notice. Once seen, only the
/// kept files still its own go: a later recovery's notice in the same place stays.
class HeldNotice {
public:
    explicit HeldNotice(const InterruptedWrite &write)
    {
        for (const QString &file : write.noticeFiles) {
            const int fd = ::open(native(file).constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
                m_held.push_back({file, fd});
            else if (fd >= 0)
                ::close(fd);
        }
    }
    ~HeldNotice() { release(); }
    HeldNotice(const HeldNotice &) = delete;
    HeldNotice &operator=(const HeldNotice &) = delete;

    void seen()
    {
        InterruptedWrite told;
        for (const auto &[file, fd] : m_held) {
            struct stat held {}, now {};
            if (::fstat(fd, &held) == 0 && ::stat(native(file).constData(), &now) == 0 && held.st_dev == now.st_dev
                && held.st_ino == now.st_ino)
                told.noticeFiles << file;
        }
        noticeTold(told);
        release();
    }

private:
    void release()
    {
        for (const auto &held : m_held)
            ::close(held.second);
        m_held.clear();
    }
    std::vector<std::pair<QString, int>> m_held;
};

} // namespace

bool recoverInterruptedGroupAndNotify(const QString &path)
{
    const auto recovered = recoverInterruptedGroup(path);
    if (!recovered)
        return false;
    // Told first, forgotten once seen: a stop in between tells again, never not at all.
    if (const auto &later = noticeReceiver().later) {
        auto held = std::make_shared<HeldNotice>(*recovered);
        later(recovered->notice, [held] { held->seen(); });
        recoveryStep();
        return true;
    }
    noticeInterruptedWrite(recovered->notice);
    recoveryStep();
    noticeTold(*recovered);
    return true;
}

namespace {

/// The notice a recovery kept beside `file` and did not get to tell.
std::optional<InterruptedWrite> keptNotice(const QString &file)
{
    QFile kept(noticePath(file));
    if (!kept.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (::flock(kept.handle(), LOCK_EX | LOCK_NB) != 0)
        return std::nullopt;  // being written or told right now
    const auto w = parseNotice(kept.readAll());
    if (!w) {
        QFile::remove(noticePath(file));
        return std::nullopt;
    }
    return w;
}

QString recoveryNotice(const InterruptedWrite &w, const QStringList &untouched)
{
    const QString list = w.files.join(QStringLiteral(", "));
    switch (w.outcome) {
    case InterruptedWrite::Outcome::Completed:
        return QStringLiteral("A última gravação nas tabelas %1 foi interrompida (o programa parou ou faltou "
                              "energia) depois de gravada em todas elas: ela está completa e não deve ser feita "
                              "de novo.")
            .arg(list);
    case InterruptedWrite::Outcome::Undone:
        return QStringLiteral("A última gravação nas tabelas %1 foi interrompida (o programa parou ou faltou "
                              "energia) e foi desfeita: nada dela ficou gravado. Faça a operação de novo.")
            .arg(list);
    case InterruptedWrite::Outcome::NotUndone:
        break;
    }
    QString text = QStringLiteral("A última gravação nas tabelas %1 foi interrompida (o programa parou ou faltou "
                                  "energia) e não pôde ser desfeita em %2, alterada depois: ali ela ficou gravada.")
                       .arg(list, w.changed.join(QStringLiteral(", ")));
    if (!untouched.isEmpty())
        text += QStringLiteral(" Em %1 nada dela ficou gravado.").arg(untouched.join(QStringLiteral(", ")));
    return text + QStringLiteral(" Confira os dados dessas tabelas antes de fazer a operação de novo.");
}

} // namespace

std::optional<InterruptedWrite> recoverInterruptedGroup(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QFile recordFile(recordPath(absolute));
    if (!recordFile.open(QIODevice::ReadOnly)) {
        auto kept = keptNotice(absolute);
        // A recovery that stopped while it removed the record: the files that still
        // have theirs are recovered again (the notice is written anew) before telling.
        QStringList group{absolute};
        for (const QString &n : kept ? kept->noticeFiles : QStringList()) {
            const QString file = n.chopped(noticePath(QString()).size());
            if (file != absolute && groupRecordPending(file))
                return recoverInterruptedGroup(file);
            group << file;
        }
        // A kept journal without its record (a stop while the record was removed)
        // serves nothing any more.
        for (const QString &file : group)
            if (!groupRecordPending(file) && QFileInfo::exists(savedJournalPath(file)))
                QFile::remove(savedJournalPath(file));
        return kept;
    }
    // Locked: its writer is still committing, or another recovery runs.
    if (::flock(recordFile.handle(), LOCK_EX | LOCK_NB) != 0)
        return std::nullopt;
    const auto entries = parseRecord(recordFile.readAll());
    if (!entries) {
        // Never written whole (it is renamed into place): nothing was committed under it.
        QFile::remove(recordPath(absolute));
        QFile::remove(savedJournalPath(absolute));
        return std::nullopt;
    }
    QStringList files;
    for (const Entry &e : *entries)
        files << e.file;
    // The record beside every file of the group held too: a recovery of the same
    // group started from another of its files waits for this one.
    std::vector<std::unique_ptr<QFile>> otherRecords;
    for (const QString &file : files) {
        if (file == absolute)
            continue;
        auto other = std::make_unique<QFile>(recordPath(file));
        if (other->open(QIODevice::ReadOnly) && ::flock(other->handle(), LOCK_EX | LOCK_NB) != 0)
            return std::nullopt;
        otherRecords.push_back(std::move(other));
    }

    // Every file reserved, in the record's order (as every workstation takes them);
    // a stopped transaction's own journal is rolled back by SQLite on the way.
    std::vector<std::unique_ptr<RawDb>> dbs;
    for (const Entry &e : *entries) {
        auto db = std::make_unique<RawDb>();
        if (QFileInfo::exists(e.file) && (!db->open(e.file) || !db->exec("BEGIN IMMEDIATE"))) {
            qCWarning(recoveredCategory()).noquote()
                << QStringLiteral("recovery of an interrupted write postponed: %1 is busy").arg(e.file);
            return std::nullopt;
        }
        dbs.push_back(std::move(db));
    }
    if (!QFileInfo::exists(recordPath(absolute)))
        return std::nullopt;  // another workstation dealt with it meanwhile

    // Committed: the group's commit made the file permanent (it carries the group's
    // mark). Changed: someone else committed the file after the group's commit, or
    // instead of it; such a file is never rolled back from the kept journal.
    struct State {
        bool committed = false;
        bool changed = false;
        std::optional<quint32> counter;
    };
    std::vector<State> states;
    InterruptedWrite w;
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const Entry &e = (*entries)[i];
        w.files << QFileInfo(e.file).fileName();
        State s;
        s.counter = QFileInfo::exists(e.file) ? changeCounter(e.file) : std::nullopt;
        if (e.mark != 0) {
            const auto id = dbs[i]->integer("PRAGMA application_id");
            s.committed = id && quint32(*id) == e.mark;
        } else {
            s.committed = s.counter && *s.counter == e.counter + 1;
        }
        s.changed = !s.counter || *s.counter != e.counter + (s.committed ? 1 : 0);
        states.push_back(s);
    }
    const bool complete = std::all_of(states.begin(), states.end(), [](const State &s) { return s.committed; });
    QStringList restored;
    QStringList untouched;  // the files where nothing of the write stays
    if (complete) {
        w.outcome = InterruptedWrite::Outcome::Completed;
    } else {
        for (std::size_t i = 0; i < entries->size(); ++i) {
            const QString &file = (*entries)[i].file;
            const State &s = states[i];
            if (!s.committed) {
                untouched << QFileInfo(file).fileName();
                continue;
            }
            if (s.changed) {
                w.changed << QFileInfo(file).fileName();
                continue;
            }
            // Its journal back in place, with a counter past the current one: SQLite
            // puts the old pages back and every connection rereads them.
            QFile saved(savedJournalPath(file));
            QByteArray journal;
            if (saved.open(QIODevice::ReadOnly))
                journal = saved.readAll();
            saved.close();
            const bool ready = !journal.isEmpty() && setRestoredCounter(journal, *s.counter + 1)
                               && writeDurably(savedJournalPath(file), journal, file);
            recoveryStep();
            const bool back = ready && std::rename(native(savedJournalPath(file)).constData(),
                                                   native(journalPath(file)).constData())
                                           == 0;
            recoveryStep();
            if (back) {
                restored << file;
                w.undone << QFileInfo(file).fileName();
                untouched << QFileInfo(file).fileName();
            } else {
                w.changed << QFileInfo(file).fileName();
            }
        }
        logFailure(syncFolders(restored), u"recovery of an interrupted write");
        w.outcome = w.changed.isEmpty() ? InterruptedWrite::Outcome::Undone : InterruptedWrite::Outcome::NotUndone;
    }
    // What the recovery did is kept beside every file before anything of the record
    // goes: a stop from here on still tells the user at the next open.
    w.notice = recoveryNotice(w, untouched);
    const QByteArray kept = noticeText(w, files);
    for (const QString &file : files) {
        if (!QFileInfo::exists(file))
            continue;
        if (Status s = writeDurably(noticePath(file), kept, file); s)
            w.noticeFiles << noticePath(file);
        else
            logFailure(s, u"recovery of an interrupted write: notice");
        recoveryStep();
    }
    logFailure(syncFolders(files), u"recovery of an interrupted write: notice");
    dbs.clear();
    for (const QString &file : restored) {
        RawDb db;
        if (!db.open(file) || !db.exec("SELECT count(*) FROM sqlite_schema") || journalIsHot(file)) {
            // Left hot: the next reader of the file rolls it back.
            qCWarning(recoveredCategory()).noquote()
                << QStringLiteral("recovery of an interrupted write: %1 not rolled back yet").arg(file);
        }
        recoveryStep();
    }
    removeRecord(files);
    return w;
}

} // namespace platform::db
