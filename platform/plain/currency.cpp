// Currency arithmetic on the raw count of ten-thousandths: parsing of plain and
// Brazilian text, the rounding rules and the plain text form. Everything is
// integer arithmetic; no double takes part.
#include "platform/plain/currency.h"

#include <cmath>
#include <limits>

namespace platform::text {

namespace {

constexpr std::int64_t kPowers[] = {1, 10, 100, 1000, 10000};

int clampDecimals(int decimals)
{
    return decimals < 0 ? 0 : (decimals > 4 ? 4 : decimals);
}

enum class RoundMode { HalfEven, HalfUp, TowardZero };

// Rounds the magnitude so that negative amounts mirror positive ones; works on
// unsigned values so the most negative raw amount cannot overflow.
std::int64_t roundRaw(std::int64_t raw, int decimals, RoundMode mode)
{
    const std::uint64_t step = static_cast<std::uint64_t>(kPowers[4 - clampDecimals(decimals)]);
    if (step == 1)
        return raw;
    const bool negative = raw < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    std::uint64_t quotient = magnitude / step;
    const std::uint64_t rest = magnitude % step;
    switch (mode) {
    case RoundMode::HalfEven:
        if (rest * 2 > step || (rest * 2 == step && (quotient & 1U)))
            ++quotient;
        break;
    case RoundMode::HalfUp:
        if (rest * 2 >= step)
            ++quotient;
        break;
    case RoundMode::TowardZero:
        break;
    }
    const std::uint64_t result = quotient * step;
    // A result beyond the range saturates instead of wrapping around.
    if (!negative)
        return result > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
            ? std::numeric_limits<std::int64_t>::max() / static_cast<std::int64_t>(step) * static_cast<std::int64_t>(step)
            : static_cast<std::int64_t>(result);
    if (result > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return result == static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1
            ? std::numeric_limits<std::int64_t>::min()
            : std::numeric_limits<std::int64_t>::min() / static_cast<std::int64_t>(step) * static_cast<std::int64_t>(step);
    return -static_cast<std::int64_t>(result);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::optional<Currency> Currency::parse(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;

    bool negative = false;
    if (text.front() == '-' || text.front() == '+') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    // A comma makes it the Brazilian form: the comma is the decimal mark and
    // dots only group the integer part by thousands.
    const bool brazilian = text.find(',') != std::string_view::npos;
    const char decimalMark = brazilian ? ',' : '.';
    const std::size_t markPos = text.find(decimalMark);
    std::string_view integerPart = text.substr(0, markPos);
    std::string_view fraction = markPos == std::string_view::npos ? std::string_view{} : text.substr(markPos + 1);
    if (markPos != std::string_view::npos && fraction.empty() && integerPart.empty())
        return std::nullopt;
    if (integerPart.empty() && fraction.empty())
        return std::nullopt;

    // Integer digits; in the Brazilian form every dot must start a group of three.
    std::uint64_t units = 0;
    int digitsSinceDot = -1;
    bool sawDigit = false;
    for (char c : integerPart) {
        if (isDigit(c)) {
            if (units > (static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) / kScale) / 10)
                return std::nullopt;
            units = units * 10 + static_cast<std::uint64_t>(c - '0');
            sawDigit = true;
            if (digitsSinceDot >= 0)
                ++digitsSinceDot;
        } else if (brazilian && c == '.') {
            if (!sawDigit || (digitsSinceDot >= 0 && digitsSinceDot != 3))
                return std::nullopt;
            digitsSinceDot = 0;
        } else {
            return std::nullopt;
        }
    }
    if (digitsSinceDot >= 0 && digitsSinceDot != 3)
        return std::nullopt;

    std::uint64_t fractional = 0;
    int taken = 0;
    bool roundUp = false;
    for (std::size_t i = 0; i < fraction.size(); ++i) {
        const char c = fraction[i];
        if (!isDigit(c))
            return std::nullopt;
        if (taken < 4) {
            fractional = fractional * 10 + static_cast<std::uint64_t>(c - '0');
            ++taken;
        } else if (taken == 4) {
            roundUp = c >= '5';
            ++taken;
        }
    }
    for (; taken < 4; ++taken)
        fractional *= 10;

    std::uint64_t magnitude = units * kScale + fractional + (roundUp ? 1 : 0);
    if (magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return std::nullopt;
    const auto raw = static_cast<std::int64_t>(magnitude);
    return fromRaw(negative ? -raw : raw);
}

Currency Currency::fromDoubleHalfEven(double value)
{
    // Halves are exact in binary only when value * kScale is exactly .5, so
    // testing the distance to the floor is enough.
    const double scaled = value * kScale;
    const double lower = std::floor(scaled);
    const double diff = scaled - lower;
    double nearest = diff > 0.5 ? lower + 1 : lower;
    if (diff == 0.5)
        nearest = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1;
    return fromRaw(static_cast<std::int64_t>(nearest));
}

Currency Currency::roundedHalfEven(int decimals) const
{
    return fromRaw(roundRaw(m_raw, decimals, RoundMode::HalfEven));
}

Currency Currency::roundedHalfUp(int decimals) const
{
    return fromRaw(roundRaw(m_raw, decimals, RoundMode::HalfUp));
}

Currency Currency::truncated(int decimals) const
{
    return fromRaw(roundRaw(m_raw, decimals, RoundMode::TowardZero));
}

std::string Currency::toPlainString(int decimals) const
{
    decimals = clampDecimals(decimals);
    const std::int64_t rounded = roundRaw(m_raw, decimals, RoundMode::HalfEven);
    const bool negative = rounded < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(rounded) : static_cast<std::uint64_t>(rounded);
    std::string out = std::to_string(magnitude / kScale);
    if (decimals > 0) {
        std::string frac = std::to_string(magnitude % kScale);
        frac.insert(0, 4 - frac.size(), '0');
        out += '.';
        out += frac.substr(0, static_cast<std::size_t>(decimals));
    }
    if (negative)
        out.insert(0, 1, '-');
    return out;
}

} // namespace platform::text
