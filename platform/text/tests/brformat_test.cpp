// Brazilian number formats: fixed decimals, the currency format with
// parentheses, FormatFloat style masks, shortest form, parsing, and the
// Portuguese month and day names.
#include "platform/text/brformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::text::BrFormat;
using platform::text::Currency;

namespace {

Currency money(std::string_view text)
{
    return *Currency::parse(text);
}

TEST(BrFormatNamesTest, MonthsAndDays)
{
    EXPECT_EQ(BrFormat::monthName(3), QStringLiteral("Março"));
    EXPECT_EQ(BrFormat::monthName(12), QStringLiteral("Dezembro"));
    EXPECT_EQ(BrFormat::shortMonthName(2), QStringLiteral("Fev"));
    EXPECT_EQ(BrFormat::shortMonthName(8), QStringLiteral("Ago"));
    EXPECT_TRUE(BrFormat::monthName(0).isEmpty());
    EXPECT_TRUE(BrFormat::monthName(13).isEmpty());
    EXPECT_EQ(BrFormat::dayName(Qt::Sunday), QStringLiteral("Domingo"));
    EXPECT_EQ(BrFormat::dayName(Qt::Tuesday), QStringLiteral("Terça"));
    EXPECT_EQ(BrFormat::shortDayName(Qt::Saturday), QStringLiteral("Sáb"));
    EXPECT_EQ(BrFormat::shortDayName(Qt::Monday), QStringLiteral("Seg"));
    EXPECT_TRUE(BrFormat::dayName(8).isEmpty());
}

struct CurrencyCase {
    const char *name;
    std::string_view value;
    int decimals;
    const char16_t *number;
    const char16_t *currency;
};

class BrFormatCurrencyTest : public testing::TestWithParam<CurrencyCase> {};

TEST_P(BrFormatCurrencyTest, NumberAndCurrencyFormats)
{
    const auto &c = GetParam();
    EXPECT_EQ(BrFormat::number(money(c.value), c.decimals), QString::fromUtf16(c.number));
    EXPECT_EQ(BrFormat::currency(money(c.value)), QString::fromUtf16(c.currency));
}

INSTANTIATE_TEST_SUITE_P(Rows, BrFormatCurrencyTest, testing::Values(
    CurrencyCase{"Thousands", "1234.56", 2, u"1.234,56", u"1.234,56"},
    CurrencyCase{"Millions", "1234567.8", 2, u"1.234.567,80", u"1.234.567,80"},
    CurrencyCase{"Negative", "-1234.56", 2, u"-1.234,56", u"(1.234,56)"},
    CurrencyCase{"BelowOne", "0.5", 2, u"0,50", u"0,50"},
    CurrencyCase{"Zero", "0", 2, u"0,00", u"0,00"},
    CurrencyCase{"HalfCentEven", "0.125", 2, u"0,12", u"0,12"},
    CurrencyCase{"NegativeRoundsToZero", "-0.004", 2, u"0,00", u"0,00"},
    CurrencyCase{"NoDecimals", "999.5", 0, u"1.000", u"999,50"},
    CurrencyCase{"FourDecimals", "1.2345", 4, u"1,2345", u"1,23"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BrFormatCurrencyTest, RoundingRuleIsChosenByTheCaller)
{
    EXPECT_EQ(BrFormat::number(money("0.125"), 2, BrFormat::Rounding::HalfAwayFromZero), QStringLiteral("0,13"));
    EXPECT_EQ(BrFormat::number(money("-0.125"), 2, BrFormat::Rounding::HalfAwayFromZero), QStringLiteral("-0,13"));
    EXPECT_EQ(BrFormat::currency(money("-0.125"), BrFormat::Rounding::HalfAwayFromZero), QStringLiteral("(0,13)"));
}

struct MaskCase {
    const char *name;
    double value;
    const char16_t *mask;
    const char16_t *expected;
};

class BrFormatMaskTest : public testing::TestWithParam<MaskCase> {};

TEST_P(BrFormatMaskTest, FormatsDoubleLikeFormatFloat)
{
    const auto &c = GetParam();
    EXPECT_EQ(BrFormat::format(c.value, QStringView(c.mask)), QString::fromUtf16(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Rows, BrFormatMaskTest, testing::Values(
    MaskCase{"Grouped", 1234567.891, u"#,##0.00", u"1.234.567,89"},
    MaskCase{"GroupedLong", 1234.5, u"#,###,##0.00", u"1.234,50"},
    MaskCase{"Plain", 1234.5, u"0.00", u"1234,50"},
    MaskCase{"FourDecimals", 0.12345, u"0.0000", u"0,1235"},
    MaskCase{"DecimalBinaryNeighbour", 1.005, u"0.00", u"1,01"},
    MaskCase{"HalfAwayFromZero", 0.125, u"0.00", u"0,13"},
    MaskCase{"NegativeHalf", -2.5, u"0", u"-3"},
    MaskCase{"NegativeUsesFirstSection", -1234.5, u"###,##0.00;;0.00", u"-1.234,50"},
    MaskCase{"ZeroSection", 0.0, u"###,##0.00;;0.00", u"0,00"},
    MaskCase{"ZeroWithoutLeadingDigit", 0.0, u"###,##0.00", u"0,00"},
    MaskCase{"OptionalWholeDigit", 0.5, u"#.##", u",5"},
    MaskCase{"OptionalDecimals", 1.5, u"0.00###", u"1,50"},
    MaskCase{"OptionalDecimalsUsed", 1.23456, u"0.00###", u"1,23456"},
    MaskCase{"OptionalDecimalsRounded", 1.2345678, u"0.00###", u"1,23457"},
    MaskCase{"ManyOptional", 12.5, u"0.#######", u"12,5"},
    MaskCase{"WholeOnly", 12.0, u"0.#######", u"12"},
    MaskCase{"ZeroPadded", 42.0, u"00000", u"00042"},
    MaskCase{"NegativeSection", -5.0, u"0.00;(0.00)", u"(5,00)"},
    MaskCase{"NegativeSectionRoundsToZero", -0.001, u"0.00;(0.00)", u"0,00"},
    MaskCase{"Literals", 15.0, u"'R$ '#,##0.00' ok'", u"R$ 15,00 ok"},
    MaskCase{"PercentLiteral", 7.5, u"0.00%", u"7,50%"},
    MaskCase{"GroupingNoDecimals", 1000000.0, u"#,##0", u"1.000.000"},
    MaskCase{"ThreeDecimals", 2.0005, u"0.000", u"2,001"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BrFormatMaskTest, CurrencyMasksUseTheExactValue)
{
    EXPECT_EQ(BrFormat::format(money("1234.565"), u"#,##0.00"), QStringLiteral("1.234,56"));
    EXPECT_EQ(BrFormat::format(money("1234.565"), u"#,##0.00", BrFormat::Rounding::HalfAwayFromZero),
              QStringLiteral("1.234,57"));
    EXPECT_EQ(BrFormat::format(money("0.5"), u"0.#######"), QStringLiteral("0,5"));
    EXPECT_EQ(BrFormat::format(money("-3"), u"##0.0000"), QStringLiteral("-3,0000"));
}

TEST(BrFormatMaskTest, NonFiniteDoublesDoNotCrash)
{
    EXPECT_EQ(BrFormat::format(std::numeric_limits<double>::quiet_NaN(), u"0.00"), QStringLiteral("NAN"));
    EXPECT_EQ(BrFormat::number(-std::numeric_limits<double>::infinity()), QStringLiteral("-INF"));
}

TEST(BrFormatMaskTest, HugeDoublesKeepEveryWholeDigit)
{
    EXPECT_EQ(BrFormat::format(1e20, u"#,##0"), QStringLiteral("100.000.000.000.000.000.000"));
}

TEST(BrFormatShortestTest, DropsTrailingZeros)
{
    EXPECT_EQ(BrFormat::shortest(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(BrFormat::shortest(10.0), QStringLiteral("10"));
    EXPECT_EQ(BrFormat::shortest(-0.25), QStringLiteral("-0,25"));
    EXPECT_EQ(BrFormat::shortest(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(BrFormat::shortest(money("1500")), QStringLiteral("1500"));
    EXPECT_EQ(BrFormat::shortest(money("0.0001")), QStringLiteral("0,0001"));
    EXPECT_EQ(BrFormat::shortest(money("-12.3400")), QStringLiteral("-12,34"));
}

struct ParseCase {
    const char *name;
    const char16_t *text;
    std::optional<double> value;
};

class BrFormatParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(BrFormatParseTest, ReadsBrazilianNumbers)
{
    const auto parsed = BrFormat::parseDouble(QStringView(GetParam().text));
    ASSERT_EQ(parsed.has_value(), GetParam().value.has_value());
    if (parsed) {
        EXPECT_DOUBLE_EQ(*parsed, *GetParam().value);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, BrFormatParseTest, testing::Values(
    ParseCase{"Grouped", u"1.234,56", 1234.56},
    ParseCase{"Ungrouped", u"1234,56", 1234.56},
    ParseCase{"DotsAreThousands", u"1.000", 1000.0},
    ParseCase{"Negative", u" -0,5 ", -0.5},
    ParseCase{"Whole", u"42", 42.0},
    ParseCase{"DecimalDotRejected", u"12.5", std::nullopt},
    ParseCase{"BadGroup", u"1.23,4", std::nullopt},
    ParseCase{"Empty", u"", std::nullopt},
    ParseCase{"Letters", u"1,2x", std::nullopt},
    ParseCase{"TwoCommas", u"1,2,3", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BrFormatParseTest, CurrencyIsExact)
{
    EXPECT_EQ(BrFormat::parseCurrency(u"1.234,56"), money("1234.56"));
    EXPECT_EQ(BrFormat::parseCurrency(u"1.000"), money("1000"));
    EXPECT_EQ(BrFormat::parseCurrency(u"0,123456"), money("0.1235"));
    EXPECT_FALSE(BrFormat::parseCurrency(u"12.5").has_value());
}

} // namespace
