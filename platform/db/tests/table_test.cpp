// Table dataset: index order, navigation across windows, keys, ranges, locate,
// editing with post on move, autoincrement, key violations, transactions.
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/db/transaction.h"

#include "dbfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <tuple>

#include <sqlite3.h>

using namespace platform::db;
using namespace platform::db::fixtures;

namespace {

TableDef peopleDef()
{
    TableDef def;
    def.fields = {kind("ID", FieldKind::AutoIncrement), text("Nome", 10), kind("Valor", FieldKind::Money),
                  kind("Data", FieldKind::Date), text("Grupo", 2), kind("Ativo", FieldKind::Logical)};
    def.indexes = {primary("ID"), secondary("NOME INDEX", "Nome"), secondary("GRUPO DATA", "Grupo;Data"),
                   secondary("NOME DESC", "Nome", true)};
    return def;
}

class TableTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        create("PESSOAS.DB", peopleDef());
    }
};

TEST_F(TableTest, OpensEmptyAtEofAndBof)
{
    auto t = openTable("PESSOAS.DB");
    EXPECT_TRUE(t->isEmpty());
    EXPECT_TRUE(t->eof());
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(t->recordCount(), 0);
    EXPECT_TRUE(t->next().ok());
    EXPECT_TRUE(t->eof());
}

TEST_F(TableTest, FileNameMatchesWithoutRegardToCase)
{
    auto t = openTable("pessoas.db");
    EXPECT_TRUE(t->isActive());
    EXPECT_TRUE(t->filePath().endsWith(QStringLiteral("PESSOAS.DB")));
    auto bare = openTable("Pessoas");
    EXPECT_TRUE(bare->isActive());
}

TEST_F(TableTest, MissingTableFailsWithTableNotFound)
{
    Table t(&m_session);
    t.setDatabaseName(QStringLiteral("Dados"));
    t.setTableName(QStringLiteral("NADA.DB"));
    const Status s = t.open();
    ASSERT_FALSE(s.ok());
    EXPECT_TRUE(isError(s.error(), DbErrorCode::TableNotFound));
    EXPECT_FALSE(t.isActive());
}

TEST_F(TableTest, UnknownIndexFailsWithTextNamingTheIndex)
{
    Table t(&m_session);
    t.setDatabaseName(QStringLiteral("Dados"));
    t.setTableName(QStringLiteral("PESSOAS.DB"));
    ASSERT_TRUE(t.setIndexName(QStringLiteral("NAO EXISTE")).ok());
    const Status s = t.open();
    ASSERT_FALSE(s.ok());
    // Callers look for "index" in the text to decide on a re-index.
    EXPECT_TRUE(s.error().message.contains(QStringLiteral("Index")));
}

TEST_F(TableTest, AutoIncrementNumbersRowsInInsertionOrder)
{
    auto t = openTable("PESSOAS.DB");
    for (const char *n : {"Carlos", "Ana", "Bia"})
        add(*t, {{"Nome", QString::fromUtf8(n)}});
    EXPECT_EQ(walk(*t, "ID"), L({"1", "2", "3"}));
    EXPECT_EQ(walk(*t, "Nome"), L({"Carlos", "Ana", "Bia"}));
    EXPECT_EQ(t->recordCount(), 3);
}

TEST_F(TableTest, SecondaryIndexOrdersCaseAndAccentInsensitive)
{
    auto t = openTable("PESSOAS.DB");
    for (const char *n : {"beto", "Álvaro", "ana", "Bruno", "Caio", "aNTONIO"})
        add(*t, {{"Nome", QString::fromUtf8(n)}});
    ASSERT_TRUE(t->setIndexName(QStringLiteral("NOME INDEX")).ok());
    EXPECT_EQ(walk(*t, "Nome"), L({"Álvaro", "ana", "aNTONIO", "beto", "Bruno", "Caio"}));
    EXPECT_EQ(walk(*t, "Nome", true), L({"Caio", "Bruno", "beto", "aNTONIO", "ana", "Álvaro"}));
    ASSERT_TRUE(t->setIndexName(QStringLiteral("NOME DESC")).ok());
    EXPECT_EQ(walk(*t, "Nome"), L({"Caio", "Bruno", "beto", "aNTONIO", "ana", "Álvaro"}));
}

// Counts the shared locks SQLite takes on table files: each one is a lock of the
// file and a check of its journal (the work a read statement outside a transaction
// pays every time). Installed as the default file system while it lives.
class SharedLockCounter {
public:
    SharedLockCounter()
    {
        s_real = sqlite3_vfs_find(nullptr);
        s_count = 0;
        m_vfs = *s_real;
        m_vfs.zName = "contador";
        m_vfs.szOsFile = int(sizeof(File)) + s_real->szOsFile;
        m_vfs.xOpen = &open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~SharedLockCounter()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_real, 1);
    }
    int count() const { return s_count; }
    void reset() { s_count = 0; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file *real;
        bool mainDb;
    };
    static sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<File *>(f)->real; }
    static int open(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags)
    {
        auto *file = reinterpret_cast<File *>(f);
        file->real = reinterpret_cast<sqlite3_file *>(file + 1);
        file->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        const int rc = s_real->xOpen(s_real, name, file->real, flags, outFlags);
        file->base.pMethods = file->real->pMethods ? &s_methods : nullptr;
        return rc;
    }
    static const sqlite3_io_methods s_methods;
    static inline sqlite3_vfs *s_real = nullptr;
    static inline int s_count = 0;
    sqlite3_vfs m_vfs{};

    friend struct Forward;
    struct Forward {
        static int close(sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); }
        static int read(sqlite3_file *f, void *b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
        static int write(sqlite3_file *f, const void *b, int n, sqlite3_int64 o)
        {
            return real(f)->pMethods->xWrite(real(f), b, n, o);
        }
        static int truncate(sqlite3_file *f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); }
        static int sync(sqlite3_file *f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
        static int size(sqlite3_file *f, sqlite3_int64 *n) { return real(f)->pMethods->xFileSize(real(f), n); }
        static int lock(sqlite3_file *f, int level)
        {
            if (level == SQLITE_LOCK_SHARED && reinterpret_cast<File *>(f)->mainDb)
                ++s_count;
            return real(f)->pMethods->xLock(real(f), level);
        }
        static int unlock(sqlite3_file *f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
        static int reserved(sqlite3_file *f, int *out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
        static int control(sqlite3_file *f, int op, void *arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
        static int sector(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
        static int device(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
    };
};

// Version 1: no shared memory (the rollback journal needs none) and no memory mapping.
const sqlite3_io_methods SharedLockCounter::s_methods = {
    1, &Forward::close, &Forward::read, &Forward::write, &Forward::truncate, &Forward::sync, &Forward::size,
    &Forward::lock, &Forward::unlock, &Forward::reserved, &Forward::control, &Forward::sector, &Forward::device,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

TEST_F(TableTest, OpeningLocksTheFileOnceForAllItsReads)
{
    {
        auto w = openTable("PESSOAS.DB");
        for (const char *name : {"Ana", "Bia", "Caio"}) {
            ASSERT_TRUE(w->append().ok());
            w->field(QStringLiteral("Nome")).setValue(S(name));
            ASSERT_TRUE(w->post().ok());
        }
    }
    SharedLockCounter counter;
    // The definition, the check of the order's index and the first rows: one lock
    // on a file the session has open already (another window on it), and one more
    // for the settings of a new connection.
    for (const bool fresh : {false, true}) {
        for (const char *index : {"", "NOME INDEX", "GRUPO DATA"}) {
            Session session;
            session.setAlias(QStringLiteral("Dados"), folder());
            Table other(&session);
            other.setDatabaseName(QStringLiteral("Dados"));
            other.setTableName(QStringLiteral("PESSOAS.DB"));
            if (!fresh)
                ASSERT_TRUE(other.open().ok());
            counter.reset();
            Table t(&session);
            t.setDatabaseName(QStringLiteral("Dados"));
            t.setTableName(QStringLiteral("PESSOAS.DB"));
            ASSERT_TRUE(t.setIndexName(QString::fromUtf8(index)).ok());
            ASSERT_TRUE(t.open().ok()) << index;
            EXPECT_EQ(counter.count(), fresh ? 2 : 1) << index << (fresh ? " (new connection)" : "");
            EXPECT_EQ(t.recordCount(), 3) << index;
            EXPECT_FALSE(t.connection()->inTransaction()) << "the reads of the open end with it";
        }
    }
}

// A structure check just before an open (the programs check a company's books
// before they open them) and the open share one connection, as long as the path
// still names the file the check read.
TEST_F(TableTest, AStructureCheckAndTheOpenAfterItShareAConnection)
{
    const auto fill = [](const QString &folderPath, const char *name) {
        Session other;
        Table t(&other);
        t.setDatabaseName(folderPath);
        t.setTableName(QStringLiteral("PESSOAS.DB"));
        ASSERT_TRUE(t.open().ok());
        add(t, {{"Nome", name}});
    };
    fill(folder(), "Ana");
    struct Case {
        const char *what;
        bool replaced;
        int locks;  // as for an open on a file the session has open, or on a new connection
        const char *first;
    };
    for (const Case &c : {Case{"the same file", false, 1, "Ana"}, Case{"the file replaced in between", true, 2, "Zeca"}}) {
        SCOPED_TRACE(c.what);
        SharedLockCounter counter;
        auto def = TableFile(folder(), QStringLiteral("PESSOAS.DB")).definition();
        ASSERT_TRUE(def.ok());
        EXPECT_EQ(def->fields, peopleDef().fields);
        if (c.replaced) {
            const QString elsewhere = folder() + QStringLiteral("/outra");
            ASSERT_TRUE(QDir().mkpath(elsewhere));
            ASSERT_TRUE(TableFile(elsewhere, QStringLiteral("PESSOAS.DB")).create(peopleDef()).ok());
            fill(elsewhere, "Zeca");
            ASSERT_EQ(std::rename(QFile::encodeName(elsewhere + QStringLiteral("/PESSOAS.DB")).constData(),
                                  QFile::encodeName(folder() + QStringLiteral("/PESSOAS.DB")).constData()),
                      0);
        }
        counter.reset();
        Session session;
        Table t(&session);
        t.setDatabaseName(folder());
        t.setTableName(QStringLiteral("PESSOAS.DB"));
        ASSERT_TRUE(t.open().ok());
        EXPECT_EQ(counter.count(), c.locks);
        EXPECT_EQ(t.field(QStringLiteral("Nome")).asString(), S(c.first));
    }
}

TEST_F(TableTest, AfterOpeningAnotherWorkstationWritesAndIsSeen)
{
    auto mine = openTable("PESSOAS.DB", "NOME INDEX");
    Session other;
    other.setAlias(QStringLiteral("Dados"), folder());
    Table theirs(&other);
    theirs.setDatabaseName(QStringLiteral("Dados"));
    theirs.setTableName(QStringLiteral("PESSOAS.DB"));
    ASSERT_TRUE(theirs.open().ok());
    ASSERT_TRUE(theirs.append().ok());
    theirs.field(QStringLiteral("Nome")).setValue(S("Davi"));
    // Would wait out the busy timeout if the open above still held its read.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(theirs.post().ok());
    EXPECT_LT(clock.elapsed(), 2000);
    ASSERT_TRUE(mine->refresh().ok());
    EXPECT_EQ(mine->recordCount(), 1);
    EXPECT_EQ(mine->field(QStringLiteral("Nome")).asString(), S("Davi"));
}

TEST_F(TableTest, AWriteInsideAReadGroupIsNotHeldByIt)
{
    auto t = openTable("PESSOAS.DB");
    std::shared_ptr<Connection> c = t->connection();
    auto reader = Connection::open(t->filePath(), false);
    ASSERT_TRUE(reader);
    {
        const ReadTogether group(*c);
        EXPECT_TRUE(c->inReadGroup());
        EXPECT_FALSE(c->inBatch()) << "a read group is no batch: a write begins its own transaction";
        ASSERT_TRUE(t->append().ok());
        t->field(QStringLiteral("Nome")).setValue(S("Eva"));
        ASSERT_TRUE(t->post().ok());
        EXPECT_FALSE(c->inTransaction()) << "the post committed at once";
        // Committed and visible to another connection while the group object lives.
        auto stmt = (*reader)->prepare(QStringLiteral("SELECT count(*) FROM data"));
        ASSERT_TRUE(stmt);
        ASSERT_TRUE(stmt->step().valueOr(false));
        EXPECT_EQ(stmt->column(0).toInt(), 1);
        // A transaction begun here is not ended by the group's end.
        ASSERT_TRUE(c->begin().ok());
    }
    EXPECT_TRUE(c->inTransaction());
    c->rollback();
}

TEST_F(TableTest, FieldLookUpsFollowTheFieldsOfEachOpen)
{
    auto t = openTable("PESSOAS.DB");
    Field *nome = t->findField(QStringLiteral("Nome"));
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(t->findField(QStringLiteral("NOME")), nome);
    EXPECT_EQ(t->findField(QStringLiteral("Nome")), nome);
    EXPECT_EQ(t->findField(QStringLiteral("Grupo"))->index(), 4);
    t->close();
    ASSERT_TRUE(TableFile(folder(), QStringLiteral("PESSOAS.DB")).dropField(QStringLiteral("Valor")).ok());
    ASSERT_TRUE(TableFile(folder(), QStringLiteral("PESSOAS.DB")).addField(text("Apelido", 10)).ok());
    ASSERT_TRUE(t->open().ok());
    EXPECT_EQ(t->findField(QStringLiteral("Valor")), nullptr);
    ASSERT_NE(t->findField(QStringLiteral("Apelido")), nullptr);
    EXPECT_EQ(t->findField(QStringLiteral("Grupo"))->index(), 3);
    EXPECT_EQ(t->findField(QStringLiteral("Nome"))->index(), 1);
}

TEST_F(TableTest, ChangingIndexKeepsCurrentRow)
{
    auto t = openTable("PESSOAS.DB");
    for (const char *n : {"Caio", "Ana", "Bia"})
        add(*t, {{"Nome", QString::fromUtf8(n)}});
    ASSERT_TRUE(t->first().ok());  // Caio, ID 1
    ASSERT_TRUE(t->setIndexName(QStringLiteral("NOME INDEX")).ok());
    EXPECT_EQ(t->field(QStringLiteral("Nome")).asString(), QStringLiteral("Caio"));
    ASSERT_TRUE(t->prior().ok());
    EXPECT_EQ(t->field(QStringLiteral("Nome")).asString(), QStringLiteral("Bia"));
}

// Walking forward and backward over many rows with duplicate and blank keys must
// give exactly the sorted order, across every window boundary.
TEST_F(TableTest, KeysetWalkMatchesSortedOrderWithDuplicatesAndBlanks)
{
    auto t = openTable("PESSOAS.DB");
    struct Expect { QString grupo; QString data; qint64 id; };
    std::vector<Expect> rows;
    {
        Transaction tx(*t);
        ASSERT_TRUE(tx.status().ok());
        auto *rng = QRandomGenerator::global();
        for (int i = 1; i <= 700; ++i) {
            const int g = int(rng->bounded(6));
            const QString grupo = g == 0 ? QString() : QString::number(g);
            const int d = int(rng->bounded(8));
            const QDate date = d == 0 ? QDate() : QDate(2024, 1, d);
            add(*t, {{"Grupo", grupo}, {"Data", date}});
            rows.push_back({grupo, date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString(), i});
        }
        ASSERT_TRUE(tx.commit().ok());
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Expect &a, const Expect &b) {
        if (a.grupo != b.grupo)
            return a.grupo < b.grupo;  // blank first
        const QDate da = QDate::fromString(a.data, QStringLiteral("dd/MM/yyyy"));
        const QDate db = QDate::fromString(b.data, QStringLiteral("dd/MM/yyyy"));
        if (da != db)
            return !da.isValid() ? db.isValid() : (db.isValid() && da < db);
        return a.id < b.id;
    });
    QStringList expected;
    for (const Expect &e : rows)
        expected << QString::number(e.id);
    ASSERT_TRUE(t->setIndexName(QStringLiteral("GRUPO DATA")).ok());
    EXPECT_EQ(walk(*t, "ID"), expected);
    QStringList reversed = expected;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(walk(*t, "ID", true), reversed);
    EXPECT_EQ(t->recordCount(), 700);

    // The rows just before a row, read without moving to them, are the rows walking
    // gives, across the same boundaries.
    std::vector<Dataset::Row> all;
    ASSERT_TRUE(t->readAhead(nullptr, 700, all).ok());
    ASSERT_EQ(all.size(), 700u);
    const int id = t->field(QStringLiteral("ID")).index();
    const auto ids = [id](const std::vector<Dataset::Row> &rows) {
        QStringList out;
        for (const Dataset::Row &r : rows)
            out << QString::number(r.values.at(id).toLongLong());
        return out;
    };
    ASSERT_EQ(ids(all), expected);
    for (const int at : {0, 1, 150, 699}) {
        std::vector<Dataset::Row> before;
        ASSERT_TRUE(t->readBehind(all[size_t(at)], 200, before).ok());
        EXPECT_EQ(ids(before), expected.mid(std::max(0, at - 200), std::min(at, 200))) << at;
    }

    // Reading only some fields: those and the order's come, the others stay null, and
    // such a row is as good as a whole one to read on from, either way.
    const int nome = t->field(QStringLiteral("Nome")).index();
    const int grupo = t->field(QStringLiteral("Grupo")).index();
    const auto rowIds = [](const std::vector<Dataset::Row> &rows, size_t from, size_t count) {
        std::vector<qint64> out;
        for (size_t i = from; i < from + count && i < rows.size(); ++i)
            out.push_back(rows[i].rowId);
        return out;
    };
    std::vector<Dataset::Row> part;
    while (part.size() < all.size()) {
        std::vector<Dataset::Row> next;
        ASSERT_TRUE(t->readAhead(part.empty() ? nullptr : &part.back(), 64, next, {nome}).ok());
        ASSERT_FALSE(next.empty());
        part.insert(part.end(), next.begin(), next.end());
    }
    EXPECT_EQ(rowIds(part, 0, 700), rowIds(all, 0, 700));
    EXPECT_TRUE(part[10].values.at(id).isNull()) << "a field not asked for is read";
    EXPECT_EQ(part[10].values.at(grupo), all[10].values.at(grupo));
    std::vector<Dataset::Row> before;
    ASSERT_TRUE(t->readBehind(part[650], 600, before, {nome}).ok());
    EXPECT_EQ(rowIds(before, 0, 600), rowIds(all, 50, 600));
}

// Reading on past a window asks for as many rows as the window still lacks, a
// number that changes from window to window: the statements of each key level are
// prepared once, whatever that number, both ways.
TEST_F(TableTest, WalkingOnPreparesEachLevelsStatementOnce)
{
    auto t = openTable("PESSOAS.DB", "NOME INDEX");
    QStringList expected;
    {
        Transaction tx(*t);
        ASSERT_TRUE(tx.status().ok());
        for (int g = 0; g < 40; ++g)
            for (int i = 0, n = 20 + (g * 37) % 90; i < n; ++i) {
                const QString name = QStringLiteral("N%1").arg(g, 2, 10, QLatin1Char('0'));
                add(*t, {{"Nome", name}});
                expected << name;
            }
        ASSERT_TRUE(tx.commit().ok());
    }
    for (const bool backward : {false, true}) {
        SCOPED_TRACE(backward ? "backward" : "forward");
        ASSERT_TRUE((backward ? t->last() : t->first()).ok());
        QStringList seen;
        int prepared = 0;
        while (!(backward ? t->bof() : t->eof())) {
            seen << t->field(QStringLiteral("Nome")).asString();
            // After two windows read on, and some fifteen windows later (short of the
            // far end, where a level for blank keys may still come).
            if (seen.size() == 300)
                prepared = t->connection()->cachedCount();
            else if (seen.size() == expected.size() - 300)
                EXPECT_EQ(t->connection()->cachedCount(), prepared);
            ASSERT_TRUE((backward ? t->prior() : t->next()).ok());
        }
        if (backward)
            std::reverse(seen.begin(), seen.end());
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(TableTest, FindKeyAndFindNearest)
{
    auto t = openTable("PESSOAS.DB", "NOME INDEX");
    for (const char *n : {"Ana", "Carla", "Eva"})
        add(*t, {{"Nome", QString::fromUtf8(n)}});
    auto found = t->findKey({QStringLiteral("CARLA")});
    ASSERT_TRUE(found.ok());
    EXPECT_TRUE(*found);
    EXPECT_EQ(t->field(QStringLiteral("Nome")).asString(), QStringLiteral("Carla"));
    auto missing = t->findKey({QStringLiteral("Bia")});
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(*missing);
    EXPECT_EQ(t->field(QStringLiteral("Nome")).asString(), QStringLiteral("Carla"));  // unmoved
    ASSERT_TRUE(t->findNearest({QStringLiteral("Bia")}).ok());
    EXPECT_EQ(t->field(QStringLiteral("Nome")).asString(), QStringLiteral("Carla"));
    ASSERT_TRUE(t->findNearest({QStringLiteral("Zé")}).ok());
    EXPECT_EQ(t->field(QStringLiteral("Nome")).asString(), QStringLiteral("Eva"));
    EXPECT_TRUE(t->eof());
}

TEST_F(TableTest, RangeOnLeadingFieldsAndDates)
{
    auto t = openTable("PESSOAS.DB", "GRUPO DATA");
    add(*t, {{"Grupo", "01"}, {"Data", QDate(2024, 1, 5)}});
    add(*t, {{"Grupo", "01"}, {"Data", QDate(2024, 2, 5)}});
    add(*t, {{"Grupo", "01"}, {"Data", QDate(2024, 3, 5)}});
    add(*t, {{"Grupo", "02"}, {"Data", QDate(2024, 2, 1)}});
    ASSERT_TRUE(t->setRange({S("01"), S("01/02/2024")}, {S("01"), S("31/03/2024")}).ok());
    EXPECT_EQ(walk(*t, "Data"), L({"05/02/2024", "05/03/2024"}));
    EXPECT_EQ(t->recordCount(), 2);
    ASSERT_TRUE(t->setRange({S("02")}, {S("02")}).ok());
    EXPECT_EQ(walk(*t, "ID"), L({"4"}));
    ASSERT_TRUE(t->cancelRange().ok());
    EXPECT_EQ(t->recordCount(), 4);
}

struct LocateCase {
    const char *name;
    const char *value;
    bool caseInsensitive;
    bool partial;
    const char *expected;  // Nome found, or "" for none
};

class LocateTest : public TableTest, public ::testing::WithParamInterface<LocateCase> {};

TEST_P(LocateTest, FindsFirstMatchInIndexOrder)
{
    auto t = openTable("PESSOAS.DB");
    for (const char *n : {"Maria", "mário", "Marcos", "José"})
        add(*t, {{"Nome", QString::fromUtf8(n)}});
    ASSERT_TRUE(t->first().ok());
    const LocateCase &c = GetParam();
    auto r = t->locate(QStringLiteral("Nome"), {QString::fromUtf8(c.value)}, {c.caseInsensitive, c.partial});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, *c.expected != 0);
    if (*r)
        EXPECT_EQ(t->field(QStringLiteral("Nome")).asString(), QString::fromUtf8(c.expected));
    else
        EXPECT_EQ(t->field(QStringLiteral("Nome")).asString(), QStringLiteral("Maria"));
}

INSTANTIATE_TEST_SUITE_P(Locate, LocateTest,
                         ::testing::Values(LocateCase{"exact", "Marcos", false, false, "Marcos"},
                                           LocateCase{"exactWrongCase", "marcos", false, false, ""},
                                           LocateCase{"caseInsensitive", "MARCOS", true, false, "Marcos"},
                                           LocateCase{"accentFolded", "MARIO", true, false, "mário"},
                                           LocateCase{"partial", "Mar", false, true, "Maria"},
                                           LocateCase{"partialInsensitive", "mÁr", true, true, "Maria"},
                                           LocateCase{"partialNone", "Zé", true, true, ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TableTest, TextIsCutToItsSizeOnStore)
{
    auto t = openTable("PESSOAS.DB");
    add(*t, {{"Nome", QStringLiteral("Joãozinho da Silva")}});
    EXPECT_EQ(t->field(QStringLiteral("Nome")).asString(), QStringLiteral("Joãozinho "));
    auto again = openTable("PESSOAS.DB");
    EXPECT_EQ(again->field(QStringLiteral("Nome")).asString().size(), 10);
}

TEST_F(TableTest, MovingOffAnEditedRowPostsIt)
{
    auto t = openTable("PESSOAS.DB");
    add(*t, {{"Nome", "Ana"}, {"Valor", 1.0}});
    add(*t, {{"Nome", "Bia"}, {"Valor", 2.0}});
    ASSERT_TRUE(t->first().ok());
    ASSERT_TRUE(t->edit().ok());
    ASSERT_TRUE(t->field(QStringLiteral("Valor")).setAsCurrency(platform::text::Currency::parse("10.25").value()));
    ASSERT_TRUE(t->next().ok());
    EXPECT_EQ(t->state(), DatasetState::Browse);
    auto other = openTable("PESSOAS.DB");
    EXPECT_EQ(other->field(QStringLiteral("Valor")).asCurrency(), platform::text::Currency::parse("10.25").value());
}

TEST_F(TableTest, InsertWithoutChangesIsDroppedOnMove)
{
    auto t = openTable("PESSOAS.DB");
    add(*t, {{"Nome", "Ana"}});
    t->events().onNewRecord = [](Dataset &d) {
        d.field(QStringLiteral("Grupo")).setValue(QStringLiteral("01"));
        return Status();
    };
    ASSERT_TRUE(t->insert().ok());
    EXPECT_EQ(t->field(QStringLiteral("Grupo")).asString(), QStringLiteral("01"));
    ASSERT_TRUE(t->first().ok());
    EXPECT_EQ(t->recordCount(), 1);
}

TEST_F(TableTest, CancelRestoresValuesAndPosition)
{
    auto t = openTable("PESSOAS.DB");
    add(*t, {{"Nome", "Ana"}});
    add(*t, {{"Nome", "Bia"}});
    ASSERT_TRUE(t->first().ok());
    ASSERT_TRUE(t->edit().ok());
    ASSERT_TRUE(t->field(QStringLiteral("Nome")).setValue(QStringLiteral("Zzz")));
    ASSERT_TRUE(t->cancel().ok());
    EXPECT_EQ(t->field(QStringLiteral("Nome")).asString(), QStringLiteral("Ana"));
    ASSERT_TRUE(t->insert().ok());
    ASSERT_TRUE(t->field(QStringLiteral("Nome")).setValue(QStringLiteral("Novo")));
    ASSERT_TRUE(t->cancel().ok());
    EXPECT_EQ(t->field(QStringLiteral("Nome")).asString(), QStringLiteral("Ana"));
    EXPECT_EQ(t->recordCount(), 2);
}

TEST_F(TableTest, WritingOutsideEditFails)
{
    auto t = openTable("PESSOAS.DB");
    add(*t, {{"Nome", "Ana"}});
    EXPECT_FALSE(t->field(QStringLiteral("Nome")).setValue(QStringLiteral("X")));
    EXPECT_TRUE(isError(t->lastError(), DbErrorCode::InvalidState));
    EXPECT_FALSE(t->field(QStringLiteral("Inexistente")).isValid());
    EXPECT_TRUE(isError(t->lastError(), DbErrorCode::FieldNotFound));
}

// The check installed for the test's scope; removed again whatever the outcome.
class FieldNameCheckScope {
public:
    explicit FieldNameCheckScope(FieldNameCheck check) { setFieldNameCheck(std::move(check)); }
    ~FieldNameCheckScope() { setFieldNameCheck({}); }
};

TEST_F(TableTest, FieldNameCheckIsAskedOnlyForNamesTheDatasetLacks)
{
    auto t = openTable("PESSOAS.DB");
    QStringList asked;
    FieldNameCheckScope scope([&](const QString &file, const QString &name) {
        asked << QFileInfo(file).fileName() + u'|' + name;
        return true;  // declared, absent from this old file: stays quiet
    });
    EXPECT_NE(t->findField(QStringLiteral("nome")), nullptr);
    EXPECT_EQ(t->findField(QStringLiteral("Acrescido")), nullptr);
    EXPECT_FALSE(t->field(QStringLiteral("Acrescido")).isValid());
    EXPECT_TRUE(isError(t->lastError(), DbErrorCode::FieldNotFound));
    EXPECT_EQ(asked, (QStringList{QStringLiteral("PESSOAS.DB|Acrescido"), QStringLiteral("PESSOAS.DB|Acrescido")}));
}

TEST_F(TableTest, CalculatedFieldsAreNotCheckedBeforeOpen)
{
    Table t(&m_session);
    t.setDatabaseName(QStringLiteral("Dados"));
    t.setTableName(QStringLiteral("PESSOAS.DB"));
    ASSERT_TRUE(t.addCalculatedField(text("Rotulo", 10)).ok());
    FieldNameCheckScope scope([](const QString &, const QString &) { return false; });
    EXPECT_EQ(t.findField(QStringLiteral("Rotulo")), nullptr);
}

using TableDeathTest = TableTest;

TEST_F(TableDeathTest, UndeclaredFieldStopsNamingTableAndField)
{
    auto t = openTable("PESSOAS.DB");
    FieldNameCheckScope scope([](const QString &, const QString &name) { return name != QStringLiteral("Nme"); });
    EXPECT_EQ(t->findField(QStringLiteral("Declarado")), nullptr);
    EXPECT_DEATH(t->field(QStringLiteral("Nme")), "Field \"Nme\" is not declared for table .*PESSOAS.DB");
    EXPECT_DEATH(t->findField(QStringLiteral("Nme")), "Nme");
}

TEST_F(TableTest, EditOnEmptyTableInserts)
{
    auto t = openTable("PESSOAS.DB");
    ASSERT_TRUE(t->edit().ok());
    EXPECT_EQ(t->state(), DatasetState::Insert);
}

TEST_F(TableTest, DeleteMovesToNextRowAndToPriorAtTheEnd)
{
    auto t = openTable("PESSOAS.DB");
    for (const char *n : {"A", "B", "C"})
        add(*t, {{"Nome", QString::fromUtf8(n)}});
    ASSERT_TRUE(t->first().ok());
    ASSERT_TRUE(t->deleteRecord().ok());
    EXPECT_EQ(t->field(QStringLiteral("Nome")).asString(), QStringLiteral("B"));
    ASSERT_TRUE(t->last().ok());
    ASSERT_TRUE(t->deleteRecord().ok());
    EXPECT_EQ(t->field(QStringLiteral("Nome")).asString(), QStringLiteral("B"));
    EXPECT_TRUE(t->eof());
    ASSERT_TRUE(t->deleteRecord().ok());
    EXPECT_TRUE(t->isEmpty());
    EXPECT_FALSE(t->deleteRecord().ok());
}

// The payroll pass: take the count, then that many times delete or move on.
TEST_F(TableTest, CountedPassWithDeletesVisitsEveryRowOnce)
{
    auto t = openTable("PESSOAS.DB");
    {
        Transaction tx(*t);
        for (int i = 0; i < 300; ++i)
            add(*t, {{"Grupo", i % 3 == 0 ? QStringLiteral("19") : QStringLiteral("01")}});
        ASSERT_TRUE(tx.commit().ok());
    }
    Transaction pass(*t);
    const qint64 n = t->recordCount();
    ASSERT_TRUE(t->first().ok());
    int visited = 0;
    for (qint64 i = 0; i < n; ++i) {
        ++visited;
        if (t->field(QStringLiteral("Grupo")).asString() == QStringLiteral("19"))
            ASSERT_TRUE(t->deleteRecord().ok());
        else
            ASSERT_TRUE(t->next().ok());
    }
    EXPECT_EQ(visited, 300);
    EXPECT_EQ(t->recordCount(), 200);
}

TEST_F(TableTest, DuplicateKeyGivesKeyViolationAndKeepsEditState)
{
    TableDef def;
    def.fields = {text("Codigo", 4), text("Nome", 20)};
    def.indexes = {primary("Codigo")};
    create("CODIGOS.DB", def);
    auto t = openTable("CODIGOS.DB");
    add(*t, {{"Codigo", "0001"}});
    ASSERT_TRUE(t->insert().ok());
    ASSERT_TRUE(t->field(QStringLiteral("Codigo")).setValue(QStringLiteral("0001")));
    const Status s = t->post();
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error().message, QStringLiteral("Key violation."));
    EXPECT_EQ(t->state(), DatasetState::Insert);
    ASSERT_TRUE(t->cancel().ok());
    EXPECT_EQ(t->recordCount(), 1);
}

// A detail keyed by its master line: number, date, species, invoice and its letter,
// the letter and the species usually blank.
TableDef complementDef()
{
    TableDef def;
    def.fields = {kind("ID", FieldKind::Integer), kind("Data", FieldKind::Date), text("Espécie", 20),
                  text("Nota", 20), text("NotaA", 20), text("Lote", 100)};
    def.indexes = {primary("ID;Data;Espécie;Nota;NotaA")};
    return def;
}

// Runs `sql` on the table file directly, as a program of an earlier version would.
void rawSql(const QString &path, const char *sql)
{
    auto c = Connection::open(path, false);
    ASSERT_TRUE(c.ok());
    const Status s = (*c)->exec(QString::fromUtf8(sql));
    EXPECT_TRUE(s.ok()) << s.error().text().toStdString();
}

// A blank key field is a value of the key (blanks are stored as NULL, which a unique
// index lets repeat): a second row with the same key and the same blanks is a key
// violation that keeps what was typed, a blank differs from any value (0 included),
// and readers still see the blank as NULL.
TEST_F(TableTest, BlankKeyFieldsAreValuesOfThePrimaryKey)
{
    create("OPMD0002.DB", complementDef());
    auto t = openTable("OPMD0002.DB");
    const QDate dia(2004, 2, 20);
    add(*t, {{"ID", 7}, {"Data", dia}, {"Nota", "002002"}, {"Lote", "L1"}});
    const struct {
        const char *caso;
        QVariant id, data, especie, notaA;
        bool stored;
    } cases[] = {
        {"same key, same blanks", 7, dia, {}, {}, false},
        {"letter typed as empty text", 7, dia, {}, QString(), false},
        {"another letter", 7, dia, {}, QStringLiteral("A"), true},
        {"species given", 7, dia, QStringLiteral("NF"), {}, true},
        {"blank number", {}, dia, {}, {}, true},
        {"blank number again", {}, dia, {}, {}, false},
        {"zero is not blank", 0, dia, {}, {}, true},
        {"blank date", 7, {}, {}, {}, true},
        {"blank date again", 7, {}, {}, {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(t->append().ok());
        for (const auto &[name, value] : {std::pair{"ID", c.id}, std::pair{"Data", c.data},
                                          std::pair{"Espécie", c.especie}, std::pair{"NotaA", c.notaA}})
            ASSERT_TRUE(t->field(QString::fromUtf8(name)).setValue(value));
        ASSERT_TRUE(t->field(QStringLiteral("Nota")).setValue(QStringLiteral("002002")));
        ASSERT_TRUE(t->field(QStringLiteral("Lote")).setValue(QStringLiteral("L2")));
        const Status s = t->post();
        EXPECT_EQ(s.ok(), c.stored);
        if (s.ok())
            continue;
        EXPECT_TRUE(isKeyViolation(s.error())) << s.error().text().toStdString();
        EXPECT_EQ(t->state(), DatasetState::Insert);
        EXPECT_EQ(t->field(QStringLiteral("Lote")).asString(), QStringLiteral("L2"));
        ASSERT_TRUE(t->cancel().ok());
    }
    EXPECT_EQ(t->recordCount(), 6);
    // The first row as stored: its blanks are NULL, as every reader expects.
    ASSERT_TRUE(t->findKey({7, dia, QVariant(), QStringLiteral("002002"), QVariant()}).valueOr(false));
    EXPECT_EQ(t->field(QStringLiteral("Lote")).asString(), QStringLiteral("L1"));
    EXPECT_TRUE(t->field(QStringLiteral("NotaA")).isNull());
    auto blanks = t->connection()->prepare(QStringLiteral("SELECT count(*) FROM data WHERE NotaA IS NULL"));
    ASSERT_TRUE(blanks.ok());
    ASSERT_TRUE(blanks->step().valueOr(false));
    EXPECT_EQ(blanks->column(0).toInt(), 5);
}

// A file written before the layer guarded blank key fields gets the guard when a
// dataset opens it; one whose rows already repeat a key with blanks opens, keeps
// its rows and can be rebuilt as before.
TEST_F(TableTest, FileWrittenBeforeTheBlankKeyGuardGetsItWhenOpened)
{
    const QDate dia(2004, 2, 20);
    for (const bool repeated : {false, true}) {
        SCOPED_TRACE(repeated ? "rows already repeat a key" : "sound rows");
        const char *file = repeated ? "OPMD0001.DB" : "OPMD0002.DB";
        create(file, complementDef());
        const QString path = folder() + u'/' + QString::fromLatin1(file);
        rawSql(path, "DROP INDEX IF EXISTS _vorn_pk_blank");
        rawSql(path, "INSERT INTO data(ID, Data, Nota, Lote) VALUES (7, '2004-02-20', '002002', 'L1')");
        if (repeated)
            rawSql(path, "INSERT INTO data(ID, Data, Nota, Lote) VALUES (7, '2004-02-20', '002002', 'L2')");
        {
            auto t = openTable(file);
            ASSERT_TRUE(t->isActive());
            EXPECT_EQ(t->recordCount(), repeated ? 2 : 1);
            ASSERT_TRUE(t->append().ok());
            ASSERT_TRUE(t->field(QStringLiteral("ID")).setValue(7));
            ASSERT_TRUE(t->field(QStringLiteral("Data")).setValue(dia));
            ASSERT_TRUE(t->field(QStringLiteral("Nota")).setValue(QStringLiteral("002002")));
            const Status s = t->post();
            if (repeated) {
                EXPECT_TRUE(s.ok());  // unguarded, as it was
            } else {
                ASSERT_FALSE(s.ok());
                EXPECT_TRUE(isKeyViolation(s.error())) << s.error().text().toStdString();
                ASSERT_TRUE(t->cancel().ok());
            }
        }
        if (repeated)
            EXPECT_TRUE(TableFile(path).rebuild().ok());
        EXPECT_EQ(openTable(file)->recordCount(), repeated ? 3 : 1);
    }
}

TEST_F(TableTest, CounterBehindRowsWrittenByOtherMeansStillGivesFreeNumbers)
{
    auto t = openTable("PESSOAS.DB");
    add(*t, {{"Nome", "A"}});
    ASSERT_TRUE(t->connection()->exec(QStringLiteral("INSERT INTO data(ID, Nome) VALUES (9, 'X')")).ok());
    add(*t, {{"Nome", "B"}});
    EXPECT_EQ(t->field(QStringLiteral("ID")).asInteger(), 10);
}

TEST_F(TableTest, AutoIncrementInBatchesSurvivesCommitRollbackAndNesting)
{
    auto t = openTable("PESSOAS.DB");
    {
        Transaction tx(*t);
        for (int i = 0; i < 3; ++i)
            add(*t, {{"Nome", "lote1"}});
        ASSERT_TRUE(tx.commit().ok());
    }
    {
        Transaction tx(*t);
        add(*t, {{"Nome", "perdido"}});
        add(*t, {{"Nome", "perdido"}});
    }  // rolled back: the numbers go back too
    add(*t, {{"Nome", "avulso"}});
    EXPECT_EQ(t->field(S("ID")).asInteger(), 4);
    {
        Transaction outer(*t);
        add(*t, {{"Nome", "fora"}});  // 5
        {
            Transaction inner(*t);
            add(*t, {{"Nome", "dentro"}});  // 6, undone below
        }
        add(*t, {{"Nome", "fora"}});  // 7: a number is never handed out twice
        EXPECT_EQ(t->field(S("ID")).asInteger(), 7);
        ASSERT_TRUE(outer.commit().ok());
    }
    auto repair = TableFile(folder(), S("PESSOAS.DB")).repairAutoIncrement();
    ASSERT_TRUE(repair.ok());
    EXPECT_EQ(repair->counterBefore, 7);
    EXPECT_FALSE(repair->changed);
    Session other;
    Table again(&other);
    again.setDatabaseName(folder());
    again.setTableName(S("PESSOAS.DB"));
    ASSERT_TRUE(again.open().ok());
    add(again, {{"Nome", "outra sessão"}});
    EXPECT_EQ(again.field(S("ID")).asInteger(), 8);
    EXPECT_EQ(again.recordCount(), 7);
}

TEST_F(TableTest, TypedGettersUseBrazilianForms)
{
    auto t = openTable("PESSOAS.DB");
    add(*t, {{"Valor", "1.234,5"}, {"Data", "07/09/2022"}, {"Ativo", true}});
    Field &valor = t->field(QStringLiteral("valor"));
    EXPECT_EQ(valor.asString(), QStringLiteral("1234,5"));
    EXPECT_EQ(valor.asCurrency(), platform::text::Currency::parse("1234.5").value());
    EXPECT_DOUBLE_EQ(valor.asFloat(), 1234.5);
    EXPECT_EQ(t->field(QStringLiteral("Data")).asDate(), QDate(2022, 9, 7));
    EXPECT_EQ(t->field(QStringLiteral("Data")).asString(), QStringLiteral("07/09/2022"));
    EXPECT_TRUE(t->field(QStringLiteral("Ativo")).asBool());
    EXPECT_TRUE(t->field(QStringLiteral("Nome")).isNull());
    EXPECT_EQ(t->field(QStringLiteral("Nome")).asString(), QString());
    ASSERT_TRUE(t->edit().ok());
    EXPECT_FALSE(t->field(QStringLiteral("Data")).setValue(QStringLiteral("31/02/2022")));
    EXPECT_FALSE(t->field(QStringLiteral("Valor")).setValue(QStringLiteral("abc")));
    ASSERT_TRUE(t->field(QStringLiteral("Nome")).setAsString(QString()));
    EXPECT_TRUE(t->field(QStringLiteral("Nome")).isNull());
}

TEST_F(TableTest, BookmarksReturnToTheRow)
{
    auto t = openTable("PESSOAS.DB");
    Transaction tx(*t);
    for (int i = 0; i < 200; ++i)
        add(*t, {{"Nome", QString::number(i)}});
    ASSERT_TRUE(t->first().ok());
    ASSERT_TRUE(t->moveBy(150).ok());
    const Bookmark mark = t->bookmark();
    ASSERT_TRUE(t->first().ok());
    ASSERT_TRUE(t->gotoBookmark(mark).ok());
    EXPECT_EQ(t->field(QStringLiteral("Nome")).asString(), QStringLiteral("150"));
    ASSERT_TRUE(t->next().ok());
    EXPECT_EQ(t->field(QStringLiteral("Nome")).asString(), QStringLiteral("151"));
    ASSERT_TRUE(t->deleteRecord().ok());
    EXPECT_TRUE(t->bookmarkValid(mark));
}

TEST_F(TableTest, RefreshShowsRowsWrittenThroughAnotherDataset)
{
    auto a = openTable("PESSOAS.DB");
    auto b = openTable("PESSOAS.DB");
    add(*a, {{"Nome", "Ana"}});
    ASSERT_TRUE(b->refresh().ok());
    EXPECT_EQ(b->recordCount(), 1);
    EXPECT_EQ(b->field(QStringLiteral("Nome")).asString(), QStringLiteral("Ana"));
}

TEST_F(TableTest, TransactionRollsBackUnlessCommitted)
{
    auto t = openTable("PESSOAS.DB");
    {
        Transaction tx(*t);
        ASSERT_TRUE(tx.status().ok());
        add(*t, {{"Nome", "Ana"}});
        add(*t, {{"Nome", "Bia"}});
        EXPECT_EQ(t->recordCount(), 2);
    }
    ASSERT_TRUE(t->refresh().ok());
    EXPECT_EQ(t->recordCount(), 0);
    {
        Transaction tx(*t);
        add(*t, {{"Nome", "Caio"}});
        ASSERT_TRUE(tx.commit().ok());
    }
    EXPECT_EQ(openTable("PESSOAS.DB")->recordCount(), 1);
}

TEST_F(TableTest, EmptyTableDeletesEveryRow)
{
    auto t = openTable("PESSOAS.DB");
    for (int i = 0; i < 5; ++i)
        add(*t, {{"Nome", QString::number(i)}});
    ASSERT_TRUE(t->emptyTable().ok());
    EXPECT_TRUE(t->isEmpty());
    EXPECT_EQ(t->recordCount(), 0);
}

TEST_F(TableTest, MasterDetailFollowsTheMaster)
{
    TableDef empresas;
    empresas.fields = {text("Código", 4), text("Razão Social", 30)};
    empresas.indexes = {primary("Código")};
    create("EMPRESA2.DB", empresas);
    TableDef contas;
    contas.fields = {kind("ID", FieldKind::AutoIncrement), text("CodigoEmpresa", 4), text("Doc", 10)};
    contas.indexes = {primary("ID"), secondary("EMPRESA", "CodigoEmpresa")};
    create("CONTCORR.DB", contas);
    auto master = openTable("EMPRESA2.DB");
    add(*master, {{"Código", "0001"}});
    add(*master, {{"Código", "0002"}});
    auto detail = openTable("CONTCORR.DB", "EMPRESA");
    add(*detail, {{"CodigoEmpresa", "0001"}, {"Doc", "a"}});
    add(*detail, {{"CodigoEmpresa", "0002"}, {"Doc", "b"}});
    add(*detail, {{"CodigoEmpresa", "0001"}, {"Doc", "c"}});
    ASSERT_TRUE(detail->setMasterSource(master.get(), QStringLiteral("Código"), QStringLiteral("CodigoEmpresa")).ok());
    ASSERT_TRUE(master->first().ok());
    EXPECT_EQ(walk(*detail, "Doc"), L({"a", "c"}));
    ASSERT_TRUE(master->next().ok());
    EXPECT_EQ(walk(*detail, "Doc"), L({"b"}));
    master->disableControls();
    ASSERT_TRUE(master->first().ok());
    EXPECT_EQ(detail->recordCount(), 1);  // not followed while controls are disabled
    master->enableControls();
    EXPECT_EQ(detail->recordCount(), 2);
}

// A table that counts how many times it re-read its rows for a new master key.
class CountingTable : public Table {
public:
    using Table::Table;
    int masterReads = 0;

protected:
    Status cursorApplyMaster(const QStringList &fields, const std::optional<QVariantList> &values) override
    {
        ++masterReads;
        return Table::cursorApplyMaster(fields, values);
    }
};

// Companies 0001..0005, each with documents "<n>a", "<n>b", "<n>c"; entries of each
// document (a grandchild) "<doc>-1", "<doc>-2".
class MasterDetailTest : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        TableDef empresas;
        empresas.fields = {text("Código", 4)};
        empresas.indexes = {primary("Código")};
        create("EMPRESA2.DB", empresas);
        TableDef docs;
        docs.fields = {kind("ID", FieldKind::AutoIncrement), text("CodigoEmpresa", 4), text("Doc", 10)};
        docs.indexes = {primary("ID"), secondary("EMPRESA", "CodigoEmpresa;Doc")};
        create("DOCS.DB", docs);
        TableDef itens;
        itens.fields = {kind("ID", FieldKind::AutoIncrement), text("Doc", 10), text("Item", 12)};
        itens.indexes = {primary("ID"), secondary("DOC", "Doc;Item")};
        create("ITENS.DB", itens);
        master = openTable("EMPRESA2.DB");
        auto d = openTable("DOCS.DB");
        auto i = openTable("ITENS.DB");
        for (int n = 1; n <= 5; ++n) {
            const QString codigo = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
            add(*master, {{"Código", codigo}});
            for (const char *letra : {"a", "b", "c"}) {
                const QString doc = QString::number(n) + QString::fromLatin1(letra);
                add(*d, {{"CodigoEmpresa", codigo}, {"Doc", doc}});
                add(*i, {{"Doc", doc}, {"Item", doc + QStringLiteral("-1")}});
                add(*i, {{"Doc", doc}, {"Item", doc + QStringLiteral("-2")}});
            }
        }
        for (auto [t, file, index] : {std::tuple{&detail, "DOCS.DB", "EMPRESA"}, std::tuple{&grandchild, "ITENS.DB", "DOC"}}) {
            t->setDatabaseName(QStringLiteral("Dados"));
            t->setTableName(QString::fromUtf8(file));
            ASSERT_TRUE(t->setIndexName(QString::fromUtf8(index)).ok());
            ASSERT_TRUE(t->open().ok());
        }
        ASSERT_TRUE(master->first().ok());
        ASSERT_TRUE(detail.setMasterSource(master.get(), S("Código"), S("CodigoEmpresa")).ok());
        ASSERT_TRUE(grandchild.setMasterSource(&detail, S("Doc"), S("Doc")).ok());
        detail.masterReads = grandchild.masterReads = 0;
    }

    QString doc() { return detail.field(S("Doc")).asString(); }
    QString item() { return grandchild.field(S("Item")).asString(); }

    std::unique_ptr<Table> master;
    CountingTable detail{&m_session}, grandchild{&m_session};
};

TEST_F(MasterDetailTest, WalkingTheMasterReadsNoDetailUntilOneIsUsed)
{
    for (Status s = master->first(); !master->eof(); s = master->next())
        ASSERT_TRUE(s.ok());
    EXPECT_EQ(detail.masterReads, 0);
    EXPECT_EQ(grandchild.masterReads, 0);
    // Used, each shows the rows of its master's current row from the first one.
    EXPECT_EQ(walk(detail, "Doc"), L({"5a", "5b", "5c"}));
    EXPECT_EQ(detail.masterReads, 1);
    ASSERT_TRUE(detail.last().ok());
    EXPECT_EQ(item(), S("5c-1"));
    EXPECT_EQ(grandchild.masterReads, 1);
}

TEST_F(MasterDetailTest, AWaitingDetailShowsWhatFollowingEachMoveWouldShow)
{
    // The detail on its third row; the master leaves and comes back: the detail
    // stands on its first row again, as if it had followed both moves.
    ASSERT_TRUE(detail.last().ok());
    EXPECT_EQ(doc(), S("1c"));
    ASSERT_TRUE(master->next().ok());
    ASSERT_TRUE(master->prior().ok());
    EXPECT_EQ(doc(), S("1a"));
    EXPECT_FALSE(detail.bof() && detail.eof());
    // A grandchild used first follows through its waiting master.
    ASSERT_TRUE(master->next().ok());
    EXPECT_EQ(item(), S("2a-1"));
    EXPECT_EQ(doc(), S("2a"));
    // Count, search, bookmark and edit all see the new master's rows.
    ASSERT_TRUE(master->next().ok());
    EXPECT_EQ(detail.recordCount(), 3);
    ASSERT_TRUE(master->next().ok());
    auto found = detail.locate(S("Doc"), {S("4b")});
    ASSERT_TRUE(found.ok());
    EXPECT_TRUE(*found);
    ASSERT_TRUE(master->next().ok());
    ASSERT_TRUE(detail.edit().ok());
    EXPECT_EQ(doc(), S("5a"));
    ASSERT_TRUE(detail.field(S("Doc")).setValue(S("5z")));
    ASSERT_TRUE(detail.post().ok());
    ASSERT_TRUE(master->first().ok());
    EXPECT_EQ(walk(detail, "Doc"), L({"1a", "1b", "1c"}));
    ASSERT_TRUE(master->last().ok());
    EXPECT_EQ(walk(detail, "Doc"), L({"5b", "5c", "5z"}));
}

TEST_F(MasterDetailTest, AWatchedDetailFollowsAtOnce)
{
    // A view's listener on the detail, a scroll handler on it, or one on its own
    // detail: the detail follows each move of the master as it happens.
    enum class Vigia { Listener, AfterScroll, NetoAfterScroll };
    for (const Vigia vigia : {Vigia::Listener, Vigia::AfterScroll, Vigia::NetoAfterScroll}) {
        SCOPED_TRACE(int(vigia));
        CountingTable d(&m_session), g(&m_session);
        for (auto [t, file, index] : {std::tuple{&d, "DOCS.DB", "EMPRESA"}, std::tuple{&g, "ITENS.DB", "DOC"}}) {
            t->setDatabaseName(QStringLiteral("Dados"));
            t->setTableName(QString::fromUtf8(file));
            ASSERT_TRUE(t->setIndexName(QString::fromUtf8(index)).ok());
            ASSERT_TRUE(t->open().ok());
        }
        ASSERT_TRUE(master->first().ok());
        ASSERT_TRUE(d.setMasterSource(master.get(), S("Código"), S("CodigoEmpresa")).ok());
        ASSERT_TRUE(g.setMasterSource(&d, S("Doc"), S("Doc")).ok());
        int vistos = 0;
        const auto contar = [&vistos](Dataset &) {
            ++vistos;
            return Status();
        };
        if (vigia == Vigia::Listener)
            d.addListener([&vistos](DatasetChange c, int) { vistos += c == DatasetChange::Data; });
        else if (vigia == Vigia::AfterScroll)
            d.events().afterScroll = contar;
        else
            g.events().afterScroll = contar;
        d.masterReads = 0;
        ASSERT_TRUE(master->next().ok());
        ASSERT_TRUE(master->next().ok());
        EXPECT_EQ(d.masterReads, 2);
        EXPECT_EQ(vistos, 2);
        ASSERT_TRUE(g.setMasterSource(nullptr, {}, {}).ok());
        ASSERT_TRUE(d.setMasterSource(nullptr, {}, {}).ok());
    }
}

// A row inserted under a master starts with the master's key in the link fields,
// already when onNewRecord runs (which may still change them), and stays among the
// detail's rows once posted; also under a master that is itself a new, unsaved row.
TEST_F(MasterDetailTest, ARowInsertedUnderTheMasterTakesItsKey)
{
    ASSERT_TRUE(master->next().ok());  // 0002, its documents 2a..2c
    QString vistoNoNovo;
    grandchild.events().onNewRecord = [&vistoNoNovo](Dataset &d) {
        vistoNoNovo = d.field(S("Doc")).asString();
        return Status();
    };
    ASSERT_TRUE(detail.insert().ok());
    EXPECT_EQ(detail.field(S("CodigoEmpresa")).asString(), S("0002"));
    EXPECT_FALSE(detail.isModified()) << "the link alone does not make the row modified";
    ASSERT_TRUE(detail.field(S("Doc")).setValue(S("2d")));
    // The grandchild inserted under the document being inserted takes its number.
    ASSERT_TRUE(grandchild.insert().ok());
    EXPECT_EQ(vistoNoNovo, S("2d"));
    ASSERT_TRUE(grandchild.field(S("Item")).setValue(S("2d-1")));
    ASSERT_TRUE(grandchild.post().ok());
    ASSERT_TRUE(detail.post().ok());
    ASSERT_TRUE(master->first().ok());
    ASSERT_TRUE(master->next().ok());
    EXPECT_EQ(walk(detail, "Doc"), L({"2a", "2b", "2c", "2d"}));
    ASSERT_TRUE(detail.last().ok());
    EXPECT_EQ(walk(grandchild, "Item"), L({"2d-1"}));
    // Without a master row there is nothing to take.
    Table semMestre(&m_session);
    semMestre.setDatabaseName(QStringLiteral("Dados"));
    semMestre.setTableName(QStringLiteral("DOCS.DB"));
    ASSERT_TRUE(semMestre.open().ok());
    ASSERT_TRUE(semMestre.insert().ok());
    EXPECT_TRUE(semMestre.field(S("CodigoEmpresa")).isNull());
    semMestre.close();
}

TEST_F(TableTest, CalculatedAndLookupFields)
{
    TableDef grupos;
    grupos.fields = {text("Grupo", 2), text("Descricao", 20)};
    grupos.indexes = {primary("Grupo")};
    create("GRUPOS.DB", grupos);
    auto g = openTable("GRUPOS.DB");
    add(*g, {{"Grupo", "01"}, {"Descricao", "Vendas"}});

    Table t(&m_session);
    t.setDatabaseName(QStringLiteral("Dados"));
    t.setTableName(QStringLiteral("PESSOAS.DB"));
    ASSERT_TRUE(t.addCalculatedField(kind("Dobro", FieldKind::Money)).ok());
    ASSERT_TRUE(t.addLookupField(text("NomeGrupo", 20), QStringLiteral("Grupo"), g.get(), QStringLiteral("Grupo"),
                                 QStringLiteral("Descricao"))
                    .ok());
    t.events().onCalcFields = [](Dataset &d) {
        d.field(QStringLiteral("Dobro")).setAsFloat(d.field(QStringLiteral("Valor")).asFloat() * 2);
        return Status();
    };
    ASSERT_TRUE(t.open().ok());
    add(t, {{"Grupo", "01"}, {"Valor", 2.5}});
    EXPECT_DOUBLE_EQ(t.field(QStringLiteral("Dobro")).asFloat(), 5.0);
    EXPECT_EQ(t.field(QStringLiteral("NomeGrupo")).asString(), QStringLiteral("Vendas"));
    EXPECT_FALSE(t.field(QStringLiteral("Dobro")).setValue(1));
}

TEST_F(TableTest, FilterCallbackSkipsRowsInNavigationAndCount)
{
    auto t = openTable("PESSOAS.DB");
    Transaction tx(*t);
    for (int i = 0; i < 300; ++i)
        add(*t, {{"Valor", double(i)}});
    ASSERT_TRUE(t->setFilterCallback([](Dataset &d) { return qint64(d.field(QStringLiteral("Valor")).asFloat()) % 7 == 0; }).ok());
    ASSERT_TRUE(t->setFiltered(true).ok());
    EXPECT_EQ(t->recordCount(), 43);
    const QStringList values = walk(*t, "Valor");
    ASSERT_EQ(values.size(), 43);
    EXPECT_EQ(values.at(1), QStringLiteral("7"));
    EXPECT_EQ(values.last(), QStringLiteral("294"));
    EXPECT_EQ(walk(*t, "Valor", true).size(), 43);
    std::vector<Dataset::Row> shown, before;
    ASSERT_TRUE(t->readAhead(nullptr, 43, shown).ok());
    ASSERT_TRUE(t->readBehind(shown.at(3), 10, before).ok());
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before.at(2).rowId, shown.at(2).rowId);
}

TEST_F(TableTest, SessionClosesDatasetsOfAFolderGroup)
{
    auto t = openTable("PESSOAS.DB");
    EXPECT_EQ(m_session.closeFolder(QStringLiteral("/outra/pasta")), 0);
    EXPECT_TRUE(t->isActive());
    EXPECT_EQ(m_session.closeFolderTree(folder()), 1);
    EXPECT_FALSE(t->isActive());
}

} // namespace

// Every positioning operation seeks through an index: the work it asks of the
// database does not depend on how many rows lie after the key. Counted in SQLite
// virtual-machine steps, on a table where reading every row would take far more.
class PositioningTest : public DbFixture {
protected:
    static constexpr int kRows = 4000;

    void SetUp() override
    {
        DbFixture::SetUp();
        TableDef def;
        def.fields = {kind("ID", FieldKind::AutoIncrement), text("Grupo", 4), text("Nome", 20), kind("Valor", FieldKind::Integer)};
        def.indexes = {primary("ID"), secondary("GRUPO NOME", "Grupo;Nome"), secondary("NOME", "Nome")};
        create("POS.DB", def);
        auto c = Connection::open(TableFile(folder(), S("POS.DB")).path(), false);
        ASSERT_TRUE(c.ok());
        ASSERT_TRUE((*c)->exec(S("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                 "INSERT INTO data(ID, Grupo, Nome, Valor) SELECT i, printf('G%02d', i % 4), "
                                 "printf('Nome %05d', (i * 7919) % %1), i FROM n")
                                  .arg(kRows))
                        .ok());
    }

    /// SQLite steps that `work` runs on the table's connection.
    static qint64 steps(Table &t, const std::function<void()> &work)
    {
        qint64 count = 0;
        sqlite3_progress_handler(
            t.connection()->handle(), 1,
            [](void *n) {
                ++*static_cast<qint64 *>(n);
                return 0;
            },
            &count);
        work();
        sqlite3_progress_handler(t.connection()->handle(), 0, nullptr, nullptr);
        return count;
    }
};

TEST_F(PositioningTest, KeySearchesRangesAndLocateSeekInsteadOfReadingOn)
{
    // A scan of the table costs at least this many steps.
    constexpr qint64 kBound = kRows;
    auto byGroup = openTable("POS.DB", "GRUPO NOME");
    EXPECT_LT(steps(*byGroup, [&] { EXPECT_TRUE(byGroup->findKey({S("G00")}).valueOr(false)); }), kBound);
    EXPECT_EQ(byGroup->field(S("Grupo")).asString(), S("G00"));
    EXPECT_LT(steps(*byGroup, [&] { EXPECT_TRUE(byGroup->findNearest({S("G00"), S("Nome 0")}).ok()); }), kBound);
    EXPECT_EQ(byGroup->field(S("Grupo")).asString(), S("G00"));
    EXPECT_LT(steps(*byGroup, [&] { EXPECT_TRUE(byGroup->findNearest({S("G005")}).ok()); }), kBound);
    EXPECT_EQ(byGroup->field(S("Grupo")).asString(), S("G01"));
    EXPECT_LT(steps(*byGroup, [&] { EXPECT_TRUE(byGroup->setRange({S("G01")}, {S("G01")}).ok()); }), kBound);
    EXPECT_EQ(byGroup->field(S("Grupo")).asString(), S("G01"));
    EXPECT_EQ(byGroup->recordCount(), kRows / 4);
    ASSERT_TRUE(byGroup->cancelRange().ok());

    auto byName = openTable("POS.DB", "NOME");
    for (const bool partial : {false, true})
        for (const bool folded : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "partial " << partial << " folded " << folded);
            const QString key = partial ? S("nome 0001") : S("Nome 00010");
            LocateOptions options;
            options.partialKey = partial;
            options.caseInsensitive = folded;
            bool found = false;
            EXPECT_LT(steps(*byName, [&] { found = byName->locate(S("Nome"), {key}, options).valueOr(false); }), kBound);
            EXPECT_EQ(found, partial ? folded : true);
            if (found)
                EXPECT_TRUE(byName->field(S("Nome")).asString().startsWith(S("Nome 0001")));
        }
}
