// Dates, times and months as the programs type and print them, whatever the
// machine's locale: "dd/mm/yyyy", "dd/mm", "hh:mm:ss", "MM/YYYY" and the
// two-digit-year month "MM/YY". Parsing is strict: a text that is not a real
// calendar date (31/02/2010) gives an invalid QDate.
//
// Two-digit years are widened by a pivot: years at or above the pivot belong to
// the 1900s, years below it to the 2000s. The rules differ from place to place,
// so each caller names its pivot:
//   - kPivotCompetence (50): competences "MM/YY" and everything derived from
//     them (first and last day, next and previous competence, four-digit year):
//     50..99 -> 1950..1999, 00..49 -> 2000..2049.
//   - kPivotShortDate (51): a date typed "DD/MM/YY" that is widened before use,
//     and the competence of the unemployment-fund file header:
//     00..50 -> 2000..2050, 51..99 -> 1951..1999.
//   - kPivotAlways2000 (100): the exercise folder built as "20" + the two
//     digits: every two-digit year is 20yy.
// shiftIntoYears() is the separate repair that moves a whole date by one
// century into 1950..2050.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <compare>
#include <optional>

namespace platform::text {

/// A calendar month: year and month 1..12.
struct YearMonth {
    int year = 0;
    int month = 0;

    bool isValid() const { return month >= 1 && month <= 12 && year >= 1 && year <= 9999; }
    QDate firstDay() const { return QDate(year, month, 1); }
    QDate lastDay() const { return QDate(year, month, 1).addMonths(1).addDays(-1); }
    friend auto operator<=>(const YearMonth &, const YearMonth &) = default;
};

class BrDate {
public:
    static constexpr int kPivotCompetence = 50;
    static constexpr int kPivotShortDate = 51;
    static constexpr int kPivotAlways2000 = 100;

    /// 1900 + `twoDigitYear` when it is at least `pivot`, else 2000 + it.
    /// `twoDigitYear` outside 0..99 gives 0.
    static int expandYear(int twoDigitYear, int pivot);

    /// "dd/mm/yyyy" (day and month of one or two digits, year of four digits,
    /// blanks around allowed). Invalid QDate when malformed or not a real date.
    static QDate parseDate(QStringView text);
    /// "dd/mm/yy" or "dd/mm/yyyy": a two-digit year is widened with `pivot`.
    static QDate parseDate(QStringView text, int pivot);
    /// "dd/mm/yyyy"; empty for an invalid date.
    static QString formatDate(QDate date);

    /// "dd/mm" of the given year; invalid QDate when malformed or not a real date
    /// in that year (29/02 of a common year).
    static QDate parseDayMonth(QStringView text, int year);
    /// "dd/mm"; empty for an invalid date.
    static QString formatDayMonth(QDate date);

    /// "hh:mm:ss" or "hh:mm"; invalid QTime when malformed or out of range.
    static QTime parseTime(QStringView text);
    /// "hh:mm:ss" (24 hours); empty for an invalid time.
    static QString formatTime(QTime time);
    /// "dd/mm/yyyy hh:mm:ss"; empty for an invalid date-time.
    static QString formatDateTime(const QDateTime &dateTime);

    /// "MM/YYYY"; nothing when malformed or the month is not 01..12.
    static std::optional<YearMonth> parseMonthYear(QStringView text);
    /// "MM/YYYY"; empty when invalid.
    static QString formatMonthYear(YearMonth month);

    /// Competence "MM/YY": exactly five characters, month 01..12, "/" third,
    /// two digits of year widened with `pivot`. Nothing when malformed.
    static std::optional<YearMonth> parseCompetence(QStringView text, int pivot = kPivotCompetence);
    /// "MM/YY" (the last two digits of the year); empty when invalid.
    static QString formatCompetence(YearMonth month);

    /// Moves a date by one century into minYear..maxYear: a year below minYear
    /// gains 100, a year above maxYear loses 100, once; day and month kept
    /// (29/02 falls to 28/02 when the new year has none).
    static QDate shiftIntoYears(QDate date, int minYear = 1950, int maxYear = 2050);

    /// "09 de Dezembro de 2010": two-digit day, month name with a capital,
    /// four-digit year. Empty for an invalid date.
    static QString dateInWords(QDate date);
    /// The message for a typed text that is no date: "'31/02/2011' não é uma data válida.".
    static QString notADateMessage(const QString &typed);
};

} // namespace platform::text
