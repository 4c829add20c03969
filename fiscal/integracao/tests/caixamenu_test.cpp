// Os cadastros do caixa pelo menu: "Contas p/ Livro Caixa" e "Históricos Padrões p/
// Livro Caixa" abrem, imprimem a relação com a linha cadastrada e fecham (a moldura
// se libera sozinha ao fechar). "Contas a Receber": os títulos digitados um depois do
// outro e a lista dos erros possíveis da integração contábil.
#include "programafiscalteste.h"
#include "common/janelas/janelaprevia.h"
#include "fiscal/caixa/janelas/cadastrocaixa.h"
#include "fiscal/caixa/janelas/integracaixa.h"
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "fiscal/titulos/janelas/contas.h"
#include "platform/report/exports.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/navigator.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using namespace fiscal;
using platform::ui::Button;

// Fixture for the cash-book and receivables windows. A test prepares rows, registers what to do
// inside the window, and then triggers the menu action. The window is modal, so trigger() returns
// after the callback has closed it. That is why callbacks and button answers are set up
// beforehand, and why flags such as viu are checked afterwards: a window that did not open would
// otherwise pass unnoticed.
class CaixaMenuTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    /// Uma linha gravada direto no arquivo do conjunto, que depois a relê (quando aberto).
    void gravar(platform::db::Table &conjunto, std::initializer_list<std::pair<QString, QVariant>> valores)
    {
        // A separate Table on the same session does the writing, so the cursor and edit state of
        // conjunto are not used. It takes nothing from conjunto but the database and table names,
        // which lets callers pass a Table that was named but not opened, as the tests do with
        // caixa and saidas.
        platform::db::Table t(&sessao);
        t.setDatabaseName(conjunto.databaseName());
        t.setTableName(conjunto.tableName());
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        // The values stay in the pending row until post(). A failed ASSERT here leaves gravar
        // alone and not the calling test, so callers that depend on the row wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        for (const auto &[campo, valor] : valores)
            ASSERT_TRUE(t.field(campo).setValue(valor)) << campo.toStdString();
        ASSERT_TRUE(t.post().ok()) << t.lastError().text().toStdString();
        // The row was written through another Table object, so an open dataset has to be refreshed
        // to show it. A closed one reads the file when it is opened.
        if (conjunto.isActive())
            ASSERT_TRUE(conjunto.refresh().ok());
    }
};

// Runs the same script on both menu items in one program session, so the second window opens after
// the first has already closed.
TEST_F(CaixaMenuTest, CadastrosImprimemARelacaoEFecham)
{
    partir();
    // The command is UTF-16 because acao() looks it up that way. The title is a narrow UTF-8
    // literal and needs fromUtf8 before it is compared with the printed text.
    struct Caso {
        const char16_t *comando;
        const char *titulo;
    };
    for (const Caso &k : {Caso{u"MenuContasCaixaClick", "Relação de Contas p/ Livro Caixa"},
                          Caso{u"MenuHistoricosCaixaClick", "Relação de Históricos p/ Livro Caixa"}}) {
        bool viu = false;
        // Declared inside the loop so that text printed by the accounts report cannot satisfy the
        // checks of the histories report.
        QString paginas;
        whenModalShows<janelas::TCadastroCaixa>([&](janelas::TCadastroCaixa *j) {
            viu = true;
            // The u16string_view compares characters; comparing the two const char16_t pointers
            // directly would compare addresses. The same test picks the key field below, CodConta
            // for accounts and CodHist for histories.
            platform::db::Table &t = k.comando == std::u16string_view(u"MenuContasCaixaClick")
                                         ? dados->dm1().ContasCx()
                                         : dados->dm1().Historic();
            ASSERT_TRUE(t.append().ok());
            t.field(k.comando == std::u16string_view(u"MenuContasCaixaClick") ? campos::CodConta : campos::CodHist)
                .setAsString(QStringLiteral("0777"));
            t.field(campos::Descricao_SemAcento).setAsString(QStringLiteral("LINHA DO TESTE"));
            // The row has to be posted before the print button is clicked, since the report is
            // expected to contain it.
            ASSERT_TRUE(t.post().ok()) << t.lastError().text().toStdString();
            // Registered before the click on BttnImprimir because the preview opens modally inside
            // that click.
            whenModalShows<comum::JanelaPrevia>([&paginas](comum::JanelaPrevia *p) {
                // The text is collected from the report document while the preview is still open,
                // page by page, so the checks below do not depend on which page holds the row.
                for (const auto &pagina : p->documento().pages)
                    paginas += platform::report::pageTextLines(pagina).join(u'\n');
                p->reject();
            });
            j->BttnImprimir()->click();
            // Closing the window is what lets trigger() return. It is the last use of j, which
            // must not be touched after this.
            j->reject();
        });
        acao(k.comando)->trigger();
        ASSERT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
        EXPECT_TRUE(paginas.contains(QString::fromUtf8(k.titulo))) << paginas.toStdString();
        EXPECT_TRUE(paginas.contains(u"LINHA DO TESTE")) << paginas.toStdString();
    }
}

// Nos históricos padrões, o Enter na grade abre a pesquisa de contas; a conta
// escolhida fica gravada no histórico atual.
TEST_F(CaixaMenuTest, EnterNosHistoricosEscolheAConta)
{
    partir();
    // Two accounts are recorded so the result can tell them apart: of these two, only 0202 starts
    // with the "02" typed in the search.
    ASSERT_NO_FATAL_FAILURE(gravar(dados->dm1().ContasCx(), {{campos::CodConta, QStringLiteral("0101")},
                                                             {campos::Descricao_SemAcento, QStringLiteral("VENDAS")},
                                                             {campos::EntradaSaida, QStringLiteral("E")}}));
    ASSERT_NO_FATAL_FAILURE(gravar(dados->dm1().ContasCx(), {{campos::CodConta, QStringLiteral("0202")},
                                                             {campos::Descricao_SemAcento, QStringLiteral("COMPRAS")},
                                                             {campos::EntradaSaida, QStringLiteral("S")}}));
    // The history is written without an account, so the CodConta read at the end has to come from
    // the search.
    ASSERT_NO_FATAL_FAILURE(gravar(dados->dm1().Historic(),
                                   {{campos::CodHist, QStringLiteral("0020")},
                                    {campos::Descricao_SemAcento, QStringLiteral("COMPRA A PRAZO")}}));
    bool pesquisou = false;
    whenModalShows<janelas::TCadastroCaixa>([&](janelas::TCadastroCaixa *j) {
        j->activateWindow();
        // Keys are sent to QApplication::focusWidget(), which is null while no window of the
        // application has the focus, so the test waits for activation first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(j, windowtest::waitLimitMs()));
        // Registered before the Enter on the grid, because the search runs modally inside that key
        // press.
        whenModalShows<janelas::TPesquisaIncremental>([&](janelas::TPesquisaIncremental *p) {
            pesquisou = true;
            QTest::keyClicks(p->campoPesquisa(0), QStringLiteral("02"));
            p->BitBtnOk()->click();
        });
        // O Tab leva o foco à grade, como faz o usuário.
        for (int i = 0; i < 12 && QApplication::focusWidget() != j->DBGrid1(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The Tab loop gives up after 12 presses. This check turns an unreachable grid into a
        // clear failure instead of sending Enter to some other control.
        ASSERT_EQ(QApplication::focusWidget(), j->DBGrid1());
        // The modifier is given explicitly because pressKey without one sends Alt plus the key, as
        // the later calls for the "&" shortcuts do.
        ASSERT_TRUE(windowtest::pressKey(j->DBGrid1(), Qt::Key_Return, Qt::NoModifier));
        // The answer is queued before the shortcut, since the question appears while Alt+O is
        // still being handled.
        usuario.press(Button::Yes);  // a gravação do histórico pelo "&OK"
        // The search window took the activation when it opened. The shortcut goes to the active
        // window, so the cadastro has to get it back first.
        j->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(j, windowtest::waitLimitMs()));
        windowtest::pressKey(j, Qt::Key_O);
        // When "&OK" has closed the window there is nothing left to do. Otherwise it is rejected
        // here so that trigger() can return and the checks can report the failure.
        if (j->isVisible())
            j->reject();
    });
    acao(u"MenuHistoricosCaixaClick")->trigger();
    ASSERT_TRUE(pesquisou) << usuario.texts().join(u'|').toStdString();
    // A new Table reads the history from the file, so the check covers what was saved and not what
    // the window's dataset still holds in memory.
    platform::db::Table t(&sessao);
    t.setDatabaseName(dados->dm1().Historic().databaseName());
    t.setTableName(dados->dm1().Historic().tableName());
    ASSERT_TRUE(t.open().ok());
    // A single row shows that the existing history was changed and no second one was added. It
    // also means the field can be read right after open(), with no locate.
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.field(campos::CodConta).asString(), QStringLiteral("0202"));
}

// Os históricos padrões sem linhas, abertos pelo menu: o Enter logo na abertura abre a
// pesquisa de contas (a grade tem o foco; o "&OK" não fecha a janela), e o Alt+P com a
// grade no foco abre a pesquisa dos históricos.
TEST_F(CaixaMenuTest, HistoricosVaziosEnterNaAberturaEAltPNaGrade)
{
    partir();
    // An account exists so that the search has something to show, while the history table is left
    // empty, which is the condition under test.
    ASSERT_NO_FATAL_FAILURE(gravar(dados->dm1().ContasCx(), {{campos::CodConta, QStringLiteral("0101")},
                                                              {campos::Descricao_SemAcento, QStringLiteral("CAIXA")}}));
    bool pesquisouConta = false, aberta = false, grade = false;
    int pesquisas = 0;
    whenModalShows<janelas::TCadastroCaixa>([&](janelas::TCadastroCaixa *j) {
        j->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(j, windowtest::waitLimitMs()));
        // Recorded before any key is sent, since the point is where the focus lies on opening. No
        // Tab is used here, unlike in the previous test.
        grade = QApplication::focusWidget() == j->DBGrid1();
        whenModalShows<janelas::TPesquisaIncremental>([&](janelas::TPesquisaIncremental *p) {
            pesquisouConta = true;
            p->reject();
        });
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : j, Qt::Key_Return);
        QApplication::processEvents();
        // If Enter had reached the default "&OK" button, the window would be gone by now. In that
        // case the callback stops here, because the remaining steps need j open.
        aberta = j->isVisible();
        if (!aberta)
            return;
        // This callback takes a window of whatever class and counts it, so pesquisas tells whether
        // Alt+P opened something. It stays 0 if the callback returned early.
        whenModalShows([&pesquisas](QWidget *w) {
            ++pesquisas;
            if (auto *d = qobject_cast<QDialog *>(w))
                d->reject();
        });
        // After the search is rejected, j must be the active modal window again before it can
        // receive the shortcut. The wait result is dropped because the ASSERT below repeats the
        // condition and names the window that is in the way.
        static_cast<void>(QTest::qWaitFor([j] { return QApplication::activeModalWidget() == j; }, 5000));
        ASSERT_EQ(QApplication::activeModalWidget(), j)
            << (QApplication::activeModalWidget() ? QApplication::activeModalWidget()->metaObject()->className() : "-")
            << usuario.texts().join(u'|').toStdString();
        j->activateWindow();
        // Being the modal window is not the same as being the active one, so activation is waited
        // for separately. Shortcuts need both.
        static_cast<void>(QTest::qWaitFor([j] { return QApplication::activeWindow() == j; }, 3000));
        ASSERT_EQ(QApplication::activeWindow(), j)
            << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "-")
            << " foco " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "-");
        // Alt+P goes to the focused widget, normally the grid, and not straight to the window.
        // That checks that the grid lets the shortcut through.
        windowtest::pressKey(QApplication::focusWidget() ? QApplication::focusWidget() : j, Qt::Key_P);
        QApplication::processEvents();
        j->reject();
    });
    acao(u"MenuHistoricosCaixaClick")->trigger();
    EXPECT_TRUE(grade) << "a grade tem o foco na abertura";
    EXPECT_TRUE(aberta) << "o Enter não fecha a janela";
    EXPECT_TRUE(pesquisouConta);
    EXPECT_EQ(pesquisas, 1) << "o Alt+P abre a pesquisa";
}

// "Contas a Receber" pelo menu: os CCA abrem com a janela, e o F2 no CCA tem o que
// pesquisar (antes só abriam pelas janelas das notas).
TEST_F(CaixaMenuTest, ContasPeloMenuAbremOsCca)
{
    // An ASSERT that fails inside partirComEmpresa returns from that function only, so the test
    // has to look at HasFatalFailure() itself before going on.
    partirComEmpresa("0007", "SETE COMERCIO LTDA");
    if (HasFatalFailure())
        return;
    bool viu = false, ccaAberto = false;
    naJanela([&](QWidget *w) {
        auto *contas = dynamic_cast<janelas::TFrmContas *>(w);
        ASSERT_NE(contas, nullptr) << w->metaObject()->className();
        viu = true;
        // Read while the window is open, because the rule concerns the tables available to F2
        // during its use, not what remains after closing.
        ccaAberto = dados->dm2().HCCA.isActive();
        contas->reject();
    });
    acao(u"ContasaReceber1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_TRUE(ccaAberto);
}

// Títulos digitados um depois do outro: ao deixar a descrição, "Salvar este
// registro?"; Sim grava o título e começa outro com o foco no NF.
TEST_F(CaixaMenuTest, DescricaoDeixadaGravaOTituloEComecaOutro)
{
    partirComEmpresa("0007", "SETE COMERCIO LTDA");
    if (HasFatalFailure())
        return;
    // O cliente do título, no cadastro.
    ASSERT_NO_FATAL_FAILURE(gravar(dados->dm1().Fornecedores(), {{campos::CGC, QStringLiteral("11.111.111/0001-11")},
                                                                 {campos::Razao_Social, QStringLiteral("CLIENTE A")}}));
    // Starts at -1 so that a callback that stopped early is not mistaken for a count of zero
    // titles.
    int gravados = -1;
    bool novoNoNf = false;
    naJanela([&](QWidget *w) {
        auto *contas = dynamic_cast<janelas::TFrmContas *>(w);
        ASSERT_NE(contas, nullptr) << w->metaObject()->className();
        contas->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(contas, windowtest::waitLimitMs()));
        // Starts the insert through the window's own method. The fields are then filled in the
        // order a user would follow, with the focus moved explicitly between them.
        contas->IncluirTitulo();
        QTest::keyClicks(contas->EdtNF(), QStringLiteral("123"));
        contas->EdtValor()->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(contas->EdtValor(), QStringLiteral("150"));
        contas->EdtDescricao()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        // Queued just before the Tab, because leaving the description is what raises the question.
        // Entering the field, one line earlier, must not use up the answer.
        usuario.press(platform::ui::Button::Yes);
        QTest::keyClick(contas->EdtDescricao(), Qt::Key_Tab);
        // Gives events queued by the save and by the change of focus a few turns to run before the
        // state and the focus are read.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        platform::db::Table &titulos = dados->dm2().CtasRcbr;
        EXPECT_TRUE(usuario.texts().contains(QStringLiteral("Salvar este registro?"))) << semResposta().toStdString();
        // The first title has already been posted, so the Insert state seen here belongs to the
        // second one, which was started automatically.
        EXPECT_EQ(titulos.state(), platform::db::DatasetState::Insert);
        novoNoNf = QApplication::focusWidget() == contas->EdtNF();
        (void)titulos.cancel();
        // Counted after the second title is cancelled, so the expected 1 is the title with NF 123
        // alone.
        gravados = gravadas(titulos);
        contas->reject();
    });
    acao(u"ContasaReceber1Click")->trigger();
    EXPECT_EQ(gravados, 1);
    EXPECT_TRUE(novoNoNf);
}

// As três datas do título (venda, vencimento e pagamento) digitadas só com os
// algarismos: as barras entram sozinhas e o título é gravado com as datas digitadas.
TEST_F(CaixaMenuTest, DatasDoTituloDigitadasSoComOsAlgarismos)
{
    partirComEmpresa("0007", "SETE COMERCIO LTDA");
    if (HasFatalFailure())
        return;
    // O cliente do título, no cadastro.
    ASSERT_NO_FATAL_FAILURE(gravar(dados->dm1().Fornecedores(), {{campos::CGC, QStringLiteral("11.111.111/0001-11")},
                                                                 {campos::Razao_Social, QStringLiteral("CLIENTE A")}}));
    // The dates are built in the program's current fiscal year rather than a fixed one, so the
    // test does not depend on when it runs.
    const int ano = estado.ExercicioAtual.toInt();
    // Three different dates, in the order sale, due, payment, so that a value landing in the wrong
    // field is noticed.
    const QDate datas[] = {QDate(ano, 3, 10), QDate(ano, 4, 10), QDate(ano, 4, 15)};
    QStringList mostradas;
    naJanela([&](QWidget *w) {
        auto *contas = dynamic_cast<janelas::TFrmContas *>(w);
        ASSERT_NE(contas, nullptr) << w->metaObject()->className();
        contas->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(contas));
        contas->IncluirTitulo();
        QTest::keyClicks(contas->EdtNF(), QStringLiteral("123"));
        // The edits come in the order of the window's child objects, and the test relies on that
        // being sale, due and payment. The field checks at the end would fail if that order
        // changed.
        const auto edits = contas->findChildren<platform::ui::DbDateEdit *>();
        // The loop below indexes exactly three edits, and datas has three entries.
        ASSERT_EQ(edits.size(), 3);
        for (int i = 0; i < 3; ++i) {
            edits[i]->setFocus(Qt::TabFocusReason);
            // Selecting the text makes the typed digits replace a date the new title may already
            // show, instead of being mixed into it.
            edits[i]->selectAll();
            // Digits alone are typed: for year 2010, datas[1] sends 10042010 and the field should
            // then show 10/04/2010.
            QTest::keyClicks(edits[i], datas[i].toString(u"ddMMyyyy"));
            // Read before the focus leaves the field, so the slashes must have been put in during
            // typing and not by a reformat on exit.
            mostradas << edits[i]->text();
        }
        contas->EdtValor()->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(contas->EdtValor(), QStringLiteral("150"));
        contas->EdtDescricao()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        // As in the previous test, Yes followed by Tab saves this title and begins another. The
        // other is cancelled below so that one row remains in the file.
        usuario.press(platform::ui::Button::Yes);
        QTest::keyClick(contas->EdtDescricao(), Qt::Key_Tab);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        (void)dados->dm2().CtasRcbr.cancel();
        contas->reject();
    });
    acao(u"ContasaReceber1Click")->trigger();
    // If the callback stopped early the list is shorter or empty, and this comparison fails as
    // well.
    EXPECT_EQ(mostradas, (QStringList{datas[0].toString(u"dd/MM/yyyy"), datas[1].toString(u"dd/MM/yyyy"),
                                      datas[2].toString(u"dd/MM/yyyy")}));
    platform::db::Table t(&sessao);
    t.setDatabaseName(dados->dm2().CtasRcbr.databaseName());
    t.setTableName(dados->dm2().CtasRcbr.tableName());
    ASSERT_TRUE(t.open().ok());
    ASSERT_TRUE(t.first().ok());
    ASSERT_EQ(t.recordCount(), 1) << usuario.texts().join(u'|').toStdString();
    // The values are compared as dates read back from the file, which also catches a day and month
    // swap that the displayed text could hide.
    EXPECT_EQ(t.field(campos::DTVNDA).asDate(), datas[0]);
    EXPECT_EQ(t.field(campos::DTVCTO).asDate(), datas[1]);
    EXPECT_EQ(t.field(campos::DTPGTO).asDate(), datas[2]);
}

// "Integração Contábil: Listar erros possíveis": com um título em digitação, pede
// antes a gravação e não perde o título; gravado, a lista dos títulos do escritório
// vai para a área de transferência, com o cliente sem conta e o CCA não cadastrado, e
// o cabeçalho fica no último cliente percorrido.
TEST_F(CaixaMenuTest, ErrosDaIntegracaoContabilNaAreaDeTransferencia)
{
    partirComEmpresa("0007", "SETE COMERCIO LTDA");
    if (HasFatalFailure())
        return;
    // The account given to CLIENTE B exists in the company's chart, so B's title should produce no
    // error line.
    ASSERT_NO_FATAL_FAILURE(gravarContas("0007", {{"101.002-2", "CLIENTE B"}}));
    // A known marker on the clipboard makes it possible to prove that the refused attempt wrote
    // nothing there.
    QApplication::clipboard()->setText(QStringLiteral("antes"));
    bool viu = false;
    QString textoRecusado, cabecalho, ultimo;
    QStringList mensagens;
    int pendentes = -1;
    naJanela([&](QWidget *w) {
        auto *contas = dynamic_cast<janelas::TFrmContas *>(w);
        ASSERT_NE(contas, nullptr) << w->metaObject()->className();
        viu = true;
        contas->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(contas, windowtest::waitLimitMs()));
        platform::db::Table &clientes = dados->dm1().Fornecedores();
        platform::db::Table &titulos = dados->dm2().CtasRcbr;
        // CLIENTE A is recorded without CodCtaClie and CLIENTE B with it. Together with the CCAs
        // below, this makes A the client with errors and B the one without.
        gravar(clientes, {{campos::CGC, QStringLiteral("11.111.111/0001-11")},
                          {campos::Razao_Social, QStringLiteral("CLIENTE A")}});
        gravar(clientes, {{campos::CGC, QStringLiteral("22.222.222/0001-22")},
                          {campos::Razao_Social, QStringLiteral("CLIENTE B")},
                          {campos::CodCtaClie, QStringLiteral("101.002-2")}});
        // This title has two problems: its client has no account, and CCA 0009 is not put into
        // HCCA. It should therefore give two lines under the same ID.
        gravar(titulos, {{campos::CNPJCPF, QStringLiteral("11.111.111/0001-11")},
                         {campos::NFNUMR, QStringLiteral("000101")},
                         {campos::DTVCTO, QDate(2010, 3, 5)},
                         {campos::VALOR, 100.0},
                         {campos::CCA, QStringLiteral("0009")}});
        gravar(titulos, {{campos::CNPJCPF, QStringLiteral("22.222.222/0001-22")},
                         {campos::NFNUMR, QStringLiteral("000102")},
                         {campos::DTVCTO, QDate(2010, 3, 6)},
                         {campos::VALOR, 50.0},
                         {campos::CCA, QStringLiteral("0001")}});
        platform::db::Table &hcca = dados->dm2().HCCA;
        ASSERT_TRUE(hcca.isActive());
        // Only 0001 is registered, the CCA of B's title. The table is already open, so gravar
        // refreshes it and the listing can find the new code.
        gravar(hcca, {{campos::CCA, QStringLiteral("0001")}});
        // Starts the header on client A, so that finding it on the last client afterwards shows
        // that the listing moved it. valueOr(false) makes a failed locate count the same as a row
        // not found.
        ASSERT_TRUE(clientes.locate(campos::CGC, {QStringLiteral("11.111.111/0001-11")}).valueOr(false));

        // Um título novo em digitação: a lista espera a gravação.
        usuario.clearRequests();
        contas->EdtNF()->setFocus();
        // Ctrl+Insert starts the new title by keyboard. It stays unsaved on purpose, as the state
        // in which the listing must refuse to run.
        QTest::keyClick(contas, Qt::Key_Insert, Qt::ControlModifier);
        QTest::keyClicks(contas->EdtNF(), QStringLiteral("000103"));
        usuario.press(Button::Ok);
        contas->AcaoListarErros()->trigger();
        // value(0) gives an empty string when no message appeared, so a missing warning shows up
        // as a failed comparison below and not as an index error.
        textoRecusado = usuario.texts().value(0);
        // The refusal must leave three things as they were: the dataset still inserting, the typed
        // NF still in the field, and the clipboard still holding the marker.
        EXPECT_EQ(titulos.state(), platform::db::DatasetState::Insert);
        EXPECT_EQ(contas->EdtNF()->text(), QStringLiteral("000103"));
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("antes"));
        QTest::keyClick(contas, Qt::Key_C, Qt::AltModifier);  // "&Cancela alterações"

        // Clears the first warning, so that mensagens holds what the second run shows and nothing
        // else.
        usuario.clearRequests();
        usuario.press(Button::Ok);
        contas->AcaoListarErros()->trigger();
        mensagens = usuario.texts();
        // Has to be read before last() below, which moves the same cursor that the header follows.
        cabecalho = clientes.field(campos::CGC).asString();
        if (clientes.last().ok())
            ultimo = clientes.field(campos::CGC).asString();
        pendentes = gravadas(titulos);
        contas->reject();
    });
    acao(u"ContasaReceber1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_EQ(textoRecusado, QStringLiteral("Primeiramente, salve as alterações realizadas no registro atual."));
    EXPECT_EQ(mensagens, QStringList{QStringLiteral("Os erros foram listados na área de transferência. Abra\ro Bloco "
                                                    "de Notas e pressione Ctrl+V para visuáliza-los.")});
    const QStringList lista = QApplication::clipboard()->text().split(u'\n');
    // Guards lista[0]; the rest of the text is compared in full further down.
    ASSERT_GE(lista.size(), 3) << lista.join(u'|').toStdString();
    // The title line ends in a date that changes between runs, so its fixed beginning is what gets
    // compared.
    EXPECT_TRUE(lista[0].startsWith(QStringLiteral("CONTAS A RECEBER - LISTAGEM DE ERROS POSSÍVEIS   -   Data: ")));
    const QString a = QStringLiteral(" - NF Nr.: 000101  CNPJ/CPF: 11.111.111/0001-11");
    // A's title gives both error lines and B's gives none. The summary lists the CCAs in use
    // whether registered or not, in code order: 0001 comes first although the title with 0009 was
    // recorded first. The last section names A once. The comparison is exact, so blank lines count
    // and the text must not end in a newline.
    EXPECT_EQ(lista.mid(1), (QStringList{QString(),
                                         QStringLiteral("ID: 1 - CCA não cadastrado") + a,
                                         QStringLiteral("ID: 1 - Conta Contábil Cliente não informada no Cadastro do "
                                                        "Cliente") + a,
                                         QString(),
                                         QStringLiteral("RESUMO DOS CCAs UTILIZADOS - TODOS OS PERÍODOS"),
                                         QString(),
                                         QStringLiteral("CCA: 0001"),
                                         QStringLiteral("CCA: 0009"),
                                         QString(),
                                         QStringLiteral("LISTA SINTÉTICA DE CLIENTES COM CONTA CONTÁBIL EM BRANCO"),
                                         QStringLiteral("CNPJ/CPF: 11.111.111/0001-11 - NF Nr.: 000101 - Conta Contábil "
                                                        "não informada no cadastro de Clientes")}))
        << lista.join(u'|').toStdString();
    // Compared with whatever client last() finds and not with a fixed CNPJ, so the check follows
    // the table's current order.
    EXPECT_EQ(cabecalho, ultimo);
    EXPECT_EQ(pendentes, 2);  // o título cancelado não ficou gravado, os outros ficaram
}

// "Contas a Receber" de um cliente que já tem um título: o navegador da janela inclui
// (o foco vai ao NF) e grava; o emitente e o tipo de título são listas dos códigos, e só
// o código chega ao arquivo; o título novo aparece na grade ao lado do primeiro.
TEST_F(CaixaMenuTest, TituloPeloNavegadorComEmitenteETipoDaLista)
{
    partirComEmpresa("0007", "SETE COMERCIO LTDA");
    if (HasFatalFailure())
        return;
    const QString cliente = QStringLiteral("11.111.111/0001-11");
    // The client has to exist before the title is typed, because a title without a client is
    // refused, as TituloSemClienteRecusadoComAMensagem checks.
    ASSERT_NO_FATAL_FAILURE(gravar(dados->dm1().Fornecedores(),
                                   {{campos::CGC, cliente}, {campos::Razao_Social, QStringLiteral("CLIENTE A")}}));
    platform::db::Table &titulos = dados->dm2().CtasRcbr;
    bool viu = false;
    int linhasAntes = -1, linhasDepois = -1;
    bool focoNoNf = false, listasFechadas = false;
    naJanela([&](QWidget *w) {
        auto *contas = dynamic_cast<janelas::TFrmContas *>(w);
        ASSERT_NE(contas, nullptr) << w->metaObject()->className();
        viu = true;
        // The returned object must live until the end of the callback. There is no reject() here:
        // closing the window is left to it, also when an ASSERT ends the callback early.
        const auto fecha = ativarEFecharAoSair(contas);
        // Recorded with the window already open. gravar refreshes the dataset, so the grid should
        // show this row when it is counted next.
        gravar(titulos, {{campos::CNPJCPF, cliente}, {campos::NFNUMR, QStringLiteral("000100")},
                         {campos::DTVCTO, QDate(2010, 3, 5)}, {campos::VALOR, 100.0}});
        linhasAntes = contas->Grade()->model()->rowCount();
        auto *navegador = contas->findChild<platform::ui::Navigator *>();
        ASSERT_NE(navegador, nullptr) << "a janela tem o navegador";
        // Confirms that the navigator buttons act on the receivables table before the test relies
        // on them to insert and post.
        ASSERT_EQ(navegador->dataSource()->dataset(), &titulos);
        // The combos are found by object name, which equals the name of the field they edit.
        auto *emitente = contas->findChild<QComboBox *>(QString(campos::Ind_Emit));
        auto *tipo = contas->findChild<QComboBox *>(QString(campos::Ind_Tit));
        ASSERT_NE(emitente, nullptr);
        ASSERT_NE(tipo, nullptr);
        // A combo that is not editable accepts nothing but its own items, which keeps free text
        // out of these two fields.
        listasFechadas = !emitente->isEditable() && !tipo->isEditable();

        navegador->button(platform::ui::Navigator::Action::Insert)->click();
        QApplication::processEvents();
        // Read right after the click on Insert, with no setFocus from the test in between, so the
        // navigator must have moved the focus itself.
        focoNoNf = QApplication::focusWidget() == contas->EdtNF();
        ASSERT_EQ(titulos.state(), platform::db::DatasetState::Insert);
        QTest::keyClicks(contas->EdtNF(), QStringLiteral("000200"));
        contas->EdtValor()->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(contas->EdtValor(), QStringLiteral("250"));
        emitente->setFocus(Qt::OtherFocusReason);
        // In a closed list, typed keys select the item whose text starts with them. The file
        // checks below confirm that just the code is stored and not the item's description.
        QTest::keyClicks(emitente, QStringLiteral("1"));
        tipo->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(tipo, QStringLiteral("03"));
        navegador->button(platform::ui::Navigator::Action::Post)->click();
        // Browse means the post went through; a refused title would still be in Insert.
        EXPECT_EQ(titulos.state(), platform::db::DatasetState::Browse) << semResposta().toStdString();
        linhasDepois = contas->Grade()->model()->rowCount();
    });
    acao(u"ContasaReceber1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_TRUE(focoNoNf) << "antes de incluir, o foco vai ao NF";
    EXPECT_TRUE(listasFechadas) << "nenhum texto solto nas listas";
    EXPECT_EQ(linhasAntes, 1);
    EXPECT_EQ(linhasDepois, 2);

    // Read through a new Table, since the aim is to check what reached the file and not what the
    // combos display.
    platform::db::Table arquivo(&sessao);
    arquivo.setDatabaseName(titulos.databaseName());
    arquivo.setTableName(titulos.tableName());
    ASSERT_TRUE(arquivo.open().ok());
    ASSERT_EQ(arquivo.recordCount(), 2);
    ASSERT_TRUE(arquivo.locate(campos::NFNUMR, {QStringLiteral("000200")}).valueOr(false));
    // The CNPJ was not typed in the test: it is filled in from the client selected in the window.
    EXPECT_EQ(arquivo.field(campos::CNPJCPF).asString(), cliente);
    EXPECT_EQ(arquivo.field(campos::Ind_Emit).asString(), QStringLiteral("1"));
    EXPECT_EQ(arquivo.field(campos::Ind_Tit).asString(), QStringLiteral("03"));
}

// Sem cliente no cadastro, o título digitado não é gravado (ele não apareceria na grade
// de cliente algum): "&Grava alterações" e o fechamento mostram a mensagem, a janela
// fica com o título, e o F2 abre a pesquisa e cadastro de clientes; cancelado, o título
// não fica gravado.
TEST_F(CaixaMenuTest, TituloSemClienteRecusadoComAMensagem)
{
    partirComEmpresa("0007", "SETE COMERCIO LTDA");
    if (HasFatalFailure())
        return;
    platform::db::Table &titulos = dados->dm2().CtasRcbr;
    bool viu = false, abertaAposEsc = false;
    QStringList mensagens;
    QString editorDeClientes;
    naJanela([&](QWidget *w) {
        auto *contas = dynamic_cast<janelas::TFrmContas *>(w);
        ASSERT_NE(contas, nullptr) << w->metaObject()->className();
        viu = true;
        const auto fecha = ativarEFecharAoSair(contas);
        usuario.clearRequests();
        contas->EdtNF()->setFocus();
        QTest::keyClick(contas, Qt::Key_Insert, Qt::ControlModifier);
        QTest::keyClicks(contas->EdtNF(), QStringLiteral("000300"));
        contas->EdtValor()->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(contas->EdtValor(), QStringLiteral("80"));
        // One Ok is queued for each of the two attempts to save, each just before the key that
        // raises the message.
        usuario.press(Button::Ok);
        QTest::keyClick(contas, Qt::Key_G, Qt::ControlModifier);  // "&Grava alterações"
        usuario.press(Button::Ok);
        QTest::keyClick(contas, Qt::Key_Escape);  // o fechamento tenta gravar
        // Both conditions matter: the window must stay open, and the title must still be in
        // insertion with nothing discarded.
        abertaAposEsc = contas->isVisible() && titulos.state() == platform::db::DatasetState::Insert;
        // Copied at this point so that messages from the later F2 and cancel steps do not enter
        // the comparison.
        mensagens = usuario.texts();
        // O F2 abre a pesquisa e cadastro de clientes, onde o cliente se cadastra.
        whenModalShows([&editorDeClientes](QWidget *w) {
            editorDeClientes = QString::fromLatin1(w->metaObject()->className());
            static_cast<QDialog *>(w)->reject();
        });
        contas->EdtNF()->setFocus();
        QTest::keyClick(contas->EdtNF(), Qt::Key_F2);
        // The client editor took the activation, so the window needs it back before it can receive
        // Alt+C and Esc.
        contas->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(contas, windowtest::waitLimitMs()));
        // With the title cancelled there is nothing left to save, so the Esc that was refused
        // before now closes the window.
        QTest::keyClick(contas, Qt::Key_C, Qt::AltModifier);  // "&Cancela alterações"
        QTest::keyClick(contas, Qt::Key_Escape);
        EXPECT_FALSE(contas->isVisible());
    });
    acao(u"ContasaReceber1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    const QString recusa = QStringLiteral("Título sem cliente: selecione um Cliente (F2).");
    // The same text twice: once for Ctrl+G and once for the close by Esc.
    EXPECT_EQ(mensagens, (QStringList{recusa, recusa})) << semResposta().toStdString();
    EXPECT_TRUE(abertaAposEsc);
    EXPECT_EQ(editorDeClientes, QStringLiteral("fiscal::janelas::TFEdtFornLv"));
    EXPECT_EQ(gravadas(titulos), 0);
}

} // namespace

// F2 ("Pesquisa Campo") nos códigos da integração: no código da origem o seletor troca
// a empresa atual e leva a escolhida também ao destino; no código do destino a
// escolhida fica só no destino e a empresa atual volta a ser a de antes.
TEST_F(CaixaMenuTest, F2NosCodigosDaIntegracaoEscolheOrigemEDestino)
{
    partirComEmpresa("0007", "SETE COMERCIO LTDA");
    if (HasFatalFailure())
        return;
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas("0008", "OITO SERVICOS LTDA"));
    // Puts the program back on 0007 after 0008 was registered, so that seeing 0008 as the current
    // company later proves the F2 on the origin changed it.
    ASSERT_TRUE(dados->dm1().posicionarEmpresa(QStringLiteral("0007")));
    // What the window and the program show after one choice: the origin code, the destination code
    // and the current company.
    struct Escolha {
        QString origem, destino, atual;
    };
    std::vector<Escolha> vistas;
    int seletores = 0;
    bool viu = false;
    naJanela([&](QWidget *w) {
        auto *j = dynamic_cast<janelas::TIntegraCaixa *>(w);
        ASSERT_NE(j, nullptr) << w->metaObject()->className();
        viu = true;
        auto fechar = ativarEFecharAoSair(j);
        const auto escolherComF2 = [&](QLineEdit *codigo, const char *escolhido) {
            // O Tab leva o foco ao código, como faz o usuário.
            for (int i = 0; i < 20 && QApplication::focusWidget() != codigo; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // An ASSERT inside this lambda leaves the lambda only. The missing entry in vistas is
            // then caught by the size check at the end.
            ASSERT_EQ(QApplication::focusWidget(), codigo);
            // Registered before the F2, because the selector opens modally within that key press.
            // The code is typed in its search field and Enter confirms it.
            whenModalShows<janelas::TPesquisaEmpresa>([&, escolhido](janelas::TPesquisaEmpresa *seletor) {
                ++seletores;
                QTest::keyClicks(seletor->Edit2(), QString::fromLatin1(escolhido));
                QTest::keyClick(seletor->Edit2(), Qt::Key_Return);
            });
            QTest::keyClick(codigo, Qt::Key_F2);
            j->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(j, windowtest::waitLimitMs()));
            // Taken once the selector has closed and the window is active again, so it shows the
            // final effect of the choice and not a passing state.
            vistas.push_back({j->EdtCodigo()->text(), j->EdtCodigoDestino()->text(),
                              dados->empresaAtual().codigoEmpresaAtual()});
        };
        escolherComF2(j->EdtCodigo(), "0008");
        // Do código da origem, o Tab passa pelo botão de pesquisa dela e chega ao destino.
        QTest::keyClick(j->EdtCodigo(), Qt::Key_Tab);
        auto *botao = qobject_cast<QToolButton *>(QApplication::focusWidget());
        ASSERT_NE(botao, nullptr);
        // Sharing a parent with the origin code identifies this as the origin's search button and
        // not the destination's.
        EXPECT_EQ(botao->parentWidget(), j->EdtCodigo()->parentWidget());
        QTest::keyClick(botao, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), j->EdtCodigoDestino());
        // 0007 differs from the current 0008, so a selector that left its choice as the current
        // company would show up in vistas[1].atual.
        escolherComF2(j->EdtCodigoDestino(), "0007");
    });
    acao(u"Integrao1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_EQ(seletores, 2);
    // Protects the indexing below if one of the two choices did not get as far as being recorded.
    ASSERT_EQ(vistas.size(), 2u);
    EXPECT_EQ(vistas[0].origem, QStringLiteral("0008"));
    EXPECT_EQ(vistas[0].destino, QStringLiteral("0008"));
    EXPECT_EQ(vistas[0].atual, QStringLiteral("0008"));
    EXPECT_EQ(vistas[1].origem, QStringLiteral("0008"));
    EXPECT_EQ(vistas[1].destino, QStringLiteral("0007"));
    // The destination took 0007 while the current company is still 0008, the one held just before
    // this second selector opened.
    EXPECT_EQ(vistas[1].atual, QStringLiteral("0008"));
}

// "Integração Livros Fiscais/ECF x Livro Caixa" desfeita pelo teclado: Alt+S marca o
// livro de saídas, Alt+D o "Desfazer" (que mostra a caixa da folha) e Alt+I apaga do
// caixa só a venda integrada do período; o lançamento digitado fica.
TEST_F(CaixaMenuTest, IntegracaoDesfeitaPeloTeclado)
{
    partirComEmpresa("0007", "SETE COMERCIO LTDA");
    if (HasFatalFailure())
        return;
    const int ano = principal->estado().ExercicioAtual.toInt();
    // The period is set before the window is opened. Both rows recorded below fall inside March,
    // so the date cannot be what spares the typed one.
    principal->estado().DtInicImpressao = QDate(ano, 3, 1);
    principal->estado().DtFinlImpressao = QDate(ano, 3, 31);
    // Only named here and not opened: gravar needs no more than the names, and the open() at the
    // end then reads the file as the undo left it.
    platform::db::Table caixa(&sessao);
    caixa.setDatabaseName(dados->pastas().exercicio);
    caixa.setTableName(QStringLiteral("Caix0007.DB"));
    // Shaped like a row made by the sales integration, with operation "12" and an "NF
    // number-client" description, as VendaAVistaDoLivroDeSaidasNoCaixa obtains it.
    ASSERT_NO_FATAL_FAILURE(gravar(caixa, {{campos::Data, QDate(ano, 3, 5)},
                                           {campos::CodOperacao, QStringLiteral("12")},
                                           {campos::Descricao, QStringLiteral("NF 123-CLIENTE X")}}));
    ASSERT_NO_FATAL_FAILURE(gravar(caixa, {{campos::Data, QDate(ano, 3, 6)},
                                           {campos::CodOperacao, QStringLiteral("01")},
                                           {campos::Descricao, QStringLiteral("DIGITADO")}}));
    // O histórico de vendas das preferências, cadastrado com a sua conta.
    ASSERT_NO_FATAL_FAILURE(gravar(dados->dm1().Historic(), {{campos::CodHist, QStringLiteral("0010")},
                                                             {campos::CodConta, QStringLiteral("0100")}}));
    ASSERT_TRUE(dados->tabelaPreferencias().abrir().ok());
    platform::db::Table &pref = dados->tabelaPreferencias().Table1();
    // The preferences table may or may not already have its row, so the test adds one or edits the
    // existing one.
    ASSERT_TRUE((pref.isEmpty() ? pref.append() : pref.edit()).ok());
    // Points the sales history at 0010, recorded just above with account 0100.
    pref.field(campos::CodHistVenda).setAsString(QStringLiteral("0010"));
    ASSERT_TRUE(pref.post().ok()) << pref.lastError().text().toStdString();
    bool viu = false, folhaVisivel = false;
    naJanela([&](QWidget *w) {
        auto *j = dynamic_cast<janelas::TIntegraCaixa *>(w);
        ASSERT_NE(j, nullptr) << w->metaObject()->className();
        viu = true;
        auto fechar = ativarEFecharAoSair(j);
        windowtest::pressKey(j, Qt::Key_S);
        windowtest::pressKey(j, Qt::Key_D);
        for (QCheckBox *cb : j->findChildren<QCheckBox *>())
            if (cb->text() == QStringLiteral("Folha de Pagamento x Livro Caixa"))
                folhaVisivel = cb->isVisible();
        // Queued before Alt+I, since the closing message appears while that key is being handled.
        usuario.press(Button::Ok);
        windowtest::pressKey(j, Qt::Key_I);
    });
    acao(u"Integrao1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_TRUE(folhaVisivel);
    EXPECT_TRUE(usuario.texts().join(u'|').contains(QStringLiteral("Integração desfeita com sucesso.")))
        << usuario.texts().join(u'|').toStdString();
    ASSERT_TRUE(caixa.open().ok());
    // One of the two rows is gone. The description below confirms that the one left is the typed
    // entry.
    ASSERT_EQ(caixa.recordCount(), 1);
    EXPECT_EQ(caixa.field(campos::Descricao).asString(), QStringLiteral("DIGITADO"));
}

// A venda à vista do livro de saídas vai para o caixa pelo menu: Alt+S e Alt+I gravam
// no caixa da empresa a linha "12" com a descrição do modelo, o valor e as contas.
TEST_F(CaixaMenuTest, VendaAVistaDoLivroDeSaidasNoCaixa)
{
    partirComEmpresa("0007", "SETE COMERCIO LTDA");
    if (HasFatalFailure())
        return;
    const int ano = principal->estado().ExercicioAtual.toInt();
    principal->estado().DtInicImpressao = QDate(ano, 3, 1);
    principal->estado().DtFinlImpressao = QDate(ano, 3, 31);
    // Used just to name the file for gravar, which writes the sale straight into the company's
    // outgoing book.
    platform::db::Table saidas(&sessao);
    saidas.setDatabaseName(dados->pastas().exercicio);
    saidas.setTableName(QStringLiteral("Said0007.DB"));
    ASSERT_NO_FATAL_FAILURE(gravar(saidas, {{campos::Data, QDate(ano, 3, 5)},
                                            {campos::Nota, QStringLiteral("123")},
                                            {campos::Razao_Social, QStringLiteral("CLIENTE X")},
                                            {campos::Jub, QStringLiteral("02")},
                                            {campos::Valor_Contabil, 500.0}}));
    ASSERT_NO_FATAL_FAILURE(gravar(dados->dm1().Historic(), {{campos::CodHist, QStringLiteral("0010")},
                                                             {campos::CodConta, QStringLiteral("0100")}}));
    ASSERT_TRUE(dados->tabelaPreferencias().abrir().ok());
    platform::db::Table &pref = dados->tabelaPreferencias().Table1();
    ASSERT_TRUE((pref.isEmpty() ? pref.append() : pref.edit()).ok());
    pref.field(campos::CodHistVenda).setAsString(QStringLiteral("0010"));
    // The markers are replaced with data from the sale: *NF1* becomes 123 and *RAZAOSOCIAL*
    // becomes CLIENTE X, giving "NF 123-CLIENTE X".
    pref.field(campos::Integra_Caixa_2).setAsString(QStringLiteral("NF *NF1*-*RAZAOSOCIAL*"));
    ASSERT_TRUE(pref.post().ok()) << pref.lastError().text().toStdString();
    bool viu = false;
    naJanela([&](QWidget *w) {
        auto *j = dynamic_cast<janelas::TIntegraCaixa *>(w);
        ASSERT_NE(j, nullptr) << w->metaObject()->className();
        viu = true;
        auto fechar = ativarEFecharAoSair(j);
        windowtest::pressKey(j, Qt::Key_S);
        usuario.press(Button::Ok);
        windowtest::pressKey(j, Qt::Key_I);
    });
    acao(u"Integrao1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_TRUE(usuario.texts().join(u'|').contains(QStringLiteral("Integração realizada com sucesso.")))
        << usuario.texts().join(u'|').toStdString();
    platform::db::Table caixa(&sessao);
    caixa.setDatabaseName(dados->pastas().exercicio);
    caixa.setTableName(QStringLiteral("Caix0007.DB"));
    ASSERT_TRUE(caixa.open().ok());
    // One sale must give one cash row. With a single row, the fields can be read right after
    // open().
    ASSERT_EQ(caixa.recordCount(), 1);
    EXPECT_EQ(caixa.field(campos::CodOperacao).asString(), QStringLiteral("12"));
    EXPECT_EQ(caixa.field(campos::Data).asDate(), QDate(ano, 3, 5));
    EXPECT_EQ(caixa.field(campos::Descricao).asString(), QStringLiteral("NF 123-CLIENTE X"));
    EXPECT_EQ(caixa.field(campos::Entrada_Saida).asString(), QStringLiteral("E"));
    EXPECT_EQ(caixa.field(campos::Entrada).asCurrency(), platform::text::Currency::fromDouble(500));
    // The debited account is 0100, the CodConta of history 0010, while the credited side receives
    // the history code itself. The two values differ, so a swap between them would be noticed.
    EXPECT_EQ(caixa.field(campos::Diario_Conta_Debitada).asString(), QStringLiteral("0100"));
    EXPECT_EQ(caixa.field(campos::Diario_Conta_Creditada).asString(), QStringLiteral("0010"));
}
