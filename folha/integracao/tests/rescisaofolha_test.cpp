// A rescisão pelo menu, como o usuário a usa: "&Rescisão" escolhe a empresa e o
// funcionário, abre o diálogo dos dados da rescisão; "&Verbas" demite o funcionário e
// abre a folha de rescisão na competência do afastamento, com o saldo de salário e a
// causa da rescisão; ao fechar, o funcionário fica gravado como demitido.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/cadastros/janelas/seletorempresa.h"
#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "folha/dados/tests/arquivosteste.h"
#include "folha/cadastros/janelas/cadastrosauxiliares.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/rescisao/janelas/janelasrescisao.h"
#include "platform/db/session.h"
#include "platform/settings/paths.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QDir>
#include <QAbstractItemView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace folha;
namespace cf = folha::campos;

namespace {

// The base fixture has already assembled the program as if today were 01/06/2010 at nine and shown
// the main window, over a temporary root of its own. Each test therefore only adds its company and
// employee, then enters the termination through the menu.
class RescisaoFolhaTest : public testes::ProgramaFolhaTeste {};

// The menu command returns only when every dialog has closed, so the whole scenario is driven from
// timers. `passo` looks at the active modal window every 10 ms, acts on it and notes it in
// `vistas`. The values read inside the windows are kept in locals, and they are checked after
// `trigger()` has returned.
TEST_F(RescisaoFolhaTest, MenuAbreODialogoEAFolhaDaRescisao)
{
    // Uma empresa com um funcionário ativo.
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0001"), QStringLiteral("PADARIA MODELO LTDA")));
    // The same order as `cadastrarEmpresaComTabelas`: the company record, then its tables, and
    // only then `dm2` pointed at them. The employee comes last, because he is written through
    // `dm2().Func`.
    ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0001")).ok());
    ASSERT_TRUE(programa->dm2().ApontarEmpresa(QStringLiteral("0001")).ok());
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0007"),
                                                  QStringLiteral("JOSE PADEIRO"), QStringLiteral("01"),
                                                  QDate(2009, 1, 1), [](platform::db::Table &func) {
                                                      func.field(cf::Salario_Base).setValue(3000.0);
                                                      // O afastamento de um mês antigo, que ficou no cadastro.
                                                      func.field(cf::Afastamento_de).setValue(QDate(2009, 3, 1));
                                                      func.field(cf::Afastamento_a).setValue(QDate(2009, 3, 20));
                                                  }));
    // O afastamento que cruza a competência da rescisão.
    folha::testes::GravarRegistro(sessao, programa->pastas().dados, QStringLiteral("AFASTAM.DB"),
                                  {{cf::CodgEmpr, QStringLiteral("0001")}, {cf::CodgFunc, QStringLiteral("0007")},
                                   {cf::AfastamentoDe, QDate(2010, 5, 3)}, {cf::AfastamentoA, QDate(2010, 5, 14)}});
    platform::db::Table &func = programa->dm2().Func;

    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Yes);  // criar tabelas que faltarem
    QStringList vistas;
    QString competenciaDaFolha, causaDaFolha, conjuntoDaFolha, copiado;
    QKeySequence atalhoCalculadora, atalhoCalendario;
    bool navegadorOculto = false, viuCalendario = false, gradeAoFim = false;
    // One entry for each question the engine asks during the recalculation, true when the controls
    // of `PagR` were still enabled at that moment. An empty list fails the test too, since it
    // would prove nothing about the freeze.
    QList<bool> gradeDuranteCorrida;
    QString imagensTermo, dicaSaldoMulta;
    // It starts as the opposite of what is expected. If the sheet never opens, the check at the
    // end fails instead of passing on an untouched value.
    bool caixaDoAviso = true;
    auto relogio = std::make_shared<QElapsedTimer>();
    relogio->start();
    // The function captures the pointer that holds it, so that it can arm itself again. Each round
    // runs from a copy (`p`, `outro`), which lets the last round set `*passo` to null: that breaks
    // the cycle between function and pointer without destroying the code that is still running.
    auto passo = std::make_shared<std::function<void()>>();
    *passo = [&, relogio, passo] {
        // With no modal window this is null, and `qobject_cast` of null gives null. No branch is
        // taken then, and the step simply arms the next round.
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *seletor = qobject_cast<common::janelas::TPesquisaEmpresa *>(modal)) {
            vistas << QStringLiteral("empresa");
            // Accepted as it stands, without moving to a row: the test registered a single
            // company, and further on a single employee.
            seletor->accept();
        } else if (auto *pesquisa = qobject_cast<janelas::TPesquisaFuncionario *>(modal)) {
            vistas << QStringLiteral("funcionario");
            pesquisa->accept();
        } else if (auto *dados = qobject_cast<janelas::TDadosResc *>(modal);
                   dados && !vistas.contains(QStringLiteral("dados"))) {
            // The same dialog is seen again after the sheet closes. This mark keeps the new record
            // from being appended twice and leaves the second sighting to the last branch, which
            // requires "folha" in `vistas`.
            vistas << QStringLiteral("dados");
            // Uma rescisão nova: aviso indenizado em 15/05/2010, dispensa sem justa causa.
            platform::db::Table &resc = programa->dm2().Rescisao;
            EXPECT_TRUE(resc.append().ok());
            resc.field(cf::Data_do_Aviso_Previo).setValue(QDate(2010, 5, 15));
            // The departure date decides the competence of the sheet: 15/05/2010 must give
            // "05/10", although the program was started with 01/06/2010 as today.
            resc.field(cf::Data_do_Afastamento).setValue(QDate(2010, 5, 15));
            resc.field(cf::Tipo_Rescisao).setAsString(QStringLiteral("031"));
            resc.field(cf::Causa_Rescisao).setAsString(QStringLiteral("11 "));
            // Writing to the field through the table moves no focus, so the handler for leaving
            // the date control has to be called by hand.
            dados->DBAfastExit();
            // O saldo para a multa diz quais rotinas o usam.
            if (auto *saldo = dados->findChild<QWidget *>(QStringLiteral("DBSaldoMulta")))
                dicaSaldoMulta = saldo->toolTip();
            // O clique sai do temporizador: a folha abre num laço próprio.
            QPushButton *verbas = dados->findChild<QPushButton *>(QStringLiteral("BitBtn1"));
            // `click()` only returns when the sheet closes. Called directly, it would hold this
            // step before the line that arms the next round, and no one would be left to see the
            // sheet and close it.
            QTimer::singleShot(0, verbas, [verbas] { verbas->click(); });
        } else if (auto *folha = qobject_cast<janelas::TFolhaResc *>(modal)) {
            vistas << QStringLiteral("folha");
            competenciaDaFolha = folha->PanelCompetencia();
            causaDaFolha = folha->CausaRescisao1()->text();
            conjuntoDaFolha = folha->Label2()->text();
            caixaDoAviso = folha->ImprimirDataAviso()->isChecked();
            // "Calculadora" (F9): cancelada, "0" vai para a área de transferência.
            QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
            // If the action were missing, the shortcut and the copied text would keep their empty
            // initial values and the comparisons at the end would fail, without a null pointer
            // being used here.
            if (auto *calc = folha->findChild<QAction *>(QStringLiteral("Calculadora1"))) {
                atalhoCalculadora = calc->shortcut();
                // Lives only until the end of this block, so the Cancel is meant for the
                // calculator alone. The clipboard held "antes" just before, which is how the "0"
                // can be told from a clipboard that was left alone.
                platform::ui::ScriptedDialogs usuarioCalculadora;
                usuarioCalculadora.press(platform::ui::Button::Cancel);
                calc->trigger();
                copiado = QGuiApplication::clipboard()->text();
            }
            // O navegador de funcionários existe, oculto e desligado.
            auto *nav = folha->findChild<QWidget *>(QStringLiteral("DBNavigator1"));
            // `isHidden()` rather than `!isVisible()`: it tells that the control itself was
            // hidden, not merely that some parent is not on the screen. A missing navigator gives
            // false.
            navegadorOculto = nav && nav->isHidden() && !nav->isEnabled();
            // "Calendário" (Ctrl+F9) abre o calendário do programa.
            if (auto *cal = folha->findChild<QAction *>(QStringLiteral("Calendrio1"))) {
                atalhoCalendario = cal->shortcut();
                // Armed before the action is triggered, because `trigger()` stays in the
                // calendar's own loop until this timer rejects it.
                QTimer::singleShot(0, [&] {
                    if (auto *c = qobject_cast<janelas::TCalendario *>(QApplication::activeModalWidget())) {
                        viuCalendario = true;
                        c->reject();
                    }
                });
                cal->trigger();
            }
            // "Recalcular verb&as": a grade fica congelada enquanto o motor pergunta
            // (a pergunta cancelada para a corrida) e volta a se redesenhar ao fim.
            {
                // A function answers here, not a prepared list of buttons, because the state of
                // the grid must be read at the very moment of the question. The previous answerer
                // is kept and has to be put back right after the click, or the next steps would be
                // answered with Cancel too.
                auto anterior = platform::ui::setDialogAnswerer([&](const platform::ui::DialogRequest &) {
                    gradeDuranteCorrida << !programa->dm2().PagR.controlsDisabled();
                    platform::ui::DialogAnswer a;
                    a.button = platform::ui::Button::Cancel;
                    return a;
                });
                folha->findChild<QPushButton *>(QStringLiteral("BitBtn11"))->click();
                platform::ui::setDialogAnswerer(std::move(anterior));
                // Read after `click()` has returned, that is, with the run already stopped by the
                // Cancel. It shows that an interrupted run releases the controls as well.
                gradeAoFim = !programa->dm2().PagR.controlsDisabled();
            }
            // "&Imprimir Rescisão": a visualização do termo marca as cópias em imagem
            // para a subpasta das rescisões, com o código e o PIS do funcionário.
            {
                // Printing may ask things this test does not list. A message gets its own default
                // button, and other dialogs get Ok with the text they already suggest, so that the
                // path reaches the preview.
                auto anterior = platform::ui::setDialogAnswerer([](const platform::ui::DialogRequest &r) {
                    platform::ui::DialogAnswer a;
                    a.text = r.defaultText;
                    a.button = r.type == platform::ui::DialogRequest::Type::Message
                                   ? platform::ui::defaultButton(r.buttons)
                                   : platform::ui::Button::Ok;
                    return a;
                });
                // Prepared before the button is clicked, since the preview is modal. The folder
                // and file name are read from the program's state while the preview is open,
                // joined by a bar: "Rescisao" and "0007-", the code, the dash and an empty PIS.
                whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *previa) {
                    imagensTermo = programa->estado().TipoRltrJpg + u'|' + programa->estado().NomeRltrJpg;
                    previa->reject();
                });
                folha->findChild<QPushButton *>(QStringLiteral("BtBtnImprResc"))->click();
                platform::ui::setDialogAnswerer(std::move(anterior));
            }
            // Closing the sheet lets the pending click on "&Verbas" return, and the data dialog
            // becomes the active modal window again, to be accepted by the branch below.
            folha->reject();
        } else if (auto *dados2 = qobject_cast<janelas::TDadosResc *>(modal); dados2 && vistas.contains(u"folha")) {
            dados2->accept();
            *passo = nullptr;
            return;
        }
        // The next round is armed only here, after the branch has finished. The calculator, the
        // calendar and the preview run inside the sheet's branch, so no second step can start
        // while one of them is open. Past the time limit the polling stops.
        if (relogio->elapsed() < windowtest::waitLimitMs()) {
            auto outro = *passo;
            QTimer::singleShot(10, [outro] { outro(); });
        }
    };
    // It must be armed before the command below, which does not return until the dialogs are
    // closed.
    QTimer::singleShot(0, [p = *passo] { p(); });
    programa->principal().acaoDoComando(u"Resciso1Click")->trigger();

    // The comparison is exact, in order and in number: a selector that stayed open after being
    // accepted would appear twice. The data dialog is listed once although it is seen twice,
    // because its second branch notes nothing.
    EXPECT_EQ(vistas, (QStringList{QStringLiteral("empresa"), QStringLiteral("funcionario"), QStringLiteral("dados"),
                                   QStringLiteral("folha")}))
        << dialogos.texts().join(u'|').toStdString();
    EXPECT_FALSE(dialogos.texts().contains(shell::MensagemJanelaIndisponivelFolha()));
    EXPECT_EQ(competenciaDaFolha, QStringLiteral("05/10"));
    EXPECT_EQ(causaDaFolha, QStringLiteral("S/ Justa Causa Empregador"));
    EXPECT_TRUE(dicaSaldoMulta.contains(QStringLiteral("rotinas 79 e 80"))) << dicaSaldoMulta.toStdString();
    EXPECT_EQ(conjuntoDaFolha, QStringLiteral("031"));
    EXPECT_FALSE(caixaDoAviso) << "aviso indenizado: a data do aviso não sai";
    EXPECT_EQ(atalhoCalculadora, QKeySequence(Qt::Key_F9));
    EXPECT_EQ(copiado, QStringLiteral("0"));
    EXPECT_TRUE(navegadorOculto);
    EXPECT_EQ(atalhoCalendario, QKeySequence(Qt::CTRL | Qt::Key_F9));
    EXPECT_TRUE(viuCalendario);
    EXPECT_FALSE(gradeDuranteCorrida.isEmpty()) << "o motor pergunta ao menos uma referência";
    EXPECT_FALSE(gradeDuranteCorrida.contains(true)) << "a grade acompanhou a corrida";
    EXPECT_TRUE(gradeAoFim);
    EXPECT_EQ(imagensTermo, QStringLiteral("Rescisao|0007-")) << "sem PIS, o nome termina no traço";
    // O funcionário ficou gravado como demitido, com o tipo do CAGED da causa.
    ASSERT_TRUE(func.setFiltered(false).ok());
    // The windows worked on this same table, so the filter is removed and the employee located
    // again before his fields are read. `value()` is used here because it tells whether the record
    // was found.
    ASSERT_TRUE(func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0007")}).value());
    EXPECT_EQ(func.field(cf::Situacao).asString(), QStringLiteral("02"));
    EXPECT_EQ(func.field(cf::Data_de_demissao).asDate(), QDate(2010, 5, 15));
    // The type follows from the cause: "11" gives 31 here, while cause 74, in the last test, gives
    // 50.
    EXPECT_EQ(func.field(cf::CAGEDTipoMovimentacao).asString().trimmed(), QStringLiteral("31"));
    // A impressão do termo levou ao cadastro o afastamento da competência da rescisão.
    EXPECT_EQ(func.field(cf::Afastamento_de).asDate(), QDate(2010, 5, 3));
    EXPECT_EQ(func.field(cf::Afastamento_a).asDate(), QDate(2010, 5, 15));  // a demissão encerra o afastamento
}

// Um afastamento antes da admissão é recusado ao deixar o campo e em "&Verbas": o
// funcionário não fica demitido numa data anterior à admissão.
TEST_F(RescisaoFolhaTest, AfastamentoAntesDaAdmissaoERecusado)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0001"), QStringLiteral("PADARIA MODELO LTDA")));
    ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0001")).ok());
    ASSERT_TRUE(programa->dm2().ApontarEmpresa(QStringLiteral("0001")).ok());
    // Admitted on 01/01/2009. The departure typed below is 31/12/2008, one day earlier, the
    // nearest date that must be refused.
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0007"),
                                                  QStringLiteral("JOSE PADEIRO"), QStringLiteral("01"),
                                                  QDate(2009, 1, 1)));
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Yes);  // criar tabelas que faltarem
    bool folhaAberta = false, viuDados = false;
    auto relogio = std::make_shared<QElapsedTimer>();
    relogio->start();
    auto passo = std::make_shared<std::function<void()>>();
    *passo = [&, relogio, passo] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *seletor = qobject_cast<common::janelas::TPesquisaEmpresa *>(modal)) {
            seletor->accept();
        } else if (auto *pesquisa = qobject_cast<janelas::TPesquisaFuncionario *>(modal)) {
            pesquisa->accept();
        } else if (qobject_cast<janelas::TFolhaResc *>(modal)) {
            folhaAberta = true;
            static_cast<QDialog *>(modal)->reject();
        } else if (auto *dados = qobject_cast<janelas::TDadosResc *>(modal)) {
            viuDados = true;
            platform::db::Table &resc = programa->dm2().Rescisao;
            EXPECT_TRUE(resc.append().ok());
            resc.field(cf::Data_do_Afastamento).setValue(QDate(2008, 12, 31));
            resc.field(cf::Tipo_Rescisao).setAsString(QStringLiteral("031"));
            resc.field(cf::Causa_Rescisao).setAsString(QStringLiteral("11 "));
            dados->DBAfastExit();
            // Called directly, unlike the deferred click of the previous test: the refusal is
            // expected to come back at once, with no sheet opened. It is the second refusal, after
            // the one on leaving the field.
            dados->BitBtn1Click();
            // After both refusals the record is still open for editing, so the user could correct
            // the date. The test then cancels it before closing the dialog, so that no pending
            // record remains.
            EXPECT_TRUE(resc.isEditing());
            EXPECT_TRUE(resc.cancel().ok());
            dados->reject();
            *passo = nullptr;
            return;
        }
        if (relogio->elapsed() < windowtest::waitLimitMs()) {
            auto outro = *passo;
            QTimer::singleShot(10, [outro] { outro(); });
        }
    };
    QTimer::singleShot(0, [p = *passo] { p(); });
    programa->principal().acaoDoComando(u"Resciso1Click")->trigger();
    ASSERT_TRUE(viuDados) << dialogos.texts().join(u'|').toStdString();
    EXPECT_FALSE(folhaAberta);
    // Exactly two: one from `DBAfastExit` and one from `BitBtn1Click`. With one fewer, one of the
    // two paths would have let the date through.
    EXPECT_EQ(dialogos.texts().count(QStringLiteral("A data de demissão não pode ser anterior à data de admissão.")), 2)
        << dialogos.texts().join(u'|').toStdString();
    platform::db::Table &func = programa->dm2().Func;
    ASSERT_TRUE(func.setFiltered(false).ok());
    ASSERT_TRUE(func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0007")}).value());
    // The refusal must leave no trace in the employee's record either: no dismissal date, and the
    // situation still "01", as registered.
    EXPECT_TRUE(func.field(cf::Data_de_demissao).isNull());
    EXPECT_EQ(func.field(cf::Situacao).asString(), QStringLiteral("01"));
}

// A maior remuneração proposta numa rescisão nova é o salário que vale na demissão: o
// reajuste gravado depois dela fica fora.
TEST_F(RescisaoFolhaTest, MaiorRemuneracaoPropostaEhADaDemissao)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0001"), QStringLiteral("PADARIA MODELO LTDA")));
    ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0001")).ok());
    ASSERT_TRUE(programa->dm2().ApontarEmpresa(QStringLiteral("0001")).ok());
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0007"),
                                                  QStringLiteral("JOSE PADEIRO"), QStringLiteral("02"),
                                                  QDate(2020, 1, 2), [](platform::db::Table &func) {
                                                      // 3800 is a value none of the checks expects, so a
                                                      // proposal taken from the employee's record, instead
                                                      // of from the salary changes, would be noticed.
                                                      func.field(cf::Salario_Base).setValue(3800.0);
                                                      func.field(cf::Data_de_demissao).setValue(QDate(2026, 11, 30));
                                                  }));
    // The dismissal of 30/11/2026 falls between the two changes: 4200 has applied since
    // 01/03/2026, and 4620 begins on 01/01/2027, after he left.
    for (const auto &[data, salario] : {std::pair{QDate(2026, 3, 1), 4200.0}, std::pair{QDate(2027, 1, 1), 4620.0}})
        folha::testes::GravarRegistro(sessao, programa->pastas().dados, QStringLiteral("SALALTR.DB"),
                                      {{cf::CodgEmpr, QStringLiteral("0001")}, {cf::CodgFunc, QStringLiteral("0007")},
                                       {cf::Data, data}, {cf::SalarioBase, salario}});
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Yes);  // criar tabelas que faltarem
    double proposta = -1, ultimo = -1, peloAfastamento = -1;
    // The callback returns false while the selectors are being passed and true once the data
    // dialog has been examined, which ends the polling. All the records it opens are cancelled
    // before the dialog is rejected.
    esperarModal([&](QDialog *modal) {
        if (qobject_cast<common::janelas::TPesquisaEmpresa *>(modal)
            || qobject_cast<janelas::TPesquisaFuncionario *>(modal)) {
            modal->accept();
            return false;
        }
        auto *dados = qobject_cast<janelas::TDadosResc *>(modal);
        if (!dados)
            return false;
        platform::db::Table &resc = programa->dm2().Rescisao;
        EXPECT_TRUE(resc.append().ok());
        // Read right after `append()`, with nothing typed: the proposal is made when the record is
        // born. The dismissal date is in the employee's record, so the expected value is 4200.
        proposta = resc.field(cf::Maior_Remuneracao).asFloat();
        // Sem demissão no cadastro, a data do afastamento digitada refaz a proposta.
        platform::db::Table &func = programa->dm2().Func;
        EXPECT_TRUE(func.edit().ok());
        // The date is cleared only in the open edit, never posted; the `cancel()` further down
        // restores it.
        func.field(cf::Data_de_demissao).clear();
        // The first new record already carries its proposal, so it is discarded and another
        // appended, to have the value proposed again without a dismissal date.
        EXPECT_TRUE(resc.cancel().ok());
        EXPECT_TRUE(resc.append().ok());
        // With no date to limit the search, the last change on file is proposed, 4620.
        ultimo = resc.field(cf::Maior_Remuneracao).asFloat();
        resc.field(cf::Data_do_Afastamento).setValue(QDate(2026, 11, 30));
        dados->DBAfastExit();
        // Leaving the departure field with 30/11/2026 must replace the 4620 already proposed by
        // 4200.
        peloAfastamento = resc.field(cf::Maior_Remuneracao).asFloat();
        EXPECT_TRUE(resc.cancel().ok());
        EXPECT_TRUE(func.cancel().ok());
        dados->reject();
        return true;
    });
    programa->principal().acaoDoComando(u"Resciso1Click")->trigger();
    EXPECT_DOUBLE_EQ(proposta, 4200.0) << dialogos.texts().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(ultimo, 4620.0);
    EXPECT_DOUBLE_EQ(peloAfastamento, 4200.0);
}

} // namespace

// Na grade da folha de rescisão, a seta para baixo na última verba abre uma linha nova;
// subir sem gravá-la ("Não" à pergunta da gravação) desfaz a linha: a grade volta a
// mostrar só as verbas gravadas, e nada novo fica no arquivo.
TEST_F(RescisaoFolhaTest, NaoAGravacaoDesfazALinhaNovaDaGrade)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0001"), QStringLiteral("PADARIA MODELO LTDA")));
    ASSERT_TRUE(programa->criacao().CriarTabelasEmpresa(QStringLiteral("0001")).ok());
    ASSERT_TRUE(programa->dm2().ApontarEmpresa(QStringLiteral("0001")).ok());
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0007"),
                                                  QStringLiteral("JOSE PADEIRO"), QStringLiteral("01"),
                                                  QDate(2009, 1, 1), [](platform::db::Table &func) {
                                                      func.field(cf::Salario_Base).setValue(3000.0);
                                                  }));
    // As verbas já lançadas na rescisão de 05/10.
    const QString pastaEmpresa = QDir(programa->pastas().dados).filePath(QStringLiteral("0001"));
    // Both entries carry the competence and the employee of the sheet that will open, 05/10 and
    // 0007. They are therefore the two rows the grid must show at the start, the number the later
    // counts are compared with.
    for (const auto &[verba, descricao, valor] :
         {std::tuple{u"0001", u"SALDO DE SALARIO", 1500.0}, std::tuple{u"0005", u"AVISO PREVIO INDENIZADO", 3000.0}})
        folha::testes::GravarRegistro(sessao, pastaEmpresa, QStringLiteral("PagR0001.db"),
                                      {{cf::Competencia_SemAcento, QStringLiteral("05/10")},
                                       {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0007")},
                                       {cf::Codigo_da_verba_SemAcento, QString::fromUtf16(verba)},
                                       {cf::Descricao_da_verba, QString::fromUtf16(descricao)},
                                       {cf::Provento_Desconto, QStringLiteral("P")},
                                       {cf::Valor, valor}});
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Yes);  // criar tabelas que faltarem
    bool viuFolha = false, comFoco = false;
    // The counts start at -1, which no grid or file can return, so a step that did not run cannot
    // pass for an empty grid.
    int lancadas = -1, gradeComLinhaNova = -1, gradeDepois = -1, gravadasDepois = -1;
    bool inserindoDepois = true;
    QString competenciaDaLinhaNova;
    // The check expects an empty list. This initial text makes it fail if the step of moving up
    // was never reached.
    QStringList perguntasSemDigitar{QStringLiteral("<não subiu>")};
    int gradeSemDigitar = -1;
    QStringList perguntas, colunas, botoes, itens;
    esperarModal([&](QDialog *modal) {
        if (qobject_cast<common::janelas::TPesquisaEmpresa *>(modal)
            || qobject_cast<janelas::TPesquisaFuncionario *>(modal)) {
            modal->accept();
            return false;
        }
        if (auto *dados = qobject_cast<janelas::TDadosResc *>(modal)) {
            // The data dialog is seen before and after the sheet, and `viuFolha` tells the two
            // apart: first it receives the new record, then it is accepted and the polling ends.
            if (viuFolha) {
                dados->accept();
                return true;
            }
            platform::db::Table &resc = programa->dm2().Rescisao;
            EXPECT_TRUE(resc.append().ok());
            resc.field(cf::Data_do_Aviso_Previo).setValue(QDate(2010, 5, 15));
            resc.field(cf::Data_do_Afastamento).setValue(QDate(2010, 5, 15));
            resc.field(cf::Tipo_Rescisao).setAsString(QStringLiteral("031"));
            resc.field(cf::Causa_Rescisao).setAsString(QStringLiteral("11 "));
            dados->DBAfastExit();
            QPushButton *verbas = dados->findChild<QPushButton *>(QStringLiteral("BitBtn1"));
            // Deferred so that this callback can return: `click()` lasts as long as the sheet is
            // open, and the sheet has to be found by a later round of the same polling.
            QTimer::singleShot(0, verbas, [verbas] { verbas->click(); });
            return false;
        }
        auto *folha = qobject_cast<janelas::TFolhaResc *>(modal);
        if (!folha || viuFolha)
            return false;
        // Set before any key is sent. The calls to `processEvents()` below may let another round
        // of the polling in, and it must leave at the test above instead of typing into the grid
        // as well.
        viuFolha = true;
        auto *grade = folha->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
        lancadas = grade->model()->rowCount();
        for (int c = 0; c < grade->model()->columnCount(); ++c)
            colunas << grade->model()->headerData(c, Qt::Horizontal).toString();
        for (auto *b : folha->findChildren<QPushButton *>())
            botoes << b->text();
        for (auto *a : folha->findChildren<QAction *>())
            if (!a->text().isEmpty())
                itens << a->text();
        // Tab até a grade, Ctrl+End na última verba, seta para baixo: a linha nova.
        for (int i = 0; i < 30 && QApplication::focusWidget() != grade; ++i) {
            // Each Tab goes to the control that has the focus at that moment, as on a real
            // keyboard. The limit of 30 keeps the loop finite when the grid is not in the tab
            // order, and `comFoco` then reports it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QApplication::processEvents();
        }
        comFoco = QApplication::focusWidget() == grade;
        if (comFoco) {
            // The down arrow opens a new row only from the last entry, hence Ctrl+End first. With
            // two entries, the grid must go to three rows.
            QTest::keyClick(grade, Qt::Key_End, Qt::ControlModifier);
            QApplication::processEvents();
            QTest::keyClick(grade, Qt::Key_Down);
            QApplication::processEvents();
            gradeComLinhaNova = grade->model()->rowCount();
            // The new row is the current record of `PagR`, so the field shows what it received at
            // birth, before any typing.
            competenciaDaLinhaNova = programa->dm2().PagR.field(cf::Competencia_SemAcento).asString();
            // Subir sem digitar nada: a linha só tem o que ela recebe ao nascer (o
            // funcionário, a competência), e sai sem pergunta.
            {
                // No button is prepared, because no question is expected. The texts are read
                // before the block ends and must be empty, while the grid returns to two rows.
                platform::ui::ScriptedDialogs usuario;
                QTest::keyClick(grade, Qt::Key_Up);
                QApplication::processEvents();
                perguntasSemDigitar = usuario.texts();
                gradeSemDigitar = grade->model()->rowCount();
            }
            // De novo a linha nova, agora com a referência digitada (Home, duas colunas à
            // direita, "3" e Enter).
            QTest::keyClick(grade, Qt::Key_End, Qt::ControlModifier);
            // From Home, at column 0, two steps to the right reach column 2, "Referência", in the
            // order of headings checked below. From the first arrow on, keys go to the focused
            // widget and not to `grade`, since a cell editor may hold the focus, and Enter hands
            // the "3" over to the row.
            QTest::keyClick(grade, Qt::Key_Down);
            QApplication::processEvents();
            QTest::keyClick(grade, Qt::Key_Home);
            for (int i = 0; i < 2; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
            QApplication::processEvents();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            // Subir: "Confirma a gravação destes dados ?", "Não".
            platform::ui::ScriptedDialogs usuario;
            // The No has to be ready before the up arrow is pressed, because the question comes up
            // while that key is being handled.
            usuario.press(platform::ui::Button::No);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QApplication::processEvents();
            perguntas = usuario.texts();
            gradeDepois = grade->model()->rowCount();
            inserindoDepois = programa->dm2().PagR.state() == platform::db::DatasetState::Insert;
            // Counted in the file itself and not in the grid: the row could vanish from the screen
            // and still have been written.
            gravadasDepois = folha::testes::ContarRegistros(sessao, pastaEmpresa, QStringLiteral("PagR0001.db"));
        }
        // Fechar sem gravar o que tenha ficado aberto.
        platform::ui::ScriptedDialogs fechar;
        fechar.press(platform::ui::Button::No);
        // It returns false after closing, because the data dialog underneath is still open and a
        // later round must accept it for the menu command to return.
        folha->reject();
        return false;
    });
    programa->principal().acaoDoComando(u"Resciso1Click")->trigger();
    ASSERT_TRUE(viuFolha) << dialogos.texts().join(u'|').toStdString();
    ASSERT_TRUE(comFoco) << "o Tab não chega à grade";
    ASSERT_EQ(lancadas, 2) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(gradeComLinhaNova, lancadas + 1);
    // A linha nova é da competência da janela: gravada, ela fica na janela.
    EXPECT_EQ(competenciaDaLinhaNova, QStringLiteral("05/10"));
    EXPECT_TRUE(perguntasSemDigitar.isEmpty()) << perguntasSemDigitar.join(u'|').toStdString();
    EXPECT_EQ(gradeSemDigitar, lancadas) << "a linha sem nada digitado ficou na grade";
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("Confirma a gravação destes dados ?")});
    EXPECT_FALSE(inserindoDepois) << "a linha nova continua aberta";
    EXPECT_EQ(gradeDepois, lancadas) << "a linha em branco ficou na grade";
    EXPECT_EQ(gravadasDepois, lancadas);
    // As colunas da grade, os botões e os itens do menu da grade.
    EXPECT_EQ(colunas, (QStringList{QStringLiteral("Cód. Verba"), QStringLiteral("Descrição/Verba"),
                                    QStringLiteral("Referência"), QStringLiteral("Base de Cálculo"),
                                    QStringLiteral("Valor da Verba")}));
    // The headings above are compared as a whole and in order. Buttons and menu items are only
    // searched for, so others may exist. The "&" is part of the text, so moving an access key
    // breaks the check: "E&xcluir" and "&Excluir" are two different buttons.
    for (const char16_t *b : {u"&Lançar verbas", u"&Recalcular", u"Recalcular verb&as", u"E&xcluir", u"&Excluir",
                              u"&Imprimir Rescisão", u"Imprimir &GRRF", u"Fec&har"})
        EXPECT_TRUE(botoes.contains(QString::fromUtf16(b))) << QString::fromUtf16(b).toStdString();
    for (const char16_t *i : {u"&Recalcular a verba atual", u"&Excluir a verba atual", u"E&xcluir verbas zeradas",
                              u"&Incluir verba nova", u"Copiar o rastreamento para área de transferência",
                              u"Calendário"})
        EXPECT_TRUE(itens.contains(QString::fromUtf16(i))) << QString::fromUtf16(i).toStdString() << " | "
                                                           << itens.join(u'|').toStdString();
}

namespace {

/// As linhas do arquivo, lidas de novo do disco, cada uma pelo que `linha` tira dela
/// (vazio: a linha fica de fora).
QStringList linhasDoArquivo(platform::db::Session &sessao, const QString &pasta, const QString &arquivo,
                            const std::function<QString(platform::db::Table &)> &linha)
{
    // A table object of its own, with its own cursor: it does not move the record the windows are
    // on, and it reads what was written rather than what is still being edited in the program's
    // table.
    platform::db::Table t(&sessao);
    t.setDatabaseName(pasta);
    t.setTableName(arquivo);
    // A failure to open becomes a line of text, so the comparison fails and shows the reason; an
    // empty list could be taken for an empty file.
    if (!t.open().ok())
        return {QStringLiteral("(não abriu)")};
    QStringList r;
    // `isEmpty()` is checked before the first row is read. The loop ends at the end of the file or
    // at the first `next()` that fails, returning the rows collected so far.
    for (bool ok = t.first().ok() && !t.isEmpty(); ok && !t.eof(); ok = t.next().ok())
        if (const QString l = linha(t); !l.isEmpty())
            r << l;
    return r;
}

// An empty date gets a text of its own, so that a missing dismissal can be told from any real date
// in the joined rows.
QString dataGravada(platform::db::Table &t, const QString &campo)
{
    return t.field(campo).isNull() ? QStringLiteral("<nulo>") : t.field(campo).asDate().toString(u"dd/MM/yyyy");
}

} // namespace

// A folha de rescisão aberta por "&Verbas" (F4, Enter na empresa e no funcionário) e
// fechada logo, sem nada digitado, pelo "Fec&har" (Alt+H) ou pelo Esc: fecha sem
// perguntar nada, e o que a abertura escreveu fica gravado — o funcionário demitido
// com o tipo do CAGED e a causa da RAIS, a rescisão, o afastamento com o código do
// FGTS — e a verba lançada antes fica como estava. Antes, o funcionário demitido ficava
// em edição, a janela perguntava "Confirma a gravação destes dados ?" e o "Não"
// desfazia a demissão. Uma referência digitada na grade ainda é perguntada ao fechar.
TEST_F(RescisaoFolhaTest, FolhaFechadaSemDigitarNaoPerguntaEGuardaADemissao)
{
    ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas(QStringLiteral("0001"), QStringLiteral("PADARIA MODELO LTDA")));
    ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0003"),
                                                  QStringLiteral("MARIA APOSENTADA"), QStringLiteral("01"),
                                                  QDate(2005, 3, 1), [](platform::db::Table &func) {
                                                      func.field(cf::Salario_Base).setValue(2172.64);
                                                  }));
    // A rescisão de 05/10: aviso indenizado (aviso = afastamento = 06/05/2010), conjunto
    // 101, aposentadoria por invalidez (74); o saldo de salário já lançado.
    const QString pastaEmpresa = QDir(programa->pastas().dados).filePath(QStringLiteral("0001"));
    folha::testes::GravarRegistro(sessao, pastaEmpresa, QStringLiteral("Resc0001.db"),
                                  {{cf::Competencia_SemAcento, QStringLiteral("05/10")},
                                   {cf::Codigo_do_Funcionario, QStringLiteral("0003")},
                                   {cf::Data_do_Aviso_Previo, QDate(2010, 5, 6)},
                                   {cf::Data_do_Afastamento, QDate(2010, 5, 6)},
                                   {cf::Tipo_Rescisao, QStringLiteral("101")},
                                   {cf::Causa_Rescisao, QStringLiteral("74")},
                                   {cf::Codigo_Saque, QStringLiteral("01")},
                                   {cf::Saldo_40_Multa_FGTS, 10000.0},
                                   {cf::Maior_Remuneracao, 2172.64}});
    // The amount agrees with the reference: 6 days of 2172.64 over 30 give 434.53. The third case
    // changes the reference from 6 to 5, and only the reference is compared at the end.
    folha::testes::GravarRegistro(sessao, pastaEmpresa, QStringLiteral("PagR0001.db"),
                                  {{cf::Competencia_SemAcento, QStringLiteral("05/10")},
                                   {cf::Codigo_do_funcionario_SemAcento, QStringLiteral("0003")},
                                   {cf::Codigo_da_verba_SemAcento, QStringLiteral("4819")},
                                   {cf::Descricao_da_verba, QStringLiteral("SALDO DE SALARIO")},
                                   {cf::Provento_Desconto, QStringLiteral("P")},
                                   {cf::Referencia, QStringLiteral("6")},
                                   {cf::Valor, 434.53}});
    platform::db::Table &func = programa->dm2().Func;
    const QString pastaFunc = func.databaseName(), arquivoFunc = func.tableName();
    // Reads the employee from disk each time it is called. The other codes return an empty text
    // and are left out, so one row is expected: situation, dismissal, CAGED and RAIS, separated by
    // bars.
    const auto funcionarioGravado = [&] {
        return linhasDoArquivo(sessao, pastaFunc, arquivoFunc, [](platform::db::Table &t) {
            if (t.field(cf::Codigo_do_funcionario).asString() != u"0003")
                return QString();
            return QStringList{t.field(cf::Situacao).asString(), dataGravada(t, cf::Data_de_demissao),
                               t.field(cf::CAGEDTipoMovimentacao).asString().trimmed(),
                               t.field(cf::Causa_Dem_RAIS).asString().trimmed()}
                .join(u'|');
        });
    };

    const QString pergunta = QStringLiteral("Confirma a gravação destes dados ?");
    // The cases share the same files and their order matters. The one that types a reference
    // changes 4819 from 6 to 5 for good and has to stay last, since the other two expect to find
    // the 6.
    const struct {
        const char *caso;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        Qt::Key digitado;  // na referência da verba, antes de fechar (Key_unknown: nada)
        // In the cases with nothing typed this is No, the answer that could undo something. If a
        // question did come, it would also appear in `perguntas`, where the expected list is
        // empty.
        platform::ui::Button resposta;  // à pergunta, se vier
        QStringList perguntas;
        QString verba;  // a linha gravada: verba|referência
    } casos[] = {
        {"Alt+H sem digitar", Qt::Key_H, Qt::AltModifier, Qt::Key_unknown, platform::ui::Button::No, {},
         QStringLiteral("4819|6")},
        {"Esc sem digitar", Qt::Key_Escape, Qt::NoModifier, Qt::Key_unknown, platform::ui::Button::No, {},
         QStringLiteral("4819|6")},
        {"Alt+H com a referência digitada", Qt::Key_H, Qt::AltModifier, Qt::Key_5, platform::ui::Button::Yes, {pergunta},
         QStringLiteral("4819|5")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // O funcionário volta a ativo, sem demissão, antes de cada abertura.
        ASSERT_TRUE(func.setFiltered(false).ok());
        // The previous case left the employee dismissed. Without this reset, and the check of
        // "01|<nulo>||" that follows it, the result at the end could come from an earlier opening
        // instead of the one being tested.
        ASSERT_TRUE(func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0003")}).value());
        ASSERT_TRUE(func.edit().ok());
        func.field(cf::Situacao).setAsString(QStringLiteral("01"));
        func.field(cf::Data_de_demissao).clear();
        func.field(cf::CAGEDTipoMovimentacao).clear();
        func.field(cf::Causa_Dem_RAIS).clear();
        ASSERT_TRUE(func.post().ok());
        ASSERT_EQ(funcionarioGravado(), QStringList{QStringLiteral("01|<nulo>||")});

        platform::ui::ScriptedDialogs dialogos;
        dialogos.press(platform::ui::Button::Yes);  // criar tabelas que faltarem
        bool viuFolha = false, digitou = false, folhaFechou = false, dadosFechou = false;
        QStringList perguntas;
        esperarModal([&](QDialog *modal) {
            if (!modal->isVisible())
                return false;
            if (qobject_cast<common::janelas::TPesquisaEmpresa *>(modal)
                || qobject_cast<janelas::TPesquisaFuncionario *>(modal)) {
                // The selectors are confirmed with Enter on the focused control, falling back to
                // the dialog itself, and only once visible, because this test goes through the
                // keyboard all the way.
                windowtest::pressKey(QApplication::focusWidget() ? QApplication::focusWidget() : modal,
                                     Qt::Key_Return, Qt::NoModifier);
                return false;
            }
            auto *dados = qobject_cast<janelas::TDadosResc *>(modal);
            if (!dados)
                return false;
            // Prepared before "&Verbas" is pressed: that key is handled until the sheet closes, so
            // everything done to the sheet has to happen inside this function.
            whenModalShows<janelas::TFolhaResc>([&](janelas::TFolhaResc *folha) {
                viuFolha = true;
                const auto foco = [folha] {
                    // Evaluated again for each key, since the focus can pass from the grid to a
                    // cell editor. When the focus is outside the sheet, the key goes to the sheet
                    // itself.
                    QWidget *f = QApplication::focusWidget();
                    return f && folha->isAncestorOf(f) ? f : static_cast<QWidget *>(folha);
                };
                if (c.digitado != Qt::Key_unknown) {
                    // Tab até a grade, a coluna da referência (Home, duas à direita), o
                    // valor e Enter.
                    auto *grade = folha->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
                    for (int i = 0; i < 30 && QApplication::focusWidget() != grade; ++i)
                        windowtest::pressKey(foco(), Qt::Key_Tab, Qt::NoModifier);
                    digitou = QApplication::focusWidget() == grade;
                    windowtest::pressKey(grade, Qt::Key_Home, Qt::NoModifier);
                    for (int i = 0; i < 2; ++i)
                        windowtest::pressKey(foco(), Qt::Key_Right, Qt::NoModifier);
                    windowtest::pressKey(foco(), c.digitado, Qt::NoModifier);
                    windowtest::pressKey(foco(), Qt::Key_Return, Qt::NoModifier);
                }
                // Created only after the typing, so `perguntas` holds just what was asked while
                // closing.
                platform::ui::ScriptedDialogs usuario;
                usuario.press(c.resposta);
                windowtest::pressKey(foco(), c.tecla, c.modificadores);
                folhaFechou = QTest::qWaitFor([folha] { return !folha->isVisible(); }, 2000);
                perguntas = usuario.texts();
                if (folha->isVisible()) {
                    // Ficou aberta: fecha sem gravar o que restou, para o teste seguir.
                    platform::ui::ScriptedDialogs restante;
                    for (int i = 0; i < 4; ++i)
                        restante.press(platform::ui::Button::No);
                    // The qualified call runs `QDialog::done` itself and not a version redefined
                    // by the window, so the sheet closes even when its own closing has refused.
                    // `folhaFechou` has already recorded the failure, and the test can go on
                    // without hanging.
                    folha->QDialog::done(QDialog::Rejected);
                }
            });
            windowtest::pressKey(dados, Qt::Key_V);  // "&Verbas"
            // This key is sent only after the previous one has been fully handled, that is, with
            // the sheet closed and the data dialog in front again.
            windowtest::pressKey(dados, Qt::Key_F);  // "&Fechar"
            dadosFechou = QTest::qWaitFor([dados] { return !dados->isVisible(); }, 2000);
            if (dados->isVisible())
                dados->QDialog::done(QDialog::Rejected);
            return true;
        });
        // F4 na janela principal: a rescisão.
        programa->principal().activateWindow();
        // The key must find the main window active, which matters from the second case on, after
        // other windows have held the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&programa->principal()));
        // It returns only when the selectors, the data dialog and the sheet have all closed, so
        // the files read below are already in their final state.
        windowtest::pressKey(&programa->principal(), Qt::Key_F4, Qt::NoModifier);

        ASSERT_TRUE(viuFolha) << dialogos.texts().join(u'|').toStdString();
        // The grid is only entered in the case with a key to type, so false is the right value in
        // the other two.
        EXPECT_EQ(digitou, c.digitado != Qt::Key_unknown) << "o Tab não chega à grade";
        EXPECT_EQ(perguntas, c.perguntas) << perguntas.join(u'|').toStdString();
        EXPECT_TRUE(folhaFechou) << "a folha ficou aberta";
        EXPECT_TRUE(dadosFechou);
        // O funcionário demitido na data do afastamento, com o CAGED (50) e a RAIS (74)
        // da causa.
        EXPECT_EQ(funcionarioGravado(), QStringList{QStringLiteral("02|06/05/2010|50|74")});
        // A rescisão como estava, o afastamento da demissão com o código do FGTS (U3) e
        // a verba como a janela a deixou.
        EXPECT_EQ(linhasDoArquivo(sessao, pastaEmpresa, QStringLiteral("Resc0001.db"),
                                  [](platform::db::Table &t) {
                                      return QStringList{t.field(cf::Competencia_SemAcento).asString(),
                                                         t.field(cf::Codigo_do_Funcionario).asString(),
                                                         dataGravada(t, cf::Data_do_Aviso_Previo),
                                                         dataGravada(t, cf::Data_do_Afastamento),
                                                         t.field(cf::Tipo_Rescisao).asString().trimmed(),
                                                         t.field(cf::Causa_Rescisao).asString().trimmed()}
                                          .join(u'|');
                                  }),
                  QStringList{QStringLiteral("05/10|0003|06/05/2010|06/05/2010|101|74")});
        // A single row is expected in all three cases, although the termination is opened three
        // times over the same file: opening it again must not add a second leave for the same
        // dismissal.
        EXPECT_EQ(linhasDoArquivo(sessao, programa->pastas().dados, QStringLiteral("AFASTAM.DB"),
                                  [](platform::db::Table &t) {
                                      return QStringList{t.field(cf::CodgFunc).asString(),
                                                         dataGravada(t, cf::AfastamentoA),
                                                         t.field(cf::CodMovFgts).asString().trimmed()}
                                          .join(u'|');
                                  }),
                  QStringList{QStringLiteral("0003|06/05/2010|U3")});
        // The row must be there in all three cases: "4819|6" as recorded when nothing was typed,
        // and "4819|5" after the 5 was typed and the question answered Yes.
        EXPECT_EQ(linhasDoArquivo(sessao, pastaEmpresa, QStringLiteral("PagR0001.db"),
                                  [](platform::db::Table &t) {
                                      return QStringList{t.field(cf::Codigo_da_verba_SemAcento).asString(),
                                                         t.field(cf::Referencia).asString().trimmed()}
                                          .join(u'|');
                                  }),
                  QStringList{c.verba});
    }
}
