// Edit masks: stored and shown texts, acceptance and the Qt input-mask notation.
#include "platform/db/editmask.h"
#include "dbfixture.h"

#include <gtest/gtest.h>

using platform::db::EditMask;
using platform::db::fixtures::S;

namespace {

// Checks edit masks as plain text conversions, with no table involved. The table of cases runs
// each mask in both directions, stored to shown and back, and the single tests cover partly filled
// input, acceptance and the translation to Qt's notation.
struct CasoMascara {
    const char *mask;
    const char *stored;
    const char *shown;
};

class EditMaskFormat : public ::testing::TestWithParam<CasoMascara> {};

TEST_P(EditMaskFormat, ShowsTheStoredValueAndStoresItBack)
{
    const CasoMascara &c = GetParam();
    const EditMask mask(S(c.mask));
    EXPECT_EQ(mask.format(S(c.stored)), S(c.shown));
    EXPECT_EQ(mask.toStored(S(c.shown)), S(c.stored));
}

// The second mask part decides whether literals are stored: with 0, 01310100 is shown as
// 01.310-100, while with 1 the dash of 206-2 is stored too.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditMaskFormat,
    ::testing::Values(CasoMascara{"99.999.999/9999-99;0;_", "12345678000190", "12.345.678/0001-90"},
                      CasoMascara{"999.999-9;1;_", "110.101-5", "110.101-5"},
                      CasoMascara{"99.999-999;0;_", "01310100", "01.310-100"},
                      CasoMascara{"999-9;1;_", "206-2", "206-2"},
                      CasoMascara{">a>a;0;_", "SP", "SP"},
                      CasoMascara{"99.99-9/99;1;_", "", ""}));

TEST(EditMask, LiteralsAlreadyStoredAreNotRepeated)
{
    const EditMask mask(S("99.999.999/9999-99;0;_"));
    EXPECT_EQ(mask.format(S("12.345.678/0001-90")), S("12.345.678/0001-90"));
    EXPECT_FALSE(mask.savesLiterals());
    EXPECT_TRUE(EditMask(S("999.999-9;1;_")).savesLiterals());
    // 14 digits plus 4 punctuation characters.
    EXPECT_EQ(mask.length(), 18);
}

TEST(EditMask, BlanksOfAControlAreDroppedAndCaseApplied)
{
    // Both the unfilled positions and the literals go, leaving 0131.
    EXPECT_EQ(EditMask(S("99.999-999;0;_")).toStored(S("01.31_-___")), S("0131"));
    EXPECT_EQ(EditMask(S(">a;1;_")).toStored(S("d")), S("D"));
    // With nothing typed the result is empty, although this mask saves its literals.
    EXPECT_EQ(EditMask(S("999.999-9;1;_")).toStored(S("___.___-_")), QString());
}

TEST(EditMask, AcceptsOnlyWhatTheRequiredPositionsTake)
{
    const EditMask conta(S("999.999-9;1;_"));
    EXPECT_TRUE(conta.accepts(S("110.101-5")));
    EXPECT_TRUE(conta.accepts(S("___.___-_")));  // 9 is optional
    const EditMask data(S("!99/99/0000;1;_"));
    EXPECT_TRUE(data.accepts(S("01/02/2010")));
    // 0 is a required digit, so two blank year positions fail.
    EXPECT_FALSE(data.accepts(S("01/02/20__")));
    EXPECT_FALSE(data.accepts(S("01/02/20x0")));
    const EditMask letra(S("L;1;_"));
    EXPECT_FALSE(letra.accepts(S("1")));
    EXPECT_TRUE(letra.accepts(S("x")));
}

TEST(EditMask, TranslatesToQtNotation)
{
    // The digit codes swap: an optional digit is 9 here and 0 in Qt, a required one the reverse.
    EXPECT_EQ(EditMask(S("999.999-9;1;_")).qtInputMask(), S("000.000-0;_"));
    EXPECT_EQ(EditMask(S("!99/99/0000;1;_")).qtInputMask(), S("00/00/9999;_"));
    EXPECT_EQ(EditMask(S(">a>a;0;_")).qtInputMask(), S(">nn;_"));
    // The escape stays, because a bare A would be a letter position in Qt.
    EXPECT_EQ(EditMask(S("LLL-\\A9;1;_")).qtInputMask(), S("AAA-\\A0;_"));
    EXPECT_EQ(EditMask(S("")).qtInputMask(), QString());
}

} // namespace
