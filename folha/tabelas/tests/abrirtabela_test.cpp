// Abertura das tabelas da folha numa raiz temporária: o arquivo que falta na empresa
// só é criado depois do Sim (com as demais tabelas da empresa que faltam), o
// filtro e o índice vazios mantêm os anteriores, um índice ausente do arquivo é
// refeito com uma nova tentativa, nomes ou códigos fora da regra não viram caminho, e
// a janela da criação das tabelas some no fim, também numa falha.
#include "folha/tabelas/abrirtabela.h"

#include "common/interacao/tests/interacaogravada.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace folha::tabelas;

namespace {

class FolhaAberturaTest : public ::testing::Test {
protected:
    QTemporaryDir raiz;
    PastasFolha pastas{raiz.filePath(QStringLiteral("Vezav")), raiz.filePath(QStringLiteral("Vezav/Dados")),
                       raiz.filePath(QStringLiteral("Fixa/Dados"))};
    common::testes::InteracaoGravada ui;
    EmpresaFolha empresa{QStringLiteral("0001"), QStringLiteral("Padaria Modelo Ltda")};
    int reaberturas = 0;
    CriacaoTabelas criacao{ui, pastas};
    AberturaTabelas abertura{ui, criacao, pastas, [this] { return empresa; },
                             [this] {
                                 ++reaberturas;
                                 return platform::Status();
                             }};
    platform::db::Session sessao;
    platform::db::Table tabela{&sessao};

    QString pastaEmpresa() const { return QDir(pastas.dados).filePath(empresa.codigo); }
    static int arquivosEm(const QString &pasta)
    {
        return static_cast<int>(QDir(pasta).entryList({QStringLiteral("*.DB")}, QDir::Files).size());
    }
    PedidoAbertura pedido(bool daEmpresa, const QString &base, const QString &indice = {}, const QString &filtro = {})
    {
        return PedidoAbertura{&tabela, daEmpresa, base, indice, filtro};
    }
};

TEST_F(FolhaAberturaTest, ArquivoDaEmpresaQueFaltaSoECriadoDepoisDoSim)
{
    ui.cancelar();
    const platform::Status cancelada = abertura.AbrirTabela(pedido(true, QStringLiteral("Paga")));
    ASSERT_FALSE(cancelada.ok());
    EXPECT_TRUE(platform::db::isSilentAbort(cancelada.error()));
    ASSERT_EQ(ui.perguntas().size(), 1);
    EXPECT_EQ(ui.perguntas().front(), QStringLiteral("O sistema precisa criar algumas tabelas para a empresa\r"
                                                     "Padaria Modelo Ltda\r. \rDeseja criá-las agora?"));
    EXPECT_EQ(arquivosEm(pastaEmpresa()), 0);
    EXPECT_FALSE(tabela.isActive());
    EXPECT_EQ(ui.ampulhetasLigadas(), 0);

    ui.esquecer();
    ui.sim();
    const platform::Status aberta = abertura.AbrirTabela(pedido(true, QStringLiteral("Paga")));
    ASSERT_TRUE(aberta.ok()) << aberta.error().text().toStdString();
    EXPECT_TRUE(tabela.isActive());
    EXPECT_EQ(tabela.databaseName(), pastaEmpresa());
    EXPECT_EQ(arquivosEm(pastaEmpresa()), 16);
    EXPECT_TRUE(ui.mensagens().isEmpty()) << ui.mensagens().join(u'|').toStdString();

    // Já existe: nenhuma pergunta, e um arquivo de empresa que sobrou não é recriado.
    ui.esquecer();
    ASSERT_TRUE(QFile::remove(QDir(pastaEmpresa()).filePath(QStringLiteral("FECH0001.DB"))));
    ASSERT_TRUE(abertura.AbrirTabela(pedido(true, QStringLiteral("Paga"))).ok());
    EXPECT_TRUE(ui.perguntas().isEmpty());
    EXPECT_EQ(arquivosEm(pastaEmpresa()), 15);
}

TEST_F(FolhaAberturaTest, FiltroEIndiceVaziosMantemOsAnteriores)
{
    ASSERT_TRUE(criacao.VerificarTabelas(QString()).ok());
    const QString filtro = QStringLiteral("[Competencia] = '012026'");
    const QString indice = QString::fromUtf8(CarregarEstruturaFolha("PAGA.DB")->indices[1].nome);
    ASSERT_TRUE(abertura.AbrirTabela(pedido(false, QStringLiteral("Paga"), indice, filtro)).ok());
    EXPECT_EQ(tabela.filter(), filtro);
    EXPECT_EQ(tabela.indexName(), indice);

    ASSERT_TRUE(abertura.AbrirTabela(pedido(false, QStringLiteral("PAGA"))).ok());
    EXPECT_EQ(tabela.filter(), filtro);
    EXPECT_EQ(tabela.indexName(), indice);
    EXPECT_TRUE(ui.mensagens().isEmpty()) << ui.mensagens().join(u'|').toStdString();
}

TEST_F(FolhaAberturaTest, IndiceAusenteDoArquivoERefeitoEAAberturaRepetida)
{
    // O arquivo da empresa foi criado sem os índices secundários.
    ASSERT_TRUE(QDir().mkpath(pastaEmpresa()));
    platform::db::TableDef semIndices = common::tabelas::DefinicaoTabela(*CarregarEstruturaFolha("PAGA.DB"));
    const QString indice = semIndices.indexes.back().name;
    semIndices.indexes.resize(1);
    ASSERT_TRUE(platform::db::TableFile(QDir(pastaEmpresa()).filePath(QStringLiteral("PAGA0001.DB"))).create(semIndices).ok());

    const platform::Status r = abertura.AbrirTabela(pedido(true, QStringLiteral("Paga"), indice));
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    EXPECT_EQ(tabela.indexName(), indice);
    ASSERT_EQ(ui.mensagens().size(), 1);
    EXPECT_TRUE(ui.mensagens().front().startsWith(QStringLiteral("O sistema irá  reindexar os índices\r")));
    EXPECT_EQ(reaberturas, 1);
}

TEST_F(FolhaAberturaTest, IndiceQueNaoExisteDaODiagnosticoDepoisDaSegundaTentativa)
{
    ASSERT_TRUE(criacao.VerificarTabelas(QString()).ok());
    ui.esquecer();
    const platform::Status r = abertura.AbrirTabela(pedido(false, QStringLiteral("Inss"), QStringLiteral("NENHUM")));
    ASSERT_FALSE(r.ok());
    EXPECT_FALSE(platform::db::isSilentAbort(r.error()));
    ASSERT_EQ(ui.mensagens().size(), 2);
    EXPECT_TRUE(ui.mensagens()[0].startsWith(QStringLiteral("O sistema irá reindexar os índices.")));
    EXPECT_TRUE(ui.mensagens()[1].startsWith(QStringLiteral("Alias: ") + pastas.dados + QStringLiteral("\rTabela: ")
                                             + QDir(pastas.dados).filePath(QStringLiteral("Inss.DB"))
                                             + QStringLiteral("\rÍndice: NENHUM\rFiltro: \rMensagem para suporte: \r")))
        << ui.mensagens()[1].toStdString();
}

TEST_F(FolhaAberturaTest, NomeOuCodigoForaDaRegraNaoViramCaminho)
{
    EXPECT_FALSE(abertura.AbrirTabela(pedido(false, QStringLiteral("../Paga"))).ok());
    empresa.codigo = QStringLiteral("../1");
    EXPECT_FALSE(abertura.AbrirTabela(pedido(true, QStringLiteral("Paga"))).ok());
    EXPECT_TRUE(ui.perguntas().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pastas.dados));
    EXPECT_FALSE(tabela.isActive());
}

// A janela da criação aparece com a razão social enquanto as tabelas da empresa são
// criadas e some no fim, também quando a criação falha (a pasta da empresa não pode
// ser criada: um arquivo tem o nome dela).
TEST(FolhaAberturaCriacao, JanelaDaCriacaoSomeTambemNaFalha)
{
    struct Janela : common::testes::InteracaoGravada {
        QStringList vistas;
        void criacaoTabelas(const QString &razaoSocial, int posicao) override
        {
            vistas << razaoSocial + u'|' + QString::number(posicao);
        }
    };
    QTemporaryDir raiz;
    const PastasFolha pastas{raiz.filePath(QStringLiteral("Vezav")), raiz.filePath(QStringLiteral("Vezav/Dados")),
                             raiz.filePath(QStringLiteral("Fixa/Dados"))};
    ASSERT_TRUE(QDir().mkpath(pastas.dados));
    Janela ui;
    CriacaoTabelas criacao{ui, pastas};
    EmpresaFolha empresa{QStringLiteral("0001"), QStringLiteral("Padaria Modelo Ltda")};
    AberturaTabelas abertura{ui, criacao, pastas, [&empresa] { return empresa; }};
    platform::db::Session sessao;
    platform::db::Table tabela{&sessao};

    ui.sim();
    ASSERT_TRUE(abertura.AbrirTabela(PedidoAbertura{&tabela, true, QStringLiteral("Paga"), {}, {}}).ok());
    EXPECT_EQ(ui.vistas, (QStringList{QStringLiteral("Padaria Modelo Ltda|0"), QStringLiteral("Padaria Modelo Ltda|26"),
                                      QStringLiteral("Padaria Modelo Ltda|100"), QStringLiteral("Padaria Modelo Ltda|-1")}));

    ui.vistas.clear();
    empresa = {QStringLiteral("0002"), QStringLiteral("Oficina Sem Pasta")};
    QFile ocupa(QDir(pastas.dados).filePath(QStringLiteral("0002")));
    ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
    ocupa.close();
    ui.sim();
    EXPECT_FALSE(abertura.AbrirTabela(PedidoAbertura{&tabela, true, QStringLiteral("Paga"), {}, {}}).ok());
    EXPECT_EQ(ui.vistas, (QStringList{QStringLiteral("Oficina Sem Pasta|0"), QStringLiteral("Oficina Sem Pasta|26"),
                                      QStringLiteral("Oficina Sem Pasta|-1")}));
    EXPECT_FALSE(ui.mensagens().isEmpty());
}

} // namespace
