// Fixed-form date and time texts; no locale is consulted.
#include "platform/text/brdate.h"

#include "platform/text/brformat.h"

namespace platform::text {

namespace {

// Reads an unsigned number of minDigits..maxDigits digits at `pos`; -1 when none.
int readNumber(QStringView text, qsizetype &pos, int minDigits, int maxDigits)
{
    int value = 0;
    int count = 0;
    while (pos < text.size() && count < maxDigits && text[pos] >= u'0' && text[pos] <= u'9') {
        value = value * 10 + (text[pos].unicode() - u'0');
        ++pos;
        ++count;
    }
    return count >= minDigits ? value : -1;
}

bool readChar(QStringView text, qsizetype &pos, char16_t c)
{
    if (pos < text.size() && text[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// Parses "d[d]/m[m]/yyyy" or, with allowShortYear, "d[d]/m[m]/yy" too.
QDate parseDateImpl(QStringView text, bool allowShortYear, int pivot)
{
    text = text.trimmed();
    qsizetype pos = 0;
    const int day = readNumber(text, pos, 1, 2);
    if (day < 0 || !readChar(text, pos, u'/'))
        return {};
    const int month = readNumber(text, pos, 1, 2);
    if (month < 0 || !readChar(text, pos, u'/'))
        return {};
    const qsizetype yearStart = pos;
    int year = readNumber(text, pos, 2, 4);
    const qsizetype yearDigits = pos - yearStart;
    if (year < 0 || pos != text.size())
        return {};
    if (yearDigits == 2 && allowShortYear)
        year = BrDate::expandYear(year, pivot);
    else if (yearDigits != 4)
        return {};
    return QDate::isValid(year, month, day) ? QDate(year, month, day) : QDate();
}

} // namespace

int BrDate::expandYear(int twoDigitYear, int pivot)
{
    if (twoDigitYear < 0 || twoDigitYear > 99)
        return 0;
    return twoDigitYear >= pivot ? 1900 + twoDigitYear : 2000 + twoDigitYear;
}

QDate BrDate::parseDate(QStringView text)
{
    return parseDateImpl(text, false, 0);
}

QDate BrDate::parseDate(QStringView text, int pivot)
{
    return parseDateImpl(text, true, pivot);
}

QString BrDate::formatDate(QDate date)
{
    if (!date.isValid())
        return {};
    return twoDigits(date.day()) + QLatin1Char('/') + twoDigits(date.month()) + QLatin1Char('/')
        + QString::number(date.year()).rightJustified(4, u'0');
}

QDate BrDate::parseDayMonth(QStringView text, int year)
{
    text = text.trimmed();
    qsizetype pos = 0;
    const int day = readNumber(text, pos, 1, 2);
    if (day < 0 || !readChar(text, pos, u'/'))
        return {};
    const int month = readNumber(text, pos, 1, 2);
    if (month < 0 || pos != text.size())
        return {};
    return QDate::isValid(year, month, day) ? QDate(year, month, day) : QDate();
}

QString BrDate::formatDayMonth(QDate date)
{
    if (!date.isValid())
        return {};
    return twoDigits(date.day()) + QLatin1Char('/') + twoDigits(date.month());
}

QTime BrDate::parseTime(QStringView text)
{
    text = text.trimmed();
    qsizetype pos = 0;
    const int hour = readNumber(text, pos, 1, 2);
    if (hour < 0 || !readChar(text, pos, u':'))
        return {};
    const int minute = readNumber(text, pos, 2, 2);
    if (minute < 0)
        return {};
    int second = 0;
    if (readChar(text, pos, u':')) {
        second = readNumber(text, pos, 2, 2);
        if (second < 0)
            return {};
    }
    if (pos != text.size() || !QTime::isValid(hour, minute, second))
        return {};
    return QTime(hour, minute, second);
}

QString BrDate::formatTime(QTime time)
{
    if (!time.isValid())
        return {};
    return twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute()) + QLatin1Char(':')
        + twoDigits(time.second());
}

QString BrDate::formatDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    return formatDate(dateTime.date()) + QLatin1Char(' ') + formatTime(dateTime.time());
}

std::optional<YearMonth> BrDate::parseMonthYear(QStringView text)
{
    text = text.trimmed();
    if (text.size() != 7)
        return std::nullopt;
    qsizetype pos = 0;
    const int month = readNumber(text, pos, 2, 2);
    if (month < 0 || !readChar(text, pos, u'/'))
        return std::nullopt;
    const int year = readNumber(text, pos, 4, 4);
    const YearMonth result{year, month};
    if (year < 0 || !result.isValid())
        return std::nullopt;
    return result;
}

QString BrDate::formatMonthYear(YearMonth month)
{
    if (!month.isValid())
        return {};
    return twoDigits(month.month) + QLatin1Char('/') + QString::number(month.year).rightJustified(4, u'0');
}

std::optional<YearMonth> BrDate::parseCompetence(QStringView text, int pivot)
{
    if (text.size() != 5)
        return std::nullopt;
    qsizetype pos = 0;
    const int month = readNumber(text, pos, 2, 2);
    if (month < 0 || !readChar(text, pos, u'/'))
        return std::nullopt;
    const int year = readNumber(text, pos, 2, 2);
    if (year < 0)
        return std::nullopt;
    const YearMonth result{expandYear(year, pivot), month};
    if (!result.isValid())
        return std::nullopt;
    return result;
}

QString BrDate::formatCompetence(YearMonth month)
{
    if (!month.isValid())
        return {};
    return twoDigits(month.month) + QLatin1Char('/') + twoDigits(month.year % 100);
}

QDate BrDate::shiftIntoYears(QDate date, int minYear, int maxYear)
{
    if (!date.isValid())
        return date;
    if (date.year() < minYear)
        return date.addYears(100);
    if (date.year() > maxYear)
        return date.addYears(-100);
    return date;
}

QString BrDate::dateInWords(QDate date)
{
    if (!date.isValid())
        return {};
    return twoDigits(date.day()) + QStringLiteral(" de ") + BrFormat::monthName(date.month())
        + QStringLiteral(" de ") + QString::number(date.year());
}

QString BrDate::notADateMessage(const QString &typed)
{
    return QStringLiteral("'") + typed + QStringLiteral("' não é uma data válida.");
}

} // namespace platform::text
