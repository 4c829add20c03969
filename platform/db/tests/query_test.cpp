// Query dataset: local SQL over table files named by file, alias or folder, bound
// parameters, result kinds, filters on the result, and statements without rows.
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/sqlconnections.h"
#include "platform/db/transaction.h"

#include "dbfixture.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <functional>

using namespace platform::db;
using namespace platform::db::fixtures;

namespace {

// Gives each test the same small world: three rows in ENTR0001.DB in the fixture's folder, and two
// rows in CFOP.DB in a subfolder reached through the alias JubFisc2. The counts, sums and texts
// expected below are worked out from these rows, so a row added or altered here shifts many tests
// at once.
class QueryTest : public DbFixture {
protected:
    void SetUp() override
    {
        // The base part has to run first, because the folder, the session and the "Dados" name
        // used from here on are not set up in this class.
        DbFixture::SetUp();
        TableDef entr;
        entr.fields = {kind("ID", FieldKind::AutoIncrement), text("Nota", 6), kind("Valor Contábil", FieldKind::Money),
                       kind("Data", FieldKind::Date), text("CFOP", 4)};
        entr.indexes = {primary("ID")};
        create("ENTR0001.DB", entr);
        TableDef cfop;
        cfop.fields = {text("CFOP", 4), text("Descrição", 30)};
        cfop.indexes = {primary("CFOP")};
        // The subfolder must exist on disk before a table file can be created in it. A failed
        // assertion in SetUp also keeps the test body from running on half-built data.
        ASSERT_TRUE(QDir().mkpath(folder() + S("/sistema")));
        m_session.setAlias(S("JubFisc2"), folder() + S("/sistema"));
        ASSERT_TRUE(TableFile(folder() + S("/sistema"), S("CFOP.DB")).create(cfop).ok());
        // The three rows go in under one transaction, and ID is left out of each because the
        // auto-increment field supplies it. Notes 1 and 2 share CFOP 1102 and note 3 has 2102, so
        // filters and joins have both a repeated and a single value to work on.
        auto t = openTable("ENTR0001.DB");
        Transaction tx(*t);
        add(*t, {{"Nota", "1"}, {"Valor Contábil", 100.10}, {"Data", QDate(2024, 1, 10)}, {"CFOP", "1102"}});
        add(*t, {{"Nota", "2"}, {"Valor Contábil", 50.05}, {"Data", QDate(2024, 2, 10)}, {"CFOP", "1102"}});
        add(*t, {{"Nota", "3"}, {"Valor Contábil", 7.0}, {"Data", QDate(2024, 2, 20)}, {"CFOP", "2102"}});
        ASSERT_TRUE(tx.commit().ok());
        Table c(&m_session);
        c.setDatabaseName(S("JubFisc2"));
        // The file was created as CFOP.DB and is opened here in lower case, so set-up itself
        // already depends on table names being found whatever their case.
        c.setTableName(S("cfop.db"));
        ASSERT_TRUE(c.open().ok());
        add(c, {{"CFOP", "1102"}, {"Descrição", "Compra"}});
        add(c, {{"CFOP", "2102"}, {"Descrição", "Compra fora"}});
    }

    // Returns a query that is prepared but not opened, so that the test can bind parameters first.
    // File names without an alias in the statement are looked up in "Dados". The query keeps
    // working through m_session and must not outlive the fixture.
    std::unique_ptr<Query> query(const char *sql)
    {
        auto q = std::make_unique<Query>(&m_session);
        q->setDatabaseName(S("Dados"));
        q->setSql(S(sql));
        return q;
    }
};

TEST_F(QueryTest, SelectsWithDateParameterInOrder)
{
    // The limit of 1 February leaves out note 1 (10 January) and keeps notes 2 and 3. Descending
    // order then puts note 3 first, which is the row the field checks start on.
    auto q = query("SELECT Nota, E.\"Valor Contábil\", Data FROM \"Entr0001.DB\" E WHERE Data >= :Inicio ORDER BY Nota DESC");
    q->setParam(S("Inicio"), QDate(2024, 2, 1));
    ASSERT_TRUE(q->open().ok()) << q->lastError().text().toStdString();
    EXPECT_EQ(q->recordCount(), 2);
    EXPECT_EQ(q->field(S("Nota")).asString(), S("3"));
    EXPECT_EQ(q->field(S("Data")).asString(), S("20/02/2024"));  // kind comes from the table
    EXPECT_EQ(q->field(S("Valor Contábil")).kind(), FieldKind::Money);
    ASSERT_TRUE(q->next().ok());
    EXPECT_EQ(q->field(S("Valor Contábil")).asCurrency(), platform::text::Currency::parse("50.05").value());
    std::vector<Dataset::Row> before;
    // The cursor is on the second of two rows, so a request for up to 5 earlier rows yields just
    // one, note 3. Fewer rows than asked for still counts as success.
    ASSERT_TRUE(q->readBehind(q->currentRowData(), 5, before).ok());
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(before.front().values.at(0).toString(), S("3"));
    // Stepping past the last row succeeds and sets eof; reaching the end is not reported as an
    // error.
    ASSERT_TRUE(q->next().ok());
    EXPECT_TRUE(q->eof());
}

TEST_F(QueryTest, JoinsATableOfAnotherFolderByAlias)
{
    // Each of the three notes matches exactly one CFOP row, so the join neither drops nor
    // multiplies rows. The last one by Nota is note 3, whose 2102 leads to "Compra fora".
    auto q = query("SELECT E.Nota, C.\"Descrição\" FROM \"ENTR0001.DB\" E INNER JOIN \":JubFisc2:CFOP.DB\" C "
                   "ON (E.CFOP = C.CFOP) ORDER BY E.Nota");
    ASSERT_TRUE(q->open().ok()) << q->lastError().text().toStdString();
    EXPECT_EQ(q->recordCount(), 3);
    ASSERT_TRUE(q->last().ok());
    EXPECT_EQ(q->field(S("Descrição")).asString(), S("Compra fora"));
}

TEST_F(QueryTest, AliasesResolveWithoutRegardToCaseAndKeepTheirSpelling)
{
    m_session.setAlias(S("jubfisc2"), folder());  // a later call replaces the folder, not the name
    EXPECT_EQ(m_session.resolveFolder(S("JUBFISC2")).value(), QDir::cleanPath(folder()));
    EXPECT_TRUE(m_session.aliases().contains(S("JubFisc2")));
    // Removal uses a third spelling, and the name must then be gone both from the lookup and from
    // the list of aliases.
    m_session.removeAlias(S("JUBFISC2"));
    EXPECT_FALSE(m_session.hasAlias(S("JubFisc2")));
    EXPECT_FALSE(m_session.aliases().contains(S("JubFisc2")));
}

TEST_F(QueryTest, AggregatesGetAKindFromTheirValues)
{
    // A count or a sum has no stored column to take a kind from. The filter keeps notes 1 and 2,
    // so TOTAL is 2 and SOMA is 100.10 + 50.05 = 150.15.
    auto q = query("SELECT COUNT(*) TOTAL, SUM(E.\"Valor Contábil\") SOMA FROM ENTR0001.DB E WHERE CFOP = :C");
    // The name is given with its colon and in lower case, yet it binds the :C of the statement.
    q->setParam(S(":c"), S("1102"));
    ASSERT_TRUE(q->open().ok()) << q->lastError().text().toStdString();
    EXPECT_EQ(q->field(S("TOTAL")).asInteger(), 2);
    EXPECT_EQ(q->field(S("SOMA")).asCurrency(), platform::text::Currency::parse("150.15").value());
}

// The forward read gives every column as the fields of the same query, opened, give
// it: stored kinds, blanks, expression columns, texts that hold dates and numbers.
TEST_F(QueryTest, ForwardReadGivesWhatTheFieldsGive)
{
    {
        // The fourth row leaves value, date and CFOP null, so the comparison below also covers
        // blanks. The block lets the table go before either query runs.
        auto t = openTable("ENTR0001.DB");
        add(*t, {{"Nota", "4"}});  // sem valor, data nem CFOP
    }
    // Besides stored columns there are computed ones: DOBRO is 200.20 for note 1 and null for note
    // 4, DATATEXTO becomes '2024-03-01' for note 1, and NUMTEXTO is a number written with a comma.
    // These are the cases where converting a text to a date or number could differ between the two
    // ways of reading.
    const char *sql = "SELECT ID, Nota, E.\"Valor Contábil\", Data, CFOP, E.\"Valor Contábil\" * 2 DOBRO, "
                      "'2024-03-0' || Nota DATATEXTO, '12,5' NUMTEXTO, Nota || 'x' SUFIXO "
                      "FROM \"Entr0001.DB\" E WHERE ID >= :Primeiro ORDER BY ID";
    // The opened query is the reference. Both queries take the same text, the same parameter and
    // an order by ID, so that row n of one is row n of the other.
    auto aberta = query(sql);
    aberta->setParam(S("Primeiro"), 1);
    ASSERT_TRUE(aberta->open().ok()) << aberta->lastError().text().toStdString();
    auto q = query(sql);
    q->setParam(S("Primeiro"), 1);
    TextPool pool;
    int linhas = 0;
    std::vector<QString> cfops;
    const Status s = q->forEachRow([&](const RowReader &r) {
        ++linhas;
        for (int c = 0; c < aberta->fieldCount(); ++c) {
            SCOPED_TRACE(aberta->field(c).name().toStdString() + " na linha " + std::to_string(linhas));
            Field &f = aberta->field(c);
            EXPECT_EQ(r.isNull(c), f.isNull());
            EXPECT_EQ(r.asString(c), f.asString());
            EXPECT_EQ(r.asString(c, pool), f.asString());
            EXPECT_EQ(r.asInteger(c), f.asInteger());
            EXPECT_EQ(r.asFloat(c), f.asFloat());
            EXPECT_EQ(r.asCurrency(c), f.asCurrency());
            EXPECT_EQ(r.asDate(c), f.asDate());
        }
        cfops.push_back(r.asString(4, pool));
        // The reference moves one row for each row handed out. Without this step every later row
        // would be compared with the first one.
        EXPECT_TRUE(aberta->next().ok());
        return true;
    });
    ASSERT_TRUE(s.ok()) << s.error().text().toStdString();
    EXPECT_EQ(linhas, 4);
    EXPECT_TRUE(aberta->eof());
    // Textos iguais lidos pelo mesmo depósito são um texto só.
    ASSERT_EQ(cfops.size(), 4u);
    EXPECT_EQ(cfops[0], S("1102"));
    // The addresses of the characters are compared, not the texts: notes 1 and 2 both hold 1102
    // and must share one buffer, while 2102 of note 3 has its own.
    EXPECT_EQ(cfops[0].constData(), cfops[1].constData());
    EXPECT_NE(cfops[0].constData(), cfops[2].constData());
    EXPECT_FALSE(q->isActive());  // nada fica aberto

    int vistas = 0;
    // The callback returns true at the first row (1 < 2) and false at the second, which ends the
    // read. Stopping early still gives an ok status.
    EXPECT_TRUE(q->forEachRow([&](const RowReader &) { return ++vistas < 2; }).ok());
    EXPECT_EQ(vistas, 2);  // parou quando pedido
    // A parameter that was never set makes the forward read fail, just as it makes open() fail.
    auto falta = query("SELECT * FROM ENTR0001.DB WHERE Nota = :N");
    EXPECT_FALSE(falta->forEachRow([](const RowReader &) { return true; }).ok());
}

TEST_F(QueryTest, ParameterValuesAreNeverSpliced)
{
    auto q = query("SELECT * FROM ENTR0001.DB WHERE Nota = :N");
    // Pasted into the statement, this text would give Nota = '1' OR '1'='1' and match all three
    // rows. Bound as a value it is compared whole with Nota, and no row holds it.
    q->setParam(S("N"), S("1' OR '1'='1"));
    ASSERT_TRUE(q->open().ok());
    EXPECT_TRUE(q->isEmpty());
}

TEST_F(QueryTest, MissingParameterOrTableFails)
{
    auto q = query("SELECT * FROM ENTR0001.DB WHERE Nota = :N");
    Status s = q->open();
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(s.error().message.contains(S("N")));
    auto missing = query("SELECT * FROM SAID0001.DB");
    // A table that does not exist has its own error code, so a caller can tell it from other
    // failures without reading the message.
    s = missing->open();
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(isError(s.error(), DbErrorCode::TableNotFound)) << s.error().text().toStdString();
}

TEST_F(QueryTest, MisspeltFieldFailsInsteadOfMatchingNothing)
{
    // Sem nome conhecido, o SQLite leria o nome entre aspas como texto: a consulta
    // abriria vazia ou fora de ordem, sem aviso.
    for (const char *sql : {"SELECT * FROM ENTR0001.DB WHERE Notta = '1'", "SELECT * FROM ENTR0001.DB ORDER BY Notta",
                            "SELECT Nota FROM ENTR0001.DB E WHERE E.Notta = '1'"}) {
        // The wrong name is tried in a condition, in the ordering and behind a table alias. The
        // error has to name the field each time.
        auto q = query(sql);
        const Status s = q->open();
        ASSERT_FALSE(s.ok()) << sql;
        EXPECT_TRUE(s.error().text().contains(S("Notta"))) << s.error().text().toStdString();
    }
    // The same rule is checked one level down, on a plain connection to the file, whose rows are
    // in a table called data. Preparing must fail for an unknown quoted name and still succeed for
    // a real one.
    auto db = Connection::open(folder() + S("/ENTR0001.DB"), false);
    ASSERT_TRUE(db.ok());
    EXPECT_FALSE((*db)->prepare(S("SELECT count(*) FROM data WHERE \"Notta\" = '1'")).ok());
    EXPECT_TRUE((*db)->prepare(S("SELECT count(*) FROM data WHERE \"Nota\" = '1'")).ok());
}

TEST_F(QueryTest, IsReadOnly)
{
    auto q = query("SELECT * FROM ENTR0001.DB");
    ASSERT_TRUE(q->open().ok());
    // Editing and setting a value are accepted on a query; the refusal comes at post(). The
    // pending edit is then dropped with cancel().
    ASSERT_TRUE(q->edit().ok());
    ASSERT_TRUE(q->field(S("Nota")).setValue(S("9")));
    EXPECT_FALSE(q->post().ok());
    ASSERT_TRUE(q->cancel().ok());
}

TEST_F(QueryTest, FilterAndLocateOnTheResult)
{
    auto q = query("SELECT Nota, E.\"Valor Contábil\", CFOP FROM ENTR0001.DB E ORDER BY Nota");
    ASSERT_TRUE(q->open().ok());
    // The filter takes a field name with a space in brackets and an amount with a decimal comma.
    // 100.10 falls out, while 50.05 and 7.00 stay, hence two rows.
    ASSERT_TRUE(q->setFilter(S("[Valor Contábil] < '60,00'")).ok());
    ASSERT_TRUE(q->setFiltered(true).ok()) << q->lastError().text().toStdString();
    EXPECT_EQ(q->recordCount(), 2);
    auto found = q->locate(S("CFOP"), {S("2102")});
    ASSERT_TRUE(found.ok());
    EXPECT_TRUE(*found);
    EXPECT_EQ(q->field(S("Nota")).asString(), S("3"));
    EXPECT_EQ(q->lookup(S("Nota"), {S("2")}, S("CFOP")), QVariant(S("1102")));
    EXPECT_EQ(q->field(S("Nota")).asString(), S("3"));  // lookup does not move
}

TEST_F(QueryTest, ExecSqlReportsRowsAndOpenTablesSeeTheChange)
{
    // The table is opened before the delete and is not refreshed afterwards, yet its count goes
    // from 3 to 1. Compare RefreshRunsTheStatementAgain, where an open query keeps its old rows.
    auto t = openTable("ENTR0001.DB");
    EXPECT_EQ(t->recordCount(), 3);
    auto del = query("DELETE FROM \"ENTR0001.DB\" WHERE CFOP = :C");
    del->setParam(S("C"), S("1102"));
    auto n = del->execSql();
    ASSERT_TRUE(n.ok()) << n.error().text().toStdString();
    EXPECT_EQ(*n, 2);
    EXPECT_EQ(t->recordCount(), 1);
    auto upd = query("UPDATE ENTR0001.DB SET Nota = :N");
    upd->setParam(S("N"), S("x"));
    // One row is left after the delete, so an update without a condition reports 1. The fallback
    // of -1 keeps a failed statement from passing for one that touched no rows.
    EXPECT_EQ(upd->execSql().valueOr(-1), 1);
}

TEST_F(QueryTest, RefreshRunsTheStatementAgain)
{
    auto q = query("SELECT * FROM ENTR0001.DB");
    ASSERT_TRUE(q->open().ok());
    auto t = openTable("ENTR0001.DB");
    add(*t, {{"Nota", "4"}});
    // The row is already in the table, but the open result still has the 3 rows it read; refresh()
    // brings it to 4.
    EXPECT_EQ(q->recordCount(), 3);
    ASSERT_TRUE(q->refresh().ok());
    EXPECT_EQ(q->recordCount(), 4);
}

TEST_F(QueryTest, DetailQueryTakesTheMasterValuesAsParameters)
{
    auto master = query("SELECT CFOP FROM \":JubFisc2:CFOP.DB\" ORDER BY CFOP");
    ASSERT_TRUE(master->open().ok());
    auto detail = query("SELECT Nota FROM ENTR0001.DB WHERE CFOP = :CFOP ORDER BY Nota");
    // The detail is opened before it has a master, and a parameter left unset would make that
    // fail. A null is a set value that equals no CFOP, so it merely selects nothing.
    detail->setParam(S("CFOP"), QVariant());
    ASSERT_TRUE(detail->open().ok());
    // Linking takes CFOP 1102 from the master's current row and runs the detail again, giving 2
    // rows. Moving the master to 2102 does the same without any call on the detail, leaving note
    // 3.
    ASSERT_TRUE(detail->setMasterSource(master.get(), S("CFOP"), S("CFOP")).ok());
    EXPECT_EQ(detail->recordCount(), 2);
    ASSERT_TRUE(master->next().ok());
    EXPECT_EQ(detail->recordCount(), 1);
    EXPECT_EQ(detail->field(S("Nota")).asString(), S("3"));
}

// The same query run twice, its file changed between the runs in each way a file
// of a shared folder changes under a running program: the second run shows the
// file as it is now, never what the first run read.
TEST_F(QueryTest, RunAgainSeesTheFileAsItIsNow)
{
    TableDef def;
    def.fields = {kind("ID", FieldKind::AutoIncrement), text("Nota", 6)};
    def.indexes = {primary("ID")};
    TableDef wider = def;
    wider.fields.push_back(text("Serie", 3));
    // Creates and fills a table through a session of its own, which ends with the call, so the
    // session under test learns nothing of the file from it. An assertion that fails in here
    // leaves only this lambda, not the test.
    const auto fill = [&](const QString &folderPath, const QString &file, const TableDef &d, QStringList notas) {
        ASSERT_TRUE(TableFile(folderPath, file).create(d).ok());
        Session other;
        Table t(&other);
        t.setDatabaseName(folderPath);
        t.setTableName(file);
        ASSERT_TRUE(t.open().ok());
        for (const QString &n : notas)
            add(t, {{"Nota", n}});
    };
    // One way of changing the file, with the notes and the number of fields the second run must
    // then show.
    struct Case {
        const char *what;
        std::function<void(const QString &file)> change;
        QStringList notas;
        int fields;
    };
    const Case cases[] = {
        {"another workstation appends a row",
         [&](const QString &file) {
             Session other;  // its own connection to the file
             Table t(&other);
             t.setDatabaseName(folder());
             t.setTableName(file);
             ASSERT_TRUE(t.open().ok());
             add(t, {{"Nota", "3"}});
         },
         L({"1", "2", "3"}), 2},
        {"the file is replaced by another one",
         [&](const QString &file) {
             const QString elsewhere = folder() + S("/outra");
             ASSERT_TRUE(QDir().mkpath(elsewhere));
             fill(elsewhere, file, def, L({"7"}));
             // The new file takes over the path of the old one in a single step. QFile::rename
             // would not do here, since it refuses to overwrite an existing file.
             ASSERT_EQ(std::rename(QFile::encodeName(elsewhere + S("/") + file).constData(),
                                   QFile::encodeName(folder() + S("/") + file).constData()),
                       0);
         },
         L({"7"}), 2},
        {"the file is removed and created again with another structure",
         [&](const QString &file) {
             ASSERT_TRUE(QFile::remove(folder() + S("/") + file));
             fill(folder(), file, wider, L({"8", "9"}));
         },
         L({"8", "9"}), 3},
        {"a field is added to the file in place",
         [&](const QString &file) { ASSERT_TRUE(TableFile(folder(), file).addField(text("Serie", 3)).ok()); },
         L({"1", "2"}), 3},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case works on a file of its own, CASO1.DB, CASO2.DB and so on, so no case sees the
        // changes of the one before.
        const QString file = QStringLiteral("CASO%1.DB").arg(++n);
        fill(folder(), file, def, L({"1", "2"}));
        Query q(&m_session);
        q.setDatabaseName(S("Dados"));
        q.setSql(S("SELECT * FROM \"") + file + S("\" WHERE ID >= :Primeiro ORDER BY ID"));
        q.setParam(S("Primeiro"), 1);
        ASSERT_TRUE(q.open().ok()) << q.lastError().text().toStdString();
        EXPECT_EQ(q.recordCount(), 2);
        // The result is closed before the change, but the query object keeps its text and
        // parameter. The second open() is thus the same statement, and SELECT * must pick up a
        // field added in between.
        q.close();
        c.change(file);
        ASSERT_TRUE(q.open().ok()) << q.lastError().text().toStdString();
        QStringList notas;
        for (; !q.eof(); (void)q.next())
            notas << q.field(S("Nota")).asString();
        EXPECT_EQ(notas, c.notas);
        EXPECT_EQ(q.fieldCount(), c.fields);
        // Read forward, and by a query object of its own, alike.
        QStringList forward;
        Query again(&m_session);
        again.setDatabaseName(S("Dados"));
        again.setSql(q.sql());
        again.setParam(S("Primeiro"), 1);
        ASSERT_TRUE(again.forEachRow([&](const RowReader &r) {
                              // Column 0 is ID, so Nota is column 1, also in the wider structure,
                              // where Serie comes last.
                              forward << r.asString(1);
                              return true;
                          })
                        .ok());
        EXPECT_EQ(forward, c.notas);
    }
}

// A query run again, with other parameters or by another query object, uses the
// connection that already has its files attached; letting the folder go lets the
// files go too.
TEST_F(QueryTest, RunAgainAttachesNothingNew)
{
    SqlConnections &connections = m_session.sqlConnections();
    // The query object is gone when this returns, so whatever is reused between calls is held by
    // the session's connections and not by the query. EXPECT is used because ASSERT needs a
    // function that returns void.
    auto notas = [&](const char *sql, const char *cfop) {
        auto q = query(sql);
        q->setParam(S("C"), S(cfop));
        EXPECT_TRUE(q->open().ok()) << q->lastError().text().toStdString();
        QStringList out;
        for (; !q->eof(); (void)q->next())
            out << q->field(0).asString();
        return out;
    };
    const char *byCfop = "SELECT Nota FROM ENTR0001.DB WHERE CFOP = :C ORDER BY Nota";
    const char *described = "SELECT C.\"Descrição\" FROM \":JubFisc2:CFOP.DB\" C WHERE C.CFOP = :C";
    EXPECT_EQ(notas(byCfop, "1102"), L({"1", "2"}));
    // Only differences in the count matter, so the first run's attaching is taken as the starting
    // point.
    const quint64 first = connections.attachCount();
    EXPECT_EQ(notas(byCfop, "2102"), L({"3"}));
    EXPECT_EQ(notas(described, "2102"), L({"Compra fora"}));
    const quint64 afterOther = connections.attachCount();
    // Another CFOP value on the same statement attaches nothing; the one extra comes from CFOP.DB,
    // which the second statement reads for the first time.
    EXPECT_EQ(afterOther, first + 1);
    EXPECT_EQ(notas(byCfop, "1102"), L({"1", "2"}));
    EXPECT_EQ(notas(described, "1102"), L({"Compra"}));
    EXPECT_EQ(connections.attachCount(), afterOther);
    // After the folder is let go, ENTR0001.DB has to be attached again, which adds exactly one to
    // the count.
    m_session.closeFolder(S("Dados"));
    EXPECT_EQ(notas(byCfop, "2102"), L({"3"}));
    EXPECT_EQ(connections.attachCount(), afterOther + 1);
}

// A query run while another one hands out its rows, even the same statement, runs
// on a connection of its own and leaves the outer one reading where it was.
TEST_F(QueryTest, QueryInsideTheRowsOfAnother)
{
    const char *sql = "SELECT Nota, CFOP FROM ENTR0001.DB WHERE Nota >= :N ORDER BY Nota";
    auto outer = query(sql);
    outer->setParam(S("N"), S("1"));
    QStringList seen;
    const Status s = outer->forEachRow([&](const RowReader &r) {
        auto inner = query(sql);
        // The inner query starts at the outer row's own note, so it reads 3, 2 and then 1 rows as
        // the outer one moves on.
        inner->setParam(S("N"), r.asString(0));
        int count = 0;
        EXPECT_TRUE(inner->forEachRow([&](const RowReader &) { return ++count > 0; }).ok());
        // The outer row is read again after the inner query has finished, so a reader disturbed by
        // it would show up in the text as well as in the number of entries.
        seen << r.asString(0) + S(":") + QString::number(count);
        return true;
    });
    ASSERT_TRUE(s.ok()) << s.error().text().toStdString();
    EXPECT_EQ(seen, L({"1:3", "2:2", "3:1"}));
}

} // namespace
