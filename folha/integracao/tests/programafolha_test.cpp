// O programa da folha numa raiz vazia: a primeira partida cria as pastas, a
// competência da estação e as tabelas do sistema e mostra a janela com os menus; o
// executável recusa uma segunda cópia, que pede à primeira que se mostre.
#include "folha/integracao/programafolha.h"

#include "folha/backup/janelas/frmbkp.h"
#include "folha/shell/janelas/setup.h"
#include "folha/verbas/janelas/janelasverbas.h"

#include "common/janelas/historicoemails.h"
#include "platform/ui/tests/modaldriver.h"

#include "common/instancia/instanciaunica.h"
#include "common/tabelas/camposfolha.h"
#include "platform/db/session.h"
#include "platform/settings/paths.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"

#include <QTimer>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// As bibliotecas de fontes e do Qt guardam caches até o fim do processo; o verificador
// de vazamentos não os conta.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\nleak:libQt6Gui\nleak:libdbus\nleak:libglib\n"; }

using namespace folha;

class ProgramaFolhaTest : public testing::Test {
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
        qputenv("VORN_ROOT", raiz.path().toUtf8());
        platform::settings::Paths::setRoot({});
        ASSERT_TRUE(platform::settings::Paths::ensureLayout().ok());
    }
    void TearDown() override { platform::settings::Paths::setRoot({}); }

    QTemporaryDir raiz;
};

TEST_F(ProgramaFolhaTest, PrimeiraPartidaNumaRaizVazia)
{
    platform::db::Session sessao;
    const shell::PastasWindows pastas = shell::RegistrarAliases(sessao);
    auto programa = integracao::ProgramaFolha::montar(sessao, pastas, QDateTime(QDate(2010, 6, 1), QTime(9, 0)));
    ASSERT_TRUE(programa.ok()) << programa.error().text().toStdString();
    janelas::TDPPrinc &principal = (*programa)->principal();
    EXPECT_EQ((*programa)->estado().CompetenciaAtual, QStringLiteral("11/10"));
    EXPECT_TRUE(QFile::exists(*shell::CaminhoVornComp()));

    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::No);  // o aviso do orientador não volta
    principal.show();
    principal.FormShow({});
    EXPECT_TRUE(dialogos.unscripted().empty()) << dialogos.texts().join(u'|').toStdString();
    const QString dados = (*programa)->pastas().dados;
    EXPECT_TRUE(QDir(dados).exists());
    EXPECT_TRUE(QFile::exists(QDir(dados).filePath(QStringLiteral("Empresas.db")))
                || QFile::exists(QDir(dados).filePath(QStringLiteral("EMPRESAS.DB"))))
        << QDir(dados).entryList().join(u' ').toStdString();
    EXPECT_EQ(principal.menuBar()->actions().size(), 5);
    EXPECT_TRUE(principal.destinoRegistrado(QStringLiteral("TFrmBkp")));

    // As tabelas do sistema abriram depois do primeiro acesso: uma empresa gravada
    // aparece na janela, e a releitura periódica deixa de fora as que têm a sua.
    dados::TDM1 &dm1 = (*programa)->dm1();
    ASSERT_TRUE(dm1.Empresas.isActive());
    ASSERT_TRUE(dm1.Empresas.append().ok());
    dm1.Empresas.field(folha::campos::Codigo).setAsString(QStringLiteral("0001"));
    dm1.Empresas.field(folha::campos::Razao_Social).setAsString(QStringLiteral("EMPRESA MODELO LTDA"));
    ASSERT_TRUE(dm1.Empresas.post().ok()) << dm1.Empresas.lastError().text().toStdString();
    EXPECT_EQ(principal.nomeEmpresaExibido(), QStringLiteral("EMPRESA MODELO LTDA"));
    const auto compartilhadas = (*programa)->tabelasCompartilhadas();
    EXPECT_EQ(std::count(compartilhadas.begin(), compartilhadas.end(), &dm1.Empresas), 0);
    EXPECT_EQ(std::count(compartilhadas.begin(), compartilhadas.end(), &dm1.Contador), 1);

    // A segunda exibição não refaz o primeiro acesso nem repete o aviso.
    dialogos.clearRequests();
    principal.FormShow({});
    EXPECT_TRUE(dialogos.requests().empty());
}

// No menu Arquivo, "E" leva primeiro ao "Cadastro de &Empresas" (o primeiro item da
// tecla) e, pressionada de novo, à "&Exportação".
TEST_F(ProgramaFolhaTest, TeclaDeAcessoRepetidaComecaPeloPrimeiroItem)
{
    platform::db::Session sessao;
    const shell::PastasWindows pastas = shell::RegistrarAliases(sessao);
    auto programa = integracao::ProgramaFolha::montar(sessao, pastas, QDateTime(QDate(2010, 6, 1), QTime(9, 0)));
    ASSERT_TRUE(programa.ok()) << programa.error().text().toStdString();
    janelas::TDPPrinc &principal = (*programa)->principal();
    QMenu *arquivo = principal.menuBar()->actions().value(0) ? principal.menuBar()->actions().value(0)->menu() : nullptr;
    ASSERT_NE(arquivo, nullptr);
    ASSERT_EQ(arquivo->title(), QStringLiteral("&Arquivo"));
    arquivo->popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitFor([arquivo] { return arquivo->isVisible(); }));
    arquivo->setActiveAction(arquivo->actions().value(0));  // como abre pelo teclado: no primeiro item
    QStringList escolhidos;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(arquivo, Qt::Key_E);
        escolhidos << (arquivo->activeAction() ? arquivo->activeAction()->text() : QString());
    }
    arquivo->hide();
    EXPECT_EQ(escolhidos, (QStringList{QStringLiteral("Cadastro de &Empresas"), QStringLiteral("&Exportação"),
                                       QStringLiteral("Cadastro de &Empresas")}));
}

// "Criar/Reindexar tabelas (sistema)" fecha as tabelas para verificá-las e as reabre:
// a empresa atual continua na janela e os comandos seguem achando as empresas.
TEST_F(ProgramaFolhaTest, ReindexacaoDoSistemaReabreAsTabelas)
{
    platform::db::Session sessao;
    const shell::PastasWindows pastas = shell::RegistrarAliases(sessao);
    auto programa = integracao::ProgramaFolha::montar(sessao, pastas, QDateTime(QDate(2010, 6, 1), QTime(9, 0)));
    ASSERT_TRUE(programa.ok()) << programa.error().text().toStdString();
    janelas::TDPPrinc &principal = (*programa)->principal();
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::No);
    principal.show();
    principal.FormShow({});
    dados::TDM1 &dm1 = (*programa)->dm1();
    for (const auto &[codigo, nome] : {std::pair{"0001", "EMPRESA MODELO LTDA"}, std::pair{"0002", "PADARIA BOM PAO"}}) {
        ASSERT_TRUE(dm1.Empresas.append().ok());
        dm1.Empresas.field(folha::campos::Codigo).setAsString(QString::fromLatin1(codigo));
        dm1.Empresas.field(folha::campos::Razao_Social).setAsString(QString::fromLatin1(nome));
        ASSERT_TRUE(dm1.Empresas.post().ok()) << dm1.Empresas.lastError().text().toStdString();
    }
    ASSERT_TRUE(dm1.Empresas.locate(folha::campos::Codigo, {QStringLiteral("0002")}).ok());
    ASSERT_EQ(principal.nomeEmpresaExibido(), QStringLiteral("PADARIA BOM PAO"));

    dialogos.clearRequests();
    dialogos.press(platform::ui::Button::Yes);  // "Para executar a reindexação ... Continuar?"
    QAction *acao = principal.acaoDoComando(u"Adaptartabelas1Click");
    ASSERT_NE(acao, nullptr);
    acao->trigger();
    EXPECT_TRUE(dm1.Empresas.isActive());
    EXPECT_TRUE((*programa)->dm2().Func.isActive());
    EXPECT_EQ(dm1.CodigoEmpresa(), QStringLiteral("0002"));
    EXPECT_EQ(principal.nomeEmpresaExibido(), QStringLiteral("PADARIA BOM PAO"));
    EXPECT_FALSE(dialogos.texts().contains(QStringLiteral("Primeiramente, cadastre um empregador.")));
}

TEST_F(ProgramaFolhaTest, SegundaCopiaDoExecutavelERecusada)
{
    const QString executavel = qEnvironmentVariable("VORN_FOLHA_PROGRAMA");
    ASSERT_FALSE(executavel.isEmpty());
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("VORN_ROOT"), raiz.path());
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess primeira;
    primeira.setProcessEnvironment(ambiente);
    primeira.start(executavel, {});
    ASSERT_TRUE(primeira.waitForStarted(20000));

    // A primeira cópia escuta quando o seu soquete aceita uma ligação.
    const QString nome = common::InstanciaUnica(QString::fromUtf16(shell::kNomePrograma)).nomeServidor();
    bool escutando = false;
    QDeadlineTimer prazo(60000);
    while (!escutando && !prazo.hasExpired() && primeira.state() == QProcess::Running) {
        QLocalSocket sonda;
        sonda.connectToServer(nome);
        escutando = sonda.waitForConnected(200);
        if (!escutando)
            primeira.waitForFinished(100);
    }
    ASSERT_TRUE(escutando) << primeira.readAllStandardError().toStdString();

    QProcess segunda;
    segunda.setProcessEnvironment(ambiente);
    segunda.start(executavel, {QStringLiteral("ItgrCtbl")});
    ASSERT_TRUE(segunda.waitForFinished(60000));
    EXPECT_EQ(segunda.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segunda.exitCode(), 0);
    EXPECT_EQ(primeira.state(), QProcess::Running);

    primeira.kill();
    primeira.waitForFinished(20000);
}

// As preferências abrem pelo menu com a tabela de preferências criada no primeiro acesso.
TEST_F(ProgramaFolhaTest, PreferenciasPeloMenu)
{
    platform::db::Session sessao;
    const shell::PastasWindows pastas = shell::RegistrarAliases(sessao);
    auto programa = integracao::ProgramaFolha::montar(sessao, pastas, QDateTime(QDate(2010, 6, 1), QTime(9, 0)));
    ASSERT_TRUE(programa.ok());
    janelas::TDPPrinc &principal = (*programa)->principal();
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Yes);  // o aviso do orientador volta
    principal.show();
    principal.FormShow({});

    QString titulo;
    bool dsrLigado = false;
    QTimer::singleShot(0, &principal, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        titulo = modal->windowTitle();
        if (auto *dom = modal->findChild<platform::ui::DbLineEdit *>(QStringLiteral("DBEdtDomFer")))
            dsrLigado = dom->field() != nullptr;
        static_cast<QDialog *>(modal)->reject();
    });
    principal.acaoDoComando(u"ConfiguraodoSistema2Click")->trigger();
    EXPECT_EQ(titulo, QStringLiteral("Preferências"));
    EXPECT_TRUE(dsrLigado);

    // Das preferências: o histórico dos e-mails da folha e a padronização das verbas,
    // que fecha as preferências ao voltar.
    QStringList abertas;
    whenModalShows<janelas::TSETUP>([&](janelas::TSETUP *setup) {
        whenModalShows<comum::TFrmHistoricoEmails>([&](comum::TFrmHistoricoEmails *historico) {
            abertas << historico->windowTitle();
            historico->reject();
        });
        setup->BttnHistoricoEmails()->click();
        whenModalShows<janelas::TPadronizacaoVerbasGeral>([&](janelas::TPadronizacaoVerbasGeral *padronizacao) {
            abertas << padronizacao->windowTitle();
            padronizacao->reject();
        });
        setup->Button2()->click();
    });
    principal.acaoDoComando(u"ConfiguraodoSistema2Click")->trigger();
    EXPECT_EQ(abertas, (QStringList{QStringLiteral("Histórico de Emails enviados --> C:\\Jub\\Vezav\\Email.log"),
                                    QStringLiteral("Padronização Geral de Verbas")}));

    // A cópia de segurança abre pelo seu item, com as tabelas do programa abertas.
    bool copiaAberta = false;
    QTimer::singleShot(0, &principal, [&] {
        if (auto *modal = qobject_cast<janelas::TFrmBkp *>(QApplication::activeModalWidget())) {
            copiaAberta = true;
            modal->reject();
        }
    });
    principal.acaoDoComando(u"Cpiadesegurana1Click")->trigger();
    EXPECT_TRUE(copiaAberta);
    EXPECT_TRUE((*programa)->dm1().Empresas.isActive());
}

// Numa raiz vazia, as preferências mostram no e-mail o nome do remetente e a conta de
// exemplo, sem endereço nem servidor de exemplo; Alt+O grava e elas voltam iguais.
TEST_F(ProgramaFolhaTest, PreferenciasDeEmailComOsTextosDeExemplo)
{
    platform::db::Session sessao;
    const shell::PastasWindows pastas = shell::RegistrarAliases(sessao);
    auto programa = integracao::ProgramaFolha::montar(sessao, pastas, QDateTime(QDate(2010, 6, 1), QTime(9, 0)));
    ASSERT_TRUE(programa.ok());
    janelas::TDPPrinc &principal = (*programa)->principal();
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Yes);  // o aviso do orientador volta
    principal.show();
    principal.FormShow({});
    const QStringList nomes = {QStringLiteral("EdtNomeRmttEmail"), QStringLiteral("EdtEdrcEmail"),
                               QStringLiteral("EdtSmtpEmail"), QStringLiteral("EdtCtaEmail")};
    const QStringList esperados = {QStringLiteral("Coloque aqui o nome Fantasia ou Razão Social"), QString(), QString(),
                                   QStringLiteral("voce")};
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        QStringList vistos;
        whenModalShows<janelas::TSETUP>([&](janelas::TSETUP *setup) {
            for (const QString &n : nomes) {
                auto *e = setup->findChild<QLineEdit *>(n);
                vistos << (e ? e->text() : QStringLiteral("<sem %1>").arg(n));
            }
            setup->activateWindow();
            static_cast<void>(QTest::qWaitFor([setup] { return setup->isActiveWindow(); }));
            QWidget *foco = QApplication::focusWidget();
            QTest::keyClick(foco && foco->window() == setup ? foco : setup, Qt::Key_O, Qt::AltModifier);
            static_cast<void>(QTest::qWaitFor([setup] { return !setup->isVisible(); }, 2000));
            if (setup->isVisible())
                setup->reject();
        });
        principal.acaoDoComando(u"ConfiguraodoSistema2Click")->trigger();
        EXPECT_EQ(vistos, esperados) << dialogos.texts().join(u'|').toStdString();
    }
}

// Os textos do próprio Qt (os botões padrão, o diálogo de impressão) em português.
TEST(AplicacaoFolha, TextosDoQtEmPortugues)
{
    if (!QApplication::instance()) {
        static int argc = 1;
        static char nome[] = "teste";
        static char *argv[] = {nome, nullptr};
        new QApplication(argc, argv);
    }
    integracao::PrepararAplicacaoFolha(*qApp);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancelar"));
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Departamento Pessoal"));
}
