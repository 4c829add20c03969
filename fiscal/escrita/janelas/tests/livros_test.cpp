// As listas dos livros: uma saída lançada pela janela de lançamento aberta do
// "&Lançamento", achada pelo "Localizar NF", alterada pelo clique duplo e excluída
// pelo mês; a recusa do mês mal digitado; as entradas localizadas pelo número exato;
// os CNPJs em branco.
#include "fiscal/escrita/janelas/livros.h"

#include "fiscal/escrita/errossaidas.h"
#include "fiscal/escrita/janelas/lancalivro.h"
#include "fiscal/escrita/tests/escrita_fixture.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"
#include <QToolButton>
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using namespace fiscal::escrita;
using fiscal::escrita::testes::ExercicioEscrita;
using fiscal::janelas::TLancaLivro;
using fiscal::janelas::TLancaSaida;
using fiscal::janelas::TLivros;
using platform::ui::Button;
namespace cp = fiscal::campos;

// Types a value the way a user does: focus, empty, type, Tab out. The ASSERT ends only this
// helper, so after a wrong field name the calling test goes on and fails further down.
void digitarNoLivro(TLancaLivro *j, const QString &campo, const QString &texto)
{
    auto *e = qobject_cast<QLineEdit *>(j->controle(campo));
    ASSERT_NE(e, nullptr);
    e->setFocus(Qt::OtherFocusReason);
    // Pending events run before the selection, so whatever the window proposes on entering the
    // field is already there to be selected and deleted. Without this, a proposed value could end
    // up mixed with the typed text.
    QApplication::processEvents();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, texto);
    // Tab takes the focus away, which is what triggers the handling on leaving the field, such as
    // completing "120" to "000120".
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
}

// Common ground for the tests: SetUp starts the exercise, each test inserts its rows and then
// calls abrir, and the scripted dialogs answer the questions. Answers have to be queued before the
// action that asks, because that action does not return until the dialog is closed.
class LivrosTest : public testing::Test {
protected:
    void SetUp() override { ex.iniciar(); }
    // The window works on tables that belong to ex, so it is deleted here, while the fixture's
    // members still exist. If the test has already deleted it, the QPointer is null and the delete
    // does nothing.
    void TearDown() override { delete janela.data(); }

    // Opens the list of one book over its own table and waits until it is active, since the
    // keyboard tests need the focus. The window gets no parent, so the fixture owns it. An empty
    // lancar is enough for tests that do not open the entry window.
    void abrir(Livro livro, std::function<void(QWidget *)> lancar)
    {
        platform::db::Table &t = livro == Livro::Saidas ? ex.dm2->Saidas : ex.dm2->Entradas;
        janela = new TLivros(nullptr, livro, t, QStringLiteral("SP"), std::move(lancar), [this] { ++fechamentos; });
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    }

    ExercicioEscrita ex;
    platform::ui::ScriptedDialogs usuario;
    QPointer<TLivros> janela;
    // Counts the calls of the closing callback; the first test expects exactly one after close().
    int fechamentos = 0;
};

// Follows one sales note through its whole life in the list. The steps depend on each other: the
// note typed at the start is the one searched, edited and finally deleted.
TEST_F(LivrosTest, SaidaLancadaAchadaAlteradaEExcluida)
{
    // Holds the state of the dataset at each call of the entry callback: Insert must come from the
    // button and Edit from the double click.
    std::vector<platform::db::DatasetState> estados;
    abrir(Livro::Saidas, [&](QWidget *dono) {
        // Read before the entry window exists, so it shows the state the list itself prepared.
        estados.push_back(ex.dm2->Saidas.state());
        TLancaSaida lanca(dono, ex.conjuntos(Livro::Saidas));
        lanca.exec();
    });

    // "&Lançamento": a janela de lançamento sobre uma nota nova.
    whenModalShows<TLancaSaida>([this](TLancaSaida *j) {
        digitarNoLivro(j, cp::Dia_Mes, QStringLiteral("10/03"));
        digitarNoLivro(j, cp::Especie, QStringLiteral("NF"));
        digitarNoLivro(j, cp::Nota, QStringLiteral("120"));
        digitarNoLivro(j, cp::UF, QStringLiteral("SP"));
        digitarNoLivro(j, cp::CFOP, QStringLiteral("5102"));
        digitarNoLivro(j, cp::Valor_Contabil, QStringLiteral("250"));
        // The answer to the save question is queued before the click that raises it.
        usuario.press(Button::Yes);
        QTest::mouseClick(j->BttnLancamento(), Qt::LeftButton);
        // Closing the entry window ends its exec(), and only then does the click on the list's
        // button return to the test.
        QTest::mouseClick(j->BttnFechar(), Qt::LeftButton);
    });
    QTest::mouseClick(janela->BttnLancamento(), Qt::LeftButton);
    ASSERT_EQ(estados, std::vector{platform::db::DatasetState::Insert});
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::DesejaGravar()});
    // Saving starts another note right away, but closing the window must not store that blank one,
    // so a single row remains.
    ASSERT_EQ(ex.dm2->Saidas.recordCount(), 1);
    // A second note, dated April, gives the search something to tell apart and must survive the
    // deletion of March.
    ExercicioEscrita::linha(ex.dm2->Saidas, {{cp::Dia_Mes, QStringLiteral("05/04")}, {cp::Nota, QStringLiteral("000300")}});

    // Localizar NF: por começo do número, com a janela do livro de volta ativa.
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    // "00012" is the beginning of "000120" and not of "000300", so a match by prefix has only one
    // candidate.
    usuario.type(QStringLiteral("00012"));
    QTest::keyClick(janela, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(ex.dm2->Saidas.field(cp::Nota).asString(), QStringLiteral("000120"));

    // Clique duplo: a nota atual em edição.
    whenModalShows<TLancaSaida>([](TLancaSaida *j) { QTest::mouseClick(j->BttnFechar(), Qt::LeftButton); });
    janela->DBGrid1DblClick();
    // Fatal on purpose: the next line reads estados[1], which exists only if the double click
    // called the callback.
    ASSERT_EQ(estados.size(), 2u);
    EXPECT_EQ(estados[1], platform::db::DatasetState::Edit);

    // O mês mal digitado é recusado; "03" exclui só março.
    usuario.clearRequests();
    // One digit only. No button is queued, because the refusal comes before any question about
    // deleting.
    usuario.type(QStringLiteral("3"));
    janela->ExcluirPorMes1Click();
    EXPECT_EQ(usuario.texts().last(), QStringLiteral("O mês deve ser informado com dois dígitos."));
    // Two answers for two dialogs: the month typed in the first, Yes in the confirmation that
    // quotes it.
    usuario.type(QStringLiteral("03")).press(Button::Yes);
    janela->ExcluirPorMes1Click();
    EXPECT_EQ(usuario.texts().last(), QStringLiteral("Tem certeza que deseja excluir os lançamentos do mês 03?"));
    // The note of 10/03 is gone and the one of 05/04 stays; first() then places the cursor on the
    // survivor before its number is read.
    ASSERT_EQ(ex.dm2->Saidas.recordCount(), 1);
    ASSERT_TRUE(ex.dm2->Saidas.first().ok());
    EXPECT_EQ(ex.dm2->Saidas.field(cp::Nota).asString(), QStringLiteral("000300"));

    janela->close();
    EXPECT_EQ(fechamentos, 1);
}

// Covers the search in the purchases and the deletion of the whole book, first refused and then
// confirmed.
TEST_F(LivrosTest, EntradasLocalizadasPeloNumeroExatoEExcluidasTodas)
{
    for (const char *nota : {"000450", "000045"})
        ExercicioEscrita::linha(ex.dm2->Entradas, {{cp::Dia_Mes, QStringLiteral("01/02")}, {cp::Nota, QString::fromLatin1(nota)}});
    abrir(Livro::Entradas, {});
    usuario.type(QStringLiteral("000045"));
    janela->LocalizarNF1Click();
    EXPECT_EQ(ex.dm2->Entradas.field(cp::Nota).asString(), QStringLiteral("000045"));
    // Cancel must leave both rows; the same command with Yes then empties the table. The order
    // matters, since nothing would be left to refuse after the deletion.
    usuario.press(Button::Cancel);
    janela->ExcluirTodos1Click();
    EXPECT_EQ(ex.dm2->Entradas.recordCount(), 2);
    usuario.press(Button::Yes);
    janela->ExcluirTodos1Click();
    EXPECT_EQ(ex.dm2->Entradas.recordCount(), 0);
}

// Os itens que a lista dos livros põe no menu "Arquivo", com as legendas como estão.
TEST_F(LivrosTest, ItensDoMenuArquivo)
{
    abrir(Livro::Entradas, {});
    QStringList legendas;
    // findChildren goes down through the whole window, so a caption is found in whichever menu
    // holds it. On failure the message lists all the captions collected.
    for (QMenu *m : janela->findChildren<QMenu *>())
        for (QAction *a : m->actions())
            legendas << a->text();
    for (const char *esperada : {"Excluir lançamentos por mês", "Excluir todos os lançamentos",
                                 "Integração com VornContábil - Verificações/Correções"})
        EXPECT_TRUE(legendas.contains(QString::fromUtf8(esperada))) << esperada << " | " << legendas.join(u'|').toStdString();
}

// The row is inserted without a CNPJ or a name. After the confirmation the command must fill both,
// with the zeroed CNPJ and the name of the final consumer.
TEST_F(LivrosTest, CnpjsEmBrancoDasSaidas)
{
    ExercicioEscrita::linha(ex.dm2->Saidas, {{cp::Dia_Mes, QStringLiteral("01/02")}, {cp::Nota, QStringLiteral("000001")}});
    abrir(Livro::Saidas, {});
    usuario.press(Button::Yes);
    janela->PreencherCnpjs1Click();
    // Goes back to the first row before reading, so the check does not depend on where the command
    // left the cursor.
    ASSERT_TRUE(ex.dm2->Saidas.first().ok());
    EXPECT_EQ(ex.dm2->Saidas.field(cp::CGCCPF).asString(), QStringLiteral("00.000.000/0000-00"));
    EXPECT_EQ(ex.dm2->Saidas.field(cp::Razao_Social).asString(), QStringLiteral("CONSUMIDOR FINAL"));
}

// The list comes from a function supplied by the test, so only its delivery is checked: the lines
// joined by line breaks, with the empty string kept as a blank line.
TEST_F(LivrosTest, ListaDeErrosVaiParaAAreaDeTransferencia)
{
    abrir(Livro::Saidas, {});
    janela->definirListaErros([]() -> platform::Result<QStringList> {
        return QStringList{QStringLiteral("REG. SAÍDAS"), QString(), QStringLiteral("ID: 1 - CCA não informado")};
    });
    janela->ListarErros1Click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("REG. SAÍDAS\n\nID: 1 - CCA não informado"));
    // The text is compared with MensagemErrosSaidas built from three empty strings, so the
    // expected message follows any change made to that function.
    EXPECT_EQ(usuario.texts().last(), MensagemErrosSaidas({QString(), QString(), QString()}));
}

TEST_F(LivrosTest, ConferenciaDasContasAPagar)
{
    abrir(Livro::Entradas, {});
    QStringList erros;
    // The list is captured by reference, so the same function returns no errors on the first call
    // and one on the second, after the line is appended below.
    janela->definirConferenciaPagar([&erros]() -> platform::Result<QStringList> { return erros; });
    janela->ConferirPagar1Click();
    EXPECT_EQ(usuario.texts().last(), QStringLiteral("Processo concluído. Nenhum erro foi encontrado."));
    erros << QStringLiteral("NF: 000001 lançada no Contas a Pagar não está lançada no livro reg. entradas.");
    janela->ConferirPagar1Click();
    EXPECT_EQ(usuario.texts().last(), QStringLiteral("Os erros foram copiados para a área de transferência."));
    // With one error the clipboard holds just that line, with no line break after it.
    EXPECT_EQ(QApplication::clipboard()->text(), erros.first());
}

// A lista de erros e a conferência do contas a pagar, ligadas pelo abridor depois da
// construção, entram nos serviços declarados quando a janela aparece: nas entradas as
// duas são obrigatórias; nas saídas, só a lista de erros.
TEST_F(LivrosTest, ServicosLigadosDepoisDaConstrucaoDeclaradosAoAparecer)
{
    abrir(Livro::Entradas, [](QWidget *) {});
    // The entry callback was supplied and is therefore absent from the list; the two services not
    // yet connected appear in this order.
    EXPECT_EQ(platform::ui::emptyHooks(janela), (QStringList{QStringLiteral("listarErros"), QStringLiteral("conferirPagar")}));
    // Deleted here so that the pointer can take the second window; the QPointer becomes null by
    // itself.
    delete janela;

    janela = new TLivros(nullptr, Livro::Saidas, ex.dm2->Saidas, QStringLiteral("SP"), [](QWidget *) {}, {});
    // Connected after construction and before show(), since the services are declared when the
    // window appears. A function that returns an empty list still counts as connected.
    janela->definirListaErros([]() -> platform::Result<QStringList> { return QStringList{}; });
    janela->show();
    EXPECT_TRUE(platform::ui::emptyHooks(janela).isEmpty()) << platform::ui::emptyHooks(janela).join(u',').toStdString();
    delete janela;
}

// Both rows carry the mark "02", the one this sales test changes with the argument true. The
// purchases test further down uses false and the mark "01".
TEST_F(LivrosTest, CcasPadronizadosPeloMenu)
{
    for (const char *nota : {"000001", "000002"})
        ExercicioEscrita::linha(ex.dm2->Saidas, {{cp::Dia_Mes, QStringLiteral("01/02")},
                                                 {cp::Nota, QString::fromLatin1(nota)},
                                                 {cp::Jub, QStringLiteral("02")}});
    abrir(Livro::Saidas, {});
    // The change runs from the current record onwards, so the cursor must be on the first row for
    // both to be reached.
    ASSERT_TRUE(ex.dm2->Saidas.first().ok());
    usuario.press(Button::Yes).type(QStringLiteral("0009"));
    janela->AlterarCcas1Click(true);
    EXPECT_EQ(usuario.texts().last(), QStringLiteral("Processo concluído com sucesso."));
    ASSERT_TRUE(ex.dm2->Saidas.first().ok());
    EXPECT_EQ(ex.dm2->Saidas.field(cp::CODCONTA).asString(), QStringLiteral("0009"));
    // The search forward asks for the account to look for; the code just written must be found.
    usuario.type(QStringLiteral("0009"));
    janela->LocalizarAdiante1Click(false);
    EXPECT_EQ(ex.dm2->Saidas.field(cp::CODCONTA).asString(), QStringLiteral("0009"));
}

// O navegador exclui a nota atual sempre com a pergunta da janela base; "Confirma
// exclusão" marcada acrescenta "Excluir registro?", desmarcada a tira. Ctrl+Del, como
// o rodapé diz, exclui do mesmo modo.
TEST_F(LivrosTest, ConfirmaExclusaoAcrescentaASegundaPerguntaECtrlDelPergunta)
{
    const QString base = QStringLiteral("Confirma a exclusão destes dados ?");
    const QString segunda = QStringLiteral("Excluir registro?");
    for (const char *nota : {"000001", "000002", "000003", "000004", "000005"})
        ExercicioEscrita::linha(ex.dm2->Entradas, {{cp::Dia_Mes, QStringLiteral("01/02")}, {cp::Nota, QString::fromLatin1(nota)}});
    abrir(Livro::Entradas, {});
    ASSERT_TRUE(janela->CkBxConfirmaExclusao()->isChecked()) << "marcada ao abrir";
    ASSERT_TRUE(ex.dm2->Entradas.first().ok());
    const auto navegador = [this] {
        QTest::mouseClick(janela->DBNavigator1()->button(fiscal::janelas::TModelForm::Action::Delete), Qt::LeftButton);
    };
    // The window is activated again because the dialogs of the previous case may have taken the
    // activation, and the shortcut is sent to the grid, which must have the focus.
    const auto ctrlDel = [this] {
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
        janela->DBGrid1()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(janela->DBGrid1(), Qt::Key_Delete, Qt::ControlModifier);
    };
    // linhas is the number of rows left after the case, not the number deleted: from five rows,
    // the confirmed cases bring the table to 4, 3, 2 and 1, and the refused ones keep it as it
    // was.
    struct Caso {
        const char *nome;
        bool marcada;
        std::function<void()> excluir;
        std::vector<Button> respostas;
        QStringList perguntas;
        int linhas;
    };
    const Caso casos[] = {
        {"marcada, Não na primeira", true, navegador, {Button::No}, {base}, 5},
        {"marcada, Não na segunda", true, navegador, {Button::Yes, Button::No}, {base, segunda}, 5},
        {"marcada, Sim nas duas", true, navegador, {Button::Yes, Button::Yes}, {base, segunda}, 4},
        {"marcada, Ctrl+Del", true, ctrlDel, {Button::Yes, Button::Yes}, {base, segunda}, 3},
        {"desmarcada, Não", false, navegador, {Button::No}, {base}, 3},
        {"desmarcada, Sim", false, navegador, {Button::Yes}, {base}, 2},
        {"desmarcada, Ctrl+Del", false, ctrlDel, {Button::Yes}, {base}, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A click toggles the box, so it is given only when the present state differs from the one
        // the case wants.
        if (janela->CkBxConfirmaExclusao()->isChecked() != c.marcada)
            QTest::mouseClick(janela->CkBxConfirmaExclusao(), Qt::LeftButton);
        ASSERT_EQ(janela->CkBxConfirmaExclusao()->isChecked(), c.marcada);
        usuario.clearRequests();
        // Exactly the answers the case needs are queued. One left over shows up in pending(), and
        // a question without an answer shows up in unscripted() at the end.
        for (Button b : c.respostas)
            usuario.press(b);
        c.excluir();
        EXPECT_EQ(usuario.texts(), c.perguntas);
        EXPECT_EQ(ex.dm2->Entradas.recordCount(), c.linhas);
        EXPECT_EQ(usuario.pending(), 0);
    }
    EXPECT_TRUE(usuario.unscripted().empty());
}

// "&Pesquisa NF" das entradas: a pesquisa incremental pela chave mais próxima no
// índice de cada campo ("12/0" leva a "12/01"), o ID exato e o ID que não é número;
// com "&Ok" o livro vai à nota escolhida e volta ao índice das datas.
TEST_F(LivrosTest, PesquisaDeEntradasPelaChaveMaisProxima)
{
    const char *linhas[][4] = {{"05/01", "000010", "33.444.555/0001-81", "MG"},
                               {"12/01", "000020", "11.222.333/0001-81", "SP"},
                               {"20/02", "000005", "22.333.444/0001-81", "RJ"}};
    for (const auto &l : linhas)
        ExercicioEscrita::linha(ex.dm2->Entradas, {{cp::Dia_Mes, QString::fromLatin1(l[0])},
                                                   {cp::Nota, QString::fromLatin1(l[1])},
                                                   {cp::CGCCPF, QString::fromLatin1(l[2])},
                                                   {cp::UF, QString::fromLatin1(l[3])}});
    // A second cursor over the same physical table: searching in it does not move the book's
    // current record, which changes only when the choice is confirmed.
    platform::db::Table pesquisa(&ex.sessao);
    pesquisa.setDatabaseName(ex.dm2->Entradas.databaseName());
    pesquisa.setTableName(ex.dm2->Entradas.tableName());
    abrir(Livro::Entradas, {});
    ASSERT_NE(janela->BttnPesquisaNF(), nullptr);
    janela->definirTabelaPesquisa(&pesquisa);
    QStringList achadas;
    qlonglong idEscolhido = 0;
    whenModalShows<fiscal::janelas::TPesquisaEntradas>([&](fiscal::janelas::TPesquisaEntradas *d) {
        EXPECT_TRUE(pesquisa.isActive()) << "a tabela da pesquisa é reaberta";
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        // The index chooses the search field: 0 day and month, 1 number, 2 CNPJ, 3 state, 4 ID.
        // The field is emptied first, and each key typed makes the search advance.
        const auto digitar = [d](int i, const QString &texto) {
            d->Campo(i)->setFocus(Qt::OtherFocusReason);
            d->Campo(i)->clear();
            QTest::keyClicks(d->Campo(i), texto);
        };
        // Among "05/01", "12/01" and "20/02", the first key not below "12/0" is "12/01".
        digitar(0, QStringLiteral("12/0"));
        achadas << pesquisa.field(cp::Dia_Mes).asString();
        // "000005" sorts before "00001", so the nearest key is "000010".
        digitar(1, QStringLiteral("00001"));
        achadas << pesquisa.field(cp::Nota).asString();
        // The CNPJs start with 11, 22 and 33; "2" skips the first and stops at the second.
        digitar(2, QStringLiteral("2"));
        achadas << pesquisa.field(cp::CGCCPF).asString();
        digitar(3, QStringLiteral("RJ"));
        achadas << pesquisa.field(cp::UF).asString();
        // Not a number: the message checked after the dialog closes is raised and the focus must
        // stay in the ID.
        digitar(4, QStringLiteral("x"));
        EXPECT_EQ(d->focusWidget(), d->Campo(4)) << "o foco fica no ID";
        d->Campo(4)->clear();
        // The ID is matched exactly; 2 is the second row inserted, the note "000020".
        QTest::keyClicks(d->Campo(4), QStringLiteral("2"));
        achadas << pesquisa.field(cp::Nota).asString();
        // Kept now because the search table is closed once the dialog ends, while the book's
        // position is compared only afterwards.
        idEscolhido = pesquisa.field(cp::ID).value().toLongLong();
        QTest::mouseClick(d->BttnOk(), Qt::LeftButton);
    });
    QTest::mouseClick(janela->BttnPesquisaNF(), Qt::LeftButton);
    EXPECT_EQ(achadas, (QStringList{QStringLiteral("12/01"), QStringLiteral("000010"),
                                    QStringLiteral("22.333.444/0001-81"), QStringLiteral("RJ"),
                                    QStringLiteral("000020")}));
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Informe um número válido.")});
    // The book must have moved to the same record, compared by ID and then by number, and be back
    // on the index by date.
    EXPECT_EQ(ex.dm2->Entradas.field(cp::ID).value().toLongLong(), idEscolhido);
    EXPECT_EQ(ex.dm2->Entradas.field(cp::Nota).asString(), QStringLiteral("000020"));
    EXPECT_EQ(ex.dm2->Entradas.indexName(), QStringLiteral("DATA INDEX"));
    EXPECT_FALSE(pesquisa.isActive()) << "fechada depois da pesquisa";
}

// Nas entradas a compra à vista é "01": "Alterar CCA's de NF's à prazo" muda só as
// outras, do registro atual em diante.
TEST_F(LivrosTest, CcasDasEntradasAPrazoPelaMarcaDasEntradas)
{
    const char *linhas[][2] = {{"000001", "Fal"}, {"000002", "01"}, {"000003", "Fal"}};
    for (const auto &l : linhas)
        ExercicioEscrita::linha(ex.dm2->Entradas, {{cp::Dia_Mes, QStringLiteral("01/02")},
                                                   {cp::Nota, QString::fromLatin1(l[0])},
                                                   {cp::Jub, QString::fromLatin1(l[1])},
                                                   {cp::CODCONTA, QStringLiteral("0001")}});
    abrir(Livro::Entradas, {});
    ASSERT_TRUE(ex.dm2->Entradas.first().ok());
    // Stands on the second row, so that the first, although not marked "01", is left out for
    // coming before the current one.
    ASSERT_TRUE(ex.dm2->Entradas.next().ok());
    usuario.press(Button::Yes).type(QStringLiteral("0007"));
    janela->AlterarCcas1Click(false);
    QStringList ccas;
    ASSERT_TRUE(ex.dm2->Entradas.first().ok());
    while (!ex.dm2->Entradas.eof()) {
        ccas << ex.dm2->Entradas.field(cp::CODCONTA).asString();
        ASSERT_TRUE(ex.dm2->Entradas.next().ok());
    }
    EXPECT_EQ(ccas, (QStringList{QStringLiteral("0001"), QStringLiteral("0001"), QStringLiteral("0007")}))
        << "a 1 fica (antes do atual), a 2 é à vista";
}

} // namespace
