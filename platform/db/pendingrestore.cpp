// The record of a restore still swapping a data folder's files, or stopped midway.
#include "platform/db/pendingrestore.h"

#include "platform/db/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::db {

QString restoreRecordPath(const QString &folder) { return folder + QStringLiteral("/.vorn-restauracao"); }

QString restoreRunningText()
{
    return QStringLiteral("Outra estação está restaurando um backup nesta pasta de dados (ou desfazendo uma "
                          "restauração interrompida). Abra o sistema de novo quando ela terminar.");
}

QString restoreStoppedText(const QString &why)
{
    return QStringLiteral("A restauração do backup foi interrompida (o programa parou ou faltou energia) e ainda não "
                          "pôde ser desfeita: ")
        + why;
}

Status refuseWhileRestorePending(const QString &table)
{
    // The record is in the folder the restore was given: the table's folder or one
    // above it, as the program names them (a folder reached through a link holds
    // the record the link's target holds). A table still to be created has its
    // folder. Looked for at each level, from the table's folder up.
    const QByteArray recordName = QFile::encodeName(restoreRecordPath(QString()));
    QByteArray path = QFile::encodeName(QDir::cleanPath(QFileInfo(table).absolutePath()));
    for (qsizetype end = path.size(); end >= 0; end = end > 0 ? path.lastIndexOf('/', end - 1) : -1) {
        const QByteArray record = path.left(end) + recordName;
        struct stat st;
        if (::stat(record.constData(), &st) != 0)
            continue;
        // Locked while its restore runs (or while a start undoes it).
        bool running = false;
        const int fd = ::open(record.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            running = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
            ::close(fd);
        }
        return dbError(DbErrorCode::RestorePending,
                       running ? restoreRunningText()
                               : restoreStoppedText(QStringLiteral("nenhuma tabela desta pasta de dados se abre até "
                                                                   "lá. Feche o sistema e abra-o de novo.")),
                       table);
    }
    return {};
}

} // namespace platform::db
