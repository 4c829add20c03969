// O cadastro do contabilista (com o diálogo da senha e a pesquisa de município) e o
// cadastro de CFOP (navegador, localizar, grades editáveis), sobre tabelas criadas
// pelo catálogo.
#include "fiscal/pesquisas/janelas/cadastrocfop.h"
#include "fiscal/pesquisas/janelas/cadastrocontador.h"

#include "fiscal/pesquisas/senhacontador.h"
#include "fiscal/shell/estadoprincipal.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using fiscal::janelas::TForm3;
using fiscal::janelas::TForm4;
using fiscal::janelas::TFormCFOP;

// Fixture for tests that drive the registration forms against real table files in a temporary
// folder. Each test puts rows in through a Table, hands that same Table to the form, acts on the
// form and reads the result back through the Table, so form and test share one cursor and one edit
// state.
class CadastrosTeste : public testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no table is created when the
    // folder could not be made.
    void SetUp() override { ASSERT_TRUE(pasta.isValid()); }

    // Creates the file from the catalogue's structure and returns it open and empty. The checks
    // are EXPECT because ASSERT returns without a value and would not compile in a function that
    // returns one. The caller owns the table, which keeps a pointer to sessao and so must go
    // before the fixture does.
    std::unique_ptr<platform::db::Table> tabela(const char *nome)
    {
        const auto *def = fiscal::tabelas::CarregarEstrutura(nome);
        EXPECT_NE(def, nullptr);
        // The folder starts empty, so the file has to exist on disk before open() can find it.
        EXPECT_TRUE(platform::db::TableFile(pasta.path(), QString::fromUtf8(nome))
                        .create(fiscal::tabelas::DefinicaoTabela(*def))
                        .ok());
        auto t = std::make_unique<platform::db::Table>(&sessao);
        t->setDatabaseName(pasta.path());
        t->setTableName(QString::fromUtf8(nome));
        EXPECT_TRUE(t->open().ok());
        return t;
    }

    // Members are destroyed in reverse order: the session goes first and the folder with its files
    // last. Swapping the two would remove the files while the session still exists.
    QTemporaryDir pasta;
    platform::db::Session sessao;
};

// Takes the password from the dialog to the record: a mismatch is refused, a match accepted, and
// the saved field is then tested with the same check function that a login would need, since its
// text is not the password itself.
TEST_F(CadastrosTeste, SenhaDoContabilistaGravadaComoResumo)
{
    auto contador = tabela("CONTADOR.DB");
    // The record exists before the form opens, so the password is added to a contabilista already
    // on file.
    ASSERT_TRUE(contador->append().ok());
    contador->field(QStringLiteral("Nome do Contabilista")).setAsString(QStringLiteral("Ana"));
    ASSERT_TRUE(contador->post().ok());

    // The answer is queued before the dialog appears; one Ok is enough because just the mismatch
    // below should show a message.
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Ok);
    TForm3 janela(nullptr, *contador);
    // isVisibleTo asks whether the button would show if the form did. The form is not shown here,
    // so isVisible() would be false whatever the button's own state.
    EXPECT_FALSE(janela.BitBtn1()->isVisibleTo(&janela)) << "o diálogo da senha segue escondido";
    {
        // The inner scope destroys the dialog before the form saves, and also before its parent,
        // which would otherwise try to delete a stack object.
        TForm4 senha(&janela, *contador, nullptr);
        senha.show();
        senha.Edit1()->setText(QStringLiteral("segredo"));
        // The two texts differ in the last letter, so a comparison of length or of the beginning
        // would not be enough to refuse them.
        senha.Edit2()->setText(QStringLiteral("segredx"));
        // A mismatch is not a failed Status: the call returns ok and the refusal shows in the
        // message, the open dialog and the focus.
        ASSERT_TRUE(senha.Button1Click().ok());
        ASSERT_EQ(dialogos.texts(), QStringList{QStringLiteral("Senha não confirmada corretamente !")});
        EXPECT_TRUE(senha.isVisible());
        // This is the focus widget inside the dialog, which does not depend on the window being
        // active, unlike QApplication::focusWidget().
        EXPECT_EQ(senha.focusWidget(), senha.Edit1());
        // A refused password must leave the record out of edit mode, or a later save could carry a
        // half-done change.
        EXPECT_FALSE(contador->isEditing());

        senha.Edit2()->setText(QStringLiteral("segredo"));
        ASSERT_TRUE(senha.Button1Click().ok());
        EXPECT_EQ(senha.result(), QDialog::Accepted);
    }
    // The dialog has been accepted, but the field is read after the form's own save.
    ASSERT_TRUE(janela.BitBtn2Click().ok());
    const QString gravada = contador->field(QStringLiteral("Senha")).asString();
    EXPECT_NE(gravada, QStringLiteral("segredo"));
    // The stored value is checked by behaviour, not against a fixed text, so the right password
    // must pass and the near miss must fail.
    EXPECT_TRUE(fiscal::pesquisas::ConfereSenhaContador(QStringLiteral("segredo"), gravada));
    EXPECT_FALSE(fiscal::pesquisas::ConfereSenhaContador(QStringLiteral("segredx"), gravada));
}

// The list shows texts such as "2 - Cei" while the field holds just the digit. Index 1 is the
// second item, so "2" is expected in the table. No record is appended first, so the form has to
// cope with an empty table.
TEST_F(CadastrosTeste, TipoDeInscricaoGuardaOAlgarismo)
{
    auto contador = tabela("CONTADOR.DB");
    TForm3 janela(nullptr, *contador);
    janela.show();
    auto *tipo = qobject_cast<QComboBox *>(janela.controle(QStringLiteral("TipoInscr")));
    // The cast gives null when the control is missing or is not a combo box; stopping here avoids
    // using that null below.
    ASSERT_NE(tipo, nullptr);
    tipo->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it to stand for the click.
    emit tipo->activated(1);
    ASSERT_TRUE(janela.BitBtn2Click().ok());
    EXPECT_EQ(contador->field(QStringLiteral("TipoInscr")).asString(), QStringLiteral("2"));
    // A second form on the same table checks the way back, from the stored "2" to the full item
    // text.
    TForm3 outra(nullptr, *contador);
    auto *tipoOutra = qobject_cast<QComboBox *>(outra.controle(QStringLiteral("TipoInscr")));
    EXPECT_EQ(tipoOutra->currentText(), QStringLiteral("2 - Cei"));
}

// Runs the same button twice, first with no choice and then with one, and checks that city and
// code change together or not at all.
TEST_F(CadastrosTeste, PesquisaDeMunicipioGravaCodigoECidadeSoQuandoEscolhida)
{
    auto contador = tabela("CONTADOR.DB");
    ASSERT_TRUE(contador->append().ok());
    contador->field(QStringLiteral("Cidade")).setAsString(QStringLiteral("Santos"));
    contador->field(QStringLiteral("Cod_Mun")).setAsString(QStringLiteral("3548500"));
    ASSERT_TRUE(contador->post().ok());

    // An empty optional means that the search was left without a choice; a filled one carries the
    // code first and the city second.
    std::optional<std::pair<QString, QString>> resposta;
    // The callback replaces the real search window. It captures resposta by reference, so
    // assigning to it later changes what the next click receives, and resposta must outlive the
    // form.
    TForm3 janela(nullptr, *contador, [&](QWidget *) { return resposta; });
    ASSERT_TRUE(janela.BttnPesquisarClick().ok());
    // After the empty answer both fields still hold what was posted above, so the click neither
    // cleared nor half-filled them.
    EXPECT_EQ(contador->field(QStringLiteral("Cidade")).asString(), QStringLiteral("Santos"));
    EXPECT_EQ(contador->field(QStringLiteral("Cod_Mun")).asString(), QStringLiteral("3548500"));

    resposta = std::pair{QStringLiteral("3550308"), QStringLiteral("São Paulo")};
    ASSERT_TRUE(janela.BttnPesquisarClick().ok());
    ASSERT_TRUE(janela.BitBtn2Click().ok());
    EXPECT_EQ(contador->field(QStringLiteral("Cidade")).asString(), QStringLiteral("São Paulo"));
    EXPECT_EQ(contador->field(QStringLiteral("Cod_Mun")).asString(), QStringLiteral("3550308"));
}

// Adds the two CFOP tables that the form shows in its upper and lower grids. The tests rely on
// these starting rows: three codes of four digits in novo and two of three digits in antigo, each
// with the cursor on its first row.
class CadastroCfopTeste : public CadastrosTeste {
protected:
    void SetUp() override
    {
        // The base step comes first because tabela() needs the temporary folder.
        CadastrosTeste::SetUp();
        novo = tabela("NOVOCFOP.DB");
        antigo = tabela("CFOP.DB");
        for (const char *codigo : {"1102", "5102", "5405"}) {
            ASSERT_TRUE(novo->append().ok());
            novo->field(QStringLiteral("CFOP")).setAsString(QString::fromUtf8(codigo));
            ASSERT_TRUE(novo->post().ok());
        }
        for (const char *codigo : {"112", "512"}) {
            ASSERT_TRUE(antigo->append().ok());
            antigo->field(QStringLiteral("CFOP")).setAsString(QString::fromUtf8(codigo));
            ASSERT_TRUE(antigo->post().ok());
        }
        // Appending leaves the cursor on the last row added. Going back to the first makes 1102
        // and 112 the starting point, which the tests that expect no movement depend on.
        ASSERT_TRUE(novo->first().ok());
        ASSERT_TRUE(antigo->first().ok());
    }
    // Reads the code under the cursor of the upper table, which shows whether a search moved it.
    QString atual() { return novo->field(QStringLiteral("CFOP")).asString(); }

    // As members of the derived class these are destroyed before the base's session, to which they
    // point.
    std::unique_ptr<platform::db::Table> novo, antigo;
    fiscal::shell::EstadoPrincipal estado;
};

// The search callback returns nothing: it leaves the code in estado.CFOPPesquisado and the form
// reads it from there. Starting at 1102, finding 5405 means moving two rows.
TEST_F(CadastroCfopTeste, LocalizarLevaAoCodigoPesquisado)
{
    TFormCFOP janela(nullptr, *novo, *antigo, estado, [&](QWidget *) { estado.CFOPPesquisado = QStringLiteral("5405"); });
    ASSERT_TRUE(janela.BttnLocalizarClick().ok());
    EXPECT_EQ(atual(), QStringLiteral("5405"));
}

TEST_F(CadastroCfopTeste, LocalizarCanceladoOuComPontoNaoMove)
{
    estado.CFOPPesquisado = QStringLiteral("5102");  // resto de uma pesquisa anterior
    QString resposta;
    // The callback overwrites the leftover 5102 with resposta, which is empty on the first click,
    // as after a cancelled search. The cursor must then stay at 1102.
    TFormCFOP janela(nullptr, *novo, *antigo, estado, [&](QWidget *) { estado.CFOPPesquisado = resposta; });
    ASSERT_TRUE(janela.BttnLocalizarClick().ok());
    EXPECT_EQ(atual(), QStringLiteral("1102"));
    // A dotted code is the form used for years up to 2002 and matches no code in the new table, so
    // the second click must not move the cursor either.
    resposta = QStringLiteral("5.10");
    ASSERT_TRUE(janela.BttnLocalizarClick().ok());
    EXPECT_EQ(atual(), QStringLiteral("1102"));
}

// The navigator has one set of buttons for two tables, and conjunto() tells which one they act on.
// Entering a grid switches it, so a deletion must hit the table of the grid entered last.
TEST_F(CadastroCfopTeste, NavegadorSegueAGradeComFoco)
{
    TFormCFOP janela(nullptr, *novo, *antigo, estado);
    // Só as duas grades no corpo: nenhuma área vazia tira delas o espaço.
    EXPECT_TRUE(janela.ScrollBox1()->isHidden());
    EXPECT_EQ(janela.conjunto(), novo.get());
    // The enter handler is called directly, since the form is not shown and cannot receive real
    // focus.
    janela.DBGrid2Enter();
    EXPECT_EQ(janela.conjunto(), antigo.get());
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Yes);
    ASSERT_TRUE(janela.acaoRegistro(TFormCFOP::Action::Delete).ok());
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Confirma a exclusão destes dados ?")});
    // Row 112 is gone, so antigo falls from 2 to 1 while novo keeps its 3; deleting from the wrong
    // table would change the other count.
    EXPECT_EQ(antigo->recordCount(), 1);
    EXPECT_EQ(novo->recordCount(), 3);
    janela.DBGrid1Enter();
    EXPECT_EQ(janela.conjunto(), novo.get());
}

// Walks the grid's columns and compares titles, pick lists and buttons with the expected lists.
// The comparison includes order, so moving a column fails the test too.
TEST_F(CadastroCfopTeste, GradesEditaveisComAsColunasDoCadastro)
{
    TFormCFOP janela(nullptr, *novo, *antigo, estado);
    ASSERT_FALSE(janela.DBGrid1()->isReadOnly());
    ASSERT_FALSE(janela.DBGrid2()->isReadOnly());
    const platform::ui::DatasetModel *modelo = janela.DBGrid1()->datasetModel();
    QStringList titulos, comLista, comBotao;
    for (int c = 0; c < modelo->columnCount(); ++c) {
        titulos << modelo->headerData(c, Qt::Horizontal).toString();
        if (!modelo->column(c).pickList.isEmpty())
            comLista << modelo->column(c).field;
        if (modelo->column(c).button)
            comBotao << modelo->column(c).field;
    }
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("CFOP"), QStringLiteral("Descrição"), QStringLiteral("Fat."),
                                    QStringLiteral("Dev. Fat."), QStringLiteral("Compra"),
                                    QStringLiteral("Dev. Compra"), QStringLiteral("Anexo SN")}));
    EXPECT_EQ(comLista, (QStringList{QStringLiteral("CfTotFat"), QStringLiteral("CfTotDevFat"),
                                     QStringLiteral("CfTotCmpr"), QStringLiteral("CfTotDevCmpr")}));
    EXPECT_EQ(comBotao, QStringList{QStringLiteral("SN_CodAnexo")});
}

// Picks a value in a cell's list and follows it into the table: the item reads "S= Sim", but the
// field receives just "S".
TEST_F(CadastroCfopTeste, EscolherSimEmFatGuardaS)
{
    TFormCFOP janela(nullptr, *novo, *antigo, estado);
    janela.show();
    platform::ui::DbGrid *grade = janela.DBGrid1();
    // Rows are 1102, 5102 and 5405 and column 2 is "Fat.", so index (1, 2) is the CfTotFat field
    // of 5102.
    const QModelIndex fat = grade->model()->index(1, 2);
    grade->setFocus();
    grade->setCurrentIndex(fat);
    grade->edit(fat);
    auto *lista = qobject_cast<QComboBox *>(grade->cellEditor());
    ASSERT_NE(lista, nullptr);
    const int sim = lista->findText(QStringLiteral("S= Sim"));
    ASSERT_GE(sim, 0);
    EXPECT_GE(lista->findText(QStringLiteral("N= Não")), 0);
    lista->setCurrentIndex(sim);
    // As with any combo box, activated is not emitted by setCurrentIndex, so the choice is
    // signalled by hand.
    emit lista->activated(sim);
    ASSERT_TRUE(janela.acaoRegistro(TFormCFOP::Action::Post).ok());
    // The row is found again by its code, so the check does not depend on where the cursor is
    // after posting.
    ASSERT_TRUE(novo->locate(QStringLiteral("CFOP"), {QStringLiteral("5102")}).value());
    EXPECT_EQ(novo->field(QStringLiteral("CfTotFat")).asString(), QStringLiteral("S"));
}

// Types into the lower grid and saves through the navigator, which works just if the focus has
// already moved conjunto() to the old table.
TEST_F(CadastroCfopTeste, DescricaoDigitadaNaGradeDeBaixoEGravada)
{
    TFormCFOP janela(nullptr, *novo, *antigo, estado);
    janela.show();
    platform::ui::DbGrid *grade = janela.DBGrid2();
    const QModelIndex descricao = grade->model()->index(0, 1);
    grade->setFocus();
    // Lets pending focus events be handled before conjunto() is checked.
    QApplication::processEvents();
    EXPECT_EQ(janela.conjunto(), antigo.get()) << "o foco na grade de baixo leva o navegador";
    grade->setCurrentIndex(descricao);
    grade->edit(descricao);
    auto *texto = qobject_cast<QLineEdit *>(grade->cellEditor());
    ASSERT_NE(texto, nullptr);
    // With the text selected, typing replaces what the cell had instead of adding to it.
    texto->selectAll();
    QTest::keyClicks(texto, QStringLiteral("Compra para revenda"));
    EXPECT_TRUE(antigo->isEditing()) << "digitar põe a linha em edição";
    ASSERT_TRUE(janela.acaoRegistro(TFormCFOP::Action::Post).ok());
    ASSERT_TRUE(antigo->first().ok());
    EXPECT_EQ(antigo->field(QStringLiteral("Descrição")).asString(), QStringLiteral("Compra para revenda"));
}

// The keyboard route to deletion must ask the same question as the navigator and act on the grid
// that has the focus.
TEST_F(CadastroCfopTeste, CtrlDelNaGradeDeBaixoPerguntaEApagaOCodigoAntigo)
{
    TFormCFOP janela(nullptr, *novo, *antigo, estado);
    janela.show();
    janela.activateWindow();
    // Focus and keys act as in real use just when the window is active, so the test waits for that
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    platform::ui::DbGrid *grade = janela.DBGrid2();
    grade->setFocus();
    grade->setCurrentIndex(grade->model()->index(0, 0));
    QApplication::processEvents();
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Yes);
    QTest::keyClick(grade, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Confirma a exclusão destes dados ?")});
    EXPECT_EQ(antigo->recordCount(), 1);
    // With 112 deleted, the cursor rests on the row that remains.
    EXPECT_EQ(antigo->field(QStringLiteral("CFOP")).asString(), QStringLiteral("512"));
    EXPECT_EQ(novo->recordCount(), 3);
}

// Digita como o usuário: cada tecla vai a quem tem o foco naquele momento.
void digitarNoFoco(const QString &texto)
{
    // The focus is looked up again for each character because the first key can open a cell editor
    // that takes the focus from the grid. Sending the whole text to the first widget would miss
    // that move.
    for (const QChar c : texto) {
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QApplication::processEvents();
    }
}

// Depois do "+" do navegador o foco está na linha nova: o que se digita vira o código
// do CFOP, e não vai aos botões (que fechavam a janela gravando um CFOP sem código).
TEST_F(CadastroCfopTeste, MaisDoNavegadorLevaOFocoALinhaNova)
{
    // QPointer turns null if the form is destroyed earlier, and the delete at the end then does
    // nothing.
    QPointer<TFormCFOP> janela = new TFormCFOP(nullptr, *novo, *antigo, estado);
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    // The focus starts on the OK button on purpose: if Insert did not move it, the digits typed
    // below would go to that button.
    janela->BitBtn2()->setFocus();
    // Clicks the navigator's real button instead of calling acaoRegistro, so the focus change
    // caused by the mouse is part of the test.
    QTest::mouseClick(janela->DBNavigator1()->button(TFormCFOP::Action::Insert), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(novo->state(), platform::db::DatasetState::Insert);
    ASSERT_EQ(QApplication::focusWidget(), janela->DBGrid1());
    EXPECT_EQ(janela->DBGrid1()->currentIndex().column(), 0);
    digitarNoFoco(QStringLiteral("5949"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(janela->BitBtn2Click().ok());
    // Three starting rows plus 5949 make 4.
    EXPECT_EQ(novo->recordCount(), 4);
    EXPECT_TRUE(novo->locate(QStringLiteral("CFOP"), {QStringLiteral("5949")}).value());
    delete janela.data();
}

// Uma linha nova sem código nunca é gravada: sem nada digitado o "OK" só fecha; com a
// descrição digitada e o código em branco, a gravação é recusada e a linha fica.
TEST_F(CadastroCfopTeste, LinhaNovaSemCodigoNuncaEGravada)
{
    {
        QPointer<TFormCFOP> janela = new TFormCFOP(nullptr, *novo, *antigo, estado);
        ASSERT_TRUE(janela->acaoRegistro(TFormCFOP::Action::Insert).ok());
        // Saving with nothing typed succeeds and drops the new row, so the count stays at 3 and
        // the table leaves edit mode.
        ASSERT_TRUE(janela->BitBtn2Click().ok());
        EXPECT_EQ(novo->recordCount(), 3);
        EXPECT_FALSE(novo->isEditing());
        delete janela.data();
    }
    QPointer<TFormCFOP> janela = new TFormCFOP(nullptr, *novo, *antigo, estado);
    ASSERT_TRUE(janela->acaoRegistro(TFormCFOP::Action::Insert).ok());
    // Writes straight to the field, which is enough to make the row count as filled in without
    // going through the grid.
    novo->field(QStringLiteral("Descrição")).setAsString(QStringLiteral("Outra saída"));
    // The refusal comes back in the Status, with the message for the user, instead of through a
    // dialog.
    const platform::Status gravou = janela->BitBtn2Click();
    ASSERT_FALSE(gravou.ok());
    EXPECT_EQ(gravou.error().message, QStringLiteral("O campo \"CFOP\" deve ser preenchido."));
    // The row is still being inserted, so what was typed is kept and the code can be added.
    EXPECT_EQ(novo->state(), platform::db::DatasetState::Insert);
    EXPECT_EQ(novo->recordCount(), 3);
    // Discards the pending row so that the form and the table are not destroyed in the middle of
    // an insertion.
    ASSERT_TRUE(novo->cancel().ok());
    delete janela.data();
}

} // namespace
