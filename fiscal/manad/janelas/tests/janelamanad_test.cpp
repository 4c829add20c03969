// A janela do MANAD/SINCO: o período proposto (o exercício, depois o último usado),
// a troca de empresa pela pesquisa, as datas gravadas ao fechar, os passos mostrados
// no rótulo, a recusa da data com o foco nela, o Esc que cancela a exportação em
// andamento, e o fim: com o exportador configurado, a pergunta e o programa iniciado
// (ou a falha dita); sem ele, a pasta das tabelas.
#include "fiscal/manad/janelas/janelamanad.h"

#include "platform/errors/abort.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

namespace fiscal::manad::janelas {
namespace {

class JanelaManadTest : public testing::Test {
protected:
    ServicosManad servicos()
    {
        ServicosManad s;
        s.codigoEmpresa = QStringLiteral("0001");
        s.razaoSocial = QStringLiteral("Padaria São João Ltda.");
        s.exercicio = QStringLiteral("2010");
        s.pastaEntrada = QStringLiteral("/dados/C/Vorn/Manad_Sinco/Input");
        s.lerConfiguracao = [this](const QString &chave, const QString &padrao) { return config.value(chave, padrao); };
        s.gravarConfiguracao = [this](const QString &chave, const QString &valor) { config[chave] = valor; };
        s.exportar = [this](const PeriodoManad &p, const AndamentoManad &a) -> platform::Result<ResultadoManad> {
            periodos << p.inicial + u'-' + p.final;
            for (const QString &passo : {QStringLiteral("Abrindo tabelas do sistema MANAD/SINCO"),
                                         QStringLiteral("Exportando o cadastro da empresa")}) {
                a.status(passo);
                if (janela && cancelarEm == passo)
                    QTest::keyClick(janela, Qt::Key_Escape);
                if (a.cancelado())
                    return platform::ui::silentAbort();
            }
            if (p.inicial.startsWith(u"31/02"))
                return platform::makeError(QStringLiteral("Data Inicial inválida!"), {}, 1);
            return ResultadoManad{};
        };
        s.iniciarExportador = [this](const QString &programa) {
            iniciados << programa;
            return true;
        };
        return s;
    }

    platform::ui::ScriptedDialogs dialogos;
    QMap<QString, QString> config;
    QStringList periodos, iniciados;
    QString cancelarEm;
    TFrmManadSinco *janela = nullptr;
};

TEST_F(JanelaManadTest, ExercicioNaPrimeiraVezEDepoisAsUltimasDatas)
{
    {
        TFrmManadSinco j(nullptr, servicos());
        EXPECT_EQ(j.windowTitle(), QStringLiteral("MANAD/SINCO"));
        EXPECT_EQ(j.EditDataInicial->text(), QStringLiteral("01/01/2010"));
        EXPECT_EQ(j.EditDataFinal->text(), QStringLiteral("31/12/2010"));
        j.EditDataFinal->setText(QStringLiteral("31/01/2010"));
        j.show();
        QTest::keyClick(&j, Qt::Key_Escape);
        EXPECT_FALSE(j.isVisible());
    }
    EXPECT_EQ(config.value(QStringLiteral("DataFinalMANAD")), QStringLiteral("31/01/2010"));
    ServicosManad s = servicos();
    s.pesquisarEmpresa = [](QWidget *) { return true; };
    s.empresaAtual = [](ServicosManad &x) {
        x.codigoEmpresa = QStringLiteral("0002");
        x.razaoSocial = QStringLiteral("Mercearia Dois Irmãos");
    };
    TFrmManadSinco j(nullptr, std::move(s));
    EXPECT_EQ(j.EditDataInicial->text(), QStringLiteral("01/01/2010"));
    EXPECT_EQ(j.EditDataFinal->text(), QStringLiteral("31/01/2010"));
    // A pesquisa de empresa troca a empresa mostrada.
    j.SpeedButton2->click();
    EXPECT_EQ(j.DBEdit1->text(), QStringLiteral("0002"));
    EXPECT_EQ(j.DBEdit2->text(), QStringLiteral("Mercearia Dois Irmãos"));
}

TEST_F(JanelaManadTest, SemExportadorDizOndeEstaoAsTabelas)
{
    TFrmManadSinco j(nullptr, servicos());
    EXPECT_TRUE(j.ButtonExportarClick());
    EXPECT_EQ(periodos, QStringList{QStringLiteral("01/01/2010-31/12/2010")});
    EXPECT_EQ(j.LbelStatus->text(), QStringLiteral("Exportando o cadastro da empresa"));
    ASSERT_EQ(dialogos.texts().size(), 1);
    EXPECT_EQ(dialogos.texts()[0], QStringLiteral("Exportação realizada. As tabelas do VornMANAD estão na pasta:\r"
                                                  "/dados/C/Vorn/Manad_Sinco/Input"));
    EXPECT_TRUE(iniciados.isEmpty());
}

TEST_F(JanelaManadTest, ComExportadorPerguntaEIniciaOPrograma)
{
    ServicosManad s = servicos();
    s.programaExportador = QStringLiteral("/opt/manad/exportador");
    TFrmManadSinco j(nullptr, std::move(s));
    dialogos.press(platform::ui::Button::No);
    EXPECT_TRUE(j.ButtonExportarClick());
    EXPECT_TRUE(iniciados.isEmpty());
    dialogos.press(platform::ui::Button::Yes);
    EXPECT_TRUE(j.ButtonExportarClick());
    EXPECT_EQ(iniciados, QStringList{QStringLiteral("/opt/manad/exportador")});
    ASSERT_EQ(dialogos.texts().size(), 2);
    EXPECT_EQ(dialogos.texts()[1],
              QStringLiteral("Exportação realizada. Deseja executar o\rVornManad para concluir a exportação?"));

    // O exportador que não inicia é dito.
    ServicosManad falha = servicos();
    falha.programaExportador = QStringLiteral("/nao/existe");
    falha.iniciarExportador = [](const QString &) { return false; };
    TFrmManadSinco k(nullptr, std::move(falha));
    dialogos.press(platform::ui::Button::Yes);
    EXPECT_TRUE(k.ButtonExportarClick());
    EXPECT_EQ(dialogos.texts().last(), QStringLiteral("Não foi possível executar o VornManad:\r/nao/existe"));
}

TEST_F(JanelaManadTest, DataRecusadaPoeOFocoNelaEEscCancelaAExportacao)
{
    TFrmManadSinco j(nullptr, servicos());
    j.show();
    j.EditDataFinal->setFocus();
    j.EditDataInicial->setText(QStringLiteral("31/02/2010"));
    EXPECT_FALSE(j.ButtonExportarClick());
    ASSERT_EQ(dialogos.texts(), QStringList{QStringLiteral("Data Inicial inválida!")});
    EXPECT_TRUE(j.EditDataInicial->hasFocus());

    j.EditDataInicial->setText(QStringLiteral("01/01/2010"));
    janela = &j;
    cancelarEm = QStringLiteral("Abrindo tabelas do sistema MANAD/SINCO");
    EXPECT_FALSE(j.ButtonExportarClick());
    EXPECT_TRUE(j.isVisible()) << "o Esc durante a exportação só a cancela";
    EXPECT_EQ(j.LbelStatus->text(), QStringLiteral("Exportação cancelada."));
    EXPECT_EQ(dialogos.texts().size(), 1);
    EXPECT_TRUE(j.ButtonExportar->isEnabled());
}

} // namespace
} // namespace fiscal::manad::janelas
