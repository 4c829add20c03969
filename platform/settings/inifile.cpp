// INI storage with whole-file rewrite under a lock file. The files are small
// (a few hundred lines at most), so every change re-reads and rewrites all of
// it; that keeps concurrent writers from losing each other's values.
#include "platform/settings/inifile.h"

#include "platform/settings/folders.h"

#include "platform/text/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QMutexLocker>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QtDebug>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace platform::settings {

namespace {

constexpr int kLockTimeoutMs = 10000;

struct Entry {
    QString name;
    QString value;
    bool raw = false;  // a comment or a line we do not understand, kept verbatim
};

struct Section {
    QString name;
    QList<Entry> entries;
};

// Identity of the file on disk; every save creates a new inode by rename.
struct Signature {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t mtimeNs = 0;
    friend bool operator==(const Signature &, const Signature &) = default;
};

Signature signatureOf(const QString &path)
{
    struct stat st;
    Signature s;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void appendEscape(QString &out, QChar c)
{
    out += QLatin1Char('%');
    out += QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
}

enum class Kind { Section, Name, Value };

QString encode(QStringView text, Kind kind)
{
    // Blanks at either end would be lost to the trimming of hand-edited lines.
    qsizetype first = 0;
    while (first < text.size() && text[first] == u' ')
        ++first;
    qsizetype last = text.size();
    while (last > first && text[last - 1] == u' ')
        --last;

    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        bool escape = u == u'%' || u < 0x20 || u == 0x7F || i < first || i >= last;
        if (kind == Kind::Name)
            escape = escape || u == u'=' || (i == 0 && (u == u'[' || u == u';' || u == u'#'));
        if (kind == Kind::Section)
            escape = escape || u == u']';
        if (escape)
            appendEscape(out, c);
        else
            out += c;
    }
    return out;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

QString decode(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += QChar(static_cast<char16_t>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

QStringView trimBlanks(QStringView text)
{
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text = text.mid(1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text;
}

Section *findSection(QList<Section> &sections, QStringView name)
{
    for (Section &s : sections) {
        if (sameName(s.name, name))
            return &s;
    }
    return nullptr;
}

QList<Section> parse(const QString &text)
{
    QList<Section> sections;
    Section *current = nullptr;
    const QStringView all = text.startsWith(QChar(0xFEFF)) ? QStringView(text).mid(1) : QStringView(text);
    for (QStringView line : all.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = trimBlanks(line);
        if (trimmed.isEmpty())
            continue;
        if (trimmed.front() == u'[' && trimmed.back() == u']' && trimmed.size() >= 2) {
            const QString name = decode(trimmed.mid(1, trimmed.size() - 2));
            current = findSection(sections, name);
            if (!current) {
                sections.append(Section{name, {}});
                current = &sections.last();
            }
            continue;
        }
        if (!current) {
            sections.append(Section{QString(), {}});
            current = &sections.last();
        }
        const qsizetype eq = line.indexOf(u'=');
        if (trimmed.front() == u';' || trimmed.front() == u'#' || eq < 0) {
            current->entries.append(Entry{line.toString(), QString(), true});
            continue;
        }
        current->entries.append(Entry{decode(trimBlanks(line.left(eq))), decode(trimBlanks(line.mid(eq + 1))), false});
    }
    return sections;
}

QByteArray serialize(const QList<Section> &sections)
{
    QString out;
    bool first = true;
    for (const Section &s : sections) {
        if (!first)
            out += QLatin1Char('\n');
        first = false;
        out += QLatin1Char('[') + encode(s.name, Kind::Section) + QStringLiteral("]\n");
        for (const Entry &e : s.entries) {
            if (e.raw)
                out += e.name;
            else
                out += encode(e.name, Kind::Name) + QLatin1Char('=') + encode(e.value, Kind::Value);
            out += QLatin1Char('\n');
        }
    }
    return out.toUtf8();
}

} // namespace

struct IniFile::Data {
    QString path;
    Access access;
    mutable QMutex mutex;
    mutable QList<Section> sections;
    mutable Signature loaded;
    mutable bool everLoaded = false;

    // Reads the file again when it changed on disk. False when it exists but
    // cannot be read; the cached content is then cleared.
    bool refresh(bool force) const
    {
        const Signature now = signatureOf(path);
        if (!force && everLoaded && now == loaded)
            return true;
        everLoaded = true;
        loaded = now;
        if (!now.exists) {
            sections.clear();
            return true;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("settings: cannot read %s: %s", qPrintable(path), qPrintable(file.errorString()));
            sections.clear();
            everLoaded = false;
            return false;
        }
        const QByteArray bytes = file.readAll();
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8(bytes);
        // A file edited by hand in the Windows code page must not lose its
        // accents when it is rewritten as UTF-8.
        if (utf8.hasError())
            text = platform::text::fromCp1252(bytes);
        sections = parse(text);
        return true;
    }

    Status save() const
    {
        QTemporaryFile temp(path + QStringLiteral(".XXXXXX"));
        if (!temp.open())
            return makeError(QStringLiteral("Não foi possível gravar o arquivo de configurações."), path);
        const QByteArray bytes = serialize(sections);
        if (temp.write(bytes) != bytes.size() || !temp.flush()
            || (access == Access::OwnerOnly && ::fchmod(temp.handle(), 0600) != 0) || ::fsync(temp.handle()) != 0) {
            return makeError(QStringLiteral("Não foi possível gravar o arquivo de configurações."), path);
        }
        // A shared file is as readable and writable as its folder.
        if (access == Access::Shared)
            takeFolderPermissions(temp.fileName());
        if (::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
            return makeError(QStringLiteral("Não foi possível gravar o arquivo de configurações."), path);
        temp.setAutoRemove(false);
        loaded = signatureOf(path);
        return {};
    }

    // Locks the file, re-reads it, applies `change` and saves when it changed something.
    Status mutate(const std::function<bool(QList<Section> &)> &change)
    {
        QMutexLocker guard(&mutex);
        const QString folder = QFileInfo(path).absolutePath();
        if (Status made = makeFolder(folder); !made)
            return made;
        QLockFile lock(path + QStringLiteral(".lock"));
        if (!lock.tryLock(kLockTimeoutMs))
            return makeError(QStringLiteral("Arquivo de configurações em uso por outro programa."), path);
        // Never rewrite a file whose content we could not read: it would be lost.
        if (!refresh(true))
            return makeError(QStringLiteral("Não foi possível ler o arquivo de configurações."), path);
        if (!change(sections))
            return {};
        return save();
    }
};

IniFile::IniFile(QString path, Access access)
    : d(std::make_unique<Data>())
{
    d->path = std::move(path);
    d->access = access;
    if (access == Access::OwnerOnly && QFileInfo::exists(d->path))
        ::chmod(QFile::encodeName(d->path).constData(), 0600);
}

IniFile::~IniFile() = default;

QString IniFile::path() const
{
    return d->path;
}

bool IniFile::hasSection(QStringView section) const
{
    QMutexLocker guard(&d->mutex);
    d->refresh(false);
    return findSection(d->sections, section) != nullptr;
}

std::optional<QString> IniFile::value(QStringView section, QStringView name) const
{
    QMutexLocker guard(&d->mutex);
    d->refresh(false);
    if (const Section *s = findSection(d->sections, section)) {
        for (const Entry &e : s->entries) {
            if (!e.raw && sameName(e.name, name))
                return e.value;
        }
    }
    return std::nullopt;
}

QStringList IniFile::sections() const
{
    QMutexLocker guard(&d->mutex);
    d->refresh(false);
    QStringList names;
    for (const Section &s : d->sections)
        names << s.name;
    return names;
}

QStringList IniFile::valueNames(QStringView section) const
{
    QMutexLocker guard(&d->mutex);
    d->refresh(false);
    QStringList names;
    if (const Section *s = findSection(d->sections, section)) {
        for (const Entry &e : s->entries) {
            if (!e.raw)
                names << e.name;
        }
    }
    return names;
}

Status IniFile::setValue(QStringView section, QStringView name, QStringView value)
{
    return d->mutate([&](QList<Section> &sections) {
        Section *s = findSection(sections, section);
        if (!s) {
            sections.append(Section{section.toString(), {}});
            s = &sections.last();
        }
        for (Entry &e : s->entries) {
            if (!e.raw && sameName(e.name, name)) {
                if (e.value == value)
                    return false;
                e.value = value.toString();
                return true;
            }
        }
        s->entries.append(Entry{name.toString(), value.toString(), false});
        return true;
    });
}

Status IniFile::removeValue(QStringView section, QStringView name)
{
    return d->mutate([&](QList<Section> &sections) {
        Section *s = findSection(sections, section);
        if (!s)
            return false;
        const auto removed = s->entries.removeIf([&](const Entry &e) { return !e.raw && sameName(e.name, name); });
        return removed > 0;
    });
}

Status IniFile::ensureSection(QStringView section)
{
    return d->mutate([&](QList<Section> &sections) {
        if (findSection(sections, section))
            return false;
        sections.append(Section{section.toString(), {}});
        return true;
    });
}

Status IniFile::removeSection(QStringView section)
{
    return d->mutate([&](QList<Section> &sections) {
        return sections.removeIf([&](const Section &s) { return sameName(s.name, section); }) > 0;
    });
}

} // namespace platform::settings
