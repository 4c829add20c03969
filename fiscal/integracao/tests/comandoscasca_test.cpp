// Os comandos da casca no programa montado: as relações de empresas e a listagem
// das opções do menu chegam à visualização com as suas páginas, a manutenção das
// tabelas roda pelo menu, as pesquisas das preferências abrem, e nenhum item da
// casca fica sem janela.
#include "fiscal/integracao/comandoscasca.h"
#include "programafiscalteste.h"

#include "fiscal/integracao/janelasfiscais.h"
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "common/janelas/historicoemails.h"
#include "fiscal/preferencias/janelas/preferencias.h"
#include "fiscal/shell/inicializacao.h"
#include "common/janelas/janelaprevia.h"
#include "platform/db/tablefile.h"
#include "platform/settings/paths.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

using namespace fiscal;
using platform::settings::Paths;
using platform::ui::Button;

namespace {

using fiscal::testes::nativa;

class ComandosCascaTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalTeste::SetUp();
        if (HasFatalFailure())
            return;
        partir();
        ASSERT_TRUE(dados->dm1().Empresas().isActive());
        usuario.clearRequests();
    }

    void empresa(const char *codigo, const char *razao)
    {
        platform::db::Table &e = dados->dm1().Empresas();
        ASSERT_TRUE(e.append());
        const std::pair<const char *, QString> campos[] = {
            {"Código", QString::fromUtf8(codigo)},     {"Razão Social", QString::fromUtf8(razao)},
            {"Endereço", QStringLiteral("Rua Um")},    {"Número", QStringLiteral("10")},
            {"Município", QStringLiteral("Campinas")}, {"UF", QStringLiteral("SP")},
            {"Cep", QStringLiteral("13010100")},       {"CGC/MF", QStringLiteral("12345678000195")},
            {"Telefone", QStringLiteral("(19) 3232-0000")}};
        for (const auto &[nome, valor] : campos)
            ASSERT_TRUE(e.field(QString::fromUtf8(nome)).setAsString(valor)) << nome;
        const platform::Status gravou = e.post();
        ASSERT_TRUE(gravou) << gravou.error().text().toStdString();
    }

    /// Dispara o item e devolve a legenda e as páginas da visualização que ele abriu
    /// (páginas -1: nenhuma abriu). A vigia vive só durante o comando.
    std::pair<QString, int> previaDo(const char16_t *comando)
    {
        std::pair<QString, int> vista{QString(), -1};
        QTimer vigia;
        vigia.setInterval(10);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (auto *previa = qobject_cast<comum::JanelaPrevia *>(QApplication::activeModalWidget())) {
                vista = {previa->windowTitle(), previa->totalPaginas()};
                previa->reject();
            }
        });
        vigia.start();
        acao(comando)->trigger();
        return vista;
    }
};

TEST_F(ComandosCascaTest, RelacoesDeEmpresasDoMenuAbremAVisualizacaoComAsPaginas)
{
    empresa("0002", "Beta Serviços Ltda");
    empresa("0001", "Alfa Comércio Ltda");
    const QString atual = dados->empresaAtual().codigoEmpresaAtual();

    const auto controle = previaDo(u"RelaoparaControle1Click");
    EXPECT_EQ(controle.second, 1) << semResposta().toStdString();
    EXPECT_EQ(controle.first, QStringLiteral("Relação de Empresas p/ Controle do Processamento - 1 página"));
    EXPECT_EQ(estado.MenuClicado, QStringLiteral("&Relação de empresas para controle"));

    const auto comCnpj = previaDo(u"RelaodeEmpresasNomeCNPJEndereoTelefone1Click");
    EXPECT_EQ(comCnpj.second, 1);
    EXPECT_TRUE(comCnpj.first.startsWith(QStringLiteral("Relação de Empresas p/ Controle do Processamento")));
    EXPECT_EQ(semResposta(), QString());
    EXPECT_EQ(dados->empresaAtual().codigoEmpresaAtual(), atual) << "a empresa atual continua a mesma";
}

TEST_F(ComandosCascaTest, SemEmpresasNadaAbre)
{
    const auto vista = previaDo(u"RelaoparaControle1Click");
    EXPECT_EQ(vista.second, -1);
    EXPECT_EQ(semResposta(), QString());
}

TEST_F(ComandosCascaTest, ListagemDoMenuGravaOsTextosEAbreAVisualizacao)
{
    const auto vista = previaDo(u"ListaropesdoMenu1Click");
    EXPECT_GE(vista.second, 2) << semResposta().toStdString();
    EXPECT_TRUE(vista.first.startsWith(QStringLiteral("LISTAGEM DE OPÇÕES DO MENU - "))) << vista.first.toStdString();
    EXPECT_EQ(semResposta(), QString());

    // A tabela de textos nasceu na pasta de dados da folha, fica fechada e guarda as linhas.
    platform::db::Table &textos = dados->dm2().Rltr_Texto;
    EXPECT_FALSE(textos.isActive());
    EXPECT_TRUE(platform::db::TableFile(nativa("C:\\Jub\\Vezav\\Dados"), QStringLiteral("RLTRTXT.DB")).exists());
    ASSERT_TRUE(textos.open());
    ASSERT_TRUE(textos.first());
    EXPECT_EQ(textos.field(QStringLiteral("Texto1")).asString(), QStringLiteral("Arquivo"));
    ASSERT_TRUE(textos.next());
    EXPECT_EQ(textos.field(QStringLiteral("Texto2")).asString(), QStringLiteral("Empresas  (Contribuintes)"));
    textos.close();
}

TEST_F(ComandosCascaTest, CriarReindexarTabelasDoSistemaPeloMenu)
{
    // Cancelada a pergunta, nada fecha.
    usuario.press(Button::Cancel);
    acao(u"RdxrTbSstmClick")->trigger();
    EXPECT_EQ(usuario.pending(), 0);
    EXPECT_TRUE(dados->dm1().Empresas().isActive());

    // Confirmada, uma tabela do sistema apagada volta e tudo reabre.
    dados->manutencao().DesabilitarTabelas();
    ASSERT_TRUE(QFile::remove(Paths::resolveCaseInsensitive(nativa("C:\\Jub\\DuroDazu\\Dados") + QStringLiteral("/HISTORIC.DB"))));
    ASSERT_TRUE(QFile::remove(Paths::resolveCaseInsensitive(nativa("C:\\Jub\\DuroDazu\\Dados") + QStringLiteral("/PAISES.DB"))));
    usuario.clearRequests();
    usuario.press(Button::Yes);
    acao(u"RdxrTbSstmClick")->trigger();
    EXPECT_EQ(usuario.pending(), 0);
    EXPECT_EQ(semResposta(), QString());
    EXPECT_TRUE(platform::db::TableFile(nativa("C:\\Jub\\DuroDazu\\Dados"), QStringLiteral("HISTORIC.DB")).exists());
    EXPECT_TRUE(platform::db::TableFile(nativa("C:\\Jub\\DuroDazu\\Dados"), QStringLiteral("PAISES.DB")).exists());
    EXPECT_TRUE(dados->dm1().Empresas().isActive());
    EXPECT_EQ(estado.MenuClicado, QStringLiteral("Criar/Reindexar tabelas (sistema)"));
}

// Depois de PgUp (o exercício seguinte), "Criar/Reindexar tabelas (por empresa)"
// cria as tabelas da empresa na pasta do novo exercício, não na do anterior.
TEST_F(ComandosCascaTest, ReindexarPorEmpresaTrabalhaNoExercicioEscolhido)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas("0007", "Sete Comercio Ltda"));
    const QString dadosPasta = nativa("C:\\Jub\\DuroDazu\\Dados");
    const QString anoAntes = estado.ExercicioAtual;
    const QString anoNovo = QString::number(anoAntes.toInt() + 1);
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    QTest::keyClick(principal.get(), Qt::Key_PageUp);
    ASSERT_EQ(estado.ExercicioAtual, anoNovo);
    const QString pastaNova = QDir(dadosPasta).filePath(anoNovo);
    ASSERT_FALSE(platform::db::TableFile(pastaNova, QStringLiteral("ENTR0007.DB")).exists());
    const QDateTime antes = QFileInfo(platform::db::TableFile(QDir(dadosPasta).filePath(anoAntes),
                                                              QStringLiteral("ENTR0007.DB")).path())
                                .lastModified();

    usuario.clearRequests();
    whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *seletor) { seletor->accept(); });
    acao(u"ReorganizacaoBancoDados1Click")->trigger();
    EXPECT_EQ(semResposta(), QString());
    EXPECT_TRUE(platform::db::TableFile(pastaNova, QStringLiteral("ENTR0007.DB")).exists());
    EXPECT_TRUE(platform::db::TableFile(pastaNova, QStringLiteral("SAID0007.DB")).exists());
    EXPECT_EQ(QFileInfo(platform::db::TableFile(QDir(dadosPasta).filePath(anoAntes), QStringLiteral("ENTR0007.DB")).path())
                  .lastModified(),
              antes)
        << "o exercício anterior fica como estava";
}

TEST_F(ComandosCascaTest, TodoItemDaCascaTemOQueAbrir)
{
    const char16_t *const comandos[] = {
        u"ConfiguraodoSistema2Click", u"ListaropesdoMenu1Click", u"ListarOpesdoMenu2Click",
        u"RelaoparaControle1Click", u"RelaodeEmpresasNomeCNPJEndereoTelefone1Click", u"OrientadorVorn1Click",
        u"PromptdoMSDOS1Click", u"ExecutarVornExportador1Click", u"Ajuda1Click", u"Localizarpalavranomenu1Click",
        u"Sair2Click", u"FixarEmpresa1Click", u"EscritaFiscalClick", u"ContabilidadeClick",
        u"AlterarExercicioAtualClick", u"ExerccioPrximo1Click", u"ExerccioAnterior1Click", u"RdxrTbSstmClick",
        u"ReorganizacaoBancoDados1Click", u"SobrescrevertabelaExigeSenhaTemporriageradapelaVorn1Click",
        u"ReoganizarTabelaEspecfica1Click", u"ConsultasSQL1Click", u"EmpresasContribuintes1Click",
        u"Contabilista1Click"};
    for (const char16_t *c : comandos) {
        const int no = principal->arvore().porComando(QStringView(c));
        ASSERT_GE(no, 0) << QString::fromUtf16(c).toStdString();
        EXPECT_TRUE(principal->destinoRegistrado(principal->arvore().no(no).comando.destino))
            << QString::fromUtf16(c).toStdString();
    }
}

TEST_F(ComandosCascaTest, PesquisaDeHistoricoEHistoricoDeEmailsNasPreferencias)
{
    platform::db::Table &historicos = dados->dm1().Historic();
    if (!historicos.isActive())
        ASSERT_TRUE(historicos.open());
    for (auto [codigo, descricao] : {std::pair{"0005", "Compra de mercadorias"}, std::pair{"0006", "Venda a vista"}}) {
        ASSERT_TRUE(historicos.append());
        historicos.field(QStringLiteral("CodHist")).setAsString(QString::fromUtf8(codigo));
        historicos.field(QStringLiteral("Descricao")).setAsString(QString::fromUtf8(descricao));
        const platform::Status gravou = historicos.post();
        ASSERT_TRUE(gravou) << gravou.error().text().toStdString();
    }
    {
        QFile log(nativa("C:\\Jub\\DuroDazu\\Email.log"));
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("Relat\xf3rio: Livro Caixa\r\n");
    }

    bool viuPesquisa = false;
    bool viuHistorico = false;
    QString gravado;
    whenModalShows<janelas::TSETUP>([&](janelas::TSETUP *setup) {
        whenModalShows<janelas::TPesquisaIncremental>([&](janelas::TPesquisaIncremental *pesquisa) {
            viuPesquisa = true;
            EXPECT_EQ(pesquisa->windowTitle(), QStringLiteral("Pesquisa de Históricos Padrões p/ Livro Caixa"));
            QTest::keyClicks(pesquisa->campoPesquisa(0), QStringLiteral("0006"));
            pesquisa->BitBtnOk()->click();
        });
        setup->botaoHistorico(QStringLiteral("CodHistVenda"))->click();
        gravado = setup->Table1().field(QStringLiteral("CodHistVenda")).asString();

        whenModalShows<comum::TFrmHistoricoEmails>([&](comum::TFrmHistoricoEmails *historico) {
            viuHistorico = true;
            EXPECT_TRUE(historico->Memo1()->toPlainText().contains(QStringLiteral("Relatório: Livro Caixa")));
            historico->Fecharjanela1()->trigger();
        });
        setup->BttnHistoricoEmails()->click();
        setup->reject();
    });
    acao(u"ConfiguraodoSistema2Click")->trigger();
    EXPECT_TRUE(viuPesquisa) << semResposta().toStdString();
    EXPECT_TRUE(viuHistorico);
    EXPECT_EQ(gravado, QStringLiteral("0006"));
}

} // namespace
