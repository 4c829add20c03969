// Os comandos do estoque pela janela principal: o lançamento do RCPE e o inventário
// abrem as suas janelas, e os livros do RCPE e de inventário e a ficha de estoque
// saem, pelo diálogo de cada item do menu, em páginas montadas pela camada de
// relatórios.
#include "programafiscalteste.h"
#include "fiscal/cadastros/janelas/cadastroempresa.h"
#include "fiscal/estoque/janelas/dialogosestoque.h"
#include "fiscal/estoque/janelas/inventario.h"
#include "fiscal/estoque/janelas/lancarcpe.h"
#include "fiscal/integracao/janelasestoque.h"
#include "fiscal/integracao/janelasfiscais.h"
#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/comandos.h"
#include "fiscal/shell/inicializacao.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/tabelas/campos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/tablefile.h"
#include "fiscal/shell/janelas/janelaprincipal.h"
#include "common/interacao/janelas/interacaojanelas.h"
#include "platform/db/session.h"
#include "platform/report/exports.h"
#include "platform/settings/registry.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace fiscal;
using platform::ui::Button;

class EstoqueMenuTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalTeste::SetUp();
        if (HasFatalFailure())
            return;
        partir();
        cadastrarEmpresaPeloMenu("0007", "SETE COMERCIO LTDA");
        integracao::DefinirDestinoDosLivrosEstoque([this](platform::report::Document d) {
            paginas.clear();
            for (const auto &p : d.pages) {
                QStringList linhas;
                for (const QString &l : platform::report::pageTextLines(p))
                    linhas << l.simplified();
                paginas << linhas.join(u'\n');
            }
        });
    }
    void TearDown() override
    {
        integracao::DefinirDestinoDosLivrosEstoque({});
        ProgramaFiscalTeste::TearDown();
    }

    QStringList paginas;
};

TEST_F(EstoqueMenuTest, LivroDoRcpeFichaELivroDeInventarioPeloMenu)
{
    const QString ano = estado.ExercicioAtual;
    usuario.clearRequests();
    usuario.press(Button::Yes);  // cria o conjunto do ano na primeira abertura
    whenModalShows<estoque::janelas::TApuraDadosRCPE>([](estoque::janelas::TApuraDadosRCPE *d) {
        d->SpinMes()->setValue(3);
        d->OkClick();
        d->reject();
    });
    acao(u"LivroRegControleProduoEstoque1Click")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << usuario.texts().join(u'|').toStdString();
    EXPECT_TRUE(paginas[0].contains(u"REGISTRO DE CONTROLE DA PRODUÇÃO E DO ESTOQUE")) << paginas[0].toStdString();
    EXPECT_TRUE(paginas[0].contains(u"Empresa: SETE COMERCIO LTDA"));
    EXPECT_TRUE(paginas[0].contains(u"Folha nº 0002"));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Período: Março de ") + ano));

    paginas.clear();
    whenModalShows<estoque::janelas::TFrmFichaEstoque>([&ano](estoque::janelas::TFrmFichaEstoque *d) {
        d->EdtDataInicial()->setText(QStringLiteral("01/01/") + ano);
        d->EdtDataFinal()->setText(QStringLiteral("31/01/") + ano);
        d->ImprimirClick();
        d->reject();
    });
    acao(u"FichadeControledeEstoqueCustoMdio2Click")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << usuario.texts().join(u'|').toStdString();
    EXPECT_TRUE(paginas[0].contains(u"FICHA DE CONTROLE DE ESTOQUE"));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Período: de 01/01/") + ano + QStringLiteral(" a 31/01/") + ano));
    EXPECT_TRUE(paginas[0].contains(u"CMV GERAL 0,00"));

    paginas.clear();
    whenModalShows<estoque::janelas::TApuraDadosInventario>(
        [](estoque::janelas::TApuraDadosInventario *d) { d->OkClick(); });
    acao(u"Impresso6Click")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << usuario.texts().join(u'|').toStdString();
    EXPECT_TRUE(paginas[0].contains(u"R E G I S T R O D E I N V E N T Á R I O"));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Estoques existentes em: 31/12/") + ano));
    EXPECT_TRUE(paginas[0].contains(u"*** T O T A L *** 0,00"));
}

TEST_F(EstoqueMenuTest, LancamentoDoRcpeAbreAJanelaSobreOLivroDaEmpresa)
{
    usuario.clearRequests();
    whenModalShows<janelas::TPesquisaEmpresa>([this](janelas::TPesquisaEmpresa *seletor) {
        EXPECT_TRUE(dados->dm1().Empresas().locate(fiscal::campos::Codigo, {QStringLiteral("0007")}).valueOr(false));
        seletor->accept();
    });
    usuario.press(Button::Yes);  // cria o conjunto do ano
    bool viuRcpe = false;
    whenModalShows<estoque::janelas::TLancaRCPE>([&viuRcpe](estoque::janelas::TLancaRCPE *j) {
        viuRcpe = true;
        EXPECT_TRUE(j->conjunto()->isActive());
        EXPECT_EQ(static_cast<platform::db::Table *>(j->conjunto())->tableName().compare(QStringLiteral("RCPE0007.DB"),
                                                                                        Qt::CaseInsensitive),
                  0);
        j->reject();
    });
    acao(u"LanamentodeRCPEControleEstoqueProduo1Click")->trigger();
    EXPECT_TRUE(viuRcpe) << usuario.texts().join(u'|').toStdString();
    EXPECT_FALSE(usuario.texts().contains(shell::MensagemJanelaIndisponivel()));
}

// O botão de pesquisa de empresa dos diálogos do estoque, dos ECFs, das declarações
// e dos livros mostra "...", como os outros botões de pesquisa, e não uma letra solta.
TEST_F(EstoqueMenuTest, BotaoDaEmpresaDosDialogosMostraReticencias)
{
    auto criadas = dados->criacao().VerificarTabelas(QStringLiteral("0007"));
    ASSERT_TRUE(criadas.ok()) << criadas.error().text().toStdString();
    for (const char16_t *item :
         {u"LivroRegControleProduoEstoque1Click", u"CadastrodeECFs1Click",
          u"ExportaoparaMANADSINCO1Click", u"TermosAberturaEncerramento1Click",
          u"ListagemdeNFsdeEntradasSadasporFornecedorCliente1Click"}) {
        SCOPED_TRACE(QString::fromUtf16(item).toStdString());
        QStringList botoes;
        QString dialogo;
        QTimer vigia;
        vigia.callOnTimeout([&] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!d || qobject_cast<janelas::TPesquisaEmpresa *>(d)) {
                if (d)
                    d->accept();
                return;
            }
            dialogo = QString::fromLatin1(d->metaObject()->className());
            for (QAbstractButton *b : d->findChildren<QAbstractButton *>())
                if (b->toolTip().startsWith(u"Pesquisa"))
                    botoes << b->text();
            d->reject();
        });
        vigia.start(20);
        usuario.clearRequests();
        acao(item)->trigger();
        vigia.stop();
        ASSERT_FALSE(dialogo.isEmpty()) << usuario.texts().join(u'|').toStdString();
        EXPECT_EQ(botoes, QStringList{QStringLiteral("...")}) << dialogo.toStdString();
    }
}

// O inventário do ano anterior guardado com o nome em maiúsculas (INVE0007.DB) é
// achado: "Importar saldo do ano anterior" segue para a confirmação em vez de dizer
// que a tabela não existe.
TEST_F(EstoqueMenuTest, SaldoDoAnoAnteriorAchaOInventarioEmMaiusculas)
{
    auto criadas = dados->criacao().VerificarTabelas(QStringLiteral("0007"));
    ASSERT_TRUE(criadas.ok()) << criadas.error().text().toStdString();
    const QString anterior = QString::number(estado.ExercicioAtual.toInt() - 1);
    const QString pastaAnterior = QDir(dados->pastas().dados).filePath(anterior);
    ASSERT_TRUE(QDir().mkpath(pastaAnterior));
    const auto *def = tabelas::CarregarEstrutura("INVE.DB");
    ASSERT_NE(def, nullptr);
    ASSERT_TRUE(platform::db::TableFile(QDir(pastaAnterior).filePath(QStringLiteral("INVE0007.DB")))
                    .create(tabelas::DefinicaoTabela(*def))
                    .ok());

    usuario.clearRequests();
    bool viuInventario = false;
    naJanela([&](QWidget *w) {
        auto *inventario = dynamic_cast<estoque::janelas::TInventario *>(w);
        ASSERT_NE(inventario, nullptr) << w->metaObject()->className();
        viuInventario = true;
        QAction *importar = nullptr;
        for (QAction *a : inventario->findChildren<QAction *>())
            if (a->text() == u"Importar saldo do ano anterior")
                importar = a;
        ASSERT_NE(importar, nullptr);
        usuario.type(anterior);  // "Informe o exercício:"
        whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *seletor) { seletor->accept(); });
        importar->trigger();
        inventario->reject();
    });
    acao(u"Lanamentos5Click")->trigger();
    ASSERT_TRUE(viuInventario) << usuario.texts().join(u'|').toStdString();
    const QStringList textos = usuario.texts();
    EXPECT_FALSE(textos.contains(QStringLiteral("Tabela inexistente."))) << textos.join(u'|').toStdString();
    EXPECT_TRUE(std::any_of(textos.begin(), textos.end(),
                            [](const QString &t) { return t.startsWith(u"Confirma a importação do saldo final"); }))
        << textos.join(u'|').toStdString();
}

// O inventário de uma empresa com produtos: a janela mostra o nome da empresa e o botão
// "Pesquisar Produto"; com a linha alterada, ele pergunta se grava: "Não" deixa a
// alteração sem gravar e não pesquisa; "Sim" grava e abre a pesquisa, cuja escolha
// passa a ser a linha da janela.
TEST_F(EstoqueMenuTest, InventarioPesquisarProdutoGravaAntesEMostraAEmpresa)
{
    platform::db::Table &empresas = dados->dm1().Empresas();
    ASSERT_TRUE(empresas.locate(fiscal::campos::Codigo, {QStringLiteral("0007")}).valueOr(false));
    ASSERT_TRUE(empresas.edit().ok());
    empresas.field(fiscal::campos::Contribuinte_do_ICMS).setValue(true);
    ASSERT_TRUE(empresas.post().ok());
    auto criadas = dados->criacao().VerificarTabelas(QStringLiteral("0007"));
    ASSERT_TRUE(criadas.ok()) << criadas.error().text().toStdString();
    {
        platform::db::Table inve(&sessao);
        inve.setDatabaseName(dados->pastas().exercicio);
        inve.setTableName(QStringLiteral("INVE0007.DB"));
        ASSERT_TRUE(inve.open().ok());
        for (const char *produto : {"PARAFUSO", "PREGO"}) {
            ASSERT_TRUE(inve.append().ok());
            inve.field(fiscal::campos::Discriminacao).setAsString(QString::fromLatin1(produto));
            inve.field(fiscal::campos::Qtde_Final).setAsString(QStringLiteral("10"));
            ASSERT_TRUE(inve.post().ok()) << inve.lastError().text().toStdString();
        }
    }
    usuario.clearRequests();
    whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *p) { p->accept(); });
    bool viu = false, pesquisou = false;
    QString empresa, aposNao, aposSim;
    QStringList perguntas;
    platform::db::Table &inventario = dados->dm2().Inventario;
    whenModalShows<estoque::janelas::TInventario>([&](estoque::janelas::TInventario *j) {
        viu = true;
        const auto fecha = ativarEFecharAoSair(j);
        auto *rotulo = j->findChild<QLabel *>(QStringLiteral("LbelEmpresa"));
        empresa = rotulo ? rotulo->text() : QString();
        auto *pesquisar = j->findChild<QToolButton *>(QStringLiteral("SpeedButton2"));
        ASSERT_NE(pesquisar, nullptr) << "o botão \"Pesquisar Produto\"";
        EXPECT_EQ(pesquisar->toolTip(), QStringLiteral("Pesquisar Produto"));
        ASSERT_TRUE(inventario.locate(fiscal::campos::Discriminacao, {QStringLiteral("PARAFUSO")}).valueOr(false));
        // A observação digitada na linha do parafuso.
        QWidget *obs = j->controle(fiscal::campos::Observacao);
        obs->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QTest::keyClicks(obs, QStringLiteral("CONFERIDO"));
        ASSERT_TRUE(inventario.isEditing());
        // "Não": nada gravado, nenhuma pesquisa.
        usuario.press(Button::No);
        QTest::mouseClick(pesquisar, Qt::LeftButton);
        aposNao = inventario.isEditing() ? QStringLiteral("em edição") : QStringLiteral("gravada");
        // "Sim": grava e pesquisa; a escolha do prego fica na janela.
        whenModalShows<estoque::janelas::TPesquisaInventario>([&](estoque::janelas::TPesquisaInventario *p) {
            pesquisou = true;
            QTest::keyClicks(p->EdtDescricao(), QStringLiteral("PRE"));
            p->accept();
        });
        usuario.press(Button::Yes);
        QTest::mouseClick(pesquisar, Qt::LeftButton);
        aposSim = inventario.field(fiscal::campos::Discriminacao).asString();
        perguntas = usuario.texts();
        j->reject();
    });
    acao(u"Lanamentos5Click")->trigger();
    ASSERT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(empresa, QStringLiteral("SETE COMERCIO LTDA"));
    EXPECT_EQ(aposNao, QStringLiteral("em edição"));
    EXPECT_TRUE(pesquisou);
    EXPECT_EQ(aposSim, QStringLiteral("PREGO"));
    EXPECT_EQ(perguntas.count(QStringLiteral("Deseja gravar as últimas alterações ?")), 2) << perguntas.join(u'|').toStdString();

    // A observação do parafuso gravada.
    platform::db::Table inve(&sessao);
    inve.setDatabaseName(dados->pastas().exercicio);
    inve.setTableName(QStringLiteral("INVE0007.DB"));
    ASSERT_TRUE(inve.open().ok());
    ASSERT_TRUE(inve.locate(fiscal::campos::Discriminacao, {QStringLiteral("PARAFUSO")}).valueOr(false));
    EXPECT_EQ(inve.field(fiscal::campos::Observacao).asString(), QStringLiteral("CONFERIDO"));
}

} // namespace

namespace {

// O programa sem empresa cadastrada.
class EstoqueSemEmpresaTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalTeste::SetUp();
        if (HasFatalFailure())
            return;
        partir();
    }
};

} // namespace

// Sem empresa, os livros do estoque, o CMV, a ficha de estoque e a integração com o
// inventário param na empresa, como os outros comandos: nenhum diálogo, nenhuma
// pergunta de criar tabelas "para a empresa" sem código.
TEST_F(EstoqueSemEmpresaTest, ComandosDoEstoqueParamNaEmpresa)
{
    ASSERT_FALSE(dados->empresaAtual().haEmpresas());
    // Um diálogo que abrisse seria anotado e fechado.
    QStringList dialogos;
    QTimer vigia;
    vigia.callOnTimeout([&dialogos] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            dialogos << QString::fromLatin1(d->metaObject()->className());
            d->reject();
        }
    });
    vigia.start(20);
    for (const char16_t *item :
         {u"Impresso6Click", u"LivroRegControleProduoEstoque1Click", u"ApuraodoCustodaMercVendidaCMV1Click",
          u"ApuraodoCustodaMercVendidaCMV2Click", u"FichadeControledeEstoqueCustoMdio1Click",
          u"FichadeControledeEstoqueCustoMdio2Click", u"FichadeControledeEstoqueCustoMdio3Click", u"IntegraocomoLivroRegInventrio1Click"}) {
        SCOPED_TRACE(QString::fromUtf16(item).toStdString());
        usuario.clearRequests();
        QAction *a = acao(item);
        ASSERT_NE(a, nullptr);
        a->trigger();
        EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Primeiramente, cadastre uma empresa.")});
    }
    vigia.stop();
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
}
