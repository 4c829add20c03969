// The Windows registry of the programs, kept in two settings files under the
// root: HKEY_LOCAL_MACHINE keys in machine.ini and HKEY_CURRENT_USER keys in
// user.ini (readable by its owner only). A key path such as
// "Software\Vorn\VornEscrita" is a section of that name; value names and values
// are stored as given. Key paths and value names match without regard to case,
// as in the registry. Every value is text; integers and booleans are written
// as decimal text ("1"/"0" for booleans).
//
// RegistryIni is the per-window configuration object of the programs: a base
// key whose subkeys are "sections" holding the values.
#pragma once

#include "platform/errors/result.h"
#include "platform/settings/inifile.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>

namespace platform::settings {

enum class Hive {
    LocalMachine,  ///< HKEY_LOCAL_MACHINE -> root/machine.ini
    CurrentUser,   ///< HKEY_CURRENT_USER -> root/user.ini
};

class RegistryKey {
public:
    enum class Mode {
        Existing,  ///< opening a missing key fails
        Create,    ///< a missing key is created
    };

    /// Opens `keyPath` ("Software\Vorn\VornEscrita"; leading and trailing
    /// backslashes ignored). Refused: an empty path, an empty component
    /// ("a\\b"), "." or "..", control characters. Existing fails with
    /// "Chave de registro não encontrada." when the key is missing.
    static Result<RegistryKey> open(Hive hive, QStringView keyPath, Mode mode = Mode::Existing);

    /// The normalized key path, spelled as given to open().
    QString path() const { return m_path; }

    bool hasValue(QStringView name) const;
    QStringList valueNames() const;

    /// The text of a value; `fallback` when it is missing.
    QString readString(QStringView name, const QString &fallback = {}) const;
    /// A whole number; `fallback` when missing or not a number.
    int readInteger(QStringView name, int fallback = 0) const;
    /// "1"/"0" (any non-zero number is true, "true"/"false" read too); `fallback` otherwise.
    bool readBool(QStringView name, bool fallback = false) const;

    Status writeString(QStringView name, QStringView value);
    Status writeInteger(QStringView name, int value);
    Status writeBool(QStringView name, bool value);
    /// Removes a value; a missing one is no error.
    Status deleteValue(QStringView name);

private:
    RegistryKey(std::shared_ptr<IniFile> file, QString path) : m_file(std::move(file)), m_path(std::move(path)) {}
    std::shared_ptr<IniFile> m_file;
    QString m_path;
};

/// Section-per-subkey configuration on a base key, e.g. HKEY_CURRENT_USER
/// "Software\Vorn\VornEscrita\Configuracao": readString("Tabelas", "UltmMes", "1")
/// reads value UltmMes of key "...\Configuracao\Tabelas". Reads of a missing
/// section or value give the default; writes create the section.
class RegistryIni {
public:
    RegistryIni(Hive hive, QString baseKeyPath);

    Hive hive() const { return m_hive; }
    /// The base key as given ("Software\Vorn\VornEscrita\Configuracao").
    const QString &baseKeyPath() const { return m_base; }

    QString readString(QStringView section, QStringView name, const QString &fallback = {}) const;
    int readInteger(QStringView section, QStringView name, int fallback = 0) const;
    bool readBool(QStringView section, QStringView name, bool fallback = false) const;
    Status writeString(QStringView section, QStringView name, QStringView value);
    Status writeInteger(QStringView section, QStringView name, int value);
    Status writeBool(QStringView section, QStringView name, bool value);
    Status deleteValue(QStringView section, QStringView name);

private:
    Result<RegistryKey> key(QStringView section, RegistryKey::Mode mode) const;
    Hive m_hive;
    QString m_base;
};

/// The settings file behind a hive for the current root (shared per process).
std::shared_ptr<IniFile> registryFile(Hive hive);

/// An INI file under the root (for example "mail.ini"), shared per process.
/// OwnerOnly makes it readable and writable by its owner only, for secrets.
/// Refused: a name that is empty, absolute, or holds a separator or "..".
Result<std::shared_ptr<IniFile>> settingsFile(QStringView fileName, IniFile::Access access = IniFile::Access::Shared);

} // namespace platform::settings
