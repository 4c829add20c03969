// Table files: creation, structure records, indexes, field changes keeping the
// rows, deletion, verification, rebuild and the autoincrement counter.
#include "platform/db/tablefile.h"
#include "platform/db/alterstatement.h"
#include "platform/db/query.h"

#include "dbfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

#include <sqlite3.h>

using namespace platform::db;
using namespace platform::db::testing;

namespace {

TableDef entriesDef()
{
    TableDef def;
    def.fields = {kind("ID", FieldKind::AutoIncrement), text("Nota", 6), text("Espécie", 5),
                  kind("Valor Contábil", FieldKind::Money), kind("Data", FieldKind::Date), text("Dia / Mês", 5),
                  kind("Nº", FieldKind::Integer)};
    def.indexes = {primary("ID"), secondary("DATA INDEX", "Data;Nota")};
    return def;
}

class TableFileTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        create("ENTR0001.DB", entriesDef());
    }
    TableFile file() const { return TableFile(folder(), QStringLiteral("ENTR0001.DB")); }
    void fill(int rows)
    {
        auto t = openTable("ENTR0001.DB");
        for (int i = 1; i <= rows; ++i)
            add(*t, {{"Nota", QString::number(i)}, {"Valor Contábil", i * 1.5}, {"Data", QDate(2024, 1, i)}});
    }
    /// Runs `sql` on the file directly, as damage from outside would.
    void raw(const char *sql)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(file().path().toUtf8().constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
};

TEST_F(TableFileTest, StructureRoundTripsWithAccentedNames)
{
    auto def = file().definition();
    ASSERT_TRUE(def.ok());
    EXPECT_EQ(def->fields, entriesDef().fields);
    ASSERT_EQ(def->indexes.size(), 2u);
    EXPECT_TRUE(def->indexes[0].primary);
    EXPECT_EQ(def->indexes[1].name, QStringLiteral("DATA INDEX"));
    EXPECT_EQ(def->indexes[1].fields, L({"Data", "Nota"}));
}

TEST_F(TableFileTest, NamesResolveWithoutRegardToCase)
{
    EXPECT_TRUE(TableFile(folder(), QStringLiteral("entr0001.db")).exists());
    EXPECT_TRUE(TableFile(folder(), QStringLiteral("Entr0001")).exists());
    EXPECT_EQ(TableFile(folder(), QStringLiteral("Entr0001.DB")).path(), file().path());
    EXPECT_FALSE(TableFile(folder(), QStringLiteral("SAID0001.DB")).exists());
    // A new file keeps the spelling it was given.
    create("Said0001.db", entriesDef());
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/Said0001.db")));
}

TEST_F(TableFileTest, CreateReplacesAnExistingFileAndItsRows)
{
    fill(3);
    create("entr0001.db", entriesDef());
    EXPECT_EQ(openTable("ENTR0001.DB")->recordCount(), 0);
}

TEST_F(TableFileTest, CreateOverAFileThatIsNotATable)
{
    QFile junk(folder() + QStringLiteral("/LIXO.DB"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(5000, 'x'));
    junk.close();
    create("LIXO.DB", entriesDef());
    EXPECT_TRUE(openTable("LIXO.DB")->isActive());
}

TEST_F(TableFileTest, AddingAnIndexTwiceKeepsRowsAndOrders)
{
    fill(3);
    const IndexDef nota = secondary("NOTA INDEX", "Nota", true);
    ASSERT_TRUE(file().addIndex(nota).ok());
    ASSERT_TRUE(file().addIndex(nota).ok());
    auto def = file().definition();
    ASSERT_TRUE(def.ok());
    EXPECT_EQ(def->indexes.size(), 3u);
    auto t = openTable("ENTR0001.DB", "NOTA INDEX");
    EXPECT_EQ(walk(*t, "Nota"), L({"3", "2", "1"}));
}

TEST_F(TableFileTest, UniqueIndexOverDuplicatesFailsWithKeyViolation)
{
    fill(2);
    auto t = openTable("ENTR0001.DB");
    ASSERT_TRUE(t->edit().ok());
    ASSERT_TRUE(t->field(S("Nota")).setValue(S("2")));
    ASSERT_TRUE(t->post().ok());
    t->close();
    IndexDef unique = secondary("NOTA UNICA", "Nota");
    unique.unique = true;
    const Status s = file().addIndex(unique);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().message, keyViolationText());
}

TEST_F(TableFileTest, AddDropAndWidenFieldsKeepTheRows)
{
    fill(2);
    ASSERT_TRUE(file().addField(text("UsoDinamico1", 20)).ok());
    ASSERT_TRUE(file().changeField(S("Nota"), text("Nota", 20)).ok());
    ASSERT_TRUE(file().dropField(S("Espécie")).ok());
    auto def = file().definition();
    ASSERT_TRUE(def.ok());
    EXPECT_EQ(def->field(S("Nota"))->size, 20);
    EXPECT_EQ(def->field(S("Espécie")), nullptr);
    ASSERT_NE(def->field(S("UsoDinamico1")), nullptr);
    auto t = openTable("ENTR0001.DB");
    EXPECT_EQ(t->recordCount(), 2);
    EXPECT_EQ(t->field(S("Valor Contábil")).asString(), S("1,5"));
    ASSERT_TRUE(t->edit().ok());
    ASSERT_TRUE(t->field(S("Nota")).setValue(S("12345678901234567890XX")));
    ASSERT_TRUE(t->post().ok());
    EXPECT_EQ(t->field(S("Nota")).asString(), S("12345678901234567890"));
}

TEST_F(TableFileTest, NarrowingCutsAndRetypingConverts)
{
    fill(12);
    ASSERT_TRUE(file().changeField(S("Nota"), text("Nota", 1)).ok());
    ASSERT_TRUE(file().changeField(S("Nº"), kind("Nº", FieldKind::Number)).ok());
    auto t = openTable("ENTR0001.DB");
    ASSERT_TRUE(t->last().ok());
    EXPECT_EQ(t->field(S("Nota")).asString(), S("1"));
    EXPECT_EQ(t->field(S("Nº")).kind(), FieldKind::Number);
}

TEST_F(TableFileTest, DroppingAnIndexedFieldDropsItsIndex)
{
    fill(2);
    ASSERT_TRUE(file().dropField(S("Data")).ok());
    auto def = file().definition();
    ASSERT_TRUE(def.ok());
    EXPECT_EQ(def->index(S("DATA INDEX")), nullptr);
    EXPECT_EQ(openTable("ENTR0001.DB")->recordCount(), 2);
}

TEST_F(TableFileTest, RemoveDeletesTheFile)
{
    ASSERT_TRUE(TableFile(folder(), S("entr0001.db")).remove().ok());
    EXPECT_FALSE(file().exists());
    EXPECT_TRUE(isError(file().remove().error(), DbErrorCode::TableNotFound));
}

TEST_F(TableFileTest, VerifyFindsAMissingIndexAndRebuildRestoresIt)
{
    fill(5);
    auto sound = file().verify();
    ASSERT_TRUE(sound.ok());
    EXPECT_EQ(sound->level, VerifyLevel::NoErrors);
    raw("DROP INDEX \"_vorn_ix DATA INDEX\"");
    {
        Table t(&m_session);
        t.setDatabaseName(S("Dados"));
        t.setTableName(S("ENTR0001.DB"));
        ASSERT_TRUE(t.setIndexName(S("DATA INDEX")).ok());
        const Status s = t.open();
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(s.error().message.contains(QStringLiteral("Index")));
    }
    auto damaged = file().verify();
    ASSERT_TRUE(damaged.ok());
    EXPECT_EQ(damaged->level, VerifyLevel::MustRebuild);
    std::vector<RepairPhase> phases;
    ASSERT_TRUE(file().rebuild([&](RepairPhase p, int) { phases.push_back(p); }).ok());
    EXPECT_NE(std::find(phases.begin(), phases.end(), RepairPhase::Rebuild), phases.end());
    EXPECT_EQ(file().verify()->level, VerifyLevel::NoErrors);
    auto t = openTable("ENTR0001.DB", "DATA INDEX");
    EXPECT_EQ(t->recordCount(), 5);
}

TEST_F(TableFileTest, RebuildKeepsTheCounter)
{
    fill(3);
    {
        auto t = openTable("ENTR0001.DB");
        ASSERT_TRUE(t->last().ok());
        ASSERT_TRUE(t->deleteRecord().ok());
    }
    ASSERT_TRUE(file().rebuild().ok());
    auto t = openTable("ENTR0001.DB");
    add(*t, {{"Nota", "x"}});
    EXPECT_EQ(t->field(S("ID")).asInteger(), 4);
}

TEST_F(TableFileTest, VerifyOfAFileThatIsNotATableFails)
{
    QFile junk(folder() + QStringLiteral("/LIXO.DB"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(5000, 'x'));
    junk.close();
    auto r = TableFile(folder(), S("LIXO.DB")).verify();
    ASSERT_TRUE(r.ok());
    EXPECT_GE(r->level, VerifyLevel::MustRebuild);
}

TEST_F(TableFileTest, AutoIncrementRepairRaisesABehindCounterOnly)
{
    fill(3);
    raw("UPDATE _vorn_counter SET value = 1");
    auto repair = file().repairAutoIncrement();
    ASSERT_TRUE(repair.ok());
    EXPECT_EQ(repair->field, S("ID"));
    EXPECT_EQ(repair->counterBefore, 1);
    EXPECT_EQ(repair->highestValue, 3);
    EXPECT_TRUE(repair->changed);
    auto again = file().repairAutoIncrement();
    ASSERT_TRUE(again.ok());
    EXPECT_FALSE(again->changed);
}

TEST_F(TableFileTest, AutoIncrementRepairOnATableWithoutCounter)
{
    TableDef def;
    def.fields = {text("Codigo", 4)};
    create("CODIGOS.DB", def);
    auto repair = TableFile(folder(), S("CODIGOS.DB")).repairAutoIncrement();
    ASSERT_TRUE(repair.ok());
    EXPECT_TRUE(repair->field.isEmpty());
    EXPECT_FALSE(repair->changed);
}

TEST_F(TableFileTest, InfoCountsFieldsIndexesAndRows)
{
    fill(4);
    auto info = file().info();
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->fieldCount, 7);
    EXPECT_EQ(info->indexCount, 2);
    EXPECT_EQ(info->recordCount, 4);
    EXPECT_GT(info->pageSize, 0);
}

struct AlterCase {
    const char *name;
    const char *sql;
    bool ok;
    const char *field;   // a field that must exist afterwards ("" for none)
    FieldKind kind;
    int size;
};

class AlterTest : public TableFileTest, public ::testing::WithParamInterface<AlterCase> {};

TEST_P(AlterTest, AppliesLocalSqlAlter)
{
    fill(2);
    const AlterCase &c = GetParam();
    Query q(&m_session);
    q.setDatabaseName(S("Dados"));
    q.setSql(S(c.sql));
    auto r = q.execSql();
    EXPECT_EQ(r.ok(), c.ok) << (r.ok() ? std::string() : r.error().text().toStdString());
    auto def = file().definition();
    ASSERT_TRUE(def.ok());
    if (*c.field) {
        const FieldDef *f = def->field(S(c.field));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->kind, c.kind);
        EXPECT_EQ(f->size, c.size);
    }
    EXPECT_EQ(openTable("ENTR0001.DB")->recordCount(), 2);
}

TEST_F(TableFileTest, DropAndAddAgainKeepsTheValues)
{
    fill(2);
    Query q(&m_session);
    q.setDatabaseName(S("Dados"));
    q.setSql(S("ALTER TABLE \"ENTR0001.DB\" DROP Nota, ADD Nota CHARACTER(4)"));
    ASSERT_TRUE(q.execSql().ok());
    auto t = openTable("ENTR0001.DB");
    ASSERT_TRUE(t->last().ok());
    EXPECT_EQ(t->field(S("Nota")).asString(), S("2"));
    EXPECT_EQ(t->field(S("Nota")).size(), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Alter, AlterTest,
    ::testing::Values(
        AlterCase{"addMoney", "ALTER TABLE \"ENTR0001.DB\" ADD BCIcmsAT MONEY, ADD IcmsAT MONEY", true, "IcmsAT",
                  FieldKind::Money, 0},
        AlterCase{"addCharacterAnyCase", "alter table \"Entr0001.db\" Add Cod_Nat_Padr CHARACTER(4)", true,
                  "Cod_Nat_Padr", FieldKind::Text, 4},
        AlterCase{"addNumeric", "ALTER TABLE \"ENTR0001.DB\" ADD AliqIntSaid NUMERIC(18,2), ADD Dt Date", true,
                  "AliqIntSaid", FieldKind::Number, 0},
        AlterCase{"dropAndAddAgain", "ALTER TABLE \"ENTR0001.DB\" DROP Nota, ADD Nota CHARACTER(4)", true, "Nota",
                  FieldKind::Text, 4},
        AlterCase{"aliasPrefix", "ALTER TABLE \":Dados:ENTR0001.DB\" ADD SubSérie CHARACTER(5)", true, "SubSérie",
                  FieldKind::Text, 5},
        AlterCase{"addExistingChangesNothing", "ALTER TABLE \"ENTR0001.DB\" ADD Novo MONEY, ADD Nota CHARACTER(9)",
                  false, "Nota", FieldKind::Text, 6},
        AlterCase{"dropMissing", "ALTER TABLE \"ENTR0001.DB\" DROP Nada", false, "", FieldKind::Text, 0},
        AlterCase{"unknownType", "ALTER TABLE \"ENTR0001.DB\" ADD X WIDGET", false, "", FieldKind::Text, 0}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

namespace {

// Names that would reach a file outside the data folder are refused by the layer
// itself, whoever gives them: a dataset, a table file, a local SQL statement.
TEST_F(TableFileTest, NamesLeavingTheDataFolderAreRefused)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString victim = outside.path() + S("/ALVO.DB");
    ASSERT_TRUE(TableFile(victim).create(entriesDef()).ok());
    const QString relative = S("../") + QFileInfo(outside.path()).fileName() + S("/ALVO.DB");
    for (const QString &name : {relative, victim, S(".."), S("sub/../../x.DB"), S("..\\x.DB")}) {
        SCOPED_TRACE(name.toStdString());
        const TableFile escaped(folder(), name);
        EXPECT_FALSE(escaped.exists());
        EXPECT_FALSE(escaped.create(entriesDef()).ok());
        EXPECT_FALSE(escaped.remove().ok());
        Table t(&m_session);
        t.setDatabaseName(S("Dados"));
        t.setTableName(name);
        EXPECT_FALSE(t.open().ok());
    }
    for (const char *sql : {"SELECT * FROM \"../%1/ALVO.DB\"", "DELETE FROM \"%2\"", "SELECT * FROM \"%2\"",
                            "ALTER TABLE \"../%1/ALVO.DB\" DROP Nota"}) {
        SCOPED_TRACE(sql);
        Query q(&m_session);
        q.setDatabaseName(S("Dados"));
        q.setSql(QString::fromUtf8(sql).arg(QFileInfo(outside.path()).fileName(), victim));
        EXPECT_FALSE(QString::fromUtf8(sql).startsWith(S("SELECT")) ? q.open().ok() : q.execSql().ok());
    }
    EXPECT_TRUE(TableFile(victim).definition()->field(S("Nota")));
    // A folder below the data folder, and an alias, still work.
    ASSERT_TRUE(QDir(folder()).mkdir(S("sub")));
    ASSERT_TRUE(TableFile(folder() + S("/sub"), S("X.DB")).create(entriesDef()).ok());
    Query q(&m_session);
    q.setDatabaseName(S("Dados"));
    q.setSql(S("SELECT * FROM \"sub/X.DB\", \":Dados:ENTR0001.DB\""));
    EXPECT_TRUE(q.open().ok()) << q.lastError().text().toStdString();
}

// Values a field cannot hold are refused instead of being stored as something else.
TEST_F(TableFileTest, DatesOutsideTheYearsAndAmountsThatAreNoNumberAreRefused)
{
    auto t = openTable("ENTR0001.DB");
    ASSERT_TRUE(t->append().ok());
    for (const QVariant &date : {QVariant(QDate(10000, 1, 1)), QVariant(QDate(-5, 3, 1)),
                                 QVariant(QDateTime(QDate(12000, 1, 1), QTime(0, 0)))})
        EXPECT_FALSE(t->field(S("Data")).setValue(date)) << date.toString().toStdString();
    EXPECT_TRUE(t->field(S("Data")).setValue(QDate(9999, 12, 31)));
    EXPECT_TRUE(t->field(S("Data")).setValue(QDate(1, 1, 1)));
    for (const double amount : {std::nan(""), HUGE_VAL, -HUGE_VAL})
        EXPECT_FALSE(t->field(S("Valor Contábil")).setValue(amount)) << amount;
    for (const char *text : {"nan", "inf", "-infinity"})
        EXPECT_FALSE(t->field(S("Valor Contábil")).setValue(S(text))) << text;
    // The largest and smallest currency amounts come back with their sign.
    using platform::text::Currency;
    for (const auto raw : {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
        ASSERT_TRUE(t->field(S("Valor Contábil")).setAsCurrency(Currency::fromRaw(raw)));
        ASSERT_TRUE(t->post().ok());
        EXPECT_EQ(t->field(S("Valor Contábil")).asCurrency().raw(), raw);
        ASSERT_TRUE(t->edit().ok());
    }
    ASSERT_TRUE(t->cancel().ok());
    EXPECT_EQ(t->field(S("Data")).asDate(), QDate(1, 1, 1));
}

TEST_F(TableFileTest, RecordCountIsNotFooledByADamagedIndex)
{
    fill(40);
    // The secondary index loses its entries (its root page becomes an empty leaf), as
    // a torn write would leave it: the rows are all still there.
    qint64 root = 0, pageSize = 0;
    {
        auto c = Connection::open(file().path(), false);
        ASSERT_TRUE(c.ok());
        auto s = (*c)->prepare(S("SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_schema "
                                 "WHERE name = '_vorn_ix DATA INDEX'"));
        ASSERT_TRUE(s.ok() && s->step().valueOr(false));
        root = s->column(0).toLongLong();
        pageSize = s->column(1).toLongLong();
    }
    QFile f(file().path());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek((root - 1) * pageSize));
    QByteArray emptyLeaf(int(pageSize), '\0');
    emptyLeaf[0] = '\x0a';
    ASSERT_EQ(f.write(emptyLeaf), pageSize);
    f.close();
    auto t = openTable("ENTR0001.DB");
    const qint64 n = t->recordCount();
    if (n != 40)
        EXPECT_TRUE(isError(t->lastError(), DbErrorCode::CorruptFile)) << "count " << n << " with no error";
    EXPECT_EQ(TableFile(file()).verify()->level, VerifyLevel::MustRebuild);
    ASSERT_TRUE(file().rebuild().ok());
    EXPECT_EQ(openTable("ENTR0001.DB", "DATA INDEX")->recordCount(), 40);
}

} // namespace
