// As janelas do cadastro de fornecedores e clientes sobre os módulos de dados: a
// conferência do número ao sair do campo, a inclusão, a procura, a alteração com o
// registro do SPED, a exclusão, a pesquisa pelos algarismos do CNPJ e a consulta.
#include "fiscal/cadastros/janelas/cadastrofornecedores.h"

#include "fiscal/cadastros/tests/modulocadastros_fixture.h"
#include "fiscal/tabelas/campos.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// As bibliotecas de fontes guardam caches até o fim do processo.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

namespace c = fiscal::campos;
using fiscal::janelas::TFEdtFornLv;
using platform::ui::Button;

// Base for the window tests: the inherited module supplies dm1() with its tables, and each test
// drives a window by keys and clicks, then reads the outcome from those same tables. The answers
// to dialogs are queued in usuario before the action that raises them.
class CadastroFornecedoresTest : public fiscal::cadastros::testes::ModuloCadastrosFixture {
protected:
    // The window goes first because it works on tables of the module that the base class tears
    // down. Deleting is harmless when a test has already destroyed the window, as the QPointer is
    // then null.
    void TearDown() override
    {
        delete janela.data();
        ModuloCadastrosFixture::TearDown();
    }

    // Hands over pointers to the tables of dm1() rather than copies, so what a window records can
    // be read back at once through dm1().
    fiscal::cadastros::TabelasFornecedor tabelas() { return {&dm1().Fornecedores(), &dm1().Forn_Alt()}; }

    // Opens a new window in janela and waits until it is active, since the focus checks mean
    // nothing in an inactive window. Delete the previous window before calling again: the pointer
    // is overwritten, and TearDown deletes just the last one. An ASSERT that fails here returns
    // from this helper, not from the test that called it.
    void abrir(const QString &numero = {})
    {
        janela = new TFEdtFornLv(nullptr, tabelas());
        // The number is set before the window is shown, so the window opens with it already in the
        // field.
        janela->definirNumero(numero);
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
        ASSERT_TRUE(janela->EdtCGC()->hasFocus());
    }

    // Types the number and leaves by Tab, since it is the loss of focus that runs the check and
    // the search for an existing record. Pending events are processed so that a focus sent back to
    // the field has settled before the test looks.
    void digitarNumeroESair(const char *numero)
    {
        janela->EdtCGC()->clear();
        QTest::keyClicks(janela->EdtCGC(), QString::fromUtf8(numero));
        QTest::keyClick(janela->EdtCGC(), Qt::Key_Tab);
        QApplication::processEvents();
    }

    // Selecting the old text first makes the typing replace it. The focus stays in this field, so
    // whatever the window does on leaving it happens at the next change of focus.
    void digitar(QLineEdit *campo, const char *texto)
    {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClicks(campo, QString::fromUtf8(texto));
    }

    /// Inclui pela janela um participante de SP com `nome`.
    void incluirPelaJanela(const char *numero, const char *nome)
    {
        abrir();
        digitarNumeroESair(numero);
        digitar(janela->EdtRazao(), nome);
        digitar(janela->EdtUF(), "SP");
        janela->BttnOk()->click();
        // A refused recording leaves the window open, so visibility tells success from failure,
        // and the collected dialog texts say why.
        ASSERT_FALSE(janela->isVisible()) << usuario.texts().join(u'|').toStdString();
        delete janela.data();
    }

    // Answers dialogs in the order queued with press and type, and keeps the requests seen. They
    // pile up until clearRequests, so a test that compares the whole list must clear it first or
    // count from its beginning. The name hides the usuario() of the base class.
    platform::ui::ScriptedDialogs usuario;
    // Becomes null by itself when the window is destroyed, which lets tests, helpers and TearDown
    // all delete it without keeping track of who did.
    QPointer<TFEdtFornLv> janela;
};

// Um clique no rótulo "Razão Social" põe o foco no nome.
TEST_F(CadastroFornecedoresTest, CliqueNoRotuloDoNomeFocaONome)
{
    abrir();
    QLabel *rotulo = nullptr;
    for (QLabel *l : janela->findChildren<QLabel *>())
        if (l->text() == u"Razão Social")
            rotulo = l;
    ASSERT_NE(rotulo, nullptr);
    // abrir leaves the focus on the number, so the focus found on the name afterwards can only
    // come from the click.
    ASSERT_FALSE(janela->EdtRazao()->hasFocus());
    QTest::mouseClick(rotulo, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(janela->EdtRazao()->hasFocus());
}

// The length decides the kind of document: 14 digits are checked and formatted as a CNPJ, 11 as a
// CPF. In both cases a wrong check digit keeps the focus in the field.
TEST_F(CadastroFornecedoresTest, NumeroInvalidoPrendeOFocoEOValidoEFormatado)
{
    abrir();
    // Differs from the valid 11222333000181 used below just in the last check digit, 2 instead of
    // 1.
    digitarNumeroESair("11222333000182");
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Cnpj/Mf 11.222.333/0001-82 inválido!")});
    EXPECT_TRUE(janela->EdtCGC()->hasFocus());
    digitarNumeroESair("12345678900");
    EXPECT_EQ(usuario.texts().last(), QStringLiteral("Cpf/Mf 123.456.789-00 inválido!"));
    EXPECT_TRUE(janela->EdtCGC()->hasFocus());

    // The two refusals above are dropped so that an empty list proves the valid number raised no
    // message.
    usuario.clearRequests();
    digitarNumeroESair("11222333000181");
    EXPECT_TRUE(usuario.texts().isEmpty());
    EXPECT_EQ(janela->EdtCGC()->text(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_FALSE(janela->EdtCGC()->hasFocus());
    // The combo shows the code followed by its description; the first two characters are the code
    // that is recorded, and 00 is what a new participant starts with.
    EXPECT_EQ(janela->CmbPorte()->currentText().left(2), QStringLiteral("00"));

    // O cancelamento sai sem conferir nem gravar.
    janela->EdtCGC()->setFocus();
    QTest::keyClicks(janela->EdtCGC(), QStringLiteral("9"));
    // A mouse click, unlike click(), goes through the press that can take the focus from the
    // number field, which by now holds an altered number. Cancelling must work without the check
    // holding the user there.
    QTest::mouseClick(janela->BttnCancelar(), Qt::LeftButton);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(dm1().Fornecedores().recordCount(), 0);
}

// O número que uma nota traz (só os algarismos) é gravado na forma do cadastro, pela
// qual as notas o procuram, também quando o foco sai do campo sem conferi-lo.
TEST_F(CadastroFornecedoresTest, NumeroDoDocumentoGravadoNaFormaDoCadastro)
{
    // The number comes in through definirNumero and is never typed or left by Tab, so recording
    // has to produce the punctuated form itself: 14 digits in, the 18 characters of
    // 11.444.777/0001-61 in the table.
    abrir(QStringLiteral("11444777000161"));
    digitar(janela->EdtRazao(), "Parafusos do Brasil");
    digitar(janela->EdtUF(), "SP");
    janela->BttnOk()->click();
    ASSERT_FALSE(janela->isVisible()) << usuario.texts().join(u'|').toStdString();
    platform::db::Table &forn = dm1().Fornecedores();
    ASSERT_EQ(forn.recordCount(), 1);
    EXPECT_EQ(forn.field(c::CGC).asString(), QStringLiteral("11.444.777/0001-61"));
}

// Takes one record through its whole life. Each stage depends on the one before: the phone and
// name changes need the record included first, and the exclusion message shows the changed name.
TEST_F(CadastroFornecedoresTest, IncluiAchaAlteraComRegistroEApaga)
{
    incluirPelaJanela("11222333000181", "Comercial Alfa");
    platform::db::Table &forn = dm1().Fornecedores();
    ASSERT_EQ(forn.recordCount(), 1);
    EXPECT_EQ(forn.field(c::CGC).asString(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(forn.field(c::FornMEouEPP).asString(), QStringLiteral("00"));

    // Achado pelo número: os campos se enchem e o foco vai ao Ok.
    abrir();
    // Leaving the field is what loads the existing record. The punctuated number is accepted as
    // well as the plain digits used for the inclusion.
    digitarNumeroESair("11.222.333/0001-81");
    EXPECT_EQ(janela->EdtRazao()->text(), QStringLiteral("Comercial Alfa"));
    EXPECT_TRUE(janela->BttnOk()->hasFocus());

    // Só o telefone: grava sem perguntar.
    digitar(janela->EdtTelefone(), "3333-4444");
    janela->BttnOk()->click();
    // Nothing has been cleared since the start of the test, so this also proves that the inclusion
    // and the search ran without a dialog.
    EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(forn.field(c::Tlfn).asString(), QStringLiteral("3333-4444"));
    delete janela.data();

    // O nome: pergunta, confirma a data e registra o nome anterior.
    abrir(QStringLiteral("11.222.333/0001-81"));
    digitarNumeroESair("11.222.333/0001-81");
    digitar(janela->EdtRazao(), "Comercial Beta");
    // Both answers are queued before the click because they are consumed while it runs: Yes to the
    // question, then the date of the change.
    usuario.press(Button::Yes).type(QStringLiteral("05/03/2010"));
    janela->BttnOk()->click();
    // Counts from the start of the test: the question and the date prompt are the first two
    // dialogs, so index 1 below is the prompt.
    ASSERT_EQ(usuario.requests().size(), 2u);
    EXPECT_EQ(usuario.requests()[1].caption, QStringLiteral("Registro 0150 - SPED"));
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(janela->cgcGravado(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(forn.field(c::Razao_Social).asString(), QStringLiteral("Comercial Beta"));
    platform::db::Table &alt = dm1().Forn_Alt();
    ASSERT_EQ(alt.recordCount(), 1);
    // A changed name is logged under field number 03, with the old content kept beside it while
    // the record itself takes the new one.
    EXPECT_EQ(alt.field(c::Nr_Campo).asString(), QStringLiteral("03"));
    EXPECT_EQ(alt.field(c::Cont_Ant).asString(), QStringLiteral("Comercial Alfa"));
    // The typed 05/03/2010 is read day first, so it is 5 March and not 3 May.
    EXPECT_EQ(alt.field(c::Dt_Alt).asDate(), QDate(2010, 3, 5));
    delete janela.data();

    // Apagar a linha atual da grade, depois da confirmação com o nome.
    usuario.clearRequests();
    abrir();
    usuario.press(Button::Yes);
    // No number is typed: the button acts on the current row of the grid, here the sole record,
    // and the name in the question shows which one it took.
    janela->BttnApagar()->click();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Confirma a exclusão deste registro:\rComercial Beta")});
    EXPECT_EQ(forn.recordCount(), 0);
}

// As contas do participante digitadas só com os algarismos ficam na forma do plano,
// a mesma que os lançamentos da integração levam ao diário; a conta não digitada
// fica vazia.
TEST_F(CadastroFornecedoresTest, ContasDigitadasFicamNaFormaDoPlano)
{
    abrir();
    digitarNumeroESair("11222333000181");
    digitar(janela->EdtRazao(), "Comercial Alfa");
    digitar(janela->EdtUF(), "SP");
    // The account field is reached by tab order, not by an accessor: Tab from the UF must land on
    // the supplier account. If the order of the fields changes, the digits go to another control
    // and the comparison below fails.
    QTest::keyClick(janela->EdtUF(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1110016"));
    // Leaves the field after the seven digits. They are grouped three, three and one: 1110016 is
    // recorded as 111.001-6.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    janela->BttnOk()->click();
    ASSERT_FALSE(janela->isVisible()) << usuario.texts().join(u'|').toStdString();
    platform::db::Table &forn = dm1().Fornecedores();
    ASSERT_EQ(forn.recordCount(), 1);
    EXPECT_EQ(forn.field(c::CodCtaForn).asString(), QStringLiteral("111.001-6"));
    // An untouched account must be truly empty, without leftover separators from its format.
    EXPECT_EQ(forn.field(c::CodCtaClie).asString(), QString());
}

// Goes through the refusals one at a time: blank name and UF, a wrong state registration, then an
// impossible date when changing a record. After each the window stays open and the table keeps
// what it had.
TEST_F(CadastroFornecedoresTest, CamposEmBrancoInscricaoEDataInvalidaNaoGravam)
{
    abrir();
    digitarNumeroESair("11222333000181");
    janela->BttnOk()->click();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Existem campos em branco!")});
    digitar(janela->EdtRazao(), "Alfa");
    digitar(janela->EdtUF(), "SP");
    // The valid registration ends in 114; the last digit alone is changed to 115, which is enough
    // to have it refused for SP.
    digitar(janela->EdtIE(), "110.042.490.115");
    janela->BttnOk()->click();
    EXPECT_EQ(usuario.texts().last(), QStringLiteral("Inscrição estadual inválida para SP"));
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(dm1().Fornecedores().recordCount(), 0);
    // The same window is used again: what was typed before the refusal is still there, so
    // correcting this field is enough to record.
    digitar(janela->EdtIE(), "110.042.490.114");
    janela->BttnOk()->click();
    ASSERT_EQ(dm1().Fornecedores().recordCount(), 1);
    delete janela.data();

    abrir(QStringLiteral("11.222.333/0001-81"));
    digitarNumeroESair("11.222.333/0001-81");
    digitar(janela->EdtRazao(), "Gama");
    usuario.clearRequests();
    // The question is accepted, but 31 February does not exist. The change is then dropped as a
    // whole: the name stays Alfa and no row enters the log.
    usuario.press(Button::Yes).type(QStringLiteral("31/02/2010"));
    janela->BttnOk()->click();
    EXPECT_EQ(usuario.texts().last(), QStringLiteral("Data inválida."));
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(dm1().Fornecedores().field(c::Razao_Social).asString(), QStringLiteral("Alfa"));
    EXPECT_EQ(dm1().Forn_Alt().recordCount(), 0);
}

TEST_F(CadastroFornecedoresTest, PesquisaPelosAlgarismosDoCnpj)
{
    incluirPelaJanela("12345678909", "Pessoa");
    incluirPelaJanela("11222333000181", "Alfa");
    // The search window moves the cursor of the table it is given, so the result is read from the
    // current row of Fornecedores and not from the window.
    fiscal::janelas::TPesquisaFornecedor pesquisa(nullptr, dm1().Fornecedores());
    pesquisa.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pesquisa));
    ASSERT_TRUE(dm1().Fornecedores().first());
    pesquisa.EdtCnpj()->setFocus();
    // The caret is put at the start so that the digits fill the field from its first position.
    pesquisa.EdtCnpj()->home(false);
    // Seven digits, without separators, are enough to find 11.222.333/0001-81.
    QTest::keyClicks(pesquisa.EdtCnpj(), QStringLiteral("1122233"));
    EXPECT_EQ(dm1().Fornecedores().field(c::Razao_Social).asString(), QStringLiteral("Alfa"));
    // The previous search left the cursor on Alfa, so this one has to move it to the other record.
    QTest::keyClicks(pesquisa.EdtNome(), QStringLiteral("Pes"));
    EXPECT_EQ(dm1().Fornecedores().field(c::Razao_Social).asString(), QStringLiteral("Pessoa"));
}

TEST_F(CadastroFornecedoresTest, ConsultaContaUnicaEExclusaoDeTodos)
{
    incluirPelaJanela("11222333000181", "Alfa");
    fiscal::janelas::TFornecedor consulta(nullptr, tabelas());
    consulta.show();
    usuario.type(QStringLiteral("111.111-"));
    // True comes back even though the incomplete account is refused, so it is the message, not the
    // return, that shows the refusal.
    ASSERT_TRUE(consulta.ContaUnicaClick(false));
    EXPECT_EQ(usuario.texts().last(), QStringLiteral("A conta deve ser informada com nove dígitos no formato XXX.XXX-X."));
    // The account is typed first and the Yes then confirms writing it to the records.
    usuario.type(QStringLiteral("111.111-1")).press(Button::Yes);
    ASSERT_TRUE(consulta.ContaUnicaClick(false));
    EXPECT_EQ(dm1().Fornecedores().field(c::CodCtaForn).asString(), QStringLiteral("111.111-1"));
    // Cancelling also returns true; the record count is what tells it apart from the confirmed run
    // below.
    usuario.press(Button::Cancel);
    ASSERT_TRUE(consulta.ExcluirTodosClick());
    EXPECT_EQ(dm1().Fornecedores().recordCount(), 1);
    usuario.press(Button::Yes);
    ASSERT_TRUE(consulta.ExcluirTodosClick());
    EXPECT_EQ(dm1().Fornecedores().recordCount(), 0);
}

// A consulta só tem "&Fechar": o Esc fecha como ele, e a conta escolhida no "..." de
// uma coluna fica gravada em vez de ser cancelada.
TEST_F(CadastroFornecedoresTest, ConsultaFechaComEscGravandoAContaDaColuna)
{
    incluirPelaJanela("11222333000181", "Alfa");
    fiscal::janelas::ServicosFornecedor servicos;
    // Stands for the choice the user would make in the account search. The first item of the pair
    // is the account that ends up in the column.
    servicos.pesquisarConta = [](QWidget *) {
        return std::optional<std::pair<QString, QString>>({QStringLiteral("211.001-5"), QStringLiteral("5")});
    };
    QPointer<fiscal::janelas::TFornecedor> consulta = new fiscal::janelas::TFornecedor(nullptr, tabelas(), servicos);
    // Keeps the window alive after Esc, so that its visibility can still be asked.
    consulta->setAttribute(Qt::WA_DeleteOnClose, false);
    consulta->show();
    consulta->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(consulta));
    EXPECT_EQ(consulta->BitBtn2()->text(), QStringLiteral("&Fechar"));
    EXPECT_TRUE(consulta->BitBtn3()->isHidden());
    ASSERT_TRUE(consulta->ContaDaColuna(QString(c::CodCtaForn)));
    usuario.clearRequests();
    QTest::keyClick(consulta->DBGrid1(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
    EXPECT_FALSE(consulta->isVisible());
    // The field would show the chosen account even in a row still being edited. Not editing,
    // together with the search for the record again, shows that it was really written.
    EXPECT_FALSE(dm1().Fornecedores().isEditing());
    ASSERT_TRUE(dm1().Fornecedores().locate(QString(c::CGC), {QStringLiteral("11.222.333/0001-81")}).valueOr(false));
    EXPECT_EQ(dm1().Fornecedores().field(c::CodCtaForn).asString(), QStringLiteral("211.001-5"));
    delete consulta.data();
}

// Incluir uma alteração (Ctrl+Ins) põe o foco na data, que ganha as barras ao digitar.
TEST_F(CadastroFornecedoresTest, RegistroDeAlteracoesIncluiPelaDataComAsBarras)
{
    incluirPelaJanela("11222333000181", "Alfa");
    auto &alt = dm1().Forn_Alt();
    QPointer<fiscal::janelas::TAlteraCadForn> log =
        new fiscal::janelas::TAlteraCadForn(nullptr, dm1().Fornecedores(), alt);
    log->show();
    log->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(log));
    QTest::keyClick(log, Qt::Key_Insert, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_TRUE(alt.isEditing());
    auto *data = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(data, nullptr);
    // A slash follows the day and the month as soon as each has two digits, so 0201 becomes 02/01/
    // with the year still to type.
    QTest::keyClicks(data, QStringLiteral("0201"));
    EXPECT_EQ(data->text(), QStringLiteral("02/01/"));
    ASSERT_TRUE(alt.cancel());
    delete log.data();
}

// Só "&Fechar"; o Esc com uma alteração sendo incluída avisa e não fecha nem desfaz a
// linha; depois de gravada, o Esc fecha.
TEST_F(CadastroFornecedoresTest, RegistroDeAlteracoesFechaPeloEscSoSemLinhaEmDigitacao)
{
    incluirPelaJanela("11222333000181", "Alfa");
    auto &alt = dm1().Forn_Alt();
    QPointer<fiscal::janelas::TAlteraCadForn> log =
        new fiscal::janelas::TAlteraCadForn(nullptr, dm1().Fornecedores(), alt);
    log->setAttribute(Qt::WA_DeleteOnClose, false);
    log->show();
    log->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(log));
    EXPECT_EQ(log->BitBtn2()->text(), QStringLiteral("&Fechar"));
    EXPECT_TRUE(log->BitBtn3()->isHidden());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_TRUE(alt.isEditing());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("02012010"));
    usuario.clearRequests();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(log->isVisible());
    EXPECT_TRUE(alt.isEditing()) << "a linha em digitação fica";
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Primeiramente, salve as alterações realizadas.")});
    // The row is ended here by cancel and in the next test by post; after either one the table is
    // no longer editing and the window agrees to close.
    ASSERT_TRUE(alt.cancel());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(log->isVisible());
    delete log.data();
}

// Checks the refusal through close() itself, with a row appended directly to the table rather than
// by the window's shortcut.
TEST_F(CadastroFornecedoresTest, RegistroDeAlteracoesNaoFechaComLinhaEmDigitacao)
{
    incluirPelaJanela("11222333000181", "Alfa");
    auto &alt = dm1().Forn_Alt();
    QPointer<fiscal::janelas::TAlteraCadForn> log =
        new fiscal::janelas::TAlteraCadForn(nullptr, dm1().Fornecedores(), alt);
    log->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(log));
    ASSERT_TRUE(alt.append());
    EXPECT_EQ(alt.field(c::CNPJ).asString(), QStringLiteral("11.222.333/0001-81")) << "a linha nova é do participante";
    alt.field(c::Nr_Campo).setAsString(QStringLiteral("05"));
    alt.field(c::Dt_Alt).setAsDate(QDate(2010, 1, 2));
    log->close();
    // The window frees itself when it closes, so the pointer is tested before use: a refused close
    // must not have scheduled the deletion.
    ASSERT_FALSE(log.isNull());
    EXPECT_TRUE(log->isVisible());
    EXPECT_EQ(usuario.texts().last(), QStringLiteral("Primeiramente, salve as alterações realizadas."));
    ASSERT_TRUE(alt.post());
    log->close();
    // Deletion on close is deferred to an event, which is delivered here explicitly so that the
    // pointer can be checked without returning to the main loop.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(log.isNull()) << "a janela se libera ao fechar";
    EXPECT_EQ(alt.recordCount(), 1);
}

} // namespace
