// As janelas da casca da folha: a janela principal monta os menus e a barra, um
// destino sem janela avisa que não está disponível, Ctrl+T fixa a competência, a
// pergunta da competência anda com "<<" e ">>" e a saída grava a competência.
#include "folha/shell/janelas/dpprinc.h"
#include "folha/shell/janelas/frminputqueryvorn.h"
#include "folha/shell/janelas/setup.h"
#include "folha/shell/janelas/sobre.h"

#include "common/janelas/janelatrocasenha.h"
#include "common/tabelas/senhamenu.h"
#include "platform/ui/tests/modaldriver.h"

#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/ui/calculatordialog.h"
#include "platform/ui/dialoghook.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QUrl>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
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
    // A pasta dos relatórios do usuário nasce com a janela principal.
    EXPECT_TRUE(QDir(raiz.filePath(QStringLiteral("C/Jub/Vezav/RltrUser"))).exists());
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

// "Ferramentas" > "Prompt do MS-DOS": a senha do menu (nenhuma aqui), a legenda da
// saída como último menu e o terminal da área de trabalho iniciado; sem terminal, o
// erro é dito.
TEST_F(JanelasFolhaTest, PromptDoMsDosPeloMenuAbreOTerminal)
{
    const QString bin = raiz.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString marca = raiz.filePath(QStringLiteral("terminal.txt"));
    QFile script(QDir(bin).filePath(QStringLiteral("x-terminal-emulator")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\necho aberto > '%1'\n").arg(marca).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray caminho = qgetenv("PATH");
    struct VoltaPath {
        QByteArray antes;
        ~VoltaPath() { qputenv("PATH", antes); }
    } volta{caminho};
    qputenv("PATH", bin.toUtf8() + ':' + caminho);

    janelas::TDPPrinc principal(estado, dados, cfg, {}, {});
    QAction *prompt = principal.acaoDoComando(u"PromptdoMSDOS1Click");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->text(), QStringLiteral("Prompt do MS-DOS"));
    ScriptedDialogs dialogos;
    prompt->trigger();
    EXPECT_EQ(estado.MenuClicado, QStringLiteral("Saída para o Prompt do MS-DOS"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marca); }, 5000));
    EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(u'|').toStdString();

    qputenv("PATH", raiz.filePath(QStringLiteral("vazio")).toUtf8());
    prompt->trigger();
    EXPECT_TRUE(dialogos.texts().join(u'|').contains(QStringLiteral("Não foi possível abrir o prompt de comando.")))
        << dialogos.texts().join(u'|').toStdString();
}

namespace {
// Dados com empresas (ou sem) que contam as vezes em que o seletor abriu.
class DadosComSeletor : public shell::DadosComandoAusentes {
public:
    bool empresas = true;
    int seletores = 0;
    bool haEmpresas() override { return empresas; }
    bool escolherEmpresa() override
    {
        ++seletores;
        return false;
    }
};
} // namespace

// O clique no nome da empresa abre o seletor e solta a empresa fixa; sem empresa, nada.
TEST_F(JanelasFolhaTest, CliqueNoNomeDaEmpresaAbreOSeletor)
{
    DadosComSeletor comEmpresas;
    janelas::TDPPrinc principal(estado, comEmpresas, cfg, {}, {});
    principal.show();
    auto *nome = principal.findChild<QLabel *>(QStringLiteral("DBText2"));
    ASSERT_NE(nome, nullptr);
    principal.CkBxFixarEmpresa()->setChecked(true);
    QTest::mouseClick(nome, Qt::LeftButton);
    EXPECT_EQ(comEmpresas.seletores, 1);
    EXPECT_FALSE(principal.CkBxFixarEmpresa()->isChecked());

    comEmpresas.empresas = false;
    principal.CkBxFixarEmpresa()->setChecked(true);
    QTest::mouseClick(nome, Qt::LeftButton);
    EXPECT_EQ(comEmpresas.seletores, 1);
    EXPECT_TRUE(principal.CkBxFixarEmpresa()->isChecked());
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
    EXPECT_EQ(janelas::MostrarPergunta(pergunta, QStringLiteral("Competência"), QStringLiteral("Digite"),
                                     QStringLiteral("05/10")),
              QStringLiteral("08/10"));
    QTimer::singleShot(0, &pergunta, [&] { pergunta.reject(); });
    EXPECT_FALSE(janelas::MostrarPergunta(pergunta, QStringLiteral("Competência"), QStringLiteral("Digite"),
                                        QStringLiteral("05/10")));
}

// A pergunta da janela principal pelo teclado: as dicas dos botões, o menu do botão
// direito ("Competência Anterior" PageDown, "Próxima Competência" PageUp,
// "Calculadora" F9) e Enter confirmando a competência mostrada.
TEST_F(JanelasFolhaTest, PerguntaDaCompetenciaMenuDicasECalculadora)
{
    janelas::TDPPrinc principal(estado, dados, cfg, raiz.filePath(QStringLiteral("VornComp.txt")), {});
    janelas::TFrmInputQueryVorn &pergunta = principal.perguntaCompetencia();
    EXPECT_EQ(pergunta.BttnAnterior()->toolTip(), QStringLiteral("Competência Anterior"));
    EXPECT_EQ(pergunta.BttnProximo()->toolTip(), QStringLiteral("Próxima Competência"));
    QStringList itens;
    for (const QAction *a : pergunta.menu()->actions())
        itens << a->text() + u'|' + a->shortcut().toString();
    EXPECT_EQ(itens, (QStringList{QStringLiteral("Competência Anterior|PgDown"),
                                  QStringLiteral("Próxima Competência|PgUp"), QStringLiteral("Calculadora|F9")}));
    EXPECT_EQ(pergunta.contextMenuPolicy(), Qt::CustomContextMenu);

    bool calculadora = false;
    int largura = 0;
    QTimer::singleShot(0, &pergunta, [&] {
        pergunta.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&pergunta));
        QWidget *resposta = pergunta.EdtResposta();
        largura = resposta->width();
        QTest::keyClick(resposta, Qt::Key_PageDown);
        QTest::keyClick(resposta, Qt::Key_PageDown);
        QTest::keyClick(resposta, Qt::Key_PageUp);
        whenModalShows<platform::ui::CalculatorDialog>([&](platform::ui::CalculatorDialog *c) {
            calculadora = true;
            QTest::keyClick(c, Qt::Key_Escape);
        });
        QTest::keyClick(resposta, Qt::Key_F9);
        QTest::keyClick(resposta, Qt::Key_Return);
    });
    EXPECT_EQ(janelas::MostrarPergunta(pergunta, QStringLiteral("Competência"), QStringLiteral("Digite"),
                                     QStringLiteral("05/10")),
              QStringLiteral("04/10"));
    EXPECT_TRUE(calculadora);
    EXPECT_EQ(largura, 244);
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

// Saída depois de uma restauração (tabelas fechadas, nenhuma empresa corrente): a
// última empresa gravada fica, e a próxima partida volta a ela.
TEST_F(JanelasFolhaTest, SaidaSemEmpresaCorrenteGuardaAUltimaEmpresa)
{
    cfg.writeString(u"Tabelas", u"UltmEmpresa", QStringLiteral("0003"));
    janelas::GanchosPrincipal ganchos;
    QString atual;
    ganchos.codigoEmpresaAtual = [&] { return atual; };
    janelas::TDPPrinc principal(estado, dados, cfg, raiz.filePath(QStringLiteral("VornComp.txt")), ganchos);
    principal.show();
    ScriptedDialogs dialogos;
    dialogos.press(Button::Yes);
    EXPECT_TRUE(principal.close());
    EXPECT_EQ(cfg.readString(u"Tabelas", u"UltmEmpresa"), QStringLiteral("0003"));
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

// Quem recebe os endereços que o programa abriria no navegador.
class NavegadorDeTeste : public QObject {
    Q_OBJECT
public:
    QList<QUrl> abertos;
public slots:
    void abrir(const QUrl &url) { abertos << url; }
};

// A senha do menu: perguntada na partida (errada, só a mensagem) e de novo pela folha
// semanal, como pelas outras folhas; "Trocar de Senha" e "Sobre" abrem as suas janelas.
TEST_F(JanelasFolhaTest, SenhaNaPartidaNaFolhaSemanalTrocaESobre)
{
    common::tabelas::SenhaMenu senha(cfg);
    ASSERT_TRUE(senha.gravar(QStringLiteral("1234")).ok());
    janelas::TDPPrinc principal(estado, dados, cfg, {}, {});
    ScriptedDialogs dialogos;
    dialogos.type(QStringLiteral("9999"));
    principal.SenhaNaPartida();
    ASSERT_EQ(dialogos.requests().size(), 2u);
    EXPECT_EQ(dialogos.requests()[0].text, QStringLiteral("Digite sua senha de 4 dígitos:"));
    EXPECT_TRUE(dialogos.requests()[0].password);
    EXPECT_EQ(dialogos.requests()[1].text, shell::MensagemSenhaInvalida());
    EXPECT_FALSE(estado.SenhaMenuConferida);

    dialogos.clearRequests();
    dialogos.type(QStringLiteral("1234"));
    principal.acaoDoComando(u"Pagtosemanalquinzenal1Click")->trigger();
    EXPECT_EQ(dialogos.texts(), (QStringList{QStringLiteral("Digite sua senha de 4 dígitos:"), shell::MensagemSemEmpresa()}));
    EXPECT_TRUE(estado.SenhaMenuConferida);

    QStringList abertas;
    for (const char16_t *comando : {u"SegurancaTrocardeSenha1Click", u"Sobre2Click"}) {
        whenModalShows([&abertas](QWidget *janela) {
            abertas << QString::fromLatin1(janela->metaObject()->className());
            static_cast<QDialog *>(janela)->reject();
        });
        principal.acaoDoComando(comando)->trigger();
    }
    EXPECT_EQ(abertas, (QStringList{QStringLiteral("comum::TFrmTrocSenh"), QStringLiteral("folha::janelas::TFrmSobre")}));
}

// A cópia de segurança (com a sua restauração) e as preferências pedem a senha do menu
// como os outros comandos que mexem nos dados: errada, só a mensagem. (A restauração
// de um arquivo do backup, como a manutenção das tabelas, confere a senha a cada vez.)
TEST_F(JanelasFolhaTest, SenhaNaCopiaNaRestauracaoENasPreferencias)
{
    common::tabelas::SenhaMenu senha(cfg);
    ASSERT_TRUE(senha.gravar(QStringLiteral("1234")).ok());
    janelas::TDPPrinc principal(estado, dados, cfg, {}, {});
    ScriptedDialogs dialogos;
    QStringList abertas;
    const auto recusarJanelas = [&abertas] {
        whenModalShows([&abertas](QWidget *janela) {
            abertas << QString::fromLatin1(janela->metaObject()->className());
            if (auto *d = qobject_cast<QDialog *>(janela))
                d->reject();
            else
                janela->close();
        });
    };
    for (const char16_t *comando : {u"Cpiadesegurana1Click", u"ConfiguraodoSistema2Click"}) {
        const QString nome = QString::fromUtf16(comando);
        dialogos.clearRequests();
        dialogos.type(QStringLiteral("9999"));
        recusarJanelas();
        QAction *acao = principal.acaoDoComando(comando);
        ASSERT_NE(acao, nullptr) << nome.toStdString();
        acao->trigger();
        ASSERT_EQ(dialogos.requests().size(), 2u) << nome.toStdString();
        EXPECT_EQ(dialogos.requests()[0].text, QStringLiteral("Digite sua senha de 4 dígitos:")) << nome.toStdString();
        EXPECT_TRUE(dialogos.requests()[0].password) << nome.toStdString();
        EXPECT_EQ(dialogos.requests()[1].text, shell::MensagemSenhaInvalida()) << nome.toStdString();
        EXPECT_TRUE(abertas.isEmpty()) << nome.toStdString() << ": " << abertas.join(u',').toStdString();
        EXPECT_FALSE(estado.SenhaMenuConferida);
    }

    // Com a senha certa o comando segue, e ela não é pedida de novo nesta execução.
    dialogos.clearRequests();
    dialogos.type(QStringLiteral("1234"));
    recusarJanelas();
    principal.acaoDoComando(u"Cpiadesegurana1Click")->trigger();
    ASSERT_FALSE(dialogos.requests().empty());
    EXPECT_EQ(dialogos.requests()[0].text, QStringLiteral("Digite sua senha de 4 dígitos:"));
    EXPECT_TRUE(estado.SenhaMenuConferida);
    EXPECT_EQ(estado.MenuClicado, QStringLiteral("Cópia de segurança"));
    dialogos.clearRequests();
    recusarJanelas();
    principal.acaoDoComando(u"ConfiguraodoSistema2Click")->trigger();
    for (const auto &pedido : dialogos.requests())
        EXPECT_NE(pedido.text, QStringLiteral("Digite sua senha de 4 dígitos:"));
    QTest::qWait(50);
}

// A janela principal: a identificação do escritório na saída, o contato do suporte
// pelo estado do escritório, as notícias no navegador, o título minimizada e as dicas
// dos itens na barra de estado.
TEST_F(JanelasFolhaTest, EscritorioSuporteNoticiasTituloEDicas)
{
    auto suporte = platform::settings::RegistryKey::open(platform::settings::Hive::LocalMachine,
                                                         u"Software\\Vorn\\VornEscrita\\Suporte",
                                                         platform::settings::RegistryKey::Mode::Create);
    ASSERT_TRUE(suporte.ok());
    ASSERT_TRUE(suporte->writeString(u"MG", u"Suporte MG: (31) 0000-0000").ok());
    auto produto = platform::settings::RegistryKey::open(platform::settings::Hive::LocalMachine,
                                                         u"Software\\Vorn\\VornEscrita",
                                                         platform::settings::RegistryKey::Mode::Create);
    ASSERT_TRUE(produto.ok());
    ASSERT_TRUE(produto->writeString(u"EnderecoSite", u"https://exemplo.com.br/vorn").ok());
    NavegadorDeTeste navegador;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &navegador, "abrir");

    janelas::GanchosPrincipal ganchos;
    ganchos.escritorio = [] {
        return shell::DadosEscritorio{QStringLiteral("ESCRITORIO MODELO"), QStringLiteral("RUA UM"), QStringLiteral("10"),
                                      QStringLiteral("Uberaba"), QStringLiteral("MG"), QStringLiteral("11.222.333/0001-81")};
    };
    janelas::TDPPrinc principal(estado, dados, cfg, {}, ganchos);
    principal.show();
    EXPECT_EQ(principal.textoSuporte(), QStringLiteral("Suporte MG: (31) 0000-0000"));
    // A barra de status mostra a dica do item, ou a legenda sem o "&" quando ele não tem.
    EXPECT_EQ(principal.acaoDoComando(u"Cadastro1Click")->statusTip(),
              QStringLiteral("Cadastro de verbas   (Exemplo:  Salário base, hora extra, insalubridade, etc ...)"));
    EXPECT_EQ(principal.acaoDoComando(u"Contabilista1Click")->statusTip(), QStringLiteral("Contabilista"));

    ScriptedDialogs dialogos;
    principal.acaoDoComando(u"MostrarNoticiasClick")->trigger();
    ASSERT_EQ(navegador.abertos.size(), 1);
    EXPECT_EQ(navegador.abertos[0], QUrl(QStringLiteral("https://exemplo.com.br/vorn/Noticias.htm")));
    EXPECT_EQ(cfg.readString(u"Config", u"MostrarNoticias"), QStringLiteral("S"));
    // O calendário de obrigações é outra página do mesmo site.
    principal.acaoDoComando(u"CalendriodeObrigaes1Click")->trigger();
    ASSERT_EQ(navegador.abertos.size(), 2);
    EXPECT_EQ(navegador.abertos[1], QUrl(QStringLiteral("https://exemplo.com.br/vorn/Calendar.asp")));
    EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join(u'|').toStdString();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

    principal.showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(principal.windowIconText(), QStringLiteral("Departamento Pessoal"));

    dialogos.press(Button::Yes);
    EXPECT_TRUE(principal.close());
    EXPECT_EQ(cfg.readString(u"Identif", u"NomeEscritorio"), QStringLiteral("ESCRITORIO MODELO"));
    EXPECT_EQ(cfg.readString(u"Identif", u"MunicipioUF"), QStringLiteral("Uberaba, MG"));
    EXPECT_EQ(cfg.readString(u"Identif", u"Doc_Chave"), QStringLiteral("11222333000181"));
}

// Preferências: "&Padronização Geral de Verbas" abre a padronização e fecha; "Histórico
// de Emails" abre o histórico; "..." escolhe a pasta das imagens na forma do Windows.
TEST_F(JanelasFolhaTest, PreferenciasAbremPadronizacaoHistoricoEEscolhemAPasta)
{
    QStringList abertas;
    janelas::GanchosSetup ganchos;
    ganchos.padronizacaoVerbas = [&](QWidget *) { abertas << QStringLiteral("padronizacao"); };
    ganchos.historicoEmails = [&](QWidget *) { abertas << QStringLiteral("historico"); };
    const QString escolhida = raiz.filePath(QStringLiteral("C/Vorn/Imagens2"));
    ASSERT_TRUE(QDir().mkpath(escolhida));
    ganchos.escolherPasta = [&](QWidget *, const QString &) { return std::optional<QString>(escolhida); };
    janelas::TSETUP setup(cfg, nullptr, {}, nullptr, ganchos);
    setup.SpeedButton1()->click();
    EXPECT_EQ(setup.EdtPastaRltrJpg()->text(), QStringLiteral("C:\\Vorn\\Imagens2"));
    setup.BttnHistoricoEmails()->click();
    setup.show();
    setup.Button2()->click();
    EXPECT_EQ(abertas, (QStringList{QStringLiteral("historico"), QStringLiteral("padronizacao")}));
    EXPECT_FALSE(setup.isVisible());
}

// O CNPJ do fornecedor digitado nas preferências vai, só com os algarismos, à chave
// que a exportação da SEFIP lê; um CNPJ inválido é recusado e nada é gravado.
TEST_F(JanelasFolhaTest, PreferenciasGravamOCnpjDoFornecedorDaSefip)
{
    platform::ui::ScriptedDialogs dialogos;
    {
        janelas::TSETUP setup(cfg, nullptr, {}, nullptr, {});
        setup.show();
        QTest::keyClicks(setup.EdtCnpjFornecedorSefip(), QStringLiteral("11.444.777/0001-99"));
        QTest::keyClick(setup.EdtCnpjFornecedorSefip(), Qt::Key_Return);
        EXPECT_TRUE(setup.isVisible());
        EXPECT_EQ(cfg.readString(u"Outros1", u"Sefip_CnpjFornecedor", QStringLiteral("?")), QStringLiteral("?"));
        setup.EdtCnpjFornecedorSefip()->selectAll();
        QTest::keyClicks(setup.EdtCnpjFornecedorSefip(), QStringLiteral("11.444.777/0001-61"));
        QTest::keyClicks(setup.EdtProgramaSefip(), QStringLiteral("C:\\Sefip\\sefip.exe"));
        QTest::keyClick(setup.EdtProgramaSefip(), Qt::Key_Return);
        EXPECT_FALSE(setup.isVisible());
    }
    EXPECT_EQ(cfg.readString(u"Outros1", u"Sefip_CnpjFornecedor"), QStringLiteral("11444777000161"));
    EXPECT_EQ(cfg.readString(u"Outros1", u"Sefip_Programa"), QStringLiteral("C:\\Sefip\\sefip.exe"));
    EXPECT_FALSE(dialogos.texts().filter(QStringLiteral("CNPJ do fornecedor")).isEmpty()) << dialogos.texts().join(u'|').toStdString();
}

#include "janelasfolha_test.moc"
