// As janelas do estoque sobre os módulos de dados: a unidade incluída na grade, o
// item incluído com as conferências da unidade e do fornecedor ao sair dos campos,
// o código repetido, a pesquisa de itens e a exclusão.
#include "fiscal/cadastros/janelas/cadastroitens.h"

#include "fiscal/cadastros/tests/modulocadastros_fixture.h"
#include "fiscal/tabelas/campos.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

namespace c = fiscal::campos;
using platform::ui::Button;
using Action = fiscal::janelas::TModelForm::Action;

// Base for the stock window tests: SetUp leaves one unit and one supplier recorded, abrir opens
// the item window over those tables, and the counters and lists below note which outside services
// the window asked for.
class CadastroItensTest : public fiscal::cadastros::testes::ModuloCadastrosFixture {
protected:
    void SetUp() override
    {
        ModuloCadastrosFixture::SetUp();
        // A second table object over the same item table and session. It has its own cursor, so
        // the window can look up other items through it without moving the row being edited in
        // dm2().Itens.
        m_pesquisa = std::make_unique<platform::db::Table>(&dm2().Itens.session());
        m_pesquisa->setDatabaseName(dm2().Itens.databaseName());
        m_pesquisa->setTableName(dm2().Itens.tableName());
        ASSERT_TRUE(dm2().Itens.open());
        ASSERT_TRUE(m_pesquisa->open());
        auto &u = dm1().UnddMdda();
        // The unit UN is its own alternative unit. Tests rely on it as the one unit that exists,
        // and count from it.
        ASSERT_TRUE(u.append());
        u.field(c::UnddMdda).setAsString(QStringLiteral("UN"));
        u.field(c::UnddMddaAltv).setAsString(QStringLiteral("UN"));
        ASSERT_TRUE(u.post());
        // O fornecedor "sem CNPJ" está no cadastro: a gravação dos itens de teste não pergunta.
        auto &f = dm1().Fornecedores();
        ASSERT_TRUE(f.append());
        f.field(c::CGC).setAsString(QStringLiteral("00.000.000/0000-00"));
        f.field(c::Razao_Social).setAsString(QStringLiteral("SEM FORNECEDOR"));
        ASSERT_TRUE(f.post());
    }
    // The order matters: the window uses both item tables, and m_pesquisa uses the session of the
    // module, so the window goes first, then the second table, and the module last.
    void TearDown() override
    {
        delete janela.data();
        m_pesquisa.reset();
        ModuloCadastrosFixture::TearDown();
    }

    // Builds the item window with services that record the request instead of opening other
    // windows. The functions capture the fixture, which outlives the window because TearDown
    // deletes it.
    void abrir()
    {
        fiscal::janelas::ServicosItens servicos;
        // Just counts the call. No unit is added, so a unit that was missing is still missing when
        // the window gets control back.
        servicos.abrirUnidades = [this](QWidget *) { ++unidadesAbertas; };
        servicos.escolherFornecedor = [this](QWidget *, const QString &cnpj) -> std::optional<QString> {
            // Notes the number received, then returns what the test has put in fornecedorGravado.
            // It is read at the time of the call, so a test may set it after abrir; left empty, it
            // means no supplier was recorded.
            fornecedoresPedidos << cnpj;
            return fornecedorGravado;
        };
        servicos.alteracoes = &dm2().TbItem_Alt;
        janela = new fiscal::janelas::TFrmCadItens(nullptr, dm2().Itens, *m_pesquisa, dm1().UnddMdda(),
                                                   dm1().Fornecedores(), servicos);
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    }

    // Finds the control by the name of the table field. The result is null if that field has no
    // control or its control is not a line edit, and callers use it directly, so pass names of
    // fields edited in a line edit.
    QLineEdit *edit(const char *campo)
    {
        return qobject_cast<QLineEdit *>(janela->controle(QString::fromUtf8(campo)));
    }

    // Replaces the text of a field and leaves by Tab, which sets off the check made on leaving it.
    // Events are processed after setFocus so that the handling of the focus is over before the
    // text is selected.
    void digitarESair(const char *campo, const char *texto)
    {
        QLineEdit *e = edit(campo);
        e->setFocus();
        QApplication::processEvents();
        e->selectAll();
        QTest::keyClicks(e, QString::fromUtf8(texto));
        QTest::keyClick(e, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // Answers the dialogs of the windows. The name hides the usuario() of the base class, which
    // answers the questions of the data module; that one has to be called with the class name in
    // front.
    platform::ui::ScriptedDialogs usuario;
    QPointer<fiscal::janelas::TFrmCadItens> janela;
    std::unique_ptr<platform::db::Table> m_pesquisa;
    int unidadesAbertas = 0;
    // The numbers the window passed to escolherFornecedor, in the order of the calls, in the form
    // it passed them.
    QStringList fornecedoresPedidos;
    std::optional<QString> fornecedorGravado;
};

TEST_F(CadastroItensTest, UnidadeIncluidaNaGrade)
{
    fiscal::janelas::TFrmUnddMdda unidades(nullptr, dm1().UnddMdda());
    unidades.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&unidades));
    ASSERT_TRUE(unidades.acaoRegistro(Action::Insert));
    platform::ui::DbGrid *grade = unidades.DBGrid1();
    grade->setFocus();
    QApplication::processEvents();
    // Digita numa célula (o editor abre com a primeira tecla) e passa à seguinte.
    const auto celula = [&](int coluna, const QString &texto) {
        // The row is the current one, the row just inserted; only the column changes from one call
        // to the next.
        grade->setCurrentIndex(grade->model()->index(grade->currentIndex().row(), coluna));
        grade->setFocus();
        QApplication::processEvents();
        for (const QChar ch : texto) {
            // The target is chosen again for each key because the first one creates the editor.
            // For 12, the 1 goes to the grid and opens the editor, and the 2 goes to the editor.
            QWidget *alvo = grade->cellEditor() ? grade->cellEditor() : grade;
            QTest::keyClicks(alvo, QString(ch));
        }
        // Without an editor there is nothing to receive Return. A failure here leaves the lambda
        // alone, and the test goes on to the next cell.
        ASSERT_NE(grade->cellEditor(), nullptr);
        QTest::keyClick(grade->cellEditor(), Qt::Key_Return);
        QApplication::processEvents();
    };
    // The columns are the unit, its alternative unit and the conversion factor, as the fields read
    // back below confirm.
    celula(0, QStringLiteral("CX"));
    celula(1, QStringLiteral("UN"));
    celula(2, QStringLiteral("12"));
    ASSERT_TRUE(unidades.acaoRegistro(Action::Post)) << usuario.texts().join(u'|').toStdString();
    auto &u = dm1().UnddMdda();
    // The unit UN from SetUp plus the one typed here.
    EXPECT_EQ(u.recordCount(), 2);
    // Moves the cursor to CX so that the fields compared next are those of the new row and not of
    // UN.
    ASSERT_TRUE(*u.locate(QString(c::UnddMdda), {QStringLiteral("CX")}));
    EXPECT_EQ(u.field(c::UnddMddaAltv).asString(), QStringLiteral("UN"));
    EXPECT_DOUBLE_EQ(u.field(c::FtorCnvs).asFloat(), 12);
}

// "+" e "OK" sem nada digitado não gravam uma unidade sem código; só a descrição
// digitada também não: a gravação é recusada e a linha fica para ser completada.
TEST_F(CadastroItensTest, UnidadeSemCodigoNuncaEGravada)
{
    auto &u = dm1().UnddMdda();
    // Taken before the insertions, so the checks hold however many units SetUp records.
    const qint64 antes = u.recordCount();
    {
        QPointer<fiscal::janelas::TFrmUnddMdda> unidades = new fiscal::janelas::TFrmUnddMdda(nullptr, u);
        ASSERT_TRUE(unidades->acaoRegistro(Action::Insert).ok());
        // OK on an untouched new row is a success, not an error: the row is dropped without being
        // recorded.
        ASSERT_TRUE(unidades->BitBtn2Click().ok());
        EXPECT_EQ(u.recordCount(), antes);
        // The first window is gone before the second one opens on the same table.
        delete unidades.data();
    }
    QPointer<fiscal::janelas::TFrmUnddMdda> unidades = new fiscal::janelas::TFrmUnddMdda(nullptr, u);
    ASSERT_TRUE(unidades->acaoRegistro(Action::Insert).ok());
    u.field(c::DscrUnddMdda).setAsString(QStringLiteral("CAIXA"));
    // A description without a code makes the same OK fail, in contrast to the blank row above.
    EXPECT_FALSE(unidades->BitBtn2Click().ok());
    EXPECT_EQ(u.recordCount(), antes);
    // The refusal left the row pending, so it is cancelled here before the window and the module
    // go.
    ASSERT_TRUE(u.cancel().ok());
    delete unidades.data();
}

// Follows an item from inclusion to exclusion. The unit and the supplier are checked on leaving
// their fields, and the data module makes its own check again when recording.
TEST_F(CadastroItensTest, IncluiItemComConferenciasAchaEExclui)
{
    abrir();
    QTest::keyClick(janela, Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(dm2().Itens.state(), platform::db::DatasetState::Insert);
    EXPECT_TRUE(edit(c::DscrItem)->hasFocus());
    QTest::keyClicks(edit(c::DscrItem), QStringLiteral("Parafuso sextavado"));

    // Unidade que não existe: pergunta e o foco volta à unidade.
    usuario.press(Button::Yes);
    digitarESair(c::Undd, "ZZ");
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral(" Unidade de medida não cadastrada.  \rDeseja cadastrar esta unidade agora?")});
    // The user accepted and the units window was asked for once, but ZZ still does not exist,
    // which is why the focus comes back to the field.
    EXPECT_EQ(unidadesAbertas, 1);
    EXPECT_TRUE(edit(c::Undd)->hasFocus());
    usuario.clearRequests();
    digitarESair(c::Undd, "UN");
    EXPECT_TRUE(usuario.texts().isEmpty());
    EXPECT_FALSE(edit(c::Undd)->hasFocus());

    // Fornecedor não cadastrado: o CNPJ é formatado e a oferta de cadastrá-lo aparece.
    usuario.press(Button::Yes);
    digitarESair(c::CNPJForn, "11222333000181");
    // The number reaches the table already punctuated. It stays there although escolherFornecedor
    // gave nothing back.
    EXPECT_EQ(dm2().Itens.field(c::CNPJForn).asString(), QStringLiteral("11.222.333/0001-81"));
    ASSERT_EQ(usuario.texts().size(), 1);
    EXPECT_TRUE(usuario.texts().first().startsWith(QStringLiteral("Tabela: Cadastro Itens:")));
    EXPECT_EQ(fornecedoresPedidos, QStringList{QStringLiteral("11.222.333/0001-81")});

    usuario.clearRequests();
    // O módulo de dados pergunta de novo ao gravar; "Não" grava o item assim mesmo.
    ModuloCadastrosFixture::usuario().nao();
    janela->BitBtn2()->click();
    auto &itens = dm2().Itens;
    ASSERT_EQ(itens.recordCount(), 1) << usuario.texts().join(u'|').toStdString();
    // Never typed in this test: the value comes with the new item.
    EXPECT_EQ(itens.field(c::StucTrbt).asString(), QStringLiteral("000"));
    EXPECT_EQ(itens.field(c::CodgItem).asString(), itens.field(c::ID).asString()) << "código vazio vira o ID";

    // A pesquisa de itens acha pelo começo da descrição, sem distinguir caixa.
    fiscal::janelas::TPesquisaItens pesquisa(nullptr, itens);
    pesquisa.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pesquisa));
    ASSERT_TRUE(itens.first());
    // The search moves the cursor of the table it received, so the item found is the current row
    // of itens. Here para, in lower case, finds Parafuso sextavado.
    QTest::keyClicks(pesquisa.EdtDscrItem(), QStringLiteral("para"));
    EXPECT_EQ(itens.field(c::DscrItem).asString(), QStringLiteral("Parafuso sextavado"));
    // Belongs to the class and not to one window, so the field last used for searching can be
    // known by the next search window.
    EXPECT_EQ(fiscal::janelas::TPesquisaItens::ultimoCampo(), QStringLiteral("EdtDscrItem"));
    pesquisa.close();

    // Excluir pelo menu, depois da confirmação.
    abrir();
    usuario.press(Button::Yes);
    ASSERT_TRUE(janela->acaoRegistro(Action::Delete));
    EXPECT_EQ(itens.recordCount(), 0);
}

// Leaving the supplier code field compares it with the items already recorded. The match gives a
// warning with the ID of the other item, but does not hold the user there.
TEST_F(CadastroItensTest, CodigoRepetidoAvisaNaInclusao)
{
    auto &itens = dm2().Itens;
    ASSERT_TRUE(itens.append());
    itens.field(c::DscrItem).setAsString(QStringLiteral("Porca"));
    itens.field(c::CodgItemForn).setAsString(QStringLiteral("F-10"));
    // The supplier SetUp recorded with this number, which is why recording directly through the
    // table raises no question.
    itens.field(c::CNPJForn).setAsString(QStringLiteral("00.000.000/0000-00"));
    ASSERT_TRUE(itens.post()) << itens.lastError().text().toStdString();
    // Read right after recording, while the cursor is still on this item; the insertion that
    // follows moves the table to a new row.
    const QString id = itens.field(c::ID).asString();

    abrir();
    QTest::keyClick(janela, Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyClicks(edit(c::DscrItem), QStringLiteral("Porca 2"));
    digitarESair(c::CodgItemForn, "F-10");
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("O item registrado com o ID ") + id
                                           + QStringLiteral(" possui este mesmo código.\rVerifique para que não haja "
                                                            "cadastro em duplicidade.")});
    EXPECT_FALSE(edit(c::CodgItemForn)->hasFocus()) << "o aviso não prende o foco";
}

// "Cadastro de Fornecedores" no menu Arquivo abre o cadastro com o CNPJ do item, e o
// fornecedor lá gravado passa ao item em edição.
TEST_F(CadastroItensTest, CadastroDeFornecedoresPeloMenu)
{
    auto &itens = dm2().Itens;
    ASSERT_TRUE(itens.append());
    itens.field(c::DscrItem).setAsString(QStringLiteral("Arruela"));
    itens.field(c::CNPJForn).setAsString(QStringLiteral("00.000.000/0000-00"));
    ASSERT_TRUE(itens.post()) << itens.lastError().text().toStdString();
    abrir();
    // Starts editing the current item. The supplier chosen later is written to this open edit, not
    // to a recorded row.
    QTest::keyClick(janela, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(itens.state(), platform::db::DatasetState::Edit);
    fornecedorGravado = QStringLiteral("11.222.333/0001-81");

    // The key goes to whichever widget has the focus, as it would for a user, or to the window if
    // none has it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela, Qt::Key_A, Qt::AltModifier);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "Alt+A abre o menu Arquivo";
    // The entry is reached by position, two steps up in the open menu. A change in the order of
    // the entries shows up in the text comparison below rather than as a wrong command run
    // unnoticed.
    for (int t = 0; t < 2; ++t)
        QTest::keyClick(menu, Qt::Key_Up);
    ASSERT_TRUE(menu->activeAction());
    EXPECT_EQ(menu->activeAction()->text(), QStringLiteral("Cadastro de Fornecedores"));
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();

    // The service received the number the item had before; the next check shows that its answer
    // replaced it.
    EXPECT_EQ(fornecedoresPedidos, QStringList{QStringLiteral("00.000.000/0000-00")});
    EXPECT_EQ(itens.field(c::CNPJForn).asString(), QStringLiteral("11.222.333/0001-81"));
    // The new supplier was returned by the service but never added to Fornecedores, so the module
    // asks when recording, and No keeps the number in the item.
    ModuloCadastrosFixture::usuario().nao();
    janela->BitBtn2()->click();
    // Browse shows that the edit was posted by the OK; the number is compared again because it
    // must survive the recording.
    EXPECT_EQ(itens.state(), platform::db::DatasetState::Browse) << usuario.texts().join(u'|').toStdString();
    EXPECT_EQ(itens.field(c::CNPJForn).asString(), QStringLiteral("11.222.333/0001-81"));
}

// "SPED - Alterações no Cadastro de Item": só "&Fechar" ("Fechar Tela"), e Esc fecha
// como ele; o "OK" e o "Cancelar" do formulário-base não aparecem.
TEST_F(CadastroItensTest, AlteracoesSpedSoComOFechar)
{
    QPointer<fiscal::janelas::TAlteraCadItem> log =
        new fiscal::janelas::TAlteraCadItem(nullptr, dm2().Itens, dm2().TbItem_Alt);
    log->show();
    log->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(log));
    EXPECT_FALSE(log->BitBtn2()->isVisible()) << "sem o OK";
    // In this window the closing button is BitBtn3 and BitBtn2 is the hidden one, the reverse of
    // the change log of suppliers.
    EXPECT_EQ(log->BitBtn3()->text(), QStringLiteral("&Fechar"));
    EXPECT_EQ(log->BitBtn3()->toolTip(), QStringLiteral("Fechar Tela"));
    QTest::keyClick(log, Qt::Key_Escape);
    QApplication::processEvents();
    // Closing may destroy the window or just hide it; both count as closed.
    EXPECT_TRUE(!log || !log->isVisible()) << "Esc fecha";
    delete log.data();
}

// Com a linha de alteração aberta, ainda em branco ou já digitada, nem Esc nem
// "&Fechar" fecham: "Primeiramente, salve as alterações realizadas." e a linha fica.
TEST_F(CadastroItensTest, AlteracoesSpedNaoFechaComALinhaAberta)
{
    auto &itens = dm2().Itens;
    ASSERT_TRUE(itens.append());
    itens.field(c::DscrItem).setAsString(QStringLiteral("Gasolina"));
    itens.field(c::CNPJForn).setAsString(QStringLiteral("00.000.000/0000-00"));
    ASSERT_TRUE(itens.post()) << itens.lastError().text().toStdString();
    abrir();
    QPushButton *botao = nullptr;
    // The button has no accessor, so it is found by its text among the children of the window.
    for (QPushButton *b : janela->findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("Alterações SPED"))
            botao = b;
    ASSERT_TRUE(botao);
    const QString aviso = QStringLiteral("Primeiramente, salve as alterações realizadas.");
    bool visto = false;
    // Scheduled before the click because the log opens as a modal window and click() returns only
    // after it closes. The function runs inside that wait, so the local variables it captures by
    // reference are still alive.
    QTimer::singleShot(0, [&] {
        QPointer<fiscal::janelas::TAlteraCadItem> log =
            qobject_cast<fiscal::janelas::TAlteraCadItem *>(QApplication::activeModalWidget());
        // If another window or none is modal, visto stays false and the check after the click
        // reports it.
        if (!log)
            return;
        visto = true;
        EXPECT_TRUE(QTest::qWaitForWindowActive(log));
        // "&Inclui um registro" do menu Arquivo (Ctrl+Ins).
        ASSERT_TRUE(log->acaoRegistro(Action::Insert).ok());
        QApplication::processEvents();
        EXPECT_EQ(dm2().TbItem_Alt.state(), platform::db::DatasetState::Insert);
        // One Ok for each of the three attempts to close below; each attempt must raise exactly
        // one notice.
        usuario.press(Button::Ok).press(Button::Ok).press(Button::Ok);
        // Asked anew at each use because the focus can move between keys, with the window itself
        // as the target when none of its widgets has the focus.
        const auto foco = [&log]() -> QWidget * { return log->focusWidget() ? log->focusWidget() : log.data(); };
        QTest::keyClick(foco(), Qt::Key_Escape);
        QApplication::processEvents();
        // The window may destroy itself on closing, so it is checked to exist before being asked
        // anything.
        ASSERT_TRUE(log);
        EXPECT_TRUE(log->isVisible()) << "Esc com a linha nova em branco";
        log->BitBtn3()->click();
        QApplication::processEvents();
        EXPECT_TRUE(log->isVisible()) << "\"&Fechar\" com a linha nova em branco";
        // Puts text in the new row, so the next Esc meets a row with content instead of a blank
        // one.
        QTest::keyClicks(foco(), QStringLiteral("GASOLINA ANTIGA"));
        QTest::keyClick(foco(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(log->isVisible()) << "Esc com a linha digitada";
        EXPECT_EQ(usuario.texts(), (QStringList{aviso, aviso, aviso}));
        EXPECT_EQ(dm2().TbItem_Alt.state(), platform::db::DatasetState::Insert);
        (void)dm2().TbItem_Alt.cancel();
        // With the row cancelled the window can close. This also ends the modal wait and lets the
        // click that opened it return.
        log->BitBtn3()->click();
    });
    botao->click();
    // Proves that the checks in the timer really ran; without it the test would pass even if the
    // log had never opened.
    EXPECT_TRUE(visto);
}

} // namespace
