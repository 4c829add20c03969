// As janelas de lançamento dos livros, dirigidas pelo teclado: uma nota de saída e
// uma de entrada digitadas, conferidas e gravadas, com a próxima nota começada; as
// recusas ao sair do dia/mês, do CFOP e do participante com o foco que fica; a
// pergunta do ICMS que não fecha; o "Não" à gravação que fecha sem gravar; a
// microempresa e a redução de base escolhida no diálogo.
#include "fiscal/escrita/janelas/lancalivro.h"
#include "fiscal/escrita/comandoslivros.h"
#include "fiscal/dados/tdm3.h"
#include "fiscal/escrita/janelas/dialogoslivro.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/navigator.h"
#include <QToolButton>
#include "fiscal/escrita/janelas/outrasinformacoes.h"
#include "platform/ui/tests/modaldriver.h"
#include "fiscal/cadastros/janelas/escolhas.h"
#include <QTreeWidget>

#include "fiscal/escrita/tests/escrita_fixture.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QClipboard>
#include <QComboBox>
#include <QTabWidget>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// As caches da configuração de fontes vivem até o fim do programa; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using namespace fiscal::escrita;
using fiscal::janelas::ServicosLancamento;
using fiscal::janelas::TLancaEntrada;
using fiscal::janelas::TLancaLivro;
using fiscal::janelas::TLancaSaida;
using platform::ui::Button;
namespace cp = fiscal::campos;
using fiscal::escrita::testes::ExercicioEscrita;

// Shared fixture for driving the entry windows. The tests send real key and mouse events to the
// window and then read the result from the table row behind it, so typing, exit checks and data
// binding are exercised together. Questions raised on the way are answered by the scripted
// dialogs, which also keep the message texts. Helpers that contain ASSERT return from the helper
// alone when they fail; the test body goes on.
class LancaLivroTest : public testing::Test {
protected:
    void SetUp() override { ex.iniciar(); }
    // The window has no parent, so it is deleted here, before the fixture's tables that it is
    // bound to. A test may already have deleted it: the QPointer then reads as null and deleting
    // null does nothing, so both cases end the same way.
    void TearDown() override { delete janela.data(); }

    // Opens the entry window of one book on a freshly inserted row, as for a new note. Services
    // and company settings must be ready before the call, because the window receives them in its
    // constructor. Because the insert must succeed, a test that calls this twice for the same book
    // first cancels or posts the earlier row.
    void abrir(Livro livro, ServicosLancamento servicos = {})
    {
        platform::db::Table &t = livro == Livro::Saidas ? ex.dm2->Saidas : ex.dm2->Entradas;
        // The row goes into Insert before the window exists, so the window finds an editable row
        // as soon as it binds its fields.
        ASSERT_TRUE(t.insert().ok());
        if (livro == Livro::Saidas)
            janela = new TLancaSaida(nullptr, ex.conjuntos(livro), std::move(servicos));
        else
            janela = new TLancaEntrada(nullptr, ex.conjuntos(livro), std::move(servicos));
        janela->show();
        janela->activateWindow();
        // Waiting for activation matters because QApplication::focusWidget is null while no window
        // of the application is active; the focus checks in the helpers would then fail for a
        // reason unrelated to the window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    }

    // The cast gives null for a field shown in another kind of control, such as a check box.
    // seguir and colar use the result directly, so they must be called with fields that have a
    // line edit.
    QLineEdit *edit(const QString &campo) { return qobject_cast<QLineEdit *>(janela->controle(campo)); }
    QWidget *foco() { return QApplication::focusWidget(); }
    platform::db::Table &saidas() { return ex.dm2->Saidas; }
    platform::db::Table &entradas() { return ex.dm2->Entradas; }

    /// O usuário, no campo `campo` (onde o foco deve estar), digita por cima e sai com Tab.
    void seguir(const QString &campo, const QString &texto)
    {
        // Pending events are delivered first, so a focus change still waiting in the queue from
        // the previous field is done before the focus is compared.
        QApplication::processEvents();
        // This check makes a chain of seguir calls a test of the focus order as well: the Tab of
        // the previous call must have landed on this field. It also proves a refusal, since a
        // second seguir on the same field passes this point only if the focus stayed there.
        ASSERT_EQ(foco(), janela->controle(campo)) << "foco fora de " << campo.toStdString() << ": "
                                                   << (foco() ? foco()->objectName().toStdString() : "nenhum");
        QLineEdit *e = edit(campo);
        e->selectAll();
        // The selection is removed with its own key press, because typing an empty text sends no
        // key at all. Without Delete, seguir(campo, QString()) would leave the old content in
        // place instead of emptying the field.
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texto);
        // Leaving with Tab is what triggers the window's exit checks, so messages and derived
        // values appear during this key press. An answer to an expected question has to be queued
        // in usuario before seguir is called.
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }
    /// Sai do campo atual com Tab, sem digitar.
    void passar()
    {
        QApplication::processEvents();
        // The key goes to whatever has the focus, with no check of which field that is. A run of
        // passar calls therefore counts tab stops; a new stop in the window shifts it, and the
        // next seguir is where the mismatch shows.
        QTest::keyClick(foco(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    /// Cola `texto` no campo `campo`, como o Ctrl+V do usuário, e sai com Tab.
    void colar(const QString &campo, const QString &texto)
    {
        // Pasting delivers the text in one piece, so the aid that adds the slash while digits are
        // typed does not complete it: typed 1503 becomes 15/03, but pasted 3101 stays at four
        // characters. This is how the tests reach the length and separator refusals of the
        // day/month field.
        QLineEdit *e = edit(campo);
        e->selectAll();
        QApplication::clipboard()->setText(texto);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }

    /// Uma saída digitada na ordem dos campos até o valor contábil.
    void digitarSaida(const char *nota, const char *valor = "1000")
    {
        // The sequence follows the tab order of the sales window and ends by leaving the
        // accounting value, so the focus is then on the ICMS base, where callers continue with
        // seguir. The note number may be short: 123 is stored as 000123.
        seguir(cp::Dia_Mes, QStringLiteral("1503"));
        passar();  // a espécie das preferências
        passar();  // o modelo
        passar();  // a subsérie
        seguir(cp::Nota, QString::fromLatin1(nota));
        passar();  // a faixa
        // The state is entered before the CFOP because the code is checked against it. SP goes
        // with 5102 without a question, while 6102 for the same state makes the window ask whether
        // to continue.
        seguir(cp::UF, QStringLiteral("SP"));
        seguir(cp::CFOP, QStringLiteral("5102"));
        passar();  // o CCA
        passar();  // as observações
        seguir(cp::CGCCPF, QStringLiteral("11222333000181"));
        passar();  // "Lança como"
        seguir(cp::Valor_Contabil, QString::fromLatin1(valor));
    }

    ExercicioEscrita ex;
    // Stands in for the user in message boxes. press queues the answers in the order in which the
    // boxes will ask for them, texts lists what was shown, and clearRequests empties that list so
    // that the next comparison sees the new messages alone.
    platform::ui::ScriptedDialogs usuario;
    // A guarded pointer, because several tests delete the window halfway and open another. It
    // turns null by itself when the window is destroyed, which keeps the deletion in TearDown
    // correct.
    QPointer<TLancaLivro> janela;
};

// Follows one sale from the first key to the stored record. It checks the values the window fills
// in by itself, then the saving question, the state of the note started next, and finally that
// closing drops this second note and leaves the first one in the file.
TEST_F(LancaLivroTest, SaidaDigitadaGravadaEAProximaComeca)
{
    abrir(Livro::Saidas);
    digitarSaida("123");
    EXPECT_EQ(saidas().field(cp::Dia_Mes).asString(), QStringLiteral("15/03")) << "o auxílio pôs a barra";
    EXPECT_EQ(saidas().field(cp::Especie).asString(), QStringLiteral("NF")) << "a espécie das preferências";
    EXPECT_EQ(saidas().field(cp::Serie).asString(), QStringLiteral("01"));
    EXPECT_EQ(saidas().field(cp::Nota).asString(), QStringLiteral("000123"));
    EXPECT_EQ(saidas().field(cp::CGCCPF).asString(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(saidas().field(cp::Razao_Social).asString(), QStringLiteral("CLIENTE PAULISTA LTDA"));
    EXPECT_EQ(saidas().field(cp::No_de_Ordem_do_Lancamento).asString(), QStringLiteral("1"));
    // Nobody has typed a base yet: on leaving the accounting value of 1000, the window proposes
    // the same amount as the ICMS base.
    EXPECT_EQ(saidas().field(cp::Base_de_Calculo_do_ICMS).asCurrency(), *Moeda::parse("1000"));
    seguir(cp::Base_de_Calculo_do_ICMS, QStringLiteral("1000"));
    EXPECT_EQ(saidas().field(cp::Aliquota_do_ICMS).asFloat(), 18.0);
    passar();  // a base do diferencial
    // The rate 12 replaces the suggested 18, and leaving the field computes the tax again from the
    // base: 1000 at 12 % gives 120.
    seguir(cp::Aliquota_do_ICMS, QStringLiteral("12"));
    EXPECT_EQ(saidas().field(cp::ICMS).asCurrency(), *Moeda::parse("120"));
    EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();

    // The answer is queued before the click, because the question opens and must be answered while
    // the click is still being handled.
    usuario.press(Button::Yes);
    QTest::mouseClick(janela->BttnLancamento(), Qt::LeftButton);
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::DesejaGravar()});
    // Insert after a successful save means that the window has already begun the next note. Its
    // number is the previous one plus one with the zeros kept, 000123 to 000124, and the focus
    // goes back to the day/month.
    EXPECT_EQ(saidas().state(), platform::db::DatasetState::Insert);
    EXPECT_EQ(saidas().field(cp::Nota).asString(), QStringLiteral("000124"));
    EXPECT_EQ(janela->Soma(0)->text(), QStringLiteral("1000")) << "número simples, sem milhar nem casas fixas";
    EXPECT_EQ(janela->Soma(4)->text(), QStringLiteral("1000"));
    // The group title keeps the identity of the note just saved. The year 2010 was not typed, as
    // the field holds just 15/03; the window completes the date, and the Data field checked at the
    // end holds the same 15/03/2010.
    EXPECT_TRUE(janela->GrupoMesmaNota()->title().contains(QStringLiteral("N.F. Nº 000123 Data: 15/03/2010")))
        << janela->GrupoMesmaNota()->title().toStdString();
    QApplication::processEvents();
    EXPECT_EQ(foco(), janela->controle(cp::Dia_Mes));

    // A segunda linha da mesma nota: a memória repete o dia e a sequência é 2.
    passar();
    EXPECT_EQ(saidas().field(cp::Dia_Mes).asString(), QStringLiteral("15/03"));

    // Fechar descarta a nota começada; a gravada fica.
    QTest::mouseClick(janela->BttnFechar(), Qt::LeftButton);
    EXPECT_FALSE(janela->isVisible());
    // Browse shows that the unfinished insert was cancelled. The count of one therefore refers to
    // the posted note, and first() positions the table on it before its fields are read.
    EXPECT_EQ(saidas().state(), platform::db::DatasetState::Browse);
    EXPECT_EQ(saidas().recordCount(), 1);
    ASSERT_TRUE(saidas().first().ok());
    EXPECT_EQ(saidas().field(cp::Data).asDate(), QDate(2010, 3, 15));
    EXPECT_EQ(saidas().field(cp::ICMS).asCurrency(), *Moeda::parse("120"));
}

// "Fixar dados da última NF": a nota seguinte a uma cancelada recebe da memória o dia
// e o resto, mas nunca o cancelamento ("CANCELADA" nas observações, que o SINTEGRA lê
// como nota cancelada).
TEST_F(LancaLivroTest, NotaSeguinteAUmaCanceladaNaoLevaOCancelamento)
{
    abrir(Livro::Saidas);
    digitarSaida("123");
    seguir(cp::Base_de_Calculo_do_ICMS, QStringLiteral("1000"));
    passar();  // a base do diferencial
    seguir(cp::Aliquota_do_ICMS, QStringLiteral("18"));
    QCheckBox *cancelada = nullptr;
    // The check box is looked up by its caption, mnemonic included, so changing the caption
    // requires a change here. The assertion after the loop stops the test before a null pointer is
    // clicked.
    for (QCheckBox *c : janela->findChildren<QCheckBox *>())
        if (c->text() == u"&NF canc.")
            cancelada = c;
    ASSERT_NE(cancelada, nullptr);
    QTest::mouseClick(cancelada, Qt::LeftButton);
    // Ticking the box changes more than the flag: it also writes CANCELADA into the observations.
    // That is why both fields have to be checked on the following note, and not the check box
    // alone.
    EXPECT_EQ(saidas().field(cp::Observacoes).asString(), QStringLiteral("CANCELADA"));
    usuario.press(Button::Yes);
    QTest::mouseClick(janela->BttnLancamento(), Qt::LeftButton);
    ASSERT_EQ(saidas().state(), platform::db::DatasetState::Insert);
    // A nota seguinte: o dia vem da memória; as observações ficam vazias e a nota não
    // está cancelada.
    passar();
    EXPECT_EQ(saidas().field(cp::Dia_Mes).asString(), QStringLiteral("15/03"));
    // The observations field is entered before it is read, so a value that the window brings in on
    // entry would already be there. Both the control and the row are compared, since either one
    // could keep the old text.
    edit(cp::Observacoes)->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(edit(cp::Observacoes)->text(), QString());
    EXPECT_EQ(saidas().field(cp::Observacoes).asString(), QString());
    // Compared as different from S instead of equal to one fixed value, because an empty field
    // also means that the note is not cancelled.
    EXPECT_NE(saidas().field(cp::NFCanc).asString(), QStringLiteral("S"));
    EXPECT_FALSE(cancelada->isChecked());
}

// Goes through three refusals of the day/month in turn: the length, the separator and the month.
// The texts 3101, 31-01 and 3113 each fail a different one, so each message identifies the check
// that produced it. After a refusal the focus is still in the field and the next attempt starts
// from there.
TEST_F(LancaLivroTest, DiaMesRecusadoFicaNoCampo)
{
    abrir(Livro::Saidas);
    colar(cp::Dia_Mes, QStringLiteral("3101"));
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::DiaMesCincoCaracteres()});
    EXPECT_EQ(foco(), janela->controle(cp::Dia_Mes));
    usuario.clearRequests();
    // This text has the required five characters, so the length check lets it pass and the dash is
    // what gets refused.
    colar(cp::Dia_Mes, QStringLiteral("31-01"));
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::SeparadorDiaMes()});
    usuario.clearRequests();
    // Typed this time, so the aid adds the slash and the text becomes 31/13. Length and separator
    // are then right, and the month 13 is what remains to be refused. seguir also confirms that
    // the focus stayed after the previous refusal.
    seguir(cp::Dia_Mes, QStringLiteral("3113"));
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::MesInvalido()});
    EXPECT_EQ(foco(), janela->controle(cp::Dia_Mes));
    // Para o "&Fechar" nada é conferido.
    usuario.clearRequests();
    QTest::mouseClick(janela->BttnFechar(), Qt::LeftButton);
    EXPECT_TRUE(usuario.texts().isEmpty());
    EXPECT_FALSE(janela->isVisible());
}

// Four codes show the four outcomes of leaving the CFOP in a sale to SP. 6102 brings a question,
// 1102 is refused in silence, 5999 is refused with a message, and 6102 answered with Yes goes
// through. The first three leave the focus on the field, which the next seguir relies on.
TEST_F(LancaLivroTest, CfopDeOutroEstadoPerguntaENaoVolta)
{
    abrir(Livro::Saidas);
    seguir(cp::Dia_Mes, QStringLiteral("1503"));
    passar();
    passar();
    passar();
    seguir(cp::Nota, QStringLiteral("1"));
    passar();
    seguir(cp::UF, QStringLiteral("SP"));
    usuario.press(Button::No);
    seguir(cp::CFOP, QStringLiteral("6102"));
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::CfopInvalidoContinua()});
    EXPECT_EQ(foco(), janela->controle(cp::CFOP));
    usuario.clearRequests();
    seguir(cp::CFOP, QStringLiteral("1102"));
    EXPECT_TRUE(usuario.texts().isEmpty()) << "código de entrada nas saídas: o foco volta sem mensagem";
    EXPECT_EQ(foco(), janela->controle(cp::CFOP));
    // The leading 5 agrees with a sale inside the state, so neither the state question nor the
    // silent refusal of purchase codes applies. The code is then looked up and reported as not
    // existing.
    seguir(cp::CFOP, QStringLiteral("5999"));
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::CfopInexistente()});
    EXPECT_EQ(foco(), janela->controle(cp::CFOP));
    usuario.clearRequests();
    // The same code that was held back by No is accepted with Yes: the question is a warning that
    // the user may override, unlike the refusals of 1102 and 5999.
    usuario.press(Button::Yes);
    seguir(cp::CFOP, QStringLiteral("6102"));
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::CfopInvalidoContinua()});
    EXPECT_EQ(foco(), janela->controle(cp::CODCONTA)) << "o subitem fica desligado";
}

// Nos exercícios até 2002, deixada a base do ICMS de uma saída com CFOP 5.91 ou 6.91,
// o foco vai à base do diferencial de alíquotas, também quando o usuário clicou em
// outro campo; com os outros códigos ele fica onde o usuário o pôs.
TEST_F(LancaLivroTest, Ate2002OsCfop91LevamABaseDoDiferencial)
{
    // The year is changed before abrir, since the window is built from the data sets that the
    // fixture hands out at that moment.
    ex.exercicio = QStringLiteral("2002");
    // The old code table is filled without the dot, as 591, while the user types 5.91 in the
    // window. The lookup has to bridge the two forms, and the final check that no message appeared
    // would fail if it did not.
    for (const char *c : {"591", "691", "512"})
        ExercicioEscrita::linha(ex.cfopAntigo, {{cp::CFOP, QString::fromLatin1(c)}});
    struct Caso {
        const char *cfop, *uf;
        bool diferencial;
    };
    // The state is chosen to suit the code: 6.91 is paired with RJ and the codes beginning with 5
    // with SP. The question about a code from another state therefore does not interfere, and the
    // sole difference under test is whether the code ends in 91.
    for (const Caso &caso : {Caso{"5.91", "SP", true}, Caso{"6.91", "RJ", true}, Caso{"5.12", "SP", false}}) {
        SCOPED_TRACE(caso.cfop);
        abrir(Livro::Saidas);
        seguir(cp::Dia_Mes, QStringLiteral("1503"));
        passar();  // a espécie
        passar();  // o modelo
        passar();  // a subsérie
        seguir(cp::Nota, QStringLiteral("1"));
        passar();  // a faixa
        seguir(cp::UF, QString::fromLatin1(caso.uf));
        seguir(cp::CFOP, QString::fromLatin1(caso.cfop));
        passar();  // o CCA
        passar();  // as observações
        passar();  // o participante
        passar();  // "Lança como"
        seguir(cp::Valor_Contabil, QStringLiteral("1000"));
        ASSERT_EQ(foco(), janela->controle(cp::Base_de_Calculo_do_ICMS));
        // seguir is not used here, because it would leave with Tab. The point is to leave the base
        // by clicking on another field, so the text is typed without the final key.
        edit(cp::Base_de_Calculo_do_ICMS)->selectAll();
        QTest::keyClicks(edit(cp::Base_de_Calculo_do_ICMS), QStringLiteral("1000"));
        QTest::mouseClick(edit(cp::Aliquota_do_ICMS), Qt::LeftButton);
        // A conferência da saída e o foco que ela manda.
        QWidget *esperado = janela->controle(caso.diferencial ? cp::BC_Dif_de_Aliquotas : cp::Aliquota_do_ICMS);
        (void)QTest::qWaitFor([&] { return foco() == esperado; }, windowtest::waitLimitMs());
        EXPECT_EQ(foco(), esperado)
            << (foco() ? foco()->objectName().toStdString() : "nenhum");
        EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
        // The row is cancelled and the window deleted at the end of each round; otherwise the next
        // abrir would meet a table that still has an unfinished insert and a window still bound to
        // it.
        ASSERT_TRUE(saidas().cancel().ok());
        delete janela.data();
    }
}

// A participant missing from the register makes the window ask, and Yes calls the service with the
// number already formatted. The 11 digits typed are treated as a CPF, 123.456.789-09, and the note
// number appears in the message with its zeros, 000007.
TEST_F(LancaLivroTest, ParticipanteSemCadastroOfereceOCadastro)
{
    QStringList pedidos;
    ServicosLancamento s;
    // The stub notes the number and registers nobody, so the participant is still missing when it
    // returns. This is the situation in which the focus is expected to remain on the CNPJ/CPF.
    s.cadastrarParticipante = [&pedidos](QWidget *, const QString &cnpj, const QString &) { pedidos << cnpj; };
    abrir(Livro::Saidas, s);
    seguir(cp::Dia_Mes, QStringLiteral("1503"));
    passar();
    passar();
    passar();
    seguir(cp::Nota, QStringLiteral("7"));
    passar();
    seguir(cp::UF, QStringLiteral("SP"));
    seguir(cp::CFOP, QStringLiteral("5102"));
    passar();
    passar();
    usuario.press(Button::Yes);
    seguir(cp::CGCCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Tabela: Livro Saídas.\r\rCliente ou Fornecedor não cadastrado. "
                                                          "\rCNPJ: 123.456.789-09\rNF: 000007\rDeseja cadastrá-lo agora ?")});
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("123.456.789-09")});
    EXPECT_EQ(foco(), janela->controle(cp::CGCCPF));
}

// The parts must add up to the accounting value. With 1000 and a base of 900 the window proposes
// 100 as others; changing it to 80 gives 900 + 80 = 980, which does not close. The window then
// asks before saving, and No leads back to the base with the note still being typed.
TEST_F(LancaLivroTest, IcmsQueNaoFechaPerguntaENaoVoltaABase)
{
    abrir(Livro::Saidas);
    digitarSaida("55");
    seguir(cp::Base_de_Calculo_do_ICMS, QStringLiteral("900"));
    EXPECT_EQ(saidas().field(cp::Outras_ICMS).asCurrency(), *Moeda::parse("100"));
    // Four stops lie between the base and the others field. The seguir that follows confirms the
    // count, because it fails unless the focus has arrived on Outras_ICMS.
    passar();
    passar();
    passar();
    passar();
    seguir(cp::Outras_ICMS, QStringLiteral("80"));
    usuario.press(Button::No);
    QTest::mouseClick(janela->BttnLancamento(), Qt::LeftButton);
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::IcmsIncorretoSaidas()});
    EXPECT_EQ(foco(), janela->controle(cp::Base_de_Calculo_do_ICMS));
    // The state remains Insert and the count zero: the inserted row is not counted until it is
    // posted, and the refusal came before posting. Nothing typed is lost, so the user can correct
    // the values.
    EXPECT_EQ(saidas().state(), platform::db::DatasetState::Insert);
    EXPECT_EQ(saidas().recordCount(), 0);
}

// Here the values close, so the question is the one about saving. No to this question discards the
// note and closes the window, whereas No to the ICMS question in the previous test keeps both.
TEST_F(LancaLivroTest, NaoAGravacaoDescartaEFecha)
{
    abrir(Livro::Saidas);
    digitarSaida("10");
    usuario.press(Button::No);
    QTest::mouseClick(janela->BttnLancamento(), Qt::LeftButton);
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(saidas().state(), platform::db::DatasetState::Browse);
    EXPECT_EQ(saidas().recordCount(), 0);
}

// With base reduction enabled for the company, leaving the accounting value calls the service that
// offers the ten reductions. The one listed first, 33,33, fits the result: 100 less 33,33 % leaves
// a base of 66,67. Leaving the base then puts the remaining 33,33 in others, so that the two add
// up to 100 again.
TEST_F(LancaLivroTest, MicroempresaEReducaoDeBase)
{
    // Set before abrir, so that the company already has the reduction when the window opens. The
    // value is left during digitarSaida, which is therefore the moment the callback runs.
    ex.empresa(cp::Reducao_de_BC_no_ICMS, true);
    std::array<QString, 10> mostrados;
    ServicosLancamento s;
    s.escolherReducao = [&mostrados](QWidget *, const std::array<QString, 10> &p) -> std::optional<int> {
        mostrados = p;
        return 1;
    };
    abrir(Livro::Saidas, s);
    digitarSaida("1", "100");
    EXPECT_EQ(mostrados[0], QStringLiteral("33,33"));
    EXPECT_EQ(saidas().field(cp::Base_de_Calculo_do_ICMS).asCurrency(), *Moeda::parse("66,67"));
    passar();
    EXPECT_EQ(saidas().field(cp::Outras_ICMS).asCurrency(), *Moeda::parse("33,33"));
}

// The purchase counterpart of the sale test. The order of the fields differs: the issue date
// follows the day, and the supplier comes right after the number and before the state and the
// CFOP. Besides the saved record, it covers the blank CNPJ and a sales code refused in the
// purchases book.
TEST_F(LancaLivroTest, EntradaDigitadaComEmissaoEGravada)
{
    abrir(Livro::Entradas);
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Vorn"));
    seguir(cp::Dia_Mes, QStringLiteral("1005"));
    // Typed as 20/05, which would lie after the entry date of 10/05. The window takes the same day
    // of the month before, so the field ends up as 20/04, and that value is also what the stored
    // record holds.
    seguir(cp::Emissao, QStringLiteral("2005"));
    EXPECT_EQ(entradas().field(cp::Emissao).asString(), QStringLiteral("20/04"));
    seguir(cp::Especie, QStringLiteral("NFC"));
    EXPECT_EQ(entradas().field(cp::Serie).asString(), QStringLiteral("D-1"));
    passar();
    seguir(cp::Nota, QStringLiteral("45"));
    // O fornecedor vem logo depois do número: o seu estado chega antes do CFOP.
    usuario.press(Button::No).press(Button::Cancel);
    seguir(cp::CGCCPF, QString());
    ASSERT_EQ(usuario.texts().size(), 2);
    EXPECT_EQ(usuario.texts().first(), mensagens::CnpjEmBranco());
    usuario.clearRequests();
    seguir(cp::CGCCPF, QStringLiteral("11222333000181"));
    EXPECT_EQ(entradas().field(cp::BnfcFscl).asString(), QStringLiteral("1")) << "fornecedor ME";
    seguir(cp::UF, QStringLiteral("SP"));
    // 5102 is a sales code. The purchases window refuses it with a message, while the sales window
    // sends a purchase code back without one.
    seguir(cp::CFOP, QStringLiteral("5102"));
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::CfopInvalidoEntradas()});
    EXPECT_EQ(foco(), janela->controle(cp::CFOP));
    usuario.clearRequests();
    seguir(cp::CFOP, QStringLiteral("1102"));
    EXPECT_EQ(entradas().field(cp::No_de_Ordem_do_Lancamento).asString(), QStringLiteral("1"));
    passar();  // o CCA
    passar();  // as observações
    passar();  // "Lança como"
    seguir(cp::Valor_Contabil, QStringLiteral("500"));
    seguir(cp::Base_de_Calculo_do_ICMS, QStringLiteral("500"));
    EXPECT_EQ(entradas().field(cp::Aliquota_do_ICMS).asFloat(), 18.0);
    EXPECT_EQ(entradas().field(cp::Portaria_CAT).asString(), QStringLiteral("0"));
    EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
    usuario.press(Button::Yes);
    QTest::mouseClick(janela->BttnLancamento(), Qt::LeftButton);
    EXPECT_EQ(usuario.texts(), QStringList{mensagens::DesejaGravar()});
    EXPECT_EQ(entradas().state(), platform::db::DatasetState::Insert);
    QTest::mouseClick(janela->BttnFechar(), Qt::LeftButton);
    ASSERT_EQ(entradas().recordCount(), 1);
    ASSERT_TRUE(entradas().first().ok());
    EXPECT_EQ(entradas().field(cp::Nota).asString(), QStringLiteral("000045"));
    EXPECT_EQ(entradas().field(cp::Emissao).asString(), QStringLiteral("20/04"));
    // The date of the record comes from the entry day, 10/05, and not from the issue date, 20/04.
    EXPECT_EQ(entradas().field(cp::Data).asDate(), QDate(2010, 5, 10));
}

// Opens the extra information window from a note still being typed. The window works on the same
// row, so what is entered there is found in the sales table after it closes, and closing it does
// not post the note.
TEST_F(LancaLivroTest, OutrasInformacoesDaNotaEmEdicao)
{
    abrir(Livro::Saidas);
    digitarSaida("77");
    QString titulo;
    // The handler is registered before the button is clicked, since the click does not return
    // until the modal window has closed. The title is copied out to be checked afterwards, when
    // the window may no longer exist.
    whenModalShows<fiscal::janelas::TFrmOutrasInf>([&titulo](fiscal::janelas::TFrmOutrasInf *d) {
        titulo = d->windowTitle();
        auto *e = qobject_cast<QLineEdit *>(d->controle(fiscal::campos::Transp_CnpjCpf));
        e->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(e, QStringLiteral("11222333000181"));
        // The field is left by clicking the close button instead of pressing Tab. The number
        // therefore stays as typed, 11222333000181, without the dots and slash it would have after
        // the exit check.
        QTest::mouseClick(d->BttnFechar(), Qt::LeftButton);
    });
    QTest::mouseClick(janela->BttnOutrasInformacoes(), Qt::LeftButton);
    EXPECT_EQ(titulo, QStringLiteral("Livro Reg. Saídas: Outras Informações para o SPED"));
    EXPECT_EQ(saidas().state(), platform::db::DatasetState::Insert) << "a nota continua para ser gravada";
    EXPECT_EQ(saidas().field(cp::Transp_CnpjCpf).asString(), QStringLiteral("11222333000181"))
        << "ao fechar nada é conferido";
}

// The exclusions button depends on the state of the company: hidden for SP and visible for MG. The
// second half opens the window behind it and checks that the first of its 14 fields is stored in
// VlrExclusoes44 of the row being edited.
TEST_F(LancaLivroTest, ExclusoesSoEmMinasGerais)
{
    abrir(Livro::Saidas);
    EXPECT_FALSE(janela->BttnExclusoes()->isVisible()) << "empresa de SP";
    delete janela.data();
    // The sales insert is cancelled after its window is gone, and the company is changed before
    // the next window opens, because the button is checked right after opening.
    ASSERT_TRUE(saidas().cancel().ok());
    ex.empresa(cp::UF, QStringLiteral("MG"));
    abrir(Livro::Entradas);
    ASSERT_TRUE(janela->BttnExclusoes()->isVisible());
    int campos = 0;
    whenModalShows<fiscal::janelas::TFrmExclusoes>([&campos](fiscal::janelas::TFrmExclusoes *d) {
        campos = d->quantidade();
        d->Campo(0)->setFocus(Qt::OtherFocusReason);
        d->Campo(0)->selectAll();
        // No Tab follows the typed value. Clicking the close button has to be enough for 12,5 to
        // reach the row, as the check after the dialog confirms.
        QTest::keyClicks(d->Campo(0), QStringLiteral("12,5"));
        QTest::mouseClick(d->BttnFechar(), Qt::LeftButton);
    });
    QTest::mouseClick(janela->BttnExclusoes(), Qt::LeftButton);
    EXPECT_EQ(campos, 14);
    EXPECT_EQ(entradas().field(cp::VlrExclusoes44).asCurrency(), *Moeda::parse("12,5"));
}

// After a note with the value 250 has been saved, Return in the value field of the next one brings
// that amount back. The second half types 12.5 and expects 12,5, so a point from the numeric
// keypad can be used as the decimal separator.
TEST_F(LancaLivroTest, PontoViraVirgulaEEnterRepeteOValor)
{
    abrir(Livro::Saidas);
    digitarSaida("5", "250");
    usuario.press(Button::Yes);
    QTest::mouseClick(janela->BttnLancamento(), Qt::LeftButton);
    QLineEdit *valor = edit(cp::Valor_Contabil);
    // The focus is set directly because the value is far down the tab order and the fields in
    // between play no part in this check.
    valor->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QTest::keyClick(valor, Qt::Key_Return);
    EXPECT_EQ(saidas().field(cp::Valor_Contabil).asCurrency(), *Moeda::parse("250")) << "o valor da última nota";
    valor->selectAll();
    QTest::keyClick(valor, Qt::Key_Delete);
    QTest::keyClicks(valor, QStringLiteral("12.5"));
    EXPECT_EQ(valor->text(), QStringLiteral("12,5")) << "o ponto do teclado numérico é a vírgula";
}

// O modelo 08 (conhecimento de transporte) abre, ao sair do valor contábil, os
// dados da nota que acoberta o transporte, com a data da saída: a espécie do modelo
// 02 vira "D-1", o número ganha os zeros, o CNPJ sem cadastro oferece o cadastro e o
// foco fica; o cadastrado traz nome, inscrição e UF.
TEST_F(LancaLivroTest, NotaQueAcobertaOTransporteNoModelo08)
{
    QStringList pedidos;
    ServicosLancamento s;
    s.cadastrarParticipante = [&pedidos](QWidget *, const QString &cnpj, const QString &) { pedidos << cnpj; };
    abrir(Livro::Saidas, s);
    seguir(cp::Dia_Mes, QStringLiteral("1503"));
    // Choosing CTRC sets the model to 08 by itself, and it is the model that later makes the
    // window ask for the covered note when the accounting value is left.
    seguir(cp::Especie, QStringLiteral("CTRC"));
    EXPECT_EQ(saidas().field(cp::Serie).asString(), QStringLiteral("08"));
    passar();  // o modelo
    passar();  // a subsérie
    seguir(cp::Nota, QStringLiteral("9"));
    passar();
    seguir(cp::UF, QStringLiteral("SP"));
    seguir(cp::CFOP, QStringLiteral("5102"));
    passar();
    passar();
    seguir(cp::CGCCPF, QStringLiteral("11222333000181"));
    passar();  // "Lança como"
    bool viu = false;
    QString data, pergunta;
    QWidget *focoDepoisDaRecusa = nullptr;
    // The whole conversation with the dialog takes place inside this handler, because the outer
    // key press waits until the dialog closes. It is registered just before the accounting value
    // is typed, as leaving that field is what opens the dialog.
    whenModalShows<fiscal::janelas::TFrmNFAcbt>([&](fiscal::janelas::TFrmNFAcbt *d) {
        viu = true;
        d->activateWindow();
        // The dialog has to be active as well; without this wait, the focus checks inside the
        // handler could still see the window behind it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        data = saidas().field(cp::NFAcbt_DtEmss).asDate().toString(QStringLiteral("dd/MM/yyyy"));
        // A local counterpart of seguir for the fields of the dialog. It puts the focus on the
        // field itself instead of checking it, so the same field can be typed again after a
        // refusal, and the places where the focus matters are checked explicitly.
        const auto digitar = [d](const QString &campo, const QString &texto) {
            auto *e = qobject_cast<QLineEdit *>(d->controle(campo));
            e->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            e->selectAll();
            QTest::keyClicks(e, texto);
            QTest::keyClick(e, Qt::Key_Tab);
            QApplication::processEvents();
        };
        digitar(cp::NFAcbt_Especie, QStringLiteral("XX"));
        EXPECT_EQ(usuario.texts(), QStringList{mensagens::EspecieNaoCadastrada()});
        EXPECT_EQ(QApplication::focusWidget(), d->controle(cp::NFAcbt_Especie)) << "a espécie recusada fica";
        usuario.clearRequests();
        digitar(cp::NFAcbt_Especie, QStringLiteral("NFC"));
        EXPECT_EQ(saidas().field(cp::NFAcbt_Serie).asString(), QStringLiteral("D-1"));
        digitar(cp::NFAcbt_Nota, QStringLiteral("45"));
        EXPECT_EQ(saidas().field(cp::NFAcbt_Nota).asString(), QStringLiteral("000045"));
        // First attempt with an unregistered number, answered with Cancel: the registration
        // service must not be called. The second attempt answers Yes to the same number, so
        // exactly one request in pedidos shows that Cancel did not count.
        usuario.press(Button::Cancel);
        digitar(cp::NFAcbt_Cnpj, QStringLiteral("99888777000166"));
        pergunta = usuario.texts().value(0);
        focoDepoisDaRecusa = QApplication::focusWidget();
        EXPECT_EQ(focoDepoisDaRecusa, d->controle(cp::NFAcbt_Cnpj));
        usuario.clearRequests();
        usuario.press(Button::Yes);
        digitar(cp::NFAcbt_Cnpj, QStringLiteral("99888777000166"));
        usuario.clearRequests();
        // A registered number replaces the refused one. Leaving the field brings the name and the
        // state from the register, and the number is stored in its formatted form, which is
        // checked after the dialog has closed.
        digitar(cp::NFAcbt_Cnpj, QStringLiteral("11222333000181"));
        EXPECT_EQ(saidas().field(cp::NFAcbt_RazaoSocial).asString(), QStringLiteral("CLIENTE PAULISTA LTDA"));
        EXPECT_EQ(saidas().field(cp::NFAcbt_UF).asString(), QStringLiteral("SP"));
        QTest::mouseClick(d->BttnOK(), Qt::LeftButton);
    });
    // This call returns only after the handler has pressed OK, because the dialog opens and closes
    // within the Tab. The checks below therefore see the final state of the row.
    seguir(cp::Valor_Contabil, QStringLiteral("300"));
    EXPECT_TRUE(viu);
    EXPECT_EQ(data, QStringLiteral("15/03/2010"));
    EXPECT_EQ(pergunta, QStringLiteral("Remetente/Destinatário* não cadastrado. \rDeseja cadastrá-lo agora ?"));
    EXPECT_EQ(pedidos, QStringList{QStringLiteral("99.888.777/0001-66")}) << "só o Sim abre o cadastro";
    EXPECT_EQ(saidas().field(cp::NFAcbt_Cnpj).asString(), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(saidas().state(), platform::db::DatasetState::Insert) << "a nota é gravada pela janela de lançamento";
}

// O modelo 01 nunca abre a nota que acoberta.
TEST_F(LancaLivroTest, Modelo01NaoPedeANotaQueAcoberta)
{
    bool viu = false;
    // The handler is registered although no dialog is expected. If one did open, it would be
    // dismissed and recorded in viu, so the test would fail with a clear reason instead of waiting
    // on a modal window.
    whenModalShows<fiscal::janelas::TFrmNFAcbt>([&viu](fiscal::janelas::TFrmNFAcbt *d) {
        viu = true;
        d->reject();
    });
    abrir(Livro::Saidas);
    digitarSaida("12");
    EXPECT_FALSE(viu);
}

// As conferências do RCPE pelo menu "Verificar lançamentos": a próxima nota cujos
// itens não fecham com o valor contábil (menos o ICMS ST e o IPI não aproveitável) e
// a lista de todas, copiada para a área de transferência.
class ConferenciaRcpeTest : public LancaLivroTest {
protected:
    // Prepares three saved notes, each with one RCPE item. The comparison is accounting value less
    // ICMS ST against the items: note 1 gives 1010 - 10 = 1000 and closes, note 2 gives 1010
    // against 1000 and does not, and note 3 gives 500 against 500 and closes.
    void SetUp() override
    {
        LancaLivroTest::SetUp();
        platform::db::Table &rcpe = ex.dm2->RCPE;
        // The RCPE table is linked to the sales table as its detail, so it shows the items of the
        // current note. Moving through the book is then enough to change which items are added up.
        ASSERT_TRUE(rcpe.setMasterSource(&saidas(), CamposMestreRcpe(), CamposDetalheRcpe()).ok());
        ASSERT_TRUE(rcpe.open().ok());
        // Três notas: a 1 fecha pelo ICMS ST, a 2 não fecha, a 3 fecha.
        nota("000001", "1010", "10", "1000");
        nota("000002", "1010", "0", "1000");
        nota("000003", "500", "0", "500");
        // Os itens gravados direto no arquivo, sem as regras do módulo de dados.
        ASSERT_TRUE(saidas().first().ok());
    }

    // Writes one note and one matching item. The identifying values, such as species, model,
    // number, CNPJ, CFOP and sequence, are repeated in both rows under the field names of each
    // table. If they differed, the item would not belong to the note and its total would be
    // missing from the comparison.
    void nota(const char *numero, const char *valor, const char *st, const char *itens)
    {
        ExercicioEscrita::linha(saidas(), {{cp::Dia_Mes, QStringLiteral("10/03")},
                                           {cp::Especie, QStringLiteral("NF")},
                                           {cp::Serie, QStringLiteral("01")},
                                           {cp::Nota, QString::fromLatin1(numero)},
                                           {cp::CGCCPF, QStringLiteral("11.222.333/0001-81")},
                                           {cp::CFOP, QStringLiteral("5102")},
                                           {cp::No_de_Ordem_do_Lancamento, QStringLiteral("1")},
                                           {cp::Valor_Contabil, Moeda::parse(valor)->toDouble()},
                                           {cp::IMPFONTE, Moeda::parse(st)->toDouble()}});
        // A separate table object on the RCPE file, without the master link. It can write an item
        // whichever note is current in the sales table.
        platform::db::Table itensNota(&ex.sessao);
        itensNota.setDatabaseName(ex.pasta.path());
        itensNota.setTableName(QStringLiteral("RCPE0001.DB"));
        ASSERT_TRUE(itensNota.open().ok());
        ExercicioEscrita::linha(itensNota, {{cp::Data, QDate(2010, 3, 10)},
                                            {cp::Especie_SemAcento, QStringLiteral("NF")},
                                            {cp::Serie_SemAcento, QStringLiteral("01")},
                                            {cp::Nota, QString::fromLatin1(numero)},
                                            {cp::CNPJ, QStringLiteral("11.222.333/0001-81")},
                                            {cp::CFOP, QStringLiteral("5102")},
                                            {cp::NrOrdemLancamento, QStringLiteral("1")},
                                            {cp::VlrContabil, Moeda::parse(itens)->toDouble()}});
    }

    // Unlike abrir, this puts the current saved note into edition instead of inserting a new one,
    // so the caller must first place the sales table on the note it wants. It also hands over the
    // RCPE table, which the comparison needs.
    void abrirEmEdicao()
    {
        ConjuntosLancamento c = ex.conjuntos(Livro::Saidas);
        c.rcpe = &ex.dm2->RCPE;
        ASSERT_TRUE(saidas().edit().ok());
        janela = new TLancaSaida(nullptr, c);
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    }
};

// Checks the two commands of the verification menu. The first walks forward to the next note that
// does not close and stops on the last one if there is none; the second goes through the whole
// book and copies the differences as text. With the prepared data, note 2 is the single
// difference.
TEST_F(ConferenciaRcpeTest, ProximaDiferencaEATodasNaAreaDeTransferencia)
{
    abrirEmEdicao();
    EXPECT_TRUE(janela->LbelConfereTotaisRCPE()->text().isEmpty()) << "a nota 1 fecha pelo ICMS ST";
    // The search starts from note 1 and goes on to note 2, whose tooltip shows both totals:
    // 1000,00 in the items and 1010,00 in the note, with no ST to explain the 10.
    janela->LocalizarDiferencaRcpeClick();
    EXPECT_EQ(saidas().field(cp::Nota).asString(), QStringLiteral("000002"));
    EXPECT_EQ(janela->LbelConfereTotaisRCPE()->text(), mensagens::TotaisRcpeNaoConferem());
    EXPECT_EQ(janela->LbelConfereTotaisRCPE()->toolTip(),
              QStringLiteral("Total RCPE: 1000,00     Vlr. Contábil: 1010,00"));
    EXPECT_EQ(saidas().state(), platform::db::DatasetState::Browse) << "a nota sem alteração sai da edição";
    janela->LocalizarDiferencaRcpeClick();
    EXPECT_EQ(saidas().field(cp::Nota).asString(), QStringLiteral("000003")) << "sem outra, para na última";
    EXPECT_TRUE(janela->LbelConfereTotaisRCPE()->text().isEmpty());

    usuario.clearRequests();
    janela->LocalizarTodasDiferencasRcpeClick();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("NF Saída: 000002 - Total RCPE: 1000,00     Vlr. Contábil: 1010,00"));
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Os erros foram copiados para a área de transferência.")});
    EXPECT_EQ(saidas().field(cp::Nota).asString(), QStringLiteral("000003")) << "o livro fica na última nota";

    QAction *todas = nullptr;
    // The menu is searched through the captions of the submenu and of the item. Entries without a
    // submenu are skipped, since menu() is null for them.
    for (QAction *menu : janela->MenuVerificar()->actions())
        if (menu->menu() && menu->text() == u"Verificar lançamentos")
            for (QAction *a : menu->menu()->actions())
                if (a->text() == u"Localizar todas diferenças entre RCPE e Valor Contábil da NF")
                    todas = a;
    ASSERT_NE(todas, nullptr) << "o item do menu";
}

// Uma nota nova sendo digitada: os itens lançados no RCPE para ela somam o valor
// contábil, e a conferência ao voltar do RCPE não acusa diferença.
TEST_F(ConferenciaRcpeTest, NotaSendoDigitadaConfereComOsSeusItens)
{
    platform::db::Table itensNota(&ex.sessao);
    itensNota.setDatabaseName(ex.pasta.path());
    itensNota.setTableName(QStringLiteral("RCPE0001.DB"));
    ASSERT_TRUE(itensNota.open().ok());
    // Two items for one note, 300 + 400 = 700, so the comparison must add the lines up and not
    // read just the first.
    for (const char *valor : {"300", "400"})
        ExercicioEscrita::linha(itensNota, {{cp::Data, QDate(2010, 3, 12)},
                                            {cp::Especie_SemAcento, QStringLiteral("NF")},
                                            {cp::Serie_SemAcento, QStringLiteral("01")},
                                            {cp::Nota, QStringLiteral("000004")},
                                            {cp::CNPJ, QStringLiteral("11.222.333/0001-81")},
                                            {cp::CFOP, QStringLiteral("5102")},
                                            {cp::NrOrdemLancamento, QStringLiteral("1")},
                                            {cp::VlrContabil, Moeda::parse(valor)->toDouble()}});
    ConjuntosLancamento c = ex.conjuntos(Livro::Saidas);
    c.rcpe = &ex.dm2->RCPE;
    ServicosLancamento s;
    int vezes = 0;
    // The stub counts the calls and leaves the items alone; they are already in the file. The test
    // is therefore about the comparison made when the RCPE window returns.
    s.rcpe = [&vezes](QWidget *) { ++vezes; };
    ASSERT_TRUE(saidas().append().ok());
    janela = new TLancaSaida(nullptr, c, s);
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    // The fields are written straight into the row because the keyboard path is covered elsewhere.
    // The values repeat those of the items above, so that the two items belong to this note
    // although it has not been posted yet.
    const std::pair<const char16_t *, QVariant> digitados[] = {
        {cp::Dia_Mes, QStringLiteral("12/03")}, {cp::Data, QDate(2010, 3, 12)},
        {cp::Especie, QStringLiteral("NF")},    {cp::Serie, QStringLiteral("01")},
        {cp::Nota, QStringLiteral("000004")},   {cp::CGCCPF, QStringLiteral("11.222.333/0001-81")},
        {cp::CFOP, QStringLiteral("5102")},     {cp::No_de_Ordem_do_Lancamento, QStringLiteral("1")},
        {cp::Valor_Contabil, 700.0}};
    for (const auto &[campo, valor] : digitados)
        ASSERT_TRUE(saidas().field(QString::fromUtf16(campo)).setValue(valor));
    ASSERT_NE(janela->BttnRcpe(), nullptr);
    QTest::mouseClick(janela->BttnRcpe(), Qt::LeftButton);
    EXPECT_EQ(vezes, 1);
    // The note must still be in Insert: the comparison has to find the items of an unposted note
    // without saving it or leaving the edition.
    EXPECT_EQ(saidas().state(), platform::db::DatasetState::Insert);
    EXPECT_TRUE(janela->LbelConfereTotaisRCPE()->text().isEmpty()) << janela->LbelConfereTotaisRCPE()->toolTip().toStdString();

    // Com o valor errado, a diferença aparece com os totais da nota em digitação.
    ASSERT_TRUE(saidas().field(cp::Valor_Contabil).setValue(750.0));
    QTest::mouseClick(janela->BttnRcpe(), Qt::LeftButton);
    EXPECT_EQ(janela->LbelConfereTotaisRCPE()->toolTip(),
              QStringLiteral("Total RCPE: 700,00     Vlr. Contábil: 750,00"));
}

// Makes the prepared data free of differences and expects the notice that says so. Note 1 already
// has 10 of ST, so writing it again changes nothing; note 2 now gives 1010 - 10 = 1000, equal to
// its items.
TEST_F(ConferenciaRcpeTest, SemDiferencaAvisaQueNaoHa)
{
    ASSERT_TRUE(saidas().edit().ok());
    saidas().field(cp::IMPFONTE).setAsCurrency(*Moeda::parse("10"));
    ASSERT_TRUE(saidas().post().ok());
    ASSERT_TRUE(saidas().next().ok());
    ASSERT_TRUE(saidas().edit().ok());
    saidas().field(cp::IMPFONTE).setAsCurrency(*Moeda::parse("10"));
    ASSERT_TRUE(saidas().post().ok());
    // Back to the first note, because abrirEmEdicao edits whichever row is current.
    ASSERT_TRUE(saidas().first().ok());
    abrirEmEdicao();
    janela->LocalizarTodasDiferencasRcpeClick();
    EXPECT_EQ(usuario.texts(),
              QStringList{QStringLiteral("Não foi encontrado nenhum diferença entre RCPE e Valor Contábil da NF.")});
}

// "Ctas. Receber" com a nota só consultada avisa; em edição abre as contas; "Lança
// como" desmarcado leva o foco às contas, marcado ao valor contábil.
TEST_F(LancaLivroTest, ContasAReceberSoComANotaEmEdicao)
{
    int contas = 0, caixa = 0;
    // The services are supplied because the buttons depend on them: without these callbacks,
    // BttnContas is null.
    ServicosLancamento s;
    s.contas = [&contas](QWidget *) { ++contas; };
    s.livroCaixa = [&caixa](QWidget *) { ++caixa; };
    abrir(Livro::Saidas, s);
    ASSERT_NE(janela->BttnContas(), nullptr);
    EXPECT_EQ(janela->BttnContas()->text(), QStringLiteral("Ctas. Receber"));
    digitarSaida("31");
    // "Lança como" desmarcado: o foco vai às contas.
    auto *jub = janela->findChild<QCheckBox *>();
    QCheckBox *lancaComo = nullptr;
    // The box is identified by the beginning of its caption, since the window has more than one
    // check box.
    for (QCheckBox *c : janela->findChildren<QCheckBox *>())
        if (c->text().startsWith(u"Lança como"))
            lancaComo = c;
    ASSERT_NE(lancaComo, nullptr);
    (void)jub;
    lancaComo->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    // Space unticks the box and stores Fal in Jub. The next Tab then takes the credit path, to the
    // accounts button; after the second Space the box is ticked again and the same key leads to
    // the accounting value.
    QTest::keyClick(lancaComo, Qt::Key_Space);
    EXPECT_EQ(saidas().field(cp::Jub).asString(), QStringLiteral("Fal"));
    QTest::keyClick(lancaComo, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(foco(), janela->BttnContas()) << "venda a prazo: as contas a receber";
    QTest::mouseClick(janela->BttnContas(), Qt::LeftButton);
    EXPECT_EQ(contas, 1);
    lancaComo->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QTest::keyClick(lancaComo, Qt::Key_Space);
    QTest::keyClick(lancaComo, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(foco(), janela->controle(cp::Valor_Contabil)) << "venda à vista: o valor contábil";

    QPushButton *botaoCaixa = janela->findChild<QPushButton *>(QStringLiteral("BttnLivroCaixa"));
    ASSERT_NE(botaoCaixa, nullptr);
    QTest::mouseClick(botaoCaixa, Qt::LeftButton);
    EXPECT_EQ(caixa, 1);

    ASSERT_TRUE(saidas().cancel().ok());
    usuario.clearRequests();
    // Called directly after the row has been cancelled. The table is in Browse, so the method
    // warns and returns without calling the service, and the counter stays at one.
    janela->ContasClick();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("A NF deve estar no modo de edição.")});
    EXPECT_EQ(contas, 1);
}

// Nota a prazo: desmarcado "Lança como", o usuário sai da caixa pelo Tab ou clicando
// no valor contábil e digita o total ali; o valor contábil fica com o total e a base
// e as outras saem dele, nunca negativas.
TEST_F(LancaLivroTest, NotaAPrazoGuardaOTotalNoValorContabil)
{
    // The loop takes both ways out of the check box, by keyboard and by mouse, because they pass
    // through different controls: Tab stops at the accounts button first, while the click goes
    // straight to the value.
    for (const bool pelaTecla : {true, false}) {
        SCOPED_TRACE(pelaTecla ? "Tab" : "clique");
        ServicosLancamento s;
        s.contas = [](QWidget *) {};
        abrir(Livro::Saidas, s);
        seguir(cp::Dia_Mes, QStringLiteral("1503"));
        passar();
        passar();
        passar();
        seguir(cp::Nota, pelaTecla ? QStringLiteral("41") : QStringLiteral("42"));
        passar();
        seguir(cp::UF, QStringLiteral("SP"));
        seguir(cp::CFOP, QStringLiteral("5102"));
        passar();
        passar();
        seguir(cp::CGCCPF, QStringLiteral("11222333000181"));
        // The box is taken from the focus instead of being searched for, which also checks that
        // the Tab of the participant lands on it.
        QWidget *lancaComo = foco();
        ASSERT_TRUE(qobject_cast<QCheckBox *>(lancaComo)) << (lancaComo ? lancaComo->objectName().toStdString() : "");
        QTest::keyClick(lancaComo, Qt::Key_Space);
        if (pelaTecla) {
            // O Tab passa pelas contas a receber e chega ao valor contábil.
            QTest::keyClick(lancaComo, Qt::Key_Tab);
            QApplication::processEvents();
            ASSERT_EQ(foco(), janela->BttnContas());
            QTest::keyClick(janela->BttnContas(), Qt::Key_Tab);
        } else {
            QWidget *valor = janela->controle(cp::Valor_Contabil);
            QTest::mouseClick(valor, Qt::LeftButton, {}, QPoint(5, valor->height() / 2));
        }
        // Several rounds of events are processed, because a focus change may itself queue another
        // one. The focus is checked when this has settled.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        ASSERT_EQ(foco(), janela->controle(cp::Valor_Contabil))
            << (foco() ? foco()->objectName().toStdString() : "nenhum");
        seguir(cp::Valor_Contabil, QStringLiteral("12000"));
        EXPECT_EQ(saidas().field(cp::Jub).asString(), QStringLiteral("Fal"));
        EXPECT_EQ(saidas().field(cp::Valor_Contabil).asCurrency(), *Moeda::parse("12000"));
        // The base follows the typed total of 12000 in full, which leaves 12000 - 12000 = 0 for
        // others; the check below guards the lower limit.
        EXPECT_EQ(saidas().field(cp::Base_de_Calculo_do_ICMS).asCurrency(), *Moeda::parse("12000"));
        EXPECT_GE(saidas().field(cp::Outras_ICMS).asCurrency(), *Moeda::parse("0"));
        ASSERT_TRUE(saidas().cancel().ok());
        delete janela.data();
    }
}

// Os botões ao lado da espécie e do CFOP abrem as mesmas pesquisas do F2 e gravam o
// escolhido; ficam fora do Tab. Deixar o "Nº Seq." leva o foco ao valor contábil.
TEST_F(LancaLivroTest, BotoesDePesquisaENumeroDeSequencia)
{
    ServicosLancamento s;
    int cfops = 0, modelos = 0;
    // The stubs return fixed choices and count their calls, so the test can tell that each button
    // opened its own search once. An empty optional would be the way to say that nothing was
    // chosen.
    s.pesquisarCfop = [&cfops](QWidget *) -> std::optional<QString> {
        ++cfops;
        return QStringLiteral("5405");
    };
    s.pesquisarModelo = [&modelos](QWidget *) -> std::optional<std::pair<QString, QString>> {
        ++modelos;
        return std::pair{QStringLiteral("NFE"), QStringLiteral("55")};
    };
    abrir(Livro::Saidas, s);
    seguir(cp::Dia_Mes, QStringLiteral("1503"));
    QWidget *seq = janela->controle(cp::No_de_Ordem_do_Lancamento);
    // The sequence field is reached with the mouse, and the focus is checked before leaving it.
    // From there Tab must jump to the accounting value instead of going to a neighbouring field.
    QTest::mouseClick(seq, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(foco(), seq) << (foco() ? foco()->objectName().toStdString() : "");
    QTest::keyClick(seq, Qt::Key_Tab);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_EQ(foco(), janela->controle(cp::Valor_Contabil)) << (foco() ? foco()->objectName().toStdString() : "");

    QToolButton *especie = janela->BotaoPesquisa(cp::Especie);
    QToolButton *cfop = janela->BotaoPesquisa(cp::CFOP);
    ASSERT_NE(especie, nullptr);
    ASSERT_NE(cfop, nullptr);
    EXPECT_EQ(especie->toolTip(), QStringLiteral("Pesquisa de Modelo de NF"));
    EXPECT_EQ(cfop->toolTip(), QStringLiteral("Pesquisa de CFOP"));
    // With NoFocus the button takes the focus neither by Tab nor by click, so the field being
    // typed is not left, and not checked, just because a search is opened.
    EXPECT_EQ(especie->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(especie, Qt::LeftButton);
    QTest::mouseClick(cfop, Qt::LeftButton);
    EXPECT_EQ(modelos, 1);
    EXPECT_EQ(cfops, 1);
    // The model search returns a pair, and both halves are stored: NFE as the species and 55 as
    // the model.
    EXPECT_EQ(saidas().field(cp::Especie).asString(), QStringLiteral("NFE"));
    EXPECT_EQ(saidas().field(cp::Serie).asString(), QStringLiteral("55"));
    EXPECT_EQ(saidas().field(cp::CFOP).asString(), QStringLiteral("5405"));

}

// Sem as janelas das contas e do RCPE, os botões não aparecem.
TEST_F(LancaLivroTest, SemJanelasDeForaOsBotoesFicamEscondidos)
{
    abrir(Livro::Entradas);
    // The accessors return null instead of a hidden button when no service was given, so code that
    // uses them has to check the pointer first.
    EXPECT_EQ(janela->BttnContas(), nullptr);
    EXPECT_EQ(janela->BttnRcpe(), nullptr);
}

// As outras informações de uma saída gravada, em edição: as listas guardam o código
// do item escolhido, a situação vem da tabela do sistema, o F2 da natureza escreve o
// código pesquisado, os documentos referenciados são linhas da nota, o
// consignatário sem cadastro oferece o cadastro (o foco fica) e o cadastrado é
// gravado na forma do cadastro; o serviço é um só por nota.
class OutrasInformacoesTest : public LancaLivroTest {
protected:
    void SetUp() override
    {
        LancaLivroTest::SetUp();
        // The third data module is built on the fixture's second one and its session. Its files
        // are created before it is pointed at the company, so that the tables opened below exist.
        dm3 = std::make_unique<fiscal::dados::TDM3>(ex.ambiente(), *ex.dm2, &ex.sessao);
        for (const auto &r : dm3->Tabelas())
            ex.criar(r.catalogo.toUtf8().constData());
        ASSERT_TRUE(dm3->ApontarEmpresa(ex.pasta.path(), ex.pasta.path(), ex.codigo).ok());
        for (platform::db::Table *t : {&dm3->TbNFRf, &dm3->TbNFTb, &dm3->TbCCRC}) {
            // Each complement table is tied to the sales table before it is opened, so its rows
            // are those of the current note and new rows receive the key of that note.
            dm3->DefinirLivro(*t, saidas());
            ASSERT_TRUE(t->open().ok()) << t->name().toStdString();
        }
        // Two situations are enough: the combo box can show the first one and move to the second
        // with a key press.
        ex.abrirSistema(situacoes, "SITDOCF.DB");
        ExercicioEscrita::linha(situacoes, {{cp::Cod_Sit, QStringLiteral("00")}, {cp::DescrSit, QStringLiteral("Documento regular")}});
        ExercicioEscrita::linha(situacoes, {{cp::Cod_Sit, QStringLiteral("02")}, {cp::DescrSit, QStringLiteral("Documento cancelado")}});
        ExercicioEscrita::linha(saidas(), {{cp::Dia_Mes, QStringLiteral("10/03")},
                                           {cp::Especie, QStringLiteral("NF")},
                                           {cp::Serie, QStringLiteral("01")},
                                           {cp::Nota, QStringLiteral("000077")},
                                           {cp::CGCCPF, QStringLiteral("11.222.333/0001-81")}});
        // The window under test expects a row already in edition, which is how the entry window
        // hands it over. The row stays in Edit until the end of the test.
        ASSERT_TRUE(saidas().edit().ok());
    }
    void TearDown() override
    {
        // The base class goes first and removes the window, then the data module is released. Its
        // tables are linked to the sales table, which belongs to the fixture and lives longer.
        LancaLivroTest::TearDown();
        dm3.reset();
    }

    std::unique_ptr<fiscal::dados::TDM3> dm3;
    platform::db::Table situacoes{&ex.sessao};
};

// Os quadros de cada campo, de dentro para fora: o local de retirada e o de entrega
// ficam cada um no seu quadro, dentro do quadro dos locais de armazenagem, com os
// rótulos curtos do quadro.
TEST_F(OutrasInformacoesTest, CamposNosSeusQuadros)
{
    ConjuntosLancamento c = ex.conjuntos(Livro::Saidas);
    c.situacoes = &situacoes;
    // The window is built but not shown, because this test looks at the structure of its controls
    // and sends it no keys.
    fiscal::janelas::TFrmOutrasInf d(nullptr, c, ServicosLancamento{});
    const QString armazenagem = QStringLiteral(" Informações sobre locais de armazenagem ");
    const struct {
        QString campo;
        QStringList quadros;
        QString rotulo;  ///< vazio: não conferido
    } casos[] = {
        {cp::Saida_Cnpj, {QStringLiteral(" Saída "), armazenagem}, QStringLiteral("Cnpj")},
        {cp::Saida_IE, {QStringLiteral(" Saída "), armazenagem}, QStringLiteral("Insc. Estadual")},
        {cp::Cod_Mun_Col, {QStringLiteral(" Saída "), armazenagem}, QStringLiteral("Cód. Mun. (F2)")},
        {cp::Entrega_IE, {QStringLiteral(" Entrega "), armazenagem}, QStringLiteral("Insc. Estadual")},
        {cp::Entrega_UF, {QStringLiteral(" Entrega "), armazenagem}, QStringLiteral("UF")},
        {cp::Cod_Mun_Entg, {QStringLiteral(" Entrega "), armazenagem}, QStringLiteral("Cód. Mun. (F2)")},
        {cp::MovimentaCombustiveis, {QStringLiteral(" Sintegra - Registro 88 ")}, {}},
        {cp::Transp_CnpjCpf, {QStringLiteral(" Transportadora ")}, QStringLiteral("Cnpj")},
        {cp::Transp_IE, {QStringLiteral(" Transportadora ")}, QStringLiteral("Inscrição Estadual")},
        {cp::Transp_Modalidade, {QStringLiteral(" Transportadora ")}, QStringLiteral("Modalidade Transporte")},
        {cp::Transp_Placa2, {QStringLiteral(" Transportadora ")}, QStringLiteral("Placa 2")},
        {cp::Transp_PlacaUF2, {QStringLiteral(" Transportadora ")}, QStringLiteral("UF")},
        {cp::BnfcFscl, {}, QStringLiteral("Benefício Fiscal")},
        {cp::VlrDesc, {}, QStringLiteral("Valor Desconto")},
        {cp::Vl_Forn, {QStringLiteral(" Energia Elétrica / Gás ")}, {}},
    };
    for (const auto &caso : casos) {
        const QString &campo = caso.campo;
        QWidget *w = d.controle(campo);
        ASSERT_NE(w, nullptr) << campo.toStdString();
        QStringList quadros;
        // Climbs from the control to the dialog and collects the titles of the group boxes, inner
        // ones first. The whole list is compared, so a field placed in an extra box fails, and an
        // empty list means that the field lies outside the boxes.
        for (QWidget *p = w->parentWidget(); p && p != &d; p = p->parentWidget())
            if (auto *g = qobject_cast<QGroupBox *>(p))
                quadros << g->title();
        EXPECT_EQ(quadros, caso.quadros) << campo.toStdString();
        if (caso.rotulo.isEmpty())
            continue;
        // The label can be found this way only if the control sits directly in the form layout of
        // its parent. A field moved into a nested layout would fail here although it looks the
        // same on the screen.
        auto *formulario = qobject_cast<QFormLayout *>(w->parentWidget()->layout());
        ASSERT_NE(formulario, nullptr) << campo.toStdString();
        auto *rotulo = qobject_cast<QLabel *>(formulario->labelForField(w));
        ASSERT_NE(rotulo, nullptr) << campo.toStdString();
        EXPECT_EQ(rotulo->text(), caso.rotulo) << campo.toStdString();
    }
    // A emissão e o frete: um quadro de escolhas cada.
    const struct {
        QString campo, titulo;
        QStringList opcoes;
    } escolhas[] = {
        {cp::TipoEmissao, QStringLiteral(" Emissão da NF "), {QStringLiteral("Própria"), QStringLiteral("Terceiros")}},
        {cp::TipoFrete, QStringLiteral(" Frete por conta "),
         {QStringLiteral("1- CIF / Remetente"), QStringLiteral("2- FOB / Destinatário")}},
    };
    for (const auto &e : escolhas) {
        auto *grupo = qobject_cast<QGroupBox *>(d.controle(e.campo));
        ASSERT_NE(grupo, nullptr) << e.campo.toStdString();
        EXPECT_EQ(grupo->title(), e.titulo);
        QStringList opcoes;
        // The captions are compared in the order in which the buttons are found as children of the
        // group, so the order of the options is part of the check.
        for (QRadioButton *b : grupo->findChildren<QRadioButton *>())
            opcoes << b->text();
        EXPECT_EQ(opcoes, e.opcoes) << e.campo.toStdString();
    }

    // Nas entradas, o ICMS antecipado no seu quadro.
    ConjuntosLancamento ce = ex.conjuntos(Livro::Entradas);
    ce.situacoes = &situacoes;
    fiscal::janelas::TFrmOutrasInf entradas(nullptr, ce, ServicosLancamento{});
    for (const QString &campo : {QString(cp::BCIcmsAT), QString(cp::IcmsAT)}) {
        QWidget *w = entradas.controle(campo);
        ASSERT_NE(w, nullptr) << campo.toStdString();
        auto *quadro = qobject_cast<QGroupBox *>(w->parentWidget());
        ASSERT_NE(quadro, nullptr) << campo.toStdString();
        EXPECT_EQ(quadro->title(), QStringLiteral(" Icms por Substituição Tributária - Antecipação"));
    }
}

// Walks through the extra information window of a saved sale. It covers the controls that store a
// code, the search with F2, the decimal comma and the three complement tables. The changes go to
// the row being edited or to the detail rows, and the note itself must still be in Edit at the
// end.
TEST_F(OutrasInformacoesTest, ListasPesquisaEComplementosDaNota)
{
    ConjuntosLancamento c = ex.conjuntos(Livro::Saidas);
    c.nfRf = &dm3->TbNFRf;
    c.nfTb = &dm3->TbNFTb;
    c.ccRc = &dm3->TbCCRC;
    c.situacoes = &situacoes;
    QStringList cadastros;
    ServicosLancamento s;
    s.pesquisarNatureza = [](QWidget *) -> std::optional<QString> { return QStringLiteral("0101"); };
    s.cadastrarParticipante = [&cadastros](QWidget *, const QString &cnpj, const QString &) { cadastros << cnpj; };
    fiscal::janelas::TFrmOutrasInf d(nullptr, c, s);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));

    // As listas de códigos.
    auto *frete = qobject_cast<platform::ui::DbRadioGroup *>(d.controle(cp::TipoFrete));
    ASSERT_NE(frete, nullptr);
    ASSERT_TRUE(frete->button(QStringLiteral("2"))->isChecked()) << "o padrão da nota nova";
    frete->button(QStringLiteral("2"))->setFocus(Qt::OtherFocusReason);
    // Up moves the choice from 2 to 1, as in an ordinary group of radio buttons, and the code of
    // the new choice is stored at once, with no need to leave the control.
    QTest::keyClick(frete->button(QStringLiteral("2")), Qt::Key_Up);
    EXPECT_EQ(saidas().field(cp::TipoFrete).asString(), QStringLiteral("1"));
    auto *situacao = qobject_cast<QComboBox *>(d.controle(cp::Cod_Sit));
    ASSERT_NE(situacao, nullptr);
    ASSERT_EQ(situacao->count(), 2);
    // The list shows the code together with its description, but the field keeps the code alone:
    // after moving to the second item, Cod_Sit is 02.
    EXPECT_EQ(situacao->currentText(), QStringLiteral("00 - Documento regular"));
    situacao->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(situacao, Qt::Key_Down);
    EXPECT_EQ(saidas().field(cp::Cod_Sit).asString(), QStringLiteral("02"));

    // F2 na natureza da operação.
    QWidget *natureza = d.controle(cp::Cod_Nat_Padr);
    natureza->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(natureza, Qt::Key_F2);
    EXPECT_EQ(saidas().field(cp::Cod_Nat_Padr).asString(), QStringLiteral("0101"));

    // O ponto nos valores e nas quantidades é a vírgula.
    for (const QString &campo : {QString(cp::VlrFrt), QString(cp::Peso_Brt)}) {
        auto *e = qobject_cast<QLineEdit *>(d.controle(campo));
        ASSERT_NE(e, nullptr) << campo.toStdString();
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
        QTest::keyClicks(e, QStringLiteral("12.5"));
        EXPECT_EQ(e->text(), QStringLiteral("12,5")) << campo.toStdString();
    }

    // Um documento referenciado da nota.
    auto *nota = qobject_cast<QLineEdit *>(d.controleDetalhe(QStringLiteral("TbNFRf"), cp::NotaRef));
    ASSERT_NE(nota, nullptr);
    ASSERT_TRUE(dm3->TbNFRf.insert().ok());
    nota->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(nota, QStringLiteral("000010"));
    // Tab makes the typed number reach the row before it is posted. The key of the note and the
    // type S were not typed; the link to the sales table supplies them.
    QTest::keyClick(nota, Qt::Key_Tab);
    ASSERT_TRUE(dm3->TbNFRf.post().ok());
    EXPECT_EQ(dm3->TbNFRf.recordCount(), 1);
    EXPECT_EQ(dm3->TbNFRf.field(cp::NotaRef).asString(), QStringLiteral("000010"));
    EXPECT_EQ(dm3->TbNFRf.field(cp::Nota).asString(), QStringLiteral("000077")) << "a chave da nota";
    EXPECT_EQ(dm3->TbNFRf.field(cp::TipoNF).asString(), QStringLiteral("S"));

    // O consignatário do transporte rodoviário.
    auto *consignatario = qobject_cast<QLineEdit *>(d.controleDetalhe(QStringLiteral("TbCCRC"), cp::Cod_Part_Consg));
    ASSERT_NE(consignatario, nullptr);
    ASSERT_TRUE(dm3->TbCCRC.insert().ok());
    // A página do transporte rodoviário à frente, como o usuário a abre.
    for (QWidget *w = consignatario; w && w != &d; w = w->parentWidget())
        if (auto *abas = w->parentWidget() ? qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget()) : nullptr)
            if (abas->indexOf(w) >= 0)
                abas->setCurrentWidget(w);
    QApplication::processEvents();
    // The focus can be set now because the loop above has brought the right page forward; a
    // control on a hidden page would not receive it. The loop looks two parents up, since a
    // QTabWidget keeps its pages in an inner stacked widget.
    consignatario->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QTest::keyClicks(consignatario, QStringLiteral("99888777000166"));
    usuario.clearRequests();
    usuario.press(Button::Yes);
    QTest::keyClick(consignatario, Qt::Key_Tab);
    QApplication::processEvents();
    // The message names the table being filled and the number of the main note, 000077, which
    // helps because the participant belongs to the complement and not to the note's own fields.
    // The registration request gets the formatted number.
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Tabela: CCRC - SPED\r\rCliente/Fornecedor não cadastrado. "
                                                          "\rCNPJ: 99.888.777/0001-66\rNF: 000077\rDeseja cadastrá-lo agora ?")});
    EXPECT_EQ(cadastros, QStringList{QStringLiteral("99.888.777/0001-66")});
    EXPECT_EQ(QApplication::focusWidget(), consignatario) << "o foco fica no campo";
    consignatario->selectAll();
    QTest::keyClicks(consignatario, QStringLiteral("11222333000181"));
    QTest::keyClick(consignatario, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(dm3->TbCCRC.field(cp::Cod_Part_Consg).asString(), QStringLiteral("11.222.333/0001-81"));
    ASSERT_TRUE(dm3->TbCCRC.post().ok());

    // O serviço: uma só linha por nota.
    ASSERT_TRUE(dm3->TbNFTb.insert().ok());
    ASSERT_TRUE(dm3->TbNFTb.post().ok());
    // The service table accepts one row per note, so the second insert must be refused and the
    // count remain at one. The two other complement tables are not tested for such a limit.
    EXPECT_FALSE(dm3->TbNFTb.insert().ok());
    EXPECT_EQ(dm3->TbNFTb.recordCount(), 1);
    EXPECT_EQ(saidas().state(), platform::db::DatasetState::Edit) << "a nota é gravada pela janela de lançamento";
}

// O navegador da janela de lançamento não faz as perguntas da janela-modelo: nas
// saídas a exclusão é direta; nas entradas pede só a confirmação do navegador.
// Os rótulos que diferem entre as duas janelas dos livros; as entradas não têm a faixa
// de notas.
TEST_F(LancaLivroTest, RotulosDeCadaLivro)
{
    const struct {
        Livro livro;
        const char16_t *campo;
        const char *rotulo;
    } casos[] = {
        {Livro::Saidas, cp::CFOP, "CFOP"},
        {Livro::Saidas, cp::No_de_Ordem_do_Lancamento, "Nº Seq. *"},
        {Livro::Saidas, cp::ICMS, "ICMS"},
        {Livro::Saidas, cp::Isento_de_ICMS, "Isentas/N.Trib."},
        {Livro::Saidas, cp::IPI, "IPI"},
        {Livro::Saidas, cp::NotaA, "a NF. nº"},
        {Livro::Entradas, cp::CFOP, "Cfop"},
        {Livro::Entradas, cp::No_de_Ordem_do_Lancamento, "Nº Seq.*"},
        {Livro::Entradas, cp::ICMS, "Icms"},
        {Livro::Entradas, cp::Isento_de_ICMS, "Isentas/Não Trib."},
        {Livro::Entradas, cp::IPI, "Ipi"},
        {Livro::Entradas, cp::Portaria_CAT, "Alíq."},
    };
    for (const Livro livro : {Livro::Saidas, Livro::Entradas}) {
        abrir(livro);
        for (const auto &caso : casos) {
            if (caso.livro != livro)
                continue;
            const QString campo = QString::fromUtf16(caso.campo);
            QWidget *w = janela->controle(campo);
            ASSERT_NE(w, nullptr) << campo.toStdString();
            auto *formulario = qobject_cast<QFormLayout *>(w->parentWidget()->layout());
            ASSERT_NE(formulario, nullptr) << campo.toStdString();
            // Null for a field with a search button, since the form layout then holds a nested
            // layout and not the field itself. The loop that follows looks for the row whose inner
            // layout contains the field and takes the label of that row.
            QWidget *r = formulario->labelForField(w);
            // O campo com o botão de pesquisa ao lado está numa linha própria.
            for (int i = 0; !r && i < formulario->rowCount(); ++i)
                if (QLayoutItem *item = formulario->itemAt(i, QFormLayout::FieldRole);
                    item && item->layout() && item->layout()->indexOf(w) >= 0)
                    r = formulario->labelForField(item->layout());
            auto *rotulo = qobject_cast<QLabel *>(r);
            ASSERT_NE(rotulo, nullptr) << campo.toStdString();
            EXPECT_EQ(rotulo->text(), QString::fromUtf8(caso.rotulo)) << campo.toStdString();
        }
        // "&Lançamento" fica no quadro " Conferência ".
        QPushButton *lancar = nullptr;
        // The button is found by its caption, so the caption is checked along with the box around
        // it. Taking the title from a null box as an empty string lets the comparison fail with a
        // message instead of crashing.
        for (auto *b : janela->findChildren<QPushButton *>())
            if (b->text() == u"&Lançamento")
                lancar = b;
        ASSERT_NE(lancar, nullptr);
        auto *quadro = qobject_cast<QGroupBox *>(lancar->parentWidget());
        EXPECT_EQ(quadro ? quadro->title() : QString(), QStringLiteral(" Conferência "));
        if (livro == Livro::Entradas)
            EXPECT_EQ(janela->controle(cp::NotaA), nullptr) << "a faixa não é digitada nas entradas";
        (livro == Livro::Saidas ? saidas() : entradas()).cancel().ok();
        delete janela.data();
    }
}

// As duas janelas dos livros têm o menu "&Arquivo" das janelas de registro, com as
// suas teclas (a de entradas ainda com "Localizar NF"), e o nome da empresa no rodapé;
// PgUp volta uma nota pelo navegador.
TEST_F(LancaLivroTest, MenuArquivoDasJanelasDeRegistroEONomeDaEmpresa)
{
    const struct {
        const char *texto;
        QKeySequence tecla;
    } itens[] = {
        {"Para obter Ajuda pressione F1 no formulário", QKeySequence(Qt::Key_F1)},
        {"&Primeiro registro", QKeySequence(Qt::CTRL | Qt::Key_Home)},
        {"Registro &anterior", QKeySequence(Qt::Key_PageUp)},
        {"Próximo &registro", QKeySequence(Qt::Key_PageDown)},
        {"Últi&mo registro", QKeySequence(Qt::CTRL | Qt::Key_End)},
        {"&Inclui um registro", QKeySequence(Qt::CTRL | Qt::Key_Insert)},
        {"&Exclui registro atual", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {"&Grava alterações", QKeySequence(Qt::CTRL | Qt::Key_G)},
        {"&Cancela alterações", QKeySequence(Qt::ALT | Qt::Key_C)},
        {"&Calculadora", QKeySequence(Qt::Key_F9)},
        {"Orientador Vorn + Suporte Técnico", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"Exportar dados para Microsoft Excel", QKeySequence()},
    };
    for (Livro livro : {Livro::Saidas, Livro::Entradas}) {
        platform::db::Table &t = livro == Livro::Saidas ? saidas() : entradas();
        for (const char *nota : {"000001", "000002"})
            ExercicioEscrita::linha(t, {{cp::Dia_Mes, QStringLiteral("10/03")}, {cp::Nota, QString::fromLatin1(nota)}});
        // Starting on the last of the two notes leaves one to go back to, so the PgUp at the end
        // has a visible effect.
        ASSERT_TRUE(t.last().ok());
        // The window is created by hand because abrir would insert a new row. Here the table stays
        // in Browse on a saved note, which is what moving with PgUp needs.
        if (livro == Livro::Saidas)
            janela = new TLancaSaida(nullptr, ex.conjuntos(livro));
        else
            janela = new TLancaEntrada(nullptr, ex.conjuntos(livro));
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
        EXPECT_EQ(janela->LbelEmpresa()->text(), QStringLiteral("COMERCIO TESTE LTDA"));

        QMenu *arquivo = nullptr;
        for (QAction *menu : janela->MenuVerificar()->actions())
            if (menu->menu() && menu->text() == u"&Arquivo")
                arquivo = menu->menu();
        ASSERT_NE(arquivo, nullptr);
        QList<QAction *> acoes;
        for (QAction *a : arquivo->actions())
            if (!a->isSeparator())
                acoes << a;
        // The purchases menu has one more item, Localizar NF, at the end. The size is asserted
        // before the items are read by index, so a shorter menu stops the test instead of being
        // read past its end.
        const qsizetype esperados = std::size(itens) + (livro == Livro::Entradas ? 1 : 0);
        ASSERT_EQ(acoes.size(), esperados);
        for (size_t i = 0; i < std::size(itens); ++i) {
            EXPECT_EQ(acoes[static_cast<qsizetype>(i)]->text(), QString::fromUtf8(itens[i].texto));
            EXPECT_EQ(acoes[static_cast<qsizetype>(i)]->shortcut(), itens[i].tecla) << itens[i].texto;
        }
        if (livro == Livro::Entradas)
            EXPECT_EQ(acoes.last()->text(), QStringLiteral("Localizar NF"));

        QTest::keyClick(janela, Qt::Key_PageUp);
        EXPECT_EQ(t.field(cp::Nota).asString(), QStringLiteral("000001")) << "PgUp volta uma nota";
        delete janela.data();
    }
}

// Deletes the current note through the navigator with the row in edition. In sales the delete
// takes place with no message at all, while in purchases the question of the navigator is the
// single one. In both books one of the two notes remains.
TEST_F(LancaLivroTest, NavegadorExcluiSemAsPerguntasDaJanelaModelo)
{
    for (Livro livro : {Livro::Saidas, Livro::Entradas}) {
        platform::db::Table &t = livro == Livro::Saidas ? saidas() : entradas();
        for (const char *nota : {"000001", "000002"})
            ExercicioEscrita::linha(t, {{cp::Dia_Mes, QStringLiteral("10/03")}, {cp::Nota, QString::fromLatin1(nota)}});
        ASSERT_TRUE(t.first().ok());
        ASSERT_TRUE(t.edit().ok());
        if (livro == Livro::Saidas)
            janela = new TLancaSaida(nullptr, ex.conjuntos(livro));
        else
            janela = new TLancaEntrada(nullptr, ex.conjuntos(livro));
        janela->show();
        usuario.clearRequests();
        // An answer is queued just for purchases. The comparison of the texts below would reveal a
        // question in sales, where an empty list is expected.
        if (livro == Livro::Entradas)
            usuario.press(Button::Yes);
        QTest::mouseClick(janela->DBNavigator1()->button(platform::ui::Navigator::Action::Delete), Qt::LeftButton);
        EXPECT_EQ(t.recordCount(), 1);
        EXPECT_EQ(usuario.texts(), livro == Livro::Saidas ? QStringList{} : QStringList{QStringLiteral("Excluir registro?")});
        delete janela.data();
    }
}

} // namespace

namespace {

// A alíquota do diferencial tem o seu campo nas entradas: um texto que não é número
// (e o campo vazio) é recusado com a mensagem, volta a "0" e o foco fica; "7,5" passa.
TEST_F(LancaLivroTest, AliquotaDoDiferencialConferidaAoSair)
{
    abrir(Livro::Entradas);
    // In the purchases window, the field called Portaria_CAT carries the rate of the differential,
    // as its tooltip says. It is a text field, which is why letters can be typed in it and have to
    // be refused on leaving.
    QLineEdit *diferencial = edit(cp::Portaria_CAT);
    ASSERT_NE(diferencial, nullptr);
    EXPECT_EQ(diferencial->toolTip(), QStringLiteral("Alíquota do diferencial de alíquotas"));
    seguir(cp::Dia_Mes, QStringLiteral("1005"));
    seguir(cp::Emissao, QStringLiteral("1005"));
    seguir(cp::Especie, QStringLiteral("NF"));
    passar();
    seguir(cp::Nota, QStringLiteral("46"));
    seguir(cp::CGCCPF, QStringLiteral("11222333000181"));
    seguir(cp::UF, QStringLiteral("RJ"));
    // Queued in advance for the question that comes up while the CFOP is entered; the list of
    // messages is cleared further down, before the refusals of the rate are compared.
    usuario.press(Button::Yes);
    seguir(cp::CFOP, QStringLiteral("2102"));
    passar();  // o CCA
    passar();  // as observações
    passar();  // "Lança como"
    seguir(cp::Valor_Contabil, QStringLiteral("500"));
    seguir(cp::Base_de_Calculo_do_ICMS, QStringLiteral("500"));
    passar();  // a alíquota
    passar();  // o ICMS
    passar();  // isentas
    passar();  // outras: numa entrada de outro estado, o foco vai ao diferencial
    // Ao entrar na base do diferencial de uma entrada de outro estado: a alíquota 6.
    EXPECT_EQ(foco(), janela->controle(cp::BC_Dif_de_Aliquotas));
    EXPECT_EQ(entradas().field(cp::Portaria_CAT).asString(), QStringLiteral("6"));
    passar();
    usuario.clearRequests();
    // Letters and an empty field take the same path: one error message, the value set to 0 and the
    // focus kept. Since the focus stays, the next round can start with seguir on the same field.
    for (const QString &invalida : {QStringLiteral("abc"), QString()}) {
        seguir(cp::Portaria_CAT, invalida);
        EXPECT_EQ(usuario.texts(), QStringList{mensagens::DiferencialInvalido()}) << invalida.toStdString();
        // Asserted before front() is used, because reading the first element of an empty list
        // would be invalid.
        ASSERT_EQ(usuario.requests().size(), 1u);
        EXPECT_EQ(usuario.requests().front().kind, platform::ui::MessageKind::Error) << "a caixa de erro";
        EXPECT_EQ(entradas().field(cp::Portaria_CAT).asString(), QStringLiteral("0"));
        EXPECT_EQ(foco(), diferencial);
        usuario.clearRequests();
    }
    seguir(cp::Portaria_CAT, QStringLiteral("7,5"));
    EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(entradas().field(cp::Portaria_CAT).asString(), QStringLiteral("7,5"));
    EXPECT_NE(foco(), diferencial);
    // As saídas não têm o diferencial.
    delete janela.data();
    // The purchases row is still unfinished here, but that does not matter: this call inserts into
    // the sales table. Portaria_CAT has no control in that window, so the accessor gives null.
    abrir(Livro::Saidas);
    EXPECT_EQ(janela->controle(cp::Portaria_CAT), nullptr);
}

} // namespace

namespace {

// Nas entradas: o anexo do Simples aparece ao abrir para a empresa optante (e só para
// ela); ao deixar "Outras", o foco vai ao diferencial numa compra de outro estado,
// senão à base do IPI do contribuinte do IPI, senão à base do ICMS ST.
TEST_F(LancaLivroTest, EntradaDoSimplesComOAnexoEOFocoDepoisDeOutras)
{
    abrir(Livro::Entradas);
    EXPECT_FALSE(janela->controle(cp::SN_CodAnexo)->isVisible()) << "empresa fora do Simples";
    ASSERT_TRUE(entradas().cancel().ok());
    delete janela.data();
    ex.empresa(cp::Optante_pelo_Simples, true);
    abrir(Livro::Entradas);
    EXPECT_TRUE(janela->controle(cp::SN_CodAnexo)->isVisible()) << "empresa do Simples, ao abrir";

    // The cases follow the order in which the destination is decided. 2102 is a purchase from
    // another state and goes to the differential; 1102 with a company that pays IPI goes to the
    // IPI base; 1102 without IPI is left with the ICMS ST base.
    const struct {
        const char *cfop;
        bool ipi;
        const char16_t *depois;
    } casos[] = {{"2102", false, cp::BC_Dif_de_Aliquotas}, {"1102", true, cp::Base_de_Calculo_do_IPI},
                 {"1102", false, cp::BCIcmsST}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.cfop);
        // Each round first undoes the row and window left by the previous one, and the first round
        // undoes those opened before the loop. The company is changed between closing and opening.
        ASSERT_TRUE(entradas().cancel().ok());
        delete janela.data();
        ex.empresa(cp::Contribuinte_do_IPI, caso.ipi);
        abrir(Livro::Entradas);
        seguir(cp::Dia_Mes, QStringLiteral("1005"));
        seguir(cp::Emissao, QStringLiteral("1005"));
        // The code is written straight into the row to skip the fields in between. The test then
        // jumps to the others field, as the rule under test depends on the CFOP and on the
        // company, not on how the focus got there.
        entradas().field(cp::CFOP).setAsString(QString::fromLatin1(caso.cfop));
        QWidget *outras = janela->controle(cp::Outras_ICMS);
        outras->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QTest::keyClick(outras, Qt::Key_Tab);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        EXPECT_EQ(foco(), janela->controle(QString::fromUtf16(caso.depois)))
            << (foco() ? foco()->objectName().toStdString() : "nenhum");
    }
}

// F2 no anexo do Simples (saídas e entradas) abre a árvore dos anexos; a atividade
// escolhida grava o código do seu anexo na nota em digitação.
TEST_F(LancaLivroTest, AnexoDoSimplesPeloF2)
{
    for (const Livro livro : {Livro::Saidas, Livro::Entradas}) {
        // Deletes the window of the previous round; in the first one the pointer is null and
        // nothing happens. The open insert can stay, because the second round uses the other book.
        delete janela.data();
        abrir(livro);
        QLineEdit *anexo = edit(cp::SN_CodAnexo);
        ASSERT_NE(anexo, nullptr);
        // Made visible by hand, because the company of this test has not been set as an opting one
        // and the purchases window hides the annex in that case. A hidden control could not take
        // the focus that F2 needs.
        anexo->setVisible(true);
        anexo->setFocus();
        QApplication::processEvents();
        // The first activity under the second top-level item is clicked; the row then holds the
        // code of that annex, 02, and not something that identifies the activity.
        whenModalShows<fiscal::janelas::TFrmAnexosSimplesNacional>([](fiscal::janelas::TFrmAnexosSimplesNacional *a) {
            a->TreeView1Click(a->TreeView1()->topLevelItem(1)->child(0));
        });
        QTest::keyClick(anexo, Qt::Key_F2);
        platform::db::Table &t = livro == Livro::Saidas ? saidas() : entradas();
        EXPECT_EQ(t.field(cp::SN_CodAnexo).asString(), QStringLiteral("02"));
    }
}

} // namespace

// "NF canc." pelo teclado: fora da ordem do Tab (o Tab do participante passa por
// ela) e com a sua letra (Alt+N), que a marca com o efeito do clique: a nota gravada
// fica cancelada ("S"), com "CANCELADA" nas observações.
TEST_F(LancaLivroTest, NotaCanceladaPeloTeclado)
{
    {
        abrir(Livro::Saidas);
        seguir(cp::Dia_Mes, QStringLiteral("1503"));
        passar();  // a espécie
        passar();  // o modelo
        passar();  // a subsérie
        seguir(cp::Nota, QStringLiteral("61"));
        passar();  // a faixa
        seguir(cp::UF, QStringLiteral("SP"));
        seguir(cp::CFOP, QStringLiteral("5102"));
        passar();  // o CCA
        passar();  // as observações
        seguir(cp::CGCCPF, QStringLiteral("11222333000181"));
        QWidget *cancelada = janela->controle(cp::NFCanc);
        ASSERT_NE(cancelada, nullptr);
        // O Tab do participante não para na caixa.
        EXPECT_NE(foco(), cancelada);
        // The shortcut is sent from whichever control has the focus after the participant. The box
        // is ticked only when the simulated click ends, so the state is awaited rather than read
        // at once.
        QTest::keyClick(foco(), Qt::Key_N, Qt::AltModifier);
        // A letra marca a caixa depois do clique animado.
        EXPECT_TRUE(QTest::qWaitFor([cancelada] { return qobject_cast<QCheckBox *>(cancelada)->isChecked(); }));
        EXPECT_EQ(saidas().field(cp::Observacoes).asString(), QStringLiteral("CANCELADA"));
        usuario.press(Button::Yes);
        QTest::mouseClick(janela->BttnLancamento(), Qt::LeftButton);
        // Lida do arquivo, a nota gravada.
        platform::db::Table gravadas(&saidas().session());
        // A second table object on the same file reads what was really stored. The sales table of
        // the fixture cannot serve for this without moving, since after the save it stands on the
        // next note being typed.
        gravadas.setDatabaseName(saidas().databaseName());
        gravadas.setTableName(saidas().tableName());
        ASSERT_TRUE(gravadas.open().ok());
        bool achou = false;
        for (bool ok = gravadas.first().ok() && !gravadas.isEmpty(); ok && !gravadas.eof(); ok = gravadas.next().ok()) {
            if (gravadas.field(cp::Nota).asString() != QStringLiteral("000061"))
                continue;
            // Without this flag, a file in which the note is missing would pass, as the checks
            // inside the loop would not run at all.
            achou = true;
            EXPECT_EQ(gravadas.field(cp::NFCanc).asString(), QStringLiteral("S"));
            EXPECT_EQ(gravadas.field(cp::Observacoes).asString(), QStringLiteral("CANCELADA"));
        }
        EXPECT_TRUE(achou) << usuario.texts().join(u'|').toStdString();
        janela->reject();
        delete janela;
    }
}

// "Fixar dados da última NF", marcada ao abrir: gravada a nota pelas teclas do menu
// Arquivo (Ctrl+G) e incluída a seguinte (Ctrl+Ins), a nova recebe da memória o dia,
// a UF e o CFOP, como depois do "&Lançamento" (antes vinha vazia).
TEST_F(LancaLivroTest, DadosFixadosValemNaGravacaoPeloMenu)
{
    abrir(Livro::Saidas);
    digitarSaida("70");
    seguir(cp::Base_de_Calculo_do_ICMS, QStringLiteral("1000"));
    // Saving through the menu leaves the table in Browse, unlike the Lançamento button, which
    // starts the next note by itself. The insertion is therefore a separate step, and the
    // remembered data must survive between the two.
    QTest::keyClick(foco(), Qt::Key_G, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(saidas().state(), platform::db::DatasetState::Browse) << usuario.texts().join(u'|').toStdString();
    QTest::keyClick(foco(), Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return foco() == janela->controle(cp::Dia_Mes); }));
    ASSERT_EQ(saidas().state(), platform::db::DatasetState::Insert);
    EXPECT_EQ(edit(cp::Dia_Mes)->text(), QStringLiteral("15/03"));
    // Moves on until the state field has the focus, with a limit of 12 stops so that a changed tab
    // order ends in a failed check and not in an endless loop. Nothing is typed on the way, so the
    // SP and 5102 read below come from the previous note.
    for (int i = 0; i < 12 && foco() != janela->controle(cp::UF); ++i)
        passar();
    EXPECT_EQ(edit(cp::UF)->text(), QStringLiteral("SP"));
    passar();
    ASSERT_EQ(foco(), janela->controle(cp::CFOP));
    EXPECT_EQ(edit(cp::CFOP)->text(), QStringLiteral("5102"));
}
