// Currency: parsing of plain and Brazilian text, the three rounding rules and
// the plain text form.
#include "platform/plain/currency.h"

#include <gtest/gtest.h>

#include <limits>

using platform::text::Currency;

namespace {

struct ParseCase {
    const char *name;
    std::string_view text;
    std::optional<std::int64_t> raw;
};

class CurrencyParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(CurrencyParseTest, ReadsTextAsTenThousandths)
{
    const auto parsed = Currency::parse(GetParam().text);
    ASSERT_EQ(parsed.has_value(), GetParam().raw.has_value()) << GetParam().text;
    if (parsed) {
        EXPECT_EQ(parsed->raw(), *GetParam().raw);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, CurrencyParseTest, testing::Values(
    ParseCase{"PlainDot", "1234.5678", 12345678},
    ParseCase{"NegativeFraction", "-0.5", -5000},
    ParseCase{"BrazilianGrouped", "1.234,56", 12345600},
    ParseCase{"BrazilianMillions", "-1.234.567,89", -12345678900},
    ParseCase{"BrazilianUngrouped", "1234,56", 12345600},
    ParseCase{"WholeNumber", "42", 420000},
    ParseCase{"LeadingPlusAndBlanks", "  +7,5 ", 75000},
    ParseCase{"FifthDecimalRoundsUp", "0.00005", 1},
    ParseCase{"FifthDecimalBelowHalf", "0.00004999", 0},
    ParseCase{"NegativeFifthDecimalAwayFromZero", "-0,00005", -1},
    ParseCase{"NoWholePart", ",5", 5000},
    ParseCase{"Blank", "   ", std::nullopt},
    ParseCase{"Empty", "", std::nullopt},
    ParseCase{"OnlySign", "-", std::nullopt},
    ParseCase{"OnlyComma", ",", std::nullopt},
    ParseCase{"Letters", "12a,00", std::nullopt},
    ParseCase{"TwoCommas", "1,2,3", std::nullopt},
    ParseCase{"BadGroup", "1.23,00", std::nullopt},
    ParseCase{"GroupTooLong", "1.2345,00", std::nullopt},
    ParseCase{"DotBeforeDigits", ".123,00", std::nullopt},
    ParseCase{"TwoDotsPlain", "1.2.3", std::nullopt},
    ParseCase{"Overflow", "99999999999999999999", std::nullopt},
    ParseCase{"LargestUnits", "922337203685477", 9223372036854770000}),
    [](const auto &info) { return std::string(info.param.name); });

struct RoundCase {
    const char *name;
    std::int64_t raw;
    int decimals;
    std::int64_t halfEven;
    std::int64_t halfUp;
    std::int64_t truncated;
};

class CurrencyRoundTest : public testing::TestWithParam<RoundCase> {};

TEST_P(CurrencyRoundTest, EachRuleRoundsItsOwnWay)
{
    const auto &c = GetParam();
    const Currency v = Currency::fromRaw(c.raw);
    EXPECT_EQ(v.roundedHalfEven(c.decimals).raw(), c.halfEven);
    EXPECT_EQ(v.roundedHalfUp(c.decimals).raw(), c.halfUp);
    EXPECT_EQ(v.truncated(c.decimals).raw(), c.truncated);
}

INSTANTIATE_TEST_SUITE_P(Rows, CurrencyRoundTest, testing::Values(
    RoundCase{"HalfCentToEvenDown", 1250, 2, 1200, 1300, 1200},        // 0,125
    RoundCase{"HalfCentToEvenUp", 1350, 2, 1400, 1400, 1300},          // 0,135
    RoundCase{"AboveHalf", 1251, 2, 1300, 1300, 1200},
    RoundCase{"NegativeHalfMirrors", -1250, 2, -1200, -1300, -1200},
    RoundCase{"NegativeHalfOdd", -1350, 2, -1400, -1400, -1300},
    RoundCase{"WholeHalfEven", 25000, 0, 20000, 30000, 20000},         // 2,5
    RoundCase{"WholeHalfOdd", 35000, 0, 40000, 40000, 30000},          // 3,5
    RoundCase{"OneDecimal", 12500, 1, 12000, 13000, 12000},            // 1,25
    RoundCase{"ThreeDecimals", 5, 3, 0, 10, 0},                        // 0,0005
    RoundCase{"FourDecimalsUnchanged", 12345, 4, 12345, 12345, 12345},
    RoundCase{"CarryIntoUnits", 99950, 2, 100000, 100000, 99900}),     // 9,995
    [](const auto &info) { return std::string(info.param.name); });

TEST(CurrencyRoundTest, ExtremesSaturateInsteadOfWrapping)
{
    const auto max = Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
    const auto min = Currency::fromRaw(std::numeric_limits<std::int64_t>::min());
    EXPECT_LE(max.roundedHalfUp(0).raw(), std::numeric_limits<std::int64_t>::max());
    EXPECT_GT(max.roundedHalfUp(0).raw(), 0);
    EXPECT_LT(min.roundedHalfUp(0).raw(), 0);
    EXPECT_EQ(min.roundedHalfEven(4), min);
    EXPECT_EQ(min.truncated(2).raw() % 100, 0);
}

TEST(CurrencyRoundTest, DecimalsOutsideRangeAreClamped)
{
    const Currency v = Currency::fromRaw(12345);
    EXPECT_EQ(v.roundedHalfEven(9), v);
    EXPECT_EQ(v.roundedHalfEven(-3), v.roundedHalfEven(0));
}

struct PlainCase {
    const char *name;
    std::int64_t raw;
    int decimals;
    const char *text;
};

class CurrencyPlainTest : public testing::TestWithParam<PlainCase> {};

TEST_P(CurrencyPlainTest, WritesDotAndExactDecimals)
{
    EXPECT_EQ(Currency::fromRaw(GetParam().raw).toPlainString(GetParam().decimals), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Rows, CurrencyPlainTest, testing::Values(
    PlainCase{"TwoDecimals", 12345600, 2, "1234.56"},
    PlainCase{"HalfEven", 1250, 2, "0.12"},
    PlainCase{"NegativeBelowOne", -5000, 2, "-0.50"},
    PlainCase{"NoDecimals", 25000, 0, "2"},
    PlainCase{"FourDecimals", 1, 4, "0.0001"},
    PlainCase{"RoundsToZeroWithoutMinus", -40, 2, "0.00"},
    PlainCase{"MostNegative", std::numeric_limits<std::int64_t>::min(), 4, "-922337203685477.5808"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CurrencyTest, HoldsOnlyAmountsInsideTheType)
{
    EXPECT_TRUE(Currency::holds(0.0));
    EXPECT_TRUE(Currency::holds(922337203685477.0));
    EXPECT_TRUE(Currency::holds(-922337203685477.0));
    EXPECT_TRUE(Currency::holds(Currency::fromRaw(std::numeric_limits<std::int64_t>::max()).toDouble()));
    EXPECT_TRUE(Currency::holds(Currency::fromRaw(std::numeric_limits<std::int64_t>::min()).toDouble()));
    EXPECT_FALSE(Currency::holds(922337203685478.0));
    EXPECT_FALSE(Currency::holds(1e15));
    EXPECT_FALSE(Currency::holds(-1e15));
    EXPECT_FALSE(Currency::holds(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(Currency::holds(std::numeric_limits<double>::quiet_NaN()));
}

TEST(CurrencyTest, FromDoubleRoundsAtFourthDecimal)
{
    EXPECT_EQ(Currency::fromDouble(1.23456).raw(), 12346);
    EXPECT_EQ(Currency::fromDouble(-1.5).raw(), -15000);
}

TEST(CurrencyTest, FromDoubleHalfEvenSendsExactHalvesToEven)
{
    // 1,03125 and 1,03135 are ten-thousandths and a half; 1,03125 is exact in binary.
    EXPECT_EQ(Currency::fromDouble(1.03125).raw(), 10313);
    EXPECT_EQ(Currency::fromDoubleHalfEven(1.03125).raw(), 10312);
    EXPECT_EQ(Currency::fromDoubleHalfEven(-1.03125).raw(), -10312);
    EXPECT_EQ(Currency::fromDoubleHalfEven(1234.56789).raw(), 12345679);
    EXPECT_EQ(Currency::fromDoubleHalfEven(-0.3).raw(), -3000);
}

} // namespace
