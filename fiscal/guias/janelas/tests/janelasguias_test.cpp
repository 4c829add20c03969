// As janelas das guias: os valores propostos (competência, período, vencimento do
// Simples com a regra do fim de semana, trimestres), as conferências dos campos, o
// lote pela janela com a marca das cópias em JPEG, a seleção de empresas, a lista
// dos códigos de ajuste e o F2, a revisão com a caixa do pré-impresso, o ano do DARJ.
#include "fiscal/guias/ajustesicms.h"
#include "fiscal/guias/janelas/darfalteracao.h"
#include "fiscal/guias/janelas/guiaestadual.h"
#include "fiscal/guias/janelas/icmsajustes.h"
#include "fiscal/guias/janelas/impostodarf.h"
#include "fiscal/guias/janelas/janelagare.h"
#include "fiscal/guias/janelas/selecaoempresas.h"
#include "fiscal/guias/tests/guias_fixture.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/testapplication.h"
#include "platform/ui/tests/typeover.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

// A biblioteca de fontes do sistema guarda os seus caches até o fim do programa.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace fiscal::guias::testes {
namespace {

using janelas::TImpostoDarf;
using janelas::TSelecaoEmpresas;

// Drives the windows for tax payment forms as a user would, setting fields, pressing keys and
// clicking, and checks what they propose, refuse and pass on. Replies to message boxes and
// questions are queued in a script before the action that opens them. Services given to the
// windows are small lambdas that record their arguments in the fixture or in locals, so a test can
// see what was asked for. Dates are injected through hoje, which keeps the expected periods and
// due dates fixed.
QStringList empresasJanela(const QString &)
{
    // Returned with 0002 ahead of 0001; the tests expect 0001 in row 0, so the ordering has to
    // come from the selection and not from its source.
    return {TextoEntradaEmpresa(QStringLiteral("0002"), QStringLiteral("BETA"), QString()),
            TextoEntradaEmpresa(QStringLiteral("0001"), QStringLiteral("ALFA"), QString())};
}

// Holds the recorders that the service lambdas write to through this, so a window built with
// servicos must not outlive its test.
class JanelasGuiasTeste : public GuiasTeste {
protected:
    // Replies are used in the order queued. The texts shown pile up until clearRequests, so a test
    // comparing the whole list either clears first or expects the earlier messages too.
    platform::ui::ScriptedDialogs dialogos;
    std::vector<ParametrosDarf> lotes;
    std::vector<QStringList> entradasDosLotes;
    // Starting from "x" lets an empty string mean that marcarJpg was called with empty names,
    // which an empty start could not distinguish from no call.
    QString tipoJpg = QStringLiteral("x"), nomeJpg = QStringLiteral("x");
    QStringList revisoes;

    // The default day, 15/06/2010, makes May the previous month.
    janelas::ServicosImpostoDarf servicos(QDate hoje = QDate(2010, 6, 15))
    {
        janelas::ServicosImpostoDarf s;
        s.exercicio = 2010;
        s.hoje = [hoje] { return hoje; };
        s.gerar = [this](const ParametrosDarf &p, QStringList &entradas, const std::function<void(int, int)> &) {
            lotes.push_back(p);
            // The copy must be taken before the clear below. Clearing the list through the
            // reference stands for the batch consuming its entries, and the window is expected to
            // carry that back to the selection.
            entradasDosLotes.push_back(entradas);
            entradas.clear();
            // An empty but successful result, enough for the window to go on to the review.
            return platform::Result<ResultadoLoteDarf>(ResultadoLoteDarf{});
        };
        s.revisar = [this](QWidget *, const QString &titulo) { revisoes << titulo; };
        s.marcarJpg = [this](const QString &t, const QString &n) {
            tipoJpg = t;
            nomeJpg = n;
        };
        return s;
    }

    static std::function<platform::Result<QStringList>(const QString &)> fonteEmpresas()
    {
        // Captures nothing, so it can be static and be handed to any selection window, whatever
        // the title.
        return [](const QString &t) { return platform::Result<QStringList>(empresasJanela(t)); };
    }
};

TEST_F(JanelasGuiasTeste, SimplesAbreNoMesAnteriorComOVencimentoDoFimDeSemana)
{
    TSelecaoEmpresas selecao(nullptr, QStringLiteral("DARF SIMPLES"), fonteEmpresas());
    // Junho de 2010: competência 5; 20/06/2010 é domingo, então 18/06/2010.
    TImpostoDarf janela(nullptr, TipoDarf::Simples, selecao, servicos(QDate(2010, 6, 15)));
    janela.show();
    EXPECT_EQ(janela.Comp()->value(), 5);
    EXPECT_EQ(janela.mesTexto(), QStringLiteral("05"));
    EXPECT_EQ(janela.Periodo()->text(), QStringLiteral("31/05/2010"));
    EXPECT_EQ(janela.Vencimento()->text(), QStringLiteral("18/06/2010"));
    EXPECT_EQ(janela.Multa()->text(), QStringLiteral("0"));
    janela.Comp()->setValue(2);  // 20/03/2010 é sábado
    EXPECT_EQ(janela.Vencimento()->text(), QStringLiteral("19/03/2010"));
    // 20/04/2010 is a Tuesday, so the due date stays on the 20th, unlike the two weekend cases
    // above.
    janela.Comp()->setValue(3);
    EXPECT_EQ(janela.Periodo()->text(), QStringLiteral("31/03/2010"));
    EXPECT_EQ(janela.Vencimento()->text(), QStringLiteral("20/04/2010"));
    // Em janeiro a competência fica 1.
    TImpostoDarf janeiro(nullptr, TipoDarf::Simples, selecao, servicos(QDate(2010, 1, 5)));
    janeiro.show();
    EXPECT_EQ(janeiro.Comp()->value(), 1);
}

TEST_F(JanelasGuiasTeste, LoteDeUmaEmpresaMarcaOVencimentoNasCopias)
{
    TSelecaoEmpresas selecao(nullptr, QStringLiteral("DARF IRPJ"), fonteEmpresas());
    // The window is never shown here, so the companies have to be loaded by hand before a row can
    // be selected.
    selecao.Atualizar();
    // Row 0 is ALFA, since the loaded entries are put in order.
    selecao.selecao().selecionar({0});
    TImpostoDarf janela(nullptr, TipoDarf::IRPJ, selecao, servicos());
    // Queued before the click because the box opens while click() is still running.
    dialogos.press(platform::ui::Button::Ok);  // "Informe a data de vencimento correta."
    janela.Trimestre(2)->click();
    // Quarter 2 ends in month 2 × 3 = 6, so the period is 30/06/2010 and the due date is the last
    // day of the following month, 31/07/2010.
    EXPECT_EQ(janela.Comp()->value(), 6);
    EXPECT_EQ(janela.Periodo()->text(), QStringLiteral("30/06/2010"));
    EXPECT_EQ(janela.Vencimento()->text(), QStringLiteral("31/07/2010"));
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Informe a data de vencimento correta.")});
    janela.Multa()->setText(QStringLiteral("2"));
    janela.Juros()->setText(QStringLiteral("1,5"));
    ASSERT_TRUE(janela.BtnOkClick().ok());
    ASSERT_EQ(lotes.size(), 1u);
    EXPECT_EQ(lotes[0].trimestre, 2);
    EXPECT_EQ(lotes[0].codigoReceita, QStringLiteral("2089"));
    EXPECT_EQ(lotes[0].multa, QStringLiteral("2"));
    // One entry reached the batch, the condition under which the copies get a name.
    EXPECT_EQ(entradasDosLotes[0].size(), 1);
    EXPECT_EQ(tipoJpg, QStringLiteral("DarfIrpj"));
    // The due date 31/07/2010 with hyphens in place of the slashes.
    EXPECT_EQ(nomeJpg, QStringLiteral("31-07-2010"));
    EXPECT_EQ(revisoes, QStringList{QStringLiteral("IRPJ")});
    // The fake batch emptied its entries, and the selection window must show the same: nothing
    // left on the right.
    EXPECT_TRUE(selecao.selecionadas().isEmpty());

    // Duas empresas: sem cópias.
    selecao.Atualizar();
    // With no rows marked, everything on the left is taken, which gives the two entries counted
    // below.
    selecao.selecao().selecionarTodas({});
    TImpostoDarf outra(nullptr, TipoDarf::PIS, selecao, servicos());
    ASSERT_TRUE(outra.BtnOkClick().ok());
    // The first batch left DarfIrpj here, so an empty value proves that the names were reset for
    // the batch of two.
    EXPECT_TRUE(tipoJpg.isEmpty());
    EXPECT_TRUE(nomeJpg.isEmpty());
    EXPECT_EQ(entradasDosLotes[1].size(), 2);
}

// Com as setas no grupo da apuração: um trimestre leva o foco ao vencimento e "Mensal"
// à competência, depois do aviso, como com o clique.
TEST_F(JanelasGuiasTeste, SetasNaApuracaoLevamOFocoAoCampoDoAviso)
{
    TSelecaoEmpresas selecao(nullptr, QStringLiteral("DARF IRPJ"), fonteEmpresas());
    TImpostoDarf janela(nullptr, TipoDarf::IRPJ, selecao, servicos());
    janela.show();
    janela.activateWindow();
    // Keyboard focus is only dependable in an active window, so the test stops here if activation
    // fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    // Para trás: uma multa vazia não se deixa.
    const auto irAoGrupo = [] {
        // At most 20 steps back, so a form that never reaches a radio button fails the test
        // instead of looping forever. The cast after the loop gives null in that case.
        for (int i = 0; i < 20 && !qobject_cast<QRadioButton *>(QApplication::focusWidget()); ++i)
            pressLikeAPerson(Qt::Key_Backtab, Qt::ShiftModifier);
        return qobject_cast<QRadioButton *>(QApplication::focusWidget());
    };
    // A primeira vez se entra pelo último botão; as setas sobem até o marcado sem marcar.
    ASSERT_TRUE(irAoGrupo());
    for (int i = 0; i < 4 && QApplication::focusWidget() != janela.Trimestre(1); ++i)
        pressLikeAPerson(Qt::Key_Up);
    ASSERT_EQ(QApplication::focusWidget(), janela.Trimestre(1));
    // Walking up to the button already checked must not raise a notice; only a change of choice
    // does.
    EXPECT_TRUE(dialogos.texts().isEmpty());
    dialogos.press(platform::ui::Button::Ok);
    // Moves from quarter 1 to quarter 2 and checks it, which raises the due date notice and then
    // puts the focus on the due date field.
    pressLikeAPerson(Qt::Key_Down);
    EXPECT_TRUE(janela.Trimestre(2)->isChecked());
    EXPECT_EQ(janela.Vencimento()->text(), QStringLiteral("31/07/2010"));
    EXPECT_EQ(QApplication::focusWidget(), janela.Vencimento());
    ASSERT_EQ(irAoGrupo(), janela.Trimestre(2));
    // Two replies for the two Up presses that follow: quarter 2 to quarter 1 raises the due date
    // notice, and quarter 1 to the monthly choice raises the one about Comp.
    dialogos.press(platform::ui::Button::Ok);
    dialogos.press(platform::ui::Button::Ok);
    pressLikeAPerson(Qt::Key_Up);
    // Back in the group, the focus must land on the checked button, now quarter 1, or the next Up
    // would start from the wrong place.
    ASSERT_EQ(irAoGrupo(), janela.Trimestre(1));
    pressLikeAPerson(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), janela.Comp());
    // Nothing was cleared since the window opened, so this is the full history: one notice for
    // each of the three changes, in order.
    EXPECT_EQ(dialogos.texts(), (QStringList{QStringLiteral("Informe a data de vencimento correta."),
                                             QStringLiteral("Informe a data de vencimento correta."),
                                             QStringLiteral("Informe o mês a ser impresso no campo Comp.")}));
}

TEST_F(JanelasGuiasTeste, MultaComPontoECodigoErradoSaoRecusados)
{
    TSelecaoEmpresas selecao(nullptr, QStringLiteral("DARF COFINS"), fonteEmpresas());
    TImpostoDarf janela(nullptr, TipoDarf::COFINS, selecao, servicos());
    // The decimal sign is the comma, so a point is an invalid character and the batch must not
    // start.
    janela.Multa()->setText(QStringLiteral("2.5"));
    dialogos.press(platform::ui::Button::Ok);
    EXPECT_FALSE(janela.BtnOkClick().ok());
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Caracteres inválidos")});
    EXPECT_TRUE(lotes.empty());
    // Drops the first message, so that the comparison below sees only those caused by the code.
    dialogos.clearRequests();
    janela.Multa()->setText(QStringLiteral("2,5"));
    // "2A9" breaks both rules at once: A is not a digit and the length is 3 instead of 4. That
    // gives two messages, hence two queued replies.
    janela.Codigo()->setText(QStringLiteral("2A9"));
    dialogos.press(platform::ui::Button::Ok).press(platform::ui::Button::Ok);
    EXPECT_FALSE(janela.BtnOkClick().ok());
    EXPECT_EQ(dialogos.texts(),
              (QStringList{QStringLiteral("Caracteres inválidos"), QStringLiteral("Número de caracteres inválido")}));
    // Neither refused attempt may have reached the batch service.
    EXPECT_TRUE(lotes.empty());
}

TEST_F(JanelasGuiasTeste, SairDaMultaComPontoVoltaOFocoAoCampo)
{
    TSelecaoEmpresas selecao(nullptr, QStringLiteral("DARF SIMPLES"), fonteEmpresas());
    TImpostoDarf janela(nullptr, TipoDarf::Simples, selecao, servicos());
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    janela.Multa()->setFocus();
    janela.Multa()->setText(QStringLiteral("2.5"));
    // The reply has to be waiting before the Tab, since leaving the field is what opens the
    // message box.
    dialogos.press(platform::ui::Button::Ok);
    QTest::keyClick(janela.Multa(), Qt::Key_Tab);
    // The focus is checked only after pending events have run, so that a return to the field
    // posted for later has taken effect.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Caracteres inválidos")});
    EXPECT_TRUE(janela.Multa()->hasFocus());
    // Com vírgula, sai.
    janela.Multa()->setText(QStringLiteral("2,5"));
    QTest::keyClick(janela.Multa(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Tab from the fine leads to the interest field once the value is accepted.
    EXPECT_TRUE(janela.Juros()->hasFocus());
    // Still the one message from "2.5"; the valid "2,5" added none.
    EXPECT_EQ(dialogos.texts().size(), 1);
}

// Nos DARFs federais, que abrem com a multa e os juros vazios: deles não se sai pelo
// Tab enquanto vazios (o foco fica, sem mensagem); com um número, sai.
TEST_F(JanelasGuiasTeste, MultaEJurosVaziosNaoSeDeixam)
{
    for (TipoDarf tipo : {TipoDarf::IRPJ, TipoDarf::CSSL, TipoDarf::COFINS, TipoDarf::PIS}) {
        // Adds the form type to a failure message, since the same assertions run for four types.
        SCOPED_TRACE(static_cast<int>(tipo));
        TSelecaoEmpresas selecao(nullptr, QStringLiteral("DARF"), fonteEmpresas());
        TImpostoDarf janela(nullptr, tipo, selecao, servicos());
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        // Tabs forward from wherever the form puts the focus, up to 20 times, so the test does not
        // depend on the exact number of fields before the fine.
        for (int i = 0; i < 20 && QApplication::focusWidget() != janela.Multa(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(QApplication::focusWidget(), janela.Multa())
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nada");
        // The order matters: the fine is filled and left first, and leaving it is what brings the
        // focus to the interest field for the second round.
        for (QLineEdit *campo : {janela.Multa(), janela.Juros()}) {
            QTest::keyClick(campo, Qt::Key_Tab);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            // Still empty, so Tab must leave the focus where it was.
            EXPECT_EQ(QApplication::focusWidget(), campo);
            QTest::keyClicks(campo, QStringLiteral("2"));
            QTest::keyClick(campo, Qt::Key_Tab);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            // With "2" typed the same key must move on; which field comes next is not checked.
            EXPECT_NE(QApplication::focusWidget(), campo);
        }
        // The refusal to leave is silent, so an entire round ends without a message box.
        EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(u'|').toStdString();
    }
}

TEST_F(JanelasGuiasTeste, SelecaoDeEmpresasMoveEOrdena)
{
    TSelecaoEmpresas selecao(nullptr, QStringLiteral("DARF PIS"), fonteEmpresas());
    // Showing the window is what loads the entries; Atualizar is not called here.
    selecao.show();
    ASSERT_EQ(selecao.ListBox1()->count(), 2);
    EXPECT_TRUE(selecao.ListBox1()->item(0)->text().startsWith(QStringLiteral("0001")));
    selecao.ListBox1()->item(1)->setSelected(true);
    selecao.BotaoSelecionaTodos()->click();  // uma marcada: todas
    EXPECT_EQ(selecao.ListBox1()->count(), 0);
    EXPECT_EQ(selecao.ListBox2()->count(), 2);
    // Row 0 on the right is 0001, so undoing it leaves 0002 as the only selected company.
    selecao.ListBox2()->item(0)->setSelected(true);
    selecao.BotaoDesfaz()->click();
    EXPECT_EQ(selecao.ListBox1()->count(), 1);
    EXPECT_EQ(selecao.selecionadas().size(), 1);
    EXPECT_TRUE(selecao.selecionadas().front().startsWith(QStringLiteral("0002")));
}

TEST_F(JanelasGuiasTeste, ListaDosCodigosDeAjuste)
{
    // Passed by reference to the windows below: it brings in the remembered code and takes out the
    // choice, so its value carries over from one window to the next.
    QString codigo = QStringLiteral("MG020002");
    dialogos.press(platform::ui::Button::Ok);
    {
        janelas::TPesquisaCod_Aj_Apur semArquivo(nullptr, pasta.path(), QStringLiteral("MG"), codigo);
        EXPECT_FALSE(semArquivo.carregada());
    }
    ASSERT_EQ(dialogos.texts().size(), 1);
    EXPECT_TRUE(dialogos.texts().front().startsWith(QStringLiteral("Arquivo icmsajMG.txt não encontrado.")));
    // A missing file also wipes the remembered code instead of leaving the old one in place.
    EXPECT_TRUE(codigo.isEmpty());
    // Uma UF fora da lista não forma caminho: o mesmo aviso.
    dialogos.press(platform::ui::Button::Ok);
    janelas::TPesquisaCod_Aj_Apur invalida(nullptr, pasta.path(), QStringLiteral("../"), codigo);
    EXPECT_FALSE(invalida.carregada());

    // The file is written in capitals while the notice spells it icmsajMG.txt, so the window has
    // to find it under this name even where file names are case sensitive.
    QFile f(QDir(pasta.path()).filePath(QStringLiteral("ICMSAJMG.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("MG000001 Um\r\nMG020002 Dois\r\n");
    f.close();
    // Set again because the windows above emptied it.
    codigo = QStringLiteral("MG020002");
    janelas::TPesquisaCod_Aj_Apur lista(nullptr, pasta.path(), QStringLiteral("MG"), codigo);
    ASSERT_TRUE(lista.carregada());
    // The list opens on the remembered code, MG020002, which is the second line of the file and
    // therefore row 1.
    EXPECT_EQ(lista.lista()->currentRow(), 1);
    lista.BtnCancelarClick();
    // Cancelling clears the remembered code too, so the next window opens with nothing selected.
    EXPECT_TRUE(codigo.isEmpty());
    janelas::TPesquisaCod_Aj_Apur depois(nullptr, pasta.path(), QStringLiteral("MG"), codigo);
    EXPECT_TRUE(depois.lista()->selectedItems().isEmpty());
    dialogos.clearRequests();
    dialogos.press(platform::ui::Button::Ok);
    // With no row selected, OK shows the notice and leaves the window usable, which the second OK
    // below relies on.
    depois.BtnOkClick();
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Primeiramente, selecione um código.")});
    depois.lista()->item(0)->setSelected(true);
    depois.BtnOkClick();
    // Only the code is returned, without the description: "MG000001 Um" gives MG000001.
    EXPECT_EQ(codigo, QStringLiteral("MG000001"));
}

TEST_F(JanelasGuiasTeste, F2SoNoCodigoEIncluiLinhaNaTabelaVazia)
{
    platform::db::Table icmo(&sessao);
    icmo.setDatabaseName(pasta.path());
    icmo.setTableName(arquivoEmpresa("ICMO.DB", "0001"));
    ASSERT_TRUE(icmo.open().ok());
    QFile f(QDir(pasta.path()).filePath(QStringLiteral("ICMSAJSP.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("SP000207 Outro debito\r\n");
    f.close();
    // Set to the code in the file just written, so the list opens with that row selected and OK
    // can accept it at once.
    QString codigo = QStringLiteral("SP000207");
    janelas::TIcmsOutrasInformacoes janela(nullptr, icmo, {pasta.path(), QStringLiteral("SP"), &codigo});
    // The window lives on the stack, so Qt must not delete it when it closes.
    janela.setAttribute(Qt::WA_DeleteOnClose, false);
    // Num histórico: nada.
    ASSERT_TRUE(janela.Pesquisar_Cod_Apur_Icms(janela.campo(CampoGuiaTeste(fiscal::campos::HistOutrosDebitos1))).ok());
    // A search from a history field must not even create a row in the empty table.
    EXPECT_TRUE(icmo.isEmpty());
    // A lista abre no código lembrado; o OK o grava no campo (a tabela vazia ganha a linha).
    QTimer::singleShot(0, [] {
        // The search blocks while its list is open, so this runs from a timer set beforehand. The
        // test has no pointer to the list and looks for it among the top-level windows.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<janelas::TPesquisaCod_Aj_Apur *>(w); p && p->isVisible())
                p->BtnOkClick();
    });
    ASSERT_TRUE(janela.Pesquisar_Cod_Apur_Icms(janela.campo(CampoGuiaTeste(fiscal::campos::Sped_EstnDeb_Cod2))).ok());
    // The search leaves the new row pending in the table; post writes it, and only then is the
    // count taken.
    ASSERT_TRUE(icmo.post().ok());
    EXPECT_EQ(icmo.recordCount(), 1);
    EXPECT_EQ(icmo.field(CampoGuiaTeste(fiscal::campos::Sped_EstnDeb_Cod2)).asString(), QStringLiteral("SP000207"));
    EXPECT_EQ(janela.camposCodigo().size(), 18u);
}

// O Esc dos ajustes fecha como o OK: o histórico digitado no mês fica gravado.
TEST_F(JanelasGuiasTeste, EscDosAjustesGravaOMesEFecha)
{
    platform::db::Table icmo(&sessao);
    icmo.setDatabaseName(pasta.path());
    icmo.setTableName(arquivoEmpresa("ICMO.DB", "0001"));
    // Prepares the rows of the adjustments table, so this test starts from existing records,
    // unlike the one above with an empty table.
    ASSERT_TRUE(guias::ZerarAjustes(icmo).ok());
    ASSERT_TRUE(icmo.first().ok());
    QString codigo;
    janelas::TIcmsOutrasInformacoes janela(nullptr, icmo, {pasta.path(), QStringLiteral("SP"), &codigo});
    // The test still reads the window after it closes, and the window is on the stack, so deletion
    // on close is turned off.
    janela.setAttribute(Qt::WA_DeleteOnClose, false);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    QWidget *mes = janela.campo(CampoGuiaTeste(fiscal::campos::Mes));
    ASSERT_NE(mes, nullptr);
    // The window opens with the focus on the month, and one Tab from there reaches the first
    // history field.
    ASSERT_EQ(QApplication::focusWidget(), mes);
    QTest::keyClick(mes, Qt::Key_Tab);
    QWidget *historico = QApplication::focusWidget();
    ASSERT_EQ(historico, janela.campo(CampoGuiaTeste(fiscal::campos::HistOutrosDebitos1)));
    QTest::keyClicks(historico, QStringLiteral("AJUSTE"));
    dialogos.clearRequests();
    // Esc is sent while the text is still being edited and no other field has been visited, so
    // closing itself must bring the typed text into the record.
    QTest::keyClick(historico, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(u'|').toStdString();
    EXPECT_FALSE(janela.isVisible());
    // No edit may stay pending: the record was posted and not merely left open.
    EXPECT_FALSE(icmo.isEditing());
    // Goes back to the first record, the one being edited, before reading the stored text.
    ASSERT_TRUE(icmo.first().ok());
    EXPECT_EQ(icmo.field(CampoGuiaTeste(fiscal::campos::HistOutrosDebitos1)).asString(), QStringLiteral("AJUSTE"));
}

TEST_F(JanelasGuiasTeste, RevisaoLembraOPreImpressoEPedeAImpressao)
{
    abrirSistema(darf, "DARFSIMP.DB");
    QMap<QString, QString> config;
    janelas::ServicosRevisaoDarf s;
    // An absent key reads as "S", so the box for the preprinted form is checked the first time.
    s.lerConfiguracao = [&config](const QString &k) { return config.value(k, QStringLiteral("S")); };
    s.gravarConfiguracao = [&config](const QString &k, const QString &v) { config[k] = v; };
    {
        janelas::TDARFAlteracao janela(nullptr, true, darf, s);
        // The window is a local of this block, which destroys it at the end, so it must not delete
        // itself on closing.
        janela.setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_TRUE(janela.CheckBoxPreImpresso()->isChecked());
        janela.CheckBoxPreImpresso()->setChecked(false);
        janela.BtnImprimirClick();
        // Printing is only recorded as a request, together with the state of the box; whoever
        // opened the window reads both afterwards.
        EXPECT_TRUE(janela.impressaoPedida());
        EXPECT_FALSE(janela.preImpresso());
    }
    // The unchecked box is stored as "N" under the key of the Simples form, and the next window
    // reads it back.
    EXPECT_EQ(config.value(QStringLiteral("DARFSimplesPreImpresso")), QStringLiteral("N"));
    janelas::TDARFAlteracao outra(nullptr, true, darf, s);
    outra.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_FALSE(outra.CheckBoxPreImpresso()->isChecked());
    EXPECT_EQ(outra.objectName(), QStringLiteral("TDARFSimplesAlteracao"));
}

TEST_F(JanelasGuiasTeste, ImportarSemValoresPedePeriodoEVencimentoEExcluiTodosApaga)
{
    abrirSistema(darf, "DARFSIMP.DB");
    empresa("0001", "ALFA", "12345678000190", {{fiscal::campos::Aliq_do_Simples, QStringLiteral("5,4")}});
    std::vector<std::pair<QDate, QString>> pedidos;
    janelas::ServicosRevisaoDarf s;
    // Records the arguments and then runs the real registration, so the test can check both the
    // call and the record it creates.
    s.importar = [&](QWidget *, const QDate &periodo, const QString &vencimento) {
        pedidos.emplace_back(periodo, vencimento);
        return CadastrarDarfSemValores(empresas, darf, periodo, vencimento);
    };
    janelas::TDARFAlteracao janela(nullptr, true, darf, s);
    janela.setAttribute(Qt::WA_DeleteOnClose, false);
    // Um período que não é data encerra sem gravar.
    dialogos.type(QStringLiteral("31/13/2010")).press(platform::ui::Button::Ok);
    EXPECT_FALSE(janela.BtnImportarClick().ok());
    EXPECT_TRUE(pedidos.empty());
    // Two questions, two answers in the order asked: the period, then the due date.
    dialogos.type(QStringLiteral("30/04/2010")).type(QStringLiteral("20/05/2010"));
    ASSERT_TRUE(janela.BtnImportarClick().ok());
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].first, QDate(2010, 4, 30));
    EXPECT_EQ(pedidos[0].second, QStringLiteral("20/05/2010"));
    // One company is registered, so one record is created.
    EXPECT_EQ(darf.recordCount(), 1);
    // A próxima pergunta propõe o período da última.
    dialogos.clearRequests();
    // Cancelling is enough here, as only the text proposed by the question matters.
    dialogos.press(platform::ui::Button::Cancel);
    EXPECT_FALSE(janela.BtnImportarClick().ok());
    // The requests were cleared just before, so the first one is the new period question, and it
    // proposes the period accepted last time.
    EXPECT_EQ(dialogos.requests().front().defaultText, QStringLiteral("30/04/2010"));
    ASSERT_TRUE(janela.ExcluiTodos1Click().ok());
    EXPECT_EQ(darf.recordCount(), 0);
}

TEST_F(JanelasGuiasTeste, DarjDeDezembroEmJaneiroLeOAnoAnteriorEAReferenciaDiz)
{
    // Eleven digits, so the number is formatted as a CPF further down.
    empresa("0001", "ALFA", "12345678901");
    std::vector<std::pair<int, int>> lidos;
    janelas::ServicosGuiaEstadual s;
    s.exercicio = 2011;
    s.hoje = [] { return QDate(2011, 1, 10); };
    s.empresas = &empresas;
    // Confirms the choice of company without opening a window.
    s.escolherEmpresa = [](QWidget *) { return true; };
    s.icmsDoMes = [&lidos](int mes, int ano) {
        // Keeps the month and year requested, which is how the test sees the year the form decided
        // on.
        lidos.emplace_back(mes, ano);
        return platform::Result<std::optional<Currency>>(std::optional<Currency>(ReaisGuia("980")));
    };
    janelas::TGuiaEstadual darj(nullptr, GuiaEstadual::DARJ, s);
    dialogos.type(QStringLiteral("12"));
    ASSERT_TRUE(darj.BtnImportarIcmsClick().ok());
    ASSERT_EQ(lidos.size(), 1u);
    // The day is 10/01/2011 and the month typed is 12, so the DARJ must read December 2010
    // although the exercise is 2011.
    EXPECT_EQ(lidos[0], std::make_pair(12, 2010));
    const auto v = darj.valores();
    // The reference printed on the form must name the same year that was read.
    EXPECT_EQ(v[7], QStringLiteral("12/2010"));
    EXPECT_EQ(v[10], QStringLiteral("123.456.789-01"));
    EXPECT_EQ(v[12], QStringLiteral("980,00"));
    EXPECT_EQ(v[16], QStringLiteral("980,00"));
    // O mês proposto em janeiro é "12"; um mês inválido não muda nada.
    EXPECT_EQ(dialogos.requests().back().defaultText, QStringLiteral("12"));
    janelas::TGuiaEstadual dae(nullptr, GuiaEstadual::DAE, s);
    // There is no month 13: the form shows a message, fails and leaves its values empty.
    dialogos.type(QStringLiteral("13")).press(platform::ui::Button::Ok);
    EXPECT_FALSE(dae.BtnImportarIcmsClick().ok());
    EXPECT_TRUE(dae.valores()[0].isEmpty());
    dialogos.type(QStringLiteral("12"));
    ASSERT_TRUE(dae.BtnImportarIcmsClick().ok());
    // Same day and same month as the DARJ, but the DAE stays in the exercise year, 2011. The step
    // back to the previous year belongs to the DARJ alone.
    EXPECT_EQ(lidos.back(), std::make_pair(12, 2011));
}

TEST_F(JanelasGuiasTeste, GareDeIcmsRespondidaNaoDeixaOValorDeFora)
{
    platform::db::Table gare(&sessao);
    abrirSistema(gare, "GARE.DB");
    empresa("0001", "ALFA", "12345678000190");
    janelas::ServicosGare s;
    s.exercicio = QStringLiteral("2010");
    s.hoje = [] { return QDate(2010, 1, 8); };
    s.empresas = &empresas;
    s.escolherEmpresa = [](QWidget *) { return true; };
    int leituras = 0;
    s.icmsDoMes = [&leituras](int) {
        // Counts the reads, so the test can tell a value of zero that was never looked up from one
        // that was.
        ++leituras;
        return platform::Result<std::optional<Currency>>(std::optional<Currency>(ReaisGuia("321")));
    };
    janelas::TGARE janela(nullptr, gare, s);
    // Mês, "Esta GARE é de Icms?" Não, vencimento.
    dialogos.type(QStringLiteral("12")).press(platform::ui::Button::No).type(QStringLiteral("20/01/2010"));
    ASSERT_TRUE(janela.BtnImportarIcmsClick().ok());
    // The day is in January, so the month proposed is December.
    EXPECT_EQ(dialogos.requests().front().defaultText, QStringLiteral("12"));
    // Closing stores the form, so the table is read back only after it.
    ASSERT_TRUE(janela.BtnFecharClick().ok());
    DadosGare g = LerGare(gare);
    // Answering No must skip the ICMS lookup altogether and leave the revenue at zero.
    EXPECT_EQ(leituras, 0);
    EXPECT_EQ(g.codReceita, QStringLiteral("046-2"));
    EXPECT_EQ(g.referencia, QStringLiteral("12/2010"));
    EXPECT_EQ(g.vencimento, QDate(2010, 1, 20));
    EXPECT_EQ(g.receita, ReaisGuia("0"));
    EXPECT_FALSE(g.icms);
    // Sim: o ICMS do mês vai para receita e total.
    dialogos.type(QStringLiteral("11")).press(platform::ui::Button::Yes).press(platform::ui::Button::Cancel);
    ASSERT_TRUE(janela.BtnImportarIcmsClick().ok());
    ASSERT_TRUE(janela.BtnFecharClick().ok());
    g = LerGare(gare);
    // One read in all: none for the first answer and one for Yes.
    EXPECT_EQ(leituras, 1);
    EXPECT_EQ(g.receita, ReaisGuia("321"));
    EXPECT_EQ(g.total, ReaisGuia("321"));
    EXPECT_EQ(g.vencimento, QDate(2010, 1, 20));  // o vencimento cancelado fica
}

// A caixa da data de vencimento: "&OK" e "&Cancelar" pelas suas letras; Alt+C fecha
// sem resposta, com a data digitada de fora.
TEST(CaixaDeVencimento, AltCCancelaEAltOConfirma)
{
    // The same steps run once for each key, and only the letter and the expected result differ.
    for (const bool confirma : {false, true}) {
        janelas::TFrmInputBox caixa(nullptr, QStringLiteral("Data de Vencimento"),
                                    QStringLiteral("Informe a data de vencimento desta GARE:"), QString(), true);
        caixa.show();
        caixa.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&caixa));
        // Digits alone are typed, and the answer comes back as 20/04/2004, so the field itself
        // supplies the slashes.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20042004"));
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), confirma ? Qt::Key_O : Qt::Key_C, Qt::AltModifier);
        // O atalho aperta o botão, que clica um instante depois.
        static_cast<void>(QTest::qWaitFor([&caixa] { return !caixa.isVisible(); }, 2000));
        // Fails here if the box is still open after the wait above, whose own result is discarded.
        EXPECT_FALSE(caixa.isVisible());
        EXPECT_EQ(caixa.result(), confirma ? QDialog::Accepted : QDialog::Rejected);
        // The answer matters only when confirmed; after a cancel just the result code is checked.
        if (confirma)
            EXPECT_EQ(caixa.answer(), QStringLiteral("20/04/2004"));
    }
}

} // namespace
} // namespace fiscal::guias::testes
