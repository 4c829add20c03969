// The arithmetic of the calculator dialog, apart from its window: an
// immediate-execution pocket calculator (each operator applies the one before it,
// so 2 + 3 × 4 = gives 20) with digits, the decimal comma, + − × ÷, = and C.
// The display uses the Brazilian form (decimal comma, no grouping).
#pragma once

#include <QString>

#include <optional>

namespace platform::ui {

class Calculator {
public:
    enum class Key {
        Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
        Comma, Add, Subtract, Multiply, Divide, Equals, Clear,
    };

    /// Most digits an entry takes; more are ignored.
    static constexpr int kMaxDigits = 15;

    /// The key for a typed character ('0'-'9', ',' or '.', '+', '-', '*', 'x', '/',
    /// '=', 'c' or 'C'); nothing for any other.
    static std::optional<Key> keyFor(QChar ch);

    void press(Key key);
    /// Presses the keys of `keys` in order, skipping characters that are no key.
    void type(const QString &keys);

    /// What the display shows: the entry as typed ("12,"), or the last result
    /// ("20", "0,5"); "Erro" after a division by zero, until C or a digit.
    QString display() const;
    /// The value on the display; nothing after an error.
    std::optional<double> value() const;
    bool hasError() const { return m_error; }
    /// Ends a pending operation as = does and gives the result (what OK confirms).
    std::optional<double> finish();

private:
    enum class Op { None, Add, Subtract, Multiply, Divide };
    void digit(int d);
    void comma();
    void operation(Op op);
    void equals();
    void apply(double operand);
    double entryValue() const;

    double m_accumulator = 0;
    double m_result = 0;       // what the display shows when not entering
    Op m_pending = Op::None;
    QString m_entry;           // digits as typed, with a comma
    bool m_entering = false;
    bool m_error = false;
};

} // namespace platform::ui
