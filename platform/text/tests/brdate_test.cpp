// Fixed date texts: strict parsing, the two-digit-year pivots, competences,
// day/month, times and the date in words.
#include "platform/text/brdate.h"

#include <gtest/gtest.h>

using platform::text::BrDate;
using platform::text::YearMonth;

namespace {

struct DateCase {
    const char *name;
    const char16_t *text;
    QDate expected;  // invalid when the text must be refused
};

class BrDateParseTest : public testing::TestWithParam<DateCase> {};

TEST_P(BrDateParseTest, ParsesFixedFormStrictly)
{
    EXPECT_EQ(BrDate::parseDate(QStringView(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, BrDateParseTest, testing::Values(
    DateCase{"Plain", u"09/12/2010", QDate(2010, 12, 9)},
    DateCase{"SingleDigits", u"9/1/2010", QDate(2010, 1, 9)},
    DateCase{"Blanks", u" 01/02/2003 ", QDate(2003, 2, 1)},
    DateCase{"LeapDay", u"29/02/2000", QDate(2000, 2, 29)},
    DateCase{"NoLeapCentury", u"29/02/1900", QDate()},
    DateCase{"February31", u"31/02/2010", QDate()},
    DateCase{"April31", u"31/04/2010", QDate()},
    DateCase{"Month13", u"01/13/2010", QDate()},
    DateCase{"DayZero", u"00/01/2010", QDate()},
    DateCase{"TwoDigitYear", u"01/01/10", QDate()},
    DateCase{"MonthFirstIso", u"2010-01-01", QDate()},
    DateCase{"TrailingText", u"01/01/2010x", QDate()},
    DateCase{"Dots", u"01.01.2010", QDate()},
    DateCase{"Empty", u"", QDate()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BrDateFormatTest, AlwaysDayMonthYear)
{
    EXPECT_EQ(BrDate::formatDate(QDate(2010, 12, 9)), QStringLiteral("09/12/2010"));
    EXPECT_EQ(BrDate::formatDate(QDate(999, 1, 2)), QStringLiteral("02/01/0999"));
    EXPECT_TRUE(BrDate::formatDate(QDate()).isEmpty());
    EXPECT_EQ(BrDate::formatDayMonth(QDate(2010, 3, 5)), QStringLiteral("05/03"));
    EXPECT_EQ(BrDate::formatDateTime(QDateTime(QDate(2010, 3, 5), QTime(7, 8, 9))),
              QStringLiteral("05/03/2010 07:08:09"));
}

struct PivotCase {
    const char *name;
    int twoDigitYear;
    int pivot;
    int year;
};

class BrDatePivotTest : public testing::TestWithParam<PivotCase> {};

TEST_P(BrDatePivotTest, EachRuleWidensItsOwnWay)
{
    EXPECT_EQ(BrDate::expandYear(GetParam().twoDigitYear, GetParam().pivot), GetParam().year);
}

INSTANTIATE_TEST_SUITE_P(Rows, BrDatePivotTest, testing::Values(
    PivotCase{"Competence49", 49, BrDate::kPivotCompetence, 2049},
    PivotCase{"Competence50", 50, BrDate::kPivotCompetence, 1950},
    PivotCase{"Competence00", 0, BrDate::kPivotCompetence, 2000},
    PivotCase{"Competence99", 99, BrDate::kPivotCompetence, 1999},
    PivotCase{"ShortDate50", 50, BrDate::kPivotShortDate, 2050},
    PivotCase{"ShortDate51", 51, BrDate::kPivotShortDate, 1951},
    PivotCase{"Always2000", 99, BrDate::kPivotAlways2000, 2099},
    PivotCase{"OutOfRange", 100, BrDate::kPivotCompetence, 0},
    PivotCase{"Negative", -1, BrDate::kPivotCompetence, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BrDatePivotTest, ShortDateTextUsesTheGivenPivot)
{
    EXPECT_EQ(BrDate::parseDate(u"01/01/50", BrDate::kPivotShortDate), QDate(2050, 1, 1));
    EXPECT_EQ(BrDate::parseDate(u"01/01/51", BrDate::kPivotShortDate), QDate(1951, 1, 1));
    EXPECT_EQ(BrDate::parseDate(u"01/01/50", BrDate::kPivotCompetence), QDate(1950, 1, 1));
    EXPECT_EQ(BrDate::parseDate(u"01/01/2051", BrDate::kPivotShortDate), QDate(2051, 1, 1));
    EXPECT_FALSE(BrDate::parseDate(u"01/01/201", BrDate::kPivotShortDate).isValid());
    EXPECT_FALSE(BrDate::parseDate(u"29/02/01", BrDate::kPivotShortDate).isValid());
}

struct CompetenceCase {
    const char *name;
    const char16_t *text;
    std::optional<YearMonth> expected;
};

class BrDateCompetenceTest : public testing::TestWithParam<CompetenceCase> {};

TEST_P(BrDateCompetenceTest, ParsesFiveCharacterCompetence)
{
    EXPECT_EQ(BrDate::parseCompetence(QStringView(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, BrDateCompetenceTest, testing::Values(
    CompetenceCase{"Recent", u"11/10", YearMonth{2010, 11}},
    CompetenceCase{"LastOf2000s", u"05/49", YearMonth{2049, 5}},
    CompetenceCase{"FirstOf1900s", u"05/50", YearMonth{1950, 5}},
    CompetenceCase{"Month13", u"13/10", std::nullopt},
    CompetenceCase{"Month00", u"00/10", std::nullopt},
    CompetenceCase{"Dash", u"12-10", std::nullopt},
    CompetenceCase{"ShortMonth", u"1/10", std::nullopt},
    CompetenceCase{"Letters", u"ab/10", std::nullopt},
    CompetenceCase{"FourDigitYear", u"12/2010", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BrDateCompetenceTest, FormatsAndDerivesDays)
{
    EXPECT_EQ(BrDate::formatCompetence(YearMonth{1999, 3}), QStringLiteral("03/99"));
    EXPECT_EQ(BrDate::formatCompetence(YearMonth{2000, 12}), QStringLiteral("12/00"));
    EXPECT_EQ((YearMonth{2000, 2}).lastDay(), QDate(2000, 2, 29));
    EXPECT_EQ((YearMonth{2010, 2}).lastDay(), QDate(2010, 2, 28));
    EXPECT_EQ((YearMonth{2010, 12}).lastDay(), QDate(2010, 12, 31));
    EXPECT_EQ((YearMonth{2010, 4}).firstDay(), QDate(2010, 4, 1));
}

TEST(BrDateMonthYearTest, ParsesAndFormatsFourDigitYear)
{
    EXPECT_EQ(BrDate::parseMonthYear(u"03/2010"), (YearMonth{2010, 3}));
    EXPECT_FALSE(BrDate::parseMonthYear(u"3/2010").has_value());
    EXPECT_FALSE(BrDate::parseMonthYear(u"13/2010").has_value());
    EXPECT_FALSE(BrDate::parseMonthYear(u"03/10").has_value());
    EXPECT_EQ(BrDate::formatMonthYear(YearMonth{2011, 1}), QStringLiteral("01/2011"));
    EXPECT_TRUE(BrDate::formatMonthYear(YearMonth{2011, 0}).isEmpty());
}

TEST(BrDateDayMonthTest, CompletesWithTheGivenYear)
{
    EXPECT_EQ(BrDate::parseDayMonth(u"29/02", 2008), QDate(2008, 2, 29));
    EXPECT_FALSE(BrDate::parseDayMonth(u"29/02", 2010).isValid());
    EXPECT_FALSE(BrDate::parseDayMonth(u"31/04", 2010).isValid());
    EXPECT_FALSE(BrDate::parseDayMonth(u"12/03/2010", 2010).isValid());
    EXPECT_EQ(BrDate::parseDayMonth(u"1/3", 2010), QDate(2010, 3, 1));
}

TEST(BrDateTimeTest, ParsesAndFormatsTimes)
{
    EXPECT_EQ(BrDate::parseTime(u"07:05:09"), QTime(7, 5, 9));
    EXPECT_EQ(BrDate::parseTime(u"23:59"), QTime(23, 59));
    EXPECT_FALSE(BrDate::parseTime(u"24:00").isValid());
    EXPECT_FALSE(BrDate::parseTime(u"12:60").isValid());
    EXPECT_FALSE(BrDate::parseTime(u"12h30").isValid());
    EXPECT_EQ(BrDate::formatTime(QTime(7, 5, 9)), QStringLiteral("07:05:09"));
}

TEST(BrDateShiftTest, MovesOneCenturyIntoTheWindow)
{
    EXPECT_EQ(BrDate::shiftIntoYears(QDate(1910, 5, 1)), QDate(2010, 5, 1));
    EXPECT_EQ(BrDate::shiftIntoYears(QDate(2051, 5, 1)), QDate(1951, 5, 1));
    EXPECT_EQ(BrDate::shiftIntoYears(QDate(1950, 1, 1)), QDate(1950, 1, 1));
    EXPECT_EQ(BrDate::shiftIntoYears(QDate(2050, 12, 31)), QDate(2050, 12, 31));
    EXPECT_EQ(BrDate::shiftIntoYears(QDate(1600, 2, 29)), QDate(1700, 2, 28));
}

TEST(BrDateWordsTest, DayKeepsItsLeadingZero)
{
    EXPECT_EQ(BrDate::dateInWords(QDate(2010, 12, 9)), QStringLiteral("09 de Dezembro de 2010"));
    EXPECT_EQ(BrDate::dateInWords(QDate(2026, 3, 13)), QStringLiteral("13 de Março de 2026"));
    EXPECT_TRUE(BrDate::dateInWords(QDate()).isEmpty());
}

} // namespace
