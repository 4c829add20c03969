// Rows appended in bulk end in the file exactly as the same rows posted one by one
// through a dataset (values, row ids, autoincrement counter), go in with the
// transaction or not at all, and a bad value or key is refused like a post.
#include "platform/db/bulkappend.h"

#include "dbfixture.h"
#include "platform/db/errors.h"
#include "platform/db/transaction.h"

#include <QDate>

using namespace platform::db;
using namespace platform::db::fixtures;

namespace {

// Stores one set of rows twice, through Table::append and post in one file and through BulkAppend
// in its twin, then compares dumps of `data` and `_vorn_counter` read over a separate connection.
// Rows are written by field name, because the schema comes with or without a leading autoincrement
// key, and become positional lists only for BulkAppend. The appender is built on an open table
// after its Transaction has started, and its rows stay only if that transaction commits. The
// remaining tests check what is refused and what an abandoned transaction leaves behind.
TableDef Definition(bool autoKey)
{
    TableDef def;
    if (autoKey)
        def.fields.push_back(kind("Id", FieldKind::AutoIncrement));
    def.fields.insert(def.fields.end(), {text("Codigo", 4), text("Nome", 8), kind("Fator", FieldKind::Number),
                                         kind("Valor", FieldKind::Money), kind("Ativo", FieldKind::Logical),
                                         kind("Dia", FieldKind::Date), kind("Qtde", FieldKind::Integer)});
    // A lone autoincrement primary key is the row id itself, so in that schema Codigo gets a
    // secondary index; otherwise Codigo is the primary key.
    def.indexes = {primary(autoKey ? "Id" : "Codigo"), secondary("NOME", "Nome")};
    if (autoKey)
        def.indexes.push_back(secondary("CODIGO", "Codigo"));
    return def;
}

// Rows by field name; the names not given stay blank.
using Row = std::vector<std::pair<const char *, QVariant>>;

const std::vector<Row> &Rows()
{
    // Id is not given, so the counter has to supply it. The Codigo values must stay distinct even
    // with case folded, and differ from the X and Y that prepare() posts, because Codigo is the
    // primary key in half the cases. The first Nome has 19 characters for a field of 8, and the
    // last row passes a null string and a date written as text, so both paths must convert such
    // values alike.
    static const std::vector<Row> rows = {
        {{"Codigo", S("A")}, {"Nome", S("Alfa com nome longo")}, {"Fator", 0.5}, {"Valor", 12.34}, {"Ativo", true},
         {"Dia", QDate(2024, 2, 29)}, {"Qtde", qint64(7)}},
        {{"Codigo", S("b")}, {"Nome", S("Beta")}, {"Ativo", false}},
        {{"Codigo", S("C")}, {"Fator", 1e-9}, {"Valor", -0.01}, {"Qtde", qint64(-3)}},
        {{"Codigo", S("D")}, {"Nome", QString()}, {"Dia", S("2023-12-31")}},
    };
    return rows;
}

QVariantList Values(const TableDef &def, const Row &row)
{
    // Starts as invalid QVariants, one per field, which is how a name left out stays blank.
    // Positions follow the definition: Codigo is at 1 when Id leads and at 0 otherwise. The index
    // is used unchecked, so each name in a row must exist in `def`.
    QVariantList values(qsizetype(def.fields.size()));
    for (const auto &[name, value] : row)
        values[def.fieldIndex(S(name))] = value;
    return values;
}

struct Case {
    const char *label;
    bool autoKey;
    bool earlierRows;  ///< the table already has rows, and then one deleted: the counter is ahead
};

class BulkAppendLikePosts : public DbFixture, public testing::WithParamInterface<Case> {
protected:
    // Two identical files, with the earlier rows posted by a dataset.
    void prepare(const char *file)
    {
        ASSERT_NO_FATAL_FAILURE(create(file, Definition(GetParam().autoKey)));
        if (!GetParam().earlierRows)
            return;
        auto t = openTable(file);
        ASSERT_NO_FATAL_FAILURE(add(*t, {{"Codigo", "X"}, {"Nome", "Antes"}}));
        ASSERT_NO_FATAL_FAILURE(add(*t, {{"Codigo", "Y"}, {"Nome", "Apagada"}}));
        // Y is the second row, so it is found by Id 2 or by its code. Deleting the last row leaves
        // 1 as the highest stored Id while the counter stands at 2; an appender that numbered from
        // the stored maximum would give 2 again instead of 3.
        ASSERT_TRUE(*t->findKey({GetParam().autoKey ? QVariant(qint64(2)) : QVariant(S("Y"))}));
        ASSERT_TRUE(t->deleteRecord());
    }

    // Every stored row (with its row id) and counter record of a file.
    QStringList contents(const char *file)
    {
        QStringList out;
        auto c = Connection::open(QDir(folder()).filePath(S(file)), false);
        EXPECT_TRUE(c.ok());
        if (!c)
            return out;
        // The row id is selected explicitly since `*` may not include it, and the fixed order
        // makes the two dumps comparable line by line.
        for (const char *sql : {"SELECT rowid, * FROM data ORDER BY rowid", "SELECT * FROM _vorn_counter ORDER BY field"}) {
            auto stmt = (*c)->prepare(S(sql));
            EXPECT_TRUE(stmt.ok());
            while (stmt && stmt->step().valueOr(false)) {
                QStringList row;
                for (int i = 0; i < stmt->columnCount(); ++i) {
                    const QVariant v = stmt->column(i);
                    // The type name is part of the text, so the same digits held as a string and
                    // as an integer do not compare equal. A null prints as "null", which keeps it
                    // apart from an empty string.
                    row << (v.isValid() ? QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString() : S("null"));
                }
                out << row.join(QLatin1Char('|'));
            }
        }
        return out;
    }
};

TEST_P(BulkAppendLikePosts, LeavesTheSameFile)
{
    ASSERT_NO_FATAL_FAILURE(prepare("POSTED.DB"));
    ASSERT_NO_FATAL_FAILURE(prepare("BULK.DB"));
    {
        // The block ends the transaction and releases the dataset before contents() opens the file
        // on its own connection.
        auto t = openTable("POSTED.DB");
        Transaction transaction(*t);
        ASSERT_TRUE(transaction.status().ok());
        for (const Row &row : Rows()) {
            ASSERT_TRUE(t->append().ok());
            for (const auto &[name, value] : row)
                ASSERT_TRUE(t->field(S(name)).setValue(value)) << name;
            ASSERT_TRUE(t->post().ok()) << t->lastError().text().toStdString();
        }
        ASSERT_TRUE(transaction.commit().ok());
    }
    {
        auto t = openTable("BULK.DB");
        Transaction transaction(*t);
        ASSERT_TRUE(transaction.status().ok());
        BulkAppend bulk(*t);
        ASSERT_TRUE(bulk.status().ok()) << bulk.status().error().text().toStdString();
        for (const Row &row : Rows()) {
            const Status s = bulk.append(Values(t->definition(), row));
            ASSERT_TRUE(s.ok()) << s.error().text().toStdString();
        }
        EXPECT_EQ(bulk.count(), int(Rows().size()));
        // After the commit the table holds 4 rows, or 5 with earlier rows, where X remains and Y
        // was deleted.
        ASSERT_TRUE(transaction.commit().ok());
        // The open dataset sees the new rows.
        EXPECT_EQ(t->recordCount(), qint64(Rows().size() + (GetParam().earlierRows ? 1 : 0)));
    }
    const QStringList posted = contents("POSTED.DB");
    EXPECT_EQ(contents("BULK.DB"), posted);
    // Two dumps that both came back empty would compare equal, so this requires at least the 4
    // appended rows.
    EXPECT_GE(posted.size(), qsizetype(Rows().size()));
}

// Crosses both key kinds with and without earlier rows. The labels become test name suffixes, so
// they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Tables, BulkAppendLikePosts,
                         testing::Values(Case{"TextKey", false, false}, Case{"TextKeyWithRows", false, true},
                                         Case{"Counter", true, false}, Case{"CounterAhead", true, true}),
                         [](const auto &info) { return std::string(info.param.label); });

class BulkAppendTest : public DbFixture {
protected:
    // Each test begins with an empty table that has the autoincrement key, which is why the
    // expected Ids start at 1.
    void SetUp() override
    {
        DbFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(create("T.DB", Definition(true)));
    }
};

TEST_F(BulkAppendTest, NeedsAnOpenTableAndATransaction)
{
    // The names are set but open() is not called, so the refusal comes from the closed state and
    // not from an unknown table.
    Table closed(&m_session);
    closed.setDatabaseName(S("Dados"));
    closed.setTableName(S("T.DB"));
    EXPECT_TRUE(isError(BulkAppend(closed).status().error(), DbErrorCode::InvalidState));
    auto t = openTable("T.DB");
    // Here the table is open and only the transaction is absent. The failed status must also make
    // append() refuse, leaving the count at 0.
    BulkAppend outside(*t);
    ASSERT_FALSE(outside.status().ok());
    EXPECT_FALSE(outside.append(Values(t->definition(), Rows().front())).ok());
    EXPECT_EQ(t->recordCount(), 0);
}

TEST_F(BulkAppendTest, RowsGoWithTheTransaction)
{
    auto t = openTable("T.DB");
    {
        Transaction transaction(*t);
        BulkAppend bulk(*t);
        for (const Row &row : Rows())
            ASSERT_TRUE(bulk.append(Values(t->definition(), row)).ok());
        // Stopped before the commit: nothing stays, and the counter did not move.
    }
    EXPECT_EQ(t->recordCount(), 0);
    // This post must get Id 1. If the counter had kept the four abandoned rows, it would get 5.
    ASSERT_NO_FATAL_FAILURE(add(*t, {{"Codigo", "Z"}}));
    EXPECT_EQ(t->field(S("Id")).asInteger(), 1);
}

TEST_F(BulkAppendTest, RefusesABadValueOrKeyAndKeepsTheOtherRows)
{
    auto t = openTable("T.DB");
    const TableDef &def = t->definition();
    Transaction transaction(*t);
    BulkAppend bulk(*t);
    ASSERT_TRUE(bulk.append(Values(def, Rows()[0])).ok());
    QVariantList badDate = Values(def, {{"Codigo", S("E")}, {"Dia", S("31/02/x")}});
    const Status date = bulk.append(badDate);
    ASSERT_FALSE(date.ok());
    EXPECT_TRUE(isError(date.error(), DbErrorCode::InvalidValue)) << date.error().text().toStdString();
    // The first row took Id 1 from the counter, so giving 1 explicitly breaks the primary key.
    QVariantList sameId = Values(def, {{"Id", qint64(1)}, {"Codigo", S("F")}});
    const Status key = bulk.append(sameId);
    ASSERT_FALSE(key.ok());
    EXPECT_TRUE(isKeyViolation(key.error())) << key.error().text().toStdString();
    ASSERT_TRUE(bulk.append(Values(def, Rows()[1])).ok());
    EXPECT_EQ(bulk.count(), 2);
    ASSERT_TRUE(transaction.commit().ok());
    EXPECT_EQ(walk(*t, "Codigo"), L({"A", "b"}));
    // The second stored row has Id 2, not 3 or 4: neither refused row used up a counter value.
    EXPECT_EQ(walk(*t, "Id"), L({"1", "2"}));
}

} // namespace
