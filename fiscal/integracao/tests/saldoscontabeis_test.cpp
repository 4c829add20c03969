// Os saldos que as ferramentas do plano de contas pedem: o fechamento dos balanços
// numa data, gravado nas colunas do plano da empresa atual.
#include "programafiscalteste.h"
#include "fiscal/cadastros/janelas/dadosimpressao.h"
#include "fiscal/contabil/janelas/planocontasjanela.h"
#include "fiscal/integracao/janelascontabil.h"
#include "platform/ui/tests/testapplication.h"

#include <QLabel>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>

#include <memory>

namespace {

using namespace fiscal;

// Runs the chart-of-accounts calculations against a real company on disk and checks what they
// leave in the tables and on screen. Each test seeds data for company 0007, which SetUp starts,
// then triggers the work through the integration hook or a menu action and compares the outcome.
// The two balance tests write the chart, one lot and its journal lines, let those table objects
// go, run the calculation and reopen the chart to read the saved columns. The last test looks at
// the status bar instead, reading it from inside the dialog answerer while the question is
// pending.
class SaldosContabeisTest : public fiscal::testes::ProgramaFiscalTeste {
protected:
    void SetUp() override
    {
        // A failed ASSERT inside the base SetUp returns from that function alone, so the failure
        // has to be tested here before a company is opened on a half-built fixture.
        ProgramaFiscalTeste::SetUp();
        if (HasFatalFailure())
            return;
        partirComEmpresa("0007", "SETE COMERCIO LTDA");
    }

    // Opens a table of the current exercise folder by file name and hands ownership to the caller.
    // ASSERT macros need a void function, so a failed open is recorded with EXPECT and the pointer
    // is still returned; the test goes on until a later check stops it.
    std::unique_ptr<platform::db::Table> tabela(const char *arquivo)
    {
        auto t = std::make_unique<platform::db::Table>(&sessao);
        t->setDatabaseName(dados->pastas().exercicio);
        t->setTableName(QString::fromLatin1(arquivo));
        EXPECT_TRUE(t->open().ok()) << arquivo;
        return t;
    }
};

TEST_F(SaldosContabeisTest, FechamentoNumaDataGravaAsColunasDoPlano)
{
    // Dates are built in the company's current exercise year, so the entries belong to the folder
    // that tabela opens.
    const int ano = estado.ExercicioAtual.toInt();
    {
        // The three table objects live only inside this block and are destroyed before the
        // calculation runs; the results are read later through a newly opened one.
        auto pPlano = tabela("Cont0007.DB");
        platform::db::Table &plano = *pPlano;
        for (const auto &[codigo, natureza] : {std::pair{"111.001-6", "D"}, std::pair{"411.001-6", "C"}}) {
            ASSERT_TRUE(plano.append().ok());
            plano.field(campos::CodCta).setAsString(QString::fromLatin1(codigo));
            plano.field(campos::GrauCta).setAsFloat(5);
            plano.field(campos::NatCta).setAsString(QString::fromLatin1(natureza));
            ASSERT_TRUE(plano.post().ok());
        }
        auto pLotes = tabela("LotD0007.DB");
        platform::db::Table &lotes = *pLotes;
        ASSERT_TRUE(lotes.append().ok());
        lotes.field(campos::Data).setAsDate(QDate(ano, 3, 10));
        ASSERT_TRUE(lotes.post().ok());
        // The test does not fill in Lote: it reads the value back after the post and copies it to
        // the journal lines, which ties them to this lot.
        const double lote = lotes.field(campos::Lote).asFloat();
        auto pLinhas = tabela("Diar0007.DB");
        platform::db::Table &linhas = *pLinhas;
        for (const auto &[conta, lado] : {std::pair{"111.001-6", "D"}, std::pair{"411.001-6", "C"}}) {
            ASSERT_TRUE(linhas.append().ok());
            linhas.field(campos::Data).setAsDate(QDate(ano, 3, 10));
            linhas.field(campos::Lote).setAsFloat(lote);
            linhas.field(campos::CodCta).setAsString(QString::fromLatin1(conta));
            linhas.field(campos::DebCred).setAsString(QString::fromLatin1(lado));
            // The side picks the value column: "D" puts 250 in ValorDeb for 111.001-6 and "C" puts
            // 250 in ValorCred for 411.001-6, so the lot balances.
            linhas.field(*lado == 'D' ? campos::ValorDeb : campos::ValorCred).setAsFloat(250.0);
            ASSERT_TRUE(linhas.post().ok());
        }
    }
    // An unset hook stops the test here instead of at the call below.
    ASSERT_TRUE(static_cast<bool>(integracao::Ganchos().apurarSaldos));
    // The closing date, 31 March, falls after the entries of 10 March, so both count. Success
    // without error and a true result are checked separately.
    auto apurou = integracao::Ganchos().apurarSaldos(*dados, QDate(ano, 3, 31));
    ASSERT_TRUE(apurou.ok()) << apurou.error().text().toStdString();
    EXPECT_TRUE(*apurou);
    auto pPlano = tabela("Cont0007.DB");
    platform::db::Table &plano = *pPlano;
    // valueOr(false) turns a lookup error into "not found", so one ASSERT covers both cases and
    // the fields below are read on the right row.
    ASSERT_TRUE(plano.locate(campos::CodCta, {QStringLiteral("111.001-6")}).valueOr(false));
    EXPECT_EQ(plano.field(campos::TotalDebitos).asCurrency(), platform::text::Currency::fromUnits(250));
    EXPECT_EQ(plano.field(campos::SaldoAtual).asCurrency(), platform::text::Currency::fromUnits(250));
    EXPECT_EQ(plano.field(campos::BaixarValor).asCurrency(), platform::text::Currency::fromUnits(250));
    ASSERT_TRUE(plano.locate(campos::CodCta, {QStringLiteral("411.001-6")}).valueOr(false));
    EXPECT_EQ(plano.field(campos::TotalCreditos).asCurrency(), platform::text::Currency::fromUnits(250));
    // The balance follows the nature of the account: 250 of credits on a "C" account is expected
    // as +250, not as a negative amount.
    EXPECT_EQ(plano.field(campos::SaldoAtual).asCurrency(), platform::text::Currency::fromUnits(250));
    EXPECT_EQ(plano.field(campos::BaixarValor).asCurrency(), platform::text::Currency::fromUnits(250));
}

// "&Recalcular" do plano da empresa pelo teclado (Alt+R, o mês no diálogo, Alt+O): cada
// conta que fica com saldo atual acima de zero e até R$ 0,01 dá o aviso da camada de
// dados, e a apuração segue até gravar o plano; a de saldo maior não avisa.
TEST_F(SaldosContabeisTest, RecalcularAvisaAsContasComSaldoDeUmCentavo)
{
    const int ano = estado.ExercicioAtual.toInt();
    {
        auto pPlano = tabela("Cont0007.DB");
        platform::db::Table &plano = *pPlano;
        struct Conta {
            const char *codigo, *descricao;
            int grau;
            const char *natureza, *grupo;
        };
        // CAIXA rolls up through 111.100-7 into 111.000-7. CLIENTES has an empty group on purpose
        // of the numbers: its 5.00 stays out of DISPONIVEL, which therefore also ends at 0.01 and
        // must warn.
        for (const Conta &c : {Conta{"111.000-7", "DISPONIVEL", 3, "D", ""},
                               Conta{"111.100-7", "CAIXA E BANCOS", 4, "D", "111.000-7"},
                               Conta{"111.101-5", "CAIXA", 5, "D", "111.100-7"},
                               Conta{"112.101-4", "CLIENTES", 5, "D", ""},
                               Conta{"233.101-5", "FORNECEDORES", 5, "C", ""}}) {
            ASSERT_TRUE(plano.append().ok());
            plano.field(campos::CodCta).setAsString(QString::fromLatin1(c.codigo));
            plano.field(campos::DescrCta).setAsString(QString::fromLatin1(c.descricao));
            plano.field(campos::GrauCta).setAsFloat(c.grau);
            plano.field(campos::NatCta).setAsString(QString::fromLatin1(c.natureza));
            plano.field(campos::CodCtaGrupo).setAsString(QString::fromLatin1(c.grupo));
            ASSERT_TRUE(plano.post().ok());
        }
        auto pLotes = tabela("LotD0007.DB");
        platform::db::Table &lotes = *pLotes;
        ASSERT_TRUE(lotes.append().ok());
        lotes.field(campos::Data).setAsDate(QDate(ano, 3, 10));
        ASSERT_TRUE(lotes.post().ok());
        const double lote = lotes.field(campos::Lote).asFloat();
        auto pLinhas = tabela("Diar0007.DB");
        platform::db::Table &linhas = *pLinhas;
        // Debits of 0.01 and 5.00 match the credit of 5.01, so the lot balances while a single
        // posted account ends at one cent.
        for (const auto &[conta, lado, valor] : {std::tuple{"111.101-5", "D", 0.01}, std::tuple{"112.101-4", "D", 5.0},
                                                 std::tuple{"233.101-5", "C", 5.01}}) {
            ASSERT_TRUE(linhas.append().ok());
            linhas.field(campos::Data).setAsDate(QDate(ano, 3, 10));
            linhas.field(campos::Lote).setAsFloat(lote);
            linhas.field(campos::CodCta).setAsString(QString::fromLatin1(conta));
            linhas.field(campos::DebCred).setAsString(QString::fromLatin1(lado));
            linhas.field(*lado == 'D' ? campos::ValorDeb : campos::ValorCred).setAsFloat(valor);
            ASSERT_TRUE(linhas.post().ok());
        }
    }
    // A failed ASSERT inside a callback leaves just that callback, so these flags let the test
    // body confirm afterwards that both windows really appeared.
    bool viu = false, dialogo = false;
    usuario.clearRequests();
    naJanela([&](QWidget *w) {
        auto *plano = dynamic_cast<janelas::TPlanoContas *>(w);
        ASSERT_NE(plano, nullptr) << w->metaObject()->className();
        viu = true;
        const auto fecha = ativarEFecharAoSair(plano);
        // Armed before Alt+R is sent, so the month dialog finds its handler ready when it opens.
        whenModalShows<janelas::TDadosImpressao>([&](janelas::TDadosImpressao *d) {
            dialogo = true;
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d, windowtest::waitLimitMs()));
            // Selecting the whole content first makes "03" replace whatever month the field
            // already holds.
            QTest::keyClick(d->Mes(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(d->Mes(), QStringLiteral("03"));
            QTest::keyClick(d->Mes(), Qt::Key_Return);  // "&OK"
            // The wait result is ignored because the next check handles a dialog that is still
            // open after two seconds by rejecting it, which keeps the test from hanging on it.
            static_cast<void>(QTest::qWaitFor([d] { return !d->isVisible(); }, 2000));
            if (d->isVisible())
                d->reject();
        });
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : plano, Qt::Key_R, Qt::AltModifier);
        // The condition is met by the first warning, while three are expected; the short extra
        // wait below gives the others time to arrive before the window is closed.
        static_cast<void>(QTest::qWaitFor(
            [&] { return usuario.texts().join(u'|').contains(QStringLiteral("possui saldo atual")); }, 5000));
        QTest::qWait(200);
        plano->reject();
    });
    acao(u"MenuPlanoContasEmpresaClick")->trigger();
    ASSERT_TRUE(viu) << usuario.texts().join(u'|').toStdString();
    ASSERT_TRUE(dialogo) << "o diálogo do mês";
    // The carriage return is part of the message, and the comparison below is exact.
    const QString sufixo = QStringLiteral("\rpossui saldo atual menor/igual a R$ 0,01");
    QStringList avisos = usuario.texts().filter(QStringLiteral("possui saldo atual"));
    // Sorting makes the comparison independent of the order in which the accounts are visited.
    avisos.sort();
    EXPECT_EQ(avisos, (QStringList{QStringLiteral("A conta 111.000-7 DISPONIVEL") + sufixo,
                                   QStringLiteral("A conta 111.100-7 CAIXA E BANCOS") + sufixo,
                                   QStringLiteral("A conta 111.101-5 CAIXA") + sufixo}))
        << usuario.texts().join(u'|').toStdString();
    // A apuração seguiu: o plano gravado com os saldos.
    auto pPlano = tabela("Cont0007.DB");
    platform::db::Table &plano = *pPlano;
    // Expected balances are in cents and the raw currency unit is a ten-thousandth, hence the
    // factor of 100: 501 becomes 50100, which is 5.01. Account 111.000-7 at 1 cent shows the
    // amount climbing two levels.
    for (const auto &[codigo, saldo] : {std::pair{"111.000-7", 1}, std::pair{"111.101-5", 1}, std::pair{"112.101-4", 500},
                                        std::pair{"233.101-5", 501}}) {
        ASSERT_TRUE(plano.locate(campos::CodCta, {QString::fromLatin1(codigo)}).valueOr(false)) << codigo;
        EXPECT_EQ(plano.field(campos::SaldoAtual).asCurrency(), platform::text::Currency::fromRaw(saldo * 100)) << codigo;
    }
}

} // namespace

namespace {

// O que a barra de estado mostra: a dica que a cobre, ou o texto do painel.
QString textoVisivel(QStatusBar *barra)
{
    // A temporary message hides the panel text, so it takes precedence. Otherwise the first direct
    // child label that has text and is not hidden within the bar is used; an empty string means
    // the bar shows nothing.
    if (!barra->currentMessage().isEmpty())
        return barra->currentMessage();
    for (const QLabel *rotulo : barra->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (rotulo->isVisibleTo(barra) && !rotulo->text().isEmpty())
            return rotulo->text();
    return {};
}

// A contabilização automática pelo menu escreve o seu nome na barra de estado da janela
// principal enquanto pede o mês; a barra de menus que larga o foco para a caixa do mês
// apaga a dica do menu, não o nome. Cancelada a caixa, "Pronto"; parada num mês
// inválido, o nome fica, também com o ponteiro de volta sobre a janela principal.
TEST_F(SaldosContabeisTest, ContabilizacaoAutomaticaMostraONomeNaBarraDeEstado)
{
    gravarContas("0007", {{"211.101-0", "FORNECEDOR"}});
    const QString nome = QStringLiteral("Contabilização Automática de Pagamentos");
    // Both runs answer with the text "1"; only the button differs. Cancel must bring back
    // "Pronto", while Ok stops on the invalid month and must leave the name in place.
    for (const bool cancela : {true, false}) {
        SCOPED_TRACE(cancela ? "cancelada" : "mês inválido");
        QStringList naPergunta;
        // The answerer captures locals of this iteration by reference, so the previous one has to
        // be restored before the iteration ends.
        const auto anterior = platform::ui::setDialogAnswerer([&](const platform::ui::DialogRequest &) {
            // An empty status tip clears the temporary message of a main window, as the menu bar
            // does when it loses focus. What textoVisivel then reads is the panel text beneath it.
            QStatusTipEvent dicaApagada{QString()};
            QCoreApplication::sendEvent(principal.get(), &dicaApagada);
            naPergunta << textoVisivel(principal->statusBar());
            platform::ui::DialogAnswer resposta;
            resposta.button = cancela ? platform::ui::Button::Cancel : platform::ui::Button::Ok;
            resposta.text = QStringLiteral("1");
            return resposta;
        });
        whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *seletor) { seletor->accept(); });
        acao(u"ContabilizacaoAutomaticaClick")->trigger();
        platform::ui::setDialogAnswerer(anterior);
        // The pointer's return is simulated after the action has finished, so the final check also
        // covers text that an Enter event might disturb.
        QEvent ponteiroDeVolta(QEvent::Enter);
        QCoreApplication::sendEvent(principal.get(), &ponteiroDeVolta);
        // Calling first() on an empty list is invalid, so a run that asked nothing must stop here.
        // Later dialogs of the same run would be appended too, which is why just the first entry
        // is compared.
        ASSERT_FALSE(naPergunta.isEmpty());
        EXPECT_EQ(naPergunta.first(), nome);
        EXPECT_EQ(textoVisivel(principal->statusBar()), cancela ? QStringLiteral("Pronto") : nome);
    }
}

} // namespace
