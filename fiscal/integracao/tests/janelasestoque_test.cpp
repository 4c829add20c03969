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
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/tablefile.h"
#include "fiscal/shell/janelas/janelaprincipal.h"
#include "common/interacao/janelas/interacaojanelas.h"
#include "platform/db/session.h"
#include "platform/report/exports.h"
#include "platform/settings/registry.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/navigator.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace fiscal;
using platform::ui::Button;

// Drives the stock commands of the main window through their menu actions and checks the report
// pages, the messages and the records left in the tables. The fixture starts the program,
// registers company 0007 and diverts the stock books into paginas as plain text lines. An action
// that opens a modal window holds the test until that window closes, so answers and window
// handlers are set up before trigger() and the results are checked after it. The handlers work
// inside the open window, type or click there, and close it so that control comes back. The last
// test uses a second fixture with no company registered and expects the commands to stop with a
// single message.
class EstoqueMenuTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalTeste::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // program would be started on a half-built environment.
        if (HasFatalFailure())
            return;
        partir();
        cadastrarEmpresaPeloMenu("0007", "SETE COMERCIO LTDA");
        // The destination is replaced before any test triggers a report, so the documents arrive
        // here as objects whose text can be compared.
        integracao::DefinirDestinoDosLivrosEstoque([this](platform::report::Document d) {
            // Each document replaces the previous one, so paginas holds the pages of the last book
            // issued, one string per page.
            paginas.clear();
            for (const auto &p : d.pages) {
                QStringList linhas;
                // simplified() trims the line and reduces runs of spaces to one, so the expected
                // texts don't depend on column widths: a label and its value set far apart read as
                // "CMV GERAL 0,00".
                for (const QString &l : platform::report::pageTextLines(p))
                    linhas << l.simplified();
                paginas << linhas.join(u'\n');
            }
        });
    }
    void TearDown() override
    {
        // The lambda captured this fixture; the destination is emptied before the fixture is
        // destroyed, or a later report would write into a dead paginas.
        integracao::DefinirDestinoDosLivrosEstoque({});
        ProgramaFiscalTeste::TearDown();
    }

    QStringList paginas;
};

TEST_F(EstoqueMenuTest, LivroDoRcpeFichaELivroDeInventarioPeloMenu)
{
    const QString ano = estado.ExercicioAtual;
    // Drops the messages gathered while the company was being registered, so the texts printed on
    // failure belong to the command under test.
    usuario.clearRequests();
    usuario.press(Button::Yes);  // cria o conjunto do ano na primeira abertura
    bool pesquisou = false;
    // The handler is registered before the menu item is triggered, because trigger() doesn't
    // return while the dialog is open. The company selector gets its own handler inside this one,
    // since it opens on top of the dialog.
    whenModalShows<estoque::janelas::TApuraDadosRCPE>([&pesquisou](estoque::janelas::TApuraDadosRCPE *d) {
        // Alt+D abre a pesquisa de empresas do grupo, como o botão ao lado do código.
        whenModalShows<janelas::TPesquisaEmpresa>([&pesquisou](janelas::TPesquisaEmpresa *seletor) {
            pesquisou = true;
            seletor->accept();
        });
        d->activateWindow();
        // The key goes to the widget that has the focus, so the dialog has to be the active window
        // first; if nothing has the focus yet, the dialog itself receives the key.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        windowtest::pressKey(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_D);
        // The flag is read right after the key press: the selector must already have opened and
        // been accepted by then, and the code checked next must still be 0007.
        EXPECT_TRUE(pesquisou);
        EXPECT_EQ(d->codigoEmpresa(), QStringLiteral("0007"));
        // Month 3 is what makes the page header below read "Período: Março de" followed by the
        // current fiscal year.
        d->SpinMes()->setValue(3);
        d->OkClick();
        // OkClick issues the book and reject then closes the dialog, which lets trigger() return
        // to the checks on the pages.
        d->reject();
    });
    acao(u"LivroRegControleProduoEstoque1Click")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << usuario.texts().join(u'|').toStdString();
    EXPECT_TRUE(paginas[0].contains(u"REGISTRO DE CONTROLE DA PRODUÇÃO E DO ESTOQUE")) << paginas[0].toStdString();
    EXPECT_TRUE(paginas[0].contains(u"Empresa: SETE COMERCIO LTDA"));
    EXPECT_TRUE(paginas[0].contains(u"Folha nº 0002"));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Período: Março de ") + ano));

    // Without this clearing, a command that printed nothing would pass the isEmpty check on the
    // pages of the previous book.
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
    // No stock movement was entered in this test, so the cost total is expected to print as zero
    // rather than be left out.
    EXPECT_TRUE(paginas[0].contains(u"CMV GERAL 0,00"));

    paginas.clear();
    whenModalShows<estoque::janelas::TApuraDadosInventario>(
        [](estoque::janelas::TApuraDadosInventario *d) { d->OkClick(); });
    acao(u"Impresso6Click")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << usuario.texts().join(u'|').toStdString();
    // The title is printed with spaced letters; after simplified() the gaps between words are also
    // a single space, which is why the expected text shows no word boundaries.
    EXPECT_TRUE(paginas[0].contains(u"R E G I S T R O D E I N V E N T Á R I O"));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Estoques existentes em: 31/12/") + ano));
    EXPECT_TRUE(paginas[0].contains(u"*** T O T A L *** 0,00"));
}

TEST_F(EstoqueMenuTest, LancamentoDoRcpeAbreAJanelaSobreOLivroDaEmpresa)
{
    usuario.clearRequests();
    whenModalShows<janelas::TPesquisaEmpresa>([this](janelas::TPesquisaEmpresa *seletor) {
        // Placing the shared Empresas table on 0007 before accepting makes the choice explicit
        // instead of relying on the row the selector happens to open on. A failed search counts as
        // false through valueOr.
        EXPECT_TRUE(dados->dm1().Empresas().locate(fiscal::campos::Codigo, {QStringLiteral("0007")}).valueOr(false));
        seletor->accept();
    });
    usuario.press(Button::Yes);  // cria o conjunto do ano
    bool viuRcpe = false;
    whenModalShows<estoque::janelas::TLancaRCPE>([&viuRcpe](estoque::janelas::TLancaRCPE *j) {
        viuRcpe = true;
        EXPECT_TRUE(j->conjunto()->isActive());
        // The name is compared without regard to case, since what matters is that the window works
        // on the book of company 0007, not how the file name is written.
        EXPECT_EQ(static_cast<platform::db::Table *>(j->conjunto())->tableName().compare(QStringLiteral("RCPE0007.DB"),
                                                                                        Qt::CaseInsensitive),
                  0);
        // O cadastro de fornecedores está ligado: é ele que o "Sim" à pergunta do CNPJ
        // não cadastrado abre, e o menu da janela o oferece.
        const auto acoes = j->findChildren<QAction *>();
        EXPECT_TRUE(std::any_of(acoes.begin(), acoes.end(), [](const QAction *a) {
            return a->text() == QStringLiteral("Cadastro de Fornecedores");
        }));
        j->reject();
    });
    acao(u"LanamentodeRCPEControleEstoqueProduo1Click")->trigger();
    // The checks in the handler prove nothing if the window never opened; this flag turns that
    // situation into a failure and prints the messages that were shown instead.
    EXPECT_TRUE(viuRcpe) << usuario.texts().join(u'|').toStdString();
    EXPECT_FALSE(usuario.texts().contains(shell::MensagemJanelaIndisponivel()));
}

// O botão de pesquisa de empresa dos diálogos do estoque, dos ECFs, das declarações
// e dos livros mostra "...", como os outros botões de pesquisa, e não uma letra solta.
TEST_F(EstoqueMenuTest, BotaoDaEmpresaDosDialogosMostraReticencias)
{
    // This test queues no answer for a question about creating tables, so the company's tables are
    // put in place before the first dialog is requested.
    auto criadas = dados->criacao().VerificarTabelas(QStringLiteral("0007"));
    ASSERT_TRUE(criadas.ok()) << criadas.error().text().toStdString();
    for (const char16_t *item :
         {u"LivroRegControleProduoEstoque1Click", u"CadastrodeECFs1Click",
          u"ExportaoparaMANADSINCO1Click", u"TermosAberturaEncerramento1Click",
          u"ListagemdeNFsdeEntradasSadasporFornecedorCliente1Click"}) {
        SCOPED_TRACE(QString::fromUtf16(item).toStdString());
        QStringList botoes;
        QString dialogo;
        // Declared after botoes and dialogo, so it is destroyed before them, and its lambda can't
        // run on variables that are already gone.
        QTimer vigia;
        // The five commands open dialogs of different classes, so a timer watches for whichever
        // modal window is active. It keeps firing while trigger() waits, because the modal window
        // runs its own event loop.
        vigia.callOnTimeout([&] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // A company selector that shows up first is accepted to let the command go on to its
            // own dialog; with no modal window open, the timer simply waits for the next turn.
            if (!d || qobject_cast<janelas::TPesquisaEmpresa *>(d)) {
                if (d)
                    d->accept();
                return;
            }
            dialogo = QString::fromLatin1(d->metaObject()->className());
            // The button is recognised by a tooltip beginning with "Pesquisa", since its object
            // name may differ between dialogs. All matches are collected, not just the first.
            for (QAbstractButton *b : d->findChildren<QAbstractButton *>())
                if (b->toolTip().startsWith(u"Pesquisa"))
                    botoes << b->text();
            // Closing the dialog is what allows trigger() to return; the texts have already been
            // copied by then.
            d->reject();
        });
        vigia.start(20);
        usuario.clearRequests();
        acao(item)->trigger();
        vigia.stop();
        ASSERT_FALSE(dialogo.isEmpty()) << usuario.texts().join(u'|').toStdString();
        // The whole list is compared: no matching button gives an empty list and two give a list
        // of two, so either case fails, as does a single button with a letter instead of the dots.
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
    // The previous year is derived from the current one, so with a fiscal year of 2024 the table
    // is created in the 2023 folder, beside the current year's folder and not inside it.
    const QString anterior = QString::number(estado.ExercicioAtual.toInt() - 1);
    const QString pastaAnterior = QDir(dados->pastas().dados).filePath(anterior);
    ASSERT_TRUE(QDir().mkpath(pastaAnterior));
    const auto *def = tabelas::CarregarEstrutura("INVE.DB");
    ASSERT_NE(def, nullptr);
    // The file is created straight from the catalogue structure under its upper-case name and
    // stays empty: the test is about finding the table, not about the balances in it.
    ASSERT_TRUE(platform::db::TableFile(QDir(pastaAnterior).filePath(QStringLiteral("INVE0007.DB")))
                    .create(tabelas::DefinicaoTabela(*def))
                    .ok());

    usuario.clearRequests();
    bool viuInventario = false;
    naJanela([&](QWidget *w) {
        auto *inventario = dynamic_cast<estoque::janelas::TInventario *>(w);
        // An ASSERT inside the lambda leaves only the lambda, so the flag is set after it and
        // checked again once the menu command returns.
        ASSERT_NE(inventario, nullptr) << w->metaObject()->className();
        viuInventario = true;
        QAction *importar = nullptr;
        for (QAction *a : inventario->findChildren<QAction *>())
            if (a->text() == u"Importar saldo do ano anterior")
                importar = a;
        ASSERT_NE(importar, nullptr);
        // The fiscal year and the company are both prepared before the trigger, because the import
        // asks for them while it is running.
        usuario.type(anterior);  // "Informe o exercício:"
        whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *seletor) { seletor->accept(); });
        importar->trigger();
        inventario->reject();
    });
    acao(u"Lanamentos5Click")->trigger();
    ASSERT_TRUE(viuInventario) << usuario.texts().join(u'|').toStdString();
    const QStringList textos = usuario.texts();
    EXPECT_FALSE(textos.contains(QStringLiteral("Tabela inexistente."))) << textos.join(u'|').toStdString();
    // The absence of the error message alone would also hold if the import had stopped earlier;
    // seeing the confirmation proves that it got past the search for the table.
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
    // edit() acts on the current row, hence the locate just above; the change is posted before the
    // tables are verified.
    ASSERT_TRUE(empresas.edit().ok());
    empresas.field(fiscal::campos::Contribuinte_do_ICMS).setValue(true);
    ASSERT_TRUE(empresas.post().ok());
    auto criadas = dados->criacao().VerificarTabelas(QStringLiteral("0007"));
    ASSERT_TRUE(criadas.ok()) << criadas.error().text().toStdString();
    {
        // The block limits the life of this table, so the test's own cursor on the file is gone
        // before the window opens.
        platform::db::Table inve(&sessao);
        inve.setDatabaseName(dados->pastas().exercicio);
        inve.setTableName(QStringLiteral("INVE0007.DB"));
        ASSERT_TRUE(inve.open().ok());
        // Two products are needed for the search to have somewhere to go: the window starts on
        // PARAFUSO and must end on PREGO.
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
    // The table the window works on, taken by reference: moving it, or reading its state, moves or
    // reads the window's current row.
    platform::db::Table &inventario = dados->dm2().Inventario;
    whenModalShows<estoque::janelas::TInventario>([&](estoque::janelas::TInventario *j) {
        viu = true;
        // Kept until the end of the handler, because a failed ASSERT leaves the lambda before
        // reaching the reject at its end.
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
        // Lets the pending focus events run before the typing starts.
        QApplication::processEvents();
        QTest::keyClicks(obs, QStringLiteral("CONFERIDO"));
        // Confirms that the typing put the row into edit mode; otherwise there would be nothing to
        // save and the button would have no reason to ask.
        ASSERT_TRUE(inventario.isEditing());
        // "Não": nada gravado, nenhuma pesquisa.
        usuario.press(Button::No);
        QTest::mouseClick(pesquisar, Qt::LeftButton);
        // The state is stored as text now and compared after the window closes, since the next
        // click is meant to change it.
        aposNao = inventario.isEditing() ? QStringLiteral("em edição") : QStringLiteral("gravada");
        // "Sim": grava e pesquisa; a escolha do prego fica na janela.
        whenModalShows<estoque::janelas::TPesquisaInventario>([&](estoque::janelas::TPesquisaInventario *p) {
            pesquisou = true;
            // "PRE" matches the start of PREGO but not of PARAFUSO, so accepting the search has to
            // move the window to the other row.
            QTest::keyClicks(p->EdtDescricao(), QStringLiteral("PRE"));
            p->accept();
        });
        usuario.press(Button::Yes);
        QTest::mouseClick(pesquisar, Qt::LeftButton);
        aposSim = inventario.field(fiscal::campos::Discriminacao).asString();
        // Copied before the window closes, so the count of two below covers one question per click
        // and nothing asked on closing.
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

// As informações do RCPE para o SPED, pelo lançamento do RCPE do menu, numa linha do
// livro que já tem os seus complementos de medicamento, arma e veículo: os quatro
// indicadores são listas dos códigos com as suas descrições, escolhidos pelo teclado,
// e o complemento grava só o código. A saída de combustível incluída pelo navegador
// começa pelo código de autorização e grava a chave da linha do livro.
TEST_F(EstoqueMenuTest, ComplementosDoRcpeListasDeCodigosESaidaDeCombustivel)
{
    auto criadas = dados->criacao().VerificarTabelas(QStringLiteral("0007"));
    ASSERT_TRUE(criadas.ok()) << criadas.error().text().toStdString();
    namespace cp = fiscal::campos;
    // Opens a company table from its catalogue name: "RCPE.DB" becomes RCPE0007.DB in the current
    // year's folder. Its assertions leave only the lambda, which is why the calls are wrapped in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    const auto abrirDaEmpresa = [this](platform::db::Table &t, const char *catalogo) {
        const auto *def = tabelas::CarregarEstrutura(catalogo);
        ASSERT_NE(def, nullptr);
        const auto nome = tabelas::NomeArquivoEmpresa(tabelas::PrefixoTabela(*def), QStringLiteral("0007"));
        ASSERT_TRUE(nome.ok());
        t.setDatabaseName(dados->pastas().exercicio);
        t.setTableName(*nome);
        ASSERT_TRUE(t.open().ok()) << nome->toStdString();
    };
    // A linha do livro e os seus três complementos, com os indicadores vazios.
    const QDate dia(estado.ExercicioAtual.toInt(), 3, 10);
    qint64 id = 0;
    {
        platform::db::Table rcpe(&sessao);
        ASSERT_NO_FATAL_FAILURE(abrirDaEmpresa(rcpe, "RCPE.DB"));
        ASSERT_TRUE(rcpe.append().ok());
        rcpe.field(cp::Data).setAsDate(dia);
        rcpe.field(cp::Especie_SemAcento).setAsString(QStringLiteral("NF"));
        rcpe.field(cp::Serie_SemAcento).setAsString(QStringLiteral("1"));
        rcpe.field(cp::Nota).setAsString(QStringLiteral("000123"));
        rcpe.field(cp::CNPJ).setAsString(QStringLiteral("11.222.333/0001-81"));
        ASSERT_TRUE(rcpe.post().ok()) << rcpe.lastError().text().toStdString();
        // The test never sets ID in the book; it is read back after the post and then ties the
        // complements to this row.
        id = rcpe.field(cp::ID).asInteger();
    }
    // Each complement repeats the ID, date, document and CNPJ of the book row. SDCB.DB gets no row
    // here, because the fuel record has to be created through the window.
    for (const char *catalogo : {"OPMD.DB", "OPAF.DB", "OPVC.DB"}) {
        platform::db::Table t(&sessao);
        ASSERT_NO_FATAL_FAILURE(abrirDaEmpresa(t, catalogo));
        ASSERT_TRUE(t.append().ok());
        t.field(cp::ID).setAsInteger(id);
        t.field(cp::Data).setAsDate(dia);
        t.field(cp::Especie).setAsString(QStringLiteral("NF"));
        t.field(cp::Serie).setAsString(QStringLiteral("1"));
        t.field(cp::Nota).setAsString(QStringLiteral("000123"));
        t.field(cp::CNPJ).setAsString(QStringLiteral("11.222.333/0001-81"));
        ASSERT_TRUE(t.post().ok()) << catalogo << ": " << t.lastError().text().toStdString();
    }

    // One line per indicator: the tab, the expected list, the key to press and the code to be
    // stored. Key 3 on Ind_Med must pick "3 - Base de cálculo - referente à Lista Positiva" and
    // store just "3".
    const struct {
        int pagina;  // 2 medicamentos, 3 armas, 4 veículos
        const char *catalogo;
        const char16_t *campo;
        QStringList linhas;
        Qt::Key tecla;
        const char *gravado;
    } casos[] = {
        {2, "OPMD.DB", cp::Ind_Med,
         {QStringLiteral("0 - Base de cálculo referente ao preço tabelado ou preço máximo sugerido"),
          QStringLiteral("1 - Base de cálculo - Margem de valor agregado"),
          QStringLiteral("2 - Base de cálculo - referente à Lista Negativa"),
          QStringLiteral("3 - Base de cálculo - referente à Lista Positiva"),
          QStringLiteral("4 - Base de cálculo - referente à Lista Neutra")},
         Qt::Key_3, "3"},
        {2, "OPMD.DB", cp::Tp_Prod,
         {QStringLiteral("0 - Similar"), QStringLiteral("1 - Genérico"), QStringLiteral("2 - Ético ou de marca")},
         Qt::Key_2, "2"},
        {3, "OPAF.DB", cp::Ind_Arm, {QStringLiteral("0 - Uso permitido"), QStringLiteral("1 - Uso restrito")},
         Qt::Key_1, "1"},
        {4, "OPVC.DB", cp::Ind_Veic_Oper,
         {QStringLiteral("0 - Venda para concessionária"), QStringLiteral("1 - Faturamento direto"),
          QStringLiteral("2 - Venda direta"), QStringLiteral("3 - Venda da concessionária"),
          QStringLiteral("4 - Outros")},
         Qt::Key_4, "4"},
    };
    usuario.clearRequests();
    bool viuRcpe = false, viuOutras = false;
    QList<QStringList> linhasVistas;
    naJanela([&](QWidget *w) {
        auto *lancamento = dynamic_cast<estoque::janelas::TLancaRCPE *>(w);
        ASSERT_NE(lancamento, nullptr) << w->metaObject()->className();
        viuRcpe = true;
        const auto fechaRcpe = ativarEFecharAoSair(lancamento);
        whenModalShows<estoque::janelas::TFrmRCPE_OutrasInf>([&](estoque::janelas::TFrmRCPE_OutrasInf *d) {
            viuOutras = true;
            const auto fecha = ativarEFecharAoSair(d);
            // A saída de combustível nova: a inclusão do navegador leva ao código de autorização.
            QTest::keyClick(d->Paginas(), Qt::Key_Tab, Qt::ControlModifier);
            ASSERT_EQ(d->Paginas()->currentIndex(), 1);
            QTest::mouseClick(d->Navegador(0)->button(platform::ui::Navigator::Action::Insert), Qt::LeftButton);
            QWidget *autorizacao = d->controleComplemento(0, cp::Cod_Aut);
            ASSERT_NE(autorizacao, nullptr);
            // The focus may arrive after the click has returned, so the test waits for it; the
            // typing that follows goes to whatever has the focus.
            EXPECT_TRUE(QTest::qWaitFor([autorizacao] { return autorizacao->hasFocus(); }));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("AUT-1"));
            QTest::mouseClick(d->Navegador(0)->button(platform::ui::Navigator::Action::Post), Qt::LeftButton);
            for (const auto &caso : casos) {
                SCOPED_TRACE(QString::fromUtf16(caso.campo).toStdString());
                // The cases are ordered by tab, so Ctrl+Tab only moves forward; the second case is
                // already on tab 2 and presses nothing.
                while (d->Paginas()->currentIndex() != caso.pagina)
                    QTest::keyClick(d->Paginas(), Qt::Key_Tab, Qt::ControlModifier);
                QWidget *pagina = d->Paginas()->currentWidget();
                ASSERT_TRUE(QTest::qWaitFor([pagina] { return pagina->isAncestorOf(QApplication::focusWidget()); }));
                // Complements are numbered from zero starting at tab 1, so tab 2 is complement 1;
                // the same offset selects the navigator below.
                QWidget *controle = d->controleComplemento(caso.pagina - 1, QString::fromUtf16(caso.campo));
                ASSERT_NE(controle, nullptr);
                // Reaching the field with Tab proves that it is accessible from the keyboard. The
                // limit of 12 keeps an unreachable field from looping forever; the assertion after
                // the loop then fails.
                for (int n = 0; n < 12 && !controle->hasFocus(); ++n)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                ASSERT_TRUE(controle->hasFocus());
                auto *lista = qobject_cast<QComboBox *>(controle);
                ASSERT_NE(lista, nullptr) << "o indicador não é uma lista";
                EXPECT_FALSE(lista->isEditable());
                QStringList linhas;
                for (int i = 0; i < lista->count(); ++i)
                    linhas << lista->itemText(i);
                linhasVistas << linhas;
                // In a list that can't be edited, Qt selects the item beginning with the typed
                // character, so the leading digit is enough.
                QTest::keyClick(lista, caso.tecla);
                QTest::mouseClick(d->Navegador(caso.pagina - 1)->button(platform::ui::Navigator::Action::Post),
                                  Qt::LeftButton);
            }
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QTest::keyClick(lancamento, Qt::Key_I, Qt::AltModifier);  // "Outras &Informações"
        // O atalho aperta o botão, que clica (e abre a janela) um instante depois.
        EXPECT_TRUE(QTest::qWaitFor([&viuOutras] { return viuOutras; }));
        QTest::keyClick(lancamento, Qt::Key_Escape);
    });
    acao(u"LanamentodeRCPEControleEstoqueProduo1Click")->trigger();
    ASSERT_TRUE(viuRcpe) << usuario.texts().join(u'|').toStdString();
    ASSERT_TRUE(viuOutras);
    // No answer was queued in this test, so no question may have been left waiting for one.
    EXPECT_TRUE(semResposta().isEmpty()) << semResposta().toStdString();
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(QString::fromUtf16(casos[i].campo).toStdString());
        // If the handler stopped early, fewer lists were collected; the bound avoids reading past
        // the end while the stored codes are still checked.
        if (static_cast<qsizetype>(i) < linhasVistas.size())
            EXPECT_EQ(linhasVistas[static_cast<qsizetype>(i)], casos[i].linhas);
        platform::db::Table t(&sessao);
        ASSERT_NO_FATAL_FAILURE(abrirDaEmpresa(t, casos[i].catalogo));
        // A single record shows that the code went into the existing complement and not into a new
        // one. Both OPMD cases read the same row, so the second post must also have kept the first
        // code.
        ASSERT_EQ(t.recordCount(), 1);
        ASSERT_TRUE(t.first().ok());
        EXPECT_EQ(t.field(QString::fromUtf16(casos[i].campo)).asString(), QString::fromLatin1(casos[i].gravado));
    }
    // A saída de combustível gravada com a chave da linha do livro.
    platform::db::Table saidas(&sessao);
    ASSERT_NO_FATAL_FAILURE(abrirDaEmpresa(saidas, "SDCB.DB"));
    ASSERT_EQ(saidas.recordCount(), 1);
    ASSERT_TRUE(saidas.first().ok());
    EXPECT_EQ(saidas.field(cp::Cod_Aut).asString(), QStringLiteral("AUT-1"));
    // The test typed only the authorisation code; the ID and the document number must therefore
    // have come from the book row.
    EXPECT_EQ(saidas.field(cp::ID).asInteger(), id);
    EXPECT_EQ(saidas.field(cp::Nota).asString(), QStringLiteral("000123"));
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
    // The precondition of the whole test: with a company registered, the commands would have no
    // reason to stop.
    ASSERT_FALSE(dados->empresaAtual().haEmpresas());
    // Um diálogo que abrisse seria anotado e fechado.
    QStringList dialogos;
    QTimer vigia;
    // Rejecting the dialog keeps a wrongly opened window from blocking trigger(), and its class
    // name is kept to identify it in the failure message.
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
        // Cleared for each command, so the comparison below sees just the messages of that one.
        usuario.clearRequests();
        QAction *a = acao(item);
        ASSERT_NE(a, nullptr);
        a->trigger();
        // Comparing the full list requires the message exactly once and rules out any further
        // question, such as one about creating tables.
        EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Primeiramente, cadastre uma empresa.")});
    }
    vigia.stop();
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
}
