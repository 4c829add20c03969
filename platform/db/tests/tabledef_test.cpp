// The stored form of a logical field written as text: the words the users type
// in Portuguese and in English, accented or not, in any case.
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

} // namespace
