// Typed access to a field's value; conversions between natural and stored forms.
#include "platform/db/field.h"

#include "platform/db/dataset.h"
#include "platform/db/editmask.h"
#include "platform/text/brformat.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace platform::db {

QString storedToString(FieldKind kind, const QVariant &stored)
{
    if (!stored.isValid())
        return {};
    switch (kind) {
    case FieldKind::Money:
    case FieldKind::Number: {
        QString s = QString::number(stored.toDouble(), 'g', 15);
        s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }
    case FieldKind::Logical:
        return stored.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Date: {
        const QDate d = QDate::fromString(stored.toString().left(10), Qt::ISODate);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : stored.toString();
    }
    case FieldKind::Timestamp: {
        const QDateTime dt = QDateTime::fromString(stored.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return dt.isValid() ? dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : stored.toString();
    }
    case FieldKind::Graphic:
    case FieldKind::Binary:
        return QString::fromUtf8(stored.toByteArray());
    default:
        if (stored.typeId() == QMetaType::Double) {
            QString s = QString::number(stored.toDouble(), 'g', 15);
            return s.replace(QLatin1Char('.'), QLatin1Char(','));
        }
        return stored.toString();
    }
}

text::Currency doubleToCurrency(double value)
{
    // The largest amounts do not fit a double exactly: the nearest double lies past
    // the type's end and would wrap to the other sign. They stay at the end instead.
    const double scaled = value * double(text::Currency::kScale);
    if (scaled >= 9223372036854775807.0)
        return text::Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
    if (scaled <= -9223372036854775808.0)
        return text::Currency::fromRaw(std::numeric_limits<std::int64_t>::min());
    if (!std::isfinite(scaled))
        return {};
    return text::Currency::fromDouble(value);
}

text::Currency storedToCurrency(const QVariant &v)
{
    if (!v.isValid())
        return {};
    if (v.typeId() == QMetaType::QString)
        return text::Currency::parse(v.toString().toStdString()).value_or(text::Currency());
    return doubleToCurrency(v.toDouble());
}

double storedToFloat(const QVariant &v)
{
    if (!v.isValid())
        return 0.0;
    if (v.typeId() == QMetaType::QString) {
        auto parsed = toStorage(FieldDef{QString(), FieldKind::Number, 0}, v);
        return parsed && parsed->isValid() ? parsed->toDouble() : 0.0;
    }
    return v.toDouble();
}

qint64 storedToInteger(const QVariant &v)
{
    if (!v.isValid())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return std::llround(v.toDouble());
    return v.toLongLong();
}

QDate storedToDate(const QVariant &v)
{
    if (!v.isValid())
        return {};
    const QString s = v.toString();
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
    return d;
}

Field::Field(Dataset *dataset, int index, FieldDef def, Origin origin)
    : m_dataset(dataset), m_index(index), m_def(std::move(def)), m_origin(origin)
{
}

QVariant Field::storedValue() const
{
    return m_dataset ? m_dataset->storedValue(m_index) : QVariant();
}

QVariant Field::oldValue() const
{
    if (!m_dataset)
        return {};
    const QVariant &v = m_dataset->oldStoredValue(m_index);
    return v;
}

bool Field::isNull() const { return !storedValue().isValid(); }

QVariant Field::value() const
{
    const QVariant v = storedValue();
    if (!v.isValid())
        return {};
    switch (m_def.kind) {
    case FieldKind::Money: case FieldKind::Number: return v.toDouble();
    case FieldKind::Logical: return v.toLongLong() != 0;
    case FieldKind::Date: return asDate();
    case FieldKind::Time: return asTime();
    case FieldKind::Timestamp: return asDateTime();
    case FieldKind::Integer: case FieldKind::SmallInt: case FieldKind::AutoIncrement: return v.toLongLong();
    case FieldKind::Graphic: case FieldKind::Binary: return v.toByteArray();
    default: return v.toString();
    }
}

QString Field::asString() const { return storedToString(m_def.kind, storedValue()); }

text::Currency Field::asCurrency() const { return storedToCurrency(storedValue()); }

double Field::asFloat() const { return storedToFloat(storedValue()); }

qint64 Field::asInteger() const { return storedToInteger(storedValue()); }

bool Field::asBool() const
{
    const QVariant v = storedValue();
    if (!v.isValid())
        return false;
    if (v.typeId() == QMetaType::QString) {
        auto parsed = toStorage(FieldDef{m_def.name, FieldKind::Logical, 0}, v);
        return parsed && parsed->toLongLong() != 0;
    }
    return v.toLongLong() != 0;
}

QDate Field::asDate() const { return storedToDate(storedValue()); }

QTime Field::asTime() const
{
    const QString s = storedValue().toString();
    if (s.size() > 8)
        return QTime::fromString(s.right(8), QStringLiteral("HH:mm:ss"));
    return QTime::fromString(s, QStringLiteral("HH:mm:ss"));
}

QDateTime Field::asDateTime() const
{
    const QString s = storedValue().toString();
    if (s.isEmpty())
        return {};
    QDateTime dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

QByteArray Field::asBytes() const
{
    const QVariant v = storedValue();
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
}

// --- display ---------------------------------------------------------------------

FieldDisplay Field::display() const { return m_dataset ? m_dataset->fieldDisplayOf(m_def.name) : FieldDisplay{}; }

void Field::setDisplay(const FieldDisplay &display)
{
    if (m_dataset)
        m_dataset->fieldDisplay(m_def.name) = display;
}

QString Field::displayLabel() const
{
    const QString label = display().label;
    return label.isEmpty() ? m_def.name : label;
}

void Field::setDisplayLabel(const QString &label)
{
    if (m_dataset)
        m_dataset->fieldDisplay(m_def.name).label = label;
}

void Field::setEditMask(const QString &mask)
{
    if (m_dataset)
        m_dataset->fieldDisplay(m_def.name).editMask = mask;
}

void Field::setDisplayFormat(const QString &format)
{
    if (m_dataset)
        m_dataset->fieldDisplay(m_def.name).displayFormat = format;
}

void Field::setEditFormat(const QString &format)
{
    if (m_dataset)
        m_dataset->fieldDisplay(m_def.name).editFormat = format;
}

void Field::setReadOnly(bool readOnly)
{
    if (m_dataset)
        m_dataset->fieldDisplay(m_def.name).readOnly = readOnly;
}

void Field::setDisplayWidth(int characters)
{
    if (m_dataset)
        m_dataset->fieldDisplay(m_def.name).displayWidth = characters;
}

int Field::displayWidth() const
{
    const FieldDisplay d = display();
    if (d.displayWidth > 0)
        return d.displayWidth;
    switch (m_def.kind) {
    case FieldKind::Text: {
        const EditMask mask(d.editMask);
        return std::max(mask.isEmpty() ? 0 : mask.length(), m_def.size > 0 ? m_def.size : 20);
    }
    case FieldKind::Integer:
    case FieldKind::AutoIncrement: return 11;
    case FieldKind::SmallInt: return 6;
    case FieldKind::Logical: return 5;
    case FieldKind::Timestamp: return 18;
    default: return 10;
    }
}

bool Field::alignsRight() const
{
    const FieldDisplay d = display();
    if (d.alignRight)
        return *d.alignRight;
    return isFloatKind(m_def.kind) || isIntegerKind(m_def.kind);
}

namespace {

// Date and time pictures: d, m, y, h, n (minutes), s; other letters are literals.
QString formatDateTime(const QDateTime &dt, const QString &picture)
{
    QString pattern;
    for (QChar c : picture) {
        if (c == u'm' || c == u'M') pattern.append(u'M');
        else if (c == u'n' || c == u'N') pattern.append(u'm');
        else if (c == u'd' || c == u'y' || c == u'h' || c == u's') pattern.append(c);
        else if (c == u'D' || c == u'Y' || c == u'H' || c == u'S') pattern.append(c.toLower());
        else if (c.isLetter()) { pattern.append(u'\''); pattern.append(c); pattern.append(u'\''); }
        else pattern.append(c);
    }
    return dt.toString(pattern);
}

} // namespace

QString Field::displayString(const QVariant &stored) const
{
    if (!stored.isValid())
        return {};
    const FieldDisplay d = display();
    switch (m_def.kind) {
    case FieldKind::Money:
    case FieldKind::Number: {
        if (stored.typeId() == QMetaType::QString)
            return storedToString(m_def.kind, stored);
        const double value = stored.toDouble();
        if (!d.displayFormat.isEmpty())
            return text::BrFormat::format(value, d.displayFormat);
        if (m_def.kind == FieldKind::Money)
            return text::BrFormat::currency(text::Currency::fromDouble(value), text::BrFormat::Rounding::HalfAwayFromZero);
        return storedToString(m_def.kind, stored);
    }
    case FieldKind::Integer:
    case FieldKind::SmallInt:
    case FieldKind::AutoIncrement:
        if (!d.displayFormat.isEmpty())
            return text::BrFormat::format(double(stored.toLongLong()), d.displayFormat);
        return storedToString(m_def.kind, stored);
    case FieldKind::Date: {
        if (d.displayFormat.isEmpty())
            return storedToString(m_def.kind, stored);
        const QDate date = QDate::fromString(stored.toString().left(10), Qt::ISODate);
        return date.isValid() ? formatDateTime(QDateTime(date, QTime(0, 0)), d.displayFormat)
                              : storedToString(m_def.kind, stored);
    }
    case FieldKind::Timestamp: {
        if (d.displayFormat.isEmpty())
            return storedToString(m_def.kind, stored);
        const QDateTime dt = QDateTime::fromString(stored.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return dt.isValid() ? formatDateTime(dt, d.displayFormat) : storedToString(m_def.kind, stored);
    }
    case FieldKind::Text:
        if (!d.editMask.isEmpty())
            return EditMask(d.editMask).format(stored.toString());
        return storedToString(m_def.kind, stored);
    default:
        return storedToString(m_def.kind, stored);
    }
}

QString Field::editString(const QVariant &stored) const
{
    if (!stored.isValid())
        return {};
    if (isFloatKind(m_def.kind) && stored.typeId() != QMetaType::QString) {
        const FieldDisplay d = display();
        if (!d.editFormat.isEmpty())
            return text::BrFormat::format(stored.toDouble(), d.editFormat);
        if (m_def.kind == FieldKind::Money)
            return text::BrFormat::format(stored.toDouble(), u"0.00");
    }
    return storedToString(m_def.kind, stored);
}

bool Field::setValue(const QVariant &value)
{
    if (!m_dataset)
        return false;
    return m_dataset->writeField(*this, value);
}

} // namespace platform::db
