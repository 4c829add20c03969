// A conversa com o usuário nas caixas da plataforma: cada pedido vira a caixa certa
// (ícone, botões, máscara) e a resposta do usuário volta como o valor da interface.
#include "common/interacao/janelas/interacaojanelas.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>

#include <gtest/gtest.h>

// Checks the window-based interaction against scripted dialogs, callbacks and a real status bar.
// In the dialog tests, answers are queued first, the calls consume them in order, and the recorded
// requests then show which box was asked for. The other tests need no script: they observe the
// callbacks, the override cursor, the clipboard, or the bar after Enter and Leave events sent by
// hand. The function here tells LeakSanitizer to ignore leaks whose stack passes through
// libfontconfig, so that they do not fail the run.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

using common::Interacao;
using common::InteracaoJanelas;
using platform::ui::Button;
using platform::ui::DialogRequest;
using platform::ui::MessageKind;

namespace {

TEST(InteracaoJanelas, AvisosUsamOIconeDoTipo)
{
    platform::ui::ScriptedDialogs dialogos;
    InteracaoJanelas ui;
    ui.mensagem(QStringLiteral("simples"));
    ui.informar(QStringLiteral("info"));
    ui.mostrar(Interacao::Tipo::Aviso, QStringLiteral("aviso"), QStringLiteral("Título"));
    ui.erro(QStringLiteral("erro"));
    // ASSERT rather than EXPECT, because the lines below index up to 3 and must not run on a
    // shorter list.
    ASSERT_EQ(dialogos.requests().size(), 4u);
    EXPECT_EQ(dialogos.requests()[0].kind, MessageKind::Plain);
    EXPECT_EQ(dialogos.requests()[1].kind, MessageKind::Information);
    EXPECT_EQ(dialogos.requests()[2].kind, MessageKind::Warning);
    EXPECT_EQ(dialogos.requests()[2].caption, QStringLiteral("Título"));
    EXPECT_EQ(dialogos.requests()[3].kind, MessageKind::Error);
    // Notices need no prepared answer, so four of them with an empty script leave nothing listed
    // as unscripted.
    EXPECT_TRUE(dialogos.unscripted().empty());
}

TEST(InteracaoJanelas, PerguntasOferecemOsBotoesERespondemPeloBotao)
{
    platform::ui::ScriptedDialogs dialogos;
    InteracaoJanelas ui;
    // One answer per question below, in the same order: the first No goes to "b" and the Cancel to
    // "d".
    dialogos.press(Button::Yes).press(Button::No).press(Button::Yes).press(Button::Cancel).press(Button::Ok);
    EXPECT_TRUE(ui.simNao(QStringLiteral("a")));
    EXPECT_FALSE(ui.simNao(QStringLiteral("b")));
    EXPECT_TRUE(ui.simCancelar(QStringLiteral("c")));
    EXPECT_FALSE(ui.simCancelar(QStringLiteral("d")));
    EXPECT_TRUE(ui.okCancelar(QStringLiteral("e")));
    // Indexes 0, 2 and 4 are the first question of each kind; 1 and 3 repeat the kinds of 0 and 2.
    const auto &r = dialogos.requests();
    EXPECT_EQ(r[0].buttons, Button::Yes | Button::No);
    EXPECT_EQ(r[2].buttons, Button::Yes | Button::Cancel);
    EXPECT_EQ(r[4].buttons, Button::Ok | Button::Cancel);
}

TEST(InteracaoJanelas, EntradaMascaradaEEscolhasComORespondedor)
{
    platform::ui::ScriptedDialogs dialogos;
    InteracaoJanelas ui;
    // The three answers go to the password, the folder and the file, in that order; the Cancel in
    // the middle must come back as nullopt.
    dialogos.type(QStringLiteral("1234")).press(Button::Cancel).type(QStringLiteral("/dados/Entr.db"));
    EXPECT_EQ(ui.perguntar(QStringLiteral("Segurança"), QStringLiteral("Senha:"), true), QStringLiteral("1234"));
    EXPECT_TRUE(dialogos.requests()[0].password);
    EXPECT_EQ(ui.escolherPasta(QStringLiteral("Pasta"), QStringLiteral("/dados")), std::nullopt);
    EXPECT_EQ(dialogos.requests()[1].defaultText, QStringLiteral("/dados"));
    EXPECT_EQ(ui.escolherArquivo(QStringLiteral("Localizar"), QStringLiteral("DB Files (*.db)"), QStringLiteral("/dados")),
              QStringLiteral("/dados/Entr.db"));
    // The file choice also arrives as a text request, which shows that the real file dialog was
    // bypassed.
    EXPECT_EQ(dialogos.requests()[2].type, DialogRequest::Type::Input);
}

TEST(InteracaoJanelas, TabelaAndamentoEBarraVaoParaAJanelaPrincipal)
{
    InteracaoJanelas ui;
    QString tabela, barra;
    // The starting values differ from the expected 3 and 10, so a callback that never runs makes
    // the test fail.
    int posicao = -1, maximo = 0;
    ui.aoMostrarTabela = [&](const QString &t) { tabela = t; };
    ui.aoAndamento = [&](int p, int m) { posicao = p; maximo = m; };
    ui.aoBarraDeEstado = [&](const QString &t) { barra = t; };
    ui.mostrarTabela(QStringLiteral("Entr0001.db"));
    ui.andamento(3, 10);
    ui.barraDeEstado(QStringLiteral("Pronto"));
    EXPECT_EQ(tabela, QStringLiteral("Tabela: Entr0001.db"));
    EXPECT_EQ(posicao, 3);
    EXPECT_EQ(maximo, 10);
    EXPECT_EQ(barra, QStringLiteral("Pronto"));
}

TEST(InteracaoJanelas, AmpulhetasAninhadasLigamOCursorUmaVez)
{
    {
        InteracaoJanelas ui;
        ui.ampulheta(true);
        ui.ampulheta(true);
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        // The count goes from 2 to 1, so the cursor must still be on; only the next call takes it
        // to 0.
        ui.ampulheta(false);
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        ui.ampulheta(false);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Left on deliberately: the end of the block destroys ui, and the check after it sees the
        // destructor's restore.
        ui.ampulheta(true);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "a destruição desliga o que ficou ligado";
}

TEST(InteracaoJanelas, AreaDeTransferencia)
{
    InteracaoJanelas ui;
    ui.copiarParaAreaTransferencia(QStringLiteral("O caminho"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("O caminho"));
    // This reads the real keyboard state, so it expects nobody to be holding Shift while the test
    // runs.
    EXPECT_FALSE(ui.shiftPressionado());
}

// A dica de um controle de qualquer janela cobre o painel da janela principal
// enquanto o ponteiro está sobre ele (a do grupo, para o campo sem dica dentro dele);
// ao sair, ou num controle sem dica, o painel volta com o que tinha.
TEST(InteracaoJanelas, DicasDosControlesNaBarraDaJanelaPrincipal)
{
    QMainWindow principal;
    common::EscreverPainelDeEstado(&principal, QStringLiteral("Pronto"));
    // The filter belongs to principal, so it goes away at the end of this test and does not watch
    // the windows of later ones.
    common::MostrarDicasNaBarraDeEstado(&principal);
    QDialog janela;
    auto *fechar = new QLineEdit(&janela);
    fechar->setToolTip(QStringLiteral("Fecha esta tela"));
    auto *grupo = new QGroupBox(&janela);
    grupo->setToolTip(QStringLiteral("Período"));
    auto *data = new QLineEdit(grupo);
    // Neither this field nor its dialog has a tooltip, so the search climbs to the window and ends
    // empty.
    auto *semDica = new QLineEdit(&janela);

    const auto entrar = [](QWidget *w) {
        // The filter looks only at the event type and the target, so the positions are arbitrary.
        // sendEvent delivers at once and passes through the application's filters, with no need to
        // show the windows.
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(w, &e);
    };
    const auto sair = [](QWidget *w) {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(w, &e);
    };
    QStatusBar *barra = principal.statusBar();
    entrar(fechar);
    EXPECT_EQ(barra->currentMessage(), QStringLiteral("Fecha esta tela"));
    sair(fechar);
    EXPECT_EQ(barra->currentMessage(), QString());
    // Reads the label, not the temporary message: the tooltip covered the text without replacing
    // it.
    EXPECT_EQ(common::TextoPainelDeEstado(&principal), QStringLiteral("Pronto"));
    entrar(data);
    EXPECT_EQ(barra->currentMessage(), QStringLiteral("Período"));
    // No Leave is sent for data first, so this covers the case where entering a control without a
    // tooltip removes the previous one.
    entrar(semDica);
    EXPECT_EQ(barra->currentMessage(), QString());
}

} // namespace
