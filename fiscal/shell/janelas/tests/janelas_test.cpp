// As janelas da casca na plataforma offscreen: a janela principal numa raiz vazia,
// a troca de módulo e de exercício, a saída, a troca de senha, o calendário e a
// cópia única do programa.
#include "fiscal/shell/janelas/janelacalendario.h"
#include "fiscal/shell/janelas/janelaconversao.h"
#include "fiscal/cadastros/janelas/selecaoperiodo.h"
#include "platform/db/tests/dbfixture.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbgrid.h"
#include "fiscal/shell/janelas/janelaexercicio.h"
#include "fiscal/shell/janelas/janelaprincipal.h"
#include "common/janelas/janelatrocasenha.h"
#include "fiscal/tabelas/manutencaosistema.h"
#include "common/instancia/instanciaunica.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/typeover.h"
#include "platform/ui/tests/testapplication.h"

#include <QGroupBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QDir>
#include <QLineEdit>
#include <QLocalSocket>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace fiscal;
using platform::settings::Hive;
using platform::settings::RegistryIni;
using platform::ui::Button;
using platform::ui::ScriptedDialogs;

// As bibliotecas de fontes e do Qt guardam caches até o fim do processo; o verificador
// de vazamentos as contaria contra cada teste que monta uma janela.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\nleak:libQt6Gui\nleak:libdbus\nleak:libglib\n"; }

namespace {

class JanelaPrincipalTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        platform::settings::Paths::setRoot(raiz.path());
        estado = shell::EstadoPrincipal::criar(cfg, QStringLiteral("C:\\Jub\\DuroDazu\\Dados"),
                                               QStringLiteral("C:\\Jub\\Vezav\\Dados"), QDateTime::currentDateTime());
    }
    void TearDown() override
    {
        janela.reset();
        platform::settings::Paths::setRoot({});
    }

    janelas::TEFPrinc &abrir(const QString &parametro = {})
    {
        janela = std::make_unique<janelas::TEFPrinc>(estado, dados, cfg);
        janela->show();
        dialogos.press(Button::Yes);  // o aviso do orientador continua a aparecer
        janela->FormShow(parametro);
        return *janela;
    }
    QAction *acao(const char16_t *comando) { return janela->acao(janela->arvore().porComando(QStringView(comando))); }
    QAction *topo(int ordem) { return janela->acao(janela->arvore().menusTopo().at(static_cast<size_t>(ordem))); }

    QTemporaryDir raiz;
    RegistryIni cfg{Hive::CurrentUser, QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao")};
    shell::EstadoPrincipal estado;
    shell::ModulosDadosAusentes dados;
    ScriptedDialogs dialogos;
    std::unique_ptr<janelas::TEFPrinc> janela;
};

} // namespace

TEST_F(JanelaPrincipalTest, AbreNumaRaizVaziaNoModuloEscritaFiscal)
{
    auto &j = abrir();
    EXPECT_EQ(j.windowTitle(),
              QStringLiteral("Contabilidade/Ativo Imobilizado/Lalur  e  Escrita Fiscal - Versão 2010.10"));
    EXPECT_TRUE(QDir(raiz.path() + QStringLiteral("/C/Jub/DuroDazu/RltrUser")).exists());
    EXPECT_EQ(j.botaoExercicio()->text(), QStringLiteral("2004"));
    EXPECT_TRUE(topo(1)->isVisible());   // Lançamentos da escrita fiscal
    EXPECT_FALSE(topo(2)->isVisible());  // Lançamentos da contabilidade
    EXPECT_TRUE(topo(3)->isVisible());
    EXPECT_TRUE(acao(u"MenuCadFornClick")->isVisible());
    EXPECT_FALSE(acao(u"MenuPlanoContasClick")->isVisible());
    EXPECT_TRUE(acao(u"EscritaFiscalClick")->isChecked());
    EXPECT_EQ(acao(u"ContabilidadeClick")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    EXPECT_EQ(acao(u"Lanamentos1Click")->shortcut(), QKeySequence(Qt::Key_F5));
    // Sem camada de dados o primeiro acesso fica pendente; o aviso foi respondido Sim.
    EXPECT_EQ(cfg.readString(u"Outros1", u"PrimeiroAcesso", QStringLiteral("S")), QStringLiteral("S"));
    EXPECT_EQ(cfg.readString(u"Msg", u"Orientador", QStringLiteral("N")), QStringLiteral("N"));
    EXPECT_EQ(dialogos.texts().value(0).left(30), QStringLiteral("Você pode solucionar suas dúvi"));
}

TEST_F(JanelaPrincipalTest, TrocaDeModuloMostraOsMenusDaContabilidade)
{
    abrir();
    acao(u"ContabilidadeClick")->trigger();
    EXPECT_EQ(estado.ModuloAtivo, shell::Modulo::Contabilidade);
    EXPECT_FALSE(topo(1)->isVisible());
    EXPECT_TRUE(topo(2)->isVisible());
    EXPECT_TRUE(topo(5)->isVisible());
    EXPECT_FALSE(topo(3)->isVisible());
    EXPECT_TRUE(acao(u"MenuPlanoContasClick")->isVisible());
    EXPECT_TRUE(acao(u"ContabilidadeClick")->isChecked());
    EXPECT_EQ(acao(u"EscritaFiscalClick")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    EXPECT_TRUE(acao(u"ContabilidadeClick")->shortcut().isEmpty());
    // Clicar o item marcado volta ao outro módulo.
    acao(u"ContabilidadeClick")->trigger();
    EXPECT_EQ(estado.ModuloAtivo, shell::Modulo::EscritaFiscal);
}

// Cada Alt+letra abre o menu à vista já na primeira pressão, também na segunda e
// na terceira: os menus do módulo escondido (que têm as mesmas letras) não têm tecla
// de acesso. Vale nos dois módulos.
TEST_F(JanelaPrincipalTest, AltComALetraAbreSempreOMenuVisivel)
{
    abrir();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    for (const shell::Modulo modulo : {shell::Modulo::EscritaFiscal, shell::Modulo::Contabilidade}) {
        if (estado.ModuloAtivo != modulo)
            acao(u"ContabilidadeClick")->trigger();
        ASSERT_EQ(estado.ModuloAtivo, modulo);
        for (int topoMenu : janela->arvore().menusTopo()) {
            QAction *menu = janela->acao(topoMenu);
            const QString legenda = menu->text();
            const qsizetype e = legenda.indexOf(u'&');
            if (!menu->isVisible()) {
                EXPECT_LT(e, 0) << "menu escondido com tecla de acesso: " << legenda.toStdString();
                continue;
            }
            if (e < 0 || e + 1 >= legenda.size() || !legenda.at(e + 1).isLetter())
                continue;
            const QChar letra = legenda.at(e + 1).toLower();
            for (int vez = 1; vez <= 3; ++vez) {
                QTest::keyClick(janela.get(), letra.toLatin1(), Qt::AltModifier);
                QApplication::processEvents();
                QWidget *aberto = QApplication::activePopupWidget();
                EXPECT_EQ(aberto, menu->menu()) << legenda.toStdString() << ", pressão " << vez;
                if (aberto)
                    aberto->close();
                QApplication::processEvents();
            }
        }
    }
    // Nenhuma tecla chegou aos itens do módulo escondido.
    EXPECT_EQ(estado.ModuloAtivo, shell::Modulo::Contabilidade);
}

// Minimizar mostra o título espaçado no ícone da janela principal, e só nele: o
// nome do programa, que o Qt põe no título de toda janela, não muda, e os diálogos
// abertos depois não o levam.
TEST_F(JanelaPrincipalTest, TituloDeMinimizadaFicaSoNaJanelaPrincipal)
{
    abrir();
    const QString nomePrograma = QGuiApplication::applicationDisplayName();
    janela->setWindowState(Qt::WindowMinimized);
    QApplication::processEvents();
    ASSERT_TRUE(janela->isMinimized());
    EXPECT_EQ(janela->windowIconText(), QStringLiteral(" E s c r i t a    F i s c a l"));
    janela->restaurar();
    QApplication::processEvents();
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), nomePrograma);
    EXPECT_EQ(janela->windowTitle(),
              QStringLiteral("Contabilidade/Ativo Imobilizado/Lalur  e  Escrita Fiscal - Versão 2010.10"));
}

TEST_F(JanelaPrincipalTest, ArgumentoContabilAbreNaContabilidade)
{
    abrir(QStringLiteral("VornContábil"));
    EXPECT_EQ(estado.ModuloAtivo, shell::Modulo::Contabilidade);
    EXPECT_TRUE(topo(2)->isVisible());
}

TEST_F(JanelaPrincipalTest, PgUpCriaAPastaDoExercicio)
{
    abrir();
    dialogos.clearRequests();
    acao(u"ExerccioPrximo1Click")->trigger();
    EXPECT_EQ(janela->botaoExercicio()->text(), QStringLiteral("2005"));
    EXPECT_EQ(cfg.readString(u"Exercicio", u"ExercicioAtual"), QStringLiteral("2005"));
    EXPECT_TRUE(QDir(raiz.path() + QStringLiteral("/C/Jub/DuroDazu/Dados/2005")).exists());
    EXPECT_EQ(dialogos.texts(),
              QStringList{QStringLiteral("O diretório \rC:\\Jub\\DuroDazu\\Dados\\2005\rfoi criado com sucesso.\r\r"
                                         "Nesta máquina: ")
                          + QDir::toNativeSeparators(raiz.path() + QStringLiteral("/C/Jub/DuroDazu/Dados/2005"))});
}

// Com os dados noutra unidade que não existe nesta máquina, o aviso do mapeamento
// diz qual pasta faz as vezes da unidade.
TEST_F(JanelaPrincipalTest, UnidadeDeDadosAusenteDizAPastaDaUnidade)
{
    estado = shell::EstadoPrincipal::criar(cfg, QStringLiteral("F:\\Jub\\DuroDazu\\Dados"),
                                           QStringLiteral("C:\\Jub\\Vezav\\Dados"), QDateTime::currentDateTime());
    abrir();
    QString aviso;
    for (const QString &t : dialogos.texts())
        if (t.startsWith(QStringLiteral("Não foi possível abrir a tela do mapeamento.")))
            aviso = t;
    EXPECT_TRUE(aviso.endsWith(QStringLiteral("\r\rA unidade F: deste computador é a pasta ")
                               + QDir::toNativeSeparators(raiz.path() + QStringLiteral("/F")) + QLatin1Char('.')))
        << aviso.toStdString();
}

TEST_F(JanelaPrincipalTest, DialogoDoExercicioAplicaOAnoAoFecharComEsc)
{
    abrir();
    whenModalShows<janelas::TFormExercicioAtual>([](janelas::TFormExercicioAtual *d) {
        EXPECT_EQ(d->campo()->value(), 2004);
        d->campo()->setValue(2002);
        d->reject();  // Esc
    });
    janela->botaoExercicio()->click();
    EXPECT_EQ(estado.ExercicioAtual, QStringLiteral("2002"));
    EXPECT_EQ(estado.MascaraCfop, QStringLiteral("9.99;1;_"));
    EXPECT_EQ(janela->botaoExercicio()->text(), QStringLiteral("2002"));
    EXPECT_EQ(estado.MenuClicado, QString());  // o botão não é item de menu
}

TEST_F(JanelaPrincipalTest, ComandosSemEmpresaOuSemJanela)
{
    abrir();
    dialogos.clearRequests();
    acao(u"UnidadesDeMedidaClick")->trigger();
    acao(u"Lanamentos1Click")->trigger();
    EXPECT_EQ(dialogos.texts(), (QStringList{QStringLiteral("Esta janela ainda não está disponível nesta versão."),
                                             QStringLiteral("Primeiramente, cadastre uma empresa.")}));
    EXPECT_EQ(estado.MenuClicado, QStringLiteral("Livro Reg. Entradas"));
}

// F1 e "? > Ajuda" sem o programa de ajuda instalado dizem que não há ajuda, em vez
// de não fazer nada.
TEST_F(JanelaPrincipalTest, AjudaSemOProgramaInstaladoAvisa)
{
    abrir();
    janela->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    dialogos.clearRequests();
    QTest::keyClick(janela.get(), Qt::Key_F1);
    acao(u"Ajuda1Click")->trigger();
    EXPECT_EQ(dialogos.texts(), (QStringList{QStringLiteral("A Ajuda Vorn não está instalada neste computador."),
                                             QStringLiteral("A Ajuda Vorn não está instalada neste computador.")}));
}

TEST_F(JanelaPrincipalTest, SaidaCanceladaContinuaEConfirmadaGrava)
{
    abrir();
    estado.MesBalancete = QStringLiteral("06");
    dialogos.press(Button::Cancel);
    janela->close();
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(cfg.readString(u"Mes_Balancete", u"Mes_Balancete"), QString());
    dialogos.press(Button::Yes);
    janela->close();
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(cfg.readString(u"Mes_Balancete", u"Mes_Balancete"), QStringLiteral("06"));
}

TEST_F(JanelaPrincipalTest, SenhaGuardadaEPedidaAoCriarAJanela)
{
    shell::SenhaMenu senha(cfg);
    ASSERT_TRUE(senha.gravar(QStringLiteral("1234")).ok());
    dialogos.type(QStringLiteral("1234"));
    janela = std::make_unique<janelas::TEFPrinc>(estado, dados, cfg);
    EXPECT_TRUE(estado.SenhaMenuInformada);
    ASSERT_FALSE(dialogos.requests().empty());
    EXPECT_TRUE(dialogos.requests().front().password);
    EXPECT_EQ(dialogos.requests().front().caption, QStringLiteral("Segurança"));
}

TEST_F(JanelaPrincipalTest, ExercicioFalsoMostraAsDuasMensagens)
{
    abrir();
    dialogos.clearRequests();
    EXPECT_TRUE(janela->ExercicioFalso(QStringLiteral("209")));
    EXPECT_EQ(dialogos.texts().size(), 2);
}

// A senha do menu numa raiz nova, com as respostas às perguntas por roteiro.
class TrocaSenha : public testing::Test {
protected:
    // A raiz vale antes da configuração, que se abre nela.
    struct Raiz {
        QTemporaryDir pasta;
        Raiz() { platform::settings::Paths::setRoot(pasta.path()); }
        ~Raiz() { platform::settings::Paths::setRoot({}); }
    } raiz;
    RegistryIni cfg{Hive::CurrentUser, QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao")};
    shell::SenhaMenu senha{cfg};
    ScriptedDialogs dialogos;
};

TEST_F(TrocaSenha, PrimeiraSenhaGravadaDepoisDeConfirmar)
{
    {
        comum::TFrmTrocSenh janela(nullptr, senha);
        janela.EdtSenhUsr()->setText(QStringLiteral("123"));
        janela.EdtCfmrSenhUsr()->setText(QStringLiteral("123"));
        janela.BttnOKClick();
        EXPECT_EQ(dialogos.texts().value(0), QStringLiteral("A nova senha (campo 2) deve ter 4 dígitos."));
        EXPECT_TRUE(janela.EdtCfmrSenhUsr()->text().isEmpty());
        EXPECT_EQ(janela.result(), 0);

        janela.EdtSenhUsr()->setText(QStringLiteral("1234"));
        janela.EdtCfmrSenhUsr()->setText(QStringLiteral("1234"));
        dialogos.press(Button::Yes);
        janela.BttnOKClick();
        EXPECT_EQ(janela.result(), int(QDialog::Accepted));
    }
    EXPECT_TRUE(senha.definida());
    EXPECT_TRUE(senha.confere(QStringLiteral("1234")));
    EXPECT_EQ(dialogos.texts().value(1), QStringLiteral("Confirma a gravação da nova senha?"));
}

// Pelo teclado: Alt+O numa linha da senha aperta "&OK" e não vira mais um caractere.
TEST_F(TrocaSenha, AltOApertaOkSemDigitarNaSenha)
{
    {
        comum::TFrmTrocSenh janela(nullptr, senha);
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        typeLikeAPerson(QStringLiteral("12"));
        windowtest::pressKey(QApplication::focusWidget(), Qt::Key_O);
        EXPECT_EQ(janela.EdtSenhUsrAtual()->text(), QStringLiteral("12"));
        EXPECT_EQ(dialogos.texts().size(), 1) << "o OK não respondeu";
    }
}

// A janela da senha abre no centro da tela, não sobre a janela que a abriu.
TEST_F(TrocaSenha, AbreNoCentroDaTela)
{
    QWidget dono;
    dono.setGeometry(0, 0, 300, 200);
    dono.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dono));
    comum::TFrmTrocSenh janela(&dono, senha);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    EXPECT_EQ(janela.frameGeometry().center(), janela.screen()->availableGeometry().center());
}

TEST(Calendario, DataEscolhidaFicaNoPrograma)
{
    QDateTime data(QDate(2009, 1, 10), QTime(8, 0));
    {
        janelas::TCalendario janela(nullptr, data);
        janela.show();
        EXPECT_EQ(janela.mes()->value(), 1);
        janela.calendario()->setSelectedDate(QDate(2010, 3, 15));
        EXPECT_EQ(data.date(), QDate(2010, 3, 15));
        janela.ano()->setValue(2011);
        EXPECT_EQ(data.date(), QDate(2011, 3, 15));
        janela.reject();
    }
    janelas::TCalendario outra(nullptr, data);
    outra.show();
    EXPECT_EQ(outra.mes()->value(), 3);
    EXPECT_EQ(outra.ano()->value(), 2011);
    EXPECT_EQ(outra.calendario()->selectedDate(), QDate(2011, 3, 15));
}

TEST(Programa, SegundaPartidaTerminaEAPrimeiraContinua)
{
    const QString programa = qEnvironmentVariable("VORN_FISCAL_PROGRAMA");
    ASSERT_FALSE(programa.isEmpty());
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("VORN_ROOT"), raiz.path());
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess primeira;
    primeira.setProcessEnvironment(ambiente);
    primeira.start(programa, {});
    ASSERT_TRUE(primeira.waitForStarted());

    // Espera a primeira escutar no soquete da cópia única.
    platform::settings::Paths::setRoot(raiz.path());
    const QString nome = common::InstanciaUnica(QStringLiteral("fiscal")).nomeServidor();
    platform::settings::Paths::setRoot({});
    bool escutando = false;
    for (int i = 0; i < 300 && !escutando; ++i) {
        QLocalSocket socket;
        socket.connectToServer(nome);
        escutando = socket.waitForConnected(100);
        if (!escutando)
            QThread::msleep(50);
    }
    ASSERT_TRUE(escutando);

    QProcess segunda;
    segunda.setProcessEnvironment(ambiente);
    segunda.start(programa, {});
    ASSERT_TRUE(segunda.waitForFinished(20000));
    EXPECT_EQ(segunda.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segunda.exitCode(), 0);
    EXPECT_EQ(primeira.state(), QProcess::Running);
    primeira.kill();
    primeira.waitForFinished(5000);
}

TEST_F(JanelaPrincipalTest, TodoAtalhoDaArvoreViraTeclaDoMenu)
{
    abrir();
    for (size_t i = 1; i < janela->arvore().nos().size(); ++i) {
        const auto &no = janela->arvore().nos()[i];
        if (no.atalho.isEmpty() || no.comando.nome == u"ContabilidadeClick")
            continue;  // Ctrl+M fica no módulo que não está marcado
        EXPECT_FALSE(janela->acao(static_cast<int>(i))->shortcut().isEmpty()) << no.atalho.toStdString();
    }
    EXPECT_EQ(acao(u"ExerccioPrximo1Click")->shortcut(), QKeySequence(Qt::Key_PageUp));
    EXPECT_EQ(acao(u"ExerccioAnterior1Click")->shortcut(), QKeySequence(Qt::Key_PageDown));
}

TEST_F(JanelaPrincipalTest, CtrlEInverteFixarEmpresa)
{
    abrir();
    EXPECT_FALSE(janela->fixarEmpresa());
    acao(u"FixarEmpresa1Click")->trigger();
    EXPECT_TRUE(janela->fixarEmpresa());
    janela->botao(QStringLiteral("Lanamentos1Click"))->trigger();
    EXPECT_EQ(estado.MenuClicado, QStringLiteral("Livro Reg. Entradas"));
    acao(u"FixarEmpresa1Click")->trigger();
    EXPECT_FALSE(janela->fixarEmpresa());
}

TEST_F(JanelaPrincipalTest, IntegracaoDaFolhaCanceladaNaoIniciaNada)
{
    abrir();
    dialogos.clearRequests();
    dialogos.press(Button::Cancel);
    acao(u"IntegraodoDepartamentoPessoal1Click")->trigger();
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("A integração é feita através do sistema VornFolha.\r  "
                                                           "Deseja executá-lo para realizar a integração?  ")});
    EXPECT_EQ(dialogos.pending(), 0);
    EXPECT_EQ(estado.MenuClicado, QStringLiteral("Integração do Departamento Pessoal"));
}

// Módulos de dados cujo primeiro acesso termina bem, com o escritório de Campinas.
class DadosComEscritorio : public shell::ModulosDadosAusentes {
public:
    platform::Status RdxrTbSstm(bool) override { return {}; }
    shell::DadosEscritorio escritorio() override
    {
        shell::DadosEscritorio e;
        e.razaoSocial = QStringLiteral("Escritório Modelo");
        e.cidade = QStringLiteral("Campinas");
        e.estado = QStringLiteral("SP");
        return e;
    }
};

TEST_F(JanelaPrincipalTest, BotaoDoExercicioCabeInteiroNaJanela)
{
    abrir();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(janela.get()));
    QPushButton *botao = janela->botaoExercicio();
    ASSERT_TRUE(botao->isVisible());
    const QRect dentro(botao->mapTo(janela.get(), QPoint(0, 0)), botao->size());
    EXPECT_TRUE(janela->rect().contains(dentro)) << dentro.x() << "," << dentro.width();
    EXPECT_GE(botao->width(), botao->fontMetrics().horizontalAdvance(botao->text()));
    // Os botões que não cabem continuam ao alcance na extensão da barra.
    EXPECT_NE(janela->botao(QStringLiteral("LivroDiarioClick")), nullptr);
}

TEST_F(JanelaPrincipalTest, ContatoDoSuporteSoDepoisDoPrimeiroAcesso)
{
    // Primeiro acesso pendente (sem camada de dados): o rodapé fica como estava.
    abrir();
    EXPECT_EQ(janela->LbelTelefone()->text(), QStringLiteral("- - -"));
    janela.reset();

    DadosComEscritorio comEscritorio;
    janela = std::make_unique<janelas::TEFPrinc>(estado, comEscritorio, cfg);
    janela->show();
    dialogos.press(Button::Yes).press(Button::Yes);  // o orientador e a criação das tabelas
    janela->FormShow({});
    EXPECT_NE(janela->LbelTelefone()->text(), QStringLiteral("- - -"));
    EXPECT_FALSE(janela->LbelTelefone()->text().isEmpty());
    EXPECT_EQ(cfg.readString(u"Outros1", u"PrimeiroAcesso"), QStringLiteral("N"));
    janela.reset();
}

// Módulos de dados que contam os primeiros acessos e, enquanto criam, mostram o
// andamento na janela como a criação das tabelas faz.
class DadosQueContamOPrimeiroAcesso : public shell::ModulosDadosAusentes {
public:
    platform::Status RdxrTbSstm(bool primeiroAcesso) override
    {
        if (primeiroAcesso)
            ++primeirosAcessos;
        return {};
    }
    int primeirosAcessos = 0;
};

TEST_F(JanelaPrincipalTest, PrimeiroAcessoPerguntaAntesDeCriarAsTabelas)
{
    DadosQueContamOPrimeiroAcesso contador;
    // Cancelada a pergunta, nada é criado e o primeiro acesso fica para a próxima partida.
    janela = std::make_unique<janelas::TEFPrinc>(estado, contador, cfg);
    janela->show();
    dialogos.press(Button::Yes).press(Button::Cancel);
    janela->FormShow({});
    ASSERT_EQ(dialogos.requests().size(), 2u);
    EXPECT_EQ(dialogos.requests().at(1).text, tabelas::ManutencaoSistema::TextoConfirmacaoReindexacao());
    EXPECT_EQ(contador.primeirosAcessos, 0);
    EXPECT_EQ(cfg.readString(u"Outros1", u"PrimeiroAcesso", QStringLiteral("S")), QStringLiteral("S"));
    janela.reset();

    // Confirmada, as tabelas são criadas e o primeiro acesso fica feito.
    dialogos.clearRequests();
    janela = std::make_unique<janelas::TEFPrinc>(estado, contador, cfg);
    janela->show();
    dialogos.press(Button::Yes).press(Button::Yes);
    janela->FormShow({});
    EXPECT_EQ(contador.primeirosAcessos, 1);
    EXPECT_EQ(cfg.readString(u"Outros1", u"PrimeiroAcesso"), QStringLiteral("N"));
    janela.reset();

    // Nas partidas seguintes, nem pergunta nem criação.
    dialogos.clearRequests();
    janela = std::make_unique<janelas::TEFPrinc>(estado, contador, cfg);
    janela->show();
    dialogos.press(Button::Yes);
    janela->FormShow({});
    EXPECT_EQ(contador.primeirosAcessos, 1);
    EXPECT_EQ(dialogos.requests().size(), 1u) << "só o aviso do orientador";
}

TEST_F(JanelaPrincipalTest, AndamentoDasTabelasAparecePintadoESomeNoFim)
{
    auto &j = abrir();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
    EXPECT_FALSE(j.ProgressBar1()->isVisible());
    EXPECT_FALSE(j.LbelTabela()->isVisible());
    // O nome aparece sozinho enquanto uma tabela é carregada fora da passagem.
    j.mostrarTabelaEmTrabalho(QStringLiteral("Tabela: MUNIC.DB"));
    EXPECT_TRUE(j.LbelTabela()->isVisible());
    EXPECT_FALSE(j.ProgressBar1()->isVisible());
    j.mostrarAndamento(1, 200);
    j.mostrarTabelaEmTrabalho(QStringLiteral("Tabela: NOVOCFOP.DB"));
    EXPECT_TRUE(j.ProgressBar1()->isVisible());
    EXPECT_TRUE(j.LbelTabela()->isVisible());
    EXPECT_GT(j.ProgressBar1()->width(), 0);
    j.mostrarAndamento(150, 200);
    EXPECT_EQ(j.ProgressBar1()->value(), 150);
    EXPECT_EQ(j.ProgressBar1()->maximum(), 200);
    EXPECT_EQ(j.LbelTabela()->text(), QStringLiteral("Tabela: NOVOCFOP.DB"));
    j.mostrarAndamento(0, -1);
    EXPECT_FALSE(j.ProgressBar1()->isVisible());
    EXPECT_FALSE(j.LbelTabela()->isVisible());
}

class AjudantesJanelaPrincipalTest : public platform::db::fixtures::DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        ASSERT_TRUE(raiz.isValid());
        platform::settings::Paths::setRoot(raiz.path());
        estado = shell::EstadoPrincipal::criar(cfg, QStringLiteral("C:\\Jub\\DuroDazu\\Dados"),
                                               QStringLiteral("C:\\Jub\\Vezav\\Dados"), QDateTime::currentDateTime());
        janela = std::make_unique<janelas::TEFPrinc>(estado, dados, cfg);
        platform::db::TableDef def;
        def.fields = {platform::db::fixtures::text("CodHist", 4), platform::db::fixtures::text("Descricao", 82)};
        create("HISTORIC.DB", def);
        tabela = openTable("HISTORIC.DB");
        add(*tabela, {{"CodHist", "0001"}, {"Descricao", "COMPRA DE MERCADORIAS"}});
        add(*tabela, {{"CodHist", "0002"}, {"Descricao", "VENDA DE SERVIÇOS"}});
    }
    void TearDown() override
    {
        janela.reset();
        platform::settings::Paths::setRoot({});
    }

    QTemporaryDir raiz;
    RegistryIni cfg{Hive::CurrentUser, QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao")};
    shell::EstadoPrincipal estado;
    shell::ModulosDadosAusentes dados;
    std::unique_ptr<janelas::TEFPrinc> janela;
    std::unique_ptr<platform::db::Table> tabela;
};

TEST_F(AjudantesJanelaPrincipalTest, ConversaoDeDadosPelaJanelaDeEscolha)
{
    bool viu = false;
    whenModalShows<janelas::TOpcaoConversao>([&](janelas::TOpcaoConversao *j) {
        viu = true;
        EXPECT_EQ(j->windowTitle(), QStringLiteral("CONVERSÃO DE DADOS"));
        EXPECT_TRUE(j->opcao(comum::OpcaoConversao::TudoMaiusculo)->isChecked());
        // Cada opção, pela sua tecla, mostra no título a amostra do resultado.
        const std::pair<Qt::Key, const char *> amostras[] = {{Qt::Key_T, "conversão de dados"},
                                                             {Qt::Key_P, "Conversão de dados"},
                                                             {Qt::Key_I, "Conversão de Dados"},
                                                             {Qt::Key_M, "CONVERSÃO DE DADOS"}};
        j->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(j));
        for (const auto &[tecla, titulo] : amostras) {
            QTest::keyClick(j, tecla, Qt::AltModifier);
            // O atalho marca a opção depois do clique animado.
            const QString esperado = QString::fromUtf8(titulo);
            EXPECT_TRUE(QTest::qWaitFor([&] { return j->windowTitle() == esperado; })) << titulo;
        }
        EXPECT_EQ(j->findChild<QGroupBox *>()->title(), QStringLiteral(" Transformar "));
        j->opcao(comum::OpcaoConversao::PrimeiraLetraMaiuscula)->click();
        j->accept();
    });
    ASSERT_TRUE(tabela->first());
    ASSERT_TRUE(janela->ConverteString(*tabela, QStringLiteral("Descricao"), 2));
    EXPECT_TRUE(viu);
    ASSERT_TRUE(tabela->post());
    ASSERT_TRUE(tabela->first());
    EXPECT_EQ(tabela->field(QStringLiteral("Descricao")).asString(), QStringLiteral("Compra de mercadorias"));
    ASSERT_TRUE(tabela->next());
    EXPECT_EQ(tabela->field(QStringLiteral("Descricao")).asString(), QStringLiteral("Venda de serviços"));

    // Cancelada, nada muda.
    whenModalShows<janelas::TOpcaoConversao>([](janelas::TOpcaoConversao *j) { j->reject(); });
    ASSERT_TRUE(tabela->first());
    EXPECT_FALSE(janela->ConverteString(*tabela, QStringLiteral("Descricao"), 2));
    EXPECT_FALSE(tabela->isEditing());
}

TEST_F(AjudantesJanelaPrincipalTest, CopiaDaGradeNaOrdemDasColunasSemMudarALinha)
{
    platform::ui::DataSource fonte(tabela.get());
    platform::ui::DbGrid grade;
    grade.setDataSource(&fonte, {{QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                                 {QStringLiteral("CodHist"), QStringLiteral("Código")}});
    ASSERT_TRUE(tabela->last());
    ASSERT_TRUE(janela->CopiarDBGrid(grade));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("COMPRA DE MERCADORIAS\t0001\r\nVENDA DE SERVIÇOS\t0002\r\n"));
    EXPECT_EQ(tabela->field(QStringLiteral("CodHist")).asString(), QStringLiteral("0002"));
}

TEST_F(AjudantesJanelaPrincipalTest, SeletorDePeriodoPelaJanelaPrincipal)
{
    estado.ExercicioAtual = QStringLiteral("2010");
    comum::PeriodoImpressao proposto;
    whenModalShows<janelas::TFrmSelPeriodo>([&](janelas::TFrmSelPeriodo *j) {
        proposto = j->periodo();
        j->botao(1)->click();  // fevereiro
    });
    janela->ChamarSelecaoPeriodo(QStringLiteral("01/03/2010"), QStringLiteral("31/03/2010"));
    EXPECT_EQ(proposto.DtInicImpressao, QDate(2010, 3, 1));
    EXPECT_EQ(proposto.DtFinlImpressao, QDate(2010, 3, 31));
    EXPECT_EQ(estado.DtInicImpressao, QDate(2010, 2, 1));
    EXPECT_EQ(estado.DtFinlImpressao, QDate(2010, 2, 28));

    // Data inicial inválida: nada proposto muda; cancelado, o período fica.
    whenModalShows<janelas::TFrmSelPeriodo>([&](janelas::TFrmSelPeriodo *j) {
        proposto = j->periodo();
        j->BttnCancelar()->click();
    });
    janela->ChamarSelecaoPeriodo(QStringLiteral("32/13/2010"), QStringLiteral("31/12/2010"));
    EXPECT_EQ(proposto.DtInicImpressao, QDate(2010, 2, 1));
    EXPECT_EQ(estado.DtFinlImpressao, QDate(2010, 2, 28));
}
