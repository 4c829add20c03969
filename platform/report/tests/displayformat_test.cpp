// Printed value formats: number masks with Brazilian separators, dates, edit masks.
#include "platform/report/displayformat.h"

#include "platform/text/brformat.h"

#include <QDate>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

using namespace platform::report;
using platform::text::Currency;

namespace {

struct NumberCase {
    const char *name;
    double value;
    const char16_t *mask;
    const char16_t *expected;
};
void PrintTo(const NumberCase &c, std::ostream *os) { *os << c.name; }


class FormatNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(FormatNumberTest, PrintsWithBrazilianSeparators)
{
    const NumberCase &c = GetParam();
    EXPECT_EQ(formatNumber(c.value, QStringView(c.mask)), QString::fromUtf16(c.expected));
}

const NumberCase kNumbers[] = {
    {"Grouped", 1234567.891, u"#,##0.00", u"1.234.567,89"},
    {"GroupedSmall", 12.5, u"#,##0.00", u"12,50"},
    {"ZeroWithForcedDigit", 0.0, u"#,##0.00", u"0,00"},
    {"NegativeGrouped", -1234.5, u"#,##0.00", u"-1.234,50"},
    {"HalfAwayFromZero", 2.675, u"0.00", u"2,68"},
    {"NegativeHalfAwayFromZero", -2.675, u"0.00", u"-2,68"},
    {"CarryIntoUnits", 9.995, u"0.00", u"10,00"},
    {"CarryIntoThousands", 999.999, u"#,##0.00", u"1.000,00"},
    {"NegativeRoundsToZeroLosesSign", -0.001, u"0.00", u"0,00"},
    {"OptionalDecimals", 1.5, u"0.00###", u"1,50"},
    {"OptionalDecimalsUsed", 1.23456, u"0.00###", u"1,23456"},
    {"OptionalDecimalsCut", 1.234567, u"0.00###", u"1,23457"},
    {"ManyOptionalDecimals", 12.0, u"0.#######", u"12"},
    {"ManyOptionalDecimalsUsed", 10.125, u"0.#######", u"10,125"},
    {"ThreeDecimals", 3.0, u"0.000", u"3,000"},
    {"ZeroSection", 0.0, u"###,##0.00;;0.00", u"0,00"},
    {"EmptyNegativeSectionUsesFirst", -5.0, u"###,##0.00;;0.00", u"-5,00"},
    {"OptionalIntegerDigits", 0.5, u"##0.00", u"0,50"},
    {"NegativeSection", -3.0, u"0.00;(0.00)", u"(3,00)"},
    {"ZeroSectionText", 0.0, u"0.00;-0.00;\"zero\"", u"zero"},
    {"PrefixAndSuffix", 7.0, u"\"R$ \"0.00\" un\"", u"R$ 7,00 un"},
    {"NoMaskShortest", 1234.5, u"", u"1234,5"},
    {"NoMaskInteger", 42.0, u"", u"42"},
    {"NoDecimalsRounds", 2.5, u"0", u"3"},
    {"PaddedInteger", 7.0, u"0000", u"0007"},
};

INSTANTIATE_TEST_SUITE_P(Masks, FormatNumberTest, testing::ValuesIn(kNumbers),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(FormatCurrencyTest, UsesExactFourDecimalValue)
{
    EXPECT_EQ(formatCurrency(Currency::fromRaw(12345), u"0.00"), QStringLiteral("1,23"));
    EXPECT_EQ(formatCurrency(Currency::fromRaw(12350), u"0.00"), QStringLiteral("1,24"));
    EXPECT_EQ(formatCurrency(Currency::fromRaw(-12350), u"#,##0.00"), QStringLiteral("-1,24"));
    EXPECT_EQ(formatCurrency(Currency::fromRaw(123456789012345), u"#,##0.00"), QStringLiteral("12.345.678.901,23"));
    EXPECT_EQ(formatCurrency(Currency::fromRaw(100000), u"0.#######"), QStringLiteral("10"));
    EXPECT_EQ(formatCurrency(Currency::fromRaw(100001), u"0.#######"), QStringLiteral("10,0001"));
}

// The amounts' usual masks are written by a short way of their own: it must give the
// general mask formatting's text for every amount, at the rounding edges, the signs
// and the ends of the range.
TEST(FormatCurrencyTest, UsualMasksMatchTheGeneralFormatting)
{
    std::vector<std::int64_t> raws = {0, 1, 49, 50, 51, 99, 100, 149, 150, 9949, 9950, 99999, 999950, 1000000,
                                      123456789, 999999950, 123456789012345, std::numeric_limits<std::int64_t>::max(),
                                      std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min() + 1};
    for (std::int64_t r = 1; r < std::numeric_limits<std::int64_t>::max() / 8; r = r * 7 + 13)
        raws.push_back(r);
    const size_t n = raws.size();
    for (size_t i = 0; i < n; ++i)
        if (raws[i] != std::numeric_limits<std::int64_t>::min())
            raws.push_back(-raws[i]);
    for (const char16_t *mask : {u"0.00", u"#,##0.00"})
        for (std::int64_t r : raws) {
            const Currency v = Currency::fromRaw(r);
            EXPECT_EQ(formatCurrency(v, mask),
                      platform::text::BrFormat::format(v, mask, platform::text::BrFormat::Rounding::HalfAwayFromZero))
                << r << " " << QString::fromUtf16(mask).toStdString();
        }
    EXPECT_EQ(formatCurrency(Currency::fromRaw(-49), u"0.00"), QStringLiteral("0,00"));
    EXPECT_EQ(formatCurrency(Currency::fromRaw(-12345678), u"#,##0.00"), QStringLiteral("-1.234,57"));
}

TEST(FormatValueTest, ChoosesByValueType)
{
    EXPECT_EQ(formatValue(QVariant()), QString());
    EXPECT_EQ(formatValue(QVariant(QMetaType::fromType<double>())), QString());
    EXPECT_EQ(formatValue(QDate(2009, 3, 7)), QStringLiteral("07/03/2009"));
    EXPECT_EQ(formatValue(QDate(2009, 3, 7), u"mm/yyyy"), QStringLiteral("03/2009"));
    EXPECT_EQ(formatValue(QTime(8, 5, 9)), QStringLiteral("08:05:09"));
    EXPECT_EQ(formatValue(QDateTime(QDate(2009, 3, 7), QTime(14, 30)), u"dd/mm/yyyy hh:nn"),
              QStringLiteral("07/03/2009 14:30"));
    EXPECT_EQ(formatValue(1500.0, u"#,##0.00"), QStringLiteral("1.500,00"));
    EXPECT_EQ(formatValue(QVariant(1500), u"#,##0.00"), QStringLiteral("1.500,00"));
    EXPECT_EQ(formatValue(QVariant::fromValue(Currency::fromRaw(15000)), u"0.00"), QStringLiteral("1,50"));
    EXPECT_EQ(formatValue(QStringLiteral("Texto")), QStringLiteral("Texto"));
}

struct MaskCase {
    const char *name;
    const char16_t *text;
    const char16_t *mask;
    const char16_t *expected;
};
void PrintTo(const MaskCase &c, std::ostream *os) { *os << c.name; }


class EditMaskTest : public testing::TestWithParam<MaskCase> {};

TEST_P(EditMaskTest, InsertsLiterals)
{
    const MaskCase &c = GetParam();
    EXPECT_EQ(applyEditMask(QString::fromUtf16(c.text), QStringView(c.mask)), QString::fromUtf16(c.expected));
}

const MaskCase kMasks[] = {
    {"Cnpj", u"12345678000195", u"99.999.999/9999-99;0;_", u"12.345.678/0001-95"},
    {"ShortTextStopsAtEnd", u"1234", u"99.999.999/9999-99", u"12.34"},
    {"Empty", u"", u"99.999.999/9999-99", u""},
    {"LongerTextKept", u"12345", u"99-9", u"12-345"},
    {"LiteralsAlreadyStored", u"110.101-5", u"999.999-9;1;_", u"110.101-5"},
    {"CaseMarkers", u"sp", u">LL;1;_", u"SP"},
    {"LeadingBlanksMarker", u"01022010", u"!99/99/0000;1;_", u"01/02/2010"},
};

INSTANTIATE_TEST_SUITE_P(Masks, EditMaskTest, testing::ValuesIn(kMasks),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
