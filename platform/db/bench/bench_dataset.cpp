// Dataset layer against raw SQLite doing the same work, in the same run: a scan of
// a million-row table in index order, key searches, an append of 100,000 rows in one
// transaction, a filtered scan, and the positioning users wait on (nearest key,
// key search on the leading field of a two-field index, a range on that field).
// Ends with one line per operation "ratio NAME VALUE" (our time over raw SQLite's),
// "ms open_position VALUE" (open the million-row table and read its first row) and
// "ms open_position_key VALUE" (open it on a secondary index and find a key). Before
// them, opening a small register (first row, count, close) and reading fields by name.
#include "bench/tamanhobench.h"
#include "platform/db/collation.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/db/transaction.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>

using namespace platform::db;

namespace {

// Row count of BIG.DB. The index scans check their count against it and the key searches draw rows
// from 1 to kRows, so the table and the lookups have to use the same figure.
const int kRows = vorn::bench::Tamanho(1000000, 2000);
const int kAppend = vorn::bench::Tamanho(100000, 200);

QString S(const char *s) { return QString::fromUtf8(s); }

// One folder shared by all the tables here. It is made on the first call and removed with its
// contents at normal exit; std::abort() skips that, so a failed run leaves the folder behind.
QTemporaryDir &dir()
{
    static QTemporaryDir d;
    return d;
}

// Multiplies in quint32, so the product wraps by definition instead of overflowing a signed int.
// Rows 1, 2, 3 and 4 give 435761, 604226, 939987 and 208452, so by name row 4 comes first. The
// number has six digits for any i, which makes text order and numeric order agree. With 900,000
// possible numbers, a million rows must repeat some names, so a name search can match more than
// one row.
QString nameFor(int i)
{
    // Spread names so the name index order differs from insertion order.
    const quint32 h = quint32(i) * 2654435761u;
    return QStringLiteral("Cliente %1").arg(h % 900000 + 100000);
}

// Schema shared by the tables here, so both sides of a pair maintain the same indexes. The index
// names are the ones later passed to setIndexName, and the raw statements spell out the same
// orders in ORDER BY. Grupo is two characters wide, enough for the groups 0 to 49 that the loaders
// write.
TableDef benchDef()
{
    TableDef def;
    def.fields = {{QStringLiteral("ID"), FieldKind::AutoIncrement, 0}, {QStringLiteral("Nome"), FieldKind::Text, 40},
                  {QStringLiteral("Valor"), FieldKind::Money, 0}, {QStringLiteral("Data"), FieldKind::Date, 0}, {QStringLiteral("Grupo"), FieldKind::Text, 2}};
    IndexDef pk;
    pk.primary = pk.unique = true;
    pk.fields = {QStringLiteral("ID")};
    IndexDef nome;
    nome.name = QStringLiteral("NOME INDEX");
    nome.fields = {QStringLiteral("Nome")};
    IndexDef grupo;
    grupo.name = QStringLiteral("GRUPO NOME");
    grupo.fields = {QStringLiteral("Grupo"), QStringLiteral("Nome")};
    def.indexes = {pk, nome, grupo};
    return def;
}

// Builds BIG.DB once: a million rows written straight through SQLite.
void ensureBigTable()
{
    // The library may call a benchmark function more than once, and several of them need this
    // table, so the flag limits the load to the first call. A failure while loading aborts, so no
    // later caller meets a half-filled table.
    static bool done = false;
    if (done)
        return;
    done = true;
    // The dataset layer creates the file, with its indexes and counter table; only the rows go in
    // through plain SQL below.
    const TableFile file(dir().path(), QStringLiteral("BIG.DB"));
    if (!file.create(benchDef()).ok())
        std::abort();
    auto c = Connection::open(file.path(), false);
    if (!c)
        std::abort();
    Connection &conn = **c;
    if (!conn.exec(QStringLiteral("PRAGMA synchronous=OFF; BEGIN")).ok())
        std::abort();
    auto ins = conn.prepare(QStringLiteral("INSERT INTO data(ID, Nome, Valor, Data, Grupo) VALUES (?, ?, ?, ?, ?)"));
    for (int i = 1; i <= kRows; ++i) {
        // Every value follows from i, so a lookup can rebuild the key of any row. Row 12345 gets
        // Valor 23.45, Data 2020-12-11 (345 days after the base) and Grupo "45". Groups are padded
        // to two digits here, so row 7 is in "07"; searches on BIG.DB must pad the same way.
        ins->bindAll({qint64(i), nameFor(i), (i % 10000) / 100.0,
                      QDate(2020, 1, 1).addDays(i % 1500).toString(Qt::ISODate), QString::number(i % 50).rightJustified(2, QLatin1Char('0'))});
        if (!ins->step())
            std::abort();
        ins->reset();
    }
    // The IDs were written explicitly, so the counter is set to the last one, kRows, in the same
    // transaction as the rows.
    if (!conn.exec(QStringLiteral("UPDATE _vorn_counter SET value = %1; COMMIT").arg(kRows)).ok())
        std::abort();
}

// Opens a plain connection for the raw side. The caller owns the handle and must finalize its
// statements before sqlite3_close, which otherwise refuses with SQLITE_BUSY.
sqlite3 *rawOpen(const QString &path)
{
    sqlite3 *db = nullptr;
    // There is no SQLITE_OPEN_CREATE, so the table file has to exist already; callers build it
    // first.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Collations belong to a connection, not to the file. Without this call, preparing a statement
    // that says COLLATE PTBR fails.
    registerCollations(db);
    sqlite3_busy_timeout(db, 10000);
    // Sets a rollback journal and full syncing, so a raw commit pays for reaching the disk. This
    // matters most to the append pair, where the commit is inside the measured time.
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    return db;
}

QString bigPath() { return TableFile(dir().path(), QStringLiteral("BIG.DB")).path(); }

// --- scan in index order ----------------------------------------------------------------

void BM_ours_scan_index(benchmark::State &state)
{
    // Only the body of the state loop is timed. Building BIG.DB and opening the table stay before
    // it and do not count.
    ensureBigTable();
    Session session;
    Table t(&session);
    t.setDatabaseName(dir().path());
    t.setTableName(QStringLiteral("BIG.DB"));
    (void)t.setIndexName(QStringLiteral("NOME INDEX"));
    if (!t.open().ok())
        std::abort();
    // The fields are looked up once and the references kept, since they follow the current row as
    // next() moves. The loop then measures moving and reading, not lookup by name.
    Field &nome = t.field(QStringLiteral("Nome"));
    Field &valor = t.field(QStringLiteral("Valor"));
    for (auto _ : state) {
        qint64 n = 0;
        double sum = 0;
        (void)t.first();
        while (!t.eof()) {
            benchmark::DoNotOptimize(nome.asString());
            sum += valor.asFloat();
            ++n;
            (void)t.next();
        }
        benchmark::DoNotOptimize(sum);
        // A scan that stops early would look fast, so a wrong count marks the run as an error.
        if (n != kRows)
            state.SkipWithError("wrong row count");
    }
}

void BM_raw_scan_index(benchmark::State &state)
{
    ensureBigTable();
    sqlite3 *db = rawOpen(bigPath());
    sqlite3_stmt *st = nullptr;
    // Orders by name and then rowid, the tie-break for repeated names. With rowid as column 0,
    // Nome is column 2 and Valor is column 3 in the reads below.
    sqlite3_prepare_v2(db, "SELECT rowid, ID, Nome, Valor, Data, Grupo FROM data ORDER BY Nome COLLATE PTBR, rowid", -1, &st,
                       nullptr);
    for (auto _ : state) {
        qint64 n = 0;
        double sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, 2));
            // Builds a QString so that the raw side also pays for turning UTF-8 into UTF-16. The
            // byte count is asked for after the text, as SQLite advises, so that it is the length
            // of the UTF-8 form.
            benchmark::DoNotOptimize(QString::fromUtf8(text, sqlite3_column_bytes(st, 2)));
            sum += sqlite3_column_double(st, 3);
            ++n;
        }
        // Rewinds the statement so the next iteration scans from the first row again without
        // preparing it anew.
        sqlite3_reset(st);
        benchmark::DoNotOptimize(sum);
        if (n != kRows)
            state.SkipWithError("wrong row count");
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// --- opening a small table ------------------------------------------------------------------
// What an office's month does for each company: open a small register on an index,
// read its first rows and its count, close it; then read each row's fields by name.

const int kSmallRows = vorn::bench::Tamanho(200, 20);

// The lambda initialises a function-local static, so the file is built on the first call and later
// calls just return its path. Rows go in through the dataset layer; ID is left to the
// AutoIncrement field and Data is not set.
QString smallPath()
{
    static const QString path = [] {
        const TableFile file(dir().path(), QStringLiteral("SMALL.DB"));
        if (!file.create(benchDef()).ok())
            std::abort();
        Session session;
        Table t(&session);
        t.setDatabaseName(dir().path());
        t.setTableName(QStringLiteral("SMALL.DB"));
        if (!t.open().ok())
            std::abort();
        // One transaction covers all the rows, so they are committed together by the commit below.
        Transaction tx(t);
        for (int i = 1; i <= kSmallRows; ++i) {
            if (!t.append().ok())
                std::abort();
            t.field(QStringLiteral("Nome")).setValue(nameFor(i));
            t.field(QStringLiteral("Valor")).setValue(i / 100.0);
            // Not padded, unlike in BIG.DB: row 7 is stored as "7". Searches by group on tables
            // filled this way must use the unpadded form.
            t.field(QStringLiteral("Grupo")).setValue(QString::number(i % 50));
            if (!t.post().ok())
                std::abort();
        }
        if (!tx.commit().ok())
            std::abort();
        return file.path();
    }();
    return path;
}

void BM_ours_open_small(benchmark::State &state)
{
    (void)smallPath();
    // The session outlives the iterations while the Table is made anew in each, so the time covers
    // opening and closing a table within a running session.
    Session session;
    for (auto _ : state) {
        Table t(&session);
        t.setDatabaseName(dir().path());
        t.setTableName(QStringLiteral("SMALL.DB"));
        (void)t.setIndexName(QStringLiteral("GRUPO NOME"));
        if (!t.open().ok())
            std::abort();
        // Read straight after open() with no call to first(): opening leaves the table on its
        // first row in index order.
        benchmark::DoNotOptimize(t.field(QStringLiteral("Nome")).asString());
        benchmark::DoNotOptimize(t.recordCount());
        t.close();
    }
}

// Has no raw counterpart, so it shows up in the console table but gets no ratio line.
void BM_ours_fields_by_name(benchmark::State &state)
{
    (void)smallPath();
    Session session;
    Table t(&session);
    t.setDatabaseName(dir().path());
    t.setTableName(QStringLiteral("SMALL.DB"));
    if (!t.open().ok())
        std::abort();
    for (auto _ : state) {
        double sum = 0;
        (void)t.first();
        while (!t.eof()) {
            // The lookup by name is deliberately inside the loop, three times per row, because it
            // is what this benchmark measures. Moving it out, as the index scan does, would leave
            // nothing but row movement.
            sum += t.field(QStringLiteral("Valor")).asFloat();
            benchmark::DoNotOptimize(t.field(QStringLiteral("Grupo")).asString());
            benchmark::DoNotOptimize(t.field(QStringLiteral("Data")).asDate());
            (void)t.next();
        }
        benchmark::DoNotOptimize(sum);
    }
}

// --- local SQL ------------------------------------------------------------------------------
// What an office's month does for each company: sums of a small table by group, each
// by a query object of its own; once over the same file with other parameters, once
// over one file per company in turn (20 companies, a few queries on each file).

const int kCompanies = vorn::bench::Tamanho(20, 3);

// Pads the number to four digits: company 0 is EMP0000.DB and company 12 is EMP0012.DB.
QString companyFile(int company) { return QStringLiteral("EMP%1.DB").arg(company, 4, 10, QLatin1Char('0')); }

// Fills each company's file with the same rows as SMALL.DB, so differences between the two query
// benchmarks come from switching files and not from the data. Like the big table, it is built once
// and aborts on failure.
void ensureCompanyTables()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Session session;
    for (int c = 0; c < kCompanies; ++c) {
        if (!TableFile(dir().path(), companyFile(c)).create(benchDef()).ok())
            std::abort();
        Table t(&session);
        t.setDatabaseName(dir().path());
        t.setTableName(companyFile(c));
        if (!t.open().ok())
            std::abort();
        Transaction tx(t);
        for (int i = 1; i <= kSmallRows; ++i) {
            if (!t.append().ok())
                std::abort();
            t.field(QStringLiteral("Nome")).setValue(nameFor(i));
            t.field(QStringLiteral("Valor")).setValue(i / 100.0);
            t.field(QStringLiteral("Grupo")).setValue(QString::number(i % 50));
            if (!t.post().ok())
                std::abort();
        }
        if (!tx.commit().ok())
            std::abort();
    }
}

// Builds a new Query for each call, so its set-up and opening are part of the time. With 200 rows,
// group 7 holds rows 7, 57, 107 and 157, and the sum is 0.07 + 0.57 + 1.07 + 1.57 = 3.28.
double sumOfGroup(Session &session, const QString &file, int group)
{
    Query q(&session);
    q.setDatabaseName(dir().path());
    // The file name is concatenated in because a table name cannot be a parameter; the quotes are
    // needed for the dot in it. The group stays a parameter, so the text is the same for each
    // query on one file.
    q.setSql(QStringLiteral("SELECT G.Grupo, SUM(G.Valor) AS V FROM \"") + file
             + QStringLiteral("\" G WHERE G.Grupo = :Grupo GROUP BY G.Grupo"));
    q.setParam(QStringLiteral("Grupo"), QString::number(group));
    if (!q.open().ok())
        std::abort();
    // Column 1 is the sum; column 0 is the group.
    return q.field(1).asFloat();
}

void BM_ours_query_again(benchmark::State &state)
{
    ensureCompanyTables();
    Session session;
    int group = 0;
    // The same file and SQL text each time, with the group running from 0 to 49 and round again,
    // so only the parameter changes between iterations.
    for (auto _ : state)
        benchmark::DoNotOptimize(sumOfGroup(session, companyFile(0), group++ % 50));
}

void BM_ours_query_companies(benchmark::State &state)
{
    ensureCompanyTables();
    Session session;
    int company = 0;
    for (auto _ : state) {
        // Moves to the next file on each iteration and starts over after the last. One iteration
        // runs three queries, so its time is for three and not for one.
        const QString file = companyFile(company++ % kCompanies);
        for (int group = 0; group < 3; ++group)
            benchmark::DoNotOptimize(sumOfGroup(session, file, group));
    }
}

// --- key search ----------------------------------------------------------------------------

void BM_ours_find_key(benchmark::State &state)
{
    ensureBigTable();
    Session session;
    Table t(&session);
    t.setDatabaseName(dir().path());
    t.setTableName(QStringLiteral("BIG.DB"));
    (void)t.setIndexName(QStringLiteral("NOME INDEX"));
    if (!t.open().ok())
        std::abort();
    // The raw search uses the same seed and draws in the same way, so both sides look for the same
    // sequence of names.
    std::mt19937 rng(7);
    for (auto _ : state) {
        // The remainder is 0 to kRows - 1, and adding one gives an existing row number, so each
        // key is known to be in the table.
        const QString key = nameFor(int(rng() % kRows) + 1);
        // The result has two levels: it is false when the search itself failed, and the value
        // inside is false when no row matched. Both end the run as an error.
        auto r = t.findKey({key});
        if (!r || !*r)
            state.SkipWithError("key not found");
        benchmark::DoNotOptimize(t.field(QStringLiteral("Valor")).asFloat());
    }
}

void BM_raw_find_key(benchmark::State &state)
{
    ensureBigTable();
    sqlite3 *db = rawOpen(bigPath());
    sqlite3_stmt *st = nullptr;
    // Names can repeat, so ordering by rowid with LIMIT 1 settles on the match with the lowest
    // rowid.
    sqlite3_prepare_v2(db,
                       "SELECT rowid, ID, Nome, Valor, Data, Grupo FROM data WHERE Nome COLLATE PTBR = ? "
                       "ORDER BY Nome COLLATE PTBR, rowid LIMIT 1",
                       -1, &st, nullptr);
    std::mt19937 rng(7);
    for (auto _ : state) {
        const QByteArray key = nameFor(int(rng() % kRows) + 1).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, because key is destroyed at the end of each
        // iteration.
        sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_ROW)
            state.SkipWithError("key not found");
        benchmark::DoNotOptimize(sqlite3_column_double(st, 3));
        // The statement is still standing on its row. Without the reset, the next bind would be
        // refused with SQLITE_MISUSE.
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// --- append in one transaction -----------------------------------------------------------

void BM_ours_append_100k(benchmark::State &state)
{
    for (auto _ : state) {
        // Creating the file, opening it and finding the fields are kept out of the time; what
        // counts starts with the transaction.
        state.PauseTiming();
        const TableFile file(dir().path(), QStringLiteral("APP1.DB"));
        if (!file.create(benchDef()).ok())
            std::abort();
        Session session;
        Table t(&session);
        t.setDatabaseName(dir().path());
        t.setTableName(QStringLiteral("APP1.DB"));
        if (!t.open().ok())
            std::abort();
        Field &nome = t.field(QStringLiteral("Nome"));
        Field &valor = t.field(QStringLiteral("Valor"));
        Field &data = t.field(QStringLiteral("Data"));
        Field &grupo = t.field(QStringLiteral("Grupo"));
        const QDate base(2020, 1, 1);
        state.ResumeTiming();
        // Opened after the clock resumes, so starting and committing the transaction are both
        // measured, as they are on the raw side.
        Transaction tx(t);
        for (int i = 1; i <= kAppend; ++i) {
            (void)t.append();
            nome.setValue(nameFor(i));
            // Money, date and group follow the same formulas as the raw loop, so both files end up
            // with the same values to store and index. ID is not set here, while the raw loop
            // binds it.
            valor.setValue((i % 10000) / 100.0);
            data.setValue(base.addDays(i % 1500));
            grupo.setValue(QString::number(i % 50));
            if (!t.post().ok())
                std::abort();
        }
        if (!tx.commit().ok())
            std::abort();
    }
}

void BM_raw_append_100k(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const TableFile file(dir().path(), QStringLiteral("APP2.DB"));
        // The IDs below start at 1 in each iteration, so create has to leave an empty table: a
        // leftover row with the same ID would collide with the unique primary key.
        if (!file.create(benchDef()).ok())
            std::abort();
        sqlite3 *db = rawOpen(file.path());
        sqlite3_stmt *st = nullptr;
        // Prepared while the clock is stopped, so parsing the statement is not counted; the loop
        // only binds, steps and resets.
        sqlite3_prepare_v2(db, "INSERT INTO data(ID, Nome, Valor, Data, Grupo) VALUES (?, ?, ?, ?, ?)", -1, &st, nullptr);
        const QDate base(2020, 1, 1);
        state.ResumeTiming();
        // IMMEDIATE takes the write lock at once instead of at the first insert.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 1; i <= kAppend; ++i) {
            const QByteArray nome = nameFor(i).toUtf8();
            const QByteArray data = base.addDays(i % 1500).toString(Qt::ISODate).toUtf8();
            const QByteArray grupo = QString::number(i % 50).toUtf8();
            sqlite3_bind_int64(st, 1, i);
            sqlite3_bind_text(st, 2, nome.constData(), int(nome.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(st, 3, (i % 10000) / 100.0);
            sqlite3_bind_text(st, 4, data.constData(), int(data.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 5, grupo.constData(), int(grupo.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) != SQLITE_DONE)
                std::abort();
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "UPDATE _vorn_counter SET value = 100000; COMMIT", nullptr, nullptr, nullptr);
        // The commit has been timed by now; finalizing and closing are left out. The clock must be
        // running again before the iteration ends, because the PauseTiming at the top of the loop
        // expects a running timer.
        state.PauseTiming();
        sqlite3_finalize(st);
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

// --- filtered scan -------------------------------------------------------------------------

void BM_ours_filtered_scan(benchmark::State &state)
{
    ensureBigTable();
    Session session;
    Table t(&session);
    t.setDatabaseName(dir().path());
    t.setTableName(QStringLiteral("BIG.DB"));
    // The steps run left to right and stop at the first failure: open, set the expression, then
    // switch it on. The expression writes its number with a decimal comma, and the raw query binds
    // the same limit as 10.0.
    if (!t.open().ok() || !t.setFilter(QStringLiteral("[Grupo] = '07' and [Valor] > '10,00'")).ok() || !t.setFiltered(true).ok())
        std::abort();
    Field &valor = t.field(QStringLiteral("Valor"));
    for (auto _ : state) {
        double sum = 0;
        qint64 n = 0;
        (void)t.first();
        while (!t.eof()) {
            sum += valor.asFloat();
            ++n;
            (void)t.next();
        }
        benchmark::DoNotOptimize(sum);
        // Reported by both sides so the counts can be compared. In each 10,000 rows, 200 are in
        // group "07" and 180 of those are above 10.00, so a million rows give 18,000.
        state.counters["rows"] = double(n);
    }
}

void BM_raw_filtered_scan(benchmark::State &state)
{
    ensureBigTable();
    sqlite3 *db = rawOpen(bigPath());
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rowid, ID, Nome, Valor, Data, Grupo FROM data WHERE Grupo = ? AND Valor > ? ORDER BY rowid",
                       -1, &st, nullptr);
    for (auto _ : state) {
        // SQLITE_STATIC avoids a copy and is valid because a string literal outlives the
        // statement.
        sqlite3_bind_text(st, 1, "07", 2, SQLITE_STATIC);
        sqlite3_bind_double(st, 2, 10.0);
        double sum = 0;
        qint64 n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += sqlite3_column_double(st, 3);
            ++n;
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(sum);
        state.counters["rows"] = double(n);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// --- positioning ---------------------------------------------------------------------------

QString groupFor(quint32 r) { return QString::number(r % 50).rightJustified(2, QLatin1Char('0')); }

// Opens BIG.DB on the given index or aborts, so callers need no null check. The table keeps using
// the session it was given, so callers declare the session first and it is destroyed last.
std::unique_ptr<Table> openBig(Session &session, const char *index)
{
    auto t = std::make_unique<Table>(&session);
    t->setDatabaseName(dir().path());
    t->setTableName(QStringLiteral("BIG.DB"));
    (void)t->setIndexName(S(index));
    if (!t->open().ok())
        std::abort();
    return t;
}

// Aborts on SQL that does not prepare, so the result is usable without a check. The caller
// finalizes it before closing the connection.
sqlite3_stmt *rawPrepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        std::abort();
    return st;
}

// The UTF-8 copy dies on return, so SQLite must take its own (SQLITE_TRANSIENT). Parameter numbers
// start at 1.
void bindText(sqlite3_stmt *st, int i, const QString &text)
{
    const QByteArray b = text.toUtf8();
    sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// A part of a name: the nearest row at or after it.
void BM_ours_find_nearest(benchmark::State &state)
{
    ensureBigTable();
    Session session;
    auto t = openBig(session, "NOME INDEX");
    std::mt19937 rng(11);
    for (auto _ : state) {
        // Eleven characters keep "Cliente " and three digits: "Cliente 435761" becomes "Cliente
        // 435". The full name it was cut from still sorts after it, so there is a row to land on.
        if (!t->findNearest({nameFor(int(rng() % kRows) + 1).left(11)}).ok())
            state.SkipWithError("findNearest failed");
        benchmark::DoNotOptimize(t->field(QStringLiteral("Valor")).asFloat());
    }
}

void BM_raw_find_nearest(benchmark::State &state)
{
    ensureBigTable();
    sqlite3 *db = rawOpen(bigPath());
    // The nearest row written as SQL: the first one, in name order, that is not below the key.
    sqlite3_stmt *st = rawPrepare(db, "SELECT rowid, ID, Nome, Valor, Data, Grupo FROM data WHERE Nome COLLATE PTBR >= ? "
                                      "ORDER BY Nome COLLATE PTBR, rowid LIMIT 1");
    std::mt19937 rng(11);
    for (auto _ : state) {
        bindText(st, 1, nameFor(int(rng() % kRows) + 1).left(11));
        if (sqlite3_step(st) != SQLITE_ROW)
            state.SkipWithError("no row");
        benchmark::DoNotOptimize(sqlite3_column_double(st, 3));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// The leading field of a two-field key: the first row of a group.
void BM_ours_find_key_partial(benchmark::State &state)
{
    ensureBigTable();
    Session session;
    auto t = openBig(session, "GRUPO NOME");
    std::mt19937 rng(13);
    for (auto _ : state) {
        // One value for an index of two fields, so only Grupo is compared. In a million rows each
        // group has 20,000, and the search has to stop at the first of them.
        auto r = t->findKey({groupFor(rng())});
        if (!r || !*r)
            state.SkipWithError("key not found");
        benchmark::DoNotOptimize(t->field(QStringLiteral("Valor")).asFloat());
    }
}

void BM_raw_find_key_partial(benchmark::State &state)
{
    ensureBigTable();
    sqlite3 *db = rawOpen(bigPath());
    // Ordering by Nome within the group makes the row found the first one in the two-field index
    // order, not just any row of the group.
    sqlite3_stmt *st = rawPrepare(db, "SELECT rowid, ID, Nome, Valor, Data, Grupo FROM data WHERE Grupo COLLATE PTBR = ? "
                                      "ORDER BY Grupo COLLATE PTBR, Nome COLLATE PTBR, rowid LIMIT 1");
    std::mt19937 rng(13);
    for (auto _ : state) {
        bindText(st, 1, groupFor(rng()));
        if (sqlite3_step(st) != SQLITE_ROW)
            state.SkipWithError("no row");
        benchmark::DoNotOptimize(sqlite3_column_double(st, 3));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// A range on the leading field, and its first screenful of rows.
void BM_ours_range_leading(benchmark::State &state)
{
    ensureBigTable();
    Session session;
    auto t = openBig(session, "GRUPO NOME");
    Field &valor = t->field(QStringLiteral("Valor"));
    std::mt19937 rng(17);
    for (auto _ : state) {
        const QString g = groupFor(rng());
        // The same value as lower and upper bound keeps exactly one group. Reading begins without
        // a call to first(), so the loop depends on setRange leaving the table on the first row of
        // the range.
        if (!t->setRange({g}, {g}).ok())
            state.SkipWithError("setRange failed");
        double sum = 0;
        // Stops at 30 rows or at the end of the range, whichever comes first.
        for (int i = 0; i < 30 && !t->eof(); ++i) {
            sum += valor.asFloat();
            (void)t->next();
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_raw_range_leading(benchmark::State &state)
{
    ensureBigTable();
    sqlite3 *db = rawOpen(bigPath());
    sqlite3_stmt *st = rawPrepare(db, "SELECT rowid, ID, Nome, Valor, Data, Grupo FROM data WHERE Grupo COLLATE PTBR = ? "
                                      "ORDER BY Grupo COLLATE PTBR, Nome COLLATE PTBR, rowid LIMIT 128");
    std::mt19937 rng(17);
    for (auto _ : state) {
        bindText(st, 1, groupFor(rng()));
        double sum = 0;
        int n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // The same screenful is read and converted as a dataset window holds it.
            for (int c = 0; c < 6; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            // n counts every row fetched, up to 128, but only rows 0 to 29 go into the sum,
            // matching the 30 that the dataset side adds up.
            if (n++ < 30)
                sum += sqlite3_column_double(st, 3);
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Registration order is running order, and the function name becomes the key under which main()
// looks up the result. Where Iterations is absent, the library chooses the count itself.
BENCHMARK(BM_ours_open_small)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_ours_fields_by_name)->Unit(benchmark::kMicrosecond)->Iterations(500)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_ours_query_again)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_ours_query_companies)->Unit(benchmark::kMicrosecond)->Iterations(400)->Apply(vorn::bench::UmaVezNoPequeno);
// Both halves of a pair must use the same Unit: the times kept for the ratio are already converted
// to it, so milliseconds over microseconds would be wrong by a factor of 1000.
BENCHMARK(BM_ours_scan_index)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_raw_scan_index)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_ours_find_key)->Unit(benchmark::kMicrosecond)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_raw_find_key)->Unit(benchmark::kMicrosecond)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_ours_append_100k)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_raw_append_100k)->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_ours_filtered_scan)->Unit(benchmark::kMillisecond)->Iterations(5)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_raw_filtered_scan)->Unit(benchmark::kMillisecond)->Iterations(5)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_ours_find_nearest)->Unit(benchmark::kMicrosecond)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_raw_find_nearest)->Unit(benchmark::kMicrosecond)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_ours_find_key_partial)->Unit(benchmark::kMicrosecond)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_raw_find_key_partial)->Unit(benchmark::kMicrosecond)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_ours_range_leading)->Unit(benchmark::kMicrosecond)->Apply(vorn::bench::UmaVezNoPequeno);
BENCHMARK(BM_raw_range_leading)->Unit(benchmark::kMicrosecond)->Apply(vorn::bench::UmaVezNoPequeno);

// Keeps each run's time per iteration so the pairs can be compared at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Calls the base class first so the usual console table is still printed. Times are stored by
    // the bare function name, without suffixes such as the iteration count, and a later run of the
    // same name replaces the earlier one.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            times[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    // Filled while the benchmarks run and read by main() afterwards.
    std::map<std::string, double> times;
};

// Takes the best of five tries, which filters out delays from the rest of the machine. Session and
// Table are new in each try and created after the timer starts, so their set-up counts; their
// destruction does not.
double openPositionMs()
{
    ensureBigTable();
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        Session session;
        Table t(&session);
        t.setDatabaseName(dir().path());
        // Lower case although the file was created as BIG.DB, so on a case-sensitive file system
        // the layer has to match the name regardless of case, and that work is in the time.
        t.setTableName(QStringLiteral("big.db"));
        if (!t.open().ok())
            std::abort();
        benchmark::DoNotOptimize(t.field(QStringLiteral("Nome")).asString());
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

double openPositionKeyMs()
{
    ensureBigTable();
    double best = 1e9;
    std::mt19937 rng(19);
    for (int i = 0; i < 5; ++i) {
        // Chosen before the timer starts; the fixed seed gives the same five rows in each run.
        const int row = int(rng() % kRows) + 1;
        QElapsedTimer timer;
        timer.start();
        Session session;
        Table t(&session);
        t.setDatabaseName(dir().path());
        t.setTableName(QStringLiteral("big.db"));
        (void)t.setIndexName(QStringLiteral("GRUPO NOME"));
        if (!t.open().ok())
            std::abort();
        // Rebuilds both key parts exactly as ensureBigTable wrote them, padding included: row
        // 12345 is searched as "45" plus its name. A miss therefore means something is broken, and
        // the program aborts.
        auto found = t.findKey({QString::number(row % 50).rightJustified(2, QLatin1Char('0')), nameFor(row)});
        if (!found || !*found)
            std::abort();
        benchmark::DoNotOptimize(t.field(QStringLiteral("Valor")).asFloat());
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    // Takes the library's own flags out of argv, such as a filter that selects benchmarks.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Only operations with both a BM_ours_ and a BM_raw_ function belong here, since the names are
    // built from these strings.
    for (const char *op : {"scan_index", "find_key", "append_100k", "filtered_scan", "find_nearest", "find_key_partial",
                           "range_leading"}) {
        const auto ours = reporter.times.find(std::string("BM_ours_") + op);
        const auto raw = reporter.times.find(std::string("BM_raw_") + op);
        // A filter can leave either half out, and then the line is skipped; the last test avoids
        // dividing by zero. A ratio of 2.000 means our side took twice as long.
        if (ours != reporter.times.end() && raw != reporter.times.end() && raw->second > 0)
            std::printf("ratio %s %.3f\n", op, ours->second / raw->second);
    }
    // Both run whatever the filter selected, and build BIG.DB themselves if no benchmark has done
    // so.
    std::printf("ms open_position %.3f\n", openPositionMs());
    std::printf("ms open_position_key %.3f\n", openPositionKeyMs());
    benchmark::Shutdown();
    return 0;
}
