// As janelas da casca da folha: a janela principal monta os menus e a barra, um
// destino sem janela avisa que não está disponível, Ctrl+T fixa a competência, a
// pergunta da competência anda com "<<" e ">>" e a saída grava a competência.
#include "folha/shell/janelas/dpprinc.h"
#include "folha/shell/janelas/frminputqueryvorn.h"
#include "folha/shell/janelas/setup.h"

#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/ui/dialoghook.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// As bibliotecas de fontes e do Qt guardam caches até o fim do processo; o verificador
// de vazamentos não os conta.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\nleak:libQt6Gui\nleak:libdbus\nleak:libglib\n"; }

using namespace folha;
using platform::ui::Button;
using platform::ui::ScriptedDialogs;

class JanelasFolhaTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char nome[] = "teste";
            static char *argv[] = {nome, nullptr};
            new QApplication(argc, argv);
        }
    }
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        platform::settings::Paths::setRoot(raiz.path());
        estado.CompetenciaAtual = QStringLiteral("05/10");
        estado.ExemploCompetencia = QStringLiteral("01/09");
    }
    void TearDown() override { platform::settings::Paths::setRoot({}); }

    QTemporaryDir raiz;
    platform::settings::RegistryIni cfg{platform::settings::Hive::CurrentUser,
                                        QString::fromUtf16(shell::kChaveConfiguracao)};
    shell::EstadoFolha estado;
    shell::DadosComandoAusentes dados;
};

TEST_F(JanelasFolhaTest, MenusBarraEIndisponivel)
{
    janelas::TDPPrinc principal(estado, dados, cfg, {}, {});
    QStringList topo;
    for (QAction *a : principal.menuBar()->actions())
        topo << a->text();
    EXPECT_EQ(topo, (QStringList{QStringLiteral("&Arquivo"), QStringLiteral("&Cálculos"),
                                 QStringLiteral("&Relatórios"), QStringLiteral("&Ferramentas"), QStringLiteral("&?")}));
    ASSERT_NE(principal.botao(QStringLiteral("EmpresasContribuintes1Click")), nullptr);
    EXPECT_EQ(principal.atualizacao()->intervalo(), 2500);
    EXPECT_TRUE(principal.atualizacao()->ativa());

    // Sem a janela do cadastro de verbas nesta versão: o aviso, e nada mais.
    ScriptedDialogs dialogos;
    principal.acaoDoComando(u"Cadastro1Click")->trigger();
    EXPECT_EQ(dialogos.texts(), QStringList{shell::MensagemJanelaIndisponivelFolha()});
    EXPECT_EQ(estado.MenuClicado, QStringLiteral("&Cadastro"));

    // Sem empresa, a folha mensal para na verificação.
    dialogos.clearRequests();
    principal.botao(QStringLiteral("Pagtosalriosempregados1Click"))->trigger();
    EXPECT_EQ(dialogos.texts(), QStringList{shell::MensagemSemEmpresa()});
}

// F1 em qualquer janela e "? > Ajuda" sem o programa de ajuda instalado dizem que não
// há ajuda, em vez de não fazer nada.
TEST_F(JanelasFolhaTest, AjudaSemOProgramaInstaladoAvisa)
{
    janelas::TDPPrinc principal(estado, dados, cfg, {}, {});
    principal.show();
    principal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&principal));
    ScriptedDialogs dialogos;
    QTest::keyClick(&principal, Qt::Key_F1);
    principal.acaoDoComando(u"Ajudasobre1Click")->trigger();
    EXPECT_EQ(dialogos.texts(), (QStringList{QStringLiteral("A Ajuda Vorn não está instalada neste computador."),
                                             QStringLiteral("A Ajuda Vorn não está instalada neste computador.")}));
}

TEST_F(JanelasFolhaTest, FixarCompetenciaPeloMenuEPelaCaixa)
{
    janelas::TDPPrinc principal(estado, dados, cfg, {}, {});
    QAction *fixar = principal.acaoDoComando(u"FixarCompetncia1Click");
    ASSERT_NE(fixar, nullptr);
    EXPECT_EQ(fixar->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    fixar->trigger();
    EXPECT_TRUE(principal.CkBxFixarCompetencia()->isChecked());
    EXPECT_TRUE(estado.FixarCompetencia);
    principal.CkBxFixarCompetencia()->click();
    EXPECT_FALSE(estado.FixarCompetencia);
}

TEST_F(JanelasFolhaTest, PerguntaDaCompetenciaAndaEConfirma)
{
    janelas::TFrmInputQueryVorn pergunta;
    pergunta.preparar(QStringLiteral("Competência"), QStringLiteral("Digite"), QStringLiteral("Comp"),
                      QStringLiteral("01/10"));
    EXPECT_FALSE(pergunta.BttnAnterior()->isHidden());
    pergunta.BttnAnterior()->click();
    EXPECT_EQ(pergunta.resposta(), QStringLiteral("12/09"));
    pergunta.BttnProximo()->click();
    EXPECT_EQ(pergunta.resposta(), QStringLiteral("01/10"));
    pergunta.EdtResposta()->setText(QStringLiteral("1/10"));
    pergunta.BttnProximo()->click();
    EXPECT_EQ(pergunta.resposta(), QStringLiteral("1/10"));
    // A barra entra quando o mês é digitado.
    pergunta.EdtResposta()->clear();
    QTest::keyClicks(pergunta.EdtResposta(), QStringLiteral("0710"));
    EXPECT_EQ(pergunta.resposta(), QStringLiteral("07/10"));

    QTimer::singleShot(0, &pergunta, [&] {
        pergunta.EdtResposta()->setText(QStringLiteral("08/10"));
        pergunta.accept();
    });
    EXPECT_EQ(janelas::FazerPergunta(pergunta, QStringLiteral("Competência"), QStringLiteral("Digite"),
                                     QStringLiteral("05/10")),
              QStringLiteral("08/10"));
    QTimer::singleShot(0, &pergunta, [&] { pergunta.reject(); });
    EXPECT_FALSE(janelas::FazerPergunta(pergunta, QStringLiteral("Competência"), QStringLiteral("Digite"),
                                        QStringLiteral("05/10")));
}

TEST_F(JanelasFolhaTest, SaidaConfirmadaGravaACompetenciaCanceladaFica)
{
    const QString caminho = raiz.filePath(QStringLiteral("VornComp.txt"));
    janelas::TDPPrinc principal(estado, dados, cfg, caminho, {});
    principal.show();
    ScriptedDialogs dialogos;
    dialogos.press(Button::Cancel);
    EXPECT_FALSE(principal.close());
    EXPECT_TRUE(principal.isVisible());
    EXPECT_FALSE(QFile::exists(caminho));
    estado.CompetenciaAtual = QStringLiteral("09/10");
    dialogos.press(Button::Yes);
    EXPECT_TRUE(principal.close());
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), QByteArray("09/10\r\n"));
}

// Preferências: OK grava a pasta sem a barra do fim e liga a cópia do caminho do
// menu na hora; o proxy desligado apaga servidor e porta.
TEST_F(JanelasFolhaTest, PreferenciasGravamNoOk)
{
    shell::PreferenciasFolha gravadas;
    janelas::TSETUP setup(cfg, nullptr, [&](const shell::PreferenciasFolha &p) { gravadas = p; });
    EXPECT_EQ(setup.EdtSenhaEmail()->echoMode(), QLineEdit::Password);
    setup.EdtPastaRltrJpg()->setText(QStringLiteral("C:\\Vorn\\Imagens\\"));
    setup.CkBxMostrarDscrMenu_Shift()->setChecked(true);
    setup.BitBtn1Click();
    EXPECT_EQ(setup.result(), QDialog::Accepted);
    EXPECT_TRUE(gravadas.MostrarDscrMenu_Shift);
    EXPECT_EQ(cfg.readString(u"Outros1", u"PastaRltrJpg"), QStringLiteral("C:\\Vorn\\Imagens"));
    EXPECT_EQ(cfg.readString(u"Outros1", u"MostrarDscrMenu_Shift"), QStringLiteral("S"));
}
