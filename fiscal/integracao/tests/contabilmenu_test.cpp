// A contabilidade pelo menu: cada item abre a sua janela, e um lote lançado pela
// partida dobrada aparece no diário, é conferido pelas ferramentas e desfeito.
#include "programafiscalteste.h"
#include "fiscal/balancos/razao.h"
#include "fiscal/caixa/diarionocaixa.h"
#include "fiscal/cadastros/janelas/dadosimpressao.h"
#include "fiscal/contabil/janelas/desfazlancto.h"
#include "fiscal/contabil/janelas/honorariosjanela.h"
#include "fiscal/contabil/janelas/lancadiario2.h"
#include "fiscal/contabil/janelas/livrodiario.h"
#include "fiscal/contabil/janelas/planocontasjanela.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/ui/tests/testapplication.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace fiscal;
using platform::ui::Button;

// Drives the accounting windows through the menu, with company 0007 holding a small chart of
// accounts. Each test registers a handler with naJanela, triggers a menu action by name, and lets
// the handler work the window and close it with reject; until then the modal window holds the
// action. Windows opened from inside another window get their own handler through whenModalShows,
// registered before the click or key that opens them. Answers to message boxes are queued in
// usuario beforehand, and the texts shown are read back from it, so a failed check can print them.
class ContabilMenuTest : public fiscal::testes::ProgramaFiscalNaEmpresaTeste {
protected:
    void SetUp() override
    {
        ProgramaFiscalNaEmpresaTeste::SetUp();
        if (HasFatalFailure())
            return;
        // Later tests depend on these three accounts: 111.001-6 and 411.001-6 are the two sides of
        // the double entry, and 100.000-7 also exists in the general chart, which affects the
        // count after the copy.
        gravarContas("0007", {{"100.000-7", "ATIVO", 1}, {"111.001-6", "CAIXA"}, {"411.001-6", "VENDAS"}});
    }
};

TEST_F(ContabilMenuTest, CadaItemAbreASuaJanela)
{
    // Pairs each menu action with a class name that labels the failure messages; the check itself
    // is that a window with a title opened and that no text shown contains "disponível".
    const std::pair<const char16_t *, const char *> itens[] = {
        {u"MenuPlanoContasClick", "TPlanoContas"},       {u"MenuPlanoContasEmpresaClick", "TPlanoContas"},
        {u"MenuHistoricosDiarioClick", "THistContab"},   {u"CentrodeCustoGeralClick", "TCentroCusto"},
        {u"MenuCCAgeralClick", "TCriaCodContabAutom"},   {u"MenuCCAempresaClick", "TCriaCodContabAutom"},
        {u"HonorariosClick", "THonorariosContador"},     {u"LivroDiarioClick", "TLancamentosDiario"},
        {u"DesfazerLanctosAutomaticosClick", "TFormDesfazLancto"}};
    for (const auto &[comando, classe] : itens) {
        // Declared inside the loop so that it starts empty for each item: a window title left from
        // the previous item would hide an action that opens nothing.
        QString vista;
        naJanela([&vista](QWidget *w) {
            vista = w->windowTitle();
            static_cast<QDialog *>(w)->reject();
        });
        usuario.clearRequests();
        QAction *a = acao(comando);
        ASSERT_NE(a, nullptr) << classe;
        a->trigger();
        EXPECT_FALSE(vista.isEmpty()) << classe << ": " << usuario.texts().join(u'|').toStdString();
        EXPECT_FALSE(usuario.texts().join(u'|').contains(QStringLiteral("disponível"))) << classe;
    }
}

TEST_F(ContabilMenuTest, HonorariosMostramOValorInteiroNoTamanhoDeAbertura)
{
    // Counts the boxes visited, because the loop below checks nothing when findChildren returns an
    // empty list; the final comparison with 10 catches that.
    int caixas = 0;
    naJanela([&caixas](QWidget *w) {
        for (auto *valor : w->findChildren<platform::ui::DbCurrencyEdit *>()) {
            ++caixas;
            // O texto cabe na área de digitação: "150.000,50" não sai cortado à esquerda.
            const int util = valor->contentsRect().width() - valor->textMargins().left() - valor->textMargins().right() - 8;
            // The text is measured with the box's own font, so the check follows the font in use
            // instead of a fixed pixel width.
            EXPECT_GE(util, valor->fontMetrics().horizontalAdvance(QStringLiteral("150.000,50")));
        }
        static_cast<QDialog *>(w)->reject();
    });
    acao(u"HonorariosClick")->trigger();
    EXPECT_EQ(caixas, 10);
}

TEST_F(ContabilMenuTest, PartidaDobradaNoDiarioEDesfeita)
{
    naJanela([this](QWidget *w) {
        auto *diario = dynamic_cast<janelas::TLancamentosDiario *>(w);
        ASSERT_NE(diario, nullptr) << w->windowTitle().toStdString();
        // Has to be registered before Incluir2 is clicked: the click opens the entry window, and
        // the lines after it run once this handler has closed that window.
        whenModalShows([this](QWidget *r) {
            auto *rapido = dynamic_cast<janelas::TLancaDiario2 *>(r);
            ASSERT_NE(rapido, nullptr);
            rapido->Data()->setText(QStringLiteral("15/03/") + estado.ExercicioAtual);
            rapido->Valor()->setText(QStringLiteral("1500"));
            rapido->Conta(0)->setText(QStringLiteral("111.001-6"));
            rapido->Conta(1)->setText(QStringLiteral("411.001-6"));
            rapido->Historico(0)->setText(QStringLiteral("VENDA A VISTA"));
            // LancarClick reports its success in a message, so the answer must already be queued
            // when it is called.
            usuario.press(Button::Ok);
            ASSERT_TRUE(rapido->LancarClick().ok());
            EXPECT_TRUE(usuario.texts().last().startsWith(QStringLiteral("Lote nº 1 lançado com sucesso.")))
                << usuario.texts().join(u'|').toStdString();
            EXPECT_TRUE(rapido->Valor()->text().isEmpty());
            rapido->reject();
        });
        diario->Incluir2()->click();
        // This is the data module's shared table, not a copy, so it shows the lot just posted. One
        // value of 1500 went to two accounts, which gives total debits of 1500 and the status
        // CORRETO.
        platform::db::Table &lotes = dados->dm2().LotD;
        ASSERT_EQ(lotes.recordCount(), 1);
        ASSERT_TRUE(lotes.first().ok());
        EXPECT_EQ(lotes.field(campos::Situacao_SemAcento).asString(), QStringLiteral("CORRETO"));
        EXPECT_EQ(lotes.field(campos::TotalDebitos).asFloat(), 1500.0);
        // Both answers are for the lot check triggered next: Yes to its question, then Ok to the
        // message with the count.
        usuario.press(Button::Yes).press(Button::Ok);
        diario->itemMenuContabil(QStringLiteral("Confirmar Situação dos Lotes"))->trigger();
        EXPECT_TRUE(usuario.texts().join(u'|').contains(QStringLiteral("Qtde. de lotes CORRETOS: 1")));
        diario->reject();
    });
    acao(u"LivroDiarioClick")->trigger();

    naJanela([this](QWidget *w) {
        auto *desfazer = dynamic_cast<janelas::TFormDesfazLancto *>(w);
        ASSERT_NE(desfazer, nullptr);
        // The lot is dated 15/03, so the range from 01/03 to 31/03 set below contains it; a range
        // without that day would leave the lot in place.
        desfazer->Codigo(QStringLiteral("01"))->setChecked(true);
        desfazer->Inicio()->setText(QStringLiteral("01/03/") + estado.ExercicioAtual);
        desfazer->Termino()->setText(QStringLiteral("31/03/") + estado.ExercicioAtual);
        usuario.press(Button::Yes).press(Button::Ok);
        ASSERT_TRUE(desfazer->DesfazerClick().ok());
        desfazer->reject();
    });
    acao(u"DesfazerLanctosAutomaticosClick")->trigger();
    // Same shared table as above: it held one lot after the entry and must be empty after the
    // undo.
    EXPECT_EQ(dados->dm2().LotD.recordCount(), 0) << usuario.texts().join(u'|').toStdString();
}

// Um escritório novo: o plano geral vem com o programa; no plano da empresa, "&Geral"
// (Alt+G) copia as contas que faltam e deixa as que ela já tinha; o transporte do saldo
// do exercício anterior abre pelo menu da janela.
TEST_F(ContabilMenuTest, PlanoGeralEntregueCopiadoParaAEmpresa)
{
    platform::db::Table geral(&sessao);
    geral.setDatabaseName(dados->pastas().dados);
    geral.setTableName(QStringLiteral("Cont.DB"));
    ASSERT_TRUE(geral.open().ok());
    // Kept because the table is closed before the copy. The company starts with 3 accounts and
    // shares one with the general chart, so it must end with 3 + (gerais - 1); with 200 general
    // accounts that is 202.
    const qint64 gerais = geral.recordCount();
    // A lower bound, not an exact count, so adding accounts to the delivered chart does not break
    // the test.
    ASSERT_GE(gerais, 100);
    EXPECT_TRUE(geral.locate(campos::CodCta, {QStringLiteral("595.000-7")}).valueOr(false));
    // A conta caixa que a integração do diário no caixa propõe é a analítica de caixa do
    // plano entregue, e a faixa do razão em formato caixa pega a ela e ao banco.
    ASSERT_TRUE(geral.locate(campos::CodCta, {caixa::ContaCaixaProposta()}).valueOr(false));
    EXPECT_EQ(geral.field(campos::DescrCta).asString(), QStringLiteral("CAIXA"));
    EXPECT_EQ(geral.field(campos::GrauCta).asFloat(), 5);
    // The loop compares codes as text. That works because account codes have one fixed shape, as
    // in 111.102-3, so text order and numeric order agree.
    const auto [deCaixa, ateCaixa] =
        balancos::FaixaContasCaixa(true, QStringLiteral("0"), QStringLiteral("899.999-9"));
    for (const QString &conta : {caixa::ContaCaixaProposta(), QStringLiteral("111.102-3")}) {
        EXPECT_TRUE(geral.locate(campos::CodCta, {conta}).valueOr(false)) << conta.toStdString();
        EXPECT_TRUE(deCaixa <= conta && conta <= ateCaixa) << conta.toStdString();
    }
    geral.close();
    QString transporte;
    naJanela([&](QWidget *w) {
        auto *plano = dynamic_cast<janelas::TPlanoContas *>(w);
        ASSERT_NE(plano, nullptr) << w->windowTitle().toStdString();
        plano->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(plano, windowtest::waitLimitMs()));
        // Queued before the key is pressed, since the copy starts only after this question is
        // answered.
        usuario.press(Button::Yes);  // "Deseja copiar o plano de contas geral ?"
        windowtest::pressKey(plano->Grade(), Qt::Key_G);
        whenModalShows([&transporte](QWidget *t) {
            transporte = t->windowTitle();
            static_cast<QDialog *>(t)->reject();
        });
        plano->itemPlano(QStringLiteral("Transportar saldo final do exercício anterior"))->trigger();
        plano->reject();
    });
    acao(u"MenuPlanoContasEmpresaClick")->trigger();
    platform::db::Table empresa(&sessao);
    empresa.setDatabaseName(dados->pastas().exercicio);
    empresa.setTableName(QStringLiteral("Cont0007.DB"));
    ASSERT_TRUE(empresa.open().ok());
    // As três contas da empresa ficam; das gerais, entram as que ela não tinha (100.000-7 já estava).
    EXPECT_EQ(empresa.recordCount(), gerais + 2) << usuario.texts().join(u'|').toStdString();
    // 111.101-5 is not one of the fixture's accounts, so finding it proves the copy; 111.001-6 is
    // one, so finding it proves the company's own accounts were kept.
    EXPECT_TRUE(empresa.locate(campos::CodCta, {QStringLiteral("111.101-5")}).valueOr(false));
    EXPECT_TRUE(empresa.locate(campos::CodCta, {QStringLiteral("111.001-6")}).valueOr(false));
    EXPECT_EQ(transporte, QStringLiteral("Transporte do saldo final do exercício anterior"));
}

} // namespace

// Honorários pelo menu: as setas nas opções de impressão escolhem a opção a que levam
// (Recibo, Boleto, Relação), sem sair para as cópias; o boleto escolhido leva o foco à
// "Data Emissão Boleto", de onde o Shift+Tab volta às opções.
TEST_F(ContabilMenuTest, HonorariosSetasEscolhemAOpcao)
{
    QStringList marcadas;
    naJanela([&marcadas](QWidget *w) {
        auto *janela = dynamic_cast<janelas::THonorariosContador *>(w);
        ASSERT_NE(janela, nullptr);
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela, windowtest::waitLimitMs()));
        QRadioButton *recibo = janela->Opcao(janelas::THonorariosContador::TipoImpressao::Recibo);
        // Focus may start on another control, so Tab is repeated until it reaches Recibo. The
        // limit of 60 ends the loop if it never does, and the ASSERT below reports that.
        for (int t = 0; t < 60 && QApplication::focusWidget() != recibo; ++t)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), recibo) << "o Tab chega às opções";
        // Turns the focus into a short text: "Data" for the boleto date, the option's text when an
        // option has it, with "*" added if that option is also checked, or "?" for anywhere else.
        const auto marcada = [janela] {
            if (janela->DataEmissaoBoleto()->hasFocus())
                return QStringLiteral("Data");
            for (auto *r : janela->findChildren<QRadioButton *>())
                if (r->hasFocus())
                    return r->text() + (r->isChecked() ? QStringLiteral("*") : QString());
            return QStringLiteral("?");
        };
        // Starting at Recibo: Down chooses Boleto, which sends the focus to the date (Data);
        // Backtab returns to Boleto*; Down goes to Relação de Honorários*; Right stays there, as
        // it is the last option; Up chooses Boleto again and so lands on Data.
        for (Qt::Key k : {Qt::Key_Down, Qt::Key_Backtab, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up}) {
            QTest::keyClick(QApplication::focusWidget(), k);
            QApplication::processEvents();
            marcadas << marcada();
        }
        janela->reject();
    });
    acao(u"HonorariosClick")->trigger();
    EXPECT_EQ(marcadas.join(u'|'), QStringLiteral("Data|Boleto*|Relação de Honorários*|Relação de Honorários*|Data"));
}

namespace {

// Os campos de mês e de data dos diálogos de período, abertos pelo menu: deixados pelo
// Tab com um valor que não serve, mostram a mensagem de cada um e guardam o foco.
class PeriodoAoSairTest : public ContabilMenuTest {};

TEST_F(PeriodoAoSairTest, MesEDatasErradosGuardamOFoco)
{
    const QString ano = estado.ExercicioAtual;
    struct Caso {
        const char16_t *comando;
        // A function and not a pointer, because the field does not exist until the menu has opened
        // its window. It returns null for a window of another class, and the handler's ASSERT_NE
        // then fails.
        std::function<QLineEdit *(QWidget *)> campo;
        QString digitado;
        QString mensagem;
    };
    const auto mes = [](QWidget *w) -> QLineEdit * {
        auto *d = dynamic_cast<janelas::TDadosImpressao *>(w);
        return d ? d->Mes() : nullptr;
    };
    const auto inicio = [](QWidget *w) -> QLineEdit * {
        auto *d = dynamic_cast<janelas::TFormDesfazLancto *>(w);
        return d ? d->Inicio() : nullptr;
    };
    const auto termino = [](QWidget *w) -> QLineEdit * {
        auto *d = dynamic_cast<janelas::TFormDesfazLancto *>(w);
        return d ? d->Termino() : nullptr;
    };
    // Each value is just outside what is accepted: month 13, a letter as month, 31 February, and
    // day 32. The dates use the current exercise year, so the day alone makes them wrong.
    const Caso casos[] = {
        {u"PlanodeContas1Click", mes, QStringLiteral("13"), QStringLiteral("Mês Inválido.")},
        {u"PlanodeContas1Click", mes, QStringLiteral("x"), QStringLiteral("Mês Inválido.")},
        {u"DesfazerLanctosAutomaticosClick", inicio, QStringLiteral("31/02/") + ano, QStringLiteral("Data Inicial inválida.")},
        {u"DesfazerLanctosAutomaticosClick", termino, QStringLiteral("32/12/") + ano, QStringLiteral("Data Final inválida.")},
    };
    for (const Caso &c : casos) {
        const std::string qual = QString::fromUtf16(c.comando).toStdString() + " " + c.mensagem.toStdString();
        SCOPED_TRACE(qual);
        // Needed between cases: the first two expect the same message, and the text left by the
        // first would satisfy the second.
        usuario.clearRequests();
        bool viu = false, ficou = false;
        naJanela([&](QWidget *w) {
            auto *janela = static_cast<QDialog *>(w);
            QLineEdit *campo = c.campo(w);
            ASSERT_NE(campo, nullptr) << w->metaObject()->className();
            viu = true;
            // Kept in a named local so that it lives until the handler ends, including when an
            // ASSERT below returns early.
            const auto fecha = ativarEFecharAoSair(janela);
            for (int t = 0; t < 30 && QApplication::focusWidget() != campo; ++t) {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : janela, Qt::Key_Tab);
                QApplication::processEvents();
            }
            ASSERT_EQ(QApplication::focusWidget(), campo) << "o Tab chega ao campo";
            // Selects the current content, so the typed text replaces it instead of being added to
            // it.
            QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(campo, c.digitado);
            QTest::keyClick(campo, Qt::Key_Tab);
            QApplication::processEvents();
            // Must be read before reject, because closing the window takes the focus away from the
            // field.
            ficou = QApplication::focusWidget() == campo;
            janela->reject();
        });
        acao(c.comando)->trigger();
        ASSERT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
        EXPECT_TRUE(usuario.texts().contains(c.mensagem)) << usuario.texts().join(u'|').toStdString();
        EXPECT_TRUE(ficou) << "o foco fica no campo";
    }
}

} // namespace

namespace {

// O plano de contas geral pelo menu: "&Geral" fica desabilitado (o plano não copia de
// si mesmo), mas "&Outra Empresa" copia para ele o plano de uma empresa: Alt+O pede o
// exercício.
TEST_F(ContabilMenuTest, PlanoGeralCopiaDeOutraEmpresa)
{
    // The flags start with the opposite of the expected values, so a button that is missing or has
    // another caption fails the test instead of passing unnoticed.
    bool viu = false, geral = true, outra = false;
    usuario.clearRequests();
    naJanela([&](QWidget *w) {
        auto *plano = dynamic_cast<janelas::TPlanoContas *>(w);
        ASSERT_NE(plano, nullptr) << w->metaObject()->className();
        viu = true;
        const auto fecha = ativarEFecharAoSair(plano);
        for (auto *b : plano->findChildren<QPushButton *>()) {
            if (b->text() == u"&Geral")
                geral = b->isEnabled();
            if (b->text() == u"&Outra Empresa")
                outra = b->isEnabled();
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : plano, Qt::Key_O, Qt::AltModifier);
        // O atalho aperta o botão, que clica um instante depois.
        QTest::qWaitFor([this] { return usuario.texts().join(u'|').contains(QStringLiteral("Informe o exercício:")); },
                        2000);
        plano->reject();
    });
    acao(u"MenuPlanoContasClick")->trigger();
    ASSERT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
    EXPECT_FALSE(geral) << "\"&Geral\" desabilitado no plano geral";
    EXPECT_TRUE(outra) << "\"&Outra Empresa\" habilitado no plano geral";
    EXPECT_TRUE(usuario.texts().join(u'|').contains(QStringLiteral("Informe o exercício:")))
        << usuario.texts().join(u'|').toStdString();
}

} // namespace

namespace {

// Plano de contas da empresa pelo menu: "&Recalcular" (Alt+R) pede o mês no diálogo
// dos dados de impressão no modo do mês; o mês escolhido fica na janela principal.
TEST_F(ContabilMenuTest, RecalcularPedeOMesNoDialogoDeImpressao)
{
    bool viu = false, dialogo = false, mesVisivel = false;
    usuario.clearRequests();
    naJanela([&](QWidget *w) {
        auto *plano = dynamic_cast<janelas::TPlanoContas *>(w);
        ASSERT_NE(plano, nullptr) << w->metaObject()->className();
        viu = true;
        const auto fecha = ativarEFecharAoSair(plano);
        whenModalShows<janelas::TDadosImpressao>([&](janelas::TDadosImpressao *d) {
            dialogo = true;
            // Visibility has to be read while the dialog is open; once it closes, isVisible is
            // false for its fields too.
            mesVisivel = d->Mes()->isVisible();
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d, windowtest::waitLimitMs()));
            QTest::keyClick(d->Mes(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(d->Mes(), QStringLiteral("03"));
            QTest::keyClick(d->Mes(), Qt::Key_O, Qt::AltModifier);  // "&OK"
            // Gives Alt+O up to two seconds to close the dialog. If it is still open after that,
            // the reject below closes it, so the test fails on its checks instead of hanging.
            QTest::qWaitFor([d] { return !d->isVisible(); }, 2000);
            if (d->isVisible())
                d->reject();
        });
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : plano, Qt::Key_R, Qt::AltModifier);
        QTest::qWaitFor([&] { return dialogo; }, 2000);
        plano->reject();
    });
    acao(u"MenuPlanoContasEmpresaClick")->trigger();
    ASSERT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
    EXPECT_TRUE(dialogo) << "o diálogo dos dados de impressão";
    EXPECT_TRUE(mesVisivel) << "no modo do mês";
    // The month typed in the dialog must reach the shared state, and the next check makes sure it
    // was not asked for through the plain text question.
    EXPECT_EQ(estado.MesBalancete, QStringLiteral("03"));
    EXPECT_FALSE(usuario.texts().join(u'|').contains(QStringLiteral("Informe o mês (01 a 12):")));
}

} // namespace
