// Field kinds, definitions and the conversion of caller values to storage form.
#include "platform/db/tabledef.h"

#include "platform/text/brformat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <array>
#include <cmath>

namespace platform::db {
namespace {

struct KindEntry {
    FieldKind kind;
    const char *name;
};
constexpr std::array<KindEntry, 13> kKinds{{
    {FieldKind::Text, "text"}, {FieldKind::Money, "money"}, {FieldKind::Number, "number"},
    {FieldKind::Logical, "logical"}, {FieldKind::Date, "date"}, {FieldKind::Time, "time"},
    {FieldKind::Timestamp, "timestamp"}, {FieldKind::Integer, "integer"}, {FieldKind::SmallInt, "smallint"},
    {FieldKind::AutoIncrement, "autoincrement"}, {FieldKind::Memo, "memo"}, {FieldKind::Graphic, "graphic"},
    {FieldKind::Binary, "binary"},
}};

// "1.234,56", "1234,56", "-0,5" (comma: dots group thousands) or "1234.56".
// With a comma the text must be a Brazilian number: "1,234.56" is no amount.
std::optional<double> parseNumber(QString text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (text.contains(QLatin1Char(',')))
        return text::BrFormat::parseDouble(text);
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<QDate> parseDate(const QString &text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QTime> parseTime(const QString &text)
{
    const QString t = text.trimmed();
    QTime time = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("H:mm"));
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        return std::nullopt;
    return time;
}

std::optional<QDateTime> parseTimestamp(const QString &text)
{
    const QString t = text.trimmed();
    for (const QString &format : {QStringLiteral("dd/MM/yyyy HH:mm:ss"), QStringLiteral("dd/MM/yyyy HH:mm"),
                                  QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss")}) {
        const QDateTime dt = QDateTime::fromString(t, format);
        if (dt.isValid())
            return dt;
    }
    if (auto d = parseDate(t))
        return QDateTime(*d, QTime(0, 0));
    return std::nullopt;
}

QString isoTime(const QTime &t) { return t.toString(QStringLiteral("HH:mm:ss")); }
QString isoTimestamp(const QDateTime &dt) { return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// Dates are stored as "yyyy-mm-dd": years 1 to 9999 only.
bool storableYear(const QDate &d) { return d.isValid() && d.year() >= 1 && d.year() <= 9999; }

bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Long: case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

} // namespace

QString kindName(FieldKind kind)
{
    for (const auto &e : kKinds)
        if (e.kind == kind)
            return QString::fromLatin1(e.name);
    return QStringLiteral("text");
}

std::optional<FieldKind> kindFromName(const QString &name)
{
    for (const auto &e : kKinds)
        if (name.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0)
            return e.kind;
    return std::nullopt;
}

bool isTextKind(FieldKind kind) { return kind == FieldKind::Text || kind == FieldKind::Memo; }
bool isFloatKind(FieldKind kind) { return kind == FieldKind::Money || kind == FieldKind::Number; }
bool isIntegerKind(FieldKind kind)
{
    return kind == FieldKind::Integer || kind == FieldKind::SmallInt || kind == FieldKind::AutoIncrement;
}

QStringList IndexDef::splitFields(const QString &list)
{
    QStringList out;
    for (const QString &part : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out << part.trimmed();
    return out;
}

int TableDef::fieldIndex(const QString &name) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

const FieldDef *TableDef::field(const QString &name) const
{
    const int i = fieldIndex(name);
    return i < 0 ? nullptr : &fields[static_cast<size_t>(i)];
}

const IndexDef *TableDef::primaryKey() const
{
    for (const auto &ix : indexes)
        if (ix.primary)
            return &ix;
    return nullptr;
}

const IndexDef *TableDef::index(const QString &name) const
{
    for (const auto &ix : indexes)
        if (!ix.primary && ix.name.compare(name, Qt::CaseInsensitive) == 0)
            return &ix;
    return nullptr;
}

int TableDef::autoIncrementField() const
{
    int found = -1;
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].kind == FieldKind::AutoIncrement)
            found = static_cast<int>(i);
    return found;
}

QString sqlType(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Money: case FieldKind::Number:
        return QStringLiteral("REAL");
    case FieldKind::Logical: case FieldKind::Integer: case FieldKind::SmallInt: case FieldKind::AutoIncrement:
        return QStringLiteral("INTEGER");
    case FieldKind::Graphic: case FieldKind::Binary:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("TEXT");
    }
}

std::optional<QVariant> toStorage(const FieldDef &field, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    const bool isString = value.typeId() == QMetaType::QString;
    if (isString && value.toString().isEmpty())
        return QVariant();
    switch (field.kind) {
    case FieldKind::Text:
    case FieldKind::Memo: {
        QString text;
        if (value.typeId() == QMetaType::Double)
            text = QString::number(value.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
        else if (value.typeId() == QMetaType::QDate)
            text = value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        else
            text = value.toString();
        if (field.kind == FieldKind::Text && field.size > 0 && text.size() > field.size) {
            // Cut by characters, never inside a surrogate pair.
            int cut = 0, count = 0;
            while (cut < text.size() && count < field.size) {
                cut += (text.at(cut).isHighSurrogate() && cut + 1 < text.size()) ? 2 : 1;
                ++count;
            }
            text.truncate(cut);
        }
        if (text.isEmpty())
            return QVariant();
        return QVariant(text);
    }
    case FieldKind::Money:
    case FieldKind::Number: {
        std::optional<double> d;
        if (isNumeric(value))
            d = value.toDouble();
        else if (value.typeId() == QMetaType::Bool)
            d = value.toBool() ? 1.0 : 0.0;
        else
            d = parseNumber(value.toString());
        // Not-a-number and infinity are no amount; money must fit the currency type.
        if (!d || !std::isfinite(*d))
            return std::nullopt;
        if (field.kind == FieldKind::Money && !text::Currency::holds(*d))
            return std::nullopt;
        return QVariant(*d);
    }
    case FieldKind::Logical: {
        if (value.typeId() == QMetaType::Bool || isNumeric(value))
            return QVariant(qint64(value.toBool() ? 1 : 0));
        const QString t = value.toString().trimmed().toLower();
        if (t == QStringLiteral("true") || t == QStringLiteral("t") || t == QStringLiteral("1")
            || t == QStringLiteral("sim") || t == QStringLiteral("s") || t == QStringLiteral("verdadeiro"))
            return QVariant(qint64(1));
        if (t == QStringLiteral("false") || t == QStringLiteral("f") || t == QStringLiteral("0")
            || t == QStringLiteral("não") || t == QStringLiteral("nao") || t == QStringLiteral("n")
            || t == QStringLiteral("falso"))
            return QVariant(qint64(0));
        return std::nullopt;
    }
    case FieldKind::Integer:
    case FieldKind::SmallInt:
    case FieldKind::AutoIncrement: {
        qint64 n = 0;
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            n = std::llround(value.toDouble());
        else if (isNumeric(value) || value.typeId() == QMetaType::Bool)
            n = value.toLongLong();
        else {
            bool ok = false;
            n = value.toString().trimmed().toLongLong(&ok);
            if (!ok)
                return std::nullopt;
        }
        const qint64 limit = field.kind == FieldKind::SmallInt ? 32767 : 2147483647;
        if (n > limit || n < -limit - 1)
            return std::nullopt;
        return QVariant(n);
    }
    case FieldKind::Date: {
        QDate d;
        if (value.typeId() == QMetaType::QDate) {
            if (!value.toDate().isValid())
                return QVariant();
            d = value.toDate();
        } else if (value.typeId() == QMetaType::QDateTime) {
            d = value.toDateTime().date();
        } else if (auto parsed = parseDate(value.toString())) {
            d = *parsed;
        }
        if (!storableYear(d))
            return std::nullopt;
        return QVariant(d.toString(Qt::ISODate));
    }
    case FieldKind::Time: {
        if (value.typeId() == QMetaType::QTime)
            return value.toTime().isValid() ? QVariant(isoTime(value.toTime())) : QVariant();
        if (value.typeId() == QMetaType::QDateTime)
            return QVariant(isoTime(value.toDateTime().time()));
        if (auto t = parseTime(value.toString()))
            return QVariant(isoTime(*t));
        return std::nullopt;
    }
    case FieldKind::Timestamp: {
        QDateTime dt;
        if (value.typeId() == QMetaType::QDateTime) {
            if (!value.toDateTime().isValid())
                return QVariant();
            dt = value.toDateTime();
        } else if (value.typeId() == QMetaType::QDate) {
            dt = QDateTime(value.toDate(), QTime(0, 0));
        } else if (auto parsed = parseTimestamp(value.toString())) {
            dt = *parsed;
        }
        if (!storableYear(dt.date()))
            return std::nullopt;
        return QVariant(isoTimestamp(dt));
    }
    case FieldKind::Graphic:
    case FieldKind::Binary: {
        const QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                                        : value.toString().toUtf8();
        return bytes.isEmpty() ? QVariant() : QVariant(bytes);
    }
    }
    return std::nullopt;
}

} // namespace platform::db
