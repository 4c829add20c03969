// Partida do programa fiscal: pasta Temp, aliases do registro, campo novo da
// tabela de preferências e argumento de partida.
#include "fiscal/shell/inicializacao.h"

#include "common/backup/tests/restauracaomorta.h"

#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fiscal::shell;
using platform::settings::Hive;
using platform::settings::Paths;
using platform::settings::RegistryKey;

namespace {

// The startup steps run here against a temporary root that stands for the machine's drives and
// registry. RegistrarAliases reads the drive from the registry and fills both sessao and aliases;
// DiretorioDados, the resumption of a restore and the update of the preferences table then work
// from those, so the tests call it first.
class PartidaTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        Paths::setRoot(raiz.path());
    }
    void TearDown() override { Paths::setRoot({}); }

    // Stores the data drive under a local machine key, creating the key if it is missing. A failed
    // ASSERT leaves only this helper, not the test that called it.
    void unidade(const QString &chave, const QString &valor)
    {
        auto key = RegistryKey::open(Hive::LocalMachine, chave, RegistryKey::Mode::Create);
        ASSERT_TRUE(key.ok());
        ASSERT_TRUE(key->writeString(u"UnidadeDados", valor).ok());
    }

    QTemporaryDir raiz;
    platform::db::Session sessao;
    TabelaAliases aliases;
};

} // namespace

TEST_F(PartidaTest, CriaAPastaTemp)
{
    ASSERT_TRUE(CriarPastaTemp().ok());
    EXPECT_TRUE(QDir(raiz.path() + QStringLiteral("/C/Jub/DuroDazu/Temp")).exists());
    // The second call finds the folder already there and must still succeed, as happens at every
    // start after the first.
    EXPECT_TRUE(CriarPastaTemp().ok());
}

TEST_F(PartidaTest, RestauracaoMortaNaTrocaEhConcluidaOuDesfeitaNaPartida)
{
    // A pasta de dados numa unidade de rede, como nos escritórios: o registro da
    // troca fica nela, não na raiz.
    unidade(QStringLiteral("Software\\Vorn\\VornEscrita"), QStringLiteral("F:"));
    // The aliases must be registered before DiretorioDados is asked, otherwise it would not know
    // about drive F:.
    RegistrarAliases(sessao, aliases);
    const auto dados = Paths::nativePath(DiretorioDados(aliases));
    ASSERT_TRUE(dados.ok());
    ASSERT_TRUE(QDir().mkpath(*dados));
    // The shared check receives the data folder and, as a callback, the startup step that has to
    // finish or undo the interrupted swap.
    common::backup::testes::ConferirRestauracaoMortaEmCadaRenomeacao(
        *dados, [this] { return RetomarRestauracaoInterrompida(aliases); });
}

TEST_F(PartidaTest, AliasesVemDaUnidadeDoRegistro)
{
    unidade(QStringLiteral("Software\\Vorn\\VornEscrita"), QStringLiteral("F:"));
    RegistrarAliases(sessao, aliases);
    // Only the tax program's key has a drive, so only its data folder moves to F:. The payroll
    // data and the program folder remain on C:.
    EXPECT_EQ(DiretorioDados(aliases), QStringLiteral("F:\\Jub\\DuroDazu\\Dados"));
    EXPECT_EQ(DiretorioDadosDP(aliases), QStringLiteral("C:\\Jub\\Vezav\\Dados"));
    // The alias is asked for in lower case on purpose: the lookup ignores case.
    EXPECT_EQ(aliases.pasta(QStringLiteral("jubfisc1")), QStringLiteral("C:\\Jub\\DuroDazu"));
    const auto dados = sessao.resolveFolder(QStringLiteral("JubFisc2"));
    ASSERT_TRUE(dados.ok());
    // Both sides go through cleanPath so that a different spelling of the same path does not fail
    // the comparison.
    EXPECT_EQ(QDir::cleanPath(*dados), QDir::cleanPath(raiz.path() + QStringLiteral("/F/Jub/DuroDazu/Dados")));
    // A chave da folha, que faltava, foi criada sem o valor.
    const auto folha = RegistryKey::open(Hive::LocalMachine, u"Software\\Vorn\\VornFolha");
    ASSERT_TRUE(folha.ok());
    EXPECT_FALSE(folha->hasValue(u"UnidadeDados"));
}

TEST_F(PartidaTest, AliasExistenteNaoMuda)
{
    // The alias is set before registration, which must respect it even though the registry names
    // drive F:.
    sessao.setAlias(QStringLiteral("JubFisc2"), QStringLiteral("/outra/pasta"));
    unidade(QStringLiteral("Software\\Vorn\\VornEscrita"), QStringLiteral("F:"));
    RegistrarAliases(sessao, aliases);
    EXPECT_EQ(sessao.resolveFolder(QStringLiteral("JubFisc2")).valueOr({}), QStringLiteral("/outra/pasta"));
    // An alias that was already in the session does not enter the table, so DiretorioDados falls
    // back to its default on C:, not to F: or to /outra/pasta.
    EXPECT_FALSE(aliases.contem(QStringLiteral("JubFisc2")));
    EXPECT_EQ(DiretorioDados(aliases), QStringLiteral("C:\\Jub\\DuroDazu\\Dados"));
    EXPECT_TRUE(sessao.hasAlias(QStringLiteral("JubFolha2")));
}

TEST_F(PartidaTest, UnidadeInvalidaDeixaOAliasDeFora)
{
    // A network path is not a drive letter, so the data alias cannot be formed from it; the
    // program folder alias is registered all the same.
    unidade(QStringLiteral("Software\\Vorn\\VornEscrita"), QStringLiteral("\\\\servidor\\dados"));
    RegistrarAliases(sessao, aliases);
    EXPECT_FALSE(sessao.hasAlias(QStringLiteral("JubFisc2")));
    EXPECT_TRUE(sessao.hasAlias(QStringLiteral("JubFisc1")));
}

// The steps build on one another: no folder, empty folder, unreadable file, table without the
// field, table with it. Changing their order changes the result each call should give.
TEST_F(PartidaTest, CampoDaTabelaDePreferencias)
{
    RegistrarAliases(sessao, aliases);
    // Instalação nova, sem a tabela: nada a atualizar e nenhuma falha a mostrar.
    EXPECT_EQ(AtualizarCampoSetup(sessao), CampoSetup::SemTabela);
    const QString pasta = raiz.path() + QStringLiteral("/C/Jub/DuroDazu/Dados");
    ASSERT_TRUE(QDir().mkpath(pasta));
    EXPECT_EQ(AtualizarCampoSetup(sessao), CampoSetup::SemTabela);

    // Um arquivo que não abre como tabela: a falha.
    {
        // The inner block closes the file, and so writes its content out, before the next call
        // tries to open it as a table.
        QFile estragado(pasta + QStringLiteral("/SETUP.DB"));
        ASSERT_TRUE(estragado.open(QIODevice::WriteOnly));
        estragado.write("isto não é uma tabela");
    }
    EXPECT_EQ(AtualizarCampoSetup(sessao), CampoSetup::Falhou);
    EXPECT_EQ(MensagemFalhaCampoSetup(), QStringLiteral("Falha na criação do campo VariosHistoricosPorLote"));
    // The damaged file has to go before a real table is created under the same name.
    ASSERT_TRUE(QFile::remove(pasta + QStringLiteral("/SETUP.DB")));

    platform::db::TableDef def;
    // The definition leaves out VariosHistoricosPorLote, so that the next call has a field to add.
    def.fields.push_back({QStringLiteral("ID"), platform::db::FieldKind::Integer, 0});
    def.fields.push_back({QStringLiteral("NomeEmpresa"), platform::db::FieldKind::Text, 40});
    ASSERT_TRUE(platform::db::TableFile(pasta, QStringLiteral("SETUP.DB")).create(def).ok());

    EXPECT_EQ(AtualizarCampoSetup(sessao), CampoSetup::Criado);
    // The definition is read again from the file, which proves that the field reached the disk:
    // text, size 1.
    const auto lida = platform::db::TableFile(pasta, QStringLiteral("SETUP.DB")).definition();
    ASSERT_TRUE(lida.ok());
    const auto *campo = lida->field(QStringLiteral("VariosHistoricosPorLote"));
    ASSERT_NE(campo, nullptr);
    EXPECT_EQ(campo->kind, platform::db::FieldKind::Text);
    EXPECT_EQ(campo->size, 1);
    EXPECT_EQ(AtualizarCampoSetup(sessao), CampoSetup::JaExistia);
}

TEST(Partida, ArgumentoDePartida)
{
    // The first item is the program's own name, so a list with one item has no argument and gives
    // an empty text. With more items, only the second counts.
    EXPECT_EQ(ParametroInicialDe({QStringLiteral("fiscal")}), QString());
    EXPECT_EQ(ParametroInicialDe({QStringLiteral("fiscal"), QStringLiteral("VornContábil"), QStringLiteral("x")}),
              QStringLiteral("VornContábil"));
    EXPECT_EQ(QStringView(kParametroContabil), u"VornContábil");
}

TEST(Partida, FormatosBrasileiros)
{
    AplicarFormatosBrasileiros();
    // A QLocale built without arguments takes the application's default locale, so it shows what
    // the call above set and not the language of the machine running the test.
    const QLocale local;
    EXPECT_EQ(local.toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
    EXPECT_EQ(local.monthName(3), QStringLiteral("março"));
}
