// As janelas das verbas na plataforma sem tela: o cadastro de verbas (incluir,
// conferir o código, gravar, achar pela pesquisa, excluir; o código repetido não
// sai do campo nem é gravado), a consulta das rotinas, a padronização, as tabelas
// de alíquotas e a repetição de todas.
#include "folha/dados/tests/ambientedados.h"
#include "folha/verbas/janelas/janelasverbas.h"
#include "folha/verbas/regrasverbas.h"
#include "platform/report/exports.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// LeakSanitizer calls this hook by its C name when it is linked in, which is why it is extern "C".
// A leak whose stack passes through libfontconfig is dropped from the report; a leak from anywhere
// else still fails the run. In a build without the sanitizer nothing calls it.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

using namespace folha::dados;
using namespace folha::janelas;
namespace campos = folha::campos;
using platform::ui::Button;

namespace {

// The windows under test receive everything from ctx, so this fixture replaces each exchange with
// the outside by a list or a string a test can read: perguntas and respostas for the competence
// question, relatorios for printed output, competencia for the month in force. The lambdas capture
// this, so a window built from ctx must not outlive the fixture.
class JanelasVerbasTest : public testes::AmbienteDados {
protected:
    void SetUp() override
    {
        // The base SetUp has to come first, because the lines below already use dm2, ui and
        // ambiente.
        testes::AmbienteDados::SetUp();
        for (const char *nome : {"SALFAM.DB", "SALMIN.DB", "CLASINSS.DB"})
            criar(nome);
        folha::verbas::InstalarCodigoUnicoVerba(*dm2, ui);
        ctx.dm2 = dm2.get();
        ctx.ui = &ui;
        ctx.PercVerdadeiro = ambiente.PercVerdadeiro;
        ctx.VerComp = ambiente.VerComp;
        // Reading and setting the month go through the same string. A window that changes the
        // month is therefore seen both by later calls to competenciaAtual and by the test, which
        // compares competencia directly.
        ctx.competenciaAtual = [this] { return competencia; };
        ctx.definirCompetencia = [this](const QString &c) { competencia = c; };
        // The question is recorded before the answer is looked up, so a cancelled one also leaves
        // its text in perguntas. Answers leave the queue in the order they were added. An empty
        // queue returns nullopt, which stands for the user cancelling, so a test that wants an
        // answer must add it to respostas before calling the window.
        ctx.perguntarCompetencia = [this](const QString &, const QString &texto) -> std::optional<QString> {
            perguntas << texto;
            if (respostas.isEmpty())
                return std::nullopt;
            return respostas.takeFirst();
        };
        // Instead of opening a preview, the report is reduced to its text. One entry is added per
        // report, so the size of relatorios says how many were printed.
        ctx.mostrarRelatorio = [this](platform::report::Document d, QWidget *) {
            relatorios << platform::report::exportText(d);
        };
        // A fixed moment, so that what a window dates from ctx comes out the same on each run.
        ctx.agora = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); };
    }
    // Selecting everything first makes the typed text replace the old content instead of being
    // inserted into it. Real key events are sent, rather than a setText call, so the control
    // reacts as it would to a user.
    void digitar(QLineEdit *edit, const QString &texto)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, texto);
    }

    ContextoVerbas ctx;
    QString competencia = QStringLiteral("04/10");
    QStringList perguntas, respostas, relatorios;
};

// One long scenario on a single window, where each step leans on the row and cursor left by the
// one before: 0001 is recorded, a second 0001 is refused, the same pending row becomes 0002, the
// search leaves the cursor on 0002, and the deletions follow from there. Moving a block means
// checking which row is current when it starts.
TEST_F(JanelasVerbasTest, CadastroIncluiConfereGravaAchaEExclui)
{
    platform::ui::ScriptedDialogs dialogos;
    TCadastraVerbas janela(ctx);
    janela.show();
    ASSERT_TRUE(janela.acaoRegistro(TCadastraVerbas::Action::Insert).ok());
    EXPECT_FALSE(janela.codigo()->isReadOnly());
    // Uma verba nova começa com tudo marcado e "000,00".
    EXPECT_TRUE(dm2->Verbas.field(campos::Reservatorio_01).asBool());
    EXPECT_EQ(dm2->Verbas.field(campos::Percentual_Informacoes).asString(), QStringLiteral("000,00"));

    // Três caracteres não saem do campo.
    digitar(janela.codigo(), QStringLiteral("001"));
    // The check is called directly, with the field being left and the field being entered, so the
    // result can be read without depending on how focus moves on a platform with no screen.
    EXPECT_FALSE(janela.conferencias()->check(janela.codigo(), janela.descricao()));
    EXPECT_EQ(ui.mensagens().last(), folha::verbas::MensagemCodigoQuatroCaracteres());

    digitar(janela.codigo(), QStringLiteral("0001"));
    EXPECT_TRUE(janela.conferencias()->check(janela.codigo(), janela.descricao()));
    digitar(janela.descricao(), QStringLiteral("SALÁRIO BASE"));
    // QComboBox emits activated only for a choice made by the user, so setCurrentIndex alone would
    // not run what is tied to that signal. The test emits it by hand with the same index. Item 8
    // is the routine stored as "A6".
    janela.rotina()->setCurrentIndex(8);
    emit janela.rotina()->activated(8);
    EXPECT_EQ(dm2->Verbas.field(campos::Rotina_mensal).asString(), QStringLiteral("A6"));
    janela.tabela()->setCurrentIndex(0);
    emit janela.tabela()->activated(0);
    EXPECT_FALSE(janela.reservatorio()->isHidden());
    // Only the signal carries the 2 here; the current index of the box is still 0. The expectation
    // below holds only if the window decides by the index it receives. isHidden is used because it
    // tells whether the control itself was hidden, whatever the state of its parents.
    emit janela.tabela()->activated(2);
    EXPECT_TRUE(janela.reservatorio()->isHidden());
    ASSERT_TRUE(janela.acaoRegistro(TCadastraVerbas::Action::Post).ok());
    EXPECT_TRUE(janela.codigo()->isReadOnly());
    EXPECT_EQ(linhasCom(QStringLiteral("VERBAS.DB"), campos::Codigo_SemAcento, QStringLiteral("0001")), 1);

    // Uma segunda verba com o mesmo código: o campo avisa e a gravação é recusada.
    ASSERT_TRUE(janela.acaoRegistro(TCadastraVerbas::Action::Insert).ok());
    digitar(janela.codigo(), QStringLiteral("0001"));
    // Typing may already have left messages, and the comparison below is with the whole list.
    // Clearing it first means that exactly one warning must come from this check.
    ui.esquecer();
    EXPECT_FALSE(janela.conferencias()->check(janela.codigo(), janela.descricao()));
    EXPECT_EQ(ui.mensagens(), QStringList{folha::verbas::MensagemCodigoJaExistente()});
    // The refused Post leaves the insertion open. That is why the code is simply typed over with
    // 0002 below, with no second Insert.
    EXPECT_FALSE(janela.acaoRegistro(TCadastraVerbas::Action::Post).ok());
    EXPECT_EQ(linhasCom(QStringLiteral("VERBAS.DB"), campos::Codigo_SemAcento, QStringLiteral("0001")), 1);
    digitar(janela.codigo(), QStringLiteral("0002"));
    digitar(janela.descricao(), QStringLiteral("HORAS EXTRAS"));
    // Uma verba nova nasce marcada como do sistema; esta não é.
    dm2->Verbas.field(campos::Nao_pode_ser_excluida).setAsBool(false);
    ASSERT_TRUE(janela.acaoRegistro(TCadastraVerbas::Action::Post).ok());

    // A pesquisa posiciona pela descrição, sem diferença de maiúsculas.
    {
        // The search works on the same dm2, so typing in it moves the cursor of Verbas that the
        // registration window also uses. "sal" finds SALÁRIO BASE (0001) and then "0002" moves on
        // to HORAS EXTRAS. choose() accepts with 0002 current, and that is the row the deletion
        // after this block removes.
        TPesquisaVerba pesquisa(*dm2, &janela);
        pesquisa.show();
        QTest::keyClicks(pesquisa.descricao(), QStringLiteral("sal"));
        EXPECT_EQ(dm2->Verbas.field(campos::Codigo_SemAcento).asString(), QStringLiteral("0001"));
        QTest::keyClicks(pesquisa.codigo(), QStringLiteral("0002"));
        EXPECT_EQ(dm2->Verbas.field(campos::Descricao).asString(), QStringLiteral("HORAS EXTRAS"));
        pesquisa.choose();
        EXPECT_EQ(pesquisa.result(), QDialog::Accepted);
    }

    // Excluir pergunta e apaga; uma verba do sistema não sai.
    dialogos.press(Button::Yes);
    // The answer is queued before the action because the question is asked while acaoRegistro is
    // still running. Here the row is 0002, whose Nao_pode_ser_excluida was set to false before it
    // was posted.
    ASSERT_TRUE(janela.acaoRegistro(TCadastraVerbas::Action::Delete).ok());
    EXPECT_EQ(linhasCom(QStringLiteral("VERBAS.DB"), campos::Codigo_SemAcento, QStringLiteral("0002")), 0);
    // The first deletion took away the current row, so the cursor is placed on 0001 explicitly.
    // That row still has the mark it was created with, and the deletion must fail even with a Yes
    // waiting.
    ASSERT_TRUE(dm2->Verbas.locate(campos::Codigo_SemAcento, {QStringLiteral("0001")}).value());
    dialogos.press(Button::Yes);
    EXPECT_FALSE(janela.acaoRegistro(TCadastraVerbas::Action::Delete).ok());
    EXPECT_EQ(linhasCom(QStringLiteral("VERBAS.DB"), campos::Codigo_SemAcento, QStringLiteral("0001")), 1);

    janela.imprimirRelacao();
    ASSERT_EQ(relatorios.size(), 1);
    EXPECT_TRUE(relatorios.first().contains(QStringLiteral("SALÁRIO BASE")));
}

// "Código da Tabela" oferece as dez bases do cálculo com os seus títulos; a escolhida
// grava o código de três algarismos.
TEST_F(JanelasVerbasTest, CodigoDaTabelaOfereceAsDezBases)
{
    TCadastraVerbas janela(ctx);
    QComboBox *tabela = nullptr;
    // The box is recognised by its content: ten items, the first starting with "001". If the
    // number of bases or the format of the first item changes, no box matches and the ASSERT below
    // stops the test before the pointer is used.
    for (QComboBox *c : janela.findChildren<QComboBox *>())
        if (c->count() == 10 && c->itemText(0).startsWith(u"001"))
            tabela = c;
    ASSERT_NE(tabela, nullptr);
    // The item at index i carries the code i + 1 in three digits: 0 gives 001, 6 gives 007 and 9
    // gives 010. The separator is a hyphen with two spaces on each side.
    EXPECT_EQ(tabela->itemText(0), QStringLiteral("001  -  Cálculo sobre reservatório"));
    EXPECT_EQ(tabela->itemText(6), QStringLiteral("007  -  Cálculo sobre Maior Remuneração (Rescisão)"));
    EXPECT_EQ(tabela->itemText(9), QStringLiteral("010  -  Cálculo s/ Total de Proventos - Sal. Família"));
}

TEST_F(JanelasVerbasTest, AutoConfiguracaoEscondidaMostraAVerbaESuaRotina)
{
    platform::ui::ScriptedDialogs dialogos;
    TCadastraVerbas janela(ctx);
    janela.show();
    ASSERT_TRUE(janela.acaoRegistro(TCadastraVerbas::Action::Insert).ok());
    digitar(janela.codigo(), QStringLiteral("0001"));
    digitar(janela.descricao(), QStringLiteral("SALÁRIO BASE"));
    janela.rotina()->setCurrentIndex(8);
    emit janela.rotina()->activated(8);
    ASSERT_TRUE(janela.acaoRegistro(TCadastraVerbas::Action::Post).ok());

    // The button is hidden, yet the test can still press it: QAbstractButton::click() looks at
    // whether the button is enabled, not at whether it is visible.
    ASSERT_NE(janela.autoConfiguracao(), nullptr);
    EXPECT_TRUE(janela.autoConfiguracao()->isHidden());
    EXPECT_EQ(janela.autoConfiguracao()->text(), QStringLiteral("Auto-Configuração"));
    QString titulo, verba, selecionada;
    QStringList botoes;
    // The handler is registered before the click because the click does not return while the modal
    // window is open. It copies the texts into local strings, which are compared after the window
    // has closed. Pressing BttnFechar last is what ends the modal loop; without it the test would
    // hang.
    whenModalShows<TFrmAutoConfiguracaoVerba>([&](TFrmAutoConfiguracaoVerba *j) {
        titulo = j->windowTitle();
        verba = j->verba()->text();
        // With no profile selected this gives an empty string, so the test fails at the comparison
        // below rather than on a null pointer.
        selecionada = j->perfis()->currentItem() ? j->perfis()->currentItem()->text() : QString();
        for (auto *b : j->findChildren<QPushButton *>())
            botoes << b->text();
        j->findChild<QPushButton *>(QStringLiteral("BttnAplicar"))->click();
        j->findChild<QPushButton *>(QStringLiteral("BttnFechar"))->click();
    });
    janela.autoConfiguracao()->click();
    EXPECT_EQ(titulo, QStringLiteral("Auto-Configuração de Verba"));
    EXPECT_EQ(verba, QStringLiteral("0001 - SALÁRIO BASE"));
    EXPECT_EQ(selecionada, QStringLiteral("A6  -  DSR Salário Maternidade"));
    EXPECT_EQ(botoes, (QStringList{QStringLiteral("&Aplicar"), QStringLiteral("&Fechar")}));
    // Aplicar não muda a verba.
    EXPECT_EQ(linhasCom(QStringLiteral("VERBAS.DB"), campos::Rotina_mensal, QStringLiteral("A6")), 1);
}

TEST_F(JanelasVerbasTest, RotinasMostraAs58EImprime46)
{
    TRotinaCalcMensal janela(ctx);
    // Splitting at the line break counts a trailing break as one more, empty, piece. The 58
    // therefore also requires that the text does not end in a line break.
    EXPECT_EQ(janela.texto()->toPlainText().split(u'\n').size(), 58);
    janela.imprimir();
    ASSERT_EQ(relatorios.size(), 1);
    EXPECT_TRUE(relatorios.first().contains(QStringLiteral("93  -  Líquido a receber")));
}

TEST_F(JanelasVerbasTest, PadronizacaoIncluiPelaPesquisaEImprime)
{
    gravar(dm2->Verbas, {{campos::Codigo_SemAcento, QStringLiteral("0011")}, {campos::Descricao, QStringLiteral("INSS")},
                         {campos::Rotina_mensal, QStringLiteral("11")}});
    gravar(dm2->CodPVerb, {{campos::CodigoPadronizacaoVerba, 200}, {campos::DescricaoPadronizacao, QStringLiteral("GERAL")}});
    TPadronizacaoVerbasGeral janela(ctx);
    janela.show();
    // A pesquisa de verba que "&Incluir" abre é confirmada com a verba atual.
    QTimer::singleShot(0, [] {
        if (auto *p = qobject_cast<TPesquisaVerba *>(QApplication::activeModalWidget()))
            p->choose();
    });
    // incluir() stays inside the modal search until someone answers it. The zero timer set above
    // fires in that inner event loop, which is why it has to be armed before this call. Verbas
    // holds only 0011, so that is the verba chosen, and its routine 11 is expected in the new
    // line.
    janela.incluir();
    EXPECT_EQ(dm2->Verb.recordCount(), 1);
    EXPECT_EQ(dm2->Verb.field(campos::RotinaMensal).asString(), QStringLiteral("11"));
    janela.imprimir();
    ASSERT_EQ(relatorios.size(), 1);
    EXPECT_TRUE(relatorios.first().contains(QStringLiteral("GERAL")));
}

// Um conjunto novo gravado continua o atual: as verbas incluídas vão para ele.
TEST_F(JanelasVerbasTest, PadronizacaoIncluiNoConjuntoNovoGravado)
{
    gravar(dm2->Verbas, {{campos::Codigo_SemAcento, QStringLiteral("0011")}, {campos::Descricao, QStringLiteral("INSS")},
                         {campos::Rotina_mensal, QStringLiteral("11")}});
    gravar(dm2->CodPVerb, {{campos::CodigoPadronizacaoVerba, 200}, {campos::DescricaoPadronizacao, QStringLiteral("GERAL")}});
    gravar(dm2->CodPVerb, {{campos::CodigoPadronizacaoVerba, 202}, {campos::DescricaoPadronizacao, QStringLiteral("MENSALISTAS")}});
    // The cursor goes to 202, the last set, so that the Down key below runs past the end of the
    // grid and starts a new row instead of moving to an existing one.
    ASSERT_TRUE(dm2->CodPVerb.last().ok());
    TPadronizacaoVerbasGeral janela(ctx);
    janela.show();
    // O usuário acrescenta o conjunto 201 no fim da grade e passa para as verbas; gravado, ele
    // fica entre o 200 e o 202.
    platform::ui::DbGrid *conjuntos = janela.conjuntos();
    conjuntos->setFocus();
    QTest::keyClick(conjuntos, Qt::Key_Down);
    ASSERT_EQ(dm2->CodPVerb.state(), platform::db::DatasetState::Insert);
    // While pending, 201 is the third row, after 202; once posted it sorts into second place. Code
    // that kept the position instead of the record would end up on another set, and the verba
    // would be added to that one.
    dm2->CodPVerb.field(campos::CodigoPadronizacaoVerba).setAsString(QStringLiteral("201"));
    dm2->CodPVerb.field(campos::DescricaoPadronizacao).setAsString(QStringLiteral("HORISTAS"));
    janela.verbas()->setFocus();
    QTimer::singleShot(0, [] {
        if (auto *p = qobject_cast<TPesquisaVerba *>(QApplication::activeModalWidget()))
            p->choose();
    });
    janela.incluir();
    // Lets events still in the queue reach the grid before its current row is read.
    QCoreApplication::processEvents();
    // The dataset and the grid are compared separately, because the cursor can be right while the
    // highlighted row is not. The counts in VERB.DB then confirm that the verba was stored under
    // 201 and that none went to 200.
    EXPECT_EQ(dm2->CodPVerb.field(campos::CodigoPadronizacaoVerba).asString(), QStringLiteral("201"));
    EXPECT_EQ(conjuntos->model()->data(conjuntos->currentIndex().siblingAtColumn(0)).toString(), QStringLiteral("201"));
    EXPECT_EQ(linhasCom(QStringLiteral("VERB.DB"), campos::CodigoPadronizacaoVerba, QStringLiteral("201")), 1);
    EXPECT_EQ(linhasCom(QStringLiteral("VERB.DB"), campos::CodigoPadronizacaoVerba, QStringLiteral("200")), 0);
}

TEST_F(JanelasVerbasTest, TabelaRepeteALinhaAtualSemDobrarACompetencia)
{
    // The two months have different wages, 465 and 510, so the value in the copied row tells which
    // one it came from.
    gravar(dm2->TabSalMin, {{campos::Competencia, QStringLiteral("03/10")}, {campos::Salario_Minimo, 465.0}});
    gravar(dm2->TabSalMin, {{campos::Competencia, QStringLiteral("04/10")}, {campos::Salario_Minimo, 510.0}});
    TTabelaAliquota janela(folha::verbas::TabelaAliquota::SalarioMinimo, ctx);
    janela.show();
    EXPECT_EQ(dm2->TabSalMin.field(campos::Competencia).asString(), QStringLiteral("04/10"));

    // Cancelar a pergunta não copia nada nem avisa.
    janela.repetir();
    EXPECT_EQ(dm2->TabSalMin.recordCount(), 2);
    EXPECT_TRUE(ui.mensagens().isEmpty());

    // 03/10 already has a row, so the answer leads to a warning and the count stays at 2. The
    // whole list of messages is compared, which also shows that the cancelled attempt before it
    // said nothing.
    respostas << QStringLiteral("03/10");
    janela.repetir();
    EXPECT_EQ(dm2->TabSalMin.recordCount(), 2);
    EXPECT_EQ(ui.mensagens(), QStringList{folha::verbas::MensagemCompetenciaJaExiste(QStringLiteral("03/10"))});

    // A free month adds the third row, with the 510 of 04/10, the row that was current. The month
    // in force also moves to 05/10, seen through definirCompetencia.
    respostas << QStringLiteral("05/10");
    janela.repetir();
    EXPECT_EQ(dm2->TabSalMin.recordCount(), 3);
    EXPECT_EQ(competencia, QStringLiteral("05/10"));
    EXPECT_EQ(dm2->TabSalMin.field(campos::Salario_Minimo).asCurrency(), platform::text::Currency::fromUnits(510));
}

TEST_F(JanelasVerbasTest, IrrfEmFaixasConfereCompetenciaEAliquota)
{
    gravar(dm2->TabIRRF, {{campos::Competencia, QStringLiteral("04/10")}, {campos::Limite1, 1499.15},
                          {campos::Limite2, 2246.75}, {campos::Percentual2, QStringLiteral("007,50")}});
    platform::ui::ScriptedDialogs dialogos;
    TTabelaAliquota janela(folha::verbas::TabelaAliquota::IRRF, ctx);
    janela.show();
    // controle() finds the editor by the name of the field and returns a plain QWidget, so the
    // test casts it to QLineEdit where it needs the text or the typing.
    QWidget *comp = janela.controle(campos::Competencia);
    QWidget *aliq = janela.controle(campos::Percentual2);
    ASSERT_NE(comp, nullptr);
    ASSERT_NE(aliq, nullptr);
    EXPECT_EQ(qobject_cast<QLineEdit *>(janela.controle(campos::Limite1))->text(), QStringLiteral("1.499,15"));
    // Fora de edição, a competência não é conferida.
    EXPECT_TRUE(janela.conferencias()->check(comp, aliq));
    ASSERT_TRUE(janela.acaoRegistro(TTabelaAliquota::Action::Insert).ok());
    auto *c = qobject_cast<QLineEdit *>(comp);
    c->setFocus();
    // The month lacks its leading zero, so the form is not MM/YY and the check refuses it. 05/10,
    // typed over it, passes.
    QTest::keyClicks(c, QStringLiteral("4/10"));
    EXPECT_FALSE(janela.conferencias()->check(comp, aliq));
    EXPECT_EQ(ui.mensagens().last(), QStringLiteral("competência inválida: 4/10"));
    c->selectAll();
    QTest::keyClicks(c, QStringLiteral("05/10"));
    EXPECT_TRUE(janela.conferencias()->check(comp, aliq));
    auto *a = qobject_cast<QLineEdit *>(aliq);
    a->setFocus();
    // The rate is kept as text in the form "007,50", as in the row recorded above. "7,5" has the
    // same value but not that form, and it is refused. The arguments of the check are swapped
    // because the field being left is now the rate.
    QTest::keyClicks(a, QStringLiteral("7,5"));
    EXPECT_FALSE(janela.conferencias()->check(aliq, comp));
    EXPECT_EQ(ui.mensagens().last(), QStringLiteral("percentual inválido: 7,5"));
}

TEST_F(JanelasVerbasTest, RepeticaoDeTodasDizOQueHouveComCadaTabela)
{
    // Only TabINSS and TabSalMin receive a row. TabIRRF stays empty, so that the final message has
    // both outcomes to report: tables copied and a table with nothing to copy.
    gravar(dm2->TabINSS, {{campos::Competencia, QStringLiteral("04/10")}, {campos::Percentual1, QStringLiteral("008,00")},
                          {campos::Percentual2, QStringLiteral("009,00")}, {campos::Percentual3, QStringLiteral("011,00")},
                          {campos::Percentual4, QStringLiteral("011,00")}});
    gravar(dm2->TabSalMin, {{campos::Competencia, QStringLiteral("04/10")}, {campos::Salario_Minimo, 510.0}});
    // Set before the window is built, because the boxes are filled from it at that point: the
    // target is the month in force, 05/10, and the source is the month before it, 04/10.
    competencia = QStringLiteral("05/10");
    TRepeticaoTabelas janela(ctx);
    EXPECT_EQ(janela.copiarDe()->text(), QStringLiteral("04/10"));
    EXPECT_EQ(janela.copiarPara()->text(), QStringLiteral("05/10"));
    // A barra entra sozinha ao digitar a competência nas duas caixas.
    for (QLineEdit *caixa : {janela.copiarPara(), janela.copiarDe()}) {
        // Replacing the whole text with four digits shows the slash being added: 0410 becomes
        // 04/10. The two values are the ones the boxes already had, so the steps below start from
        // the same state.
        caixa->selectAll();
        QTest::keyClicks(caixa, caixa == janela.copiarDe() ? QStringLiteral("0410") : QStringLiteral("0510"));
    }
    EXPECT_EQ(janela.copiarDe()->text(), QStringLiteral("04/10"));
    EXPECT_EQ(janela.copiarPara()->text(), QStringLiteral("05/10"));

    // Month 13 does not exist. setText puts it in without any typing, so it is repetir() that has
    // to refuse it.
    janela.copiarDe()->setText(QStringLiteral("13/10"));
    janela.repetir();
    EXPECT_EQ(ui.mensagens().last(), QStringLiteral("   Competência inválida. (Copiar de) "));
    janela.copiarDe()->setText(QStringLiteral("04/10"));
    for (auto t : folha::verbas::TabelasAliquota())
        janela.marca(t)->setChecked(false);
    janela.repetir();
    EXPECT_EQ(ui.mensagens().last(), QStringLiteral(" Nenhuma tabela selecionada. "));
    for (auto t : folha::verbas::TabelasAliquota())
        janela.marca(t)->setChecked(true);
    janela.repetir();
    const QString aviso = ui.mensagens().last();
    EXPECT_TRUE(aviso.contains(QStringLiteral("I.N.S.S.: copiada."))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("Salário Mínimo: copiada.")));
    EXPECT_TRUE(aviso.contains(QStringLiteral("I.R.R.F.: tabela vazia")));
    EXPECT_EQ(janela.andamento()->value(), 0);
    // Repetir de novo não dobra nenhuma competência.
    janela.repetir();
    // Two rows in each table, 04/10 and 05/10: the second run added none.
    EXPECT_EQ(dm2->TabINSS.recordCount(), 2);
    EXPECT_EQ(dm2->TabSalMin.recordCount(), 2);
    EXPECT_TRUE(ui.mensagens().last().contains(QStringLiteral("I.N.S.S.: a competência 05/10 já existe")));
}

// Enter numa caixa de busca da pesquisa de verbas escolhe a verba mostrada, como o OK.
TEST_F(JanelasVerbasTest, EnterNaBuscaDaPesquisaDeVerbasEscolheAMostrada)
{
    gravar(dm2->Verbas, {{campos::Codigo_SemAcento, QStringLiteral("0011")}, {campos::Descricao, QStringLiteral("INSS")}});
    gravar(dm2->Verbas, {{campos::Codigo_SemAcento, QStringLiteral("0012")}, {campos::Descricao, QStringLiteral("IRRF")}});
    for (const bool pelaDescricao : {true, false}) {
        // A new search for each pass, so that result() starts as rejected and an acceptance can
        // only come from the Enter of that pass.
        TPesquisaVerba pesquisa(*dm2);
        pesquisa.show();
        QLineEdit *busca = pelaDescricao ? pesquisa.descricao() : pesquisa.codigo();
        // "ir" leads to IRRF and not to INSS, so both boxes must end on 0012, which is not the
        // first row.
        QTest::keyClicks(busca, pelaDescricao ? QStringLiteral("ir") : QStringLiteral("0012"));
        QTest::keyClick(busca, Qt::Key_Return);
        EXPECT_EQ(pesquisa.result(), QDialog::Accepted) << pelaDescricao;
        EXPECT_EQ(dm2->Verbas.field(campos::Codigo_SemAcento).asString(), QStringLiteral("0012"));
    }
}

} // namespace
