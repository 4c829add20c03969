// A janela de preferências: carregar, editar, gravar e reler (a senha nunca na
// configuração comum), cancelar sem gravar guardando o que foi digitado, os
// percentuais de redução que prendem o foco (também no OK pelo teclado), a pasta das
// imagens, a pesquisa de histórico gravada na hora e o fechar da janela que cancela.
#include "fiscal/preferencias/janelas/preferencias.h"

#include "common/email/contaemail.h"
#include "common/janelas/janelaprevia.h"
#include "platform/mail/tests/testsmtpserver.h"

#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/tablefile.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

// Janelas precisam de um objeto de aplicação; os testes rodam na plataforma offscreen.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using fiscal::janelas::TSETUP;
using platform::db::DatasetState;
using platform::settings::Paths;

// Drives the preferences window as a user would, with simulated keys and clicks, and then checks
// what reached the tables, the user configuration and the callbacks. The fixture builds a
// temporary root with five empty tables, and contexto() hands them to the window with lambdas that
// count calls or return the answer a test has prepared. abrirJanela() keeps one window across hide
// and show, so a test that wants everything read again has to destroy it first. Two derived
// fixtures repeat the scenario by parameter: one for rejected reduction percentages, the other for
// an account saved here and then used by the report preview to send mail.
class JanelaPreferenciasTeste : public testing::Test {
protected:
    // The order matters: the root and the alias must exist before a table is created, and the
    // files must exist before anything opens them. A failed ASSERT here makes gtest skip the test
    // body, while TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        // The root is process-wide state, which is why TearDown has to undo it. Under it a path
        // such as C:\Relatorios becomes the folder C/Relatorios of the temporary directory.
        Paths::setRoot(raiz.path());
        const QString dados = raiz.path() + QStringLiteral("/dados");
        ASSERT_TRUE(QDir().mkpath(dados));
        sessao.setAlias(QStringLiteral("JubFisc2"), dados);
        // The tables come from the program's own catalogue, so the field names the tests use are
        // the real ones. They start with no rows, and the first key typed in a bound field
        // therefore inserts a record instead of editing one.
        for (const char *nome : {"SETUP.DB", "CFOPFAT.DB", "CFOPFATD.DB", "CFOPCOMP.DB", "CFOPCOMD.DB"}) {
            const fiscal::tabelas::DefTabela *def = fiscal::tabelas::CarregarEstrutura(nome);
            ASSERT_NE(def, nullptr) << nome;
            ASSERT_TRUE(platform::db::TableFile(dados, QString::fromUtf8(nome))
                            .create(fiscal::tabelas::DefinicaoTabela(*def)));
        }
        // The positions match the list number taken by codigoCfop(): 0 billing, 1 billing
        // deductions, 2 purchases, 3 purchase deductions. The files were created with upper-case
        // names, so these openings also need a lookup that ignores case.
        const char *arquivos[] = {"CFOPFat.db", "CFOPFatD.db", "CFOPComp.db", "CFOPComD.db"};
        for (int i = 0; i < 4; ++i) {
            listas[i] = std::make_unique<platform::db::Table>(&sessao);
            listas[i]->setDatabaseName(QStringLiteral("JubFisc2"));
            listas[i]->setTableName(QString::fromUtf8(arquivos[i]));
            ASSERT_TRUE(listas[i]->open());
        }
        ASSERT_TRUE(preferencias.abrir());
    }

    void TearDown() override
    {
        // The window goes first because it holds raw pointers to the tables and the configuration,
        // and callbacks that capture the fixture. The counters and prepared answers are declared
        // after it, so without this reset they would be destroyed while it was still alive.
        janela.reset();
        // Clears the process-wide root, so that nothing run later inherits a temporary directory
        // that is about to be deleted.
        Paths::setRoot({});
    }

    // The lambdas read the fixture's fields when they are called, not when the context is built,
    // so a test can change an answer between two clicks on the same window. The e-mail history
    // service stays empty, which by the window's contract leaves its button disabled.
    fiscal::janelas::ContextoPreferencias contexto()
    {
        fiscal::janelas::ContextoPreferencias c;
        c.preferencias = &preferencias;
        c.cfopFat = listas[0].get();
        c.cfopFatD = listas[1].get();
        c.cfopComp = listas[2].get();
        c.cfopComD = listas[3].get();
        c.configuracao = &cfg;
        c.definirMostrarDscrMenuShift = [this](bool marca) { mostrarDscrMenuShift = marca; };
        c.aoGravarEmail = [this] { ++emailsGravados; };
        // The return type has to be spelled out, since a lambda body ending in a bare pair of
        // braces gives the compiler nothing to deduce.
        c.reabrirPreferenciaPrincipal = [this]() -> platform::Status {
            ++reaberturas;
            return {};
        };
        c.pesquisarHistorico = [this](QWidget *) { return historicoEscolhido; };
        c.escolherPasta = [this](QWidget *, const QString &inicio) {
            inicioEscolha = inicio;
            return pastaEscolhida;
        };
        return c;
    }

    // The second call shows the same object again, with whatever its configuration fields held
    // when it was hidden. Waiting for activation matters because hasFocus() and the focus-out
    // checks depend on the window being active.
    void abrirJanela()
    {
        if (!janela)
            janela = std::make_unique<TSETUP>(nullptr, contexto());
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    }

    /// Digita em `w` como o usuário (o foco vai antes para o campo).
    void digitar(QWidget *w, const QString &texto)
    {
        ASSERT_NE(w, nullptr);
        w->setFocus();
        // Lets work queued by the focus change finish before the first key arrives. The text is
        // added to what the field already holds; a field that starts with a default needs
        // substituir() instead.
        QApplication::processEvents();
        QTest::keyClicks(w, texto);
    }
    void substituir(QLineEdit *w, const QString &texto)
    {
        ASSERT_NE(w, nullptr);
        w->setFocus();
        // With everything selected, the first key replaces the old content. EdtConta, for example,
        // starts with "voce" and would otherwise keep it beside the new text.
        w->selectAll();
        QTest::keyClicks(w, texto);
    }

    QString valor(const char *nome) const
    {
        // The marker tells a key that was never written from one written as empty, which lets the
        // tests prove that a cancel or a refusal left the configuration alone.
        return cfg.readString(u"Outros1", QString::fromUtf8(nome), QStringLiteral("<ausente>"));
    }
    // Reads the current record of the open dataset, so a value still being edited could show up
    // too. Tests that need proof of saving also check for the Browse state or reopen the table.
    QString campoSetup(const QString &campo) { return preferencias.Table1().field(campo).asString(); }
    static QByteArray conteudo(const QString &caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Declaration order is part of the setup: members are destroyed in reverse, so the directory
    // outlives the session, and the session outlives the tables built on it.
    QTemporaryDir raiz;
    platform::db::Session sessao;
    fiscal::cadastros::TabelaPreferencias preferencias{sessao};
    std::unique_ptr<platform::db::Table> listas[4];
    platform::settings::RegistryIni cfg{platform::settings::Hive::CurrentUser,
                                        QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao")};
    // Collects the messages the program would show, so the tests can compare their texts and no
    // modal box blocks the run.
    platform::ui::ScriptedDialogs usuario;
    std::unique_ptr<TSETUP> janela;

    bool mostrarDscrMenuShift = false;
    int emailsGravados = 0;
    int reaberturas = 0;
    // Empty stands for a search the user cancelled, and the same holds for the folder answer
    // below.
    std::optional<QString> historicoEscolhido;
    std::optional<QString> pastaEscolhida;
    QString inicioEscolha;
};

// Goes through three rounds: save from a fresh window, read everything back in a new one, then
// keep and finally delete the stored password.
TEST_F(JanelaPreferenciasTeste, CarregaEditaGravaERele)
{
    abrirJanela();
    EXPECT_EQ(janela->EdtConta()->text(), QStringLiteral("voce")) << "padrão sem configuração";
    EXPECT_EQ(janela->CbBxSeguranca()->currentText(), QStringLiteral("TLS"));
    EXPECT_EQ(janela->EdtSenha()->echoMode(), QLineEdit::Password);

    janela->paginas()->setCurrentIndex(0);
    // Six characters with a comma is the form the exit check accepts, so moving on to the next
    // field raises no message.
    digitar(janela->controle(fiscal::cadastros::CampoReducaoBC(1)), QStringLiteral("012,50"));
    digitar(janela->controle(QStringLiteral("Espécie Entradas")), QStringLiteral("NF"));
    janela->CkBxMostrarDscrMenuShift()->setChecked(true);
    janela->paginas()->setCurrentIndex(1);
    digitar(janela->codigoCfop(0, 1), QStringLiteral("5102"));
    // List 3, code 2 must land in the field "Código 2" of the fourth table. Using a different list
    // and number from the line above would reveal swapped indexes.
    digitar(janela->codigoCfop(3, 2), QStringLiteral("1202"));
    janela->paginas()->setCurrentIndex(3);
    substituir(janela->EdtServidorSmtp(), QStringLiteral("smtp.escritorio.com.br"));
    substituir(janela->EdtConta(), QStringLiteral("contato"));
    digitar(janela->EdtSenha(), QStringLiteral("s3gr3d0"));
    janela->CbBxSeguranca()->setCurrentIndex(1);
    digitar(janela->EdtPortaEmail(), QStringLiteral("465"));
    janela->BitBtn1()->click();

    EXPECT_TRUE(usuario.requests().empty()) << usuario.texts().join(u'|').toStdString();
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(valor("CfgEmailSmtp"), QStringLiteral("smtp.escritorio.com.br"));
    EXPECT_EQ(valor("CfgEmailCta"), QStringLiteral("contato"));
    EXPECT_EQ(valor("CfgEmailSeguranca"), QStringLiteral("SSL"));
    EXPECT_EQ(valor("CfgEmailPorta"), QStringLiteral("465"));
    EXPECT_EQ(valor("MostrarDscrMenu_Shift"), QStringLiteral("S"));
    EXPECT_EQ(valor("CfgEmailCodg"), QStringLiteral("<ausente>"));
    EXPECT_FALSE(conteudo(Paths::root() + QStringLiteral("/user.ini")).contains("s3gr3d0"))
        << "a senha nunca vai para a configuração comum";
    // The account reader finds the password although the common configuration does not contain it,
    // so it is kept in a separate place.
    EXPECT_EQ(comum::LerContaEmail(cfg).senha, QStringLiteral("s3gr3d0"));
    EXPECT_TRUE(mostrarDscrMenuShift);
    EXPECT_EQ(emailsGravados, 1);
    EXPECT_EQ(reaberturas, 1);

    EXPECT_EQ(preferencias.Table1().state(), DatasetState::Browse);
    EXPECT_EQ(campoSetup(fiscal::cadastros::CampoReducaoBC(1)), QStringLiteral("012,50"));
    EXPECT_EQ(campoSetup(QStringLiteral("Espécie Entradas")), QStringLiteral("NF"));
    EXPECT_EQ(listas[0]->field(QStringLiteral("Código 1")).asString(), QStringLiteral("5102"));
    EXPECT_EQ(listas[3]->field(QStringLiteral("Código 2")).asString(), QStringLiteral("1202"));
    EXPECT_TRUE(janela->EdtSenha()->text().isEmpty()) << "a senha gravada não fica na caixa";

    // Uma janela nova relê tudo; a senha continua guardada, sem voltar à tela.
    janela.reset();
    // Closing and reopening makes the values come from the file again and not from the record
    // still in memory.
    preferencias.Table1().close();
    ASSERT_TRUE(preferencias.abrir());
    abrirJanela();
    EXPECT_EQ(janela->EdtServidorSmtp()->text(), QStringLiteral("smtp.escritorio.com.br"));
    EXPECT_EQ(janela->CbBxSeguranca()->currentText(), QStringLiteral("SSL"));
    EXPECT_EQ(janela->EdtPortaEmail()->text(), QStringLiteral("465"));
    EXPECT_TRUE(janela->CkBxMostrarDscrMenuShift()->isChecked());
    EXPECT_TRUE(janela->EdtSenha()->text().isEmpty());
    EXPECT_TRUE(janela->CkBxApagarSenha()->isEnabled()) << "há senha gravada para apagar";
    auto *reducao = qobject_cast<QLineEdit *>(janela->controle(fiscal::cadastros::CampoReducaoBC(1)));
    ASSERT_NE(reducao, nullptr);
    EXPECT_EQ(reducao->text(), QStringLiteral("012,50"));

    // Em branco mantém; apagar é explícito.
    janela->BitBtn1()->click();
    EXPECT_EQ(comum::LerContaEmail(cfg).senha, QStringLiteral("s3gr3d0"));
    abrirJanela();
    janela->CkBxApagarSenha()->setChecked(true);
    janela->BitBtn1()->click();
    // The blank box alone kept the password in the previous round; this time the ticked box
    // removes it, and with nothing left to delete the box is disabled again.
    EXPECT_TRUE(comum::LerContaEmail(cfg).senha.isEmpty());
    EXPECT_FALSE(janela->CkBxApagarSenha()->isEnabled());
}

TEST_F(JanelaPreferenciasTeste, CancelarNaoGravaMasOCampoGuardaOTextoParaOProximoOk)
{
    abrirJanela();
    janela->paginas()->setCurrentIndex(3);
    substituir(janela->EdtServidorSmtp(), QStringLiteral("smtp.novo.com.br"));
    janela->paginas()->setCurrentIndex(1);
    digitar(janela->codigoCfop(1, 1), QStringLiteral("6202"));
    // Typing is enough to put the empty table into insertion, so there really is a pending record
    // for the cancel to discard.
    ASSERT_EQ(listas[1]->state(), DatasetState::Insert);
    janela->Button1()->click();
    EXPECT_FALSE(janela->isVisible());
    EXPECT_EQ(valor("CfgEmailSmtp"), QStringLiteral("<ausente>")) << "cancelar não grava a configuração";
    EXPECT_EQ(listas[1]->state(), DatasetState::Browse);
    EXPECT_TRUE(listas[1]->isEmpty());
    // The two kinds of field part ways here: one bound to a table goes back to the table's
    // content, while a configuration field keeps its text.
    EXPECT_TRUE(janela->codigoCfop(1, 1)->text().isEmpty());

    abrirJanela();
    // This is the same window object, not a new one, which is why the text typed before the cancel
    // is still there for the next OK to save.
    EXPECT_EQ(janela->EdtServidorSmtp()->text(), QStringLiteral("smtp.novo.com.br"));
    janela->BitBtn1()->click();
    EXPECT_EQ(valor("CfgEmailSmtp"), QStringLiteral("smtp.novo.com.br"));
}

TEST_F(JanelaPreferenciasTeste, FecharAJanelaCancelaAsEdicoes)
{
    abrirJanela();
    janela->paginas()->setCurrentIndex(1);
    digitar(janela->codigoCfop(2, 1), QStringLiteral("1102"));
    ASSERT_TRUE(listas[2]->isEditing());
    // QDialog turns a close request into reject(), which the window overrides, so the title bar
    // must lead to the same cancellation as the button.
    janela->close();
    EXPECT_FALSE(janela->isVisible());
    EXPECT_FALSE(listas[2]->isEditing()) << "nada fica pendente nas tabelas do módulo de dados";
    EXPECT_TRUE(listas[2]->isEmpty());
    // The main window's table is reopened on a cancelled close as well, not just after an OK.
    EXPECT_EQ(reaberturas, 1);
}

// Os percentuais de redução: a recusa prende o foco, ao sair do campo e no OK.
struct CasoReducaoJanela {
    const char *nome;
    const char *texto;
    const char *mensagem;  ///< vazia: prende o foco sem mensagem
};

// gtest finds this overload through the argument's namespace and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const CasoReducaoJanela &c, std::ostream *os) { *os << c.nome; }

class ReducaoJanelaTest : public JanelaPreferenciasTeste, public testing::WithParamInterface<CasoReducaoJanela> {};

// Checks the same refusal by two routes: leaving the field with Tab, and pressing OK while the
// field still has the focus.
TEST_P(ReducaoJanelaTest, RecusaPrendeOFoco)
{
    abrirJanela();
    QWidget *campo = janela->controle(fiscal::cadastros::CampoReducaoBC(3));
    digitar(campo, QString::fromUtf8(GetParam().texto));
    QTest::keyClick(campo, Qt::Key_Tab);
    QApplication::processEvents();
    const QString mensagem = QString::fromUtf8(GetParam().mensagem);
    EXPECT_EQ(usuario.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    EXPECT_TRUE(campo->hasFocus());

    // O OK pelo teclado (sem tirar o foco do campo) também confere.
    usuario.clearRequests();
    // click() called from code does not move the focus, so no focus-out event occurs and the OK
    // has to run the check by itself. The messages were cleared just before, so the next
    // comparison sees those of this attempt alone.
    janela->BitBtn1()->click();
    EXPECT_EQ(usuario.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    EXPECT_TRUE(janela->isVisible());
    EXPECT_NE(preferencias.Table1().state(), DatasetState::Browse) << "nada foi gravado";
    // The account key would exist if the configuration had been written, so its absence shows that
    // the field check comes before any saving.
    EXPECT_EQ(valor("CfgEmailCta"), QStringLiteral("<ausente>"));
    janela->Button1()->click();
    // Cancelling works even with the rejected text in place, and the record inserted by typing is
    // dropped.
    EXPECT_TRUE(preferencias.Table1().isEmpty());
}

// Each text fails a different rule. "41,67" has five characters where six are required; "041.67"
// has six but uses a dot; "4a1,67" has the right length and a comma, so only the letter is left to
// refuse.
INSTANTIATE_TEST_SUITE_P(
    Casos, ReducaoJanelaTest,
    testing::Values(
        CasoReducaoJanela{"cinco_caracteres", "41,67", "Este campo deve ter 6 caracteres.\r      Exemplo:  041,67"},
        CasoReducaoJanela{"ponto_como_separador", "041.67", "O separador de casas decimais deve ser a vírgula."},
        CasoReducaoJanela{"letra", "4a1,67", "Percentual com caracteres inválidos"}),
    [](const testing::TestParamInfo<CasoReducaoJanela> &info) { return std::string(info.param.nome); });

// Numa raiz nova os dez percentuais estão em branco: o Tab passa por eles sem
// pergunta, e um percentual apagado também deixa sair.
TEST_F(JanelaPreferenciasTeste, PercentuaisEmBrancoDeixamOTabSeguir)
{
    abrirJanela();
    QWidget *primeiro = janela->controle(fiscal::cadastros::CampoReducaoBC(1));
    QWidget *terceiro = janela->controle(fiscal::cadastros::CampoReducaoBC(3));
    digitar(primeiro, QStringLiteral("012,50"));
    QTest::keyClick(primeiro, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_FALSE(primeiro->hasFocus());
    // The key goes to whichever widget now has the focus, expected to be the second percentage,
    // which is blank and has to let the Tab through to the third.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(terceiro->hasFocus()) << "o segundo percentual, em branco, prende o foco";
    // QTest sends \b as Backspace, so the field is edited and ends up blank again. This differs
    // from a field nobody touched, and it too must release the focus.
    digitar(terceiro, QStringLiteral("x\b"));
    QTest::keyClick(terceiro, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(terceiro->hasFocus());
    EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'|').toStdString();
}

TEST_F(JanelaPreferenciasTeste, PastaSemBarraFinalECriadaNoOk)
{
    abrirJanela();
    janela->paginas()->setCurrentIndex(3);
    substituir(janela->EdtPastaRltrJpg(), QStringLiteral("C:\\Relatorios\\Jpg\\"));
    QTest::keyClick(janela->EdtPastaRltrJpg(), Qt::Key_Tab);
    EXPECT_EQ(janela->EdtPastaRltrJpg()->text(), QStringLiteral("C:\\Relatorios\\Jpg")) << "ao sair do campo";
    // setText() involves no loss of focus, so the trimming done on leaving the field does not run
    // here and the OK must remove the final backslash itself.
    janela->EdtPastaRltrJpg()->setText(QStringLiteral("C:\\Relatorios\\Jpg\\"));
    janela->BitBtn1()->click();
    EXPECT_EQ(valor("PastaRltrJpg"), QStringLiteral("C:\\Relatorios\\Jpg"));
    // Drive C: is the folder C under the temporary root, and the OK creates the missing levels
    // below it.
    EXPECT_TRUE(QFileInfo(raiz.path() + QStringLiteral("/C/Relatorios/Jpg")).isDir());
}

TEST_F(JanelaPreferenciasTeste, EscolhaDaPasta)
{
    ASSERT_TRUE(QDir().mkpath(raiz.path() + QStringLiteral("/D/Imagens")));
    abrirJanela();
    janela->paginas()->setCurrentIndex(3);
    pastaEscolhida = raiz.path() + QStringLiteral("/D/Imagens");
    janela->SpeedButton1()->click();
    EXPECT_EQ(inicioEscolha, raiz.path() + QStringLiteral("/C")) << "a pasta padrão ainda não existe: C:\\";
    // The choice comes back as a path of this machine and is shown in drive form: D/Imagens under
    // the root becomes D:\Imagens.
    EXPECT_EQ(janela->EdtPastaRltrJpg()->text(), QStringLiteral("D:\\Imagens"));

    // The system root lies outside the folders that stand for drives, so it has no drive form; the
    // field must keep its previous value.
    pastaEscolhida = QStringLiteral("/");
    janela->SpeedButton1()->click();
    EXPECT_EQ(usuario.texts().size(), 1) << "uma pasta fora das unidades é recusada";
    EXPECT_EQ(janela->EdtPastaRltrJpg()->text(), QStringLiteral("D:\\Imagens"));

    pastaEscolhida.reset();
    janela->SpeedButton1()->click();
    // Once a folder that exists is in the field, the next choice starts from it rather than from
    // the drive.
    EXPECT_TRUE(inicioEscolha.endsWith(QStringLiteral("/D/Imagens")));
    EXPECT_EQ(janela->EdtPastaRltrJpg()->text(), QStringLiteral("D:\\Imagens")) << "cancelada, nada muda";
}

TEST_F(JanelaPreferenciasTeste, SenhaSemTlsSoComSegurancaNenhuma)
{
    abrirJanela();
    janela->paginas()->setCurrentIndex(3);
    EXPECT_FALSE(janela->CkBxSenhaSemTls()->isEnabled()) << "com TLS não há o que permitir";
    // Row 2 of the box is "Nenhuma", the one choice in which sending the password without TLS has
    // to be explicitly allowed.
    janela->CbBxSeguranca()->setCurrentIndex(2);
    ASSERT_EQ(janela->CbBxSeguranca()->currentText(), QStringLiteral("Nenhuma"));
    ASSERT_TRUE(janela->CkBxSenhaSemTls()->isEnabled());
    janela->CkBxSenhaSemTls()->setChecked(true);
    janela->BitBtn1()->click();
    EXPECT_EQ(valor("CfgEmailSeguranca"), QStringLiteral("Nenhuma"));
    EXPECT_EQ(valor("CfgEmailSenhaSemTls"), QStringLiteral("S"));
    EXPECT_TRUE(comum::LerContaEmail(cfg).smtp().allowPasswordWithoutTls);

    // De volta ao TLS, a permissão não fica gravada.
    abrirJanela();
    janela->CbBxSeguranca()->setCurrentIndex(0);
    EXPECT_FALSE(janela->CkBxSenhaSemTls()->isEnabled());
    janela->BitBtn1()->click();
    EXPECT_EQ(valor("CfgEmailSeguranca"), QStringLiteral("TLS"));
    // The permission was ticked and saved as S in the first round, so N shows that returning to
    // TLS withdraws it without the user unticking anything.
    EXPECT_EQ(valor("CfgEmailSenhaSemTls"), QStringLiteral("N"));
}

TEST_F(JanelaPreferenciasTeste, PortaInvalidaMantemAJanelaSemGravar)
{
    abrirJanela();
    janela->paginas()->setCurrentIndex(3);
    // The text is not a number, so the OK must stop at the port check, before any configuration
    // key is written.
    digitar(janela->EdtPortaEmail(), QStringLiteral("smtp"));
    janela->BitBtn1()->click();
    ASSERT_EQ(usuario.requests().size(), 1u);
    EXPECT_EQ(usuario.requests().front().kind, platform::ui::MessageKind::Error);
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(janela->EdtPortaEmail()->hasFocus());
    EXPECT_EQ(valor("CfgEmailCta"), QStringLiteral("<ausente>"));
}

TEST_F(JanelaPreferenciasTeste, HistoricoPesquisadoEGravadoNaHora)
{
    abrirJanela();
    janela->paginas()->setCurrentIndex(2);
    janela->botaoHistorico(QStringLiteral("CodHistVenda"))->click();
    // The table is still empty, so a cancelled search does not even begin an insertion.
    EXPECT_TRUE(preferencias.Table1().isEmpty()) << "pesquisa cancelada não muda nada";

    historicoEscolhido = QStringLiteral("0042");
    janela->botaoHistorico(QStringLiteral("CodHistVenda"))->click();
    // Browse right after the click means the chosen code was already posted, without waiting for
    // the OK.
    EXPECT_EQ(preferencias.Table1().state(), DatasetState::Browse);
    EXPECT_EQ(campoSetup(QStringLiteral("CodHistVenda")), QStringLiteral("0042"));

    // F2 no campo do código faz a mesma pesquisa.
    historicoEscolhido = QStringLiteral("0043");
    // F2 searches for the field that has the focus, so the focus has to be on this one before the
    // key is sent.
    janela->controle(QStringLiteral("CodHistCompra"))->setFocus();
    QApplication::processEvents();
    QTest::keyClick(janela->controle(QStringLiteral("CodHistCompra")), Qt::Key_F2);
    EXPECT_EQ(campoSetup(QStringLiteral("CodHistCompra")), QStringLiteral("0043"));
    auto *codigo = qobject_cast<QLineEdit *>(janela->controle(QStringLiteral("CodHistCompra")));
    ASSERT_NE(codigo, nullptr);
    EXPECT_EQ(codigo->text(), QStringLiteral("0043"));
    janela->Button1()->click();
    EXPECT_EQ(campoSetup(QStringLiteral("CodHistVenda")), QStringLiteral("0042")) << "gravado antes do cancelar";
}

// A conta gravada pela janela de preferências é a que a visualização dos relatórios
// usa para enviar: servidor, conta, senha e a segurança escolhida chegam ao servidor.
struct CasoContaNaPrevia {
    const char *nome;
    int seguranca;  ///< a linha da caixa: 0 TLS, 1 SSL, 2 Nenhuma
    // The box and the mail layer use different names: "TLS" is StartTls, which begins in plain
    // text and upgrades, and "SSL" is Smtps, encrypted from the start.
    platform::mail::Security esperada;
    platform::mail::fixtures::TestSmtpServer::Mode servidor;
};

void PrintTo(const CasoContaNaPrevia &c, std::ostream *os) { *os << c.nome; }

class ContaNaPreviaTest : public JanelaPreferenciasTeste, public testing::WithParamInterface<CasoContaNaPrevia> {
protected:
    // gtest runs this once for the whole suite, so the cases share one certificate instead of
    // generating it again each time.
    static void SetUpTestSuite()
    {
        s_certificados = new QTemporaryDir;
        s_certificado = platform::mail::fixtures::TestCertificate::make(s_certificados->path(), QStringLiteral("smtp"),
                                                                       QStringLiteral("localhost"));
    }
    static void TearDownTestSuite()
    {
        delete s_certificados;
        s_certificados = nullptr;
    }
    // A pointer, so that the directory is created and removed with the suite; a static object
    // would last until the program ends.
    static inline QTemporaryDir *s_certificados = nullptr;
    static inline platform::mail::fixtures::TestCertificate s_certificado;
};

TEST_P(ContaNaPreviaTest, GravadaNasPreferenciasEnviadaPelaPrevia)
{
    using platform::mail::fixtures::TestSmtpServer;
    const CasoContaNaPrevia &c = GetParam();
    TestSmtpServer::Options opcoes;
    opcoes.mode = c.servidor;
    opcoes.certificate = s_certificado;
    // The server must be running before the window is filled in, because its port is one of the
    // values typed there.
    TestSmtpServer servidor(opcoes);

    abrirJanela();
    janela->paginas()->setCurrentIndex(3);
    substituir(janela->EdtEnderecoRemetente(), QStringLiteral("escritorio@contabil.com.br"));
    substituir(janela->EdtServidorSmtp(), QStringLiteral("127.0.0.1"));
    substituir(janela->EdtConta(), QStringLiteral("escritorio"));
    digitar(janela->EdtSenha(), QStringLiteral("S3nh@ da Conta"));
    janela->CbBxSeguranca()->setCurrentIndex(c.seguranca);
    digitar(janela->EdtPortaEmail(), QString::number(servidor.port()));
    // The box is enabled only when the case chooses "Nenhuma", so one body serves all the cases.
    if (janela->CkBxSenhaSemTls()->isEnabled())
        janela->CkBxSenhaSemTls()->setChecked(true);
    janela->BitBtn1()->click();
    ASSERT_FALSE(janela->isVisible()) << usuario.texts().join(u'|').toStdString();
    // With the window gone, the preview can learn about the account only through what was stored.
    janela.reset();

    comum::ContextoPrevia previa;
    // The preview receives the configuration key and not the account, so it has to read the
    // settings for itself.
    previa.chaveConfiguracao = QStringLiteral("Software\\Vorn\\VornEscrita\\Configuracao");
    previa.arquivoEmailLog = QStringLiteral("C:\\Email.log");
    previa.CorreioEletronico = QStringLiteral("cliente@empresa.com.br");
    platform::report::Document documento;
    documento.title = QStringLiteral("Livro de Entradas");
    documento.pages.push_back(platform::report::Page{});
    documento.pages.back().size = QSizeF(595, 842);
    comum::JanelaPrevia janelaPrevia(std::move(documento), previa);

    // O que a visualização lê é o que as preferências gravaram.
    const auto conta = comum::LerContaEmail(platform::settings::RegistryIni(
        platform::settings::Hive::CurrentUser, previa.chaveConfiguracao));
    EXPECT_EQ(conta.senha, QStringLiteral("S3nh@ da Conta"));
    EXPECT_EQ(conta.seguranca, c.esperada);
    EXPECT_EQ(conta.porta, servidor.port());

    // The spy is connected before the click so that a result emitted during the click is not lost.
    QSignalSpy concluido(&janelaPrevia, &comum::JanelaPrevia::emailConcluido);
    auto *enviar = janelaPrevia.findChild<QPushButton *>(QStringLiteral("BttnEnviarEmail"));
    ASSERT_NE(enviar, nullptr);
    usuario.clearRequests();
    enviar->click();
    // wait() sees only signals that arrive after it is called, so the count is checked first;
    // otherwise a send that had already finished would run into the 20-second limit.
    ASSERT_TRUE(concluido.size() == 1 || concluido.wait(20000));
    const TestSmtpServer::Record r = servidor.record();
    EXPECT_EQ(r.connections, 1);
    if (c.esperada == platform::mail::Security::None) {
        // Sem TLS, por escolha explícita: a senha das preferências chega ao servidor.
        EXPECT_TRUE(concluido.first().first().toBool()) << usuario.texts().join(u'|').toStdString();
        EXPECT_TRUE(r.authSeen);
        EXPECT_EQ(r.user, QStringLiteral("escritorio"));
        EXPECT_EQ(r.password, QStringLiteral("S3nh@ da Conta"));
    } else {
        // Com TLS a visualização abre a conexão segura (o certificado de teste não é de
        // confiança, então ela para aí) e a senha não sai.
        EXPECT_FALSE(concluido.first().first().toBool());
        // Either outcome is accepted because the client's refusal of the certificate may reach the
        // server during the handshake or just after it. What matters is that TLS was attempted and
        // no login followed.
        EXPECT_TRUE(r.tlsHandshakeFailed || r.tlsEstablished);
        EXPECT_FALSE(r.authSeen);
        // The error shown to the user must not reveal the password either.
        EXPECT_FALSE(usuario.texts().join(u'|').contains(QStringLiteral("S3nh@")));
    }
}

// The three values of a case must agree: the row selected in the box, the security expected when
// reading back, and the protocol the test server speaks. Row 1, for instance, expects Smtps and
// needs a server with implicit TLS.
INSTANTIATE_TEST_SUITE_P(
    Casos, ContaNaPreviaTest,
    testing::Values(CasoContaNaPrevia{"Tls", 0, platform::mail::Security::StartTls,
                                      platform::mail::fixtures::TestSmtpServer::Mode::StartTls},
                    CasoContaNaPrevia{"Ssl", 1, platform::mail::Security::Smtps,
                                      platform::mail::fixtures::TestSmtpServer::Mode::ImplicitTls},
                    CasoContaNaPrevia{"Nenhuma", 2, platform::mail::Security::None,
                                      platform::mail::fixtures::TestSmtpServer::Mode::Plain}),
    [](const testing::TestParamInfo<CasoContaNaPrevia> &info) { return std::string(info.param.nome); });

} // namespace
