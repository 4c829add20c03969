// Os serviços que as janelas pedem ao programa estão ligados pelo próprio programa:
// cada janela dos menus, aberta pelo item do menu, é construída com todos os serviços
// que declara obrigatórios; o "Sim" à pergunta do fornecedor não cadastrado de um item
// abre o cadastro de fornecedores com o CNPJ digitado; e o período recusado dos
// registros 88-19 e 88-20 leva o foco ao produto da janela dos postos. O inventário
// abre pelo teclado os cadastros de unidades e de fornecedores, o RCPE o de itens, e a
// mala direta as preferências.
#include "programafiscalteste.h"

#include "fiscal/cadastros/janelas/cadastrofornecedores.h"
#include "fiscal/cadastros/janelas/cadastroitens.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "common/maladireta/janelas/tfrmmailing.h"
#include "fiscal/combustiveis/janelas/postospbjanela.h"
#include "fiscal/estoque/janelas/inventario.h"
#include "fiscal/estoque/janelas/lancarcpe.h"
#include "fiscal/preferencias/janelas/preferencias.h"
#include "fiscal/shell/arvoremenu.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/tablefile.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/dialogsurvey.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/reachsurvey.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>


using namespace fiscal;
using platform::ui::Button;

namespace {

namespace c = fiscal::campos;

bool contem(const QStringList &textos, const QString &trecho)
{
    for (const QString &t : textos)
        if (t.contains(trecho))
            return true;
    return false;
}

class ServicosLigadosFiscalTest : public testes::ProgramaFiscalTeste {
protected:
    /// A tabela `catalogo` da empresa no exercício, criada quando falta, e aberta.
    std::unique_ptr<platform::db::Table> tabelaDaEmpresa(const char *catalogo, const char *arquivo)
    {
        const auto *def = tabelas::CarregarEstrutura(catalogo);
        EXPECT_NE(def, nullptr);
        const QString pasta = dados->pastas().exercicio;
        platform::db::TableFile arquivoTabela(pasta, QString::fromLatin1(arquivo));
        if (!QFile::exists(pasta + u'/' + QString::fromLatin1(arquivo)))
            EXPECT_TRUE(arquivoTabela.create(tabelas::DefinicaoTabela(*def)).ok()) << arquivo;
        auto t = std::make_unique<platform::db::Table>(&sessao);
        t->setDatabaseName(pasta);
        t->setTableName(QString::fromLatin1(arquivo));
        EXPECT_TRUE(t->open().ok()) << arquivo;
        return t;
    }
};

// Cada janela dos menus (e cada diálogo que ela abre ao partir) tem ligados os serviços
// que declara obrigatórios; a pergunta do fornecedor não cadastrado de um item tem a
// sua janela ligada desde a partida, e a janela dos postos liga o foco do produto
// enquanto existe.
TEST_F(ServicosLigadosFiscalTest, JanelasDosMenusAbremComOsServicosLigados)
{
    ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0001", "COMERCIO MODELO LTDA"));
    EXPECT_TRUE(dados->janelasDasRegras().cadastrarFornecedor) << "o cadastro de fornecedores da pergunta do item";
    const shell::ArvoreMenu &arvore = principal->arvore();
    const std::vector<int> itens = itensDeJanelasDoMenu();
    ASSERT_GT(itens.size(), 50u);

    QStringList vistas, soltos;
    for (int no : itens) {
        const QString destino = arvore.nos()[static_cast<size_t>(no)].comando.destino;
        QAction *acao = principal->acao(no);
        if (!acao)
            continue;
        platform::ui::ScriptedDialogs dialogos;
        surveyDialogs([acao] { acao->trigger(); },
                      [&](QDialog *janela) {
                          const QString nome = destino + u'>' + dialogLabel(janela);
                          vistas << nome;
                          if (const QString f = unconnectedHooks(janela); !f.isEmpty())
                              soltos << nome + u": " + f;
                          if (qobject_cast<combustiveis::janelas::TFrmPostosCombustiveisPB *>(janela)
                              && !(dados->janelasDasRegras().focarCampoPosto && dados->janelasDasRegras().postosAberta))
                              soltos << nome + u": focarCampoPosto";
                      },
                      [](QDialog *janela) {
                          if (qobject_cast<janelas::TPesquisaEmpresa *>(janela))
                              janela->accept();
                          else
                              janela->reject();
                      });
    }
    EXPECT_TRUE(soltos.isEmpty()) << soltos.join(u'\n').toStdString();
    EXPECT_GT(vistas.size(), 50) << vistas.join(u'\n').toStdString();
    EXPECT_FALSE(dados->janelasDasRegras().focarCampoPosto) << "fechada a janela dos postos, o foco se desliga";
}

// Cadastro de itens pelo menu: o item gravado com um CNPJ de fornecedor que o cadastro
// não tem, a descrição mudada pelo teclado e Ctrl+G: a pergunta "Deseja cadastrá-lo
// agora ?" respondida "Sim" abre o cadastro de fornecedores com o CNPJ no campo do
// número; fechado ele, a gravação do item segue.
TEST_F(ServicosLigadosFiscalTest, SimAoFornecedorNaoCadastradoDoItemAbreOCadastroDeFornecedores)
{
    ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0001", "COMERCIO MODELO LTDA"));
    const QString cnpj = QStringLiteral("11.444.777/0001-61");
    {
        auto itens = tabelaDaEmpresa("ITEM.DB", "Item0001.DB");
        ASSERT_TRUE(itens->append());
        itens->field(c::CodgItem).setAsString(QStringLiteral("PARAF"));
        itens->field(c::DscrItem).setAsString(QStringLiteral("PARAFUSO"));
        itens->field(c::Undd).setAsString(QStringLiteral("UN"));
        for (const char *cvf : {c::CVFIcmsCmpr, c::CVFIpiCmpr, c::CVFIcmsVnda, c::CVFIpiVnda})
            itens->field(QString::fromLatin1(cvf)).setAsString(QStringLiteral("3"));
        itens->field(c::CNPJForn).setAsString(cnpj);
        ASSERT_TRUE(itens->post());
    }
    usuario.clearRequests();
    bool viuCadastro = false;
    QString numeroNoFornecedor;
    naJanela([&](QWidget *w) {
        auto *cadastro = dynamic_cast<janelas::TFrmCadItens *>(w);
        ASSERT_NE(cadastro, nullptr) << w->metaObject()->className();
        viuCadastro = true;
        const auto fecha = ativarEFecharAoSair(cadastro);
        const auto foco = [cadastro] { return QApplication::focusWidget() ? QApplication::focusWidget() : cadastro; };
        QWidget *descricao = cadastro->controle(c::DscrItem);
        ASSERT_NE(descricao, nullptr);
        for (int t = 0; t < 40 && QApplication::focusWidget() != descricao; ++t) {
            QTest::keyClick(foco(), Qt::Key_Tab);
            QApplication::processEvents();
        }
        ASSERT_EQ(QApplication::focusWidget(), descricao) << "o Tab chega à descrição";
        QTest::keyClick(descricao, Qt::Key_End);
        for (QChar ch : QStringLiteral(" ACO")) {
            QTest::keyClick(foco(), ch.toLatin1());
            QApplication::processEvents();
        }
        whenModalShows<janelas::TFEdtFornLv>([&](janelas::TFEdtFornLv *fornecedor) {
            numeroNoFornecedor = fornecedor->EdtCGC()->text();
            fornecedor->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(fornecedor, windowtest::waitLimitMs()));
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : fornecedor, Qt::Key_Escape);
            if (fornecedor->isVisible())
                fornecedor->reject();
        });
        usuario.press(Button::Yes);  // "Deseja cadastrá-lo agora ?"
        QTest::keyClick(foco(), Qt::Key_G, Qt::ControlModifier);
        QApplication::processEvents();
        QTest::keyClick(foco(), Qt::Key_Escape);
    });
    acao(u"CadastroDeItensClick")->trigger();
    ASSERT_TRUE(viuCadastro) << semResposta().toStdString();
    EXPECT_TRUE(contem(usuario.texts(), QStringLiteral("Deseja cadastrá-lo agora ?"))) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(numeroNoFornecedor, cnpj) << "o Sim abre o cadastro de fornecedores com o CNPJ do item";
    // A linha gravada, lida pela tabela do programa.
    platform::db::Table &itens = dados->dm2().Itens;
    if (!itens.isActive())
        ASSERT_TRUE(itens.open().ok());
    ASSERT_TRUE(itens.refresh().ok());
    ASSERT_TRUE(itens.first().ok());
    EXPECT_EQ(itens.recordCount(), 1);
    EXPECT_EQ(itens.field(c::DscrItem).asString(), QStringLiteral("PARAFUSO ACO")) << "a gravação segue";
}

// Postos da Paraíba pelo menu: com a linha nova do 88-19 começada pelo teclado, a
// recusa do período pela regra da tabela leva o foco ao produto do 88-19.
TEST_F(ServicosLigadosFiscalTest, PeriodoRecusadoDoPostoLevaOFocoAoProduto)
{
    partir();
    platform::db::Table &e = dados->dm1().Empresas();
    ASSERT_TRUE(e.append());
    e.field(c::Codigo).setAsString(QStringLiteral("0001"));
    e.field(c::Razao_Social).setAsString(QStringLiteral("POSTO TESTE LTDA"));
    e.field(c::CEI_INSS).setAsString(QStringLiteral("12.345.67890/12"));
    e.field(c::Bairro).setAsString(QStringLiteral("CENTRO"));
    ASSERT_TRUE(e.post());
    auto criadas = dados->criacao().VerificarTabelas(QStringLiteral("0001"));
    ASSERT_TRUE(criadas.ok()) << criadas.error().text().toStdString();
    usuario.clearRequests();
    bool viu = false;
    QWidget *focoDepois = nullptr, *produto = nullptr;
    naJanela([&](QWidget *w) {
        auto *janela = dynamic_cast<combustiveis::janelas::TFrmPostosCombustiveisPB *>(w);
        ASSERT_NE(janela, nullptr) << w->metaObject()->className();
        viu = true;
        const auto fecha = ativarEFecharAoSair(janela);
        // A pesquisa de itens que o produto vazio abre ao receber o foco é fechada.
        QTimer fechaPesquisa;
        QObject::connect(&fechaPesquisa, &QTimer::timeout, [janela] {
            auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (modal && modal != janela)
                modal->reject();
        });
        fechaPesquisa.start(20);
        const QString d = QStringLiteral("19");
        QWidget *periodo = janela->controle(d, c::Periodo);
        produto = janela->controle(d, c::CodigoProduto);
        ASSERT_TRUE(periodo && produto);
        const auto foco = [janela] { return QApplication::focusWidget() ? QApplication::focusWidget() : janela; };
        QTest::keyClick(foco(), Qt::Key_1, Qt::AltModifier);
        for (int t = 0; t < 30 && QApplication::focusWidget() != periodo; ++t)
            QTest::keyClick(foco(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), periodo);
        QTest::keyClick(periodo, Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
        platform::db::Dataset *tabela = janela->navegador(d)->dataSource()->dataset();
        ASSERT_TRUE(windowtest::waitFor([&] { return tabela->isEditing() && QApplication::focusWidget() == periodo; },
                                        "a linha nova no período"));
        // O período incompleto chega à regra da tabela (a gravação do módulo de dados).
        tabela->field(c::Periodo).setAsString(QStringLiteral("03/"));
        EXPECT_FALSE(tabela->post());
        QTest::qWaitFor([&] { return QApplication::focusWidget() == produto; }, 3000);
        focoDepois = QApplication::focusWidget();
        (void)tabela->cancel();
        QTest::keyClick(foco(), Qt::Key_Escape);
    });
    acao(u"PostosdeCombustveisDecreto285992007Anexo461Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_TRUE(contem(usuario.texts(), QStringLiteral("Período informado incorretamente."))) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(focoDepois, produto) << "o foco no produto do 88-19";
}

} // namespace

namespace {

// O foco anda pelo Tab, a partir de onde está, até `alvo` (no máximo `limite` teclas).
bool tabAte(QWidget *janela, QWidget *alvo, int limite = 60)
{
    for (int t = 0; t < limite && QApplication::focusWidget() != alvo; ++t) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela, Qt::Key_Tab);
        QApplication::processEvents();
    }
    return QApplication::focusWidget() == alvo;
}

class ServicosDoEstoqueEMalaTest : public ServicosLigadosFiscalTest {};

// Inventário pelo menu, sobre uma linha gravada de um item de terceiros: F2 na unidade
// em edição abre o cadastro de unidades; o CNPJ do proprietário que o cadastro não tem,
// respondido "Sim", abre o cadastro de fornecedores com o CNPJ digitado.
TEST_F(ServicosDoEstoqueEMalaTest, InventarioAbreUnidadesEFornecedores)
{
    ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0001", "COMERCIO MODELO LTDA"));
    {
        auto inve = tabelaDaEmpresa("INVE.DB", "INVE0001.DB");
        ASSERT_TRUE(inve->append());
        inve->field(c::Discriminacao).setAsString(QStringLiteral("PARAFUSO"));
        inve->field(c::Ind_Prop).setAsString(QStringLiteral("1"));
        inve->field(c::Qtde_Final).setAsString(QStringLiteral("10"));
        ASSERT_TRUE(inve->post()) << inve->lastError().text().toStdString();
    }
    usuario.clearRequests();
    bool viu = false, unidades = false;
    QString cnpjNoFornecedor;
    naJanela([&](QWidget *w) {
        auto *janela = dynamic_cast<estoque::janelas::TInventario *>(w);
        ASSERT_NE(janela, nullptr) << w->metaObject()->className();
        viu = true;
        const auto fecha = ativarEFecharAoSair(janela);
        QWidget *unidade = janela->controle(c::Unidade);
        QWidget *cnpj = janela->controle(c::CNPJProprietario);
        ASSERT_TRUE(unidade && cnpj);
        ASSERT_TRUE(tabAte(janela, unidade)) << "o Tab chega à unidade";
        QTest::keyClick(unidade, Qt::Key_End);
        QTest::keyClicks(unidade, QStringLiteral("U"));
        whenModalShows<janelas::TFrmUnddMdda>([&](janelas::TFrmUnddMdda *u) {
            unidades = true;
            u->reject();
        });
        QTest::keyClick(unidade, Qt::Key_F2);
        QApplication::processEvents();
        // Fechado o cadastro, a janela volta a ser a ativa, com o foco na unidade.
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        ASSERT_TRUE(tabAte(janela, cnpj)) << "o Tab chega ao CNPJ do proprietário";
        QTest::keyClick(cnpj, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(cnpj, QStringLiteral("11444777000161"));
        whenModalShows<janelas::TFEdtFornLv>([&](janelas::TFEdtFornLv *f) {
            cnpjNoFornecedor = f->EdtCGC()->text();
            f->reject();
        });
        usuario.press(Button::Yes);  // "Deseja cadastrá-lo agora ?"
        QTest::keyClick(cnpj, Qt::Key_Tab);
        QApplication::processEvents();
        // O foco volta ao CNPJ; apagado ele, Esc desfaz a linha e fecha a janela.
        QTest::keyClick(cnpj, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(cnpj, Qt::Key_Delete);
        usuario.press(Button::Yes);  // "Deseja cancelar as últimas alterações ?"
        QTest::keyClick(cnpj, Qt::Key_Escape);
    });
    acao(u"Lanamentos5Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_TRUE(unidades) << "F2 na unidade abre o cadastro de unidades";
    EXPECT_TRUE(contem(usuario.texts(), QStringLiteral("Deseja cadastrá-lo agora ?"))) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(cnpjNoFornecedor, QStringLiteral("11.444.777/0001-61")) << "o Sim abre o cadastro de fornecedores com o CNPJ";
}

// Lançamento do RCPE pelo menu: "Cadastro de Itens" do menu "Arquivo" da janela,
// escolhido pelo teclado, abre o cadastro de itens.
TEST_F(ServicosDoEstoqueEMalaTest, RcpeAbreOCadastroDeItens)
{
    ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0001", "COMERCIO MODELO LTDA"));
    usuario.clearRequests();
    bool viu = false, itens = false, noMenu = false;
    naJanela([&](QWidget *w) {
        auto *janela = dynamic_cast<estoque::janelas::TLancaRCPE *>(w);
        if (!janela) {
            w->close();  // o cadastro de itens, aberto pelo item do menu da janela
            return;
        }
        viu = true;
        const auto fecha = ativarEFecharAoSair(janela);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela, Qt::Key_A, Qt::AltModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "Alt+A abre o menu Arquivo";
        for (int t = 0; t < 60 && !(menu->activeAction() && menu->activeAction()->text() == u"Cadastro de Itens"); ++t)
            QTest::keyClick(menu, Qt::Key_Down);
        noMenu = menu->activeAction() && menu->activeAction()->text() == u"Cadastro de Itens";
        if (!noMenu) {
            menu->close();
            return;
        }
        whenModalShows<janelas::TFrmCadItens>([&](janelas::TFrmCadItens *cadastro) {
            itens = true;
            cadastro->reject();
        });
        QTest::keyClick(menu, Qt::Key_Return);
        QTest::qWaitFor([&] { return itens; }, 3000);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela, Qt::Key_Escape);
    });
    acao(u"LanamentodeRCPEControleEstoqueProduo1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_TRUE(noMenu) << "o menu Arquivo tem \"Cadastro de Itens\"";
    EXPECT_TRUE(itens) << "o item abre o cadastro de itens";
}

// Mala direta pelo menu, sem conta de e-mail configurada: a página das mensagens,
// alcançada pelo teclado, pergunta se configura agora, e o "Sim" abre as preferências;
// com o cadastro de empresas em edição, a pesquisa de empresa diz que está indisponível.
TEST_F(ServicosDoEstoqueEMalaTest, MalaDiretaAbrePreferenciasEConfereEmpresaEmEdicao)
{
    ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0001", "COMERCIO MODELO LTDA"));
    usuario.clearRequests();
    bool viu = false, preferencias = false;
    naJanela([&](QWidget *w) {
        auto *janela = dynamic_cast<comum::janelas::TFrmMailing *>(w);
        ASSERT_NE(janela, nullptr) << w->metaObject()->className();
        viu = true;
        const auto fecha = ativarEFecharAoSair(janela);
        auto *abas = janela->findChild<QTabWidget *>();
        ASSERT_NE(abas, nullptr);
        whenModalShows<janelas::TSETUP>([&](janelas::TSETUP *setup) {
            preferencias = true;
            setup->reject();
        });
        usuario.press(Button::Yes);  // "Você deseja fazer a configuração agora?"
        for (int t = 0; t < abas->count() && !preferencias; ++t) {
            QTest::keyClick(abas, Qt::Key_Tab, Qt::ControlModifier);
            QApplication::processEvents();
        }
        // A empresa em edição no cadastro: a pesquisa de empresa não abre.
        platform::db::Table &empresas = dados->dm1().Empresas();
        ASSERT_TRUE(empresas.edit());
        abas->setCurrentIndex(0);
        for (auto *b : janela->findChildren<QToolButton *>())
            if (b->isVisible() && abas->currentWidget()->isAncestorOf(b))
                QTest::mouseClick(b, Qt::LeftButton);
        (void)empresas.cancel();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela, Qt::Key_Escape);
    });
    acao(u"CadastroEnviodeMalaDiretaviainternetmailing1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_TRUE(contem(usuario.texts(), QStringLiteral("Você deseja fazer a configuração agora?")))
        << usuario.texts().join(u'|').toStdString();
    EXPECT_TRUE(preferencias) << "o Sim abre as preferências";
    EXPECT_TRUE(contem(usuario.texts(), QStringLiteral("Opção indisponível."))) << usuario.texts().join(u'|').toStdString();
}

// Mala direta pelo menu, página "&Grupos": o nome digitado no grupo novo fica gravado.
TEST_F(ServicosDoEstoqueEMalaTest, GrupoNovoDaMalaDiretaGravaONomeDigitado)
{
    ASSERT_NO_FATAL_FAILURE(partirComEmpresa("0001", "COMERCIO MODELO LTDA"));
    bool viu = false;
    naJanela([&](QWidget *w) {
        auto *janela = dynamic_cast<comum::janelas::TFrmMailing *>(w);
        ASSERT_NE(janela, nullptr) << w->metaObject()->className();
        viu = true;
        const auto fecha = ativarEFecharAoSair(janela);
        pressLikeAPerson(Qt::Key_G, Qt::AltModifier);
        auto *abas = janela->findChild<QTabWidget *>();
        ASSERT_NE(abas, nullptr);
        auto *grade = abas->currentWidget()->findChild<platform::ui::DbGrid *>();
        ASSERT_NE(grade, nullptr);
        ASSERT_TRUE(tabAte(janela, grade));
        pressLikeAPerson(Qt::Key_Insert);
        ASSERT_TRUE(typeLikeAPerson(QStringLiteral("CLIENTES")));
        pressLikeAPerson(Qt::Key_Tab);
        pressLikeAPerson(Qt::Key_G, Qt::ControlModifier);
    });
    acao(u"CadastroEnviodeMalaDiretaviainternetmailing1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    platform::db::Table grupos(&sessao);
    grupos.setDatabaseName(dados->pastas().dados);
    grupos.setTableName(QStringLiteral("GRPMAIL.DB"));
    ASSERT_TRUE(grupos.open().ok());
    ASSERT_EQ(grupos.recordCount(), 1) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(grupos.field(QStringLiteral("Grupo")).asString(), QStringLiteral("CLIENTES"));
}

} // namespace
