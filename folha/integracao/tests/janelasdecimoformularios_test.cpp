// Os itens do menu das duas parcelas do 13º, dos formulários de empregados e do
// Seguro Desemprego abrem as suas janelas numa empresa com um empregado: a folha da
// parcela, a visualização do pedido de saldo de FGTS, dos quadros de horários, da
// ficha de registro e da folha individual de ponto, e o formulário do Seguro
// Desemprego. Nenhum deles diz que a janela ainda não está disponível.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "common/cadastros/janelas/seletorempresa.h"
#include "folha/decimo/janelas/janelasdecimo.h"
#include "folha/funcionarios/janelas/janelasfuncionarios.h"
#include "folha/shell/competencia.h"
#include "platform/db/session.h"
#include "platform/settings/paths.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>

using namespace folha;
namespace cf = folha::campos;

namespace {

class MenusDecimoFormulariosTest : public testes::ProgramaFolhaTeste {
protected:
    void SetUp() override
    {
        ProgramaFolhaTeste::SetUp();
        if (HasFatalFailure())
            return;

        // Uma empresa com as suas tabelas e um empregado em atividade.
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresaComTabelas(QStringLiteral("0001"), QStringLiteral("PADARIA MODELO LTDA"),
                                                           {{cf::CGC_MF, QStringLiteral("12345678000195")}}));
        ASSERT_NO_FATAL_FAILURE(cadastrarFuncionario(QStringLiteral("0001"), QStringLiteral("0001"),
                                                      QStringLiteral("MARIA SOUZA"), QStringLiteral("01"),
                                                      QDate(2009, 3, 1), [](platform::db::Table &func) {
                                                          func.field(cf::Tipo_Salario).setAsString(QStringLiteral("1"));
                                                          func.field(cf::Salario_Base).setValue(1500.0);
                                                      }));
        programa->principal().CkBxFixarEmpresa()->setChecked(true);
        programa->principal().CkBxFixarCompetencia()->setChecked(true);
    }


};

TEST_F(MenusDecimoFormulariosTest, ParcelasDoDecimoTerceiroAbremAsSuasJanelas)
{
    platform::ui::ScriptedDialogs dialogos;
    EXPECT_EQ(janelaDoComando(u"N1Parcela1Click"), QStringLiteral("TFolha13Salario|13º Salário - 1ª Parcela"))
        << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(janelaDoComando(u"N2Parcela1Click"), QStringLiteral("TFolha13Salario2|13º Salário - 2ª Parcela"))
        << dialogos.texts().join(u'|').toStdString();
    EXPECT_FALSE(dialogos.texts().contains(shell::MensagemJanelaIndisponivelFolha()));
}

TEST_F(MenusDecimoFormulariosTest, ParcelasDoDecimoTerceiroTemACalculadoraNoF9)
{
    for (const char16_t *comando : {u"N1Parcela1Click", u"N2Parcela1Click"}) {
        QGuiApplication::clipboard()->clear();
        QString copiado = QStringLiteral("?");
        janelaDoComando(comando, [&copiado](QDialog *janela) {
            platform::ui::ScriptedDialogs usuario;
            usuario.calculate(7.5);
            QApplication::setActiveWindow(janela);
            if (!QTest::qWaitForWindowActive(janela))
                return;
            QTest::keyClick(janela, Qt::Key_F9);
            copiado = QGuiApplication::clipboard()->text();
        });
        EXPECT_EQ(copiado, QLocale().toString(7.5)) << QString::fromUtf16(comando).toStdString();
    }
}

TEST_F(MenusDecimoFormulariosTest, FormulariosAbremAVisualizacao)
{
    struct Caso {
        const char16_t *comando;
        const char *titulo;
        const char *imagens = nullptr;  ///< o nome das cópias das páginas, quando o item o dá
    };
    const Caso casos[] = {{u"PedidodeSaldodeFgts1Click", "Pedido de Saldo de Fgts"},
                          {u"QuadrodeHorrios1Click", "Quadro de Horários", "QuadroHorario"},
                          {u"QuadrodeHorriosdeMenores1Click", "Quadro de Horários de Menores de Idade",
                           "QuadroHorarioMenor18"},
                          {u"FichadeRegistrodeEmpregados1Click", "Ficha de Registro de Empregados"},
                          {u"FolhaIndividualdePonto1Click", "Folha Individual de Ponto"}};
    // O pedido de saldo mostra todos os empregados e devolve o filtro que achou.
    platform::db::Table &func = programa->dm2().Func;
    ASSERT_TRUE(func.setFilter(shell::FiltroFuncionariosCompetencia(QStringLiteral("11/10"))).ok());
    ASSERT_TRUE(func.setFiltered(true).ok());
    for (const Caso &c : casos) {
        platform::ui::ScriptedDialogs dialogos;
        dialogos.press(platform::ui::Button::No);  // a ficha: todos os empregados
        // A marca das cópias vale enquanto a visualização está aberta; ela a limpa ao fechar.
        QString marca;
        const QString vista =
            janelaDoComando(c.comando, [&](QDialog *) { marca = programa->estado().TipoRltrJpg; });
        if (c.comando == std::u16string_view(u"PedidodeSaldodeFgts1Click"))
            EXPECT_TRUE(func.isFiltered());
        EXPECT_TRUE(vista.contains(QString::fromUtf8(c.titulo))) << vista.toStdString() << " | "
                                                                  << dialogos.texts().join(u'|').toStdString();
        EXPECT_FALSE(dialogos.texts().contains(shell::MensagemJanelaIndisponivelFolha()));
        if (c.imagens)
            EXPECT_EQ(marca, QString::fromUtf8(c.imagens)) << c.titulo;
        EXPECT_TRUE(programa->estado().TipoRltrJpg.isEmpty()) << c.titulo;
    }
}

} // namespace

TEST_F(MenusDecimoFormulariosTest, SeguroDesempregoAbreOFormulario)
{
    platform::ui::ScriptedDialogs dialogos;
    const QString vista = janelaDoComando(u"SeguroDesemprego1Click");
    EXPECT_TRUE(vista.endsWith(QStringLiteral("|Formulário Seguro Desemprego")))
        << vista.toStdString() << " | " << dialogos.texts().join(u'|').toStdString();
    EXPECT_FALSE(dialogos.texts().contains(shell::MensagemJanelaIndisponivelFolha()));
}

// "&Localizar" (Alt+L) do Seguro Desemprego abre o diálogo de procura com o rótulo
// "Localizar:" ligado à caixa do texto: o & não aparece e Alt+Z volta à caixa.
TEST_F(MenusDecimoFormulariosTest, SeguroDesempregoLocalizarComRotuloDeAtalho)
{
    platform::ui::ScriptedDialogs dialogos;
    bool abriu = false, voltou = false;
    QString rotulo;
    janelaDoComando(u"SeguroDesemprego1Click", [&](QDialog *janela) {
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
        QWidget *foco = QApplication::focusWidget();
        windowtest::pressKey(foco && foco->window() == janela ? foco : janela, Qt::Key_L);
        auto *procura = janela->findChild<QDialog *>(QStringLiteral("FindDialog1"));
        if (!procura || !QTest::qWaitFor([procura] { return procura->isVisible(); }))
            return;
        abriu = true;
        auto *caixa = procura->findChild<QLineEdit *>();
        for (QLabel *l : procura->findChildren<QLabel *>())
            if (l->text().remove(u'&') == QStringLiteral("Localizar:"))
                rotulo = l->buddy() == caixa ? QStringLiteral("ligado") : QStringLiteral("solto");
        procura->activateWindow();
        QTest::qWaitForWindowActive(procura);
        foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : procura, Qt::Key_Tab);  // para o botão
        QApplication::processEvents();
        foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : procura, Qt::Key_Z, Qt::AltModifier);
        QApplication::processEvents();
        voltou = caixa && QApplication::focusWidget() == caixa;
        procura->reject();
    });
    EXPECT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(rotulo, QStringLiteral("ligado"));
    EXPECT_TRUE(voltou);
}
