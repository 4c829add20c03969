// The record of a restore still swapping a data folder's files, or stopped midway.
#include "platform/db/pendingrestore.h"

#include "platform/db/errors.h"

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
    // The record is in the real folder the restore was given: the table's folder,
    // links resolved, or one above it. A table still to be created has its folder.
    QString folder = QFileInfo(QFileInfo(table).absolutePath()).canonicalFilePath();
    while (!folder.isEmpty()) {
        const QString record = restoreRecordPath(folder == QStringLiteral("/") ? QString() : folder);
        const QByteArray name = QFile::encodeName(record);
        struct stat st;
        if (::stat(name.constData(), &st) == 0) {
            // Locked while its restore runs (or while a start undoes it).
            bool running = false;
            const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                running = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
                ::close(fd);
            }
            return dbError(DbErrorCode::RestorePending,
                           running ? restoreRunningText()
                                   : restoreStoppedText(QStringLiteral("nenhuma tabela desta pasta de dados se abre "
                                                                       "até lá. Feche o sistema e abra-o de novo.")),
                           table);
        }
        const QString above = QFileInfo(folder).path();
        folder = above == folder ? QString() : above;
    }
    return {};
}

} // namespace platform::db
