// A small register table in a temporary data folder, for the tests of the controls
// bound to datasets: code, name, date, amount, a logical flag, a state and notes.
#pragma once

#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/ui/dialoghook.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

// Gives each test its own temporary folder with a newly created, empty CADASTRO.DB, already open
// through a session alias. Derived fixtures call SetUp first, then append rows with add() and read
// the current one with value(). Dialogs are scripted through `user`, so tests can answer questions
// and read the texts shown.
class TableFixture : public testing::Test {
protected:
    void SetUp() override
    {
        using namespace platform::db;
        ASSERT_TRUE(m_dir.isValid());
        // The alias must match the name given to setDatabaseName() below; through it the table
        // finds the folder where the file is created.
        m_session.setAlias(QStringLiteral("Dados"), m_dir.path());
        TableDef def;
        // Name, kind and size: the text fields give a length, the other kinds 0. Codigo holds four
        // characters, which a code such as "0001" fills.
        def.fields = {{QStringLiteral("Codigo"), FieldKind::Text, 4},
                      {QStringLiteral("Nome"), FieldKind::Text, 20},
                      {QStringLiteral("Data"), FieldKind::Date, 0},
                      {QStringLiteral("Valor"), FieldKind::Money, 0},
                      {QStringLiteral("Ativo"), FieldKind::Logical, 0},
                      {QStringLiteral("Simples"), FieldKind::Text, 1},
                      {QStringLiteral("UF"), FieldKind::Text, 2},
                      {QStringLiteral("Obs"), FieldKind::Memo, 0}};
        IndexDef key;
        key.primary = key.unique = true;
        key.fields = {QStringLiteral("Codigo")};
        def.indexes = {key};
        // The file must exist before open() below; the reason for a failure is printed with the
        // assertion.
        const platform::Status created = TableFile(m_dir.path(), QStringLiteral("CADASTRO.DB")).create(def);
        ASSERT_TRUE(created.ok()) << created.error().text().toStdString();
        table = std::make_unique<Table>(&m_session);
        table->setDatabaseName(QStringLiteral("Dados"));
        table->setTableName(QStringLiteral("CADASTRO.DB"));
        const platform::Status opened = table->open();
        ASSERT_TRUE(opened.ok()) << opened.error().text().toStdString();
    }

    /// Appends a row: code, name, date, amount, flag, state.
    void add(const char *code, const char *name, QDate date = {}, double amount = 0, bool active = false,
             const char *uf = "SP")
    {
        // A failed assertion leaves only this function, not the calling test. Simples and Obs are
        // not set here, and without a date argument Data gets a null date.
        ASSERT_TRUE(table->append().ok());
        table->field(QStringLiteral("Codigo")).setAsString(QString::fromUtf8(code));
        table->field(QStringLiteral("Nome")).setAsString(QString::fromUtf8(name));
        table->field(QStringLiteral("Data")).setAsDate(date);
        table->field(QStringLiteral("Valor")).setAsFloat(amount);
        table->field(QStringLiteral("Ativo")).setAsBool(active);
        table->field(QStringLiteral("UF")).setAsString(QString::fromUtf8(uf));
        const platform::Status posted = table->post();
        ASSERT_TRUE(posted.ok()) << posted.error().text().toStdString();
    }

    // Reads the current row, so the result depends on where the last move, post or delete left the
    // cursor.
    QString value(const char *field) { return table->field(QString::fromUtf8(field)).asString(); }

    /// Shows `window` active, as the user would have it.
    static void showActive(QWidget *window)
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    platform::ui::ScriptedDialogs user;
    // Members are destroyed in reverse order: the table goes before the session it points to, and
    // the folder is removed last of the three.
    QTemporaryDir m_dir;
    platform::db::Session m_session;
    std::unique_ptr<platform::db::Table> table;
};
