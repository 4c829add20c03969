// A value that leaves a table (overwritten or deleted, on every path a write takes)
// leaves no copy of itself in the table file nor in its journal: a secret moved out
// of a table (a password, an access code) cannot be read back from the disk files.
#include "dbfixture.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QFile>

#include <functional>

using namespace platform::db;
using namespace platform::db::fixtures;

namespace {

class LeftoversTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        TableDef def;
        def.fields = {kind("ID", FieldKind::AutoIncrement), text("Nome", 40), text("Codigo", 20)};
        def.indexes = {primary("ID"), secondary("PorNome", "Nome")};
        create("EMPRESA.DB", def);
    }

    /// The files on the disk where a copy of `text` is found, separated by commas.
    std::string foundIn(const QString &text) const
    {
        QStringList out;
        for (const QString &suffix : {QString(), QStringLiteral("-journal")}) {
            QFile f(folder() + QStringLiteral("/EMPRESA.DB") + suffix);
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text.toUtf8()))
                out << QStringLiteral("EMPRESA.DB") + suffix;
        }
        return out.join(u',').toStdString();
    }
};

TEST_F(LeftoversTest, AValueThatLeavesATableLeavesNoCopyInItsFileNorItsJournal)
{
    const QString secret = QStringLiteral("SEGREDO-8731-4415");
    const QString mark = QStringLiteral("*COFRE*");
    struct Path {
        const char *name;
        std::function<void(Table &)> removeSecret;
    };
    const Path paths[] = {
        {"post of an edit",
         [&](Table &t) {
             ASSERT_TRUE(t.locate(S("Codigo"), {secret}).valueOr(false));
             ASSERT_TRUE(t.edit());
             t.field(S("Codigo")).setAsString(mark);
             ASSERT_TRUE(t.post());
         }},
        {"batch update of a field",
         [&](Table &t) {
             ASSERT_TRUE(t.locate(S("Codigo"), {secret}).valueOr(false));
             ASSERT_TRUE(t.updateField(S("Codigo"), {{t.bookmark().rowId, QVariant(mark)}}));
         }},
        {"delete of the row",
         [&](Table &t) {
             ASSERT_TRUE(t.locate(S("Codigo"), {secret}).valueOr(false));
             ASSERT_TRUE(t.deleteRecord());
         }},
        {"edit inside a transaction",
         [&](Table &t) {
             Transaction tx(t);
             ASSERT_TRUE(tx.status());
             ASSERT_TRUE(t.locate(S("Codigo"), {secret}).valueOr(false));
             ASSERT_TRUE(t.edit());
             t.field(S("Codigo")).setAsString(QString());
             ASSERT_TRUE(t.post());
             ASSERT_TRUE(tx.commit());
         }},
        {"local SQL update",
         [&](Table &) {
             Query q(&m_session);
             q.setDatabaseName(S("Dados"));
             q.setSql(S("UPDATE \"EMPRESA.DB\" SET Codigo = :M WHERE Codigo = :C"));
             q.setParam(S("M"), mark);
             q.setParam(S("C"), secret);
             ASSERT_EQ(q.execSql().valueOr(-1), 1);
         }},
    };
    for (const Path &path : paths) {
        SCOPED_TRACE(path.name);
        {
            auto t = openTable("EMPRESA.DB");
            while (!t->isEmpty())
                ASSERT_TRUE(t->deleteRecord());
            // A few pages of companies, the secret in one of them, as a former
            // version kept it.
            for (int i = 0; i < 60; ++i)
                add(*t, {{"Nome", QStringLiteral("Empresa %1 de nome comprido").arg(i)},
                         {"Codigo", i == 31 ? secret : QString()}});
            ASSERT_NE(foundIn(secret).find("EMPRESA.DB"), std::string::npos);
            path.removeSecret(*t);
            EXPECT_EQ(foundIn(secret), "") << "right after the first save";
            // Further edits of other rows, each a smaller write than the one that
            // took the secret out.
            for (int i = 0; i < 6; ++i) {
                ASSERT_TRUE(t->locate(S("Nome"), {QStringLiteral("Empresa %1 de nome comprido").arg(i * 7)})
                                .valueOr(false));
                ASSERT_TRUE(t->edit());
                t->field(S("Nome")).setAsString(QStringLiteral("Outra %1").arg(i));
                ASSERT_TRUE(t->post());
                EXPECT_EQ(foundIn(secret), "") << "after edit " << i + 1;
            }
        }
        EXPECT_EQ(foundIn(secret), "") << "after closing";
    }
}

} // namespace
