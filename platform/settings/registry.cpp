// Registry keys as sections of machine.ini and user.ini.
#include "platform/settings/registry.h"

#include "platform/settings/paths.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace platform::settings {

namespace {

QMutex g_filesMutex;

// One IniFile per path and access, so that the process keeps one cache per file.
std::shared_ptr<IniFile> sharedFile(const QString &path, IniFile::Access access)
{
    static QHash<QString, std::shared_ptr<IniFile>> files;
    QMutexLocker lock(&g_filesMutex);
    auto &slot = files[(access == IniFile::Access::OwnerOnly ? QStringLiteral("0600:") : QStringLiteral("0644:")) + path];
    if (!slot)
        slot = std::make_shared<IniFile>(path, access);
    return slot;
}

Result<QString> normalizeKeyPath(QStringView keyPath)
{
    QStringView path = keyPath;
    while (!path.isEmpty() && path.front() == u'\\')
        path = path.mid(1);
    while (!path.isEmpty() && path.back() == u'\\')
        path.chop(1);
    if (path.isEmpty())
        return makeError(QStringLiteral("Chave de registro inválida."), keyPath.toString());
    for (const QStringView component : path.split(u'\\')) {
        bool control = false;
        for (const QChar c : component)
            control = control || c.unicode() < 0x20 || c.unicode() == 0x7F;
        if (component.isEmpty() || component == u"." || component == u".." || control)
            return makeError(QStringLiteral("Chave de registro inválida."), keyPath.toString());
    }
    return path.toString();
}

// A key exists when it has a section of its own or when one of its subkeys does.
bool keyExists(const IniFile &file, const QString &path)
{
    if (file.hasSection(path))
        return true;
    const QString prefix = path + QLatin1Char('\\');
    const QStringList sections = file.sections();
    return std::any_of(sections.begin(), sections.end(),
                       [&](const QString &s) { return s.startsWith(prefix, Qt::CaseInsensitive); });
}

bool parseBool(const QString &text, bool fallback)
{
    const QString t = text.trimmed();
    bool ok = false;
    const long long n = t.toLongLong(&ok);
    if (ok)
        return n != 0;
    if (t.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

} // namespace

std::shared_ptr<IniFile> registryFile(Hive hive)
{
    const bool machine = hive == Hive::LocalMachine;
    const QString path = Paths::root() + (machine ? QStringLiteral("/machine.ini") : QStringLiteral("/user.ini"));
    return sharedFile(path, machine ? IniFile::Access::Shared : IniFile::Access::OwnerOnly);
}

Result<std::shared_ptr<IniFile>> settingsFile(QStringView fileName, IniFile::Access access)
{
    const QStringView name = fileName.trimmed();
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\')
        || name.contains(QChar(0)))
        return makeError(QStringLiteral("Nome de arquivo de configurações inválido."), fileName.toString());
    return sharedFile(Paths::root() + QLatin1Char('/') + name.toString(), access);
}

Result<RegistryKey> RegistryKey::open(Hive hive, QStringView keyPath, Mode mode)
{
    Result<QString> path = normalizeKeyPath(keyPath);
    if (!path)
        return path.error();
    std::shared_ptr<IniFile> file = registryFile(hive);
    if (!keyExists(*file, *path)) {
        if (mode == Mode::Existing)
            return makeError(QStringLiteral("Chave de registro não encontrada."), *path);
        if (Status made = Paths::ensureLayout(); !made)
            return made.error();
        if (Status created = file->ensureSection(*path); !created)
            return created.error();
    }
    return RegistryKey(std::move(file), *path);
}

bool RegistryKey::hasValue(QStringView name) const
{
    return m_file->value(m_path, name).has_value();
}

QStringList RegistryKey::valueNames() const
{
    return m_file->valueNames(m_path);
}

QString RegistryKey::readString(QStringView name, const QString &fallback) const
{
    return m_file->value(m_path, name).value_or(fallback);
}

int RegistryKey::readInteger(QStringView name, int fallback) const
{
    const auto text = m_file->value(m_path, name);
    if (!text)
        return fallback;
    bool ok = false;
    const int n = text->trimmed().toInt(&ok);
    return ok ? n : fallback;
}

bool RegistryKey::readBool(QStringView name, bool fallback) const
{
    const auto text = m_file->value(m_path, name);
    return text ? parseBool(*text, fallback) : fallback;
}

Status RegistryKey::writeString(QStringView name, QStringView value)
{
    return m_file->setValue(m_path, name, value);
}

Status RegistryKey::writeInteger(QStringView name, int value)
{
    return writeString(name, QString::number(value));
}

Status RegistryKey::writeBool(QStringView name, bool value)
{
    return writeString(name, value ? u"1" : u"0");
}

Status RegistryKey::deleteValue(QStringView name)
{
    return m_file->removeValue(m_path, name);
}

RegistryIni::RegistryIni(Hive hive, QString baseKeyPath)
    : m_hive(hive), m_base(std::move(baseKeyPath))
{
}

Result<RegistryKey> RegistryIni::key(QStringView section, RegistryKey::Mode mode) const
{
    const QString path = m_base + QLatin1Char('\\') + section.toString();
    return RegistryKey::open(m_hive, path, mode);
}

QString RegistryIni::readString(QStringView section, QStringView name, const QString &fallback) const
{
    const auto k = key(section, RegistryKey::Mode::Existing);
    return k ? k->readString(name, fallback) : fallback;
}

int RegistryIni::readInteger(QStringView section, QStringView name, int fallback) const
{
    const auto k = key(section, RegistryKey::Mode::Existing);
    return k ? k->readInteger(name, fallback) : fallback;
}

bool RegistryIni::readBool(QStringView section, QStringView name, bool fallback) const
{
    const auto k = key(section, RegistryKey::Mode::Existing);
    return k ? k->readBool(name, fallback) : fallback;
}

Status RegistryIni::writeString(QStringView section, QStringView name, QStringView value)
{
    auto k = key(section, RegistryKey::Mode::Create);
    if (!k)
        return k.error();
    return k->writeString(name, value);
}

Status RegistryIni::writeInteger(QStringView section, QStringView name, int value)
{
    return writeString(section, name, QString::number(value));
}

Status RegistryIni::writeBool(QStringView section, QStringView name, bool value)
{
    return writeString(section, name, value ? u"1" : u"0");
}

Status RegistryIni::deleteValue(QStringView section, QStringView name)
{
    auto k = key(section, RegistryKey::Mode::Existing);
    if (!k)
        return {};
    return k->deleteValue(name);
}

} // namespace platform::settings
