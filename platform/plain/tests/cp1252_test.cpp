// Windows-1252 for plain code: the table, the report of the first character
// the code page lacks, replacement, and lossless round trips of every byte.
#include "platform/plain/cp1252.h"

#include <gtest/gtest.h>

using namespace platform::text;

namespace {

TEST(Cp1252Test, EveryByteSurvivesDecodeAndEncode)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const Cp1252Encoding back = utf8ToCp1252(cp1252ToUtf8(all));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.bytes, all);
}

struct MapCase {
    const char *name;
    unsigned char byte;
    char32_t codePoint;
};

class Cp1252TableTest : public testing::TestWithParam<MapCase> {};

TEST_P(Cp1252TableTest, MapsBothWays)
{
    EXPECT_EQ(cp1252ToUnicode(GetParam().byte), GetParam().codePoint);
    EXPECT_EQ(unicodeToCp1252(GetParam().codePoint), GetParam().byte);
}

INSTANTIATE_TEST_SUITE_P(Rows, Cp1252TableTest, testing::Values(
    MapCase{"Euro", 0x80, 0x20AC},
    MapCase{"LowQuote", 0x82, 0x201A},
    MapCase{"Ellipsis", 0x85, 0x2026},
    MapCase{"EnDash", 0x96, 0x2013},
    MapCase{"YDiaeresis", 0x9F, 0x0178},
    MapCase{"UndefinedKeepsC1", 0x81, 0x0081},
    MapCase{"NoBreakSpace", 0xA0, 0x00A0},
    MapCase{"CCedilla", 0xE7, 0x00E7},
    MapCase{"ATilde", 0xC3, 0x00C3},
    MapCase{"Ordinal", 0xBA, 0x00BA}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Cp1252Test, LatinOneControlsThatTheTableRedefinesAreLacking)
{
    // U+0080 is not byte 0x80: that byte is the euro sign.
    EXPECT_EQ(unicodeToCp1252(0x0080), -1);
    EXPECT_EQ(unicodeToCp1252(0x0100), -1);
}

TEST(Cp1252Test, EncodesPortugueseText)
{
    const Cp1252Encoding e = utf8ToCp1252("Ação Nº 1 – €");
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(e.bytes, "A\xE7\xE3o N\xBA 1 \x96 \x80");
}

struct BadCase {
    const char *name;
    std::string_view utf8;
    std::size_t offset;
    char32_t badChar;
    std::string_view before;
};

class Cp1252LackingTest : public testing::TestWithParam<BadCase> {};

TEST_P(Cp1252LackingTest, ReportsFirstLackingCharacter)
{
    const Cp1252Encoding e = utf8ToCp1252(GetParam().utf8);
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(e.badOffset, GetParam().offset);
    EXPECT_EQ(e.badChar, GetParam().badChar);
    EXPECT_EQ(e.bytes, GetParam().before);
}

INSTANTIATE_TEST_SUITE_P(Rows, Cp1252LackingTest, testing::Values(
    BadCase{"GreekLetter", "São \xCE\xA9 x", 5, 0x03A9, "S\xE3o "},
    BadCase{"Emoji", "ok\xF0\x9F\x98\x80", 2, 0x1F600, "ok"},
    BadCase{"TruncatedSequence", "ab\xC3", 2, 0xFFFD, "ab"},
    BadCase{"StrayContinuation", "\x80z", 0, 0xFFFD, ""},
    BadCase{"Overlong", "a\xC0\xAF", 1, 0xFFFD, "a"},
    BadCase{"EncodedSurrogate", "\xED\xA0\x80", 0, 0xFFFD, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Cp1252Test, ReplacingWritesOneByteForEachLackingCharacter)
{
    EXPECT_EQ(utf8ToCp1252Replacing("a\xCE\xA9" "b\xF0\x9F\x98\x80" "ç", '?'), "a?b?\xE7");
    EXPECT_EQ(utf8ToCp1252Replacing("x\xCE\xA9", ' '), "x ");
}

TEST(Cp1252Test, DecodesToUtf8)
{
    EXPECT_EQ(cp1252ToUtf8("Cr\xE9" "dito \x80"), "Crédito €");
    EXPECT_EQ(cp1252ToUtf8(std::string_view("\0a", 2)), std::string("\0a", 2));
}

} // namespace
