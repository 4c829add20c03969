// Where the Windows paths of the programs live on this machine. One root folder
// stands for the machine: each drive letter is a folder under it ("C:" is
// root/C), the Windows folder is root/Windows, and the registry files sit in
// the root. A drive folder may be a symbolic link to a mounted network share;
// links are followed, but no path given by a caller can leave the root
// lexically (no "..", no UNC or absolute native paths).
//
// Windows matches file names without regard to case and the programs spell
// the same file in several ways ("Entr0001.DB", "ENTR0001.DB"), so mapped
// paths are resolved component by component against what exists.
#pragma once

#include "platform/errors/result.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace platform::settings {

class Paths {
public:
    /// The root folder, absolute and clean: the one set by setRoot(), else the
    /// environment variable VORN_ROOT, else the user's data folder + "/vorn"
    /// (~/.local/share/vorn). Nothing is created.
    static QString root();
    /// Overrides the root for this process (tests use a temporary folder);
    /// an empty text removes the override.
    static void setRoot(const QString &folder);

    /// Creates the root, root/C and root/Windows when missing.
    static Status ensureLayout();

    /// The folder of a drive: "C:", "c:", "C", "D:\" -> root/C, root/D (created
    /// when missing). Anything that is not one letter A-Z with an optional
    /// colon and separator is refused.
    static Result<QString> driveFolder(QStringView drive);

    /// The folder that stands for the Windows folder: root/Windows (created when missing).
    static Result<QString> windowsFolder();

    /// Maps a Windows path to a native one under the root: "C:\Jub\DuroDazu\Dados\2010"
    /// -> root/C/Jub/DuroDazu/Dados/2010. Backslashes and slashes both separate;
    /// empty and "." components are dropped; a path that begins with a
    /// separator is on drive C:. Each component is resolved without regard to
    /// case against what exists (resolveCaseInsensitive). The drive folder is
    /// created when missing; nothing else is. Refused: an empty or relative
    /// path, a UNC path, "..", a component holding ":" or a control character.
    static Result<QString> nativePath(QStringView windowsPath);

    /// The reverse of nativePath for a folder chosen on this machine: root/C/Vorn ->
    /// "C:\Vorn" (symbolic links followed). Nothing when the folder is not on one of
    /// the root's drive folders.
    static std::optional<QString> windowsPath(const QString &nativePath);

    /// Resolves an absolute native path component by component: a component
    /// that exists with this exact spelling is kept; otherwise an entry of the
    /// folder that matches it ignoring case is taken (the first by name when
    /// several do); when none matches, the given spelling is kept for it and
    /// every component after it. A relative path is returned unchanged.
    static QString resolveCaseInsensitive(const QString &nativePath);
};

} // namespace platform::settings
