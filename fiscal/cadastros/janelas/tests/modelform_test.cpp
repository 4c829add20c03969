// A janela-modelo: os atalhos do menu passam pelo navegador (com as confirmações),
// nada acontece quando não há o que fazer, OK e Cancelar, a calculadora no F9 e a
// cópia do conjunto para a área de transferência.
#include "fiscal/cadastros/janelas/modelform.h"

#include "fiscal/cadastros/tests/tabelaempresas_fixture.h"
#include "fiscal/cadastros/copiaplanilha.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QTest>

// Janelas precisam de um objeto de aplicação; os testes rodam na plataforma offscreen.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using fiscal::janelas::TModelForm;
using platform::db::DatasetState;
using platform::ui::Button;
using Action = TModelForm::Action;

// Exercises the model form over a company table that is empty or has three rows, by shortcut keys,
// buttons and menu items. Form and test share the table, so each action is judged by the questions
// asked and by the table's state, current row and row count. Answers are queued in ScriptedDialogs
// before the key or click that raises the question, because the dialog is answered during that
// call. The shortcuts run from a table of cases; closing, calculator, copying and layout have
// tests of their own.
const QString kGravacao = QStringLiteral("Confirma a gravação destes dados ?");
const QString kExclusao = QStringLiteral("Confirma a exclusão destes dados ?");
const QString kCancelar = QStringLiteral("Deseja cancelar as últimas alterações ?");

class ModelFormTest : public TabelaEmpresasTeste {
protected:
    void SetUp() override
    {
        TabelaEmpresasTeste::SetUp();
        janela = new TModelForm;
        // The data source is a child of the window and goes with it, while the table belongs to
        // the base fixture and outlives both.
        fonte = new platform::ui::DataSource(empresas.get(), janela);
        janela->setDataSource(fonte);
    }
    // If closing has already freed the window the pointer is null and delete does nothing;
    // otherwise the window is freed here.
    void TearDown() override { delete janela.data(); }

    void mostrar()
    {
        // Shortcuts work only in the active window, so showing it is not enough before a key is
        // sent.
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela));
    }

    // The last row included stays current, so a test that edits without a locate changes 0003,
    // Gama.
    void tres()
    {
        incluir("0001", "Alfa");
        incluir("0002", "Beta");
        incluir("0003", "Gama");
    }

    platform::ui::ScriptedDialogs usuario;
    // The window frees itself when closed, so the fixture only watches it: an owning pointer would
    // delete it a second time.
    QPointer<TModelForm> janela;
    platform::ui::DataSource *fonte = nullptr;
};

// One case: the members down to respostas set the scene and the rest, from pergunta on, are what
// is expected. An empty atual leaves out the locate, and an empty atualDepois leaves out the check
// of the current code, as needed when there is no row to read.
struct CasoAtalho {
    const char *nome;
    int linhas;          // empresas cadastradas (0 ou 3)
    const char *atual;   // código da linha atual antes ("" = nenhuma)
    bool editando;       // "Razão Social" alterada antes
    QKeyCombination tecla;
    std::vector<Button> respostas;
    const char16_t *pergunta;  // vazio: nenhuma
    DatasetState estado;
    const char *atualDepois;
    int linhasDepois;
};

// Makes Google Test print the case by its name in failure messages, not as raw bytes.
void PrintTo(const CasoAtalho &c, std::ostream *os) { *os << c.nome; }

class AtalhoTest : public ModelFormTest, public testing::WithParamInterface<CasoAtalho> {};

TEST_P(AtalhoTest, PassaPeloNavegador)
{
    const CasoAtalho &c = GetParam();
    if (c.linhas)
        tres();
    if (*c.atual) {
        auto achou = empresas->locate(QStringLiteral("Código"), {QString::fromUtf8(c.atual)});
        ASSERT_TRUE(achou.ok() && *achou);
    }
    if (c.editando) {
        ASSERT_TRUE(empresas->edit().ok());
        empresas->field(QStringLiteral("Razão Social")).setAsString(QStringLiteral("Mudada"));
    }
    mostrar();
    for (Button b : c.respostas)
        usuario.press(b);
    QTest::keyClick(janela, c.tecla.key(), c.tecla.keyboardModifiers());
    const QString pergunta = QString::fromUtf16(c.pergunta);
    // The whole list is compared, so an unexpected question fails the case just as a missing one
    // does.
    EXPECT_EQ(usuario.texts(), pergunta.isEmpty() ? QStringList{} : QStringList{pergunta});
    EXPECT_EQ(empresas->state(), c.estado);
    if (*c.atualDepois)
        EXPECT_EQ(valor("Código"), QString::fromUtf8(c.atualDepois));
    EXPECT_EQ(empresas->recordCount(), c.linhasDepois);
    // Each queued answer must have been used by a question.
    EXPECT_EQ(usuario.pending(), 0);
}

// Moving away from an edited row asks first, while Ctrl+G saves without asking. A No leaves
// everything as it was, the edit included. In CtrlDeleteSimExclui, deleting 0002 of three rows
// leaves two and makes the next one, 0003, current. In CtrlInsertSemRegistrosInclui the count
// stays 0 because the new row is not posted yet. The nome of each case becomes part of the test's
// name, so it has to be unique and made of plain letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Menu, AtalhoTest,
    testing::Values(
        CasoAtalho{"PgUpNoPrimeiroNadaFaz", 3, "0001", false, Qt::Key_PageUp, {}, u"", DatasetState::Browse, "0001", 3},
        CasoAtalho{"PgDnNoUltimoNadaFaz", 3, "0003", false, Qt::Key_PageDown, {}, u"", DatasetState::Browse, "0003", 3},
        CasoAtalho{"PgDnAvanca", 3, "0001", false, Qt::Key_PageDown, {}, u"", DatasetState::Browse, "0002", 3},
        CasoAtalho{"CtrlEndEmEdicaoNaoFica", 3, "0001", true, Qt::CTRL | Qt::Key_End, {Button::No}, u"Confirma a gravação destes dados ?",
                   DatasetState::Edit, "0001", 3},
        CasoAtalho{"CtrlEndEmEdicaoSimGravaEMove", 3, "0001", true, Qt::CTRL | Qt::Key_End, {Button::Yes},
                   u"Confirma a gravação destes dados ?", DatasetState::Browse, "0003", 3},
        CasoAtalho{"CtrlInsertSemRegistrosInclui", 0, "", false, Qt::CTRL | Qt::Key_Insert, {}, u"",
                   DatasetState::Insert, "", 0},
        CasoAtalho{"CtrlDeleteSemRegistrosNadaFaz", 0, "", false, Qt::CTRL | Qt::Key_Delete, {}, u"",
                   DatasetState::Browse, "", 0},
        CasoAtalho{"CtrlDeletePerguntaNaoMantem", 3, "0002", false, Qt::CTRL | Qt::Key_Delete, {Button::No},
                   u"Confirma a exclusão destes dados ?", DatasetState::Browse, "0002", 3},
        CasoAtalho{"CtrlDeleteSimExclui", 3, "0002", false, Qt::CTRL | Qt::Key_Delete, {Button::Yes},
                   u"Confirma a exclusão destes dados ?", DatasetState::Browse, "0003", 2},
        CasoAtalho{"CtrlGNavegandoNadaFaz", 3, "0001", false, Qt::CTRL | Qt::Key_G, {}, u"", DatasetState::Browse,
                   "0001", 3},
        CasoAtalho{"CtrlGGravaSemPerguntar", 3, "0001", true, Qt::CTRL | Qt::Key_G, {}, u"", DatasetState::Browse,
                   "0001", 3},
        CasoAtalho{"AltCNaoMantemAlteracoes", 3, "0001", true, Qt::ALT | Qt::Key_C, {Button::No},
                   u"Deseja cancelar as últimas alterações ?", DatasetState::Edit, "0001", 3}),
    [](const auto &info) { return std::string(info.param.nome); });

// The same pending edit meets both answers: No to Escape keeps window and edit, then Yes to
// BitBtn3 drops the edit and closes.
TEST_F(ModelFormTest, CancelarComAlteracoesNaoFicaAberta)
{
    tres();
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(QStringLiteral("Razão Social")).setAsString(QStringLiteral("Mudada"));
    mostrar();
    usuario.press(Button::No);
    QTest::keyClick(janela, Qt::Key_Escape);
    EXPECT_EQ(usuario.texts(), QStringList{kCancelar});
    ASSERT_FALSE(janela.isNull());
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(empresas->state(), DatasetState::Edit);

    usuario.press(Button::Yes);
    janela->BitBtn3()->click();
    // The closed window is deleted by a deferred event, and no event loop runs here to deliver it;
    // without this line the pointer would not be null yet.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(janela.isNull()) << "fechar libera a janela";
    EXPECT_EQ(empresas->state(), DatasetState::Browse);
    EXPECT_EQ(valor("Razão Social"), QStringLiteral("Gama"));
}

TEST_F(ModelFormTest, OkSemAlteracoesFechaSemPerguntar)
{
    tres();
    mostrar();
    janela->BitBtn2()->click();
    EXPECT_TRUE(usuario.requests().empty());
    // Both outcomes count as closed, since the window may be hidden and still waiting for its
    // deferred deletion.
    EXPECT_TRUE(janela.isNull() || !janela->isVisible());
}

TEST_F(ModelFormTest, OkGravaAAlteracao)
{
    tres();
    ASSERT_TRUE(empresas->edit().ok());
    // The row being edited is 0003, the current one after tres(), and not Alfa's own; the name is
    // just a new value to look for.
    empresas->field(QStringLiteral("Razão Social")).setAsString(QStringLiteral("Alfa Ltda"));
    mostrar();
    janela->BitBtn2()->click();
    EXPECT_EQ(empresas->state(), DatasetState::Browse);
    EXPECT_EQ(valor("Razão Social"), QStringLiteral("Alfa Ltda"));
}

TEST_F(ModelFormTest, OkComGravacaoRecusadaMantemAJanela)
{
    tres();
    // Refuses every post from here on, so it is installed only after tres() has put its rows in.
    // OK must then leave the window open with the edit intact, or the typed values would be lost.
    empresas->events().beforePost = [](platform::db::Dataset &) -> platform::Status {
        return platform::db::abortError();
    };
    ASSERT_TRUE(empresas->edit().ok());
    empresas->field(QStringLiteral("Razão Social")).setAsString(QStringLiteral("Alfa Ltda"));
    mostrar();
    janela->BitBtn2()->click();
    ASSERT_FALSE(janela.isNull());
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(empresas->state(), DatasetState::Edit);
}

TEST_F(ModelFormTest, F9AbreACalculadora)
{
    mostrar();
    // The calculator's result is queued before F9 for the same reason as the button answers; only
    // the kind of dialog is checked afterwards.
    usuario.calculate(12.5);
    QTest::keyClick(janela, Qt::Key_F9);
    ASSERT_EQ(usuario.requests().size(), 1u);
    EXPECT_EQ(usuario.requests()[0].type, platform::ui::DialogRequest::Type::Calculator);
}

TEST_F(ModelFormTest, CopiaTodosOsRegistrosEVoltaAoAtual)
{
    tres();
    // Starts on the middle row, so that coming back to it differs from stopping at the first or
    // last row after the copy.
    ASSERT_TRUE(empresas->locate(QStringLiteral("Código"), {QStringLiteral("0002")}).ok());
    mostrar();
    janela->itemCopia()->trigger();
    const QString texto = QApplication::clipboard()->text();
    // Rows end in CR LF, and skipping empty parts drops the piece after the last one. Three rows
    // give exactly three lines, so no heading line is copied.
    const QStringList linhas = texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 3);
    // The tab in front of 0001 shows that another column comes before the code.
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("\t0001\tAlfa\t")));
    EXPECT_EQ(valor("Código"), QStringLiteral("0002"));
    EXPECT_EQ(usuario.texts(), QStringList{fiscal::cadastros::MensagemDadosCopiados()});
}

// A janela que põe os seus controles direto no corpo não fica com uma área de
// rolagem vazia tomando o espaço deles; a que usa a área a mantém.
TEST_F(ModelFormTest, AreaDeRolagemVaziaNaoTomaOCorpo)
{
    janela->corpo()->addWidget(new QLabel(QStringLiteral("grade"), janela));
    mostrar();
    EXPECT_TRUE(janela->ScrollBox1()->isHidden());

    // This form lives on the stack and is left to its destructor; it is not closed, because
    // closing makes the window free itself.
    TModelForm comArea;
    comArea.ScrollBox1()->setWidget(new QLabel(QStringLiteral("campos")));
    comArea.show();
    EXPECT_TRUE(comArea.ScrollBox1()->isVisible());
}

} // namespace
