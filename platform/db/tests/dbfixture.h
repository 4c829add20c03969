// Shared test fixture: a temporary data folder with a session alias and helpers
// that create table files from short field lists.
#pragma once

#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::Error;
using platform::Status;

namespace platform::db::fixtures {

// Gives the table tests a temporary folder, a session with an alias for it, and short ways to
// describe, create, fill and read tables. A test's SetUp calls the base SetUp first, then create
// to write the file, then openTable, which reaches the same folder through the alias. Rows go in
// with add and come back as text with walk.
inline QString S(const char *s) { return QString::fromUtf8(s); }
inline QStringList L(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *i : items)
        out << QString::fromUtf8(i);
    return out;
}
/// A test value: UTF-8 text, QString, number, date or flag.
struct V {
    QVariant v;
    // The constructors are implicit so that braced rows can mix types. Without this one a string
    // literal would convert to bool.
    V(const char *s) : v(QString::fromUtf8(s)) {}
    V(const QString &s) : v(s) {}
    V(const QDate &d) : v(d) {}
    V(double d) : v(d) {}
    // Widened to qint64, so integer test values reach setValue in one type.
    V(int i) : v(qint64(i)) {}
    V(bool b) : v(b) {}
    V(const QVariant &x) : v(x) {}
};

inline FieldDef text(const char *name, int size) { return {QString::fromUtf8(name), FieldKind::Text, size}; }
inline FieldDef kind(const char *name, FieldKind k) { return {QString::fromUtf8(name), k, 0}; }
inline IndexDef primary(const char *fields)
{
    IndexDef ix;
    ix.primary = ix.unique = true;
    ix.fields = IndexDef::splitFields(QString::fromUtf8(fields));
    return ix;
}
inline IndexDef secondary(const char *name, const char *fields, bool descending = false)
{
    IndexDef ix;
    ix.name = QString::fromUtf8(name);
    ix.fields = IndexDef::splitFields(QString::fromUtf8(fields));
    ix.descending = descending;
    return ix;
}

class DbFixture : public ::testing::Test {
protected:
    // Derived fixtures must run this before openTable, which finds the folder only through the
    // alias.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_session.setAlias(QStringLiteral("Dados"), m_dir.path());
    }

    QString folder() const { return m_dir.path(); }

    void create(const char *file, const TableDef &def)
    {
        const Status s = TableFile(folder(), QString::fromUtf8(file)).create(def);
        ASSERT_TRUE(s.ok()) << s.error().text().toStdString();
    }

    std::unique_ptr<Table> openTable(const char *file, const char *index = "")
    {
        auto t = std::make_unique<Table>(&m_session);
        t->setDatabaseName(QStringLiteral("Dados"));
        t->setTableName(QString::fromUtf8(file));
        t->setIndexName(QString::fromUtf8(index)).ok();
        const Status s = t->open();
        // Fatal assertions need a void function, so a failed open is recorded and the table is
        // still returned.
        EXPECT_TRUE(s.ok()) << s.error().text().toStdString();
        return t;
    }

    /// Appends one row given as field name/value pairs; fails the test on error.
    static void add(Table &t, std::initializer_list<std::pair<const char *, V>> values)
    {
        // A refused field stops the helper here, before post, so the new row stays unposted.
        ASSERT_TRUE(t.append().ok());
        for (const auto &[name, value] : values)
            ASSERT_TRUE(t.field(QString::fromUtf8(name)).setValue(value.v)) << name << ": " << t.lastError().text().toStdString();
        const Status s = t.post();
        ASSERT_TRUE(s.ok()) << s.error().text().toStdString();
    }

    /// The values of `field` from the current row to the end (or start, backward).
    static QStringList walk(Table &t, const char *field, bool backward = false)
    {
        QStringList out;
        // Moves to the first or last row itself, so the row current at the call does not matter,
        // and leaves the table past the end it walked to.
        EXPECT_TRUE((backward ? t.last() : t.first()).ok());
        while (!(backward ? t.bof() : t.eof()) && !t.isEmpty()) {
            out << t.field(QString::fromUtf8(field)).asString();
            EXPECT_TRUE((backward ? t.prior() : t.next()).ok());
        }
        return out;
    }

    // Declared before the session, so the folder is removed only after the session is destroyed.
    QTemporaryDir m_dir;
    Session m_session;
};

} // namespace platform::db::fixtures
