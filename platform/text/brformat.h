// The Brazilian formats the programs force at start-up, kept in one place and
// independent of the machine's locale: decimal comma, dot for thousands, two
// currency decimals, no currency symbol, negative currency amounts in
// parentheses, Portuguese month and day names. Numbers are formatted from the
// exact Currency value or from doubles, by width/decimals or by a FormatFloat
// style mask ("#,##0.00", "0.00", "0.00###", "###,##0.00;;0.00").
#pragma once

#include "platform/plain/currency.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace platform::text {

class BrFormat {
public:
    static constexpr char16_t kDecimalSeparator = u',';
    static constexpr char16_t kThousandsSeparator = u'.';
    static constexpr char16_t kDateSeparator = u'/';
    static constexpr char16_t kTimeSeparator = u':';
    static constexpr int kCurrencyDecimals = 2;

    /// How a value is brought to the decimals a format shows.
    enum class Rounding {
        HalfEven,          ///< a half goes to the even neighbour (0,125 -> 0,12; 0,135 -> 0,14)
        HalfAwayFromZero,  ///< a half goes up in magnitude (0,125 -> 0,13; -0,125 -> -0,13)
    };

    /// "Janeiro".."Dezembro" for 1..12; empty outside.
    static QString monthName(int month);
    /// "Jan".."Dez" for 1..12; empty outside.
    static QString shortMonthName(int month);
    /// "Segunda".."Domingo" for Qt's day of week 1 (Monday)..7 (Sunday); empty outside.
    static QString dayName(int dayOfWeek);
    /// "Seg".."Dom" for Qt's day of week 1..7; empty outside.
    static QString shortDayName(int dayOfWeek);

    /// Grouped number with exactly `decimals` (0..4) places: "1.234,56", "-0,50".
    static QString number(Currency value, int decimals = kCurrencyDecimals, Rounding rounding = Rounding::HalfEven);
    /// Grouped number with exactly `decimals` (0..15) places; halves away from zero,
    /// judged on the value's 15 significant digits (1,005 -> "1,01").
    static QString number(double value, int decimals = kCurrencyDecimals);
    /// The currency format: no symbol, two decimals, negative amounts in
    /// parentheses: "1.234,56", "(1.234,56)".
    static QString currency(Currency value, Rounding rounding = Rounding::HalfEven);

    /// FormatFloat style mask. Placeholders: '0' (digit always shown), '#' (digit
    /// shown when significant), '.' (the decimal comma goes here), ',' anywhere
    /// in the integer part (group thousands with dots). Up to three sections
    /// split by ';': positive; negative (shown without the minus sign); zero. An
    /// empty or missing negative section uses the first with a minus sign; an
    /// empty or missing zero section uses the first. Text before the first and
    /// after the last placeholder is copied (quoted with ' or " when it holds
    /// placeholder characters). Doubles round halves away from zero on their 15
    /// significant digits; Currency values by `rounding`.
    static QString format(double value, QStringView mask);
    static QString format(Currency value, QStringView mask, Rounding rounding = Rounding::HalfEven);

    /// Shortest text that holds the value: decimal comma, no grouping, no
    /// trailing zeros ("1234,5", "10", "-0,25"). Doubles keep 15 significant
    /// digits and never use an exponent.
    static QString shortest(double value);
    static QString shortest(Currency value);

    /// Reads a Brazilian number: optional sign, digits, dots grouping thousands
    /// (each dot followed by exactly three digits), optional decimal comma and
    /// digits; surrounding blanks allowed. "1.234,56", "1234,5", "-0,5", "1.000".
    /// Anything else gives nothing.
    static std::optional<double> parseDouble(QStringView text);
    /// The same as a Currency value; digits past the fourth decimal round half away from zero.
    static std::optional<Currency> parseCurrency(QStringView text);

    /// The message for a text typed where a whole number was asked:
    /// "'abc' não é um número inteiro válido."
    static QString notAnInteger(QStringView text);
};

} // namespace platform::text
