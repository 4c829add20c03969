// The currency type: a signed 64-bit fixed-point amount with four decimals,
// as money is kept in the tables and computed by the rules. Money is never
// accumulated in floating point; conversions from double round at the fourth
// decimal, halves away from zero.
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

class Currency {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Currency() = default;

    /// From the raw count of ten-thousandths.
    static constexpr Currency fromRaw(std::int64_t raw) { Currency c; c.m_raw = raw; return c; }
    /// From whole units (reais).
    static constexpr Currency fromUnits(std::int64_t units) { return fromRaw(units * kScale); }
    /// True when `value` (in reais) is a finite amount the type can hold.
    static bool holds(double value)
    {
        // 2^63 ten-thousandths is the double nearest to the type's end (the end
        // itself has no exact double): amounts up to it are the type's extremes.
        constexpr double kEnd = 9223372036854775808.0;
        return std::isfinite(value) && std::fabs(value) * kScale <= kEnd;
    }
    /// From a double: nearest ten-thousandth, halves away from zero. `value` must
    /// be one the type holds (see holds()).
    static Currency fromDouble(double value) { return fromRaw(static_cast<std::int64_t>(std::llround(value * kScale))); }
    /// From a double: nearest ten-thousandth, halves to the even neighbour (as a
    /// sum computed in floating point is stored into a currency variable).
    static Currency fromDoubleHalfEven(double value);
    /// Parses "1234.5678", "-0.5", "1.234,56" or "1234,56" (a comma makes it the Brazilian form,
    /// where dots group thousands). Digits past the fourth decimal round half away from zero.
    /// Blank or malformed text gives nothing.
    static std::optional<Currency> parse(std::string_view text);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / kScale; }

    /// Rounded to `decimals` (0..4) places, halves to the even neighbour.
    Currency roundedHalfEven(int decimals = 2) const;
    /// Rounded to `decimals` (0..4) places, halves away from zero.
    Currency roundedHalfUp(int decimals = 2) const;
    /// Cut to `decimals` (0..4) places, toward zero.
    Currency truncated(int decimals = 2) const;

    /// "1234.56" style: a dot, no grouping, exactly `decimals` places (after rounding half even).
    std::string toPlainString(int decimals = 2) const;

    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    constexpr Currency &operator+=(Currency o) { m_raw += o.m_raw; return *this; }
    constexpr Currency &operator-=(Currency o) { m_raw -= o.m_raw; return *this; }
    friend constexpr Currency operator+(Currency a, Currency b) { return a += b; }
    friend constexpr Currency operator-(Currency a, Currency b) { return a -= b; }
    friend constexpr Currency operator*(Currency a, std::int64_t n) { return fromRaw(a.m_raw * n); }
    friend constexpr Currency operator*(std::int64_t n, Currency a) { return fromRaw(a.m_raw * n); }
    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr bool operator==(Currency, Currency) = default;

private:
    std::int64_t m_raw = 0;
};

} // namespace platform::text
