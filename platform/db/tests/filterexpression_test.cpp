// Filter expressions in the engine's syntax, applied to a table: which rows pass.
#include "platform/db/filterexpression.h"
#include "platform/db/transaction.h"

#include "dbfixture.h"

using namespace platform::db;
using namespace platform::db::fixtures;

namespace {

// Runs filter texts against a small table and checks which rows remain visible. SetUp stores four
// rows whose IDs run from 1 to 4, with row 4 blank in all but its ID and Conta, so each expression
// can be judged by the IDs it lets through. A filter takes effect in two steps, setFilter for the
// text and setFiltered to apply it, and the tests tell errors of the first step from those of the
// second. The last test calls the parser directly.
class FilterFixture : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        TableDef def;
        def.fields = {kind("ID", FieldKind::AutoIncrement), text("GrauCta", 1), text("Conta", 10),
                      kind("BaixarValor", FieldKind::Money), kind("Data", FieldKind::Date), text("Situação", 2),
                      kind("Ativo", FieldKind::Logical)};
        def.indexes = {primary("ID")};
        create("CONT0001.DB", def);
        m_table = openTable("CONT0001.DB");
        // The rows are added inside one transaction, which has to be committed before the tests
        // read them.
        Transaction tx(*m_table);
        add(*m_table, {{"GrauCta", "5"}, {"Conta", "1.1.01"}, {"BaixarValor", 0.0}, {"Data", QDate(2010, 1, 31)}, {"Situação", "01"}, {"Ativo", true}});
        add(*m_table, {{"GrauCta", "4"}, {"Conta", "1.2"}, {"BaixarValor", 10.5}, {"Data", QDate(2010, 2, 1)}, {"Situação", "02"}});
        add(*m_table, {{"GrauCta", "5"}, {"Conta", "2.1.01"}, {"BaixarValor", 3.0}, {"Situação", "01"}, {"Ativo", false}});
        add(*m_table, {{"Conta", "abc"}});
        ASSERT_TRUE(tx.commit().ok());
    }
    std::unique_ptr<Table> m_table;
};

struct FilterCase {
    const char *name;
    const char *expression;
    const char *ids;  // IDs that pass, in order, joined by ","
    // Defaulted so that a case names it only when it differs.
    bool caseInsensitive = false;
};

class FilterTest : public FilterFixture, public ::testing::WithParamInterface<FilterCase> {};

// Sets options and text first and switches the filter on last, then checks the result twice, by
// walking the rows and by recordCount.
TEST_P(FilterTest, SelectsTheRows)
{
    const FilterCase &c = GetParam();
    ASSERT_TRUE(m_table->setFilterOptions({c.caseInsensitive, false}).ok());
    const Status set = m_table->setFilter(S(c.expression));
    ASSERT_TRUE(set.ok()) << set.error().text().toStdString();
    ASSERT_TRUE(m_table->setFiltered(true).ok()) << m_table->lastError().text().toStdString();
    EXPECT_EQ(walk(*m_table, "ID").join(QLatin1Char(',')), S(c.ids));
    // The expected count comes from the ID list: "1,3" has one comma and so means 2 rows, and an
    // empty list means 0.
    EXPECT_EQ(m_table->recordCount(), S(c.ids).isEmpty() ? 0 : S(c.ids).count(QLatin1Char(',')) + 1);
}

// The expected IDs fix the rules. In andOr, "and" binds tighter than "or": row 2 passes through
// the last term alone, while the other grouping would leave only row 3. A blank counts as
// different, so row 4 passes "not" and "<>" but no ordering comparison. Dates are read day first:
// 01/02/2010 is 1 February, which keeps out row 1 of 31 January. A doubled quote stands for a
// quote inside the text, so the injection case compares Conta with one long value and finds
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Expressions, FilterTest,
    ::testing::Values(
        FilterCase{"equalText", "[GrauCta]='5'", "1,3"},
        FilterCase{"doubleQuotedText", "[GrauCta]=\"4\"", "2"},
        FilterCase{"moneyWithDecimalComma", "[BaixarValor] > '0,00'", "2,3"},
        FilterCase{"bareNumber", "[BaixarValor] >= 3", "2,3"},
        FilterCase{"andOr", "[GrauCta]='5' and [BaixarValor] > '0,00' or [GrauCta]='4'", "2,3"},
        FilterCase{"parentheses", "[GrauCta]='5' and ([BaixarValor] > '1,00' or [Situação]='01')", "1,3"},
        FilterCase{"notIncludesBlank", "not ([GrauCta]='5')", "2,4"},
        FilterCase{"notEqualIncludesBlank", "[Situação] <> '01'", "2,4"},
        FilterCase{"prefixWildcard", "[Conta]='1*'", "1,2"},
        FilterCase{"prefixWildcardNotEqual", "[Conta]<>'1*'", "3,4"},
        FilterCase{"dateAsBrazilianText", "[Data] >= '01/02/2010'", "2"},
        FilterCase{"dateRange", "[Data] >= '01/01/2010' and [Data] <= '31/01/2010'", "1"},
        FilterCase{"blankEqualsEmptyText", "[GrauCta]=''", "4"},
        FilterCase{"equalsNull", "[Data] = null", "3,4"},
        FilterCase{"isNotNull", "[Data] is not null", "1,2"},
        FilterCase{"notEqualBlank", "[Situação] <> ''", "1,2,3"},
        FilterCase{"accentedFieldName", "[Situação]='02'", "2"},
        FilterCase{"caseSensitiveByDefault", "[Conta]='ABC'", ""},
        FilterCase{"caseInsensitiveOption", "[Conta]='ABC'", "4", true},
        FilterCase{"logical", "[Ativo] = True", "1"},
        FilterCase{"literalOnTheLeft", "'0,00' < [BaixarValor]", "2,3"},
        FilterCase{"bareFieldName", "GrauCta = '4'", "2"},
        FilterCase{"quoteInsideText", "[Conta] = 'a''b'", ""},
        FilterCase{"injectionStaysAValue", "[Conta] = 'x'' or ''1''=''1'", ""},
        FilterCase{"blank", "   ", "1,2,3,4"}),
    [](const auto &info) { return std::string(info.param.name); });

struct BadCase {
    const char *name;
    const char *expression;
    DbErrorCode code;
};

// Shares the rows of FilterFixture and adds only the parameter.
class BadFilterTest : public FilterFixture, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadFilterTest, IsRefusedAndTheViewStays)
{
    const BadCase &c = GetParam();
    // A working filter is in force first, so that the refusal has something to preserve.
    ASSERT_TRUE(m_table->setFilter(S("[GrauCta]='4'")).ok());
    ASSERT_TRUE(m_table->setFiltered(true).ok());
    Status s = m_table->setFilter(S(c.expression));
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(isError(s.error(), c.code)) << s.error().text().toStdString();
    // Only row 2 has GrauCta 4, so a count of 1 means the earlier filter is still applied after
    // the refused text.
    EXPECT_EQ(m_table->recordCount(), 1);
}

// Each text fails while being parsed. A comparison of two literals is among them because it names
// no field to test.
INSTANTIATE_TEST_SUITE_P(Errors, BadFilterTest,
                         ::testing::Values(BadCase{"unclosedQuote", "[GrauCta]='5", DbErrorCode::FilterSyntax},
                                           BadCase{"unclosedBracket", "[GrauCta='5'", DbErrorCode::FilterSyntax},
                                           BadCase{"missingOperand", "[GrauCta]= and", DbErrorCode::FilterSyntax},
                                           BadCase{"danglingParen", "([GrauCta]='5'", DbErrorCode::FilterSyntax},
                                           BadCase{"twoLiterals", "'a' = 'b'", DbErrorCode::FilterSyntax}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FilterFixture, UnknownFieldOrBadValueFailsWhenApplied)
{
    ASSERT_TRUE(m_table->setFilter(S("[Nada]='1'")).ok());  // parsed; the field is checked on use
    Status s = m_table->setFiltered(true);
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(isError(s.error(), DbErrorCode::FieldNotFound));
    // The switch stays off when the filter cannot be applied, so the table is not left half
    // filtered.
    EXPECT_FALSE(m_table->isFiltered());
    // The text parses, since the parser does not know the field is a date; converting the value
    // fails only when the filter is applied.
    ASSERT_TRUE(m_table->setFilter(S("[Data] > '32/13/2010'")).ok());
    s = m_table->setFiltered(true);
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(isError(s.error(), DbErrorCode::InvalidValue));
}

TEST_F(FilterFixture, FilterTextIsKeptWhileOff)
{
    ASSERT_TRUE(m_table->setFilter(S("[GrauCta]='5'")).ok());
    // Setting the text alone hides nothing: all 4 rows count until the filter is switched on, then
    // 2, then 4 again.
    EXPECT_EQ(m_table->recordCount(), 4);
    ASSERT_TRUE(m_table->setFiltered(true).ok());
    EXPECT_EQ(m_table->recordCount(), 2);
    ASSERT_TRUE(m_table->setFiltered(false).ok());
    EXPECT_EQ(m_table->recordCount(), 4);
    EXPECT_EQ(m_table->filter(), S("[GrauCta]='5'"));
}

// A hostile text cannot run the stack out: deep nesting and endless chains are
// refused with a plain syntax error, ordinary depths still parse.
TEST(FilterExpressionLimits, DeepNestingAndLongChainsAreRefusedWithAClearError)
{
    // Wraps one valid comparison in the given number of parenthesis pairs, so that depth is the
    // only thing that can make it fail.
    const auto nested = [](int depth) {
        return QString(QString(depth, QLatin1Char('(')) + S("[A] = '1'") + QString(depth, QLatin1Char(')')));
    };
    EXPECT_TRUE(FilterExpression::parse(nested(20)).ok());
    // Three ways to grow without end: nested parentheses, repeated "not", and a flat chain of
    // "and". Each would be valid syntax if shorter, so the refusal comes from the limit and not
    // from a malformed text.
    const QStringList hostile = {nested(100000), QString(S("not ").repeated(100000) + S("[A] = '1'")),
                                 QString(S("[A] = '1' and ").repeated(100000) + S("[A] = '1'"))};
    for (const QString &text : hostile) {
        auto parsed = FilterExpression::parse(text);
        // Fatal, because the lines below read the error, which exists only when parsing failed.
        ASSERT_FALSE(parsed.ok());
        EXPECT_TRUE(isError(parsed.error(), DbErrorCode::FilterSyntax));
        EXPECT_TRUE(parsed.error().message.startsWith(S("Filtro inválido"))) << parsed.error().message.toStdString();
    }
}

} // namespace
