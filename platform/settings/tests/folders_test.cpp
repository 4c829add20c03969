// Folders and settings files made under a folder shared by a group: another program,
// whatever its umask, makes them as writable by the group as the folder that holds
// them; a folder the group may not write passes nothing down.
#include "platform/settings/folders.h"
#include "platform/settings/inifile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::settings::IniFile;
using platform::settings::makeFolder;

namespace {

mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

/// Runs `body` in another process with `mask` as its umask; true when it succeeded.
template <typename Body>
bool inAnotherProgram(mode_t mask, Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::umask(mask);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(FoldersTest, NewFoldersAndSettingsTakeTheGroupBitsOfTheFolderThatHoldsThem)
{
    struct Case {
        mode_t holder;  // the folder that exists, as the group setup leaves it (or not)
        mode_t mask;    // the umask of the program that makes the new ones
        mode_t folder;  // each new folder
        mode_t ini;     // a new settings file in the innermost one
    };
    const Case cases[] = {
        {02775, 022, 02775, 0664},
        {02775, 077, 02770, 0660},
        {02770, 027, 02770, 0660},
        {0775, 022, 0775, 0664},
        {0755, 022, 0755, 0644},  // a folder the group may not write
        {0700, 002, 0775, 0664},  // nothing taken away from what the umask gives
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << "holder " << c.holder << ", umask " << c.mask);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString shared = dir.filePath(QStringLiteral("Dados"));
        ASSERT_TRUE(QDir().mkdir(shared));
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), c.holder), 0);
        const QString inner = shared + QStringLiteral("/2026/0001");
        // The settings file makes its folder and the missing ones above it.
        ASSERT_TRUE(inAnotherProgram(c.mask, [&] {
            return IniFile(inner + QStringLiteral("/config.ini")).setValue(u"Geral", u"Valor", u"1").ok();
        }));
        EXPECT_EQ(modeOf(shared + QStringLiteral("/2026")), c.folder);
        EXPECT_EQ(modeOf(inner), c.folder);
        EXPECT_EQ(modeOf(inner + QStringLiteral("/config.ini")), c.ini);
    }
}

TEST(FoldersTest, AFolderThatExistsIsLeftAsItIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Dados"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0750), 0);
    ASSERT_TRUE(inAnotherProgram(0, [&] { return makeFolder(folder).ok(); }));
    EXPECT_EQ(modeOf(folder), mode_t(0750));
}

TEST(FoldersTest, AFolderThatCannotBeMadeIsAnError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const auto made = makeFolder(file.fileName() + QStringLiteral("/pasta"));
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error().message, QStringLiteral("Não foi possível criar a pasta."));
}

} // namespace
