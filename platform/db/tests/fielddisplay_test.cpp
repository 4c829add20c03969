// Display settings of fields: set by the dataset's owner before or after open,
// kept across close and open, and the texts views show and edit.
#include "dbfixture.h"

#include "platform/db/field.h"

using namespace platform::db;
using namespace platform::db::fixtures;

namespace {

// Checks how fields are labelled, sized and turned into text. One table definition with fields of
// several kinds serves all the tests, which differ in when the settings are made: before the table
// opens, on an open field, or between two reads of the same row. What is checked is the text a
// view would show or edit, set against the plain value that stays stored.
TableDef contasDef()
{
    TableDef def;
    def.fields = {kind("ID", FieldKind::AutoIncrement), text("CodCta", 9),    kind("Valor", FieldKind::Money),
                  kind("Qtde", FieldKind::Number),      kind("Data", FieldKind::Date), text("Cnpj", 14),
                  text("UF", 2),                        kind("Ativo", FieldKind::Logical)};
    def.indexes = {primary("ID")};
    return def;
}

class FieldDisplayTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        create("CONTAS.DB", contasDef());
    }
};

TEST_F(FieldDisplayTest, SettingsMadeBeforeOpenReachTheFieldsAndSurviveReopen)
{
    // Built by hand rather than with openTable, because the settings have to be made while the
    // table is still closed.
    Table t(&m_session);
    t.setDatabaseName(S("Dados"));
    t.setTableName(S("CONTAS.DB"));
    // Names are matched without regard to case: this label and the mask set below as CodCta end up
    // on the same field.
    t.fieldDisplay(S("codcta")).label = S("Conta");
    t.fieldDisplay(S("CodCta")).editMask = S("999.999-9;1;_");
    t.fieldDisplay(S("ID")).readOnly = true;
    t.fieldDisplay(S("Qtde")).displayFormat = S("0.000");
    ASSERT_TRUE(t.open().ok());
    EXPECT_EQ(t.field(S("CodCta")).displayLabel(), S("Conta"));
    EXPECT_EQ(t.field(S("Valor")).displayLabel(), S("Valor"));  // no label: the name
    EXPECT_TRUE(t.field(S("ID")).isReadOnly());
    EXPECT_FALSE(t.field(S("Valor")).isReadOnly());

    // Set on an open field, then the dataset closes and opens again.
    t.field(S("UF")).setDisplayWidth(2);
    t.field(S("Valor")).setDisplayLabel(S("Valor (R$)"));
    // Closing must lose neither the settings made before the first open nor those made on the open
    // fields.
    t.close();
    ASSERT_TRUE(t.open().ok());
    EXPECT_EQ(t.field(S("CodCta")).displayLabel(), S("Conta"));
    EXPECT_EQ(t.field(S("CodCta")).editMask(), S("999.999-9;1;_"));
    EXPECT_EQ(t.field(S("Qtde")).displayFormat(), S("0.000"));
    EXPECT_TRUE(t.field(S("ID")).isReadOnly());
    EXPECT_EQ(t.field(S("UF")).displayWidth(), 2);
    EXPECT_EQ(t.field(S("Valor")).displayLabel(), S("Valor (R$)"));
}

TEST_F(FieldDisplayTest, WidthFollowsKindAndSizeUnlessSet)
{
    auto t = openTable("CONTAS.DB");
    // Text fields take their size as width, while the other kinds have a fixed one: 10 for money
    // and dates, 11 for the ID, 5 for a logical field.
    EXPECT_EQ(t->field(S("CodCta")).displayWidth(), 9);
    EXPECT_EQ(t->field(S("UF")).displayWidth(), 2);
    EXPECT_EQ(t->field(S("Valor")).displayWidth(), 10);
    EXPECT_EQ(t->field(S("Data")).displayWidth(), 10);
    EXPECT_EQ(t->field(S("ID")).displayWidth(), 11);
    EXPECT_EQ(t->field(S("Ativo")).displayWidth(), 5);
    // A mask longer than the stored text widens the view to what it shows.
    t->field(S("Cnpj")).setEditMask(S("99.999.999/9999-99;0;_"));
    // 14 stored digits plus 4 punctuation characters.
    EXPECT_EQ(t->field(S("Cnpj")).displayWidth(), 18);
    EXPECT_TRUE(t->field(S("Valor")).alignsRight());
    EXPECT_FALSE(t->field(S("CodCta")).alignsRight());
}

TEST_F(FieldDisplayTest, TextsShownAndEditedFollowTheSettings)
{
    auto t = openTable("CONTAS.DB");
    t->field(S("Qtde")).setDisplayFormat(S("0.000"));
    t->field(S("Cnpj")).setEditMask(S("99.999.999/9999-99;0;_"));
    add(*t, {{"CodCta", "110.101-5"}, {"Valor", 1234.5}, {"Qtde", 2.5}, {"Data", QDate(2010, 3, 1)},
             {"Cnpj", "12345678000190"}});
    // The second row supplies a negative amount and a number with more decimals than its format
    // shows.
    add(*t, {{"Valor", -0.5}, {"Qtde", 1234.5678}});
    ASSERT_TRUE(t->first().ok());
    // One value, three texts: grouped with two decimals for display, two decimals without grouping
    // for editing, and the shortest form as a plain string.
    EXPECT_EQ(t->field(S("Valor")).displayText(), S("1.234,50"));
    EXPECT_EQ(t->field(S("Valor")).editText(), S("1234,50"));
    EXPECT_EQ(t->field(S("Valor")).asString(), S("1234,5"));  // unchanged
    EXPECT_EQ(t->field(S("Qtde")).displayText(), S("2,500"));
    // The display format does not touch the edit text, which keeps just the digits the value
    // needs.
    EXPECT_EQ(t->field(S("Qtde")).editText(), S("2,5"));
    EXPECT_EQ(t->field(S("Data")).displayText(), S("01/03/2010"));
    EXPECT_EQ(t->field(S("Cnpj")).displayText(), S("12.345.678/0001-90"));
    EXPECT_EQ(t->field(S("Cnpj")).asString(), S("12345678000190"));
    EXPECT_EQ(t->field(S("UF")).displayText(), QString());

    ASSERT_TRUE(t->next().ok());
    // Without a format of its own, a negative money value is shown in parentheses.
    EXPECT_EQ(t->field(S("Valor")).displayText(), S("(0,50)"));
    // Rounded to the three decimals of the format, and ungrouped because the format has no
    // thousands comma.
    EXPECT_EQ(t->field(S("Qtde")).displayText(), S("1234,568"));

    // The part after the semicolon formats negative values. Comma and point stand for grouping and
    // decimals in the pattern, yet the output has them the Brazilian way round.
    t->field(S("Valor")).setDisplayFormat(S("#,##0.00;-#,##0.00"));
    // Here mm means the month, unlike in Qt's own date formats, where it means minutes.
    t->field(S("Data")).setDisplayFormat(S("mm/yyyy"));
    ASSERT_TRUE(t->first().ok());
    EXPECT_EQ(t->field(S("Data")).displayText(), S("03/2010"));
    ASSERT_TRUE(t->next().ok());
    EXPECT_EQ(t->field(S("Valor")).displayText(), S("-0,50"));
}

} // namespace
