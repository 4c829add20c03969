// Comandos de manutenção das tabelas da folha: a senha do menu fica guardada só como
// resumo salgado e é conferida por cada comando (uma senha antiga em claro passa a
// resumo); a recriação forçada e as consultas SQL só andam com o código de serviço
// do dia, que uma chave do escritório substitui, cada uso fica registrado sem o
// código, e a tabela recriada deixa a anterior guardada ao lado.
#include "folha/tabelas/comandosmanutencao.h"

#include "common/interacao/tests/interacaogravada.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/codigoservico.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha::tabelas;

namespace {

class SemModulos : public ModulosFolha {
public:
    int fechamentos = 0;
    std::vector<platform::db::Dataset *> tabelasParaFechar() override
    {
        ++fechamentos;
        return {};
    }
    int reaberturas = 0;
    std::vector<TabelaReaberta> tabelasDoSistema() override
    {
        ++reaberturas;
        return {};
    }
    std::vector<TabelaReaberta> tabelasDaEmpresa() override { return {}; }
};

class ComandosManutencaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        platform::settings::Paths::setRoot(raiz.path());
    }
    void TearDown() override { platform::settings::Paths::setRoot(QString()); }

    QString registroSuporte() const
    {
        QFile f(common::tabelas::ArquivoRegistroSuporte());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir raiz;
    PastasFolha pastas{raiz.filePath(QStringLiteral("Vezav")), raiz.filePath(QStringLiteral("Vezav/Dados")),
                       raiz.filePath(QStringLiteral("Fixa"))};
    common::testes::InteracaoGravada ui;
    platform::settings::RegistryIni configuracao{platform::settings::Hive::CurrentUser,
                                                 QStringLiteral("Software\\Vorn\\DP\\Configuracao")};
    common::tabelas::SenhaMenu senha{configuracao};
    SemModulos modulos;
    CriacaoTabelas criacao{ui, pastas};
    ReaberturaTabelas reabertura{modulos, ui};
    QDate hoje{2026, 12, 14};
    int consoles = 0, reorganizacoes = 0;
    ComandosManutencao comandos{ui, criacao, reabertura, senha,
                                GanchosManutencao{[] { return std::optional<QString>(QStringLiteral("0001")); },
                                                  [this] { ++reorganizacoes; }, [this] { ++consoles; },
                                                  [this] { return hoje; }}};
};

TEST_F(ComandosManutencaoTest, SenhaGuardadaComoResumoEConferidaPorCadaComando)
{
    ASSERT_TRUE(senha.gravar(QStringLiteral("1234")).ok());
    const QString guardada = configuracao.readString(u"Sgnc", u"Pswd");
    EXPECT_FALSE(guardada.contains(QStringLiteral("1234")));
    EXPECT_TRUE(guardada.startsWith(QStringLiteral("pbkdf2-sha256$")));

    using Comando = platform::Status (ComandosManutencao::*)();
    for (Comando c : {&ComandosManutencao::SobrescreverTabela, &ComandosManutencao::ReorganizarTabelaEspecifica,
                      &ComandosManutencao::ConsultasSQL, &ComandosManutencao::CriarReindexarEmpresa,
                      &ComandosManutencao::RestaurarArquivoEspecificoDoBackup}) {
        ui.esquecer();
        ui.digitar(QStringLiteral("9999"));
        const platform::Status s = (comandos.*c)();
        ASSERT_FALSE(s.ok());
        EXPECT_TRUE(platform::db::isSilentAbort(s.error()));
        EXPECT_EQ(ui.avisos(common::Interacao::Tipo::Erro), QStringList{ComandosManutencao::TextoSenhaInvalida()});
        ASSERT_FALSE(ui.chamadas().empty());
        EXPECT_TRUE(ui.chamadas().front().mascarada);
    }
    ui.esquecer();
    ui.digitar(QStringLiteral("9999"));
    EXPECT_FALSE(comandos.CriarReindexarSistema().ok());
    EXPECT_EQ(modulos.fechamentos, 0);
    EXPECT_EQ(consoles + reorganizacoes, 0);
    EXPECT_FALSE(QDir(pastas.instalacao).exists());

    ui.esquecer();
    ui.digitar(QStringLiteral("1234")).sim();
    ASSERT_TRUE(comandos.ReorganizarTabelaEspecifica().ok());
    EXPECT_EQ(reorganizacoes, 1);
    EXPECT_EQ(modulos.fechamentos, 1);
}

TEST_F(ComandosManutencaoTest, RestaurarArquivoDoBackupPeloGanchoDesligaEReabreEmTodoCaso)
{
    // Sem a cópia de segurança ligada, nada é desligado.
    const platform::Status semGancho = comandos.RestaurarArquivoEspecificoDoBackup();
    ASSERT_FALSE(semGancho.ok());
    EXPECT_TRUE(platform::db::isSilentAbort(semGancho.error()));
    EXPECT_EQ(modulos.fechamentos, 0);

    QStringList ordem;
    bool falhar = false;
    GanchosManutencao ganchos;
    ganchos.restaurarArquivoBackup = [&](common::Interacao &recebida, const std::function<void()> &desligar,
                                         const std::function<void()> &reabrir) -> platform::Status {
        EXPECT_EQ(&recebida, &ui);
        desligar();
        ordem << QStringLiteral("restaurar:%1").arg(modulos.fechamentos);
        reabrir();
        if (falhar)
            return platform::makeError(QStringLiteral("Erro ao restaurar arquivos."));
        return {};
    };
    ComandosManutencao comRestauracao{ui, criacao, reabertura, senha, ganchos};
    ASSERT_TRUE(comRestauracao.RestaurarArquivoEspecificoDoBackup().ok());
    EXPECT_EQ(ordem, QStringList{QStringLiteral("restaurar:1")});
    EXPECT_EQ(modulos.reaberturas, 1);
    falhar = true;
    EXPECT_FALSE(comRestauracao.RestaurarArquivoEspecificoDoBackup().ok());
    EXPECT_EQ(modulos.reaberturas, 2);

    // Com a senha do menu, uma senha errada não chega à restauração.
    ASSERT_TRUE(senha.gravar(QStringLiteral("1234")).ok());
    ui.esquecer();
    ui.digitar(QStringLiteral("9999"));
    EXPECT_FALSE(comRestauracao.RestaurarArquivoEspecificoDoBackup().ok());
    EXPECT_EQ(ordem.size(), 2);
}

TEST_F(ComandosManutencaoTest, SenhaAntigaEmClaroPassaAResumo)
{
    ASSERT_TRUE(configuracao.writeString(u"Sgnc", u"Pswd", u"4321").ok());
    ui.digitar(QStringLiteral("4321"));
    ASSERT_TRUE(comandos.ConferirSenha().ok());
    EXPECT_TRUE(configuracao.readString(u"Sgnc", u"Pswd").startsWith(QStringLiteral("pbkdf2-sha256$")));
    ui.digitar(QStringLiteral("4321"));
    EXPECT_TRUE(comandos.ConferirSenha().ok());
}

TEST_F(ComandosManutencaoTest, SobrescreverTabelaSoComOCodigoDoDiaEGuardaAAnterior)
{
    ASSERT_TRUE(criacao.CriarTabelasEmpresa(QStringLiteral("0001")).ok());
    const QString pasta = QDir(pastas.dados).filePath(QStringLiteral("0001"));
    {
        platform::db::Session sessao;
        platform::db::Table paga(&sessao);
        paga.setDatabaseName(pasta);
        paga.setTableName(QStringLiteral("PAGA0001.DB"));
        ASSERT_TRUE(paga.open().ok());
        ASSERT_TRUE(paga.append().ok());
        paga.field(folha::campos::Competencia_SemAcento).setAsString(QStringLiteral("01/26"));
        ASSERT_TRUE(paga.post().ok());
    }
    const QString codigo = common::tabelas::CodigoServicoDoDia(kSecaoSuporteFolha, hoje);
    ASSERT_EQ(codigo, common::tabelas::CodigoServicoRegraFixa(hoje));
    const QString errado = codigo == QStringLiteral("00000") ? QStringLiteral("11111") : QStringLiteral("00000");

    ui.sim().digitar(errado);
    EXPECT_FALSE(comandos.SobrescreverTabela().ok());

    // O código do dia; a data vem do relógio da máquina na criação, então o teste usa
    // o código do dia de hoje.
    const QString deHoje = common::tabelas::CodigoServicoDoDia(kSecaoSuporteFolha, QDate::currentDate());
    ui.sim().digitar(deHoje).digitar(pasta).digitar(QStringLiteral("paga.db"));
    ASSERT_TRUE(comandos.SobrescreverTabela().ok());
    const platform::db::TableFile recriada(pasta, QStringLiteral("PAGA0001.DB"));
    const QString anterior = recriada.path() + QStringLiteral(".anterior");
    ASSERT_TRUE(QFile::exists(anterior));
    EXPECT_EQ(recriada.info()->recordCount, 0);
    EXPECT_EQ(platform::db::TableFile(anterior).info()->recordCount, 1);

    const QString registro = registroSuporte();
    EXPECT_TRUE(registro.contains(QStringLiteral("\tSobrescrever tabela\trecusado\n")));
    EXPECT_TRUE(registro.contains(QStringLiteral("\tSobrescrever tabela\taceito\n")));
    EXPECT_FALSE(registro.contains(deHoje)) << "o código nunca é registrado";
}

TEST_F(ComandosManutencaoTest, ConsultasSqlComOCodigoDoDiaQueAChaveDoEscritorioSubstitui)
{
    const QString fixo = common::tabelas::CodigoServicoRegraFixa(hoje);
    ui.sim().digitar(fixo);
    ASSERT_TRUE(comandos.ConsultasSQL().ok());
    EXPECT_EQ(consoles, 1);
    {
        auto chave = platform::settings::RegistryKey::open(platform::settings::Hive::LocalMachine, kSecaoSuporteFolha,
                                                           platform::settings::RegistryKey::Mode::Create);
        ASSERT_TRUE(chave.ok());
        ASSERT_TRUE(chave->writeString(u"ChaveSite", QStringLiteral("segredo da folha")).ok());
    }
    const QString comChave = common::tabelas::CodigoServicoComChave(hoje, QStringLiteral("segredo da folha").toUtf8());
    if (comChave != fixo) {
        ui.sim().digitar(fixo);
        EXPECT_FALSE(comandos.ConsultasSQL().ok());
        EXPECT_EQ(consoles, 1);
    }
    ui.sim().digitar(comChave);
    ASSERT_TRUE(comandos.ConsultasSQL().ok());
    EXPECT_EQ(consoles, 2);
    EXPECT_EQ(registroSuporte().count(QStringLiteral("\tConsultas SQL\t")), comChave != fixo ? 3 : 2);
}

} // namespace
