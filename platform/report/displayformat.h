// Display formats of printed values, with Brazilian separators (decimal comma,
// dot thousands) whatever the machine's locale.
//
// Number masks use the picture language the layouts are written in: up to three
// sections "positive;negative;zero" split by ';' (an empty or missing section
// falls back to the first); in a section '0' is a digit always printed, '#' a
// digit printed when significant, ',' anywhere before the point asks for
// thousands groups, '.' marks the decimal point; text in quotes and other
// characters before the first or after the last digit print as they are.
// Rounding is half away from zero at the mask's last decimal, on the value's
// decimal form (15 significant digits for a double), so 2.675 prints "2,68";
// a Currency rounds its exact four decimals the same way. The number work is
// the shared Brazilian formatter's (platform/text/brformat.h).
#pragma once

#include "platform/plain/currency.h"

#include <QString>
#include <QStringView>
#include <QVariant>

namespace platform::report {

/// A number through a mask; an empty mask gives the shortest decimal form
/// ("1234,5"). Examples: 1234.5 with "#,##0.00" → "1.234,50"; 0 with
/// "###,##0.00;;0.00" → "0,00"; -3 with "0.00;(0.00)" → "(3,00)".
QString formatNumber(double value, QStringView mask);
QString formatCurrency(text::Currency value, QStringView mask);

/// A value as a printed field shows it: null or invalid → ""; numbers through
/// `mask`; a date → "dd/mm/yyyy" (or `mask` with d, m, y, h, n, s letters,
/// where "nn" are minutes); a time → "hh:nn:ss"; other values as text.
QString formatValue(const QVariant &value, QStringView mask = {});

/// Text through an edit mask such as "99.999.999/9999-99": each of 9 0 # A a L
/// l C c takes the next character of `text`; other characters are inserted
/// literally while characters remain (a literal already at its place in `text`,
/// as in a value stored with its literals, is taken, not repeated); ">" and "<"
/// turn what follows to upper or lower case, "!" is ignored and "\" makes the
/// next character a literal. A mask's trailing ";0;_" part is ignored.
QString applyEditMask(const QString &text, QStringView mask);

} // namespace platform::report
