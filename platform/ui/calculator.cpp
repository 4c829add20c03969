// Calculator arithmetic.
#include "platform/ui/calculator.h"

#include "platform/text/brformat.h"

#include <cmath>

namespace platform::ui {

using text::BrFormat;

std::optional<Calculator::Key> Calculator::keyFor(QChar ch)
{
    // Digit0 to Digit9 stand in sequence in Key, so the distance from '0' picks the key: '7' gives
    // Digit0 + 7.
    if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (ch.unicode() - u'0'));
    switch (ch.unicode()) {
    case u',':
    case u'.': return Key::Comma;
    case u'+': return Key::Add;
    case u'-':
    case u'\u2212': return Key::Subtract;
    case u'*':
    case u'x':
    case u'X':
    case u'\u00D7': return Key::Multiply;
    case u'/':
    case u'\u00F7': return Key::Divide;
    case u'=': return Key::Equals;
    case u'c':
    case u'C': return Key::Clear;
    default: return std::nullopt;
    }
}

void Calculator::press(Key key)
{
    switch (key) {
    case Key::Comma: comma(); return;
    case Key::Add: operation(Op::Add); return;
    case Key::Subtract: operation(Op::Subtract); return;
    case Key::Multiply: operation(Op::Multiply); return;
    case Key::Divide: operation(Op::Divide); return;
    case Key::Equals: equals(); return;
    // Replacing the whole object resets the entry, the pending operator and the error at once, so
    // a field added later is covered too.
    case Key::Clear: *this = Calculator(); return;
    default: digit(static_cast<int>(key) - static_cast<int>(Key::Digit0)); return;
    }
}

void Calculator::type(const QString &keys)
{
    for (QChar ch : keys) {
        if (const auto k = keyFor(ch))
            press(*k);
    }
}

QString Calculator::display() const
{
    if (m_error)
        return QStringLiteral("Erro");
    if (m_entering)
        return m_entry;
    return BrFormat::shortest(m_result);
}

std::optional<double> Calculator::value() const
{
    if (m_error)
        return std::nullopt;
    return m_entering ? entryValue() : m_result;
}

// Changes the state as the = key does. A second call finds nothing pending and gives the same
// value.
std::optional<double> Calculator::finish()
{
    equals();
    return value();
}

void Calculator::digit(int d)
{
    if (m_error)
        *this = Calculator();
    if (!m_entering) {
        m_entry.clear();
        m_entering = true;
    }
    // Only digits count towards the limit, so the comma takes no place: "0,5" has two.
    qsizetype digits = 0;
    for (QChar ch : m_entry)
        digits += ch.isDigit() ? 1 : 0;
    if (digits >= kMaxDigits)
        return;
    // A lone zero is replaced, not extended: 0 then 5 gives "5", while "0," keeps its zero.
    if (m_entry == QStringLiteral("0"))
        m_entry.clear();
    m_entry += QChar(u'0' + d);
}

void Calculator::comma()
{
    if (m_error)
        *this = Calculator();
    // A comma that starts an entry stands for "0,".
    if (!m_entering) {
        m_entry = QStringLiteral("0");
        m_entering = true;
    }
    if (!m_entry.contains(QLatin1Char(',')))
        m_entry += QLatin1Char(',');
}

// Applies the waiting operator, then stores the new one. For 2 + 3 × 4 =, the + stores 2, the ×
// adds 3 and shows 5, and the = multiplies by 4 to give 20.
void Calculator::operation(Op op)
{
    if (m_error)
        return;
    if (m_entering) {
        if (m_pending == Op::None)
            m_accumulator = entryValue();
        else
            apply(entryValue());
        m_result = m_accumulator;
        m_entering = false;
    } else if (m_pending == Op::None) {
        // An operator right after = goes on from the result shown.
        m_accumulator = m_result;
    }
    // Two operators in a row: the last one counts.
    m_pending = m_error ? Op::None : op;
}

void Calculator::equals()
{
    if (m_error || m_pending == Op::None) {
        if (m_entering) {
            m_result = entryValue();
            m_entering = false;
        }
        return;
    }
    // With no second operand typed, the number shown serves as one: 5 + = gives 10.
    apply(m_entering ? entryValue() : m_result);
    m_pending = Op::None;
    m_entering = false;
    m_result = m_accumulator;
}

void Calculator::apply(double operand)
{
    switch (m_pending) {
    case Op::Add: m_accumulator += operand; break;
    case Op::Subtract: m_accumulator -= operand; break;
    case Op::Multiply: m_accumulator *= operand; break;
    case Op::Divide:
        // Tested before dividing, so the accumulator keeps its former value and only the error is
        // recorded.
        if (operand == 0) {
            m_error = true;
            m_pending = Op::None;
            m_entering = false;
            return;
        }
        m_accumulator /= operand;
        break;
    case Op::None: m_accumulator = operand; break;
    }
    // A result too large for a double turns infinite and is treated as an error as well.
    if (!std::isfinite(m_accumulator))
        m_error = true;
}

double Calculator::entryValue() const
{
    // An entry may end in its comma, as "12,", which is parsed as "12". Text that does not parse
    // counts as zero.
    QString t = m_entry;
    if (t.endsWith(QLatin1Char(',')))
        t.chop(1);
    return BrFormat::parseDouble(t).value_or(0.0);
}

} // namespace platform::ui
