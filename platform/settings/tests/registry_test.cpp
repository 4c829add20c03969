// Registry keys in machine.ini and user.ini: open and create, typed values,
// case-insensitive paths, refused key paths, the per-window configuration
// object and owner-only settings files.
#include "platform/settings/registry.h"

#include "platform/settings/paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace platform::settings;

namespace {

class RegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Paths::setRoot(m_dir.path());
    }
    void TearDown() override { Paths::setRoot({}); }

    QString rootFile(const char *name) const { return QDir(m_dir.path()).filePath(QString::fromUtf8(name)); }

    static mode_t modeOf(const QString &file)
    {
        struct stat st{};
        ::stat(QFile::encodeName(file).constData(), &st);
        return st.st_mode & 0777;
    }

    QTemporaryDir m_dir;
};

TEST_F(RegistryTest, DataDriveRoundTripsThroughMachineFile)
{
    auto key = RegistryKey::open(Hive::LocalMachine, u"Software\\Vorn\\VornEscrita", RegistryKey::Mode::Create);
    ASSERT_TRUE(key.ok()) << qPrintable(key.error().text());
    EXPECT_EQ(key->readString(u"UnidadeDados"), QString());
    ASSERT_TRUE(key->writeString(u"UnidadeDados", u"D:").ok());

    auto again = RegistryKey::open(Hive::LocalMachine, u"software\\vorn\\VORNESCRITA");
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->readString(u"unidadedados"), QStringLiteral("D:"));
    EXPECT_TRUE(QFile::exists(rootFile("machine.ini")));
    EXPECT_FALSE(QFile::exists(rootFile("user.ini")));
    EXPECT_FALSE(RegistryKey::open(Hive::CurrentUser, u"Software\\Vorn\\VornEscrita").ok());
}

TEST_F(RegistryTest, OpeningWithoutCreateFailsOnMissingKey)
{
    const auto missing = RegistryKey::open(Hive::LocalMachine, u"Software\\Vorn\\VornFolha");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().message, QStringLiteral("Chave de registro não encontrada."));
    ASSERT_TRUE(RegistryKey::open(Hive::LocalMachine, u"Software\\Vorn\\VornFolha", RegistryKey::Mode::Create).ok());
    EXPECT_TRUE(RegistryKey::open(Hive::LocalMachine, u"\\Software\\Vorn\\VornFolha\\").ok());
    EXPECT_TRUE(RegistryKey::open(Hive::LocalMachine, u"Software\\Vorn").ok()) << "a parent key exists";
}

TEST_F(RegistryTest, TypedValuesAndFallbacks)
{
    auto key = RegistryKey::open(Hive::CurrentUser, u"Software\\Vorn\\DP\\Configuracao\\Outros1", RegistryKey::Mode::Create);
    ASSERT_TRUE(key.ok());
    ASSERT_TRUE(key->writeInteger(u"Contador", -42).ok());
    ASSERT_TRUE(key->writeBool(u"Ligado", true).ok());
    ASSERT_TRUE(key->writeString(u"Texto", u"abc").ok());
    EXPECT_EQ(key->readInteger(u"Contador"), -42);
    EXPECT_TRUE(key->readBool(u"Ligado"));
    EXPECT_EQ(key->readInteger(u"Texto", 7), 7);
    EXPECT_TRUE(key->readBool(u"Texto", true));
    EXPECT_EQ(key->readInteger(u"Ausente", 5), 5);
    EXPECT_EQ(key->readString(u"Ausente", QStringLiteral("padrão")), QStringLiteral("padrão"));
    EXPECT_TRUE(key->hasValue(u"texto"));
    ASSERT_TRUE(key->deleteValue(u"TEXTO").ok());
    EXPECT_FALSE(key->hasValue(u"Texto"));
    EXPECT_EQ(key->valueNames(), (QStringList{QStringLiteral("Contador"), QStringLiteral("Ligado")}));
}

TEST_F(RegistryTest, UserFileIsOwnerOnly)
{
    auto key = RegistryKey::open(Hive::CurrentUser, u"Software\\Vorn\\VornEscrita\\Configuracao\\Sgnc", RegistryKey::Mode::Create);
    ASSERT_TRUE(key.ok());
    EXPECT_EQ(modeOf(rootFile("user.ini")), 0600u);
}

struct BadPath {
    const char *name;
    const char16_t *path;
};

class RegistryBadPathTest : public RegistryTest, public testing::WithParamInterface<BadPath> {};

TEST_P(RegistryBadPathTest, IsRefusedEvenWithCreate)
{
    const auto key = RegistryKey::open(Hive::LocalMachine, QStringView(GetParam().path), RegistryKey::Mode::Create);
    EXPECT_FALSE(key.ok());
    EXPECT_FALSE(QFile::exists(rootFile("machine.ini")));
}

INSTANTIATE_TEST_SUITE_P(Rows, RegistryBadPathTest, testing::Values(
    BadPath{"Empty", u""},
    BadPath{"OnlyBackslash", u"\\"},
    BadPath{"EmptyComponent", u"Software\\\\Vorn"},
    BadPath{"ClimbsOut", u"Software\\..\\Outro"},
    BadPath{"OnlyDotDot", u".."},
    BadPath{"Dot", u"Software\\."},
    BadPath{"ControlCharacter", u"Software\\a\nb"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(RegistryTest, ConfigurationSectionsAreSubkeys)
{
    RegistryIni config(Hive::CurrentUser, QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao"));
    EXPECT_EQ(config.readString(u"Tabelas", u"UltmMes", QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_FALSE(QFile::exists(rootFile("user.ini"))) << "reading creates nothing";

    ASSERT_TRUE(config.writeString(u"Tabelas", u"UltmMes", u"7").ok());
    ASSERT_TRUE(config.writeString(u"Identif", u"Nome do Escritório", u"Escritório Contábil São José").ok());
    ASSERT_TRUE(config.writeInteger(u"Exercicio", u"ExercicioAtual", 2010).ok());
    ASSERT_TRUE(config.writeBool(u"Config", u"MostrarNoticias", false).ok());

    auto tabelas = RegistryKey::open(Hive::CurrentUser, u"Software\\Vorn\\VornEscrita\\Configuracao\\Tabelas");
    ASSERT_TRUE(tabelas.ok());
    EXPECT_EQ(tabelas->readString(u"UltmMes"), QStringLiteral("7"));
    EXPECT_EQ(config.readString(u"identif", u"nome do escritório"), QStringLiteral("Escritório Contábil São José"));
    EXPECT_EQ(config.readInteger(u"Exercicio", u"ExercicioAtual", 2004), 2010);
    EXPECT_FALSE(config.readBool(u"Config", u"MostrarNoticias", true));
    ASSERT_TRUE(config.deleteValue(u"Tabelas", u"UltmMes").ok());
    ASSERT_TRUE(config.deleteValue(u"NaoExiste", u"x").ok());
    EXPECT_EQ(config.readString(u"Tabelas", u"UltmMes", QStringLiteral("1")), QStringLiteral("1"));
}

TEST_F(RegistryTest, ConfigurationRefusesSectionsThatClimb)
{
    RegistryIni config(Hive::CurrentUser, QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao"));
    EXPECT_FALSE(config.writeString(u"..\\..\\Outro", u"x", u"1").ok());
    EXPECT_EQ(config.readString(u"..", u"x", QStringLiteral("d")), QStringLiteral("d"));
}

TEST_F(RegistryTest, SettingsFilesStayInTheRoot)
{
    auto mail = settingsFile(u"mail.ini", IniFile::Access::OwnerOnly);
    ASSERT_TRUE(mail.ok());
    ASSERT_TRUE((*mail)->setValue(u"Outros1", u"CfgEmailCodg", u"segredo").ok());
    EXPECT_EQ((*mail)->path(), rootFile("mail.ini"));
    EXPECT_EQ(modeOf(rootFile("mail.ini")), 0600u);

    for (const char16_t *bad : {u"", u"..", u"../x.ini", u"/etc/passwd", u"a/b.ini", u"a\\b.ini"})
        EXPECT_FALSE(settingsFile(QStringView(bad)).ok()) << QString::fromUtf16(bad).toStdString();
}

} // namespace
