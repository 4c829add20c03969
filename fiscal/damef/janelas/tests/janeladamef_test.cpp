// A janela da DAMEF: o período conferido antes de gerar, a declaração gerada
// mostrada e os CFOPs malformados avisados no fim, a falha sem declaração, e as três
// páginas do formulário: o que se digita nelas vai para as mesmas linhas gravadas,
// não se perde na troca de página e o "Cancelar" volta ao gravado.
#include "fiscal/damef/janelas/janeladamef.h"

#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace fiscal::damef::janelas {
namespace {

using namespace Qt::StringLiterals;

// Runs the window against in-memory services: the closures built by servicos() capture this object
// and read or write its fields, and linhas stands for the stored rows. GoogleTest builds a new
// object for each TEST_F, so the logs and linhas start empty there. A window has to be destroyed
// before the object whose closures it holds.
class JanelaDamefTest : public testing::Test {
protected:
    // Gives a new set of services on each call, but they share the same linhas and logs. The
    // accounts are copied from contasA during the call, so a test that changes contasA has to do
    // it before asking for the services.
    ServicosDamef servicos()
    {
        ServicosDamef s;
        s.empresa = {QStringLiteral("0001"), QStringLiteral("Padaria São João Ltda."),
                     QStringLiteral("12.345.678/0001-95"), QStringLiteral("0620012345678")};
        s.exercicio = 2026;
        s.configuracao = {QStringLiteral("C"), contasA, QDate(2026, 1, 1), QDate(2026, 12, 31)};
        s.gerar = [this](const QDate &de, const QDate &ate,
                         const AndamentoDamef &andamento) -> platform::Result<DeclaracaoDamef> {
            // The period is logged before anything can fail, so an empty periodos means that gerar
            // was not called at all, not that it was called and failed.
            periodos << de.toString(u"dd/MM/yyyy") + u'-' + ate.toString(u"dd/MM/yyyy");
            if (duranteGeracao)
                duranteGeracao(andamento);
            // The failure returns before linhas is touched, which keeps the contract of
            // ServicosDamef::gerar: a failed generation leaves the rows as they were.
            if (falhar)
                return platform::makeError(QStringLiteral("Tabela não encontrada."), QStringLiteral("ENTR0001.DB"));
            LinhaLivroDamef l{QStringLiteral("1102"), Currency::fromUnits(100)};
            // A CFOP of three digits and no value: it adds nothing to the totals and makes
            // GerarDamef report the line that the window has to show in its final message.
            LinhaLivroDamef ruim{QStringLiteral("110")};
            // como o serviço de verdade, a geração grava as linhas do período
            return linhas[{de, ate}] = GerarDamef({l, ruim}, {}, {}, {});
        };
        // Both ends of the period form the key. A declaration stored for January is therefore not
        // found when the whole year is asked for, although both start on the same day.
        s.ler = [this](const QDate &de, const QDate &ate) -> platform::Result<std::optional<DeclaracaoDamef>> {
            const auto l = linhas.find({de, ate});
            return l == linhas.end() ? std::nullopt : std::optional(l->second);
        };
        // Logs the save and also replaces the stored rows, so a later ler returns what was saved.
        // The log keeps just the start date, while linhas keeps the full period.
        s.gravar = [this](const QDate &de, const QDate &ate, const DeclaracaoDamef &d) -> platform::Status {
            gravadas.push_back({de, d});
            linhas[{de, ate}] = d;
            return {};
        };
        // The map orders its keys by start date and then by end date. With 01/01 to 31/01, 01/01
        // to 31/12 and 01/02 to 28/02 stored, the list is January, the year, February, and the
        // navigation test relies on that order.
        s.periodos = [this]() -> platform::Result<QList<std::pair<QDate, QDate>>> {
            QList<std::pair<QDate, QDate>> r;
            for (const auto &l : linhas)
                r << l.first;
            return r;
        };
        // Erasing a key that is not in the map does nothing, and the result is still success. The
        // start date is logged either way, so excluidos counts requests rather than rows removed.
        s.excluir = [this](const QDate &de, const QDate &ate) -> platform::Status {
            excluidos << de;
            linhas.erase({de, ate});
            return {};
        };
        s.gravarConfiguracao = [this](const ConfiguracaoDamef &c) -> platform::Status {
            configuracoes.push_back(c);
            return {};
        };
        // Returns a different account for each source, so the text left in the box tells which
        // search the window asked for.
        s.pesquisarConta = [this](QWidget *, bool caixa) -> std::optional<QString> {
            pesquisas << caixa;
            return caixa ? QStringLiteral("CX10") : QStringLiteral("3.1.1.01");
        };
        // servicos() runs again only when the company is switched, so the call does not recurse
        // while the services are being built. The second company writes to the same logs as the
        // first. Its source, accounts and period all differ from the first company's, which makes
        // any value left over from the first one visible.
        s.trocarEmpresa = [this](QWidget *) -> std::optional<ServicosDamef> {
            ServicosDamef b = servicos();
            b.empresa.codigo = QStringLiteral("0002");
            b.configuracao = {QStringLiteral("X"), QStringList(14, QStringLiteral("9")), QDate(2026, 2, 1),
                              QDate(2026, 2, 28)};
            return b;
        };
        // Keeps the number of pages of each document shown, so the size of the list is also the
        // number of previews opened.
        s.mostrarPrevia = [this](QWidget *, platform::report::Document d) { paginas << d.pageCount(); };
        return s;
    }

    /// Digita `texto` na caixa do campo, como o usuário: a caixa com o foco, o texto
    /// por cima do que estava e o Enter no fim.
    static void digitar(TFrmDamefMG &janela, const QString &tabela, const QString &campo, const QString &texto)
    {
        QLineEdit *caixa = janela.valor(tabela, campo);
        // ASSERT_NE returns from this helper, not from the test that called it. The test goes on
        // after the failure, but the null box is not dereferenced here.
        ASSERT_NE(caixa, nullptr) << campo.toStdString();
        caixa->setFocus();
        // Without the selection the keys would be inserted into the text already there, such as
        // "0,00", instead of replacing it.
        caixa->selectAll();
        QTest::keyClicks(caixa, texto);
        QTest::keyClick(caixa, Qt::Key_Return);
    }
    // Returns a marker with the field name when the page has no box for it, so a comparison fails
    // with a readable text instead of dereferencing null.
    static QString mostrado(const TFrmDamefMG &janela, const QString &tabela, const QString &campo)
    {
        const QLineEdit *caixa = janela.valor(tabela, campo);
        return caixa ? caixa->text() : QStringLiteral("<sem caixa %1>").arg(campo);
    }

    // Fourteen different accounts, "3.1" to "3.14", so that a swapped or shifted position shows up
    // in a comparison. The list is not const because one test replaces it with empty accounts.
    QStringList contasA = [] {
        QStringList r;
        for (int i = 1; i <= 14; ++i)
            r << QStringLiteral("3.%1").arg(i);
        return r;
    }();
    /// As linhas gravadas, por período.
    std::map<std::pair<QDate, QDate>, DeclaracaoDamef> linhas;
    // The same period that servicos() puts in the configuration, so rows stored under this key are
    // the ones the window opens with.
    const std::pair<QDate, QDate> anual{QDate(2026, 1, 1), QDate(2026, 12, 31)};
    QList<QDate> excluidos;
    std::vector<std::pair<QDate, DeclaracaoDamef>> gravadas;
    std::vector<ConfiguracaoDamef> configuracoes;
    QList<bool> pesquisas;
    QList<int> paginas;
    // Answers the dialogs and keeps their texts in order of appearance. The button has to be given
    // with press() before the action that opens the dialog, because a modal dialog holds the call
    // until it is answered.
    platform::ui::ScriptedDialogs dialogos;
    QStringList periodos;
    bool falhar = false;
    /// Roda no meio da geração, com o andamento que a janela deu.
    std::function<void(const AndamentoDamef &)> duranteGeracao;
};

// A refused period gives one message and does not reach the service. The first two cases hold days
// that do not exist. The third holds two valid dates and fails only because 2025 is not the
// exercicio of 2026.
TEST_F(JanelaDamefTest, PeriodoInvalidoNaoGera)
{
    struct Caso {
        const char *de, *ate, *mensagem;
    } casos[] = {
        {"31/02/2026", "31/12/2026", "Data inicial inválida."},
        {"01/01/2026", "32/12/2026", "Data final inválida."},
        {"01/01/2025", "31/12/2025", "Ano da data inicial é diferente do Exercício Atual."},
    };
    for (const Caso &c : casos) {
        // A new window for each case starts again from the configured period, so one case does not
        // inherit the texts of the previous one.
        TFrmDamefMG janela(nullptr, servicos());
        janela.DBEdtDataInicial->setText(QString::fromLatin1(c.de));
        janela.DBEdtDataFinal->setText(QString::fromLatin1(c.ate));
        dialogos.press(platform::ui::Button::Ok);
        EXPECT_FALSE(janela.BttnGerarClick());
        ASSERT_FALSE(dialogos.texts().isEmpty());
        EXPECT_EQ(dialogos.texts().back(), QString::fromUtf8(c.mensagem));
    }
    EXPECT_TRUE(periodos.isEmpty());
}

TEST_F(JanelaDamefTest, GeraMostraEAvisaOsCfopsMalformados)
{
    TFrmDamefMG janela(nullptr, servicos());
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("DAMEF MG"));
    EXPECT_EQ(janela.DBEdtDataInicial->text(), QStringLiteral("01/01/2026"));
    // The configuration ends on 31/12/2026. Changing only the box shows that the generation uses
    // the period on the screen and not the stored one.
    janela.DBEdtDataFinal->setText(QStringLiteral("31/01/2026"));
    dialogos.press(platform::ui::Button::Ok);
    EXPECT_TRUE(janela.BttnGerarClick());
    EXPECT_EQ(periodos, QStringList{QStringLiteral("01/01/2026-31/01/2026")});
    // The conclusion and the rejected lines come in a single message, so one answer is enough for
    // the whole generation.
    ASSERT_EQ(dialogos.texts().size(), 1);
    EXPECT_EQ(dialogos.texts()[0], QStringLiteral("Processo concluído.\n\nLinhas que não entraram na declaração:\n"
                                                  "CFOP inválido no livro de entradas: \"110\""));
    EXPECT_EQ(mostrado(janela, u"DAMEF_E"_s, u"IntVlrContabil_Compras"_s), QStringLiteral("100,00"));
    EXPECT_EQ(mostrado(janela, u"DAMEF_E"_s, u"GeralVlrContabil_Total"_s), QStringLiteral("100,00"));
    EXPECT_EQ(mostrado(janela, u"DAMEF_T"_s, u"OP_E_VlrContabil"_s), QStringLiteral("100,00"));
    // The figure is outgoing minus incoming: no sales and 100,00 of purchases give 0 - 100 =
    // -100,00. A negative result is kept and shown with its sign.
    EXPECT_EQ(mostrado(janela, u"DAMEF_T"_s, u"VAF_VAF"_s), QStringLiteral("-100,00"));
    // cada página identifica a linha: empresa e período gerado
    for (const QList<QLineEdit *> &campos : janela.Identificacao) {
        // The size is asserted before indexing, because position 5, the end date, would be out of
        // range in a shorter list.
        ASSERT_EQ(campos.size(), 6);
        EXPECT_EQ(campos[0]->text(), QStringLiteral("0001"));
        EXPECT_EQ(campos[5]->text(), QStringLiteral("31/01/2026"));
    }
}

// A barra de andamento anda enquanto os livros são lidos: o total das linhas como
// máximo, uma posição a cada linha, e a janela se redesenha no meio (um evento
// pendente é atendido antes do fim).
TEST_F(JanelaDamefTest, BarraAndaEnquantoGera)
{
    TFrmDamefMG janela(nullptr, servicos());
    janela.show();
    janela.activateWindow();
    // A keyboard shortcut and the typing below need the window to be active, and activation is
    // asynchronous on the platform, so the test waits for it before sending keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    janela.PageControl1->setCurrentIndex(0);
    janela.DBEdtDataFinal->setFocus();
    janela.DBEdtDataFinal->selectAll();
    // The digits are typed without separators, and the period received by gerar is 31/03/2026: the
    // box puts the slashes in place.
    QTest::keyClicks(janela.DBEdtDataFinal, QStringLiteral("31032026"));
    std::vector<std::pair<int, int>> barra;   // máximo e posição a cada linha lida
    int atendidos = 0;
    // The lambda holds references to locals of this test. That is valid because the generation
    // that runs it begins and ends inside the test body.
    duranteGeracao = [&](const AndamentoDamef &andamento) {
        ASSERT_TRUE(andamento);
        // A first call with position zero gives the bar its maximum before any line counts, which
        // is the pair {3, 0} in the expected list.
        andamento(0, 3);
        barra.push_back({janela.ProgressBar1->maximum(), janela.ProgressBar1->value()});
        for (int i = 1; i <= 3; ++i) {
            // A zero-delay timer fires only when events are processed. Its counter therefore grows
            // when the progress callback lets pending events run, which is also what lets the
            // window repaint.
            QTimer::singleShot(0, &janela, [&atendidos] { ++atendidos; });
            andamento(i, 3);
            barra.push_back({janela.ProgressBar1->maximum(), janela.ProgressBar1->value()});
        }
    };
    dialogos.press(platform::ui::Button::Ok);  // "Processo concluído."
    // "&Gerar Período": o atalho do botão clica depois de um instante.
    windowtest::pressKey(&janela, Qt::Key_G);
    // If the period was refused or the shortcut did not arrive, the list differs and the dialog
    // texts are printed with the failure. ASSERT stops here because the checks below depend on the
    // generation having run.
    ASSERT_EQ(periodos, QStringList{QStringLiteral("01/01/2026-31/03/2026")}) << dialogos.texts().join(u'|').toStdString();
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas inside them would split the macro's arguments.
    EXPECT_EQ(barra, (std::vector<std::pair<int, int>>{{3, 0}, {3, 1}, {3, 2}, {3, 3}}));
    EXPECT_EQ(atendidos, 3);
    EXPECT_EQ(janela.ProgressBar1->value(), 3);
    EXPECT_EQ(mostrado(janela, u"DAMEF_E"_s, u"IntVlrContabil_Compras"_s), QStringLiteral("100,00"));
    janela.reject();
}

// An error from the service ends in one dialog and a false result, with no second message
// announcing that the process finished.
TEST_F(JanelaDamefTest, FalhaMostraOErroSemDeclaracao)
{
    falhar = true;
    TFrmDamefMG janela(nullptr, servicos());
    dialogos.press(platform::ui::Button::Ok);
    EXPECT_FALSE(janela.BttnGerarClick());
    ASSERT_EQ(dialogos.texts().size(), 1);
    EXPECT_TRUE(dialogos.texts()[0].contains(QStringLiteral("Tabela não encontrada."))) << dialogos.texts()[0].toStdString();
    // a declaração mostrada continua a gravada (aqui, nenhuma: zeros)
    EXPECT_EQ(mostrado(janela, u"DAMEF_E"_s, u"IntVlrContabil_Compras"_s), QStringLiteral("0,00"));
}

// Pasting is refused in two states that the window treats alike: nothing was copied, or what was
// copied holds fourteen empty accounts. Accepting the second one would wipe the accounts of the
// destination company.
TEST_F(JanelaDamefTest, ColarSemNadaCopiadoOuCopiaVaziaRecusa)
{
    for (bool copiarVazia : {false, true}) {
        // This must come before servicos(), which copies the accounts into the configuration
        // handed to the window.
        contasA = QStringList(14, QString());
        TFrmDamefMG janela(nullptr, servicos());
        if (copiarVazia) {
            // Copying shows its own message even when the accounts are empty, so this pass needs
            // one answer for the copy and another for the refusal.
            dialogos.press(platform::ui::Button::Ok);
            janela.BttnCopiarConfiguracaoClick();
        }
        dialogos.press(platform::ui::Button::Ok);
        EXPECT_FALSE(janela.BttnColarConfiguracaoClick());
        EXPECT_EQ(dialogos.texts().back(), QStringLiteral("Primeiramente, copie a configuração de outra empresa."));
    }
}

// The copied accounts live in the window and survive the change of company. Pasting brings the
// accounts but not the source: the destination keeps its "X" although the copy came from a company
// with "C".
TEST_F(JanelaDamefTest, ConfiguracaoCopiadaPassaParaOutraEmpresaSemAFonte)
{
    TFrmDamefMG janela(nullptr, servicos());
    // Copiar duas vezes fica com a segunda cópia.
    dialogos.press(platform::ui::Button::Ok);
    janela.BttnCopiarConfiguracaoClick();
    // Text set by code does not count here as a pending edit. The switch of company saves nothing
    // for the first company, and the single configuration saved at the end belongs to the second.
    janela.DBEdtContas[0]->setText(QStringLiteral("3.1.9"));
    dialogos.press(platform::ui::Button::Ok);
    janela.BttnCopiarConfiguracaoClick();
    EXPECT_EQ(dialogos.texts().back(), QStringLiteral("O sistema irá copiar esta configuração para a memória."));

    ASSERT_TRUE(janela.SpeedButton2Click());
    EXPECT_EQ(janela.DBEdtCodigo->text(), QStringLiteral("0002"));
    EXPECT_EQ(janela.DBEdtContas[5]->text(), QStringLiteral("9"));
    EXPECT_EQ(janela.DBEdtDataInicial->text(), QStringLiteral("01/02/2026"));

    // Cancelling the confirmation leaves the destination accounts at "9" and keeps the copy, so
    // the next attempt can paste without copying again.
    dialogos.press(platform::ui::Button::Cancel);
    EXPECT_FALSE(janela.BttnColarConfiguracaoClick());
    EXPECT_EQ(janela.DBEdtContas[0]->text(), QStringLiteral("9"));

    dialogos.press(platform::ui::Button::Yes);
    EXPECT_TRUE(janela.BttnColarConfiguracaoClick());
    // The confirmation lists the accounts about to be pasted. The first one reads 3.1.9, the value
    // of the second copy, and not the 3.1 of the first.
    EXPECT_TRUE(dialogos.texts().back().contains(QStringLiteral("Configuração:\r\rPro-Labore: 3.1.9\r")));
    // Pasting only changes the screen and marks the configuration as pending. Closing the window
    // is what writes it, which gives exactly one save.
    janela.reject();
    ASSERT_EQ(configuracoes.size(), 1u);
    QStringList esperadas = contasA;
    esperadas[0] = QStringLiteral("3.1.9");
    EXPECT_EQ(configuracoes[0].contas, esperadas);
    EXPECT_EQ(configuracoes[0].contabCaixa, QStringLiteral("X"));
}

// The search acts on the account box that has the focus and does nothing in another box. The radio
// button chosen at that moment decides where it looks, so the same window can ask for both sources
// in turn.
TEST_F(JanelaDamefTest, PesquisaF2PelaFonteSoNasContas)
{
    TFrmDamefMG janela(nullptr, servicos());
    janela.DBEdtDataInicial->setFocus();
    janela.PesquisaCampoClick();
    EXPECT_TRUE(pesquisas.isEmpty());

    janela.DBEdtContas[3]->setFocus();
    janela.PesquisaCampoClick();
    EXPECT_EQ(janela.DBEdtContas[3]->text(), QStringLiteral("3.1.1.01"));
    janela.RadioCaixa->setChecked(true);
    janela.DBEdtContas[8]->setFocus();
    janela.PesquisaCampoClick();
    EXPECT_EQ(janela.DBEdtContas[8]->text(), QStringLiteral("CX10"));
    // false is the search with the accounting source and true the one after RadioCaixa was
    // checked. The focus on the date box left no entry.
    EXPECT_EQ(pesquisas, (QList<bool>{false, true}));
    janela.reject();
    ASSERT_EQ(configuracoes.size(), 1u);
    EXPECT_EQ(configuracoes[0].contabCaixa, QStringLiteral("X"));
    EXPECT_EQ(configuracoes[0].contas[8], QStringLiteral("CX10"));
}

// An invalid text is answered with a message and the box returns to the last good value, with the
// declaration untouched. A valid one is rounded to cents before it is kept.
TEST_F(JanelaDamefTest, ValorDigitadoGravadoEValorInvalidoRecusado)
{
    TFrmDamefMG janela(nullptr, servicos());
    janela.show();
    const QString ativo = QStringLiteral("Entr_Ativo");
    dialogos.press(platform::ui::Button::Ok);
    digitar(janela, u"DAMEF_T"_s, ativo, QStringLiteral("12x"));
    EXPECT_EQ(dialogos.texts().back(), QStringLiteral("'12x' não é um valor válido."));
    EXPECT_EQ(mostrado(janela, u"DAMEF_T"_s, ativo), QStringLiteral("0,00"));
    EXPECT_EQ(janela.declaracao().totais.at(ativo), Currency());
    // The dot groups thousands and the comma marks decimals. The third decimal is rounded, so
    // 1500,255 becomes 1.500,26.
    digitar(janela, u"DAMEF_T"_s, ativo, QStringLiteral("1.500,255"));
    EXPECT_EQ(mostrado(janela, u"DAMEF_T"_s, ativo), QStringLiteral("1.500,26"));
    janela.BttnSalvar->click();
    ASSERT_EQ(gravadas.size(), 1u);
    EXPECT_EQ(gravadas[0].first, QDate(2026, 1, 1));
    // The saved value is the rounded one too, so what is stored matches what the box shows.
    EXPECT_EQ(gravadas[0].second.totais.at(ativo), Currency::fromDouble(1500.26));
    // gravado à mão, sem recalcular: o total só muda na impressão
    EXPECT_EQ(gravadas[0].second.totais.at(QStringLiteral("Entr_Total")), Currency());
    // The save already cleared the pending mark, so closing does not write the same rows a second
    // time.
    janela.reject();
    EXPECT_EQ(gravadas.size(), 1u);
}

// Printing works without a previous generation: the value typed goes through the recalculation,
// the rows are saved and then the sheets are shown. The 40,00 typed in one field reaches both
// Said_Total and Excl_Said.
TEST_F(JanelaDamefTest, ImprimirSemGeracaoGravaAsLinhasRecalculadasEMostraTresFolhas)
{
    TFrmDamefMG janela(nullptr, servicos());
    janela.show();
    digitar(janela, u"DAMEF_T"_s, u"Said_Outras"_s, QStringLiteral("40,00"));
    EXPECT_TRUE(janela.BttnImprimirClick());
    ASSERT_EQ(gravadas.size(), 1u);
    EXPECT_EQ(gravadas[0].second.totais.at(QStringLiteral("Said_Total")), Currency::fromUnits(40));
    EXPECT_EQ(gravadas[0].second.totais.at(QStringLiteral("Excl_Said")), Currency::fromUnits(40));
    EXPECT_EQ(paginas, QList<int>{3});
    // a página mostra os totais recalculados
    EXPECT_EQ(mostrado(janela, u"DAMEF_T"_s, u"Excl_Said"_s), QStringLiteral("40,00"));
}

// Walks the same field lists that define the rows and requires one editable box for each field, on
// the page of its table. A field added to a list without a box fails here.
TEST_F(JanelaDamefTest, PaginasTemUmaCaixaPorCampoDasTresLinhas)
{
    TFrmDamefMG janela(nullptr, servicos());
    ASSERT_EQ(janela.PaginasDamef->count(), 3);
    EXPECT_EQ(janela.PaginasDamef->tabText(0), QStringLiteral("Entradas"));
    EXPECT_EQ(janela.PaginasDamef->tabText(1), QStringLiteral("Saídas"));
    EXPECT_EQ(janela.PaginasDamef->tabText(2), QStringLiteral("Detalhes"));
    EXPECT_EQ(janela.PaginasDamef->tabPosition(), QTabWidget::South);
    const struct {
        const char *tabela;
        QStringList campos;
        int pagina;
    } tabelas[] = {{"DAMEF_E", CamposMovimentoDamef(false), 0},
                   {"DAMEF_S", CamposMovimentoDamef(true), 1},
                   {"DAMEF_T", CamposTotaisDamef(), 2}};
    int caixas = 0;
    for (const auto &t : tabelas) {
        for (const QString &campo : t.campos) {
            QLineEdit *caixa = janela.valor(QString::fromLatin1(t.tabela), campo);
            // This name is in a field list but has no box on the page, so valor() has to return
            // null for it and it stays out of the count.
            if (campo == u"DO_Espaco") {
                EXPECT_EQ(caixa, nullptr);
                continue;
            }
            ASSERT_NE(caixa, nullptr) << t.tabela << "." << campo.toStdString();
            EXPECT_FALSE(caixa->isReadOnly()) << campo.toStdString();
            // Entries and exits share field names, so finding a box is not enough: it must sit on
            // the page of its own table.
            EXPECT_TRUE(janela.PaginasDamef->widget(t.pagina)->isAncestorOf(caixa)) << campo.toStdString();
            ++caixas;
        }
    }
    EXPECT_EQ(caixas, 100 + 100 + 65);
    // as transferências do exterior ficam na página, para serem digitadas
    EXPECT_NE(janela.valor(u"DAMEF_S"_s, u"ExtVlrOutras_Transf"_s), nullptr);
    for (const QList<QLineEdit *> &campos : janela.Identificacao)
        for (const QLineEdit *c : campos)
            EXPECT_TRUE(c->isReadOnly());
    EXPECT_EQ(janela.Identificacao.size(), 3);
    // The first index is the page and the second the field: position 1 is the company name and
    // position 4 the start date.
    EXPECT_EQ(janela.Identificacao[2][1]->text(), QStringLiteral("Padaria São João Ltda."));
    EXPECT_EQ(janela.Identificacao[1][4]->text(), QStringLiteral("01/01/2026"));
}

TEST_F(JanelaDamefTest, DigitadoNasTresPaginasVaiParaAsMesmasLinhasSemPerderNaTroca)
{
    // Linhas já gravadas do período: o que não se digita fica como estava.
    DeclaracaoDamef antes = GerarDamef({{QStringLiteral("1102"), Currency::fromUnits(300)}},
                                       {{QStringLiteral("5102"), Currency::fromUnits(900)}}, {}, {});
    antes.totais[QStringLiteral("OP_S_Autuacoes")] = Currency::fromUnits(5);
    linhas[anual] = antes;
    TFrmDamefMG janela(nullptr, servicos());
    janela.show();
    janela.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(mostrado(janela, u"DAMEF_S"_s, u"IntVlrContabil_Vendas"_s), QStringLiteral("900,00"));

    janela.PaginasDamef->setCurrentIndex(0);
    digitar(janela, u"DAMEF_E"_s, u"ExtVlrContabil_Transf"_s, QStringLiteral("250"));
    janela.PaginasDamef->setCurrentIndex(1);
    digitar(janela, u"DAMEF_S"_s, u"ExtVlrContabil_Transf"_s, QStringLiteral("70,5"));
    janela.PaginasDamef->setCurrentIndex(2);
    digitar(janela, u"DAMEF_T"_s, u"OP_E_Autuacoes"_s, QStringLiteral("12,34"));
    // o mesmo nome de campo em entradas e em saídas: cada caixa na sua linha
    janela.PaginasDamef->setCurrentIndex(0);
    EXPECT_EQ(mostrado(janela, u"DAMEF_E"_s, u"ExtVlrContabil_Transf"_s), QStringLiteral("250,00"));
    EXPECT_EQ(mostrado(janela, u"DAMEF_S"_s, u"ExtVlrContabil_Transf"_s), QStringLiteral("70,50"));
    // Changing pages keeps the typed values in the window's declaration but writes nothing to the
    // service.
    EXPECT_TRUE(gravadas.empty());

    janela.BttnSalvar->click();
    ASSERT_EQ(gravadas.size(), 1u);
    EXPECT_EQ(gravadas[0].first, QDate(2026, 1, 1));
    // The expected rows are the old ones with three values replaced. Comparing the full text also
    // proves that saving by hand changes no other field, the totals included.
    DeclaracaoDamef esperada = antes;
    esperada.entradas[QStringLiteral("ExtVlrContabil_Transf")] = Currency::fromUnits(250);
    esperada.saidas[QStringLiteral("ExtVlrContabil_Transf")] = Currency::fromDouble(70.5);
    esperada.totais[QStringLiteral("OP_E_Autuacoes")] = Currency::fromDouble(12.34);
    EXPECT_EQ(TextoDamef(gravadas[0].second), TextoDamef(esperada));
    EXPECT_FALSE(janela.BttnSalvar->isEnabled());

    // A impressão recalcula os totais com as transferências digitadas e as páginas
    // mostram o recalculado; as autuações digitadas ficam.
    EXPECT_TRUE(janela.BttnImprimirClick());
    ASSERT_EQ(gravadas.size(), 2u);
    // The reference points into a vector and would dangle if another save made it grow, so no
    // action that saves may come between this line and its last use.
    const DeclaracaoDamef &impressa = gravadas[1].second;
    EXPECT_EQ(impressa.entradas.at(QStringLiteral("ExtVlrContabil_Total")), Currency::fromUnits(250));
    EXPECT_EQ(impressa.entradas.at(QStringLiteral("GeralVlrContabil_Total")), Currency::fromUnits(550));
    // Exits are 900 + 70,50 = 970,50 and entries are 300 + 250 = 550, so the result is 420,50. The
    // two typed transfers enter the totals only through this recalculation.
    EXPECT_EQ(impressa.totais.at(QStringLiteral("VAF_VAF")), Currency::fromDouble(970.5 - 550));
    EXPECT_EQ(impressa.totais.at(QStringLiteral("OP_E_Autuacoes")), Currency::fromDouble(12.34));
    EXPECT_EQ(impressa.totais.at(QStringLiteral("OP_S_Autuacoes")), Currency::fromUnits(5));
    EXPECT_EQ(mostrado(janela, u"DAMEF_E"_s, u"GeralVlrContabil_Total"_s), QStringLiteral("550,00"));
    EXPECT_EQ(mostrado(janela, u"DAMEF_T"_s, u"VAF_VAF"_s), QStringLiteral("420,50"));
}

// Cancelling asks first and then brings back the stored rows for every page at once. The two
// values typed here belong to different tables to show that both are undone.
TEST_F(JanelaDamefTest, CancelarVoltaAsLinhasGravadas)
{
    DeclaracaoDamef antes = DeclaracaoZerada();
    antes.totais[QStringLiteral("Entr_ParcelaIPI")] = Currency::fromUnits(8);
    linhas[anual] = antes;
    TFrmDamefMG janela(nullptr, servicos());
    janela.show();
    digitar(janela, u"DAMEF_T"_s, u"Entr_ParcelaIPI"_s, QStringLiteral("99"));
    digitar(janela, u"DAMEF_E"_s, u"IntVlrIcms_Dev"_s, QStringLiteral("3"));
    ASSERT_TRUE(janela.BttnCancelar->isEnabled());

    // "Não" à pergunta: nada é desfeito
    dialogos.press(platform::ui::Button::No);
    janela.BttnCancelar->click();
    EXPECT_EQ(dialogos.texts().back(), QStringLiteral("Deseja cancelar as últimas alterações ?"));
    EXPECT_EQ(mostrado(janela, u"DAMEF_T"_s, u"Entr_ParcelaIPI"_s), QStringLiteral("99,00"));

    dialogos.press(platform::ui::Button::Yes);
    janela.BttnCancelar->click();
    EXPECT_EQ(mostrado(janela, u"DAMEF_T"_s, u"Entr_ParcelaIPI"_s), QStringLiteral("8,00"));
    EXPECT_EQ(mostrado(janela, u"DAMEF_E"_s, u"IntVlrIcms_Dev"_s), QStringLiteral("0,00"));
    // Compares the whole declaration and not just the boxes, since a value left in memory would be
    // written by a later save.
    EXPECT_EQ(TextoDamef(janela.declaracao()), TextoDamef(antes));
    EXPECT_FALSE(janela.BttnCancelar->isEnabled());
    // fechar não grava nada: as linhas ficaram como estavam
    janela.reject();
    EXPECT_TRUE(gravadas.empty());
}

// Enter confirms the box and moves on, without pressing a default button as a dialog normally
// would. Esc closes the window but does not discard: QDialog turns it into reject(), which ends in
// done(), and pending values are saved.
TEST_F(JanelaDamefTest, EnterPassaACaixaSeguinteSemGerarEEscGravaODigitado)
{
    TFrmDamefMG janela(nullptr, servicos());
    janela.show();
    janela.activateWindow();
    janela.PageControl1->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    digitar(janela, u"DAMEF_E"_s, u"IntVlrContabil_Compras"_s, QStringLiteral("10"));
    // Enter não aperta botão nenhum (nem "&Gerar Período") e leva à caixa seguinte
    EXPECT_TRUE(periodos.isEmpty());
    EXPECT_TRUE(dialogos.texts().isEmpty());
    EXPECT_EQ(janela.focusWidget(), janela.valor(u"DAMEF_E"_s, u"IntVlrBCIcms_Compras"_s));

    // Um valor ainda na caixa (sem Enter nem Tab) entra quando a janela fecha com Esc.
    QLineEdit *caixa = janela.valor(u"DAMEF_E"_s, u"IntVlrBCIcms_Compras"_s);
    caixa->selectAll();
    QTest::keyClicks(caixa, QStringLiteral("7,25"));
    QTest::keyClick(caixa, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
    // Both values arrive in a single save: the one confirmed with Enter and the one still being
    // typed when the window closed.
    ASSERT_EQ(gravadas.size(), 1u);
    EXPECT_EQ(gravadas[0].second.entradas.at(QStringLiteral("IntVlrContabil_Compras")), Currency::fromUnits(10));
    EXPECT_EQ(gravadas[0].second.entradas.at(QStringLiteral("IntVlrBCIcms_Compras")), Currency::fromDouble(7.25));
}

TEST_F(JanelaDamefTest, NavegadorPassaPelosPeriodosGravadosPerguntaAntesDeDeixarOdigitadoEExclui)
{
    using Acao = platform::ui::Navigator::Action;
    const QDate jan1(2026, 1, 1), jan31(2026, 1, 31), fev1(2026, 2, 1), fev28(2026, 2, 28);
    const QString compras = QStringLiteral("IntVlrContabil_Compras");
    // Builds zeroed rows with a single amount. The values 10, 20 and 30 differ, so the amount on
    // the screen identifies which period is being shown.
    auto com = [&](int valor) {
        DeclaracaoDamef d = DeclaracaoZerada();
        d.entradas[compras] = Currency::fromUnits(valor);
        return d;
    };
    linhas[{jan1, jan31}] = com(10);
    linhas[{fev1, fev28}] = com(20);
    linhas[anual] = com(30);
    TFrmDamefMG janela(nullptr, servicos());
    janela.show();
    // abre no período das opções; em ordem: janeiro, o ano, fevereiro
    EXPECT_EQ(mostrado(janela, u"DAMEF_E"_s, compras), QStringLiteral("30,00"));
    EXPECT_TRUE(janela.BttnAnterior->isEnabled());
    EXPECT_TRUE(janela.BttnProximo->isEnabled());
    ASSERT_TRUE(janela.mover(Acao::Next));
    EXPECT_EQ(janela.periodoMostrado(), std::pair(fev1, fev28));
    EXPECT_EQ(mostrado(janela, u"DAMEF_E"_s, compras), QStringLiteral("20,00"));
    EXPECT_EQ(janela.Identificacao[0][4]->text(), QStringLiteral("01/02/2026"));
    EXPECT_FALSE(janela.BttnProximo->isEnabled());
    EXPECT_FALSE(janela.BttnUltimo->isEnabled());

    // Com um valor digitado, sair pergunta se grava: "Não" fica, "Sim" grava e passa.
    digitar(janela, u"DAMEF_E"_s, compras, QStringLiteral("25"));
    // Here "No" means staying: the move is refused and the 25,00 remains in the box, still
    // unsaved. It does not discard the value and go on.
    dialogos.press(platform::ui::Button::No);
    EXPECT_FALSE(janela.mover(Acao::First));
    EXPECT_EQ(dialogos.texts().back(), QStringLiteral("Confirma a gravação destes dados ?"));
    EXPECT_EQ(mostrado(janela, u"DAMEF_E"_s, compras), QStringLiteral("25,00"));
    EXPECT_TRUE(gravadas.empty());
    dialogos.press(platform::ui::Button::Yes);
    ASSERT_TRUE(janela.mover(Acao::First));
    ASSERT_EQ(gravadas.size(), 1u);
    // The save goes to the period being left, February, and not to the destination. Saving after
    // the change of period would put the 25 in the January rows.
    EXPECT_EQ(gravadas[0].first, fev1);
    // The outer parentheses keep the comma between the two dates from splitting the macro's
    // arguments.
    EXPECT_EQ((linhas[{fev1, fev28}].entradas.at(compras)), Currency::fromUnits(25));
    EXPECT_EQ(mostrado(janela, u"DAMEF_E"_s, compras), QStringLiteral("10,00"));
    EXPECT_FALSE(janela.BttnAnterior->isEnabled());

    // Excluir pergunta; "Sim" tira as linhas de janeiro e mostra o período seguinte.
    dialogos.press(platform::ui::Button::No);
    EXPECT_FALSE(janela.excluirPeriodo());
    EXPECT_EQ(dialogos.texts().back(), QStringLiteral("Confirma a exclusão destes dados ?"));
    EXPECT_TRUE(excluidos.isEmpty());
    dialogos.press(platform::ui::Button::Yes);
    ASSERT_TRUE(janela.excluirPeriodo());
    EXPECT_EQ(excluidos, QList<QDate>{jan1});
    EXPECT_EQ(linhas.size(), 2u);
    // With January gone, the year takes its place as the first period, so the buttons towards the
    // start are disabled and the one for the last period stays enabled.
    EXPECT_EQ(janela.periodoMostrado(), anual);
    EXPECT_EQ(mostrado(janela, u"DAMEF_E"_s, compras), QStringLiteral("30,00"));
    EXPECT_FALSE(janela.BttnPrimeiro->isEnabled());
    EXPECT_TRUE(janela.BttnUltimo->isEnabled());
    janela.reject();
    // The only save is still the February one: deleting a period and closing the window write no
    // rows, so the deleted period does not come back.
    EXPECT_EQ(gravadas.size(), 1u);
}

TEST_F(JanelaDamefTest, SemDeclaracaoGravadaNadaAExcluirNemAonde)
{
    TFrmDamefMG janela(nullptr, servicos());
    for (QToolButton *b : {janela.BttnPrimeiro, janela.BttnAnterior, janela.BttnProximo, janela.BttnUltimo,
                           janela.BttnExcluir})
        EXPECT_FALSE(b->isEnabled());
    // With no stored rows the method returns before asking, so no answer is prepared and no dialog
    // text is expected.
    EXPECT_FALSE(janela.excluirPeriodo());
    EXPECT_TRUE(dialogos.texts().isEmpty());
    // gerar cria as linhas do período: passa a haver o que excluir
    janela.DBEdtDataFinal->setText(QStringLiteral("31/01/2026"));
    dialogos.press(platform::ui::Button::Ok);
    ASSERT_TRUE(janela.BttnGerarClick());
    EXPECT_TRUE(janela.BttnExcluir->isEnabled());
    // The period just generated is the only one stored, and therefore already the first: there is
    // something to delete but nowhere to go.
    EXPECT_FALSE(janela.BttnPrimeiro->isEnabled());
}

// Without a period there is no key to save under, so the boxes are read-only. Opening the
// declaration page with valid dates in the options loads that period and releases the boxes.
TEST_F(JanelaDamefTest, SemPeriodoNadaSeDigitaEAPaginaPassaAoPeriodoDasOpcoes)
{
    // A empresa sem período na configuração: não há linha onde gravar o digitado.
    DeclaracaoDamef marco = DeclaracaoZerada();
    marco.totais[QStringLiteral("VAF_OutrasEntradas")] = Currency::fromUnits(3);
    linhas[{QDate(2026, 3, 1), QDate(2026, 3, 31)}] = marco;
    ServicosDamef s = servicos();
    // A default QDate is null, which represents a company whose configuration has no period. The
    // stored March rows must not be opened in its place.
    s.configuracao.inicial = s.configuracao.final = QDate();
    TFrmDamefMG janela(nullptr, std::move(s));
    janela.show();
    QLineEdit *outras = janela.valor(u"DAMEF_T"_s, u"VAF_OutrasEntradas"_s);
    ASSERT_NE(outras, nullptr);
    EXPECT_TRUE(outras->isReadOnly());

    janela.DBEdtDataInicial->setText(QStringLiteral("01/03/2026"));
    janela.DBEdtDataFinal->setText(QStringLiteral("31/03/2026"));
    // The change of page is what makes the window read the dates typed in the options; setting the
    // texts alone does not load the declaration.
    janela.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(janela.periodoMostrado(), std::pair(QDate(2026, 3, 1), QDate(2026, 3, 31)));
    EXPECT_FALSE(outras->isReadOnly());
    EXPECT_EQ(outras->text(), QStringLiteral("3,00"));
    digitar(janela, u"DAMEF_T"_s, u"VAF_OutrasEntradas"_s, QStringLiteral("4"));
    janela.BttnSalvar->click();
    ASSERT_EQ(gravadas.size(), 1u);
    EXPECT_EQ(gravadas[0].first, QDate(2026, 3, 1));
    EXPECT_EQ(gravadas[0].second.totais.at(QStringLiteral("VAF_OutrasEntradas")), Currency::fromUnits(4));
}

} // namespace
} // namespace fiscal::damef::janelas
