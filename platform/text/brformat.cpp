// Brazilian number formatting over an exact decimal form: a Currency value is
// already decimal; a double is first written with 15 significant digits (what
// a double holds reliably), so that 1,005 formats as the user typed it and not
// as its binary neighbour 1,00499999...
#include "platform/text/brformat.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace platform::text {

namespace {

const std::array<QString, 12> &longMonths()
{
    static const std::array<QString, 12> names = {
        QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
        QStringLiteral("Abril"), QStringLiteral("Maio"), QStringLiteral("Junho"),
        QStringLiteral("Julho"), QStringLiteral("Agosto"), QStringLiteral("Setembro"),
        QStringLiteral("Outubro"), QStringLiteral("Novembro"), QStringLiteral("Dezembro")};
    return names;
}

const std::array<QString, 12> &shortMonths()
{
    static const std::array<QString, 12> names = {
        QStringLiteral("Jan"), QStringLiteral("Fev"), QStringLiteral("Mar"), QStringLiteral("Abr"),
        QStringLiteral("Mai"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Ago"),
        QStringLiteral("Set"), QStringLiteral("Out"), QStringLiteral("Nov"), QStringLiteral("Dez")};
    return names;
}

// Monday first, as Qt numbers the days.
const std::array<QString, 7> &longDays()
{
    static const std::array<QString, 7> names = {
        QStringLiteral("Segunda"), QStringLiteral("Terça"), QStringLiteral("Quarta"),
        QStringLiteral("Quinta"), QStringLiteral("Sexta"), QStringLiteral("Sábado"),
        QStringLiteral("Domingo")};
    return names;
}

const std::array<QString, 7> &shortDays()
{
    static const std::array<QString, 7> names = {
        QStringLiteral("Seg"), QStringLiteral("Ter"), QStringLiteral("Qua"), QStringLiteral("Qui"),
        QStringLiteral("Sex"), QStringLiteral("Sáb"), QStringLiteral("Dom")};
    return names;
}

// A non-negative decimal magnitude with its sign, digits as ASCII text.
struct Decimal {
    bool negative = false;
    std::string whole = "0";  // no leading zeros except a lone "0"
    std::string fraction;     // any length

    bool isZero() const
    {
        return whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
    }
};

Decimal fromCurrency(Currency value)
{
    Decimal d;
    const std::int64_t raw = value.raw();
    d.negative = raw < 0;
    const std::uint64_t magnitude = d.negative ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    d.whole = std::to_string(magnitude / Currency::kScale);
    d.fraction = std::to_string(magnitude % Currency::kScale);
    d.fraction.insert(0, 4 - d.fraction.size(), '0');
    return d;
}

// Finite doubles only.
Decimal fromDouble(double value)
{
    Decimal d;
    d.negative = std::signbit(value) && value != 0.0;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    // buffer: d.dddddddddddddde[+-]XX
    std::string digits;
    const char *p = buffer;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits += *p;
    }
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    if (exponent >= 0) {
        const auto wholeLength = static_cast<std::size_t>(exponent) + 1;
        if (wholeLength >= digits.size()) {
            d.whole = digits + std::string(wholeLength - digits.size(), '0');
            d.fraction.clear();
        } else {
            d.whole = digits.substr(0, wholeLength);
            d.fraction = digits.substr(wholeLength);
        }
    } else {
        d.whole = "0";
        d.fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const auto firstNonZero = d.whole.find_first_not_of('0');
    d.whole = firstNonZero == std::string::npos ? std::string("0") : d.whole.substr(firstNonZero);
    return d;
}

// Brings the fraction to exactly `places` digits.
Decimal rounded(Decimal d, int places, BrFormat::Rounding rounding)
{
    const auto keep = static_cast<std::size_t>(places);
    if (d.fraction.size() <= keep) {
        d.fraction.append(keep - d.fraction.size(), '0');
        return d;
    }
    const char first = d.fraction[keep];
    const bool restNonZero = d.fraction.find_first_not_of('0', keep + 1) != std::string::npos;
    d.fraction.resize(keep);
    bool up;
    if (rounding == BrFormat::Rounding::HalfAwayFromZero) {
        up = first >= '5';
    } else {
        const char last = keep > 0 ? d.fraction[keep - 1] : d.whole.back();
        up = first > '5' || (first == '5' && (restNonZero || ((last - '0') % 2 == 1)));
    }
    if (up) {
        std::string all = d.whole + d.fraction;
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0 && all[static_cast<std::size_t>(i)] == '9') {
            all[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0)
            all.insert(0, 1, '1');
        else
            ++all[static_cast<std::size_t>(i)];
        d.whole = all.substr(0, all.size() - keep);
        d.fraction = all.substr(all.size() - keep);
    }
    return d;
}

struct Pattern {
    QString prefix;
    QString suffix;
    int minWholeDigits = 0;
    int requiredDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
    bool hasPlaceholder = false;
};

bool isPlaceholder(QChar c)
{
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

Pattern parsePattern(QStringView section)
{
    Pattern p;
    QChar quote;
    bool inDecimals = false;
    bool seenZero = false;
    int wholeSinceFirstZero = 0;
    int decimalIndex = 0;
    QString pendingLiteral;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                pendingLiteral += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (!isPlaceholder(c)) {
            pendingLiteral += c;
            continue;
        }
        if (!p.hasPlaceholder) {
            p.prefix = pendingLiteral;
            p.hasPlaceholder = true;
        }
        // Literal text between placeholders is not positioned; it is dropped.
        pendingLiteral.clear();
        if (c == u'.') {
            inDecimals = true;
        } else if (c == u',') {
            if (!inDecimals)
                p.grouping = true;
        } else if (inDecimals) {
            ++decimalIndex;
            p.maxDecimals = decimalIndex;
            if (c == u'0')
                p.requiredDecimals = decimalIndex;
        } else {
            if (c == u'0')
                seenZero = true;
            if (seenZero)
                ++wholeSinceFirstZero;
        }
    }
    if (p.hasPlaceholder)
        p.suffix = pendingLiteral;
    else
        p.prefix = pendingLiteral;
    p.minWholeDigits = wholeSinceFirstZero;
    return p;
}

QString groupedWhole(const std::string &whole, bool grouping)
{
    QString out;
    const auto n = static_cast<int>(whole.size());
    for (int i = 0; i < n; ++i) {
        if (grouping && i > 0 && (n - i) % 3 == 0)
            out += BrFormat::kThousandsSeparator;
        out += QLatin1Char(whole[static_cast<std::size_t>(i)]);
    }
    return out;
}

// Renders the magnitude of an already rounded decimal by a pattern (no sign).
QString render(const Decimal &d, const Pattern &p)
{
    std::string fraction = d.fraction;
    while (static_cast<int>(fraction.size()) > p.requiredDecimals && !fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    std::string whole = d.whole == "0" ? std::string() : d.whole;
    if (static_cast<int>(whole.size()) < p.minWholeDigits)
        whole.insert(0, static_cast<std::size_t>(p.minWholeDigits) - whole.size(), '0');
    QString out = p.prefix + groupedWhole(whole, p.grouping);
    if (!fraction.empty()) {
        out += BrFormat::kDecimalSeparator;
        out += QLatin1String(fraction.data(), static_cast<qsizetype>(fraction.size()));
    }
    return out + p.suffix;
}

QStringList splitSections(QStringView mask)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

QString formatDecimal(const Decimal &value, QStringView mask, BrFormat::Rounding rounding)
{
    const QStringList sections = splitSections(mask);
    const Pattern first = parsePattern(sections.value(0));
    const Decimal byFirst = rounded(value, first.maxDecimals, rounding);

    if (byFirst.isZero() && sections.size() > 2 && !sections[2].isEmpty()) {
        const Pattern zero = parsePattern(sections[2]);
        Decimal z = rounded(value, zero.maxDecimals, rounding);
        return render(z, zero);
    }
    if (value.negative && sections.size() > 1 && !sections[1].isEmpty()) {
        const Pattern negative = parsePattern(sections[1]);
        const Decimal n = rounded(value, negative.maxDecimals, rounding);
        if (!n.isZero())
            return render(n, negative);
    }
    const QString text = render(byFirst, first);
    return value.negative && !byFirst.isZero() ? QStringLiteral("-") + text : text;
}

QString nonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

QString fixedMask(int decimals)
{
    QString mask = QStringLiteral("#,##0");
    if (decimals > 0)
        mask += QStringLiteral(".") + QString(decimals, u'0');
    return mask;
}

// Checks the Brazilian number form and gives it in C form ("-1234.56").
std::optional<std::string> toCForm(QStringView text)
{
    text = text.trimmed();
    std::string out;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        if (text[i] == u'-')
            out += '-';
        ++i;
    }
    int digits = 0;
    int sinceDot = -1;
    for (; i < text.size() && text[i] != u','; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            out += static_cast<char>(c.unicode());
            ++digits;
            if (sinceDot >= 0)
                ++sinceDot;
        } else if (c == u'.' && digits > 0 && (sinceDot < 0 || sinceDot == 3)) {
            sinceDot = 0;
        } else {
            return std::nullopt;
        }
    }
    if (sinceDot >= 0 && sinceDot != 3)
        return std::nullopt;
    int fractionDigits = 0;
    if (i < text.size()) {
        out += '.';
        for (++i; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c < u'0' || c > u'9')
                return std::nullopt;
            out += static_cast<char>(c.unicode());
            ++fractionDigits;
        }
    }
    if (digits + fractionDigits == 0)
        return std::nullopt;
    return out;
}

} // namespace

QString BrFormat::monthName(int month)
{
    return month >= 1 && month <= 12 ? longMonths()[static_cast<std::size_t>(month - 1)] : QString();
}

QString BrFormat::shortMonthName(int month)
{
    return month >= 1 && month <= 12 ? shortMonths()[static_cast<std::size_t>(month - 1)] : QString();
}

QString BrFormat::dayName(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? longDays()[static_cast<std::size_t>(dayOfWeek - 1)] : QString();
}

QString BrFormat::shortDayName(int dayOfWeek)
{
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? shortDays()[static_cast<std::size_t>(dayOfWeek - 1)] : QString();
}

QString BrFormat::number(Currency value, int decimals, Rounding rounding)
{
    return formatDecimal(fromCurrency(value), fixedMask(std::clamp(decimals, 0, 4)), rounding);
}

QString BrFormat::number(double value, int decimals)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    return formatDecimal(fromDouble(value), fixedMask(std::clamp(decimals, 0, 15)), Rounding::HalfAwayFromZero);
}

QString BrFormat::currency(Currency value, Rounding rounding)
{
    const Decimal d = rounded(fromCurrency(value), kCurrencyDecimals, rounding);
    Pattern p = parsePattern(fixedMask(kCurrencyDecimals));
    const QString text = render(d, p);
    return d.negative && !d.isZero() ? QStringLiteral("(") + text + QStringLiteral(")") : text;
}

QString BrFormat::format(double value, QStringView mask)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    if (mask.isEmpty())
        return shortest(value);
    return formatDecimal(fromDouble(value), mask, Rounding::HalfAwayFromZero);
}

QString BrFormat::format(Currency value, QStringView mask, Rounding rounding)
{
    if (mask.isEmpty())
        return shortest(value);
    return formatDecimal(fromCurrency(value), mask, rounding);
}

QString BrFormat::notAnInteger(QStringView text)
{
    return u'\'' + text.toString() + QStringLiteral("' não é um número inteiro válido.");
}

QString BrFormat::shortest(double value)
{
    if (!std::isfinite(value))
        return nonFinite(value);
    return formatDecimal(fromDouble(value), u"0.###############", Rounding::HalfAwayFromZero);
}

QString BrFormat::shortest(Currency value)
{
    return formatDecimal(fromCurrency(value), u"0.####", Rounding::HalfEven);
}

std::optional<double> BrFormat::parseDouble(QStringView text)
{
    const auto cForm = toCForm(text);
    if (!cForm)
        return std::nullopt;
    bool ok = false;
    const double value = QByteArray::fromStdString(*cForm).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<Currency> BrFormat::parseCurrency(QStringView text)
{
    const auto cForm = toCForm(text);
    if (!cForm)
        return std::nullopt;
    return Currency::parse(*cForm);
}

} // namespace platform::text
