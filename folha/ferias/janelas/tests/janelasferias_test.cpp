// O diálogo das férias na plataforma offscreen: "&Verbas" abre a folha de férias do
// registro atual como a corrida sem janela a abre, e os botões da folha deixam
// gravado o mesmo que a corrida (as linhas das férias e as do rateio nas duas
// competências do gozo).
#include "folha/ferias/corridaferias.h"
#include "folha/ferias/janelas/janelasferias.h"
#include "folha/movimento/tests/empresamovimento.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

using namespace folha::ferias;
using namespace folha::movimento::testes;

// As fontes guardam caches pela vida do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

int argcFerias = 1;
char nomeFerias[] = "janelasferias";
char *argvFerias[] = {nomeFerias, nullptr};

const QString Pv = QStringLiteral("P"), Dv = QStringLiteral("D");

/// Um empregado de 3.000,00 com férias de 20/07/2010 a 18/08/2010 (12 dias em julho
/// e 18 em agosto) e o conjunto das férias (0001, 0010, 0011, 9999).
class JanelasFeriasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance())
            new QApplication(argcFerias, argvFerias);
    }
    EmpresaMovimento e;

    void SetUp() override
    {
        e.funcionario(QStringLiteral("0001"), QStringLiteral("JOSE DA SILVA"), 3000);
        ASSERT_TRUE(AbrirTabelasFerias(*e.dm1, *e.dm2, *e.abertura).ok());
        e.verba({QStringLiteral("0001"), QStringLiteral("FERIAS"), Pv, QStringLiteral("00"), true,
                 {cf::Base_para_INSS, cf::Base_para_IRRF, cf::Base_para_FGTS, cf::Reservatorio_01}});
        e.verba({QStringLiteral("0010"), QStringLiteral("1/3 FERIAS"), Pv, QStringLiteral("19"), false,
                 {cf::Base_para_INSS}});
        e.verba({QStringLiteral("0011"), QStringLiteral("INSS"), Dv, QStringLiteral("11")});
        e.verba({QStringLiteral("9999"), QStringLiteral("LIQUIDO"), Pv, QStringLiteral("93")});
        e.conjuntoSistema(kConjuntoFerias, QStringLiteral("FERIAS"), {"0001", "0010", "0011", "9999"});
        for (const char *c : {"07/10", "08/10"})
            e.taxas2010(QString::fromLatin1(c));
        const auto comps = CompetenciasDoGozo(QDate(2010, 7, 20), QDate(2010, 8, 18));
        EmpresaMovimento::gravar(e.dm2->CFerias, {{cf::PADE, QDate(2009, 3, 15)}, {cf::PAA, QDate(2010, 3, 14)},
                                                  {cf::PGDE, QDate(2010, 7, 20)}, {cf::PGA, QDate(2010, 8, 18)},
                                                  {cf::Competencia_SemAcento, comps.competencia},
                                                  {cf::Competencia2, comps.competencia2}});
    }

    /// O que as férias deixaram gravado: as linhas das férias e as do rateio.
    QStringList gravadas() { return e.linhasGravadas(e.dm2->PgF2) + e.linhasGravadas(e.dm2->PagF); }
};

TEST_F(JanelasFeriasTest, FolhaPelaJanelaGravaOMesmoQueACorrida)
{
    folha::movimento::ModulosCorrida modulos{*e.dm1, *e.dm2, *e.abertura, &e.setup, e.ambiente.pastas.dados};
    const auto r = CorridaFerias(modulos, {QStringLiteral("0001"), QStringLiteral("07/10"), {}}, e.ui, e.pergunta);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(r->calculados, QStringList{QStringLiteral("0001")});
    const QStringList pelaCorrida = gravadas();
    // Quatro linhas das férias e as mesmas quatro em cada competência do rateio.
    ASSERT_EQ(pelaCorrida.size(), 12) << pelaCorrida.join(u'\n').toStdString();

    ASSERT_TRUE(e.dm2->Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0001")}).value());
    ASSERT_TRUE(e.dm2->CFerias.first().ok());
    folha::calculo::ContextoCalculo contextoJanela;
    folha::janelas::ContextoFerias c;
    c.ui = &e.ui;
    c.Func = &e.dm2->Func;
    c.CFerias = &e.dm2->CFerias;
    c.Empresas = &e.dm1->Empresas;
    c.criarFolha = [&](folha::calculo::PerguntaCalculo &) {
        return CriarFolhaFerias(*e.dm1, *e.dm2, &e.setup, e.ambiente.pastas.dados, contextoJanela, e.ui, e.pergunta);
    };
    folha::janelas::TDadosFerias dialogo(c);
    dialogo.show();
    bool abriu = false;
    QStringList excluidas;
    // A folha de férias é modal: os botões são apertados quando ela se mostra.
    QTimer::singleShot(0, [&] {
        folha::janelas::TFolhaFerias *folha = dialogo.FolhaAberta();
        if (!folha)
            return;
        abriu = true;
        e.ui.sim();
        QTest::mouseClick(folha->findChild<QPushButton *>(QStringLiteral("BitBtn7")), Qt::LeftButton);
        excluidas = gravadas();
        for (const char *botao : {"BitBtn8", "BitBtn11", "BttnRatear"})
            QTest::mouseClick(folha->findChild<QPushButton *>(QString::fromLatin1(botao)), Qt::LeftButton);
        folha->reject();
    });
    dialogo.BitBtn1Click();
    ASSERT_TRUE(abriu);
    EXPECT_TRUE(excluidas.isEmpty()) << excluidas.join(u'\n').toStdString();
    EXPECT_EQ(gravadas(), pelaCorrida);

    // Pelo teclado: das faltas o Tab vai à competência, sem parar no botão de recontagem.
    dialogo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    auto focado = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    for (int i = 0; i < 30 && focado() != QStringLiteral("NumeroFaltas"); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focado(), QStringLiteral("NumeroFaltas"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focado(), QStringLiteral("DBEdtComp"));
}

} // namespace
