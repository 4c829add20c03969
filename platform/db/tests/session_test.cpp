// Table file names: resolved without regard to case, at a cost that does not grow
// with the folder, and still right when another process creates, renames or removes
// a file after this one looked through the folder.
#include "platform/db/session.h"

#include "dbfixture.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::db;
using namespace platform::db::fixtures;

namespace {

TableDef notesDef()
{
    TableDef def;
    def.fields = {kind("ID", FieldKind::AutoIncrement), text("Nota", 6)};
    def.indexes = {primary("ID")};
    return def;
}

class TableNamesTest : public DbFixture {
protected:
    void touch(const QString &name)
    {
        QFile f(QDir(folder()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
    }
    QString resolved(const char *name) const
    {
        return QFileInfo(tablePath(folder(), QString::fromUtf8(name))).fileName();
    }
    /// Dates the folder's last change an hour back, as in a folder nobody touched
    /// lately: its listing is then trusted until the folder changes again.
    struct timespec ageFolder()
    {
        struct timespec past {};
        ::clock_gettime(CLOCK_REALTIME, &past);
        past.tv_sec -= 3600;
        setFolderTime(past);
        return past;
    }
    void setFolderTime(const struct timespec &time)
    {
        const struct timespec times[2] = {time, time};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder()).constData(), times, 0), 0);
    }
    /// Runs `body` in a child process with a session of its own; true when it exits 0.
    static bool inAnotherProcess(const std::function<bool()> &body)
    {
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(body() ? 0 : 1);
        int status = -1;
        return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
};

struct Spelling {
    const char *label;
    std::vector<const char *> onDisk;
    const char *asked;
    const char *expected;
};

class SpellingTest : public TableNamesTest, public ::testing::WithParamInterface<Spelling> {};

TEST_P(SpellingTest, ResolvesToTheFileOnDisk)
{
    for (const char *name : GetParam().onDisk)
        touch(QString::fromUtf8(name));
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("PASTA.DB")));
    EXPECT_EQ(resolved(GetParam().asked), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Names, SpellingTest,
    ::testing::Values(Spelling{"upperOnDisk", {"ENTR0001.DB"}, "Entr0001.DB", "ENTR0001.DB"},
                      Spelling{"mixedOnDisk", {"Entr0001.db"}, "ENTR0001.DB", "Entr0001.db"},
                      Spelling{"noExtension", {"Entr0001.db"}, "entr0001", "Entr0001.db"},
                      Spelling{"exactFirst", {"ENTR0001.DB", "Entr0001.DB"}, "Entr0001.DB", "Entr0001.DB"},
                      Spelling{"upperBeforeOthers", {"Entr0001.DB", "ENTR0001.DB"}, "entr0001.db", "ENTR0001.DB"},
                      Spelling{"firstInByteOrder", {"entr0001.db", "Entr0001.db"}, "eNTR0001.db", "Entr0001.db"},
                      Spelling{"accents", {"Ação0001.db"}, "AÇÃO0001.DB", "Ação0001.db"},
                      Spelling{"missingKeepsItsSpelling", {"ENTR0001.DB"}, "Said0001.db", "Said0001.db"},
                      Spelling{"aFolderIsNoTable", {}, "pasta.db", "pasta.db"}),
    [](const ::testing::TestParamInfo<Spelling> &info) { return std::string(info.param.label); });

TEST_F(TableNamesTest, LooksThroughTheFolderOnlyWhenItChanged)
{
    for (int i = 0; i < 500; ++i)
        touch(QStringLiteral("Tab%1.db").arg(i, 4, 10, QLatin1Char('0')));
    ageFolder();
    const quint64 before = folderListings();
    for (int round = 0; round < 4; ++round)
        for (int i = 0; i < 500; ++i)
            ASSERT_EQ(resolved(qPrintable(QStringLiteral("TAB%1.DB").arg(i, 4, 10, QLatin1Char('0')))),
                      QStringLiteral("Tab%1.db").arg(i, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(resolved("Falta.db"), QStringLiteral("Falta.db"));
    EXPECT_EQ(folderListings() - before, 1u);

    // A change to the folder makes the next look-up list it again, once.
    touch(QStringLiteral("Nova.db"));
    EXPECT_EQ(resolved("NOVA.DB"), QStringLiteral("Nova.db"));
    EXPECT_EQ(folderListings() - before, 2u);
}

TEST_F(TableNamesTest, FindsATableAnotherProcessCreated)
{
    create("Entr0001.db", notesDef());
    ageFolder();
    EXPECT_EQ(resolved("ENTR0001.DB"), QStringLiteral("Entr0001.db"));
    EXPECT_FALSE(TableFile(folder(), QStringLiteral("SAID0001.DB")).exists());

    // Another workstation creates the table, in a spelling of its own, and posts a row.
    const QString path = folder();
    ASSERT_TRUE(inAnotherProcess([path] {
        Session session;
        if (!TableFile(path, QStringLiteral("said0001.db")).create(notesDef()).ok())
            return false;
        Table t(&session);
        t.setDatabaseName(path);
        t.setTableName(QStringLiteral("said0001.db"));
        if (!t.open().ok() || !t.append().ok())
            return false;
        t.field(QStringLiteral("Nota")).setAsString(QStringLiteral("123"));
        return t.post().ok();
    }));

    EXPECT_TRUE(TableFile(folder(), QStringLiteral("SAID0001.DB")).exists());
    auto t = openTable("Said0001.DB");
    ASSERT_TRUE(t->isActive());
    EXPECT_EQ(QFileInfo(t->filePath()).fileName(), QStringLiteral("said0001.db"));
    EXPECT_EQ(t->field(QStringLiteral("Nota")).asString(), QStringLiteral("123"));
}

TEST_F(TableNamesTest, FollowsAFileRenamedOrRemovedBehindItsBack)
{
    touch(QStringLiteral("Entr0001.db"));
    const struct timespec listed = ageFolder();
    EXPECT_EQ(resolved("ENTR0001.DB"), QStringLiteral("Entr0001.db"));

    // Renamed to another spelling, and the folder's time put back as it was (a change
    // within one tick of its clock): the file itself tells that the name kept from
    // the listing is gone.
    const QDir dir(folder());
    ASSERT_TRUE(QFile::rename(dir.filePath(QStringLiteral("Entr0001.db")), dir.filePath(QStringLiteral("entr0001.Db"))));
    setFolderTime(listed);
    EXPECT_EQ(resolved("ENTR0001.DB"), QStringLiteral("entr0001.Db"));

    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("entr0001.Db"))));
    setFolderTime(listed);
    EXPECT_EQ(resolved("ENTR0001.DB"), QStringLiteral("ENTR0001.DB"));
    EXPECT_FALSE(TableFile(folder(), QStringLiteral("Entr0001.db")).exists());
}

} // namespace
