// The stored form of values written to fields: the words the users type for a
// logical field, in Portuguese and in English, accented or not, in any case; the
// amounts of money and number fields, which are stored as the value typed or refused.
#include "platform/db/tabledef.h"

#include <gtest/gtest.h>

namespace {

using platform::db::FieldDef;
using platform::db::FieldKind;
using platform::db::toStorage;

struct LogicalCase {
    const char *name;
    const char16_t *text;
    std::optional<qint64> stored;  ///< nothing: refused
};

void PrintTo(const LogicalCase &c, std::ostream *os) { *os << c.name; }

class LogicalTextTest : public testing::TestWithParam<LogicalCase> {};

TEST_P(LogicalTextTest, StoredAsOneOrZero)
{
    const FieldDef field{QStringLiteral("Ativo"), FieldKind::Logical, 0};
    const auto stored = toStorage(field, QString::fromUtf16(GetParam().text));
    ASSERT_EQ(stored.has_value(), GetParam().stored.has_value());
    if (stored)
        EXPECT_EQ(stored->toLongLong(), *GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, LogicalTextTest,
                         testing::Values(LogicalCase{"Sim", u"Sim", 1}, LogicalCase{"True", u"TRUE", 1},
                                         LogicalCase{"Verdadeiro", u"verdadeiro", 1},
                                         LogicalCase{"NaoAccented", u"não", 0},
                                         LogicalCase{"NaoAccentedUpperCase", u" NÃO ", 0},
                                         LogicalCase{"NaoPlain", u"nao", 0}, LogicalCase{"Falso", u"Falso", 0},
                                         LogicalCase{"Unknown", u"talvez", std::nullopt}),
                         [](const testing::TestParamInfo<LogicalCase> &info) { return std::string(info.param.name); });

struct AmountCase {
    const char *name;
    FieldKind kind;
    QVariant value;
    std::optional<double> stored;  ///< nothing: refused
};

void PrintTo(const AmountCase &c, std::ostream *os) { *os << c.name; }

class AmountTest : public testing::TestWithParam<AmountCase> {};

TEST_P(AmountTest, StoredAsTypedOrRefused)
{
    const FieldDef field{QStringLiteral("Valor"), GetParam().kind, 0};
    const auto stored = toStorage(field, GetParam().value);
    ASSERT_EQ(stored.has_value(), GetParam().stored.has_value())
        << (stored ? stored->toString().toStdString() : std::string("refused"));
    if (stored)
        EXPECT_DOUBLE_EQ(stored->toDouble(), *GetParam().stored);
}

// The largest amount the currency type holds: 922.337.203.685.477,5807.
constexpr double kLargestMoney = 922337203685477.0;

INSTANTIATE_TEST_SUITE_P(
    Cases, AmountTest,
    testing::Values(
        AmountCase{"BrazilianGrouped", FieldKind::Money, QStringLiteral("1.234,56"), 1234.56},
        AmountCase{"BrazilianPlain", FieldKind::Money, QStringLiteral("-1234,5"), -1234.5},
        AmountCase{"DotDecimal", FieldKind::Money, QStringLiteral("1234.56"), 1234.56},
        AmountCase{"ForeignGroupingRefused", FieldKind::Money, QStringLiteral("1,234.56"), std::nullopt},
        AmountCase{"ForeignGroupingRefusedInNumber", FieldKind::Number, QStringLiteral("1,234.56"), std::nullopt},
        AmountCase{"BadGroupRefused", FieldKind::Money, QStringLiteral("12.34,5"), std::nullopt},
        AmountCase{"TwoCommasRefused", FieldKind::Money, QStringLiteral("1,2,3"), std::nullopt},
        AmountCase{"LargestMoney", FieldKind::Money, QVariant(kLargestMoney), kLargestMoney},
        AmountCase{"MoneyPastTheTypeRefused", FieldKind::Money, QVariant(1e15), std::nullopt},
        AmountCase{"NegativeMoneyPastTheTypeRefused", FieldKind::Money, QVariant(-1e15), std::nullopt},
        AmountCase{"MoneyTextPastTheTypeRefused", FieldKind::Money, QStringLiteral("1e15"), std::nullopt},
        AmountCase{"LargeNumberKept", FieldKind::Number, QVariant(1e15), 1e15}),
    [](const testing::TestParamInfo<AmountCase> &info) { return std::string(info.param.name); });

} // namespace
