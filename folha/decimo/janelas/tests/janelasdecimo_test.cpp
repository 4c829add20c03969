// As janelas das duas parcelas do 13º na plataforma offscreen: os botões lançam o
// conjunto da parcela e recalculam pela grade; a 2ª parcela mostra a admissão e a
// troca de competência deixa o funcionário atual onde está.
#include "folha/decimo/corridadecimo.h"
#include "folha/decimo/janelas/janelasdecimo.h"
#include "folha/movimento/tests/empresamovimento.h"

#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

using namespace folha::decimo;
using namespace folha::movimento;
using namespace folha::movimento::testes;

// As fontes guardam caches pela vida do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// Drives the dialogs of the 13º by clicking their real buttons and checks the lines that end up in
// the folha. The fixture creates two employees and one verba per conjunto, opens the tables,
// builds a FolhaDecimo and wraps it in a window context whose callbacks give fixed answers. The
// first two tests look at one parcela each, with its labels, amounts and change of competência.
// The last one runs the whole calculation without a window, repeats it through the buttons and
// compares the recorded lines.
int argcDecimo = 1;
char nomeDecimo[] = "janelasdecimo";
// QApplication keeps references to argc and argv for as long as it lives, so they are globals and
// not locals of SetUpTestSuite.
char *argvDecimo[] = {nomeDecimo, nullptr};

class JanelasDecimoTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Only one QApplication may exist in a process. It is created by whichever suite comes
        // first and is not deleted, so the suites that follow find it through instance().
        if (!QApplication::instance())
            new QApplication(argcDecimo, argvDecimo);
    }
    EmpresaMovimento e;
    // Declared after e because both tables are built on its session; members are destroyed in
    // reverse order, so they go before the session does.
    platform::db::Table adian13{&e.sessao}, adian13Ferias{&e.sessao};
    // Each competência the window announces, in order, whether from a change or from closing.
    QStringList competencias;

    void SetUp() override
    {
        e.verba({QStringLiteral("0001"), QStringLiteral("13 SALARIO"), QStringLiteral("P"), QStringLiteral("00"), false,
                 {cf::Base_para_INSS}});
        e.verba({QStringLiteral("0035"), QStringLiteral("13 SALARIO 1A PARCELA"), QStringLiteral("P"),
                 QStringLiteral("35")});
        e.funcionario(QStringLiteral("0001"), QStringLiteral("MARIA SOUZA"), 1500,
                      {{cf::Data_de_admissao, QDate(2010, 7, 10)}});
        e.funcionario(QStringLiteral("0002"), QStringLiteral("JOAO LIMA"), 1200);
        platform::db::Table verb(&e.sessao);
        verb.setDatabaseName(e.ambiente.pastas.dados);
        verb.setTableName(QStringLiteral("VERB.DB"));
        // A single verba in each conjunto keeps the expected result at one line per employee: 0035
        // for conjunto 61 and 0001 for conjunto 91.
        EmpresaMovimento::gravar(verb, {{cf::CodigoPadronizacaoVerba, 61}, {cf::Codigo_da_verba, QStringLiteral("0035")},
                                        {cf::Descricao_da_Verba, QStringLiteral("13 SALARIO 1A PARCELA")},
                                        {cf::Provento_Desconto, QStringLiteral("P")}, {cf::RotinaMensal, QStringLiteral("35")}});
        EmpresaMovimento::gravar(verb, {{cf::CodigoPadronizacaoVerba, 91}, {cf::Codigo_da_verba, QStringLiteral("0001")},
                                        {cf::Descricao_da_Verba, QStringLiteral("13 SALARIO")},
                                        {cf::Provento_Desconto, QStringLiteral("P")}, {cf::RotinaMensal, QStringLiteral("00")}});
    }

    // Opens the tables of the parcela, puts Func on the first employee and only then builds the
    // folha. The competência is applied here, so a window built on the result already shows it.
    std::unique_ptr<FolhaDecimo> folha(Parcela parcela, const QString &competencia)
    {
        const auto s = AbrirTabelasDecimo(parcela, *e.dm1, *e.dm2, *e.abertura, &adian13, &adian13Ferias);
        EXPECT_TRUE(s.ok()) << s.error().text().toStdString();
        // Func may already be open from an earlier step, so it is opened only when inactive.
        if (!e.dm2->Func.isActive())
            EXPECT_TRUE(e.dm2->Func.open().ok());
        EXPECT_TRUE(e.dm2->Func.first().ok());
        auto f = std::make_unique<FolhaDecimo>(parcela, e.ctx, TabelasDaFolha(TipoFolha::Mensal, *e.dm1, *e.dm2),
                                               TabelasDoMotorDecimo(*e.dm1, *e.dm2, &e.setup, &adian13, &adian13Ferias),
                                               TabelasDoDecimo(*e.dm1, *e.dm2), e.ui, e.pergunta);
        EXPECT_TRUE(f->moldura().AplicarCompetencia(competencia).ok());
        return f;
    }

    // The context holds plain pointers to f and to the fixture's tables, so f has to outlive the
    // window. The answer to the competência question is fixed in nova, and pesquisarFuncionario
    // stays empty, which the window accepts.
    folha::janelas::ContextoJanelaDecimo contexto(FolhaDecimo &f, const QString &nova)
    {
        folha::janelas::ContextoJanelaDecimo c;
        c.folha = &f;
        c.ui = &e.ui;
        c.Func = &e.dm2->Func;
        c.Empresas = &e.dm1->Empresas;
        c.perguntarCompetencia = [nova] { return std::optional<QString>(nova); };
        c.competenciaMudou = [this](const QString &comp) { competencias << comp; };
        return c;
    }
};

// Follows one employee from launch to recalculation, then changes the competência with the second
// employee current.
TEST_F(JanelasDecimoTest, PrimeiraParcelaLancaERecalculaPelosBotoes)
{
    auto f = folha(Parcela::Primeira, QStringLiteral("11/10"));
    folha::janelas::TFolha13Salario janela(contexto(*f, QStringLiteral("11/11")));
    janela.show();
    EXPECT_EQ(janela.objectName(), QStringLiteral("TFolha13Salario"));
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("13º Salário - 1ª Parcela"));
    EXPECT_EQ(janela.PanelCompetencia(), QStringLiteral("11/10"));
    bool lembrete = false;
    for (const QLabel *l : janela.findChildren<QLabel *>())
        lembrete = lembrete
                   || l->text()
                          == QStringLiteral("Colocar a verba de Salário Maternidade somente na 2a. Parcela (quando for o caso)");
    EXPECT_TRUE(lembrete) << "a 1ª parcela tem o lembrete do salário-maternidade";
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BitBtn8")), Qt::LeftButton);
    // One row, because conjunto 61 holds only 0035 in this fixture.
    ASSERT_EQ(janela.DBGrid1()->model()->rowCount(), 1);
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BitBtn11")), Qt::LeftButton);
    const auto linhas = f->moldura().LinhasDoFuncionario();
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_DOUBLE_EQ(linhas[0].valor.toDouble(), 375.00);  // 1.500,00 / 24 × 6 meses
    // Looks only for the digits 375, so the check does not depend on how the grid formats the
    // decimals.
    EXPECT_TRUE(janela.DBGrid1()->model()->data(janela.DBGrid1()->model()->index(0, 4)).toString().contains(
        QStringLiteral("375")));

    // Outra competência: o funcionário atual continua o segundo.
    ASSERT_TRUE(e.dm2->Func.next().ok());
    // The callback answers 11/11 at once, so this click runs the whole change: apply, announce,
    // update the panel and find the employee again.
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BitBtn5")), Qt::LeftButton);
    EXPECT_EQ(janela.PanelCompetencia(), QStringLiteral("11/11"));
    EXPECT_EQ(e.dm2->Func.field(cf::Codigo_do_funcionario).asString(), QStringLiteral("0002"));
    EXPECT_EQ(janela.findChild<QLabel *>(QStringLiteral("LbelNome"))->text(), QStringLiteral("JOAO LIMA"));
    janela.reject();
    // reject passes through done, which announces the competência once more. The change had
    // already added 11/11, so the last entry is checked and not the number of entries.
    EXPECT_EQ(competencias.last(), QStringLiteral("11/11"));
}

// Checks what sets the 2ª parcela apart: its names, the admission date and the absence of the
// reminder, followed by the amount.
TEST_F(JanelasDecimoTest, SegundaParcelaMostraAAdmissao)
{
    auto f = folha(Parcela::Segunda, QStringLiteral("12/10"));
    folha::janelas::TFolha13Salario2 janela(contexto(*f, QStringLiteral("12/10")));
    janela.show();
    EXPECT_EQ(janela.objectName(), QStringLiteral("TFolha13Salario2"));
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("13º Salário - 2ª Parcela"));
    // The date set as QDate(2010, 7, 10) in SetUp has to appear as day, month and year.
    EXPECT_EQ(janela.findChild<QLabel *>(QStringLiteral("LbelAdmissao"))->text(), QStringLiteral("10/07/2010"));
    QStringList rotulos;
    for (const QLabel *l : janela.findChildren<QLabel *>())
        rotulos << l->text();
    EXPECT_FALSE(rotulos.contains(
        QStringLiteral("Colocar a verba de Salário Maternidade somente na 2a. Parcela (quando for o caso)")))
        << "o lembrete do salário-maternidade é só da 1ª parcela";
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BitBtn8")), Qt::LeftButton);
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BitBtn11")), Qt::LeftButton);
    const auto linhas = f->moldura().LinhasDoFuncionario();
    // Conjunto 91 has only 0001 here, with no INSS, average or discount line, so the 13º stands
    // alone at its full 750,00.
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_DOUBLE_EQ(linhas[0].valor.toDouble(), 750.00);  // 1.500,00 / 12 × 6 meses
}

// Cada parcela pela janela aberta como o programa a abre (pela abertura da corrida)
// deixa gravado o mesmo que a corrida sem janela: a corrida calcula os dois
// funcionários, a janela exclui tudo e, funcionário a funcionário, lança e recalcula
// pelos botões.
struct CasoParcela {
    // Becomes the suffix of the test name, so it must be unique and made of letters, digits or
    // underscores.
    const char *nome;
    Parcela parcela;
    const char *competencia;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test besides the one JanelasDecimoTest already has.
class JanelaIgualACorridaTest : public JanelasDecimoTest, public ::testing::WithParamInterface<CasoParcela> {};

TEST_P(JanelaIgualACorridaTest, ParcelaPelaJanelaGravaOMesmoQueACorrida)
{
    const CasoParcela c = GetParam();
    const QString competencia = QString::fromLatin1(c.competencia);
    ModulosCorrida modulos{*e.dm1, *e.dm2, *e.abertura, &e.setup, e.ambiente.pastas.dados};
    const auto r = CorridaDecimo(modulos, {QStringLiteral("0001"), competencia, {}}, c.parcela, e.ui, e.pergunta);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    // The "0001" passed to the run does not restrict it to that employee: both must be calculated.
    ASSERT_EQ(r->calculados, (QStringList{QStringLiteral("0001"), QStringLiteral("0002")}));
    // Copied now because the window is about to delete these lines and write them again. Two lines
    // are expected, one for each employee.
    const QStringList pelaCorrida = e.linhasGravadas(e.dm2->Paga);
    ASSERT_EQ(pelaCorrida.size(), 2);

    // Declared before aberto and janela so that it is destroyed after them.
    folha::calculo::ContextoCalculo contextoJanela;
    auto aberto = AbrirFolhaDecimo(modulos, c.parcela, competencia, contextoJanela, e.ui, e.pergunta);
    ASSERT_TRUE(aberto.ok()) << aberto.error().text().toStdString();
    folha::janelas::TFolha13Salario janela(contexto(*aberto->folha, competencia));
    janela.show();
    e.ui.sim();
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BitBtn10")), Qt::LeftButton);
    // Without this check the final comparison could pass on lines left behind by the run.
    ASSERT_TRUE(e.linhasGravadas(e.dm2->Paga).isEmpty());
    platform::db::Table &func = e.dm2->Func;
    // The window received this same Func table, so moving it here changes the employee the next
    // two clicks work on.
    for (auto s = func.first(); !func.eof(); s = func.next()) {
        ASSERT_TRUE(s.ok());
        QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BitBtn8")), Qt::LeftButton);
        QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BitBtn11")), Qt::LeftButton);
    }
    EXPECT_EQ(e.linhasGravadas(e.dm2->Paga), pelaCorrida);
    janela.reject();
}

INSTANTIATE_TEST_SUITE_P(Decimo, JanelaIgualACorridaTest,
                         ::testing::Values(CasoParcela{"Primeira", Parcela::Primeira, "11/10"},
                                           CasoParcela{"Segunda", Parcela::Segunda, "12/10"}),
                         [](const auto &i) { return std::string(i.param.nome); });

} // namespace
