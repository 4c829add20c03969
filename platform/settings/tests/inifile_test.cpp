// INI storage: exact round trips, names without regard to case, hand-edited
// files, two writers that lose nothing, owner-only files, and never
// overwriting a file that could not be read.
#include "platform/settings/inifile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using platform::settings::IniFile;

namespace {

class IniFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const char *name = "test.ini") const { return m_dir.filePath(QString::fromUtf8(name)); }

    QByteArray contents(const QString &file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void write(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    static mode_t modeOf(const QString &file)
    {
        struct stat st{};
        ::stat(QFile::encodeName(file).constData(), &st);
        return st.st_mode & 0777;
    }

    QTemporaryDir m_dir;
};

struct RoundTrip {
    const char *name;
    const char16_t *section;
    const char16_t *valueName;
    const char16_t *value;
};

class IniFileRoundTripTest : public IniFileTest, public testing::WithParamInterface<RoundTrip> {};

TEST_P(IniFileRoundTripTest, ReadsBackExactlyFromAFreshReader)
{
    const auto &c = GetParam();
    {
        IniFile writer(path());
        ASSERT_TRUE(writer.setValue(QStringView(c.section), QStringView(c.valueName), QStringView(c.value)).ok());
    }
    IniFile reader(path());
    const auto value = reader.value(QStringView(c.section), QStringView(c.valueName));
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, QString::fromUtf16(c.value));
    EXPECT_EQ(reader.valueNames(QStringView(c.section)), QStringList{QString::fromUtf16(c.valueName)});
    EXPECT_EQ(reader.sections(), QStringList{QString::fromUtf16(c.section)});
}

INSTANTIATE_TEST_SUITE_P(Rows, IniFileRoundTripTest, testing::Values(
    RoundTrip{"KeyPathWithBackslashes", u"Software\\Vorn\\VornEscrita", u"UnidadeDados", u"D:"},
    RoundTrip{"WindowsPathValue", u"ECF", u"UltmPathArqvE14", u"C:\\Jub\\DuroDazu\\E14.txt"},
    RoundTrip{"AccentedValue", u"Identif", u"NomeEscritorio", u"Escritório São João Ltda."},
    RoundTrip{"NameWithBlank", u"Outros1", u"Mostrar Dscr Menu", u"S"},
    RoundTrip{"SlashesEverywhere", u"a/b\\c", u"x/y", u"1/2"},
    RoundTrip{"BlanksAtEnds", u" Seção ", u" nome ", u"  valor  "},
    RoundTrip{"EqualsAndPercent", u"S", u"a=b", u"50% = metade"},
    RoundTrip{"LeadingCommentCharacters", u"S", u";nome", u"#valor"},
    RoundTrip{"BracketInSection", u"[x]", u"[y", u"]"},
    RoundTrip{"LineBreaksAndTab", u"S", u"Texto", u"linha 1\r\nlinha 2\tfim"},
    RoundTrip{"EscapeLookalike", u"S", u"%41", u"%20%"},
    RoundTrip{"EmptyValue", u"S", u"Vazio", u""},
    RoundTrip{"EmptyName", u"S", u"", u"padrão"},
    RoundTrip{"NoBreakSpaceAtEnd", u"S", u"n", u"x\u00A0"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(IniFileTest, FileStaysReadable)
{
    IniFile ini(path());
    ASSERT_TRUE(ini.setValue(u"Software\\Vorn\\VornEscrita", u"UnidadeDados", u"C:").ok());
    ASSERT_TRUE(ini.setValue(u"Software\\Vorn\\VornEscrita", u"Nome do Escritório", u"Contábil").ok());
    EXPECT_EQ(contents(path()), QByteArray("[Software\\Vorn\\VornEscrita]\nUnidadeDados=C:\n"
                                           "Nome do Escrit\xC3\xB3rio=Cont\xC3\xA1" "bil\n"));
}

TEST_F(IniFileTest, NamesMatchWithoutRegardToCaseAndKeepFirstSpelling)
{
    IniFile ini(path());
    ASSERT_TRUE(ini.setValue(u"Software\\Vorn", u"UnidadeDados", u"C:").ok());
    ASSERT_TRUE(ini.setValue(u"SOFTWARE\\vorn", u"unidadedados", u"D:").ok());
    EXPECT_EQ(ini.value(u"software\\VORN", u"UNIDADEDADOS"), QStringLiteral("D:"));
    EXPECT_EQ(ini.sections(), QStringList{QStringLiteral("Software\\Vorn")});
    EXPECT_EQ(ini.valueNames(u"Software\\Vorn"), QStringList{QStringLiteral("UnidadeDados")});
}

TEST_F(IniFileTest, ReadsHandEditedFileAndKeepsItsComments)
{
    write(path(), "\xEF\xBB\xBF; configuração\r\n[Geral]\r\n  Chave = valor com espaço  \r\nlinha solta\r\n\r\n[Outra]\r\nx=1\r\n");
    IniFile ini(path());
    EXPECT_EQ(ini.value(u"Geral", u"Chave"), QStringLiteral("valor com espaço"));
    EXPECT_EQ(ini.value(u"Outra", u"x"), QStringLiteral("1"));
    ASSERT_TRUE(ini.setValue(u"Geral", u"Nova", u"2").ok());
    const QByteArray after = contents(path());
    EXPECT_TRUE(after.contains("; configura\xC3\xA7\xC3\xA3o")) << after.constData();
    EXPECT_TRUE(after.contains("linha solta"));
    EXPECT_EQ(ini.value(u"Outra", u"x"), QStringLiteral("1"));
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndRemovalCreatesNothing)
{
    IniFile ini(path());
    EXPECT_FALSE(ini.value(u"S", u"n").has_value());
    EXPECT_FALSE(ini.hasSection(u"S"));
    ASSERT_TRUE(ini.removeValue(u"S", u"n").ok());
    ASSERT_TRUE(ini.removeSection(u"S").ok());
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(IniFileTest, RemovesValuesAndSections)
{
    IniFile ini(path());
    ASSERT_TRUE(ini.setValue(u"A", u"x", u"1").ok());
    ASSERT_TRUE(ini.setValue(u"A", u"y", u"2").ok());
    ASSERT_TRUE(ini.setValue(u"B", u"z", u"3").ok());
    ASSERT_TRUE(ini.removeValue(u"a", u"X").ok());
    EXPECT_EQ(ini.valueNames(u"A"), QStringList{QStringLiteral("y")});
    ASSERT_TRUE(ini.removeSection(u"b").ok());
    EXPECT_EQ(ini.sections(), QStringList{QStringLiteral("A")});
    ASSERT_TRUE(ini.ensureSection(u"Vazia").ok());
    EXPECT_TRUE(IniFile(path()).hasSection(u"vazia"));
}

TEST_F(IniFileTest, SeesChangesMadeByAnotherWriter)
{
    IniFile first(path());
    IniFile second(path());
    ASSERT_TRUE(first.setValue(u"S", u"a", u"1").ok());
    EXPECT_EQ(second.value(u"S", u"a"), QStringLiteral("1"));
    ASSERT_TRUE(second.setValue(u"S", u"a", u"22").ok());
    EXPECT_EQ(first.value(u"S", u"a"), QStringLiteral("22"));
}

TEST_F(IniFileTest, ConcurrentWritersLoseNothing)
{
    constexpr int kValues = 40;
    auto writer = [this](const QString &prefix) {
        IniFile ini(path());
        for (int i = 0; i < kValues; ++i)
            EXPECT_TRUE(ini.setValue(u"S", QString(prefix + QString::number(i)), QString::number(i)).ok());
    };
    std::thread a(writer, QStringLiteral("a"));
    std::thread b(writer, QStringLiteral("b"));
    a.join();
    b.join();
    IniFile check(path());
    EXPECT_EQ(check.valueNames(u"S").size(), 2 * kValues);
    EXPECT_EQ(check.value(u"S", u"b39"), QStringLiteral("39"));
}

TEST_F(IniFileTest, OwnerOnlyFilesAreCreatedAndKeptPrivate)
{
    IniFile secret(path("mail.ini"), IniFile::Access::OwnerOnly);
    ASSERT_TRUE(secret.setValue(u"Conta", u"Senha", u"s3gr3do").ok());
    EXPECT_EQ(modeOf(path("mail.ini")), 0600u);

    write(path("old.ini"), "[a]\nb=c\n");
    ::chmod(QFile::encodeName(path("old.ini")).constData(), 0644);
    IniFile existing(path("old.ini"), IniFile::Access::OwnerOnly);
    EXPECT_EQ(modeOf(path("old.ini")), 0600u);
    ASSERT_TRUE(existing.setValue(u"a", u"b", u"d").ok());
    EXPECT_EQ(modeOf(path("old.ini")), 0600u);
}

TEST_F(IniFileTest, FileInWindowsCodePageKeepsItsAccents)
{
    write(path(), "[Identif]\nNome=Escrit\xF3rio S\xE3o Jos\xE9\n");
    IniFile ini(path());
    EXPECT_EQ(ini.value(u"Identif", u"Nome"), QStringLiteral("Escritório São José"));
    ASSERT_TRUE(ini.setValue(u"Identif", u"Outro", u"1").ok());
    EXPECT_EQ(IniFile(path()).value(u"Identif", u"Nome"), QStringLiteral("Escritório São José"));
}

TEST_F(IniFileTest, NeverOverwritesAFileItCannotRead)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    write(path(), "[S]\nimportante=1\n");
    ::chmod(QFile::encodeName(path()).constData(), 0200);
    IniFile ini(path());
    EXPECT_FALSE(ini.setValue(u"S", u"outro", u"2").ok());
    ::chmod(QFile::encodeName(path()).constData(), 0600);
    EXPECT_EQ(contents(path()), QByteArray("[S]\nimportante=1\n"));
}

} // namespace
