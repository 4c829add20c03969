// Formatting of printed values: numbers through the shared Brazilian formats,
// dates, times and edit masks here.
#include "platform/report/displayformat.h"

#include "platform/text/brformat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>

namespace platform::report {

namespace {

QString formatDate(const QDateTime &dt, QStringView mask, bool hasDate, bool hasTime)
{
    QString pattern;
    if (mask.isEmpty()) {
        if (hasDate) pattern = QStringLiteral("dd/MM/yyyy");
        if (hasTime) pattern += (pattern.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("hh:mm:ss");
    } else {
        for (QChar c : mask) {
            if (c == u'm') pattern.append(u'M');
            else if (c == u'n') pattern.append(u'm');
            else if (c == u'd' || c == u'y' || c == u'h' || c == u's') pattern.append(c);
            else if (c.isLetter()) { pattern.append(u'\''); pattern.append(c); pattern.append(u'\''); }
            else pattern.append(c);
        }
    }
    return dt.toString(pattern);
}

// The two masks of nearly every amount printed ("0.00" and "#,##0.00"), written
// straight from the ten-thousandths, rounded half away from zero as the general
// mask formatting does; none for any other mask.
std::optional<QString> formatMoneyMask(text::Currency value, QStringView mask)
{
    const bool grouped = mask == u"#,##0.00";
    if (!grouped && mask != u"0.00")
        return std::nullopt;
    const std::int64_t raw = value.raw();
    const std::uint64_t magnitude = raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    std::uint64_t cents = (magnitude + 50) / 100;
    char16_t buffer[40];
    char16_t *end = buffer + std::size(buffer);
    char16_t *p = end;
    *--p = char16_t(u'0' + cents % 10);
    cents /= 10;
    *--p = char16_t(u'0' + cents % 10);
    cents /= 10;
    *--p = u',';
    int digits = 0;
    do {
        if (grouped && digits > 0 && digits % 3 == 0)
            *--p = u'.';
        *--p = char16_t(u'0' + cents % 10);
        cents /= 10;
        ++digits;
    } while (cents > 0);
    // A negative amount that rounds to zero prints without its sign.
    if (raw < 0 && magnitude >= 50)
        *--p = u'-';
    return QString(reinterpret_cast<const QChar *>(p), end - p);
}

} // namespace

QString formatNumber(double value, QStringView mask)
{
    if (!std::isfinite(value))
        return QString();
    return mask.isEmpty() ? text::BrFormat::shortest(value) : text::BrFormat::format(value, mask);
}

QString formatCurrency(text::Currency value, QStringView mask)
{
    if (auto money = formatMoneyMask(value, mask))
        return *std::move(money);
    return mask.isEmpty() ? text::BrFormat::shortest(value)
                          : text::BrFormat::format(value, mask, text::BrFormat::Rounding::HalfAwayFromZero);
}

QString formatValue(const QVariant &value, QStringView mask)
{
    if (!value.isValid() || value.isNull())
        return QString();
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<text::Currency>())
        return formatCurrency(value.value<text::Currency>(), mask);
    switch (type.id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(value.toDouble(), mask);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        if (mask.isEmpty())
            return value.toString();
        return formatCurrency(text::Currency::fromUnits(value.toLongLong()), mask);
    case QMetaType::QDate:
        return formatDate(QDateTime(value.toDate(), QTime(0, 0)), mask, true, false);
    case QMetaType::QTime:
        return formatDate(QDateTime(QDate(2000, 1, 1), value.toTime()), mask, false, true);
    case QMetaType::QDateTime:
        return formatDate(value.toDateTime(), mask, true, true);
    default:
        return value.toString();
    }
}

QString applyEditMask(const QString &text, QStringView mask)
{
    const qsizetype semicolon = mask.indexOf(u';');
    if (semicolon >= 0)
        mask = mask.left(semicolon);
    static const QString placeholders = QStringLiteral("90#AaLlCc");
    QString out;
    qsizetype i = 0;
    int caseMode = 0;
    for (qsizetype m = 0; m < mask.size(); ++m) {
        QChar c = mask[m];
        if (c == u'>' || c == u'<') {
            const bool pair = m + 1 < mask.size() && mask[m + 1] == (c == u'>' ? u'<' : u'>');
            caseMode = pair ? 0 : (c == u'>' ? 1 : -1);
            m += pair ? 1 : 0;
            continue;
        }
        if (c == u'!')
            continue;
        if (i >= text.size())
            break;
        const bool escaped = c == u'\\' && m + 1 < mask.size();
        if (escaped)
            c = mask[++m];
        if (!escaped && placeholders.contains(c)) {
            const QChar t = text.at(i++);
            out.append(caseMode > 0 ? t.toUpper() : caseMode < 0 ? t.toLower() : t);
        } else {
            // A literal already in the text (a value stored with its literals) is not repeated.
            if (text.at(i) == c)
                ++i;
            out.append(c);
        }
    }
    out.append(text.mid(i));
    return out;
}

} // namespace platform::report
