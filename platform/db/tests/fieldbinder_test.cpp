// Field binder: widgets show the current row, typing edits it, moving posts what
// was typed, and refused values come back to the widget with the reason.
#include "platform/db/fieldbinder.h"

#include "dbfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace platform::db;
using namespace platform::db::testing;

namespace {

// Drives real Qt widgets bound to a table's fields and checks both directions of the link. SetUp
// puts the table on the first of two rows and binds two line edits and a check box. Tests then
// move the table and read the widgets, or send keys and clicks and read the fields.
class FieldBinderTest : public DbFixture {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "platform_db_ui_test";
        static char *argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }
    void SetUp() override
    {
        DbFixture::SetUp();
        TableDef def;
        def.fields = {kind("ID", FieldKind::AutoIncrement), text("Nome", 6), kind("Data", FieldKind::Date),
                      kind("Ativo", FieldKind::Logical)};
        def.indexes = {primary("ID")};
        create("CAD.DB", def);
        m_table = openTable("CAD.DB");
        // Ativo is left unset in both rows, and Data in the second, which gives the tests blank
        // fields to show.
        add(*m_table, {{"Nome", "Ana"}, {"Data", QDate(2024, 5, 1)}});
        add(*m_table, {{"Nome", "Bia"}});
        ASSERT_TRUE(m_table->first().ok());
        m_binder = std::make_unique<FieldBinder>(m_table.get());
        m_binder->bind(&m_nome, S("Nome"));
        m_binder->bind(&m_data, S("Data"));
        m_binder->bind(&m_ativo, S("Ativo"));
    }
    std::unique_ptr<Table> m_table;
    QLineEdit m_nome, m_data;
    QCheckBox m_ativo;
    // Declared last so that it is destroyed first, while the widgets and the table it was given
    // still exist.
    std::unique_ptr<FieldBinder> m_binder;
};

TEST_F(FieldBinderTest, ShowsTheCurrentRow)
{
    EXPECT_EQ(m_nome.text(), S("Ana"));
    // The limit comes from the field's size of 6.
    EXPECT_EQ(m_nome.maxLength(), 6);
    EXPECT_EQ(m_data.text(), S("01/05/2024"));
    ASSERT_TRUE(m_table->next().ok());
    EXPECT_EQ(m_nome.text(), S("Bia"));
    EXPECT_EQ(m_data.text(), QString());
}

TEST_F(FieldBinderTest, TypingEditsAndMovingPostsTheText)
{
    // Selecting everything makes the typed keys replace the old text instead of being added to it.
    m_nome.selectAll();
    QTest::keyClicks(&m_nome, S("Carla"));
    EXPECT_EQ(m_table->state(), DatasetState::Edit);
    ASSERT_TRUE(m_table->next().ok());  // no focus change: the move itself writes the text
    EXPECT_EQ(m_nome.text(), S("Bia"));
    ASSERT_TRUE(m_table->first().ok());
    EXPECT_EQ(m_table->field(S("Nome")).asString(), S("Carla"));
    EXPECT_EQ(m_nome.text(), S("Carla"));
}

TEST_F(FieldBinderTest, RefusedValueIsReportedAndTheWidgetShowsTheField)
{
    QSignalSpy failed(m_binder.get(), &FieldBinder::writeFailed);
    m_data.selectAll();
    QTest::keyClicks(&m_data, S("31/02/2024"));
    // February has no 31st, so the pending text is refused, reported once, and replaced by the
    // field's own date.
    EXPECT_FALSE(m_binder->writePending());
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(m_data.text(), S("01/05/2024"));
}

TEST_F(FieldBinderTest, CheckBoxAndCancel)
{
    m_ativo.click();
    // A click reaches the field at once, with no writePending call in between.
    EXPECT_TRUE(m_table->field(S("Ativo")).asBool());
    m_nome.selectAll();
    QTest::keyClicks(&m_nome, S("Ze"));
    // Cancelling drops both the stored check mark and the typed text that was still pending.
    ASSERT_TRUE(m_table->cancel().ok());
    EXPECT_EQ(m_nome.text(), S("Ana"));
    EXPECT_FALSE(m_ativo.isChecked());
}

} // namespace
