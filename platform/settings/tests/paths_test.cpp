// Root folder, drive letters, mapping of Windows paths and case-insensitive
// resolution; no path given by a caller may leave the root.
#include "platform/settings/paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using platform::settings::Paths;

namespace {

class PathsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_root = QDir::cleanPath(m_dir.path());
        Paths::setRoot(m_root);
    }
    void TearDown() override { Paths::setRoot({}); }

    void touch(const QString &relative)
    {
        const QString path = m_root + QLatin1Char('/') + relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir m_dir;
    QString m_root;
};

TEST_F(PathsTest, RootComesFromOverrideThenEnvironmentThenDataFolder)
{
    EXPECT_EQ(Paths::root(), m_root);
    Paths::setRoot({});
    qputenv("VORN_ROOT", (m_root + QStringLiteral("/env/../envroot")).toUtf8());
    EXPECT_EQ(Paths::root(), m_root + QStringLiteral("/envroot"));
    qunsetenv("VORN_ROOT");
    EXPECT_TRUE(Paths::root().endsWith(QStringLiteral("/vorn")));
    EXPECT_TRUE(QDir::isAbsolutePath(Paths::root()));
}

TEST_F(PathsTest, FirstUseCreatesTheLayout)
{
    Paths::setRoot(m_root + QStringLiteral("/novo"));
    ASSERT_TRUE(Paths::ensureLayout().ok());
    EXPECT_TRUE(QFileInfo(m_root + QStringLiteral("/novo/C")).isDir());
    EXPECT_TRUE(QFileInfo(m_root + QStringLiteral("/novo/Windows")).isDir());
    const auto windows = Paths::windowsFolder();
    ASSERT_TRUE(windows.ok());
    EXPECT_EQ(*windows, m_root + QStringLiteral("/novo/Windows"));
}

struct DriveCase {
    const char *name;
    const char16_t *drive;
    const char16_t *folder;  // nullptr when refused
};

class PathsDriveTest : public PathsTest, public testing::WithParamInterface<DriveCase> {};

TEST_P(PathsDriveTest, MapsOneLetterOrRefuses)
{
    const auto folder = Paths::driveFolder(QStringView(GetParam().drive));
    if (!GetParam().folder) {
        EXPECT_FALSE(folder.ok());
        return;
    }
    ASSERT_TRUE(folder.ok()) << qPrintable(folder.error().text());
    EXPECT_EQ(*folder, m_root + QString::fromUtf16(GetParam().folder));
    EXPECT_TRUE(QFileInfo(*folder).isDir());
}

INSTANTIATE_TEST_SUITE_P(Rows, PathsDriveTest, testing::Values(
    DriveCase{"WithColon", u"C:", u"/C"},
    DriveCase{"LowerCase", u"d:", u"/D"},
    DriveCase{"BareLetter", u"E", u"/E"},
    DriveCase{"TrailingBackslash", u"F:\\", u"/F"},
    DriveCase{"Empty", u"", nullptr},
    DriveCase{"TwoLetters", u"CD:", nullptr},
    DriveCase{"Digit", u"1:", nullptr},
    DriveCase{"DotDot", u"..", nullptr},
    DriveCase{"LetterThenDotDot", u"C:..", nullptr},
    DriveCase{"AbsoluteNative", u"/etc", nullptr},
    DriveCase{"AccentedLetter", u"Ç:", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

struct MapCase {
    const char *name;
    const char16_t *windowsPath;
    const char16_t *native;  // under the root; nullptr when refused
};

class PathsMapTest : public PathsTest, public testing::WithParamInterface<MapCase> {};

TEST_P(PathsMapTest, MapsUnderTheRootOrRefuses)
{
    const auto native = Paths::nativePath(QStringView(GetParam().windowsPath));
    if (!GetParam().native) {
        EXPECT_FALSE(native.ok()) << qPrintable(*native);
        return;
    }
    ASSERT_TRUE(native.ok()) << qPrintable(native.error().text());
    EXPECT_EQ(*native, m_root + QString::fromUtf16(GetParam().native));
}

INSTANTIATE_TEST_SUITE_P(Rows, PathsMapTest, testing::Values(
    MapCase{"DataFolder", u"C:\\Jub\\DuroDazu\\Dados\\2010", u"/C/Jub/DuroDazu/Dados/2010"},
    MapCase{"OtherDriveMixedSeparators", u"d:/Jub\\Vezav", u"/D/Jub/Vezav"},
    MapCase{"NoDriveMeansC", u"\\Jub\\Vezav\\Dados", u"/C/Jub/Vezav/Dados"},
    MapCase{"DriveOnly", u"C:", u"/C"},
    MapCase{"DoubleSeparatorsAndDot", u"C:\\Jub\\\\.\\Temp\\", u"/C/Jub/Temp"},
    MapCase{"BlanksInNames", u"C:\\Meus Documentos\\Relatório 1.txt", u"/C/Meus Documentos/Relatório 1.txt"},
    MapCase{"Empty", u"  ", nullptr},
    MapCase{"Relative", u"Jub\\Dados", nullptr},
    MapCase{"Unc", u"\\\\servidor\\c\\Jub", nullptr},
    MapCase{"ClimbOut", u"C:\\..\\..\\etc\\passwd", nullptr},
    MapCase{"ClimbInside", u"C:\\Jub\\..\\Outro", nullptr},
    MapCase{"ClimbWithSlashes", u"/../../etc", nullptr},
    MapCase{"BadDrive", u"1:\\Jub", nullptr},
    MapCase{"ColonInside", u"C:\\Jub\\a:b", nullptr},
    MapCase{"ControlCharacter", u"C:\\Jub\\a\nb", nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PathsTest, ResolvesExistingSpellingWithoutRegardToCase)
{
    touch(QStringLiteral("C/Jub/DuroDazu/Dados/2010/ENTR0001.DB"));
    const auto native = Paths::nativePath(u"c:\\JUB\\durodazu\\DADOS\\2010\\Entr0001.DB");
    ASSERT_TRUE(native.ok());
    EXPECT_EQ(*native, m_root + QStringLiteral("/C/Jub/DuroDazu/Dados/2010/ENTR0001.DB"));
}

TEST_F(PathsTest, KeepsGivenSpellingFromTheFirstMissingComponent)
{
    touch(QStringLiteral("C/Jub/x"));
    const auto native = Paths::nativePath(u"C:\\JUB\\Novo\\Pasta\\Arq.DB");
    ASSERT_TRUE(native.ok());
    EXPECT_EQ(*native, m_root + QStringLiteral("/C/Jub/Novo/Pasta/Arq.DB"));
}

TEST_F(PathsTest, PrefersExactSpellingThenSmallestName)
{
    touch(QStringLiteral("C/Dados/func.db"));
    touch(QStringLiteral("C/Dados/FUNC.DB"));
    EXPECT_EQ(Paths::resolveCaseInsensitive(m_root + QStringLiteral("/C/Dados/func.db")),
              m_root + QStringLiteral("/C/Dados/func.db"));
    EXPECT_EQ(Paths::resolveCaseInsensitive(m_root + QStringLiteral("/C/Dados/Func.Db")),
              m_root + QStringLiteral("/C/Dados/FUNC.DB"));
}

TEST_F(PathsTest, WindowsPathOfAFolderOnADriveFolder)
{
    touch(QStringLiteral("C/Vorn/Imagens/x"));
    EXPECT_EQ(Paths::windowsPath(m_root + QStringLiteral("/C/Vorn/Imagens")), QStringLiteral("C:\\Vorn\\Imagens"));
    EXPECT_EQ(Paths::windowsPath(m_root + QStringLiteral("/d/Dados/")), QStringLiteral("D:\\Dados"));
    // Outside the root, on the root itself or under a folder that is no drive: nothing.
    EXPECT_FALSE(Paths::windowsPath(QStringLiteral("/etc")).has_value());
    EXPECT_FALSE(Paths::windowsPath(m_root).has_value());
    EXPECT_FALSE(Paths::windowsPath(m_root + QStringLiteral("/Windows/System")).has_value());
    EXPECT_FALSE(Paths::windowsPath(QString()).has_value());
}

TEST_F(PathsTest, ResolveLeavesRelativePathsAlone)
{
    EXPECT_EQ(Paths::resolveCaseInsensitive(QStringLiteral("a/B")), QStringLiteral("a/B"));
}

} // namespace
