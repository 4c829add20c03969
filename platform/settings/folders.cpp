// New folders and files with the group permissions of the folder that holds them.
#include "platform/settings/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace platform::settings {

namespace {

QByteArray native(const QString &path) { return QFile::encodeName(path); }

/// Makes the one folder `folder` inside the existing `parent`; true when it exists
/// afterwards (made here or by another process at the same time).
bool makeOne(const QString &folder, const QString &parent)
{
    const QByteArray name = native(folder);
    if (::mkdir(name.constData(), 0777) != 0)
        return errno == EEXIST && QFileInfo(folder).isDir();
    struct stat holder {}, made {};
    if (::stat(native(parent).constData(), &holder) == 0 && (holder.st_mode & S_IWGRP) != 0
        && ::stat(name.constData(), &made) == 0) {
        const mode_t wanted = (made.st_mode & 07777) | (holder.st_mode & S_IRWXG);
        if (wanted != (made.st_mode & 07777))
            (void)::chmod(name.constData(), wanted);
    }
    return true;
}

} // namespace

Status makeFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The missing folders, from the innermost out; then made from the outermost in.
    QStringList missing;
    QString at = clean;
    while (!QFileInfo(at).isDir()) {
        const QString parent = QFileInfo(at).path();
        if (QFileInfo::exists(at) || parent == at)
            return makeError(QStringLiteral("Não foi possível criar a pasta."), folder);
        missing.prepend(at);
        at = parent;
    }
    for (const QString &f : missing)
        if (!makeOne(f, QFileInfo(f).path()))
            return makeError(QStringLiteral("Não foi possível criar a pasta."), folder);
    return {};
}

void takeFolderPermissions(const QString &file)
{
    struct stat holder {}, info {};
    const QByteArray name = native(file);
    if (::stat(native(QFileInfo(file).absolutePath()).constData(), &holder) != 0
        || ::lstat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    if (info.st_uid != ::geteuid() && ::geteuid() != 0)
        return;
    const mode_t wanted = holder.st_mode & 0666;
    if ((info.st_mode & 0777) != wanted)
        (void)::chmod(name.constData(), wanted);
}

} // namespace platform::settings
