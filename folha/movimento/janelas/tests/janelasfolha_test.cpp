// As janelas das folhas na plataforma offscreen: a mensal lança e recalcula pela
// grade, a semanal recusa sem intervalo, o diálogo de impressão manda a folha e os
// holerites para a visualização, o adiantamento e o pró-labore geram as suas linhas.
#include "folha/movimento/corridafolha.h"
#include "folha/movimento/janelas/janelasfolha.h"
#include "folha/movimento/tests/empresamovimento.h"

#include "platform/report/exports.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/navigator.h"
#include "platform/ui/tests/modaldriver.h"

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include <tuple>

using namespace folha::movimento;
using namespace folha::movimento::testes;
using folha::janelas::TFolhaPagamento;

// As fontes guardam caches pela vida do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// QApplication takes argc by reference and keeps using argv for as long as it lives, so both sit
// at namespace scope and not inside the function that creates the application.
int argcTeste = 1;
char nomeTeste[] = "janelasfolha";
// The closing null follows the usual argv convention and is not counted in argcTeste, which stays
// at 1.
char *argvTeste[] = {nomeTeste, nullptr};

// Common ground for the window tests: a company with four verbas and one employee earning 3000,
// rebuilt for each test. The parameterised suites below derive from it, so their cases also start
// from this state and add what they need.
class JanelasFolhaTest : public ::testing::Test {
protected:
    // Qt allows a single application object per process, while googletest runs this once for each
    // suite, derived ones included. The instance check makes the later calls do nothing, and the
    // object is left alive until the process ends.
    static void SetUpTestSuite()
    {
        if (!QApplication::instance())
            new QApplication(argcTeste, argvTeste);
    }
    EmpresaMovimento e;
    // Runs before each test body. The verbas, the rate tables, the employee and the standard list
    // must all be in place before a window launches anything.
    void SetUp() override
    {
        e.abrir(AberturaFolha::Mensal);
        e.abrir(AberturaFolha::Semanal);
        // These bases are attached to verba 0001 alone, so the salary is what feeds INSS and FGTS.
        // The other three verbas are registered without bases.
        const std::vector<QString> bases = {cf::Base_para_INSS, cf::Base_para_IRRF, cf::Base_para_FGTS,
                                            cf::Reservatorio_01};
        e.verba({QStringLiteral("0001"), QStringLiteral("SALARIO"), QStringLiteral("P"), QStringLiteral("00"), true, bases});
        e.verba({QStringLiteral("0011"), QStringLiteral("INSS"), QStringLiteral("D"), QStringLiteral("11")});
        e.verba({QStringLiteral("0014"), QStringLiteral("FGTS"), QStringLiteral("P"), QStringLiteral("14")});
        e.verba({QStringLiteral("9999"), QStringLiteral("LIQUIDO"), QStringLiteral("P"), QStringLiteral("93")});
        e.taxas2010(QStringLiteral("01/10"));
        e.funcionario(QStringLiteral("0001"), QStringLiteral("JOSE DA SILVA"), 3000);
        // The launch buttons work from this list, and its order is the order of the lines the
        // tests index: 0 salary, 1 INSS, 2 FGTS, 3 net.
        e.padrao({"0001", "0011", "0014", "9999"});
        // The windows work on the record where the Func cursor stands, so it is left on employee
        // 0001 before a test begins.
        ASSERT_TRUE(e.dm2->Func.first().ok());
    }
    // Builds the context of a payroll window around a frame. It stores plain pointers to the frame
    // and to the fixture's tables, so the frame has to outlive the window. The tests declare the
    // frame first, which makes it the last to be destroyed.
    folha::janelas::ContextoJanelaFolha contexto(FolhaMovimento &m)
    {
        folha::janelas::ContextoJanelaFolha c;
        c.moldura = &m;
        c.ui = &e.ui;
        c.Func = &e.dm2->Func;
        c.Empresas = &e.dm1->Empresas;
        // The scripted answer is 02/10, while most frames here open in 01/10, so a change of
        // competence shows up in the panel.
        c.perguntarCompetencia = [] { return std::optional<QString>(QStringLiteral("02/10")); };
        // Captures this and writes to the fixture, which is still alive when the local windows of
        // a test are destroyed.
        c.competenciaMudou = [this](const QString &comp) { competencias << comp; };
        return c;
    }
    // Competences announced by the windows, in order of arrival. The monthly test reads the last
    // one after closing.
    QStringList competencias;
};

TEST_F(JanelasFolhaTest, MensalLancaERecalculaPelosBotoes)
{
    // The rates were registered for 01/10 in SetUp, and the frame opens in that same competence so
    // the calculation has a table to use.
    auto m = e.moldura(TipoFolha::Mensal, QStringLiteral("01/10"));
    TFolhaPagamento janela(contexto(*m));
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Folha de Pagto. Mensal"));
    EXPECT_EQ(janela.PanelCompetencia(), QStringLiteral("01/10"));
    EXPECT_TRUE(janela.CheckBoxIncluirVerbaNova()->isChecked());
    EXPECT_FALSE(janela.ProcessamentoAutomatico()->isChecked());
    // BitBtn8 launches the standard verbas of the employee shown: four in the list, so four rows.
    // The amounts are checked after BitBtn11, which recalculates.
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BitBtn8")), Qt::LeftButton);
    EXPECT_EQ(janela.DBGrid1()->model()->rowCount(), 4);
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BitBtn11")), Qt::LeftButton);
    const auto linhas = m->LinhasDoFuncionario();
    // Fatal on purpose: the indexes below would read past the end if a line were missing.
    ASSERT_EQ(linhas.size(), 4u);
    // With a salary of 3000, INSS is 11 %, or 330, and FGTS is 8 %, or 240. The net is 3000 - 330
    // = 2670: FGTS has a line of its own but is not taken from the net.
    EXPECT_DOUBLE_EQ(linhas[0].valor.toDouble(), 3000.0);
    EXPECT_DOUBLE_EQ(linhas[1].valor.toDouble(), 330.0);
    EXPECT_DOUBLE_EQ(linhas[2].valor.toDouble(), 240.0);
    EXPECT_DOUBLE_EQ(linhas[3].valor.toDouble(), 2670.0);
    // A grade mostra o valor calculado.
    const auto *modelo = janela.DBGrid1()->model();
    EXPECT_EQ(modelo->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Valor da Verba"));
    // Row 1 is the INSS line and column 4 the amount. Looking for "330" inside the text keeps the
    // check independent of how the cell formats decimals.
    EXPECT_TRUE(modelo->data(modelo->index(1, 4)).toString().contains(QStringLiteral("330")));

    // Informações da verba e troca de competência.
    ASSERT_TRUE(e.dm2->Paga.first().ok());
    // The handler is called directly, without a mouse event, and describes the current record of
    // Paga. That is why the cursor was first moved to the first line, verba 0001.
    janela.DBGrid1DblClick();
    EXPECT_TRUE(e.ui.mensagens().last().startsWith(QStringLiteral("Verba: 0001 - SALARIO")));
    // BitBtn5 goes through perguntarCompetencia, which answers 02/10. Nothing was launched in that
    // month, so the grid must come back empty and not keep the four rows of January.
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BitBtn5")), Qt::LeftButton);
    EXPECT_EQ(janela.PanelCompetencia(), QStringLiteral("02/10"));
    EXPECT_EQ(janela.DBGrid1()->model()->rowCount(), 0);
    // Closing through reject, and then checking that the last competence announced to the owner is
    // the one the window ended on.
    janela.reject();
    EXPECT_EQ(competencias.last(), QStringLiteral("02/10"));
}

// O aviso de férias é o do funcionário mostrado: ao passar a quem não tem férias na
// competência, o aviso do anterior sai; ao voltar, volta.
TEST_F(JanelasFolhaTest, AvisoDeFeriasEDoFuncionarioMostrado)
{
    // The second employee gets no vacation record, which gives the notice something to disappear
    // for.
    e.funcionario(QStringLiteral("0002"), QStringLiteral("MARIA SOUZA"), 2000);
    ASSERT_TRUE(e.dm2->Func.first().ok());
    // The period runs from 4 January to 2 February 2010, 30 days that start inside competence
    // 01/10 and end outside it. The notice must show the whole period, not the part within the
    // month.
    EmpresaMovimento::gravar(e.dm2->CFerias, {{cf::Codigo_do_Funcionario, QStringLiteral("0001")},
                                              {cf::PGDE, QDate(2010, 1, 4)}, {cf::PGA, QDate(2010, 2, 2)}});
    auto m = e.moldura(TipoFolha::Mensal, QStringLiteral("01/10"));
    // The cursor is set again after the frame is built, so the window opens on 0001 wherever the
    // preparation left the table.
    ASSERT_TRUE(e.dm2->Func.first().ok());
    TFolhaPagamento janela(contexto(*m));
    janela.show();
    QApplication::processEvents();
    const QString aviso = QStringLiteral("Férias: de 04/01/2010 a 02/02/2010");
    EXPECT_EQ(janela.LbelInformacoes(), aviso);
    // No button is clicked: moving the shared Func cursor is enough, and the window has to follow
    // it.
    ASSERT_TRUE(e.dm2->Func.next().ok());
    ASSERT_EQ(e.dm2->Func.field(cf::Codigo_do_funcionario).asString(), QStringLiteral("0002"));
    // Checked twice, before and after the event queue runs. The first check requires the old
    // notice to leave as soon as the cursor moves; the second catches a queued update that would
    // bring it back.
    EXPECT_TRUE(janela.LbelInformacoes().isEmpty()) << janela.LbelInformacoes().toStdString();
    QApplication::processEvents();
    EXPECT_TRUE(janela.LbelInformacoes().isEmpty()) << janela.LbelInformacoes().toStdString();
    // The way back is checked only after the queue runs, so the notice may be restored by a
    // deferred update.
    ASSERT_TRUE(e.dm2->Func.prior().ok());
    QApplication::processEvents();
    EXPECT_EQ(janela.LbelInformacoes(), aviso);
}

// A janela aberta como o programa a abre (pela abertura da corrida) deixa gravado o
// mesmo que a corrida sem janela: a corrida calcula os dois funcionários, a janela
// exclui tudo e, funcionário a funcionário, lança e recalcula pelos botões. A
// semanal, no intervalo de 01 a 15. As duas, ao abrir, levam ao cadastro o
// afastamento que cruza a competência e limpam o de outro mês.
struct CasoFolha {
    const char *nome;
    TipoFolha tipo;
};

// Joins the fixture with the parameter, so the monthly and weekly cases each get a fresh company,
// and lines of one cannot reach the other.
class FolhaIgualACorridaTest : public JanelasFolhaTest, public ::testing::WithParamInterface<CasoFolha> {};

TEST_P(FolhaIgualACorridaTest, FolhaPelaJanelaGravaOMesmoQueACorrida)
{
    const TipoFolha tipo = GetParam().tipo;
    // The monthly payroll writes to Paga and the weekly one to PagQ. From here on the test reads
    // whichever table this reference chose and needs no other branch on the type.
    platform::db::Table &linhas = tipo == TipoFolha::Mensal ? e.dm2->Paga : e.dm2->PagQ;
    // IRRF is not in the common fixture. It is added here so the comparison also covers a tax
    // calculated on top of another deduction.
    e.verba({QStringLiteral("0012"), QStringLiteral("IRRF"), QStringLiteral("D"), QStringLiteral("12")});
    // Her leave of March 2009 sits in the register from the start and does not touch 01/10, so
    // opening the payroll has to clear it.
    e.funcionario(QStringLiteral("0002"), QStringLiteral("MARIA SOUZA"), 4000,
                  {{cf::Afastamento_de, QDate(2009, 3, 1)}, {cf::Afastamento_a, QDate(2009, 3, 20)}});
    e.padrao({"0001", "0011", "0012", "0014", "9999"});
    platform::db::Table afastamentos(&e.sessao);
    afastamentos.setDatabaseName(e.ambiente.pastas.dados);
    afastamentos.setTableName(QStringLiteral("AFASTAM.DB"));
    // The opposite case: 0001 has nothing in the register, and a leave from 5 to 9 January 2010 in
    // the leave table, which opening the payroll must copy over.
    e.gravar(afastamentos, {{cf::CodgEmpr, e.codigoEmpresa}, {cf::CodgFunc, QStringLiteral("0001")},
                            {cf::AfastamentoDe, QDate(2010, 1, 5)}, {cf::AfastamentoA, QDate(2010, 1, 9)},
                            {cf::CodMovFgts, QStringLiteral("P1")}});
    // Reads the register through a table of its own, which leaves the shared Func cursor where it
    // is; the window and the loop below depend on that cursor. The checks are EXPECT because the
    // lambda returns a value, and a fatal googletest assertion needs a void function.
    const auto afastamentoNoCadastro = [&](const char *funcionario) {
        platform::db::Table func(&e.sessao);
        func.setDatabaseName(e.dm2->Func.databaseName());
        func.setTableName(e.dm2->Func.tableName());
        EXPECT_TRUE(func.open().ok());
        EXPECT_TRUE(func.locate(cf::Codigo_do_funcionario, {QString::fromLatin1(funcionario)}).valueOr(false));
        return std::pair{func.field(cf::Afastamento_de).asDate(), func.field(cf::Afastamento_a).asDate()};
    };
    // Both cases record the interval, though it matters to the weekly one: without an interval in
    // PagC the weekly launch is refused, as another test here shows.
    e.gravar(e.dm2->PagC, {{cf::Competencia_SemAcento, QStringLiteral("01/10")}, {cf::DiaInic, QStringLiteral("01")},
                           {cf::DiaFinl, QStringLiteral("15")}});
    ModulosCorrida modulos{*e.dm1, *e.dm2, *e.abertura, &e.setup, e.ambiente.pastas.dados};
    // The third field of the selection is left empty, and the run then covers both employees, as
    // the check on calculados confirms.
    const auto r = CorridaFolhaPagamento(modulos, {QStringLiteral("0001"), QStringLiteral("01/10"), {}}, tipo, e.ui,
                                         e.pergunta, {QStringLiteral("01"), QStringLiteral("15")});
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(r->calculados, (QStringList{QStringLiteral("0001"), QStringLiteral("0002")}));
    // Taken as text before the window touches the table, because the window deletes these same
    // lines further on.
    const QStringList pelaCorrida = e.linhasGravadas(linhas);
    // Guards the final comparison: with a fixed count, two empty lists cannot pass as equal.
    ASSERT_EQ(pelaCorrida.size(), 9);
    EXPECT_EQ(afastamentoNoCadastro("0001"), (std::pair{QDate(2010, 1, 5), QDate(2010, 1, 9)}));
    // A cleared leave reads back as a pair of null dates, which is what a default QDate is.
    EXPECT_EQ(afastamentoNoCadastro("0002"), (std::pair{QDate(), QDate()}));

    // Declared before the opening result and the window, so it is destroyed after both of them.
    folha::calculo::ContextoCalculo contextoJanela;
    // Uses the same modules as the run, so the window and the run work on the same tables and
    // settings.
    auto aberta = AbrirFolhaPagamento(modulos, tipo, QStringLiteral("01/10"), contextoJanela, e.ui, e.pergunta);
    ASSERT_TRUE(aberta.ok()) << aberta.error().text().toStdString();
    TFolhaPagamento janela(contexto(*aberta->moldura));
    janela.show();
    // The answer is queued before the click because the click is synchronous: the confirmation is
    // asked and answered before mouseClick returns.
    e.ui.sim();
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BitBtn10")), Qt::LeftButton);
    // Without this check, lines left over from the run could be taken for lines made by the
    // window, and the comparison would prove nothing.
    ASSERT_TRUE(e.linhasGravadas(linhas).isEmpty());
    platform::db::Table &func = e.dm2->Func;
    // Advancing Func is what changes the employee in the window, so each pass launches and then
    // recalculates for the current one. The status is tested at the top of the body, which covers
    // first on the first pass and next on the others.
    for (auto s = func.first(); !func.eof(); s = func.next()) {
        ASSERT_TRUE(s.ok());
        QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BitBtn8")), Qt::LeftButton);
        QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BitBtn11")), Qt::LeftButton);
    }
    // Compares content and order alike, since both sides are lists of text read by the same
    // helper.
    EXPECT_EQ(e.linhasGravadas(linhas), pelaCorrida);
    janela.reject();
}

// The last argument turns the field nome into the suffix of the test name. Googletest accepts only
// letters, digits and underscores there, and the names must not repeat within the suite.
INSTANTIATE_TEST_SUITE_P(Folha, FolhaIgualACorridaTest,
                         ::testing::Values(CasoFolha{"Mensal", TipoFolha::Mensal},
                                           CasoFolha{"Semanal", TipoFolha::Semanal}),
                         [](const auto &i) { return std::string(i.param.nome); });

// A pesquisa troca o funcionário mostrado, o botão dos afastamentos abre o controle
// e a calculadora põe o resultado (ou "0", cancelada) na área de transferência.
TEST_F(JanelasFolhaTest, MensalPesquisaAfastamentosECalculadora)
{
    // The leave from 3 to 20 February lies inside the competence 02/10 used by this test, so it is
    // one the window should display.
    e.funcionario(QStringLiteral("0002"), QStringLiteral("MARIA"), 2000,
                  {{cf::Afastamento_de, QDate(2010, 2, 3)}, {cf::Afastamento_a, QDate(2010, 2, 20)}});
    ASSERT_TRUE(e.dm2->Func.first().ok());
    auto m = e.moldura(TipoFolha::Mensal, QStringLiteral("02/10"));
    auto c = contexto(*m);
    // Takes the place of the search dialog. It moves the shared cursor to 0002 and returns true
    // only when the lookup ran without error and also found the record.
    c.pesquisarFuncionario = [&] {
        const auto r = e.dm2->Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0002")});
        return r.ok() && *r;
    };
    // Counts how often the window asks for the leave control. It is captured by reference and
    // declared before the window that may call it.
    int afastamentos = 0;
    c.abrirAfastamentos = [&] { ++afastamentos; };
    TFolhaPagamento janela(c);
    janela.show();
    auto *afastamento = janela.findChild<QLabel *>(QStringLiteral("LbelAfastamento"));
    ASSERT_NE(afastamento, nullptr);
    // Employee 0001 has no leave, so the label shows its prefix alone. This is the starting point
    // that the search must change.
    EXPECT_EQ(afastamento->text(), QStringLiteral("Afast.:"));
    // SpeedButton2 calls pesquisarFuncionario, and the label must already show the new employee's
    // leave when the click returns, with no extra pass through the event queue.
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("SpeedButton2")), Qt::LeftButton);
    EXPECT_EQ(afastamento->text(), QStringLiteral("Afast.: 03/02/2010 a 20/02/2010"));
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("LbelAfastamentos")), Qt::LeftButton);
    EXPECT_EQ(afastamentos, 1);

    platform::ui::ScriptedDialogs dialogos;
    // A single result is scripted for two triggers. The first uses it up, and the second finds
    // none and counts as cancelled.
    dialogos.calculate(12.5);
    QAction *calculadora = janela.findChild<QAction *>(QStringLiteral("Calculadora1"));
    ASSERT_NE(calculadora, nullptr);
    calculadora->trigger();
    // The expected text is built with the default locale, so the test holds whether the decimal
    // separator is a comma or a point.
    EXPECT_EQ(e.ui.areaTransferencia, QLocale().toString(12.5));
    calculadora->trigger();  // cancelada
    EXPECT_EQ(e.ui.areaTransferencia, QStringLiteral("0"));
}

TEST_F(JanelasFolhaTest, SemanalSemIntervaloAvisaEImprimeOIntervalo)
{
    auto m = e.moldura(TipoFolha::Semanal, QStringLiteral("01/10"));
    // Title and exported text of each document sent to the preview, in printing order: index 0 is
    // the payroll, index 1 the payslip.
    std::vector<std::pair<QString, QString>> vistos;
    auto c = contexto(*m);
    // Runs inside the click on BttnImprimir. It assembles the print dialog from the same tables as
    // the window, prints twice and returns, so both documents are in vistos when the click ends.
    c.imprimir = [&] {
        folha::janelas::ContextoImpressaoSemanal ci;
        ci.ui = &e.ui;
        ci.Func = &e.dm2->Func;
        ci.Itens = &e.dm2->PagQ;
        ci.PagC = &e.dm2->PagC;
        ci.Verbas = &e.dm2->Verbas;
        ci.Fech = &e.dm2->Fech;
        ci.Empresas = &e.dm1->Empresas;
        ci.competencia = m->competencia();
        // The dialog filters through the frame itself, so it prints the interval the payroll
        // window is working on.
        ci.filtrarIntervalo = [&] { return m->FiltrarIntervalo(); };
        // The document is exported to text, which lets the checks look for words and amounts
        // without rendering a page.
        ci.visualizar = [&](const platform::report::Document &d, const QString &t) {
            vistos.emplace_back(t, platform::report::exportText(d));
        };
        folha::janelas::TFrmImprFolhaHollerithSemQuinz dialogo(ci);
        // Shown without a modal loop, so the lambda keeps control and can operate the dialog
        // itself.
        dialogo.show();
        // O navegador dos intervalos tem também incluir, excluir e gravar.
        auto *nav = dialogo.findChild<platform::ui::Navigator *>(QStringLiteral("DBNavigator2"));
        // A non-fatal check followed by a guard: if the navigator is missing, the test reports it
        // and still goes on to the two prints.
        EXPECT_NE(nav, nullptr);
        if (nav)
            for (const auto acao : {platform::ui::Navigator::Action::First, platform::ui::Navigator::Action::Last,
                                    platform::ui::Navigator::Action::Insert, platform::ui::Navigator::Action::Delete,
                                    platform::ui::Navigator::Action::Post})
                EXPECT_FALSE(nav->button(acao)->isHidden()) << static_cast<int>(acao);
        // The first print uses the option the dialog opens with, the payroll sheet. The payslip is
        // selected only afterwards, so the order of the two documents is fixed.
        dialogo.BttnImprimirClick();
        dialogo.OpcaoHolerite()->setChecked(true);
        // Checked after the payslip option is selected, because the next step uses ModoDOS and
        // needs it enabled for that option.
        EXPECT_TRUE(dialogo.ModoDOS()->isEnabled());
        dialogo.ModoDOS()->setChecked(true);
        dialogo.BttnImprimirClick();
    };
    TFolhaPagamento janela(c);
    janela.show();
    // The same window class serves both payrolls. The object name shows that a weekly frame
    // produced the weekly form.
    EXPECT_EQ(janela.objectName(), QStringLiteral("TFolhaPagamentoSemQuinz"));
    // A semanal não mostra os períodos de afastamento nem abre o controle deles.
    for (const char *nome : {"LbelAfastamentos", "LbelAfastamento", "LbelSalarioMaternidade"})
        EXPECT_EQ(janela.findChild<QWidget *>(QString::fromLatin1(nome)), nullptr) << nome;
    // Earlier messages are dropped, because the next check compares the whole list and expects
    // exactly one entry, the refusal.
    e.ui.esquecer();
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BitBtn8")), Qt::LeftButton);
    EXPECT_EQ(e.ui.mensagens(), QStringList{FolhaMovimento::MensagemSemIntervalo()});

    // Um intervalo pelo navegador dos intervalos, e a folha dele.
    auto &pagc = e.dm2->PagC;
    // Only the two days are filled in. The keyboard tests below confirm that the competence
    // reaches the record without being typed.
    ASSERT_TRUE(pagc.append().ok());
    pagc.field(cf::DiaInic).setAsString(QStringLiteral("01"));
    pagc.field(cf::DiaFinl).setAsString(QStringLiteral("15"));
    ASSERT_TRUE(pagc.post().ok());
    // The same click that was refused above now goes through; the recorded interval is the only
    // thing that changed.
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BitBtn8")), Qt::LeftButton);
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BitBtn11")), Qt::LeftButton);
    EXPECT_EQ(janela.DBGrid1()->model()->rowCount(), 4);
    // The daily rate is the monthly salary over 30 days, 3000 / 30 = 100.
    EXPECT_DOUBLE_EQ(m->LinhasDoFuncionario()[0].valor.toDouble(), 1500.0);  // 15 dias de 100,00
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BttnImprimir")), Qt::LeftButton);
    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_TRUE(vistos[0].second.contains(QStringLiteral("DIAS: DE 01 A 15")));
    EXPECT_TRUE(vistos[0].second.contains(QStringLiteral("1.500,00")));
    EXPECT_EQ(vistos[1].first, QStringLiteral("Recibo de Pagamento"));
    // The payslip writes the competence 01/10 in full, as the name of the month and a four-digit
    // year.
    EXPECT_TRUE(vistos[1].second.contains(QStringLiteral("Janeiro/2010")));
    // O fechamento ficou com uma linha do funcionário na competência.
    platform::db::Table fech(&e.sessao);
    // A separate table on the same file reads what was recorded, without the filters or cursor
    // position of the shared Fech.
    fech.setDatabaseName(e.dm2->Fech.databaseName());
    fech.setTableName(e.dm2->Fech.tableName());
    ASSERT_TRUE(fech.open().ok());
    // Launching, recalculating and printing twice must still leave one closing line, not one for
    // each step.
    EXPECT_EQ(fech.recordCount(), 1);
    // The INSS base is the salary for the 15 days, 1500, since no other verba carries that base.
    // It is compared as currency, which avoids floating-point rounding.
    EXPECT_EQ(fech.field(cf::BC_INSS).asCurrency(), platform::text::Currency::fromUnits(1500));
}

// O intervalo de dias se faz pelo teclado: Tab leva ao "Início", e as teclas do
// navegador dos intervalos (Ctrl+Shift+I, Ctrl+G) incluem e gravam o intervalo.
TEST_F(JanelasFolhaTest, SemanalIncluiOIntervaloPeloTeclado)
{
    auto m = e.moldura(TipoFolha::Semanal, QStringLiteral("01/10"));
    TFolhaPagamento janela(contexto(*m));
    janela.show();
    janela.activateWindow();
    // Keyboard focus exists only in an active window. Before activation focusWidget may be null
    // and the keys would have no field to reach.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    auto *inicio = janela.findChild<QWidget *>(QStringLiteral("DBEdtDiaInic"));
    ASSERT_NE(inicio, nullptr);
    // Walks the real tab order until the field is reached. The limit of 60 keeps a broken order
    // from looping forever, and the window itself receives the key while nothing has focus.
    for (int i = 0; i < 60 && QApplication::focusWidget() != inicio; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &janela, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), inicio) << "Tab não chega ao início do intervalo";
    // Sends the shortcut to whichever widget has the focus at that moment, and then lets the queue
    // run so that a change of focus is complete before the next key.
    const auto tecla = [](QKeyCombination k) {
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(k));
        QApplication::processEvents();
    };
    tecla(Qt::CTRL | Qt::SHIFT | Qt::Key_I);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("01"));
    // Tab has to lead from the first day to the last day; otherwise "15" would be typed into
    // another field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("15"));
    tecla(Qt::CTRL | Qt::Key_G);
    auto &pagc = e.dm2->PagC;
    // Exactly one record: neither the insertion nor the Tab between the fields may create a second
    // interval.
    ASSERT_EQ(pagc.recordCount(), 1);
    ASSERT_TRUE(pagc.first().ok());
    EXPECT_EQ(pagc.field(cf::DiaInic).asString(), QStringLiteral("01"));
    EXPECT_EQ(pagc.field(cf::DiaFinl).asString(), QStringLiteral("15"));
    // The competence was never typed, so it must have come from the frame, which is open in 01/10.
    EXPECT_EQ(pagc.field(cf::Competencia_SemAcento).asString(), QStringLiteral("01/10"));
}

// Incluir pelo navegador dos intervalos leva o foco ao "Início", de onde quer que
// o usuário esteja no grupo: os dias digitados vão para o intervalo novo.
class SemanalIncluiDeQualquerCampoTest : public JanelasFolhaTest, public ::testing::WithParamInterface<const char *> {};

// The parameter is the object name of the field where the user stands when the insertion is asked
// for. All typing then goes to the focused widget, so the recorded values show where the focus
// really went.
TEST_P(SemanalIncluiDeQualquerCampoTest, DiasDigitadosVaoParaOIntervaloNovo)
{
    auto m = e.moldura(TipoFolha::Semanal, QStringLiteral("01/10"));
    TFolhaPagamento janela(contexto(*m));
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    auto *partida = janela.findChild<QWidget *>(QString::fromLatin1(GetParam()));
    ASSERT_NE(partida, nullptr);
    // Same walk as in the previous test, with the queue run after each Tab so that the focus is
    // settled before it is compared.
    for (int i = 0; i < 60 && QApplication::focusWidget() != partida; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &janela, Qt::Key_Tab);
        QApplication::processEvents();
    }
    ASSERT_EQ(QApplication::focusWidget(), partida) << "Tab não chega a " << GetParam();
    const auto tecla = [](QKeyCombination k) {
        QTest::keySequence(QApplication::focusWidget(), QKeySequence(k));
        QApplication::processEvents();
    };
    const auto digitar = [](const QString &texto) {
        QTest::keyClicks(QApplication::focusWidget(), texto);
        QApplication::processEvents();
    };
    tecla(Qt::CTRL | Qt::SHIFT | Qt::Key_I);
    // This is the core of the case. If the focus stayed on the starting field, "01" would land in
    // the last day or in the notes of the new interval.
    EXPECT_EQ(QApplication::focusWidget(), janela.findChild<QWidget *>(QStringLiteral("DBEdtDiaInic")));
    digitar(QStringLiteral("01"));
    tecla(Qt::Key_Tab);
    digitar(QStringLiteral("15"));
    // The second Tab must reach the notes, the third field filled in before saving.
    tecla(Qt::Key_Tab);
    digitar(QStringLiteral("PRIMEIRA QUINZENA"));
    tecla(Qt::CTRL | Qt::Key_G);
    auto &pagc = e.dm2->PagC;
    ASSERT_EQ(pagc.recordCount(), 1);
    ASSERT_TRUE(pagc.first().ok());
    EXPECT_EQ(pagc.field(cf::DiaInic).asString(), QStringLiteral("01"));
    EXPECT_EQ(pagc.field(cf::DiaFinl).asString(), QStringLiteral("15"));
    EXPECT_EQ(pagc.field(cf::Observacoes_SemAcento).asString(), QStringLiteral("PRIMEIRA QUINZENA"));
    EXPECT_EQ(pagc.field(cf::Competencia_SemAcento).asString(), QStringLiteral("01/10"));
}

// The suffix drops the five letters of "DBEdt": DBEdtDiaFinl becomes DiaFinl and DBEdtObsv becomes
// Obsv. The first-day field is left out because the previous test already starts from it.
INSTANTIATE_TEST_SUITE_P(Semanal, SemanalIncluiDeQualquerCampoTest, ::testing::Values("DBEdtDiaFinl", "DBEdtObsv"),
                         [](const auto &info) { return std::string(info.param).substr(5); });

TEST_F(JanelasFolhaTest, AdiantamentoGeraParaTodos)
{
    e.abrir(AberturaFolha::Adiantamento);
    folha::janelas::ContextoAdiantamento c;
    c.ui = &e.ui;
    // The tables are given by position: advances, employees and salary changes.
    c.tabelas = {&e.dm2->Adiantamento, &e.dm2->Func, &e.dm1->SalAltr};
    c.Empresas = &e.dm1->Empresas;
    c.perguntarCompetencia = [](const QString &, const QString &) { return std::optional<QString>(QStringLiteral("06/10")); };
    QStringList impressos;
    c.visualizar = [&](const platform::report::Document &d, const QString &) {
        impressos << platform::report::exportText(d);
    };
    folha::janelas::TFolhaAdiantamento janela(c);
    janela.show();
    // Answers in the order the window asks: the percentage first, then yes to generating for all
    // employees.
    e.ui.digitar(QStringLiteral("040,00")).sim();
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_EQ(janela.DBGrid1()->model()->rowCount(), 1);
    // 40 % of the salary of 3000 is 1200. The field is read from the shared table, whose current
    // record is the line just generated.
    EXPECT_DOUBLE_EQ(e.dm2->Adiantamento.field(cf::Valor).asFloat(), 1200.0);
    // O relatório da competência.
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BttnImprimir")), Qt::LeftButton);
    ASSERT_EQ(impressos.size(), 1);
    EXPECT_TRUE(impressos[0].contains(QStringLiteral("FOLHA DE ADIANTAMENTO DE SALÁRIOS")));
    EXPECT_TRUE(impressos[0].contains(QStringLiteral("1.200,00")));
    // Confirms the deletion that Button2 asks about, after which the grid must be empty.
    e.ui.sim();
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);
    EXPECT_EQ(janela.DBGrid1()->model()->rowCount(), 0);
}

// O endereço do cabeçalho do relatório do adiantamento, impresso pelo teclado:
// a parte vazia não deixa vírgula solta.
TEST_F(JanelasFolhaTest, AdiantamentoImprimeOEnderecoSemSeparadorSolto)
{
    e.abrir(AberturaFolha::Adiantamento);
    folha::janelas::ContextoAdiantamento c;
    c.ui = &e.ui;
    c.tabelas = {&e.dm2->Adiantamento, &e.dm2->Func, &e.dm1->SalAltr};
    c.Empresas = &e.dm1->Empresas;
    c.perguntarCompetencia = [](const QString &, const QString &) { return std::optional<QString>(QStringLiteral("06/10")); };
    QString impresso;
    c.visualizar = [&](const platform::report::Document &d, const QString &) { impresso = platform::report::exportText(d); };
    folha::janelas::TFolhaAdiantamento janela(c);
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    // Street and number as registered, and the address line expected in the report header.
    struct Caso {
        const char *endereco, *numero, *linha;
    };
    const Caso casos[] = {{"RUA DAS FLORES", "100", "RUA DAS FLORES, 100"},
                          {"RUA DAS FLORES", "", "RUA DAS FLORES"},
                          {"", "100", "100"},
                          {"", "", ""}};
    // One window serves the four cases while the company record changes underneath, so the report
    // has to read the address at the moment of printing.
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.linha);
        auto &empresas = e.dm1->Empresas;
        ASSERT_TRUE(empresas.edit().ok());
        empresas.field(cf::Endereco).setAsString(QString::fromLatin1(caso.endereco));
        empresas.field(cf::Numero).setAsString(QString::fromLatin1(caso.numero));
        ASSERT_TRUE(empresas.post().ok());
        // Cleared so that the text of the previous case cannot satisfy the checks of this one.
        impresso.clear();
        // Tab até "&Imprimir", e espaço.
        auto *imprimir = janela.findChild<QPushButton *>(QStringLiteral("BttnImprimir"));
        // Presses no Tab at all if the button still has the focus from the previous case.
        for (int i = 0; i < 40 && QApplication::focusWidget() != imprimir; ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &janela, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), imprimir) << "Tab não chega ao Imprimir";
        QTest::keyClick(imprimir, Qt::Key_Space);
        QApplication::processEvents();
        QString linha;
        // Keeps what follows the label. The 16 is the length of "Endereço ......:", eight letters,
        // one space, six dots and the colon, and trimming removes the padding.
        for (const QString &l : impresso.split(u'\n'))
            if (l.contains(QStringLiteral("Endereço ......:")))
                linha = l.mid(l.indexOf(QStringLiteral("Endereço ......:")) + 16).trimmed();
        // Matters most for the case with both parts empty: there the expected line is empty too,
        // so a report that was never printed would otherwise pass. The messages shown on failure
        // give the reason.
        ASSERT_FALSE(impresso.isEmpty()) << e.ui.mensagens().join(u'|').toStdString();
        EXPECT_EQ(linha, QString::fromLatin1(caso.linha)) << impresso.toStdString();
    }
}

// O adiantamento de todos pela janela deixa gravado o mesmo que a corrida sem janela.
TEST_F(JanelasFolhaTest, AdiantamentoPelaJanelaGravaOMesmoQueACorrida)
{
    // With a second employee, generating for everyone gives more than one line to compare, in
    // content and in order.
    e.funcionario(QStringLiteral("0002"), QStringLiteral("MARIA SOUZA"), 4000);
    e.abrir(AberturaFolha::Adiantamento);
    ModulosCorrida modulos{*e.dm1, *e.dm2, *e.abertura, &e.setup, e.ambiente.pastas.dados};
    const auto r = CorridaAdiantamento(modulos, {QStringLiteral("0001"), QStringLiteral("06/10"), {}},
                                       QStringLiteral("040,00"));
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    const QStringList pelaCorrida = e.linhasGravadas(e.dm2->Adiantamento);
    // One line for each employee. The fixed count also keeps the comparison at the end from
    // succeeding on two empty lists.
    ASSERT_EQ(pelaCorrida.size(), 2);

    // The window selects employees through this filter. It is captured by reference, so it is
    // declared before the window and outlives it.
    FiltroFuncionariosCorrida filtro(e.dm2->Func);
    folha::janelas::ContextoAdiantamento c;
    c.ui = &e.ui;
    c.tabelas = TabelasDoAdiantamento(*e.dm1, *e.dm2);
    c.Empresas = &e.dm1->Empresas;
    c.perguntarCompetencia = [](const QString &, const QString &) { return std::optional<QString>(QStringLiteral("06/10")); };
    c.filtrarFuncionarios = [&filtro](const QString &comp, const QString &funcionario) {
        return filtro.competencia(comp, funcionario);
    };
    folha::janelas::TFolhaAdiantamento janela(c);
    janela.show();
    // Deletes the run's lines first, so that what is compared at the end was made by the window.
    e.ui.sim();
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);
    ASSERT_TRUE(e.linhasGravadas(e.dm2->Adiantamento).isEmpty());
    // The same percentage text given to the run, followed by yes to all employees.
    e.ui.digitar(QStringLiteral("040,00")).sim();
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_EQ(e.linhasGravadas(e.dm2->Adiantamento), pelaCorrida);
}

// As caixas do adiantamento trazem o texto proposto: "040,00" no percentual (que o
// cancelamento mantém) e "30" nos dias de um funcionário só.
TEST_F(JanelasFolhaTest, AdiantamentoPropoeOPercentualEOsDias)
{
    e.abrir(AberturaFolha::Adiantamento);
    struct Caso {
        const char *nome;
        bool todos;
        // Dereferenced only in the branch for one employee, so the case for everyone may leave it
        // empty.
        std::optional<QString> dias;  ///< resposta aos dias (só com um funcionário)
        QStringList propostas;
        double valor;
    };
    // With 40 % of 3000 the full advance is 1200. For 15 of 30 days it is 1200 × 15 / 30 = 600.
    // When everyone is included the days are not asked, hence the single proposal in the first
    // case.
    const Caso casos[] = {
        {"todos, percentual cancelado", true, std::nullopt, {QStringLiteral("040,00")}, 1200.0},
        {"um só, 15 dias", false, QStringLiteral("15"), {QStringLiteral("040,00"), QStringLiteral("30")}, 600.0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        folha::janelas::ContextoAdiantamento c;
        c.ui = &e.ui;
        c.tabelas = {&e.dm2->Adiantamento, &e.dm2->Func, &e.dm1->SalAltr};
        c.Empresas = &e.dm1->Empresas;
        c.perguntarCompetencia = [](const QString &, const QString &) {
            return std::optional<QString>(QStringLiteral("06/10"));
        };
        folha::janelas::TFolhaAdiantamento janela(c);
        janela.show();
        // Clears the record of calls as well, since the proposals are collected below from the
        // calls of this case alone.
        e.ui.esquecer();
        // The answers are consumed in order, so the cancelled percentage comes first, then the yes
        // or no about all employees, and the days last.
        e.ui.cancelar();  // o percentual: fica o proposto
        if (caso.todos) {
            e.ui.sim();
        } else {
            e.ui.nao();
            e.ui.digitar(*caso.dias);
        }
        QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
        QStringList propostas;
        // Keeps the requests that ask for text and leaves out confirmations, which have no
        // proposed value to compare.
        for (const auto &ch : e.ui.chamadas())
            if (ch.pedido == common::testes::InteracaoGravada::Pedido::Perguntar)
                propostas << ch.proposta;
        EXPECT_EQ(propostas, caso.propostas);
        // One row in both cases, because the company has a single employee. What differs between
        // them is the amount.
        ASSERT_EQ(janela.DBGrid1()->model()->rowCount(), 1);
        // The cancelled box must still leave its proposed text in the record, not an empty
        // reference.
        EXPECT_EQ(e.dm2->Adiantamento.field(cf::Referencia).asString(), QStringLiteral("040,00"));
        EXPECT_DOUBLE_EQ(e.dm2->Adiantamento.field(cf::Valor).asFloat(), caso.valor);
        // Deletes the line so that the next case starts from an empty table and its row count
        // stays meaningful.
        e.ui.sim();
        QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);
        ASSERT_EQ(janela.DBGrid1()->model()->rowCount(), 0);
    }
}

// "&Gerar Folha" pelo teclado (Alt+G): com a competência fixada na janela principal
// a geração fica nela sem perguntar (e a recusa da conferência não gera nada); sem
// ela, a competência é perguntada.
TEST_F(JanelasFolhaTest, AdiantamentoComACompetenciaFixadaNaoPergunta)
{
    e.abrir(AberturaFolha::Adiantamento);
    struct Caso {
        const char *nome;
        std::optional<QString> fixada;
        int perguntas;                 ///< vezes que a competência foi perguntada
        QStringList competencias;      ///< as linhas gravadas
    };
    // The second case fixes month 13, which the check refuses: nothing is recorded, and the window
    // does not fall back on asking.
    const Caso casos[] = {
        {"fixada", QStringLiteral("06/10"), 0, {QStringLiteral("06/10")}},
        {"fixada e recusada", QStringLiteral("13/10"), 0, {}},
        {"sem fixar", std::nullopt, 1, {QStringLiteral("07/10")}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        folha::janelas::ContextoAdiantamento c;
        c.ui = &e.ui;
        c.tabelas = {&e.dm2->Adiantamento, &e.dm2->Func, &e.dm1->SalAltr};
        c.Empresas = &e.dm1->Empresas;
        int perguntas = 0;
        // Answers 07/10, different from the fixed 06/10, so the recorded competence tells which
        // source was used.
        c.perguntarCompetencia = [&perguntas](const QString &, const QString &) {
            ++perguntas;
            return std::optional<QString>(QStringLiteral("07/10"));
        };
        c.competenciaFixada = [&caso] { return caso.fixada; };
        QStringList mudou;
        c.competenciaMudou = [&mudou](const QString &comp) { mudou << comp; };
        folha::janelas::TFolhaAdiantamento janela(c);
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        e.ui.esquecer();
        // The refused case stops before the percentage, so no answers are queued for it and none
        // are left over for the next case.
        if (!caso.competencias.isEmpty())
            e.ui.digitar(QStringLiteral("040,00")).sim();
        ASSERT_TRUE(windowtest::pressKey(&janela, Qt::Key_G));
        EXPECT_EQ(perguntas, caso.perguntas);
        QStringList gravadas;
        auto &adiantamento = e.dm2->Adiantamento;
        // Stops on an error, at the end or on an empty table, so the refused case simply yields an
        // empty list.
        for (platform::Status s = adiantamento.first(); s && !adiantamento.eof() && !adiantamento.isEmpty();
             s = adiantamento.next())
            gravadas << adiantamento.field(cf::Competencia_SemAcento).asString();
        EXPECT_EQ(gravadas, caso.competencias);
        // The change of competence is announced once when lines are generated, and not at all when
        // the competence is refused.
        EXPECT_EQ(mudou, caso.competencias);
        if (caso.competencias.isEmpty())
            EXPECT_FALSE(e.ui.mensagens().isEmpty());  // a mensagem da conferência
        // Removes the lines through the same routine the module offers, leaving the table empty
        // for the next case.
        for (const QString &comp : caso.competencias)
            ASSERT_TRUE(ExcluirAdiantamento(c.tabelas, comp).ok());
        e.ui.esquecer();
        janela.reject();
    }
}

// A folha de pró-labore e a de autônomos pela janela gravam as mesmas linhas que a
// corrida sem janela: a corrida faz a folha da competência e a janela a faz de novo.
struct CasoPessoas {
    const char *nome;
    FolhaPessoas tipo;
};

// Same arrangement as the payroll comparison: the fixture with a parameter, here choosing between
// partners and autonomous workers.
class PessoasIgualACorridaTest : public JanelasFolhaTest, public ::testing::WithParamInterface<CasoPessoas> {};

TEST_P(PessoasIgualACorridaTest, FolhaPelaJanelaGravaOMesmoQueACorrida)
{
    const FolhaPessoas tipo = GetParam().tipo;
    // The two types follow the same path and differ in the source table and in the names of the
    // fields for the person and the amount. This flag picks each of them below.
    const bool proLabore = tipo == FolhaPessoas::ProLabore;
    EmpresaMovimento::gravar(e.dm2->TabSalMin, {{cf::Competencia, QStringLiteral("01/10")}, {cf::Salario_Minimo, 510.0}});
    e.abrir(proLabore ? AberturaFolha::ProLabore : AberturaFolha::Autonomos);
    platform::db::Table &pessoas = proLabore ? e.dm2->Socios : e.dm2->Autonomos;
    // Two people with different amounts, so their lines differ and a swap or a repeated person
    // would show up.
    for (const auto &[nome, valor] : {std::pair{"ANA", 2000.0}, std::pair{"BETO", 4500.0}}) {
        ASSERT_TRUE(pessoas.append().ok());
        pessoas.field(cf::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
        pessoas.field(proLabore ? cf::Nome_Socio : cf::Nome_do_Autonomo).setAsString(QString::fromLatin1(nome));
        pessoas.field(proLabore ? cf::Valor_Retirada : cf::Valor_do_Servico).setValue(valor);
        pessoas.field(cf::CalcInss).setValue(true);
        ASSERT_TRUE(pessoas.post().ok());
    }
    ModulosCorrida modulos{*e.dm1, *e.dm2, *e.abertura, &e.setup, e.ambiente.pastas.dados};
    const auto r = CorridaPessoas(modulos, {QStringLiteral("0001"), QStringLiteral("01/10"), {}}, tipo, true, e.ui);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(r->calculados.size(), 2);

    folha::janelas::ContextoFolhaPessoas c;
    c.tipo = tipo;
    c.ui = &e.ui;
    c.tabelas = TabelasDasPessoas(tipo, *e.dm1, *e.dm2);
    c.perguntarCompetencia = [] { return std::optional<QString>(QStringLiteral("01/10")); };
    folha::janelas::TFolhaPessoas janela(c);
    janela.show();
    // Makes the payroll for the same competence again. The new lines are added after the run's,
    // which is what allows both to be read from one table.
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);

    // As linhas da corrida e as da janela, campo a campo (fora o número do registro),
    // na ordem do arquivo.
    platform::db::Table folha(&e.sessao);
    folha.setDatabaseName(c.tabelas.Folha->databaseName());
    folha.setTableName(c.tabelas.Folha->tableName());
    ASSERT_TRUE(folha.open().ok());
    QStringList linhas;
    // Reads the table in file order, so the run's two lines come first and the window's two after
    // them.
    for (auto s = folha.first(); !folha.eof(); s = folha.next()) {
        QStringList campos;
        for (const QString &campo : folha.fieldNames())
            if (folha.field(campo).kind() != platform::db::FieldKind::AutoIncrement)
                campos << folha.field(campo).asString();
        linhas << campos.join(u'|');
    }
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas.mid(2), linhas.mid(0, 2));
    // Shows that the comparison can tell one person from the other; with identical lines a mistake
    // in the order would go unnoticed.
    EXPECT_NE(linhas[0], linhas[1]);
}

INSTANTIATE_TEST_SUITE_P(Folha, PessoasIgualACorridaTest,
                         ::testing::Values(CasoPessoas{"ProLabore", FolhaPessoas::ProLabore},
                                           CasoPessoas{"Autonomos", FolhaPessoas::Autonomos}),
                         [](const auto &i) { return std::string(i.param.nome); });

TEST_F(JanelasFolhaTest, ProLaboreFazNovaFolha)
{
    e.abrir(AberturaFolha::ProLabore);
    EmpresaMovimento::gravar(e.dm2->TabSalMin, {{cf::Competencia, QStringLiteral("01/10")}, {cf::Salario_Minimo, 510.0}});
    auto &s = e.dm2->Socios;
    ASSERT_TRUE(s.append().ok());
    s.field(cf::Nome_Socio).setAsString(QStringLiteral("ANA"));
    s.field(cf::Valor_Retirada).setValue(2000.0);
    s.field(cf::CalcInss).setValue(true);
    ASSERT_TRUE(s.post().ok());
    // The type is not set here, and the title checked below shows that the default of the context
    // is pró-labore.
    folha::janelas::ContextoFolhaPessoas c;
    c.ui = &e.ui;
    // Filled by position, so the order of these pointers must follow the order of the fields in
    // the structure.
    c.tabelas = {&e.dm2->ProLabore, &e.dm2->Socios, &e.dm1->Empresas, &e.dm2->TabINSS, &e.dm2->TabIRRF,
                 &e.dm2->TabSalMin, &e.dm2->ClasseINSS};
    c.perguntarCompetencia = [] { return std::optional<QString>(QStringLiteral("01/10")); };
    QStringList impressos;
    c.visualizar = [&](const platform::report::Document &d, const QString &) {
        impressos << platform::report::exportText(d);
    };
    folha::janelas::TFolhaPessoas janela(c);
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Pro-Labore"));
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
    EXPECT_EQ(janela.DBGrid1()->model()->rowCount(), 1);
    // 11 % of the withdrawal of 2000 is 220.
    EXPECT_DOUBLE_EQ(e.dm2->ProLabore.field(cf::I_N_S_S).asFloat(), 220.0);
    // IRRF (2.000,00 - 220,00) × 7,5 % - 112,43 = 21,07.
    EXPECT_DOUBLE_EQ(e.dm2->ProLabore.field(cf::I_R_R_F).asFloat(), 21.07);
    // 2000 - 220 - 21.07 = 1758.93.
    EXPECT_DOUBLE_EQ(e.dm2->ProLabore.field(cf::Liquido_a_receber).asFloat(), 1758.93);
    // The payroll is printed before the receipts, which fixes the order of the texts checked
    // below.
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BttnImprimir")), Qt::LeftButton);
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BttnRecibos")), Qt::LeftButton);
    ASSERT_EQ(impressos.size(), 2);
    EXPECT_TRUE(impressos[0].contains(QStringLiteral("FOLHA DE PRO-LABORE")));
    EXPECT_TRUE(impressos[0].contains(QStringLiteral("1.758,93")));
    // There is one partner, and the title appears twice, so the receipt is printed in two copies.
    EXPECT_EQ(impressos[1].count(QStringLiteral("RECIBO DE Pro-Labore")), 2);
}

// A folha e os recibos impressos pela janela são os da competência pedida: as linhas
// de outros meses não entram nos totais.
TEST_F(JanelasFolhaTest, ProLaboreImprimeSoACompetenciaPedida)
{
    e.abrir(AberturaFolha::ProLabore);
    // The lines are recorded directly, without generating anything, one for each month. Qt reads a
    // two-digit year as 19yy, so "01/02/10" becomes 1 February 1910, and adding 100 years gives
    // 2010.
    for (const auto &[comp, nome, liquido] : {std::tuple{"01/10", "ZULMIRA", 1000.0}, std::tuple{"02/10", "BETO", 2000.0}})
        EmpresaMovimento::gravar(e.dm2->ProLabore,
                                 {{cf::Codigo_da_empresa_SemAcento, QStringLiteral("0001")},
                                  {cf::Competencia_SemAcento, QString::fromLatin1(comp)},
                                  {cf::Nome, QString::fromLatin1(nome)},
                                  {cf::Valor_Bruto, liquido},
                                  {cf::Liquido_a_receber, liquido},
                                  {cf::Data, QDate::fromString(QStringLiteral("01/") + QString::fromLatin1(comp),
                                                               QStringLiteral("dd/MM/yy")).addYears(100)}});
    folha::janelas::ContextoFolhaPessoas c;
    c.ui = &e.ui;
    c.tabelas = {&e.dm2->ProLabore, &e.dm2->Socios, &e.dm1->Empresas, &e.dm2->TabINSS, &e.dm2->TabIRRF,
                 &e.dm2->TabSalMin, &e.dm2->ClasseINSS};
    // Gets one entry for each time the competence is asked, to confirm that both prints ask for
    // it.
    QStringList perguntas;
    c.perguntarCompetencia = [&perguntas] {
        perguntas << QStringLiteral("competência");
        return std::optional<QString>(QStringLiteral("02/10"));
    };
    QStringList impressos;
    c.visualizar = [&](const platform::report::Document &d, const QString &) {
        impressos << platform::report::exportText(d);
    };
    folha::janelas::TFolhaPessoas janela(c);
    janela.show();
    QApplication::setActiveWindow(&janela);
    // The access keys below reach the buttons only if the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    // The grid lists both months; the restriction to one competence belongs to printing.
    ASSERT_EQ(janela.DBGrid1()->model()->rowCount(), 2);
    windowtest::pressKey(&janela, Qt::Key_I);  // &Imprimir
    windowtest::pressKey(&janela, Qt::Key_R);  // &Recibos
    ASSERT_EQ(impressos.size(), 2);
    EXPECT_EQ(perguntas.size(), 2);
    EXPECT_TRUE(impressos[0].contains(QStringLiteral("BETO"))) << impressos[0].toStdString();
    EXPECT_FALSE(impressos[0].contains(QStringLiteral("ZULMIRA"))) << impressos[0].toStdString();
    // 3.000,00 would be the sum of both months, 1000 + 2000. Its absence shows that the totals
    // were restricted too, not just the listed names.
    EXPECT_FALSE(impressos[0].contains(QStringLiteral("3.000,00"))) << impressos[0].toStdString();
    EXPECT_TRUE(impressos[1].contains(QStringLiteral("BETO")));
    EXPECT_FALSE(impressos[1].contains(QStringLiteral("ZULMIRA"))) << impressos[1].toStdString();
    // As duas linhas continuam na grade.
    EXPECT_EQ(janela.DBGrid1()->model()->rowCount(), 2);
}

} // namespace
