// O estado da janela principal da folha: competências padrão do 13º em volta de 10
// de fevereiro, o arquivo da competência da estação e as preferências lidas.
#include "folha/shell/estadofolha.h"

#include "folha/shell/inicializacao.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/db/session.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace folha::shell;

// The two instants are two minutes apart, on either side of midnight, so the calendar day alone
// decides. Until 9 February 2011 the instalments still belong to 2010 (11/10 and 12/10); from the
// 10th they move to 2011.
TEST(Competencias13Test, ViraEm10DeFevereiro)
{
    const auto antes = Competencias13De(QDateTime(QDate(2011, 2, 9), QTime(23, 59)));
    EXPECT_EQ(antes.parcela1, QStringLiteral("11/10"));
    EXPECT_EQ(antes.parcela2, QStringLiteral("12/10"));
    const auto depois = Competencias13De(QDateTime(QDate(2011, 2, 10), QTime(0, 1)));
    EXPECT_EQ(depois.parcela1, QStringLiteral("11/11"));
    EXPECT_EQ(depois.parcela2, QStringLiteral("12/11"));
}

// Points the process-wide root of the settings paths at a temporary folder for each test. TearDown
// clears it before the folder is removed with the fixture, so later tests do not inherit a path
// that no longer exists.
class RaizFolhaTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Checked first because an invalid temporary folder has no usable path to hand to setRoot;
        // the layout is then created under the root just set.
        ASSERT_TRUE(raiz.isValid());
        platform::settings::Paths::setRoot(raiz.path());
        ASSERT_TRUE(platform::settings::Paths::ensureLayout().ok());
    }
    void TearDown() override { platform::settings::Paths::setRoot({}); }
    QTemporaryDir raiz;
};

TEST_F(RaizFolhaTest, VornCompCriadoLidoERegravado)
{
    const auto caminho = CaminhoVornComp();
    ASSERT_TRUE(caminho.ok());
    EXPECT_TRUE(caminho->startsWith(raiz.path()));
    // The file does not exist yet, so this call creates it with the default for the given date,
    // 11/10 for June 2010.
    const auto primeira = LerOuCriarVornComp(*caminho, QDate(2010, 6, 1));
    ASSERT_TRUE(primeira.ok());
    EXPECT_EQ(*primeira, QStringLiteral("11/10"));
    ASSERT_TRUE(GravarVornComp(*caminho, QStringLiteral("05/10")).ok());
    QFile arquivo(*caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // The file holds one line ended by CR LF, and the reading below must return the text without
    // that ending. The same date is passed again to show that the stored value now prevails over
    // the default.
    EXPECT_EQ(arquivo.readAll(), QByteArray("05/10\r\n"));
    EXPECT_EQ(*LerOuCriarVornComp(*caminho, QDate(2010, 6, 1)), QStringLiteral("05/10"));
}

// An existing file with no content is not treated as a missing one: the result is empty, not the
// 11/10 that the same date gives when the file has to be created.
TEST_F(RaizFolhaTest, VornCompVazioDaCompetenciaVazia)
{
    const QString caminho = *CaminhoVornComp();
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    EXPECT_EQ(*LerOuCriarVornComp(caminho, QDate(2010, 6, 1)), QString());
}

TEST_F(RaizFolhaTest, PreferenciasLidasNaCriacao)
{
    platform::settings::RegistryIni cfg(platform::settings::Hive::CurrentUser, QString::fromUtf16(kChaveConfiguracao));
    // The preferences must be written before criar, since the state takes them at creation.
    ASSERT_TRUE(cfg.writeString(u"Outros1", u"MostrarDscrMenu_Shift", u"S").ok());
    ASSERT_TRUE(cfg.writeString(u"Config", u"MostrarNoticias", u"S").ok());
    const EstadoFolha e = EstadoFolha::criar(cfg, QStringLiteral("C:\\Jub\\Vezav\\Dados"), DiretorioDadosEF(),
                                             QStringLiteral("04/10"), QDateTime(QDate(2010, 6, 1), QTime(8, 0)));
    EXPECT_TRUE(e.MostrarDscrMenuShift);
    EXPECT_TRUE(e.MostrarNoticias);
    EXPECT_FALSE(e.PastaPrivada);
    EXPECT_FALSE(e.SenhaMenuConferida);
    // The current competência comes from the argument, 04/10, and not from the date, which is in
    // June. The date does set the 13th-salary instalment below, 11/10, being past 10 February.
    EXPECT_EQ(e.CompetenciaAtual, QStringLiteral("04/10"));
    EXPECT_EQ(e.ExemploCompetencia, QStringLiteral("01/09"));
    EXPECT_EQ(e.Competencia13Parcela1, QStringLiteral("11/10"));
}

// A pasta de dados segue a unidade configurada; as tabelas de trabalho da GRRF são
// da estação e ficam na pasta fixa C:\Jub\Vezav\Dados, mesmo com os dados em D:.
TEST_F(RaizFolhaTest, PastaDeDadosConfiguradaEmOutraUnidade)
{
    // The drive has to be in the registry before RegistrarAliases runs, because that call builds
    // the data folder from it. Create mode is needed as the fresh root may not have the key.
    auto chave = platform::settings::RegistryKey::open(platform::settings::Hive::LocalMachine,
                                                       u"Software\\Vorn\\VornEscrita",
                                                       platform::settings::RegistryKey::Mode::Create);
    ASSERT_TRUE(chave.ok());
    ASSERT_TRUE(chave->writeString(u"UnidadeDados", u"D:").ok());
    platform::db::Session sessao;
    const PastasWindows pastas = RegistrarAliases(sessao);
    EXPECT_EQ(pastas.dados, QStringLiteral("D:\\Jub\\Vezav\\Dados"));
    EXPECT_TRUE(sessao.hasAlias(QString::fromUtf16(kApelidoDados)));
    EXPECT_TRUE(sessao.hasAlias(QString::fromUtf16(kApelidoInstalacao)));
    const auto tabelas = PastasDasTabelas(pastas);
    ASSERT_TRUE(tabelas.ok());
    EXPECT_EQ(*platform::settings::Paths::nativePath(pastas.dados), tabelas->dados);
    EXPECT_EQ(*platform::settings::Paths::nativePath(u"C:\\Jub\\Vezav\\Dados"), tabelas->fixa);
    // Guards against both Windows folders being mapped to the same native one, which the two
    // comparisons above would not notice.
    EXPECT_NE(tabelas->fixa, tabelas->dados);
}

TEST(ParametroInicialTest, SoOPrimeiroConta)
{
    // The first argument is the program itself, so alone it gives an empty parameter. Anything
    // after the second is ignored.
    EXPECT_EQ(ParametroInicialDe({QStringLiteral("folha")}), QString());
    EXPECT_EQ(ParametroInicialDe({QStringLiteral("folha"), QStringLiteral("ItgrCtbl"), QStringLiteral("x")}),
              QStringLiteral("ItgrCtbl"));
}
