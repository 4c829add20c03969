// Calculator arithmetic: key sequences and what the display shows.
#include "platform/ui/calculator.h"
#include "qtprint.h"

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// One row of the table: the keys typed in sequence and the exact text the display must then show,
// with a comma as decimal sign.
struct KeysCase {
    const char *name;
    const char16_t *keys;
    const char16_t *display;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `KeysCase`; failures then print the case's name instead of raw pointers.
void PrintTo(const KeysCase &c, std::ostream *out) { *out << c.name; }

class CalculatorTest : public testing::TestWithParam<KeysCase> {};

// Each case gets a new calculator, so no pending operation or error carries over from another.
TEST_P(CalculatorTest, Display)
{
    Calculator calc;
    calc.type(QString::fromUtf16(GetParam().keys));
    EXPECT_EQ(calc.display(), QString::fromUtf16(GetParam().display));
}

// Operators run from left to right without precedence: 2+3*4= gives 5, then 20. The symbol case
// gives 6÷3=2, 2×4=8, 8−1=7. Names become part of the test names, so they must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Sequences, CalculatorTest,
    testing::Values(KeysCase{"StartsAtZero", u"", u"0"},
                    KeysCase{"EntryAsTyped", u"12,", u"12,"},
                    KeysCase{"LeadingZeroReplaced", u"007", u"7"},
                    KeysCase{"CommaStartsWithZero", u",5", u"0,5"},
                    KeysCase{"SecondCommaIgnored", u"1,2,3", u"1,23"},
                    KeysCase{"Add", u"2+3=", u"5"},
                    KeysCase{"ImmediateExecution", u"2+3*4=", u"20"},
                    KeysCase{"OperatorShowsRunningResult", u"2+3*", u"5"},
                    KeysCase{"LastOperatorCounts", u"6+*2=", u"12"},
                    KeysCase{"Subtract", u"1-2,5=", u"-1,5"},
                    KeysCase{"Divide", u"1/4=", u"0,25"},
                    KeysCase{"DecimalSumWithoutFloatNoise", u"0,1+0,2=", u"0,3"},
                    KeysCase{"GoesOnFromResult", u"2+3=*2=", u"10"},
                    KeysCase{"NewNumberAfterEquals", u"2+3=7", u"7"},
                    KeysCase{"DivisionByZero", u"5/0=", u"Erro"},
                    KeysCase{"DigitAfterErrorStartsAgain", u"5/0=8", u"8"},
                    KeysCase{"Clear", u"9+9C", u"0"},
                    KeysCase{"ClearForgetsPendingOperation", u"9+C2=", u"2"},
                    KeysCase{"FifteenDigitsAtMost", u"12345678901234567", u"123456789012345"},
                    KeysCase{"KeyboardSymbols", u"6\u00F73\u00D74\u22121=", u"7"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(CalculatorValueTest, FinishEndsThePendingOperation)
{
    Calculator calc;
    calc.type(QStringLiteral("10+5"));
    // The addition is still pending, so the value is the entry 5; only `finish` turns it into 15.
    EXPECT_EQ(calc.value(), 5.0);
    EXPECT_EQ(calc.finish(), 15.0);
    EXPECT_EQ(calc.display(), QStringLiteral("15"));
}

TEST(CalculatorValueTest, NoValueAfterAnError)
{
    Calculator calc;
    calc.type(QStringLiteral("1/0="));
    EXPECT_TRUE(calc.hasError());
    EXPECT_FALSE(calc.value().has_value());
    EXPECT_FALSE(calc.finish().has_value());
    // An operator and equals leave the error standing, whereas a digit starts again, as the 5/0=8
    // case shows.
    calc.type(QStringLiteral("+="));
    EXPECT_EQ(calc.display(), QStringLiteral("Erro"));
}

} // namespace
