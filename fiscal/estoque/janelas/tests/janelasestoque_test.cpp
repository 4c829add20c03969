// As janelas do estoque no vídeo fora da tela: o lançamento do RCPE dirigido pelo
// teclado (o item, o "." que vira ",", o total, a recusa da data de outro exercício,
// o mês da exclusão), as informações para o SPED, o inventário e os diálogos que
// pedem o que imprimir, apurar ou integrar.
#include "fiscal/estoque/janelas/dialogosestoque.h"
#include "fiscal/estoque/janelas/inventario.h"
#include "fiscal/estoque/janelas/lancarcpe.h"
#include "fiscal/estoque/tests/estoque_fixture.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"
#include "platform/ui/tests/typeover.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

// As caches da configuração de fontes vivem até o fim do programa; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

namespace cp = fiscal::campos;
namespace ej = fiscal::estoque::janelas;
using platform::ui::Button;
using platform::ui::ScriptedDialogs;
using platform::text::Currency;

// Drives the RCPE window through the keyboard over a fresh set of stock tables. Google Test builds
// a new fixture for each test, so rows and windows do not carry over. A test calls abrir first,
// with the services it wants to replace, and then works through the window and checks the dataset
// in ex.
class LancaRcpeTest : public testing::Test {
protected:
    // Holds the tables the window is bound to, so it has to outlive the window; TearDown deletes
    // the window while this member still exists.
    fiscal::estoque::testes::ExercicioEstoque ex;
    // A QPointer turns null if the window is destroyed earlier, so the delete in TearDown cannot
    // hit it twice.
    QPointer<ej::TLancaRCPE> janela;
    qint64 item = 0;

    void SetUp() override
    {
        ex.iniciar();
        // The 0.125 is the price behind the total checked in the first test: 3 x 0.125 = 0.375,
        // shown as 0.38. Changing it breaks that expectation.
        item = ex.item(QStringLiteral("P1"), QStringLiteral("PARAFUSO"), 0.125);
    }
    void TearDown() override { delete janela.data(); }

    // Without arguments the services are empty functions, so a key or menu item that depends on
    // one does nothing. With deDocumento the window behaves as if opened by an invoice being
    // edited.
    void abrir(ej::ServicosRcpe servicos = {}, bool deDocumento = false)
    {
        // The four SPED complement datasets are left null, so the SPED dialog opened from this
        // window has complement pages with notes only.
        ej::ConjuntosRcpe c;
        c.deDocumento = deDocumento;
        c.rcpe = &ex.dm2->RCPE;
        c.itens = &ex.dm2->Itens;
        c.unidades = &ex.unidades;
        c.modelos = &ex.modelos;
        c.fornecedores = &ex.fornecedores;
        c.exercicio = ex.exercicio;
        c.ufEmpresa = QStringLiteral("SP");
        // The window has no parent, so no other widget deletes it and the fixture must.
        janela = new ej::TLancaRCPE(nullptr, c, std::move(servicos));
        janela->show();
        janela->activateWindow();
        // Aberta por uma nota, a pesquisa de itens abre logo e toma a ativação.
        if (!deDocumento)
            ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    }
    // Gives null when the field has no control or its control is not a line edit, as with a combo.
    QLineEdit *edit(const QString &campo) { return qobject_cast<QLineEdit *>(janela->controle(campo)); }
    // Replaces the content of a field as a user would. The old text is selected and deleted first
    // so that it cannot mix with the new one, and the final Tab leaves the field, which is what
    // sets off its exit check and stores the value.
    void digitar(const QString &campo, const QString &texto)
    {
        QLineEdit *e = edit(campo);
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
    }
};

TEST_F(LancaRcpeTest, ItemPontoVirgulaETotalDaLinha)
{
    abrir();
    ASSERT_TRUE(ex.dm2->RCPE.append().ok());
    // The note type and the CFOP are written straight to the dataset because they are just the
    // setting for this test, not what it types.
    ex.dm2->RCPE.field(cp::TipoNF).setAsString(QStringLiteral("1"));
    ex.dm2->RCPE.field(cp::CFOP).setAsString(QStringLiteral("1102"));
    // Leaving the item field must look the item up and fill in description and unit on the same
    // row.
    digitar(cp::IDItem, QString::number(item));
    EXPECT_EQ(ex.dm2->RCPE.field(cp::DscrItem).asString(), u"PARAFUSO");
    EXPECT_EQ(ex.dm2->RCPE.field(cp::Undd).asString(), u"UN");
    // O "." no meio do texto vira "," no fim.
    QLineEdit *qtde = edit(cp::Qtde);
    // Typed step by step instead of through digitar, because the cursor has to be moved before the
    // point is pressed.
    qtde->setFocus(Qt::OtherFocusReason);
    qtde->selectAll();
    QTest::keyClick(qtde, Qt::Key_Delete);
    QTest::keyClicks(qtde, QStringLiteral("3"));
    // With the cursor before the "3", a comma inserted at the cursor would give ",3". The expected
    // "3," shows that it goes to the end and not where the cursor was.
    qtde->setCursorPosition(0);
    QTest::keyClick(qtde, Qt::Key_Period, Qt::NoModifier);
    EXPECT_EQ(qtde->text(), u"3,");
    // The cursor is now after the comma, so Backspace removes it and leaves "3" as the quantity.
    QTest::keyClick(qtde, Qt::Key_Backspace);
    QTest::keyClick(qtde, Qt::Key_Tab);
    digitar(cp::AliqIcms, QStringLiteral("18"));
    // The total is 3 x 0.125 = 0.375, rounded to 0.38. The tax starts from the rounded total: 0.38
    // x 18% = 0.0684, kept with four decimals, whereas 0.375 would have given 0.0675.
    EXPECT_EQ(ex.dm2->RCPE.field(cp::VlrContabil).asCurrency(), Currency::fromDouble(0.38));
    EXPECT_EQ(ex.dm2->RCPE.field(cp::VlrIcms).asCurrency(), Currency::fromDouble(0.0684));
}

// No alto da janela, a lista das linhas já lançadas: os dois itens da nota aparecem
// com a descrição e o total, sem painel vazio no lugar.
TEST_F(LancaRcpeTest, LinhasJaLancadasListadasNoAlto)
{
    // A second table object on the same file writes the rows, so the window's own table is not
    // left in the middle of an edit.
    platform::db::Table rcpe(&ex.sessao);
    rcpe.setDatabaseName(ex.pastaExercicio());
    rcpe.setTableName(ex.dm2->RCPE.tableName());
    ASSERT_TRUE(rcpe.open().ok());
    for (const auto &[descricao, total] : {std::pair{"PARAFUSO", 12.5}, std::pair{"PORCA", 7.25}})
        fiscal::estoque::testes::ExercicioEstoque::linha(
            rcpe, {{cp::Data, QDate(2011, 3, 10)}, {cp::Nota, QStringLiteral("000123")},
                   {cp::DscrItem, QString::fromLatin1(descricao)}, {cp::VlrContabil, total}});
    // The rows were written through another table object; the refresh makes the window's table
    // read them before the window opens.
    ASSERT_TRUE(ex.dm2->RCPE.refresh().ok());
    abrir();
    platform::ui::DbGrid *grade = janela->Grade();
    ASSERT_NE(grade, nullptr);
    EXPECT_TRUE(grade->isVisible());
    EXPECT_FALSE(janela->ScrollBox1()->isVisible()) << "nenhum painel vazio no alto";
    ASSERT_EQ(grade->model()->rowCount(), 2);
    // The column is located by its heading, so the test survives a change in column order. If it
    // is missing, indexOf gives -1 and the message lists the headings found.
    QStringList colunas;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        colunas << grade->model()->headerData(c, Qt::Horizontal).toString();
    const int descricao = static_cast<int>(colunas.indexOf(QStringLiteral("Descrição")));
    ASSERT_GE(descricao, 0) << colunas.join(u'|').toStdString();
    QStringList descricoes;
    for (int r = 0; r < 2; ++r)
        descricoes << grade->model()->index(r, descricao).data().toString();
    // Sorted because the order of the rows is not what is being tested.
    descricoes.sort();
    EXPECT_EQ(descricoes, (QStringList{QStringLiteral("PARAFUSO"), QStringLiteral("PORCA")}));
}

TEST_F(LancaRcpeTest, DataDeOutroExercicioERecusadaEOFocoFica)
{
    abrir();
    ASSERT_TRUE(ex.dm2->RCPE.append().ok());
    ScriptedDialogs dialogos;
    // The answer has to be queued before the date is typed, since the refusal box opens while Tab
    // is still being handled.
    dialogos.press(Button::Ok);
    digitar(cp::Data, QStringLiteral("01/02/2010"));
    ASSERT_EQ(dialogos.texts().size(), 1);
    EXPECT_TRUE(dialogos.texts()[0].startsWith(u"O exercício atual é: 2011"));
    // Tab was pressed, yet the refused date must hold the focus in its own field.
    EXPECT_EQ(QApplication::focusWidget(), edit(cp::Data));
    digitar(cp::Data, QStringLiteral("01/02/2011"));
    // The count stays at 1: a date inside 2011 is accepted without another box.
    EXPECT_EQ(dialogos.texts().size(), 1);
    // A further field can be filled after the correction, and the note number is padded with zeros
    // to six digits on leaving it.
    digitar(cp::Nota, QStringLiteral("123"));
    EXPECT_EQ(ex.dm2->RCPE.field(cp::Nota).asString(), u"000123");
}

TEST_F(LancaRcpeTest, MesDaExclusaoComUmAlgarismoERecusado)
{
    abrir();
    ScriptedDialogs dialogos;
    // Two answers for two boxes in sequence: the month "1" for the question and Ok for the
    // refusal. With nothing pending at the end, both boxes did appear.
    dialogos.type(QStringLiteral("1")).press(Button::Ok);
    janela->itemMenu(QStringLiteral("Excluir lançamentos por mês"))->trigger();
    EXPECT_TRUE(dialogos.texts().contains(u"O mês deve ser informado com dois dígitos."));
    EXPECT_EQ(dialogos.pending(), 0);
}

// A conversão do valor unitário, pelo clique no rótulo "Valor Unitário" ou pelo item
// do menu: o valor dividido fica no campo e aparece com vírgula logo depois da conta.
TEST_F(LancaRcpeTest, ConversaoDoValorUnitarioPeloRotuloEPeloMenu)
{
    abrir();
    QPushButton *rotulo = nullptr;
    // The label is a push button without an accessor in the window, so it is searched for by its
    // text.
    for (QPushButton *b : janela->findChildren<QPushButton *>())
        if (b->text() == u"Valor Unitário")
            rotulo = b;
    ASSERT_NE(rotulo, nullptr);
    // The same conversion is requested by two routes and must give the same result, so the steps
    // are written once and the route is passed as a function. The name goes into the trace to tell
    // which route failed.
    const struct {
        const char *nome;
        std::function<void()> pedir;
    } casos[] = {
        {"rótulo", [rotulo] { QTest::mouseClick(rotulo, Qt::LeftButton); }},
        {"menu", [this] { janela->itemMenu(QStringLiteral("Conversão de valor unitário"))->trigger(); }},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_TRUE(ex.dm2->RCPE.append().ok());
        ex.dm2->RCPE.field(cp::TipoNF).setAsString(QStringLiteral("1"));
        // Stores a first value of 1 and moves on; the Backtab then returns to the unit price, so
        // the conversion starts with the focus in the very field it changes.
        digitar(cp::VlrUntr, QStringLiteral("1"));
        // O foco fica no valor unitário, como quando o usuário acabou de digitá-lo.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), edit(cp::VlrUntr));
        // Selecting the text and typing "2" leaves an edit that has not yet left the field. The
        // conversion has to prevail over it: if this text were stored afterwards, the field would
        // end up with 2 instead of 0,125.
        QTest::keyClick(edit(cp::VlrUntr), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit(cp::VlrUntr), QStringLiteral("2"));
        ScriptedDialogs dialogos;
        // The two questions receive 1 and 8, and 1 / 8 = 0.125 is the value expected in the field.
        dialogos.type(QStringLiteral("1")).type(QStringLiteral("8"));
        caso.pedir();
        QApplication::processEvents();
        EXPECT_EQ(dialogos.pending(), 0);
        EXPECT_DOUBLE_EQ(ex.dm2->RCPE.field(cp::VlrUntr).asFloat(), 0.125);
        // Checks the control besides the dataset, since a field changed by code could leave the
        // old text on display.
        EXPECT_EQ(edit(cp::VlrUntr)->text(), u"0,125");
        // Drops the row so that the next route begins with a new one, and leaves the dataset out
        // of edit mode for the last check.
        ASSERT_TRUE(ex.dm2->RCPE.cancel().ok());
    }
    // Fora da edição, o clique não pergunta nada.
    ScriptedDialogs dialogos;
    // The last row was cancelled, so there is nothing to convert and the label must not open any
    // question.
    QTest::mouseClick(rotulo, Qt::LeftButton);
    EXPECT_TRUE(dialogos.requests().empty());
}

// "Cadastro de Unidades de Medidas" do menu "Arquivo" abre o cadastro de unidades.
TEST_F(LancaRcpeTest, MenuAbreOCadastroDeUnidades)
{
    int aberturas = 0;
    ej::ServicosRcpe servicos;
    // Stands in for the unit register and counts the calls. An empty return means no unit was
    // chosen. The counter is a local variable captured by reference, so the service must not be
    // called once the test body has ended.
    servicos.cadastroUnidades = [&aberturas](QWidget *) -> std::optional<QString> {
        ++aberturas;
        return std::nullopt;
    };
    abrir(std::move(servicos));
    // The caption is given without its "&", as itemMenu expects.
    QAction *item = janela->itemMenu(QStringLiteral("Cadastro de Unidades de Medidas"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(aberturas, 1);
}

// A pesquisa de itens abre uma vez por linha nova: fechada com "Ok", "Cancelar" ou Esc,
// a volta do foco ao "ID Item" não a abre de novo (antes, abria para sempre).
TEST_F(LancaRcpeTest, PesquisaDeItemAbreUmaVezPorLinhaNova)
{
    // Both variables are captured by reference: the service counts in one and returns the other,
    // so the test can change the answer between openings without building a new window.
    int aberturas = 0;
    std::optional<qint64> resposta;
    ej::ServicosRcpe servicos;
    servicos.pesquisarItem = [&aberturas, &resposta](QWidget *pai) -> std::optional<qint64> {
        // Beyond five openings the service returns at once without a dialog. Should the search
        // reopen itself endlessly, the test then fails on the count instead of hanging.
        if (++aberturas > 5)
            return std::nullopt;
        // A pesquisa toma o foco, como a de verdade, e o devolve ao fechar.
        QDialog pesquisa(pai);
        // Scheduled before exec because exec blocks; the timer fires inside the dialog's own event
        // loop. Waiting for activation makes sure the focus truly left the entry window before the
        // dialog closes.
        QTimer::singleShot(0, &pesquisa, [&pesquisa] {
            pesquisa.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&pesquisa));
            pesquisa.reject();
        });
        pesquisa.exec();
        // O gerenciador de janelas devolve a ativação à janela do lançamento.
        pai->window()->activateWindow();
        // The answer is returned after the activation was requested, so the window meets both
        // events a real search causes: a value coming back and the focus returning to the item
        // field.
        return resposta;
    };
    // Aberta por uma nota, a janela começa uma linha nova com o foco no "ID Item".
    abrir(std::move(servicos), true);
    // With deDocumento the helper does not wait for the window, so the test waits for the first
    // opening and then for the window to become active again. Only after that does a count of 1
    // mean that the return of the focus opened nothing.
    QTest::qWaitFor([&aberturas] { return aberturas >= 1; }, windowtest::waitLimitMs());
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
    EXPECT_EQ(aberturas, 1);
    // "+" com o foco em outro campo: o foco volta ao "ID Item" da linha nova.
    const auto incluirDeOutroCampo = [this] {
        // The window is still on a new row, so that one is cancelled first. The focus is put on
        // the quantity so that the insert has to bring it back to the item field.
        ASSERT_TRUE(ex.dm2->RCPE.cancel().ok());
        janela->controle(cp::Qtde)->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(janela->acaoRegistro(ej::TLancaRCPE::Action::Insert).ok());
    };
    // An empty optional plays a search closed without a choice, the other a search closed with the
    // item chosen. The focus returns in both, and in neither may the search open again.
    for (const std::optional<qint64> &escolha : {std::optional<qint64>{}, std::optional<qint64>{item}}) {
        aberturas = 0;
        resposta = escolha;
        incluirDeOutroCampo();
        QTest::qWaitFor([&aberturas] { return aberturas >= 1; }, windowtest::waitLimitMs());
        // Lets the events still queued run, so that an unwanted second opening would be counted
        // before the check.
        QApplication::processEvents();
        EXPECT_EQ(aberturas, 1);
        EXPECT_EQ(QApplication::focusWidget(), janela->controle(cp::IDItem));
        // With a choice, the item must also have reached the new row in the dataset.
        if (escolha)
            EXPECT_EQ(ex.dm2->RCPE.field(cp::IDItem).asInteger(), *escolha);
    }
    // F2 no campo ainda abre a pesquisa quando o usuário pede.
    aberturas = 0;
    incluirDeOutroCampo();
    QTest::qWaitFor([&aberturas] { return aberturas >= 1; }, windowtest::waitLimitMs());
    QTest::keyClick(janela->controle(cp::IDItem), Qt::Key_F2);
    QTest::qWaitFor([&aberturas] { return aberturas >= 2; }, windowtest::waitLimitMs());
    QApplication::processEvents();
    EXPECT_EQ(aberturas, 2);
    // Discards the unfinished row, so the window is closed with no edit in progress.
    ASSERT_TRUE(ex.dm2->RCPE.cancel().ok());
}

TEST_F(LancaRcpeTest, OutrasInformacoesGuardamSoOCodigo)
{
    abrir();
    ASSERT_TRUE(ex.dm2->RCPE.append().ok());
    bool viu = false;
    // Registered before the click because the dialog is modal: the click does not return until it
    // closes, and these steps run meanwhile. The flag viu proves that they ran at all.
    whenModalShows<ej::TFrmRCPE_OutrasInf>([&viu](ej::TFrmRCPE_OutrasInf *d) {
        viu = true;
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        // The general page, four complements and telecommunications. The count is 6 even though
        // this fixture supplies no complement dataset, since those tabs are still added.
        EXPECT_EQ(d->Paginas()->count(), 6);
        EXPECT_EQ(d->Paginas()->tabText(d->Paginas()->currentIndex()), u"Geral");
        auto *cst = qobject_cast<QComboBox *>(d->controle(cp::CST_Icms));
        // Position 3 follows from the list: heading at 0, blank at 1, "000" at 2, "010" at 3.
        const int i = cst->findText(QStringLiteral("010 - Tributada e com cobrança do ICMS por substituição tributária"));
        EXPECT_EQ(i, 3);
        // In Qt setCurrentIndex does not emit activated, which is reserved for a choice by the
        // user, so the test emits it itself.
        cst->setCurrentIndex(i);
        emit cst->activated(i);  // a escolha do usuário na lista
        auto *pis = qobject_cast<QLineEdit *>(d->controle(cp::AliqPis));
        pis->setFocus(Qt::OtherFocusReason);
        pis->selectAll();
        QTest::keyClick(pis, Qt::Key_Delete);
        // The point typed in the middle of the number shows the event filter at work in this
        // dialog too: "1.5" has to read "1,5" and be stored as 1.5.
        QTest::keyClicks(pis, QStringLiteral("1.5"));
        EXPECT_EQ(pis->text(), u"1,5");
        QTest::keyClick(pis, Qt::Key_Tab);
        d->accept();
    });
    QTest::mouseClick(janela->BttnOutrasInformacoes(), Qt::LeftButton);
    EXPECT_TRUE(viu);
    // Just the three-character code is stored, without the description chosen in the list.
    EXPECT_EQ(ex.dm2->RCPE.field(cp::CST_Icms).asString(), u"010");
    EXPECT_DOUBLE_EQ(ex.dm2->RCPE.field(cp::AliqPis).asFloat(), 1.5);
    const QStringList cst = ej::TFrmRCPE_OutrasInf::ListaCstIcms();
    EXPECT_EQ(cst.size(), 42);
    EXPECT_EQ(cst.first(), u"NACIONAL:");
    EXPECT_EQ(cst[2], u"000 - Tributada integralmente");
    EXPECT_EQ(cst.last(), u"290 - Outras");
}

// Opens the inventory window over fresh tables. As in the RCPE fixture, the window is deleted in
// TearDown, before the tables it is bound to are destroyed.
class InventarioJanelaTest : public testing::Test {
protected:
    fiscal::estoque::testes::ExercicioEstoque ex;
    QPointer<ej::TInventario> janela;
    void SetUp() override { ex.iniciar(); }
    void TearDown() override { delete janela.data(); }
    void abrir()
    {
        // The null second argument is the place of the table used to look for repeated
        // descriptions. The test that needs that lookup builds its window itself and passes
        // PesqInv there.
        janela = new ej::TInventario(nullptr, {&ex.dm2->Inventario, nullptr, &ex.dm2->Itens, &ex.fornecedores,
                                               ex.exercicio});
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    }
    QLineEdit *edit(const QString &campo) { return qobject_cast<QLineEdit *>(janela->controle(campo)); }
};

// Os rótulos dos campos, à esquerda de cada um.
TEST_F(InventarioJanelaTest, RotulosDosCampos)
{
    abrir();
    // Finds the label by layout position: it looks for the grid that holds the control, takes its
    // row and reads the label in column 0. A missing control gives "(sem campo)" and a control
    // without label gives an empty text, so a failure tells the two cases apart.
    const auto rotuloDe = [this](const QString &campo) -> QString {
        QWidget *c = janela->controle(campo);
        if (!c)
            return QStringLiteral("(sem campo)");
        for (QGridLayout *grade : janela->findChildren<QGridLayout *>()) {
            // indexOf gives -1 when the control is not in this grid, and the search goes on to the
            // next one.
            const int i = grade->indexOf(c);
            if (i < 0)
                continue;
            int linha = 0, coluna = 0, rs = 0, cs = 0;
            grade->getItemPosition(i, &linha, &coluna, &rs, &cs);
            QLayoutItem *item = grade->itemAtPosition(linha, 0);
            auto *l = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
            return l ? l->text() : QString();
        }
        return QString();
    };
    const std::pair<const char16_t *, const char *> casos[] = {
        {cp::Codigo_SemAcento, "Código Item"},   {cp::Tipo_produto, "Tipo produto"},
        {cp::Unidade, "Unid. (F2)"},             {cp::CVF, "Código de Valor Fiscal"},
        {cp::AliqTrib, "Alíq.Trib."},            {cp::Qtde_Final, "Qtde. Final"},
        {cp::Valor_Unitario, "Valor Unitário"}, {cp::Valor_Total, "Valor Total"},
        {cp::Observacao, "Observação"},          {cp::Cod_Cta, "Conta Contábil"},
        {cp::CNPJProprietario, "CNPJ do proprietário"},
    };
    // EXPECT does not stop the test, so one run reports all the labels that differ, with the field
    // name beside them.
    for (const auto &[campo, rotulo] : casos)
        EXPECT_EQ(rotuloDe(QString::fromUtf16(campo)), QString::fromUtf8(rotulo)) << QString::fromUtf16(campo).toStdString();
}

TEST_F(InventarioJanelaTest, LancamentoCalculaOTotalEGrava)
{
    abrir();
    // With no row in progress, the button starts a new one and puts the focus on the description;
    // the second click below, with a row filled in, asks whether to save it.
    QTest::mouseClick(janela->BttnLancamento(), Qt::LeftButton);
    ASSERT_EQ(ex.dm2->Inventario.state(), platform::db::DatasetState::Insert);
    EXPECT_EQ(QApplication::focusWidget(), edit(cp::Discriminacao));
    QTest::keyClicks(edit(cp::Discriminacao), QStringLiteral("PARAFUSO"));
    // The quantity is typed with a point and must be stored as "2,5". Together with the price 4 it
    // gives 2.5 x 4 = 10 without the total being typed.
    for (const auto &[campo, texto] : {std::pair{QString(cp::Qtde_Final), QStringLiteral("2.5")},
                                      std::pair{QString(cp::Valor_Unitario), QStringLiteral("4")}}) {
        QLineEdit *e = edit(campo);
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    EXPECT_EQ(ex.dm2->Inventario.field(cp::Qtde_Final).asString(), u"2,5");
    EXPECT_EQ(ex.dm2->Inventario.field(cp::Valor_Total).asCurrency(), Currency::fromDouble(10));
    ScriptedDialogs dialogos;
    dialogos.press(Button::Yes);
    QTest::mouseClick(janela->BttnLancamento(), Qt::LeftButton);
    EXPECT_TRUE(dialogos.texts().contains(u"     Deseja gravar este lançamento ?     "));
    EXPECT_EQ(ex.dm2->Inventario.recordCount(), 1);
    // Saving opens the next row at once, so the state is Insert again although one row is already
    // stored. The record label stays empty until that new row is cancelled, and then it reads
    // "Registro 1 de 1".
    EXPECT_EQ(ex.dm2->Inventario.state(), platform::db::DatasetState::Insert);  // a próxima linha
    EXPECT_TRUE(janela->LbelRegistro()->text().isEmpty());
    ASSERT_TRUE(ex.dm2->Inventario.cancel().ok());
    EXPECT_EQ(janela->LbelRegistro()->text(), u"Registro 1 de 1");
}

// Pelo Tab, a linha nova passa pelo código de valor fiscal antes da alíquota: o produto
// tributado digita a alíquota (com o código ainda vazio, a alíquota seria pulada).
TEST_F(InventarioJanelaTest, TabPassaPeloCodigoDeValorFiscalAntesDaAliquota)
{
    abrir();
    QTest::mouseClick(janela->BttnLancamento(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), edit(cp::Discriminacao));
    // Types into whatever has the focus instead of a named field, since the order in which Tab
    // visits the fields is what this test checks.
    const auto digitar = [](const QString &texto) {
        QTest::keyClicks(QApplication::focusWidget(), texto);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
    };
    digitar(QStringLiteral("PARAFUSO"));
    digitar(QStringLiteral("77"));
    // Two fields are passed over empty; the unit "UN" comes next, and the Tab after it must arrive
    // at the fiscal value code.
    digitar(QString());
    digitar(QString());
    digitar(QStringLiteral("UN"));
    ASSERT_EQ(QApplication::focusWidget(), janela->controle(cp::CVF));
    // Code "1" is what makes the rate reachable: the focus goes to it next, and the 18 typed there
    // must be stored.
    digitar(QStringLiteral("1"));
    ASSERT_EQ(QApplication::focusWidget(), edit(cp::AliqTrib));
    digitar(QStringLiteral("18"));
    EXPECT_EQ(QApplication::focusWidget(), edit(cp::Qtde_Final));
    // Quantity 3 and unit price 2, for the total of 6 checked at the end.
    digitar(QStringLiteral("3"));
    digitar(QStringLiteral("2"));
    ScriptedDialogs dialogos;
    dialogos.press(Button::Yes);
    QTest::mouseClick(janela->BttnLancamento(), Qt::LeftButton);
    // After saving, the window is already on another new row; it is cancelled so that first can
    // move to the stored one and its fields can be read.
    ASSERT_TRUE(ex.dm2->Inventario.cancel().ok());
    ASSERT_EQ(ex.dm2->Inventario.recordCount(), 1);
    ASSERT_TRUE(ex.dm2->Inventario.first().ok());
    EXPECT_EQ(ex.dm2->Inventario.field(cp::CVF).asString(), u"1");
    EXPECT_EQ(ex.dm2->Inventario.field(cp::AliqTrib).asString(), u"18");
    EXPECT_EQ(ex.dm2->Inventario.field(cp::Valor_Total).asCurrency(), Currency::fromDouble(6));
}

TEST_F(InventarioJanelaTest, DescricaoRepetidaLevaAoProdutoExistente)
{
    // The existing product is stored before PesqInv is opened, so that the lookup can find it.
    fiscal::estoque::testes::ExercicioEstoque::linha(ex.dm2->Inventario,
                                                     {{cp::Discriminacao, QStringLiteral("PARAFUSO")},
                                                      {cp::Qtde_Final, QStringLiteral("3")}});
    ASSERT_TRUE(ex.dm2->PesqInv.open().ok());
    janela = new ej::TInventario(nullptr, {&ex.dm2->Inventario, &ex.dm2->PesqInv, &ex.dm2->Itens, &ex.fornecedores,
                                           ex.exercicio});
    janela->show();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    QTest::mouseClick(janela->BttnLancamento(), Qt::LeftButton);
    ScriptedDialogs dialogos;
    // Yes accepts going to the existing product. The insert in progress has to be given up for an
    // edit of that row, which explains the Edit state, the quantity "3" from the stored row and
    // the count still at 1.
    dialogos.press(Button::Yes);
    QTest::keyClicks(edit(cp::Discriminacao), QStringLiteral("PARAFUSO"));
    QTest::keyClick(edit(cp::Discriminacao), Qt::Key_Tab);
    EXPECT_TRUE(dialogos.texts().contains(
        u"Já existe um produto cadastrado com esta discriminação. Deseja alterá-lo ?"));
    EXPECT_EQ(ex.dm2->Inventario.state(), platform::db::DatasetState::Edit);
    EXPECT_EQ(ex.dm2->Inventario.field(cp::Qtde_Final).asString(), u"3");
    EXPECT_EQ(ex.dm2->Inventario.recordCount(), 1);
}

TEST_F(InventarioJanelaTest, AliquotaInvalidaNaoMudaNada)
{
    abrir();
    ScriptedDialogs dialogos;
    // One answer for the rate question and one for the refusal box. Text that is not a number must
    // end in the message "Alíquota inválida."
    dialogos.type(QStringLiteral("abc")).press(Button::Ok);
    janela->itemMenu(QStringLiteral("Alterar alíquotas zeradas de produtos tributados"))->trigger();
    EXPECT_TRUE(dialogos.texts().contains(u"Alíquota inválida."));
}

TEST(DialogosEstoqueTest, LivroDoRcpeImprimeOMesEscolhido)
{
    int mes = 0, vezav = 0;
    // The print function is replaced by one that records what it receives, so the test sees the
    // choices of the dialog without printing anything.
    ej::TApuraDadosRCPE d(nullptr, {QStringLiteral("0001"), QStringLiteral("EMPRESA"), {}}, QStringLiteral("2012"),
                          [&](QWidget *, const QString &codigo, int m, int v) {
                              EXPECT_EQ(codigo, u"0001");
                              mes = m;
                              vezav = v;
                              return platform::Status{};
                          });
    // Before a month is chosen the period is January of the exercise. Moving to month 2 must
    // recompute the last day, and 2012 is a leap year, hence the 29th.
    EXPECT_EQ(d.primeiroDia(), QDate(2012, 1, 1));
    EXPECT_EQ(d.ultimoDia(), QDate(2012, 1, 31));
    d.SpinMes()->setValue(2);
    EXPECT_EQ(d.ultimoDia(), QDate(2012, 2, 29));
    d.SpinVezav()->setValue(7);
    QTest::mouseClick(d.BttnOk(), Qt::LeftButton);
    EXPECT_EQ(mes, 2);
    EXPECT_EQ(vezav, 7);
}

TEST(DialogosEstoqueTest, ApuracaoDoCmvMostraOValor)
{
    QString inicio, fim;
    ej::TFrmApuraCMV d(nullptr, {QStringLiteral("0001"), QStringLiteral("EMPRESA"), {}}, QStringLiteral("01/01/2011"),
                       QStringLiteral("31/01/2011"),
                       [&](const QString &, const QString &i, const QString &f,
                           const std::function<void(int, int, int)> &progresso)
                           -> platform::Result<Currency> {
                           // Records the period received, then reports progress once with three
                           // different numbers, so that "2. Reg. 3/4" shows each one landing in
                           // its own place on the label.
                           inicio = i;
                           fim = f;
                           progresso(2, 3, 4);
                           return Currency::fromDouble(1234.5);
                       });
    EXPECT_EQ(d.EdtDataInicial()->text(), u"01/01/2011");
    ScriptedDialogs dialogos;
    // The result appears in a message box, which would block the test without this queued answer.
    dialogos.press(Button::Ok);
    d.ApurarClick();
    EXPECT_EQ(fim, u"31/01/2011");
    EXPECT_EQ(d.LbelProgresso()->text(), u"2. Reg. 3/4");
    ASSERT_EQ(dialogos.texts().size(), 1);
    // The value is shown with a decimal comma, two decimals and no thousands separator: 1234.5
    // becomes "1234,50".
    EXPECT_TRUE(dialogos.texts()[0].endsWith(u"é de:\r1234,50"));
}

// As datas propostas se digitam por cima: chegando a elas pelo Tab, e também do começo
// da data (Home), algarismo por algarismo.
TEST(DialogosEstoqueTest, DatasDoCmvDigitadasPorCima)
{
    QString inicio, fim;
    ej::TFrmApuraCMV d(nullptr, {QStringLiteral("0001"), QStringLiteral("EMPRESA"), {}}, QStringLiteral("01/01/2011"),
                       QStringLiteral("31/01/2011"),
                       [&](const QString &, const QString &i, const QString &f,
                           const std::function<void(int, int, int)> &) -> platform::Result<Currency> {
                           inicio = i;
                           fim = f;
                           return Currency::fromDouble(0);
                       });
    // Focus and keyboard input need a window that is shown and active, unlike the previous test,
    // which calls the handler directly.
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    // Tab is pressed until the first date has the focus. The limit of ten stops the loop if the
    // field cannot be reached, and the assertion after it reports that.
    for (int i = 0; i < 10 && QApplication::focusWidget() != d.EdtDataInicial(); ++i)
        pressLikeAPerson(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), d.EdtDataInicial());
    // The first date is overwritten from its beginning after Home, the second right after arriving
    // by Tab, which covers both ways. Only digits are typed: "10012011" over "01/01/2011" must
    // give "10/01/2011", with the bars kept in place.
    pressLikeAPerson(Qt::Key_Home);
    typeLikeAPerson(QStringLiteral("10012011"));
    pressLikeAPerson(Qt::Key_Tab);
    typeLikeAPerson(QStringLiteral("15012011"));
    EXPECT_EQ(d.EdtDataInicial()->text(), u"10/01/2011");
    EXPECT_EQ(d.EdtDataFinal()->text(), u"15/01/2011");
}

TEST(DialogosEstoqueTest, FichaComDataInvalidaNaoImprime)
{
    int chamadas = 0;
    ej::TFrmFichaEstoque d(nullptr, {QStringLiteral("0001"), QStringLiteral("EMPRESA"), {}},
                           [&](QWidget *, const QString &, const QDate &, const QDate &,
                               const std::function<void(int, int, int)> &progresso) {
                               ++chamadas;
                               progresso(2, 3, 3);
                               return platform::Status{};
                           });
    d.EdtDataInicial()->setText(QStringLiteral("01/03/2011"));
    // 31 February does not exist, so the print function must not be called, and the single queued
    // Ok answers the warning. With the end date corrected to 31 March, the same click prints once.
    d.EdtDataFinal()->setText(QStringLiteral("31/02/2011"));
    ScriptedDialogs dialogos;
    dialogos.press(Button::Ok);
    d.ImprimirClick();
    EXPECT_EQ(chamadas, 0);
    d.EdtDataFinal()->setText(QStringLiteral("31/03/2011"));
    d.ImprimirClick();
    EXPECT_EQ(chamadas, 1);
    // A barra da janela acompanha a apuração do custo médio.
    auto *barra = d.findChild<QProgressBar *>();
    ASSERT_NE(barra, nullptr);
    // The print function reported progress (2, 3, 3), so the bar must show the second number as
    // its value and the third as its maximum.
    EXPECT_EQ(barra->value(), 3);
    EXPECT_EQ(barra->maximum(), 3);
}

TEST(DialogosEstoqueTest, InventarioEIntegracao)
{
    QDate data;
    // Starts as true, the opposite of what is expected, so the later check can pass only if the
    // dialog really delivered false for the default order by description.
    bool classificacao = true;
    ej::TApuraDadosInventario livro(nullptr, {QStringLiteral("0001"), QStringLiteral("EMPRESA"), {}},
                                    QStringLiteral("2011"), [&](QWidget *, const QString &, const QDate &d, bool c, int) {
                                        data = d;
                                        classificacao = c;
                                        return platform::Status{};
                                    });
    // The proposed date is the last day of the exercise, and confirming without touching it must
    // deliver that same date.
    EXPECT_EQ(livro.EdtData()->date(), QDate(2011, 12, 31));
    EXPECT_TRUE(livro.RadioDescricao()->isChecked());
    livro.OkClick();
    EXPECT_EQ(data, QDate(2011, 12, 31));
    EXPECT_FALSE(classificacao);

    bool negativos = false;
    ej::TFrmItgrInventarioRCPE integracao(nullptr, {QStringLiteral("0001"), QStringLiteral("EMPRESA"), {}},
                                          [&](QWidget *, const QString &, const QDate &d, bool n,
                                              const std::function<void(int, int)> &) {
                                              data = d;
                                              negativos = n;
                                              return platform::Status{};
                                          });
    // Typed over whatever date is there, so that the 30 June received by the function is sure to
    // come from the field and not from the earlier part of the test, which left 31 December in the
    // same variable.
    integracao.EdtData()->setText(QStringLiteral("30/06/2011"));
    integracao.CkBxNegativo()->setChecked(true);
    ScriptedDialogs dialogos;
    // Answers the success message, which appears after the replaced function returns a status
    // without error.
    dialogos.press(Button::Ok);
    integracao.IntegrarClick();
    EXPECT_EQ(data, QDate(2011, 6, 30));
    EXPECT_TRUE(negativos);
    EXPECT_TRUE(dialogos.texts().contains(u"Integração realizada com sucesso."));
}

} // namespace
