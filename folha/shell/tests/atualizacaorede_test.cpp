// A releitura das tabelas compartilhadas: duas estações (dois processos) na mesma
// pasta; o que uma grava, a outra vê pela releitura do relógio, sem tocar numa
// tabela em edição.
#include "folha/shell/atualizacaorede.h"

#include "common/tabelas/camposfolha.h"
#include "common/interacao/tests/interacaogravada.h"
#include "folha/tabelas/criacaotabelas.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace folha::shell;

namespace {

const QString kApelidoRede = QStringLiteral("DadosRede");
const QString kEmpresas = QStringLiteral("Empresas.db");

} // namespace

class AtualizacaoRedeTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char nome[] = "teste";
            static char *argv[] = {nome, nullptr};
            new QCoreApplication(argc, argv);
        }
    }
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        common::testes::InteracaoGravada ui;
        folha::tabelas::CriacaoTabelas criacao(ui, {pasta.path(), pasta.path(), pasta.path()});
        criacao.CarregarEstrutura(kEmpresas);
        ASSERT_TRUE(platform::db::TableFile(pasta.path(), kEmpresas).create(criacao.estrutura()).ok());
    }

    /// Outra estação: um processo que grava uma empresa na mesma pasta e termina.
    pid_t gravarEmOutroProcesso(const QString &codigo)
    {
        const pid_t pid = fork();
        if (pid == 0) {
            platform::db::Session sessao;
            sessao.setAlias(kApelidoRede, pasta.path());
            platform::db::Table t(&sessao);
            t.setDatabaseName(kApelidoRede);
            t.setTableName(kEmpresas);
            bool ok = t.open().ok() && t.append().ok();
            ok = ok && t.field(folha::campos::Codigo).setValue(codigo);
            ok = ok && t.post().ok();
            t.close();
            _exit(ok ? 0 : 1);
        }
        return pid;
    }

    static int esperarFilho(pid_t pid)
    {
        int estado = -1;
        QDeadlineTimer prazo(20000);
        while (!prazo.hasExpired()) {
            if (waitpid(pid, &estado, WNOHANG) == pid)
                return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }

    QTemporaryDir pasta;
};


TEST_F(AtualizacaoRedeTest, OutraEstacaoGravaEEstaVePeloRelogio)
{
    platform::db::Session sessao;
    sessao.setAlias(kApelidoRede, pasta.path());
    platform::db::Table empresas(&sessao);
    empresas.setDatabaseName(kApelidoRede);
    empresas.setTableName(kEmpresas);
    ASSERT_TRUE(empresas.open().ok());
    ASSERT_EQ(empresas.recordCount(), 0);

    // Intervalo curto no teste; o programa usa o de 2,5 segundos.
    AtualizacaoRede rede([&] { return std::vector<platform::db::Dataset *>{&empresas}; }, 50);
    rede.iniciar();
    EXPECT_EQ(AtualizacaoRede([] { return std::vector<platform::db::Dataset *>{}; }).intervalo(), 2500);

    ASSERT_EQ(esperarFilho(gravarEmOutroProcesso(QStringLiteral("0001"))), 0);
    // A linha gravada pela outra estação aparece na posição atual quando o relógio relê.
    const auto visivel = [&] {
        return !empresas.isEmpty() && empresas.field(folha::campos::Codigo).asString() == u"0001";
    };
    QDeadlineTimer prazo(20000);
    while (!visivel() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(visivel());
    EXPECT_EQ(empresas.recordCount(), 1);
}

TEST_F(AtualizacaoRedeTest, TabelaEmEdicaoOuFechadaNaoERelida)
{
    platform::db::Session sessao;
    sessao.setAlias(kApelidoRede, pasta.path());
    platform::db::Table empresas(&sessao);
    empresas.setDatabaseName(kApelidoRede);
    empresas.setTableName(kEmpresas);
    platform::db::Table fechada(&sessao);
    ASSERT_TRUE(empresas.open().ok());
    ASSERT_TRUE(empresas.append().ok());
    ASSERT_TRUE(empresas.field(folha::campos::Codigo).setValue(QStringLiteral("0002")));
    EXPECT_EQ(AtualizarTabelasNavegacao({&empresas, &fechada, nullptr}), 0);
    EXPECT_EQ(empresas.state(), platform::db::DatasetState::Insert);
    EXPECT_EQ(empresas.field(folha::campos::Codigo).asString(), QStringLiteral("0002"));
    ASSERT_TRUE(empresas.post().ok());
    EXPECT_EQ(AtualizarTabelasNavegacao({&empresas}), 1);
}
