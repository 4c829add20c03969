// A partida do programa da folha: a restauração de backup que parou no meio da
// troca dos arquivos é concluída ou desfeita na pasta de dados do registro.
#include "folha/shell/inicializacao.h"

#include "common/backup/tests/restauracaomorta.h"
#include "platform/db/session.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha::shell;
using platform::settings::Hive;
using platform::settings::Paths;
using platform::settings::RegistryKey;

namespace {

class PartidaFolhaTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        Paths::setRoot(raiz.path());
    }
    void TearDown() override { Paths::setRoot({}); }

    QTemporaryDir raiz;
    platform::db::Session sessao;
};

} // namespace

TEST_F(PartidaFolhaTest, RestauracaoMortaNaTrocaEhConcluidaOuDesfeitaNaPartida)
{
    // A pasta de dados numa unidade de rede, como nos escritórios: o registro da
    // troca fica nela, não na raiz.
    auto key = RegistryKey::open(Hive::LocalMachine, u"Software\\Vorn\\VornEscrita", RegistryKey::Mode::Create);
    ASSERT_TRUE(key.ok());
    ASSERT_TRUE(key->writeString(u"UnidadeDados", QStringLiteral("G:")).ok());
    const PastasWindows pastas = RegistrarAliases(sessao);
    const auto dados = Paths::nativePath(DiretorioDados(pastas));
    ASSERT_TRUE(dados.ok());
    ASSERT_TRUE(QDir().mkpath(*dados));
    common::backup::testes::ConferirRestauracaoMortaEmCadaRenomeacao(
        *dados, [&pastas] { return RetomarRestauracaoInterrompida(pastas); });
}
