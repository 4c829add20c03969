// Windows-1252 for QString: position of the first lacking character in UTF-16
// units, surrogate pairs, replacement and decoding.
#include "platform/text/codepage.h"

#include <gtest/gtest.h>

using namespace platform::text;

namespace {

TEST(CodepageTest, EncodesAndDecodesPortuguese)
{
    const QString text = QStringLiteral("Razão Social – Nº 10 €");
    const Cp1252Bytes e = toCp1252(text);
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(e.bytes, QByteArray("Raz\xE3o Social \x96 N\xBA 10 \x80"));
    EXPECT_EQ(fromCp1252(e.bytes), text);
}

TEST(CodepageTest, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const Cp1252Bytes back = toCp1252(fromCp1252(all));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.bytes, all);
}

struct BadCase {
    const char *name;
    std::u16string_view text;
    qsizetype position;
    char32_t badChar;
};

class CodepageLackingTest : public testing::TestWithParam<BadCase> {};

TEST_P(CodepageLackingTest, ReportsPositionAndCharacter)
{
    const Cp1252Bytes e = toCp1252(QStringView(GetParam().text));
    EXPECT_FALSE(e.ok());
    EXPECT_EQ(e.badPosition, GetParam().position);
    EXPECT_EQ(e.badChar, GetParam().badChar);
    EXPECT_EQ(e.bytes.size(), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(Rows, CodepageLackingTest, testing::Values(
    BadCase{"Cyrillic", u"ab\u0416c", 2, 0x0416},
    BadCase{"SurrogatePair", u"x\U0001F600", 1, 0x1F600},
    BadCase{"LoneHighSurrogate", u"\xD83D" u"a", 0, 0xD83D},
    BadCase{"LoneLowSurrogate", u"ok\xDE00", 2, 0xDE00}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CodepageTest, ReplacingCountsASurrogatePairOnce)
{
    EXPECT_EQ(toCp1252Replacing(QStringView(u"a\U0001F600\u0416\u00E7"), '_'), QByteArray("a__\xE7"));
}

} // namespace
