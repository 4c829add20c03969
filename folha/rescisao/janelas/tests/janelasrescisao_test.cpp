// A rescisão pela janela na plataforma offscreen: "&Verbas" do diálogo dos dados
// abre a folha de rescisão como a corrida sem janela a prepara (o funcionário
// demitido, o saldo de salário e o aviso), e os botões da folha deixam gravado o
// mesmo que a corrida.
#include "folha/rescisao/janelas/janelasrescisao.h"
#include "folha/rescisao/tests/empresarescisao.h"

#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/windowtestguard.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

using namespace folha::rescisao;
using namespace folha::rescisao::testes;

// As fontes guardam caches pela vida do processo; não são vazamentos.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

int argcRescisao = 1;
char nomeRescisao[] = "janelasrescisao";
char *argvRescisao[] = {nomeRescisao, nullptr};

class JanelasRescisaoTest : public FolhaRescisaoTest {
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance())
            new QApplication(argcRescisao, argvRescisao);
    }
};

TEST_F(JanelasRescisaoTest, FolhaPelaJanelaGravaOMesmoQueACorrida)
{
    rescisao(QDate(2010, 5, 15), QDate(2010, 5, 15), QStringLiteral("11"), QStringLiteral("05/10"));
    folha::movimento::ModulosCorrida modulos{*e.dm1, *e.dm2, *e.abertura, &e.setup, e.ambiente.pastas.dados};
    const auto r = CorridaRescisao(modulos, {QStringLiteral("0001"), QStringLiteral("05/10"), {}}, e.ui, e.pergunta);
    ASSERT_TRUE(r.ok()) << r.error().text().toStdString();
    ASSERT_EQ(r->calculados, QStringList{QStringLiteral("0001")});
    const QStringList pelaCorrida = e.linhasGravadas(e.dm2->PagR);
    ASSERT_EQ(pelaCorrida.size(), 14) << pelaCorrida.join(u'\n').toStdString();

    // O diálogo como o programa o abre: o funcionário, já demitido, e a sua rescisão.
    TabelasPropriasRescisao proprias(e.sessao);
    ASSERT_TRUE(semErro(AbrirTabelasRescisao(*e.dm1, *e.dm2, *e.abertura, proprias)));
    ASSERT_TRUE(semErro(e.dm2->Func.setFiltered(false)));
    ASSERT_TRUE(e.dm2->Func.locate(cf::Codigo_do_funcionario, {QStringLiteral("0001")}).value());
    ASSERT_TRUE(folha::movimento::RegistroDaCompetencia(e.dm2->Rescisao, QStringLiteral("05/10")).valueOr(false));
    folha::calculo::ContextoCalculo contextoJanela;
    folha::janelas::ContextoRescisao c;
    c.ui = &e.ui;
    c.dm1 = e.dm1.get();
    c.dm2 = e.dm2.get();
    c.PagaMensal = &proprias.PagaMensal;
    c.criarFolha = [&](folha::calculo::PerguntaCalculo &) {
        return CriarFolhaRescisao(*e.dm1, *e.dm2, &e.setup, proprias, contextoJanela, e.ui, e.pergunta);
    };
    c.teveFolhaSalarios = [&](const QString &competencia) {
        return TeveFolhaSalariosNaCompetencia(e.sessao,
                                              QDir(e.ambiente.pastas.dados).filePath(QStringLiteral("0001")),
                                              QStringLiteral("0001"), QStringLiteral("0001"), competencia)
            .valueOr(false);
    };
    folha::janelas::TDadosResc dialogo(c);
    dialogo.show();
    dialogo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    // Pelo teclado: do tipo da rescisão o Tab vai à causa, sem parar no botão de pesquisa.
    auto focado = [] { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); };
    for (int i = 0; i < 30 && focado() != QStringLiteral("DBTipoResc"); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(focado(), QStringLiteral("DBTipoResc"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const QWidget *causa = QApplication::focusWidget();
    ASSERT_NE(causa, nullptr);
    EXPECT_TRUE(causa->objectName() == QStringLiteral("DBCausaResc")
                || (causa->parentWidget() && causa->parentWidget()->objectName() == QStringLiteral("DBCausaResc")))
        << causa->objectName().toStdString();
    bool abriu = false;
    QStringList excluidas;
    QStringList rotulosGuia;
    // A folha de rescisão é modal: os botões são apertados quando ela se mostra.
    QTimer::singleShot(0, [&] {
        folha::janelas::TFolhaResc *folha = dialogo.FolhaAberta();
        if (!folha)
            return;
        abriu = true;
        e.ui.sim();
        QTest::mouseClick(folha->findChild<QPushButton *>(QStringLiteral("BitBtn7")), Qt::LeftButton);
        excluidas = e.linhasGravadas(e.dm2->PagR);
        // Sair da folha com a linha alterada pergunta se grava: Sim.
        platform::ui::ScriptedDialogs dialogos;
        dialogos.press(platform::ui::Button::Yes);
        for (const char *botao : {"BitBtn8", "BitBtn11"})
            QTest::mouseClick(folha->findChild<QPushButton *>(QString::fromLatin1(botao)), Qt::LeftButton);
        if (dialogos.pending() == 0)
            EXPECT_EQ(dialogos.texts().value(0), QStringLiteral("Deseja salvar estes dados?"));
        // "Imprimir &GRRF" abre a guia com os campos numerados como na guia.
        windowtest::poll(
            [&] {
                QWidget *guia = QApplication::activeModalWidget();
                if (!guia || guia->objectName() != QStringLiteral("TFrmGRFC"))
                    return false;
                for (const QLabel *l : guia->findChildren<QLabel *>())
                    rotulosGuia << l->text();
                guia->close();
                return true;
            },
            windowtest::waitLimitMs());
        QTest::mouseClick(folha->findChild<QPushButton *>(QStringLiteral("BtBtnImprGRFC")), Qt::LeftButton);
        folha->reject();
    });
    dialogo.BitBtn1Click();
    ASSERT_TRUE(abriu);
    EXPECT_TRUE(excluidas.isEmpty()) << excluidas.join(u'\n').toStdString();
    EXPECT_EQ(e.linhasGravadas(e.dm2->PagR), pelaCorrida);
    for (const char16_t *rotulo :
         {u"02- Razão social/nome", u"03- Cnpj/Cei", u"04- Pessoa para contato", u"Ddd", u"Telefone", u"05- Endereço",
          u"09- Cep", u"10- Tomador de serviço (Cnpj/Cei)", u"11- Tomador de serviço (razão social)",
          u"16- Nº do Pis/Pasep", u"17- Dt. Admissão", u"18- Cat.", u"19- Dt. Movimentação", u"Cód.",
          u"20- Aviso Prévio", u"1- Trabalhado / 2- Indenizado", u"21- Rec. dissídio/acordo",
          u"22- Dt. de nascimento", u"23- Carteira de trabalho (nº/série)", u"24- Dt. opção",
          u"25- Mês anterior à rescisão", u"29- Somatório (campos 25 a 28)", u"30- Mês anterior à rescisão",
          u"34- Total a recolher", u"Local e data"})
        EXPECT_TRUE(rotulosGuia.contains(QString::fromUtf16(rotulo))) << QString::fromUtf16(rotulo).toStdString();
    dialogo.reject();
}

} // namespace
