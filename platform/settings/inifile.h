// A settings file in INI form, safe to share between processes: every change
// locks the file, re-reads it, applies the change and replaces the file
// atomically, so two programs writing different values lose neither. Reads
// re-read the file when it changed on disk.
//
// Section and value names match without regard to case (as registry keys and
// value names do) and keep the spelling they were created with. Names and
// values round-trip exactly: backslashes, slashes, blanks, "=" and accented
// letters are kept as they are; only "%", control characters and the few
// characters that would break a line's meaning are written as %XX escapes.
// The file is written as UTF-8; a file in the Windows code page (edited by
// hand) is read as such.
#pragma once

#include "platform/errors/result.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <optional>

namespace platform::settings {

class IniFile {
public:
    enum class Access {
        Shared,     ///< the permissions of a normal file
        OwnerOnly,  ///< readable and writable by its owner only (0600), for files that hold secrets
    };

    /// A view of the file at `path` (absolute). Nothing is read or created yet.
    /// With OwnerOnly, an existing file is restricted to its owner at once.
    explicit IniFile(QString path, Access access = Access::Shared);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    QString path() const;

    bool hasSection(QStringView section) const;
    /// The value, or nothing when the section or the value is missing.
    std::optional<QString> value(QStringView section, QStringView name) const;
    /// Section names in file order.
    QStringList sections() const;
    /// Value names of a section in file order; empty when it is missing.
    QStringList valueNames(QStringView section) const;

    /// Sets a value, creating its section when missing.
    Status setValue(QStringView section, QStringView name, QStringView value);
    /// Removes a value; a missing one is no error.
    Status removeValue(QStringView section, QStringView name);
    /// Creates an empty section when missing.
    Status ensureSection(QStringView section);
    /// Removes a section and its values; a missing one is no error.
    Status removeSection(QStringView section);

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace platform::settings
