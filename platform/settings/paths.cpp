// Root folder, drive letters and Windows path mapping.
#include "platform/settings/paths.h"

#include "platform/settings/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QStringList>

namespace platform::settings {

namespace {

QMutex g_rootMutex;
QString g_rootOverride;

QString cleanAbsolute(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

bool hasControlCharacter(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

} // namespace

QString Paths::root()
{
    {
        QMutexLocker lock(&g_rootMutex);
        if (!g_rootOverride.isEmpty())
            return g_rootOverride;
    }
    const QString fromEnvironment = qEnvironmentVariable("VORN_ROOT");
    if (!fromEnvironment.isEmpty())
        return cleanAbsolute(fromEnvironment);
    return cleanAbsolute(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                         + QStringLiteral("/vorn"));
}

void Paths::setRoot(const QString &folder)
{
    QMutexLocker lock(&g_rootMutex);
    g_rootOverride = folder.isEmpty() ? QString() : cleanAbsolute(folder);
}

Status Paths::ensureLayout()
{
    const QString base = root();
    const QStringList folders = {base, base + QStringLiteral("/C"), base + QStringLiteral("/Windows")};
    for (const QString &folder : folders) {
        if (Status made = makeFolder(folder); !made)
            return made;
    }
    return {};
}

Result<QString> Paths::driveFolder(QStringView drive)
{
    const QStringView trimmed = drive.trimmed();
    const bool letter = !trimmed.isEmpty() && trimmed[0].unicode() < 0x80 && trimmed[0].isLetter();
    const bool rest = trimmed.size() == 1
        || (trimmed.size() == 2 && trimmed[1] == u':')
        || (trimmed.size() == 3 && trimmed[1] == u':' && isSeparator(trimmed[2]));
    if (!letter || !rest)
        return makeError(QStringLiteral("Unidade de disco inválida."), drive.toString());
    const QString base = root();
    if (Status made = makeFolder(base); !made)
        return made.error();
    const QString folder = resolveCaseInsensitive(base + QLatin1Char('/') + trimmed[0].toUpper());
    if (Status made = makeFolder(folder); !made)
        return made.error();
    return folder;
}

Result<QString> Paths::windowsFolder()
{
    const QString base = root();
    if (Status made = makeFolder(base); !made)
        return made.error();
    const QString folder = resolveCaseInsensitive(base + QStringLiteral("/Windows"));
    if (Status made = makeFolder(folder); !made)
        return made.error();
    return folder;
}

std::optional<QString> Paths::windowsPath(const QString &nativePath)
{
    if (nativePath.isEmpty())
        return std::nullopt;
    const QString base = QDir::cleanPath(root());
    const QString baseCanonical = QFileInfo(base).canonicalFilePath();
    const QString path = QDir::cleanPath(nativePath);
    const QString pathCanonical = QFileInfo(path).canonicalFilePath();
    for (const QString &r : {base, baseCanonical}) {
        for (const QString &p : {path, pathCanonical}) {
            if (r.isEmpty() || p.isEmpty() || !p.startsWith(r + u'/'))
                continue;
            QStringList parts = p.mid(r.size() + 1).split(u'/', Qt::SkipEmptyParts);
            if (parts.isEmpty() || parts.front().size() != 1 || !parts.front().at(0).isLetter()
                || parts.front().at(0).unicode() > 0x7f)
                continue;
            const QString drive = parts.takeFirst().toUpper() + QStringLiteral(":\\");
            return drive + parts.join(u'\\');
        }
    }
    return std::nullopt;
}

Result<QString> Paths::nativePath(QStringView windowsPath)
{
    const QString original = windowsPath.toString();
    QStringView path = windowsPath.trimmed();
    if (path.isEmpty())
        return makeError(QStringLiteral("Caminho vazio."), original);

    QStringView drive = u"C";
    if (path.size() >= 2 && path[1] == u':') {
        drive = path.left(1);
        path = path.mid(2);
    } else if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        return makeError(QStringLiteral("Caminho de rede não é aceito."), original);
    } else if (!isSeparator(path[0])) {
        return makeError(QStringLiteral("Caminho relativo não é aceito."), original);
    }

    Result<QString> driveRoot = driveFolder(drive);
    if (!driveRoot)
        return makeError(driveRoot.error().message, original);

    QString native = *driveRoot;
    qsizetype start = 0;
    while (start <= path.size()) {
        qsizetype end = start;
        while (end < path.size() && !isSeparator(path[end]))
            ++end;
        const QStringView component = path.mid(start, end - start);
        start = end + 1;
        if (component.isEmpty() || component == u".")
            continue;
        if (component == u".." || component.contains(u':') || hasControlCharacter(component))
            return makeError(QStringLiteral("Caminho inválido."), original);
        native += QLatin1Char('/') + component.toString();
    }
    native = resolveCaseInsensitive(native);
    // Belt and braces: the result must still lie inside the drive folder.
    if (native != *driveRoot && !native.startsWith(*driveRoot + QLatin1Char('/')))
        return makeError(QStringLiteral("Caminho fora da pasta raiz."), original);
    return native;
}

QString Paths::resolveCaseInsensitive(const QString &nativePath)
{
    if (!nativePath.startsWith(QLatin1Char('/')))
        return nativePath;
    const QStringList components = nativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString resolved;
    bool missing = false;
    for (const QString &component : components) {
        const QString folder = resolved.isEmpty() ? QStringLiteral("/") : resolved;
        const QString exact = resolved + QLatin1Char('/') + component;
        if (missing || component == u"." || component == u".." || QFileInfo::exists(exact)) {
            resolved = exact;
            continue;
        }
        // The smallest matching name in code-point order, so that the choice
        // never depends on the locale or on the order the folder lists.
        const QStringList entries = QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        QString match;
        for (const QString &entry : entries) {
            if (entry.compare(component, Qt::CaseInsensitive) == 0 && (match.isEmpty() || entry < match))
                match = entry;
        }
        if (match.isEmpty()) {
            missing = true;
            resolved = exact;
        } else {
            resolved += QLatin1Char('/') + match;
        }
    }
    return resolved.isEmpty() ? QStringLiteral("/") : resolved;
}

} // namespace platform::settings
