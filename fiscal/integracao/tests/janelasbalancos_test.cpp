// Os relatórios contábeis pela janela principal: um ano pequeno de uma empresa é
// gravado no seu plano e no seu diário, e o balancete, o balanço, o diário e o razão
// saem pelos itens do menu, com o diálogo de cada um, em páginas conferidas.
#include "relatorioscontabeisteste.h"
#include "fiscal/balancos/janelas/democontab.h"
#include "fiscal/balancos/janelas/dialogorazao.h"
#include "fiscal/contabil/janelas/planocontasjanela.h"
#include "fiscal/contabil/janelas/tests/quandoabrir.h"
#include "fiscal/cadastros/janelas/dadosimpressao.h"
#include "fiscal/cadastros/janelas/seletorempresa.h"
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "fiscal/integracao/janelasbalancos.h"
#include "fiscal/tabelas/catalogo.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "fiscal/tabelas/nomearquivo.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/errors/abort.h"
#include "platform/report/exports.h"
#include "platform/report/render.h"
#include "platform/ui/dbgrid.h"
#include "platform/settings/paths.h"
#include "platform/ui/tests/modaldriver.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace fiscal;
using janelas::testes::QuandoAbrir;
using janelas::testes::alt;
using janelas::testes::reativar;
using platform::ui::Button;

// Drives the accounting reports and the statement windows through main-window menu actions, over
// one small year of postings that the fixture writes to the company's tables before each test. A
// test registers its dialog answers first and triggers the action afterwards, because the modal
// windows run inside that trigger. Printed lines land in paginas, which texto() searches, and
// prompts are recorded in usuario. Tests that print more than once clear or copy paginas in
// between. Stored results are checked by opening the tables again through the same session.
class BalancosMenuTest : public fiscal::testes::RelatoriosContabeisTeste {
protected:
    void SetUp() override
    {
        // The base fixture has to come first: gravarAno opens its tables through the session and
        // folders prepared there. A fatal assertion inside the base SetUp returns only from that
        // function, so the flag is tested before anything is written.
        RelatoriosContabeisTeste::SetUp();
        if (HasFatalFailure())
            return;
        gravarAno();
    }

    /// O plano (caixa, capital, receita) e três lotes no ano.
    void gravarAno()
    {
        platform::db::Table plano(&sessao), lotes(&sessao), linhas(&sessao);
        abrir(plano, "CONT.DB");
        abrir(lotes, "LOTD.DB");
        abrir(linhas, "DIAR.DB");
        // Level 1 accounts are the groups, with an empty group code and no opening balance; level
        // 5 accounts carry the values and name their group. The opening balances match, 500 debit
        // in CAIXA against 500 credit in CAPITAL SOCIAL, so the year starts balanced.
        struct C { const char *cod, *descr; int grau; const char *nat, *grupo; double inicial; };
        for (const C &c : {C{"100.000-7", "ATIVO", 1, "D", "", 0}, C{"111.101-0", "CAIXA", 5, "D", "100.000-7", 500},
                           C{"200.000-7", "PASSIVO", 1, "C", "", 0},
                           C{"211.101-0", "CAPITAL SOCIAL", 5, "C", "200.000-7", 500},
                           C{"400.000-7", "RECEITAS", 1, "C", "", 0},
                           C{"411.101-0", "SERVICOS PRESTADOS", 5, "C", "400.000-7", 0}}) {
            ASSERT_TRUE(plano.append().ok());
            plano.field(QStringLiteral("CodCta")).setValue(QString::fromLatin1(c.cod));
            plano.field(QStringLiteral("DescrCta")).setValue(QString::fromLatin1(c.descr));
            plano.field(QStringLiteral("GrauCta")).setValue(c.grau);
            plano.field(QStringLiteral("NatCta")).setValue(QString::fromLatin1(c.nat));
            plano.field(QStringLiteral("CodCtaGrupo")).setAsString(QString::fromLatin1(c.grupo));
            plano.field(QStringLiteral("SaldoInicial")).setValue(c.inicial);
            ASSERT_TRUE(plano.post().ok());
        }
        int numero = 0;
        // These amounts are the basis of the figures expected later: 120 in January, 80 in
        // February and 300 in March, 500 for the quarter. CAIXA therefore goes 500, 620, 700,
        // 1000. Changing one of them changes the expected text in many tests.
        for (const auto &[mes, valor] : {std::pair{1, 120.0}, {2, 80.0}, {3, 300.0}}) {
            ++numero;
            const QDate data(ano, mes, 10);
            ASSERT_TRUE(lotes.append().ok());
            lotes.field(QStringLiteral("Data")).setAsDate(data);
            lotes.field(QStringLiteral("Formula")).setValue(1);
            lotes.field(QStringLiteral("CodigoRelatorioGerencial")).setValue(numero);
            ASSERT_TRUE(lotes.post().ok());
            // Lote is never assigned in this loop; its value is read back once the batch is posted
            // and copied to the journal lines. Reading it before post would risk linking the lines
            // to a number that is not the stored one.
            const qint64 lote = lotes.field(QStringLiteral("Lote")).asInteger();
            // Two lines of the same value per batch, a debit to CAIXA and a credit to SERVICOS
            // PRESTADOS, keep the batch balanced. The first element is spelled std::pair so that
            // the braces after it take the same type.
            for (const auto &[conta, lado] : {std::pair{"111.101-0", "D"}, {"411.101-0", "C"}}) {
                ASSERT_TRUE(linhas.append().ok());
                linhas.field(QStringLiteral("Data")).setAsDate(data);
                linhas.field(QStringLiteral("Lote")).setValue(lote);
                linhas.field(QStringLiteral("CodCta")).setValue(QString::fromLatin1(conta));
                linhas.field(QStringLiteral("DebCred")).setValue(QString::fromLatin1(lado));
                // The side picks the column that receives the value, and the other one is left
                // unset. For January the CAIXA line gets ValorDeb 120 and the revenue line gets
                // ValorCred 120.
                linhas.field(*lado == 'D' ? QStringLiteral("ValorDeb") : QStringLiteral("ValorCred")).setValue(valor);
                linhas.field(QStringLiteral("Hist1")).setValue(QStringLiteral("SERVICO DO MES"));
                ASSERT_TRUE(linhas.post().ok());
            }
        }
    }

    /// Digita uma linha na grade das demonstrações a partir da primeira coluna: cada
    /// texto na sua célula (a primeira tecla abre a célula; numa lista, as teclas
    /// escolhem o item), Tab para a seguinte, Enter depois da última.
    static void digitarLinha(platform::ui::DbGrid *grade, const QStringList &celulas)
    {
        // The target is worked out again for every key, since the editor does not exist until the
        // first character opens it and it changes with the cell. A pointer kept from the previous
        // cell could refer to an editor that is already gone.
        const auto alvo = [grade]() -> QWidget * { return grade->cellEditor() ? grade->cellEditor() : grade; };
        QTest::keyClick(grade, Qt::Key_Home);
        for (qsizetype i = 0; i < celulas.size(); ++i) {
            // Characters go one by one so that the second can already reach the editor opened by
            // the first. Sending the whole text at once would deliver it to the widget chosen
            // before the editor existed.
            for (const QChar ch : celulas[i])
                QTest::keyClicks(alvo(), QString(ch));
            // With three cells the keys are Tab, Tab, Return: Return comes after the last cell
            // given, not after the last column of the grid. Columns to the right of it stay as the
            // window left them.
            QTest::keyClick(alvo(), i + 1 < celulas.size() ? Qt::Key_Tab : Qt::Key_Return);
            QApplication::processEvents();
        }
    }
    /// A próxima linha: seta para baixo na última (grava a digitada e começa outra).
    void novaLinha(platform::ui::DbGrid *grade)
    {
        // Deixar a linha digitada pergunta "Confirma a gravação destes dados ?": Sim.
        if (grade->datasetModel()->dataSource()->dataset()->isEditing())
            usuario.press(Button::Yes);
        // The Yes has to be registered before this key, because the question comes up while the
        // key is being handled. With no row being edited no answer is registered, which is the
        // case when the grid is still empty.
        QTest::keyClick(grade, Qt::Key_Down);
        QApplication::processEvents();
    }
    // Compares the whole caption, mnemonic ampersand included, so "&Recalcular Demonstração" must
    // be passed with it. A missing button records a failure without stopping the test and returns
    // null; callers have to check the pointer before using it.
    static QPushButton *botao(QWidget *janela, const QString &texto)
    {
        for (QPushButton *b : janela->findChildren<QPushButton *>())
            if (b->text() == texto)
                return b;
        ADD_FAILURE() << "sem o botão " << texto.toStdString();
        return nullptr;
    }
    /// "&Fechar": a janela fecha (o botão é solto um instante depois do Alt+F).
    static void fechar(QWidget *w)
    {
        alt(w, Qt::Key_F);
        // Waiting keeps the event loop running so that the delayed release of the button can close
        // the window. The condition reads w after it closes, so the window object must live until
        // the wait ends.
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w->isVisible(); }));
    }
    /// Mostra a janela das demonstrações ativa, com o foco na grade das linhas.
    static void naGrade(balancos::janelas::TDemoContab *w)
    {
        w->activateWindow();
        // Activation is asynchronous, so the focus is set only after the window is reported
        // active. Keys and shortcuts sent earlier could miss the grid.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w, windowtest::waitLimitMs()));
        w->grade()->setFocus();
        QApplication::processEvents();
    }
    /// As linhas gravadas em `demo`, na ordem do código:
    /// "demonstração/período operação código descrição coluna valor-da-conta parcial total".
    static QStringList linhasDemonstracao(platform::db::Table &demo)
    {
        QStringList r;
        // Selecting this index is what gives the rows a fixed order; the comparisons in the tests
        // are made against ordered lists and would otherwise depend on the order of insertion.
        EXPECT_TRUE(demo.setIndexName(QStringLiteral("CODIGO INDEX")).ok());
        // The walk stops at the end of the table or at the first move that fails. A failure
        // halfway therefore shows up as a shorter list in the caller's comparison.
        for (auto st = demo.first(); st && !demo.eof(); st = demo.next()) {
            QStringList l;
            for (const char *c : {"CodDemo", "Periodo", "Operacao", "Codigo", "Descricao", "TipoValor", "VlrConta"})
                l << demo.field(QString::fromLatin1(c)).asString();
            const QString linha = l.takeFirst() + u'/' + l.join(u' ');
            // Empty fields would leave runs of blanks, which simplified() collapses. A title row
            // with no period, column or amounts becomes "01/ 98 0001 RECEITAS", the blank after
            // the slash coming from the empty period. When a single amount appears, the text does
            // not tell whether it was the partial or the total.
            r << (linha + u' ' + demo.field(QStringLiteral("ValorParcial")).displayText() + u' '
                  + demo.field(QStringLiteral("ValorTotal")).displayText())
                     .simplified();
        }
        return r;
    }
};

// Prints three reports in a row in one session: the trial balance for the quarter, the monthly one
// for March and the journal from February on. The first also has to leave its computed balances in
// the company's chart of accounts.
TEST_F(BalancosMenuTest, BalanceteBalancoEDiarioPeloMenu)
{
    usuario.clearRequests();
    // The answers for the dialog are registered before the action is triggered. Done afterwards,
    // they would come too late, since trigger() returns only when the dialogs have been dealt
    // with.
    responderDialogo(data(1, 1), data(31, 3));
    acao(u"BalancetedeVerificao1Click")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << semResposta().toStdString();
    EXPECT_TRUE(texto().contains(u"BALANCETE DE VERIFICAÇÃO")) << texto().toStdString();
    EXPECT_TRUE(texto().contains(u"SETE CONTABIL LTDA"));
    EXPECT_TRUE(texto().contains(u"Folha nº 0003"));
    // The columns follow the year written by the fixture: opening 500, debits 120 + 80 + 300 =
    // 500, credits 0, closing 1000. Account rows use the thousands point, while the group totals
    // checked next come without it.
    EXPECT_TRUE(texto().contains(u"111.101-0 CAIXA D 500,00 500,00 0,00 1.000,00"));
    EXPECT_TRUE(texto().contains(u"100.000-7 Ativo: 1000,00"));
    EXPECT_TRUE(texto().contains(u"400.000-7 Receitas: 500,00"));
    {
        // O plano da empresa guarda os saldos que o balancete apurou.
        platform::db::Table plano(&sessao);
        plano.setDatabaseName(*platform::settings::Paths::nativePath(estado.PastaExercicio));
        plano.setTableName(QStringLiteral("Cont0007.DB"));
        ASSERT_TRUE(plano.open().ok());
        // valueOr(false) treats a failed search and an account that was not found alike, so either
        // stops the test before the fields of some other record are compared.
        ASSERT_TRUE(plano.locate(campos::CodCta, {QStringLiteral("111.101-0")}).valueOr(false));
        EXPECT_EQ(plano.field(campos::TotalDebitos).asCurrency(), platform::text::Currency::fromUnits(500));
        EXPECT_EQ(plano.field(campos::SaldoAtual).asCurrency(), platform::text::Currency::fromUnits(1000));
        // The group has no opening balance and no journal line of its own; its 1000 can only come
        // from CAIXA, the one account below it that holds a value. This checks that balances are
        // carried up to the group and stored.
        ASSERT_TRUE(plano.locate(campos::CodCta, {QStringLiteral("100.000-7")}).valueOr(false));
        EXPECT_EQ(plano.field(campos::SaldoAtual).asCurrency(), platform::text::Currency::fromUnits(1000));
    }

    // Without this, the trial balance lines would still satisfy the checks that follow, even if
    // the next report printed nothing.
    paginas.clear();
    responderDialogo(data(1, 3), data(31, 3), QStringLiteral("03"));
    usuario.press(Button::Yes);  // imprime o saldo anterior
    acao(u"BalanoPatrimonial1Click")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << semResposta().toStdString();
    EXPECT_TRUE(texto().contains(u"Data: " + data(31, 3)));
    // The closing 1.000,00 already includes March. The 500,00 equals the opening balance of the
    // year and not the 700,00 (500 + 120 + 80) that the account held at the end of February,
    // although the dialog starts on 1 March.
    EXPECT_TRUE(texto().contains(u"111.101-0 CAIXA 500,00 1.000,00"));
    // O primeiro item do comando é o balancete mensal: sem o bloco de assinaturas.
    EXPECT_TRUE(texto().contains(u"BALANCETE MENSAL DE MARÇO/" + QString::number(ano))) << texto().toStdString();
    EXPECT_FALSE(texto().contains(u"realizado"));

    paginas.clear();
    responderDialogo(data(1, 2), data(31, 3));
    acao(u"DiarioClick")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << semResposta().toStdString();
    EXPECT_TRUE(texto().contains(u"LIVRO DIÁRIO"));
    EXPECT_TRUE(texto().contains(u"Lançamentos de " + data(10, 2)));
    // Starting in February leaves 80 + 300 = 380 on both sides. January's 120,00 must be missing
    // from the whole text, which shows that the starting date was applied to the lines and not
    // just to the totals.
    EXPECT_TRUE(texto().contains(u"Totais: 380,00 380,00"));
    EXPECT_FALSE(texto().contains(u"120,00"));
}

// O cadastro guarda o CNPJ só com os algarismos: os cabeçalhos contábeis o mostram
// com a máscara.
TEST_F(BalancosMenuTest, CnpjComMascaraNosCabecalhos)
{
    // The company is edited through the program's own data module rather than through a second
    // table object, so the record that the program works with is the one changed.
    platform::db::Table &empresas = dados->dm1().Empresas();
    ASSERT_TRUE(empresas.locate(campos::Codigo, {QStringLiteral("0007")}).valueOr(false));
    ASSERT_TRUE(empresas.edit().ok());
    empresas.field(campos::CGC_MF).setAsString(QStringLiteral("12345678000195"));
    ASSERT_TRUE(empresas.post().ok());
    usuario.clearRequests();
    responderDialogo(data(1, 1), data(31, 3));
    acao(u"BalancetedeVerificao1Click")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << semResposta().toStdString();
    // The fourteen digits are grouped 2, 3, 3, 4 and 2: 12345678000195 becomes 12.345.678/0001-95.
    // The journal is printed as well because its heading uses another label for the same number.
    EXPECT_TRUE(texto().contains(u"CNPJ: 12.345.678/0001-95")) << texto().toStdString();

    paginas.clear();
    responderDialogo(data(1, 2), data(31, 3));
    acao(u"DiarioClick")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << semResposta().toStdString();
    EXPECT_TRUE(texto().contains(u"INSCR. CNPJ(MF): 12.345.678/0001-95")) << texto().toStdString();
}

// A inscrição estadual gravada só com os algarismos sai no cabeçalho do diário com a
// máscara do estado da empresa (a UF do cadastro).
TEST_F(BalancosMenuTest, InscricaoEstadualComAMascaraDaUfNosCabecalhos)
{
    platform::db::Table &empresas = dados->dm1().Empresas();
    ASSERT_TRUE(empresas.locate(campos::Codigo, {QStringLiteral("0007")}).valueOr(false));
    ASSERT_TRUE(empresas.edit().ok());
    empresas.field(campos::Inscricao_Estadual).setAsString(QStringLiteral("0623079040081"));
    // The state goes in the same edit as the registration because it decides the mask. For MG the
    // thirteen digits are grouped 3, 3, 3 and 4: 0623079040081 becomes 062.307.904/0081.
    empresas.field(campos::UF).setAsString(QStringLiteral("MG"));
    ASSERT_TRUE(empresas.post().ok());
    usuario.clearRequests();
    responderDialogo(data(1, 2), data(31, 3));
    acao(u"DiarioClick")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << semResposta().toStdString();
    EXPECT_TRUE(texto().contains(u"INSCR. EST. 062.307.904/0081")) << texto().toStdString();
}

// "Imprimir Plano de Contas Geral" no menu do plano de contas: o mês no diálogo e a
// listagem do plano geral da pasta de dados com a coluna "Ref." (o código referencial).
TEST_F(BalancosMenuTest, PlanoGeralImpressoComOCodigoReferencial)
{
    {
        // This is the general chart in the data folder, not the company's copy in the year's
        // folder, and its cash account is 111.101-5 rather than 111.101-0. The enclosing block
        // destroys this table object before the menu opens the window that works on the plan.
        platform::db::Table geral(&sessao);
        geral.setDatabaseName(*platform::settings::Paths::nativePath(estado.PastaDados));
        geral.setTableName(QStringLiteral("Cont.DB"));
        ASSERT_TRUE(geral.open().ok());
        ASSERT_TRUE(geral.locate(campos::CodCta, {QStringLiteral("111.101-5")}).valueOr(false));
        ASSERT_TRUE(geral.edit().ok());
        geral.field(campos::CodCtaRef).setAsString(QStringLiteral("1.01.01.01.01"));
        ASSERT_TRUE(geral.post().ok());
    }
    paginas.clear();
    // Two levels of windows are involved: the outer handler acts on the chart window, and the
    // inner one, registered before its menu item is triggered, fills in the print dialog. The
    // final reject closes the chart window and lets the outer trigger return.
    naJanela([](QWidget *w) {
        auto *plano = dynamic_cast<janelas::TPlanoContas *>(w);
        ASSERT_NE(plano, nullptr) << w->windowTitle().toStdString();
        QAction *item = plano->itemPlano(QStringLiteral("Imprimir Plano de Contas Geral"));
        ASSERT_NE(item, nullptr);
        whenModalShows<janelas::TDadosImpressao>([](janelas::TDadosImpressao *d) {
            d->Mes()->setText(QStringLiteral("03"));
            d->FolhaInicial()->setValue(5);
            d->ButtonOK()->click();
        });
        item->trigger();
        plano->reject();
    });
    acao(u"MenuPlanoContasClick")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << semResposta().toStdString();
    EXPECT_TRUE(texto().contains(u"LISTAGEM DO PLANO DE CONTAS")) << texto().toStdString();
    // Only the month was given in the dialog; the report dates itself with the last day of that
    // month, so 03 becomes 31 March.
    EXPECT_TRUE(texto().contains(u"Data: " + data(31, 3))) << texto().toStdString();
    EXPECT_TRUE(texto().contains(u"Ref.")) << texto().toStdString();
    // The row reads description, nature, level and then the referential code saved above, so the
    // code is checked next to its own account and not merely somewhere on the page.
    EXPECT_TRUE(texto().contains(u"CAIXA D 5 1.01.01.01.01")) << texto().toStdString();
}

// Prints the ledger of a single account from February on, so January is seen only through the
// opening figure and the running balance can be followed movement by movement.
TEST_F(BalancosMenuTest, RazaoPeloMenuComSaldoCorrente)
{
    usuario.clearRequests();
    // Handlers are chosen by window class. The company chooser is accepted as it opens, which
    // keeps the company already selected in it, and the ledger dialog follows.
    whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *s) { s->accept(); });
    whenModalShows<balancos::janelas::DialogoRazao>([this](balancos::janelas::DialogoRazao *d) {
        d->dataInicial()->setText(data(1, 2));
        d->dataFinal()->setText(data(31, 3));
        d->contaInicial()->setText(QStringLiteral("111.101-0"));
        d->contaFinal()->setText(QStringLiteral("111.101-0"));
        d->imprimir();
    });
    acao(u"RazaoClick")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << semResposta().toStdString();
    EXPECT_TRUE(texto().contains(u"LIVRO RAZÃO")) << texto().toStdString();
    // The previous balance is the opening 500 plus January's 120. February's 80 takes it to 700
    // and March's 300 to 1000, the three figures checked here. The account named in the movement
    // row is the other side of the entry, not the account of the ledger.
    EXPECT_TRUE(texto().contains(u"Saldo Anterior 620,00 D"));
    EXPECT_TRUE(texto().contains(u"411.101-0 SERVICOS PRESTADOS 2 80,00 0,00 700,00 D"));
    EXPECT_TRUE(texto().contains(u"1000,00 D"));
}


// As datas do razão digitadas só com os algarismos, nos dois modelos: as barras entram
// sozinhas e o razão sai do período digitado (o movimento de janeiro fica de fora).
TEST_F(BalancosMenuTest, DatasDoRazaoDigitadasSoComOsAlgarismos)
{
    // Both ledger models go through the same steps. The trace adds the menu command to a failure
    // message, and the clearing at the top of each round keeps the pages and prompts of the first
    // model from satisfying the checks of the second.
    for (const char16_t *menu : {u"RazaoClick", u"Razao2Click"}) {
        SCOPED_TRACE(QString::fromUtf16(menu).toStdString());
        usuario.clearRequests();
        paginas.clear();
        QStringList digitadas;
        whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *s) { s->accept(); });
        whenModalShows<balancos::janelas::DialogoRazao>([&](balancos::janelas::DialogoRazao *d) {
            QPointer<balancos::janelas::DialogoRazao> janela = d;
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            // Inside this loop texto is the value of the pair and hides the fixture's function of
            // the same name.
            for (const auto &[campo, texto] : {std::pair{d->dataInicial(), data(1, 2)}, std::pair{d->dataFinal(), data(31, 3)},
                                               std::pair{d->contaInicial(), QStringLiteral("111.101-0")},
                                               std::pair{d->contaFinal(), QStringLiteral("111.101-0")}}) {
                campo->setFocus(Qt::TabFocusReason);
                campo->selectAll();
                // The slashes are taken out only for the two date fields: 01/02 followed by the
                // year is typed as 0102 and the year. Account codes keep their punctuation. The
                // selection made before it lets the typing replace whatever the field proposed.
                QTest::keyClicks(campo, campo == d->dataInicial() || campo == d->dataFinal() ? QString(texto).remove(u'/')
                                                                                            : texto);
            }
            // The texts are read before Alt+I, since the fields may no longer exist once the
            // dialog prints and closes.
            digitadas << d->dataInicial()->text() << d->dataFinal()->text();
            alt(d, Qt::Key_I);
            // If the dialog refused the data it would still be open and the menu trigger would not
            // return. Rejecting it lets the test go on and report the failure through its checks.
            if (janela && janela->isVisible())
                janela->reject();
        });
        acao(menu)->trigger();
        EXPECT_EQ(digitadas, (QStringList{data(1, 2), data(31, 3)}));
        EXPECT_FALSE(usuario.texts().join(u'|').contains(u"Erro no intervalo de datas"))
            << usuario.texts().join(u'|').toStdString();
        ASSERT_FALSE(paginas.isEmpty()) << semResposta().toStdString();
        // The movement dates prove the period: 10 February and 10 March fall between the dates
        // typed, while 10 January falls before them.
        EXPECT_TRUE(texto().contains(data(10, 2))) << texto().toStdString();
        EXPECT_TRUE(texto().contains(data(10, 3))) << texto().toStdString();
        EXPECT_FALSE(texto().contains(data(10, 1))) << texto().toStdString();
    }
}

// Na janela do razão, F2 na conta abre a pesquisa do plano da empresa e a conta
// escolhida vai para o campo; F9 abre a calculadora.
TEST_F(BalancosMenuTest, RazaoPesquisaContaNoF2ECalculadoraNoF9)
{
    usuario.clearRequests();
    QString escolhida;
    // Starting at -1 separates a dialog that never opened from one where F9 produced no request,
    // which would give 0.
    int calculadoras = -1;
    whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *s) { s->accept(); });
    whenModalShows<balancos::janelas::DialogoRazao>([&](balancos::janelas::DialogoRazao *d) {
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d, windowtest::waitLimitMs()));
        whenModalShows<janelas::TPesquisaIncremental>([this](janelas::TPesquisaIncremental *p) {
            // The choice is made by moving the data module's search dataset to the account and
            // then accepting; the window hands over the current record. The account is not the one
            // used elsewhere for the ledger, so a leftover value cannot pass for it.
            EXPECT_TRUE(dados->dm2().PesqPlanCont.locate(campos::CodCta, {QStringLiteral("211.101-0")}).valueOr(false));
            p->accept();
        });
        d->contaInicial()->setFocus();
        QTest::keyClick(d->contaInicial(), Qt::Key_F2);
        // The field can be read at once because keyClick returns only after the modal search
        // opened by F2 has closed.
        escolhida = d->contaInicial()->text();
        // Counting from this point leaves out requests made earlier, so the difference covers F9
        // alone.
        const auto antes = usuario.requests().size();
        usuario.calculate(12);
        // The search window took the activation with it. The dialog has to be active and the field
        // focused again before F9 is sent.
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d, windowtest::waitLimitMs()));
        d->contaInicial()->setFocus();
        QTest::keyClick(d->contaInicial(), Qt::Key_F9);
        calculadoras = int(usuario.requests().size() - antes);
        d->reject();
    });
    acao(u"RazaoClick")->trigger();
    EXPECT_EQ(escolhida, QStringLiteral("211.101-0")) << semResposta().toStdString();
    EXPECT_EQ(calculadoras, 1);
}

// Prepares the statement rows directly in the tables and then calls the window's operations one
// after the other: import, recalculate, print the statement and print its configuration. The tests
// that use the keyboard cover the same path through the buttons.
TEST_F(BalancosMenuTest, DemonstracaoDoResultadoPeloMenu)
{
    {
        platform::db::Table plano(&sessao), demo(&sessao);
        abrir(plano, "CONT.DB");
        ASSERT_TRUE(*plano.locate(QStringLiteral("CodCta"), {QStringLiteral("411.101-0")}));
        ASSERT_TRUE(plano.edit().ok());
        // CodDRE ties the account to the statement row of the same code. Without this link the
        // import would have no revenue to bring into row 0010.
        plano.field(QStringLiteral("CodDRE")).setAsString(QStringLiteral("0010"));
        ASSERT_TRUE(plano.post().ok());
        abrir(demo, "DEMO.DB");
        struct L { const char *op, *cod, *descr, *tipo; };
        for (const L &l : {L{"98", "0001", "RECEITAS", "T"}, L{"01", "0010", "Receita de servicos", "T"},
                           L{"94", "0020", "Resultado do periodo", "T"}}) {
            ASSERT_TRUE(demo.append().ok());
            demo.field(QStringLiteral("CodDemo")).setAsString(QStringLiteral("01"));
            demo.field(QStringLiteral("Operacao")).setAsString(QString::fromLatin1(l.op));
            demo.field(QStringLiteral("Codigo")).setAsString(QString::fromLatin1(l.cod));
            demo.field(QStringLiteral("Descricao")).setAsString(QString::fromLatin1(l.descr));
            demo.field(QStringLiteral("TipoValor")).setAsString(QString::fromLatin1(l.tipo));
            demo.field(QStringLiteral("VlrConta")).setAsString(QStringLiteral("F"));
            ASSERT_TRUE(demo.post().ok());
        }
    }
    usuario.clearRequests();
    whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *s) { s->accept(); });
    bool importou = false;
    QStringList demonstracao;
    QString propostas;
    whenModalShows<balancos::janelas::TDemoContab>([&](balancos::janelas::TDemoContab *w) {
        // O diálogo da importação propõe as datas do período (o ano) e fica como está.
        whenModalShows<janelas::TDadosImpressao>([&propostas](janelas::TDadosImpressao *d) {
            // The proposed dates are copied before OK is clicked and compared after the menu
            // action returns, when the dialog is gone.
            propostas = d->DataInicial()->text() + u' ' + d->DataFinal()->text();
            d->ButtonOK()->click();
        });
        importou = w->importarDadosContas().ok();
        EXPECT_TRUE(w->recalcularDemonstracao().ok());
        // "&Imprimir" pede o mês (junho) e o título (a resposta vazia mantém o padrão).
        whenModalShows<janelas::TDadosImpressao>([](janelas::TDadosImpressao *d) {
            d->Mes()->setText(QStringLiteral("06"));
            d->ButtonOK()->click();
        });
        // The empty answer must be waiting before imprimir() is called, because the title is asked
        // for during that call.
        usuario.type(QString());
        EXPECT_TRUE(w->imprimir().ok());
        EXPECT_TRUE(usuario.texts().contains(u"Digite o título do relatório:")) << usuario.texts().join(u'|').toStdString();
        // The configuration is printed into the same paginas right after this, so the statement's
        // lines are set aside now and put back later for texto() to search.
        demonstracao = paginas;
        EXPECT_TRUE(w->imprimirConfiguracao().ok());
        w->accept();
    });
    acao(u"DemonstraesContbeisPorempresa1Click")->trigger();
    EXPECT_TRUE(importou) << semResposta().toStdString();
    EXPECT_EQ(propostas, data(1, 1) + u' ' + data(31, 12));
    // A configuração: cada linha com as contas vinculadas a ela.
    const QStringList configuracao = paginas;
    EXPECT_TRUE(configuracao.contains(u"Configuração da Demonstração do Resultado do Exercício"))
        << configuracao.join(u'\n').toStdString();
    // The search is for an entire printed line, and the two lines after it must be the linked
    // account and then the next statement row. That order shows the account sits under its own
    // row; value() gives an empty string past the end, so a short page fails the comparison
    // instead of crashing.
    const qsizetype linha = configuracao.indexOf(u"0010 Receita de servicos");
    ASSERT_GE(linha, 0) << configuracao.join(u'\n').toStdString();
    EXPECT_EQ(configuracao.value(linha + 1), u"411.101-0 SERVICOS PRESTADOS 5 C");
    EXPECT_EQ(configuracao.value(linha + 2), u"0020 Resultado do periodo");
    paginas = demonstracao;
    ASSERT_FALSE(paginas.isEmpty()) << semResposta().toStdString();
    EXPECT_TRUE(texto().contains(u"Demonstração do Resultado do Exercício")) << texto().toStdString();
    EXPECT_TRUE(texto().contains(u"SETE CONTABIL LTDA"));
    // Month 06 becomes the last day of June.
    EXPECT_TRUE(texto().contains(u"Data: " + data(30, 6))) << texto().toStdString();
    // A receita do ano: três lançamentos de 120,00, 80,00 e 300,00.
    EXPECT_TRUE(texto().contains(u"0010 Receita de servicos 500,00")) << texto().toStdString();
    EXPECT_TRUE(texto().contains(u"0020 Resultado do periodo 500,00"));
}

// Uma DRE configurada do nada pela janela do menu, só pelo teclado: as linhas
// digitadas na grade (a lista das operações e das colunas, a seta para baixo que grava
// e começa outra), o código repetido avisado e a linha apagada pelo navegador; a conta
// vinculada a uma linha, a importação, o recálculo e a impressão sobre elas.
TEST_F(BalancosMenuTest, DemonstracaoDigitadaNaJanelaImportadaEImpressa)
{
    {
        platform::db::Table demo(&sessao);
        abrir(demo, "DEMO.DB");  // a tabela da empresa, ainda sem linhas
    }
    usuario.clearRequests();
    whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *s) { s->accept(); });
    bool viu = false;
    QStringList avisos;
    QString pdf;
    // Follows the work of a user from an empty statement to the printed one. The order matters:
    // rows must exist before an account can be linked, the link before the import, and the import
    // before recalculating and printing.
    QuandoAbrir<balancos::janelas::TDemoContab>([&](balancos::janelas::TDemoContab &janela) {
        auto *w = &janela;
        viu = true;
        naGrade(w);
        platform::ui::DbGrid *grade = w->grade();
        ASSERT_EQ(grade->datasetModel()->rowCount(), 0);
        novaLinha(grade);  // a seta para baixo na grade vazia começa a primeira linha
        // A title row gets three cells and no column or value choice, which is why it ends up
        // without an amount in the final comparison.
        digitarLinha(grade, {QStringLiteral("98"), QStringLiteral("0001"), QStringLiteral("RECEITAS")});
        novaLinha(grade);
        digitarLinha(grade, {QStringLiteral("01"), QStringLiteral("0010"), QStringLiteral("Receita de servicos"),
                             QStringLiteral("T"), QStringLiteral("F")});
        novaLinha(grade);
        digitarLinha(grade, {QStringLiteral("94"), QStringLiteral("0020"), QStringLiteral("Resultado do periodo"),
                             QStringLiteral("T")});
        // Ctrl+G grava pelo navegador e Ctrl+Insert inclui; o código repetido é avisado e
        // gravado.
        QTest::keyClick(w, Qt::Key_G, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Insert, Qt::ControlModifier);
        digitarLinha(grade, {QStringLiteral("01"), QStringLiteral("0010"), QStringLiteral("Repetida")});
        QTest::keyClick(w, Qt::Key_G, Qt::ControlModifier);
        QApplication::processEvents();
        // Copied at this step so that the later check on the repeated code looks at messages given
        // up to the insertion and not at those from deleting, importing or printing.
        avisos = usuario.texts();
        // Confirms that the current record is the repeated row before it is deleted. Both rows
        // carry code 0010, so the description is what tells them apart; deleting the other would
        // lose the row that receives the revenue.
        ASSERT_EQ(dados->dm2().Demo.field(QStringLiteral("Descricao")).asString(), QStringLiteral("Repetida"));
        usuario.press(Button::Yes);  // "Confirma a exclusão destes dados ?"
        QTest::keyClick(w, Qt::Key_Delete, Qt::ControlModifier);
        QApplication::processEvents();

        // A receita na linha 0010: a primeira linha e a seguinte, "Adicionar" e a conta.
        QTest::keyClick(w, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(grade, Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(dados->dm2().Demo.field(QStringLiteral("Codigo")).asString(), QStringLiteral("0010"));
        // The search is registered before "Adicionar" is pressed, and the partial code is typed
        // into whatever has the focus, so the test also needs the search field to receive it on
        // opening. Alt+O then accepts the account found.
        QuandoAbrir<janelas::TPesquisaIncremental>([](janelas::TPesquisaIncremental &p) {
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("411.101"));
            alt(&p, Qt::Key_O);
        });
        QPushButton *adicionar = botao(w, QStringLiteral("Adicionar"));
        ASSERT_NE(adicionar, nullptr);
        adicionar->setFocus();
        QTest::keyClick(adicionar, Qt::Key_Space);
        QApplication::processEvents();
        reativar(w);
        // Stops the test if the link was not made, because the cell read next would be a null
        // item.
        ASSERT_EQ(w->contas()->rowCount(), 1) << usuario.texts().join(u'|').toStdString();
        EXPECT_EQ(w->contas()->item(0, 0)->text(), QStringLiteral("411.101-0"));

        // A importação (as datas do ano propostas), o recálculo e a impressão (junho).
        bool importou = false;
        whenModalShows<janelas::TDadosImpressao>([&importou](janelas::TDadosImpressao *d) {
            importou = true;
            d->ButtonOK()->click();
        });
        alt(w, Qt::Key_M);
        // The shortcut may take effect after alt() returns. Waiting for the dialog's handler to
        // run keeps the recalculation from starting before the import was confirmed.
        EXPECT_TRUE(QTest::qWaitFor([&importou] { return importou; }));
        reativar(w);
        QPushButton *recalcular = botao(w, QStringLiteral("&Recalcular Demonstração"));
        ASSERT_NE(recalcular, nullptr);
        recalcular->setFocus();
        QTest::keyClick(recalcular, Qt::Key_Space);
        QApplication::processEvents();
        whenModalShows<janelas::TDadosImpressao>([](janelas::TDadosImpressao *d) {
            d->Mes()->setText(QStringLiteral("06"));
            d->ButtonOK()->click();
        });
        usuario.type(QString());  // o título padrão
        // Emptied so that the wait below can take the first line that appears as proof that this
        // print has arrived.
        paginas.clear();
        alt(w, Qt::Key_I);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !paginas.isEmpty(); }));
        reativar(w);
        fechar(w);
    });
    // Replaces the destination of the printed documents so that the same document is both turned
    // into text and written as a PDF. It has to be installed before the menu action, as printing
    // happens inside it. The lines are simplified, matching the single blanks of the expected
    // texts.
    integracao::DefinirDestinoDosBalancos([&](platform::report::Document d) {
        paginas.clear();
        for (const auto &p : d.pages)
            for (const QString &l : platform::report::pageTextLines(p))
                paginas << l.simplified();
        pdf = QDir(dados->pastas().exercicio).filePath(QStringLiteral("DRE.pdf"));
        EXPECT_TRUE(platform::report::writePdf(d, pdf).ok());
    });
    acao(u"DemonstraesContbeisPorempresa1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_TRUE(avisos.contains(u"Código de demonstração já existente.")) << avisos.join(u'|').toStdString();

    platform::db::Table demo(&sessao), plano(&sessao);
    // The window has closed by now, so what is read comes from the stored table. Three rows are
    // expected: the repeated 0010 was deleted, and the two rows with amounts show 120 + 80 + 300 =
    // 500.
    abrir(demo, "DEMO.DB");
    // A receita do ano: três lançamentos de 120,00, 80,00 e 300,00.
    EXPECT_EQ(linhasDemonstracao(demo),
              (QStringList{QStringLiteral("01/ 98 0001 RECEITAS"),
                           QStringLiteral("01/ 01 0010 Receita de servicos T F 500,00"),
                           QStringLiteral("01/ 94 0020 Resultado do periodo T 500,00")}))
        << linhasDemonstracao(demo).join(u'|').toStdString() << "\n" << usuario.texts().join(u'|').toStdString();
    // "Adicionar" must have recorded the link in the company's chart itself, not just in the list
    // shown by the window.
    abrir(plano, "CONT.DB");
    ASSERT_TRUE(plano.locate(QStringLiteral("CodCta"), {QStringLiteral("411.101-0")}).valueOr(false));
    EXPECT_EQ(plano.field(QStringLiteral("CodDRE")).asString(), QStringLiteral("0010"));

    ASSERT_FALSE(paginas.isEmpty()) << semResposta().toStdString();
    EXPECT_TRUE(texto().contains(u"Demonstração do Resultado do Exercício")) << texto().toStdString();
    EXPECT_TRUE(texto().contains(u"Data: " + data(30, 6))) << texto().toStdString();
    EXPECT_TRUE(texto().contains(u"RECEITAS")) << texto().toStdString();
    EXPECT_TRUE(texto().contains(u"0010 Receita de servicos 500,00")) << texto().toStdString();
    EXPECT_TRUE(texto().contains(u"0020 Resultado do periodo 500,00"));
    QFile arquivo(pdf);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly)) << pdf.toStdString();
    // A PDF file begins with the marker %PDF, so the first bytes are enough to tell that a
    // document was written and not an empty file.
    EXPECT_TRUE(arquivo.read(5).startsWith("%PDF"));
}

// O modelo geral digitado na janela do menu geral (a DRE e uma linha da DLPA) e copiado
// por "&Geral" na janela da empresa, que volta a mostrar a DRE e grava nela a linha
// digitada depois, qualquer que tenha sido a demonstração escolhida antes.
TEST_F(BalancosMenuTest, ModeloGeralDigitadoECopiadoParaAEmpresa)
{
    {
        platform::db::Table demo(&sessao);
        abrir(demo, "DEMO.DB");
    }
    usuario.clearRequests();
    bool viuGeral = false, viuEmpresa = false;
    // The general model's window is reached without choosing a company. Rows are typed under two
    // statements so that the copy can later be seen to take one of them and leave the other.
    QuandoAbrir<balancos::janelas::TDemoContab>([&](balancos::janelas::TDemoContab &janela) {
        auto *w = &janela;
        viuGeral = true;
        naGrade(w);
        platform::ui::DbGrid *grade = w->grade();
        novaLinha(grade);
        digitarLinha(grade, {QStringLiteral("98"), QStringLiteral("0001"), QStringLiteral("RECEITAS")});
        novaLinha(grade);
        digitarLinha(grade, {QStringLiteral("01"), QStringLiteral("0010"), QStringLiteral("Receita de servicos"),
                             QStringLiteral("T"), QStringLiteral("F")});
        // A DLPA, escolhida na caixa das demonstrações pela seta para baixo.
        w->tipoDemonstracao()->setFocus();
        QTest::keyClick(w->tipoDemonstracao(), Qt::Key_Down);
        QApplication::processEvents();
        EXPECT_EQ(w->tipoDemonstracao()->currentText(), QStringLiteral("02 - DLPA"));
        naGrade(w);
        // The two DRE rows already typed must not appear: the grid shows the rows of the chosen
        // statement only.
        EXPECT_EQ(grade->datasetModel()->rowCount(), 0);
        novaLinha(grade);
        digitarLinha(grade, {QStringLiteral("94"), QStringLiteral("0100"), QStringLiteral("Lucros acumulados"),
                             QStringLiteral("T")});
        fechar(w);
    });
    acao(u"DemonstraesContbeis1Click")->trigger();
    ASSERT_TRUE(viuGeral) << semResposta().toStdString();

    // This menu item works on a company, so the chooser has to be answered before the window
    // appears.
    whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *s) { s->accept(); });
    QuandoAbrir<balancos::janelas::TDemoContab>([&](balancos::janelas::TDemoContab &janela) {
        auto *w = &janela;
        viuEmpresa = true;
        // The previous window was closed on the DLPA, yet this one must open on the DRE; otherwise
        // the copy and the row typed later would go to the wrong statement.
        EXPECT_EQ(w->tipoDemonstracao()->currentText(), QStringLiteral("01 - DRE"));
        naGrade(w);
        usuario.press(Button::Yes);  // "Deseja copiar a DRE (Geral) ?"
        alt(w, Qt::Key_G);
        // Two rows are the DRE's; a third would mean that the DLPA row had been copied as well.
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->grade()->datasetModel()->rowCount() == 2; }))
            << w->grade()->datasetModel()->rowCount();
        naGrade(w);
        // Moves to the last row first, since the down arrow begins a new row only from there. From
        // the first row it would merely step to the second.
        QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier);
        novaLinha(w->grade());
        // Typed after the copy to see which statement receives it. The window is closed without
        // Ctrl+G or another down arrow, and the final check still expects the row to be stored
        // under 01.
        digitarLinha(w->grade(), {QStringLiteral("99"), QStringLiteral("0030")});
        fechar(w);
    });
    acao(u"DemonstraesContbeisPorempresa1Click")->trigger();
    ASSERT_TRUE(viuEmpresa) << semResposta().toStdString();
    EXPECT_TRUE(usuario.texts().contains(u"Deseja copiar a DRE (Geral) ?")) << usuario.texts().join(u'|').toStdString();

    platform::db::Table geral(&sessao), demo(&sessao);
    geral.setDatabaseName(*platform::settings::Paths::nativePath(estado.PastaDados));
    geral.setTableName(QStringLiteral("Demo.Db"));
    ASSERT_TRUE(geral.open().ok());
    // The code before the slash is the statement: the general table keeps the DLPA row under 02,
    // while the company's table, compared next, has 01 in all three of its rows.
    EXPECT_EQ(linhasDemonstracao(geral), (QStringList{QStringLiteral("01/ 98 0001 RECEITAS"),
                                                      QStringLiteral("01/ 01 0010 Receita de servicos T F"),
                                                      QStringLiteral("02/ 94 0100 Lucros acumulados T")}))
        << linhasDemonstracao(geral).join(u'|').toStdString();
    abrir(demo, "DEMO.DB");
    EXPECT_EQ(linhasDemonstracao(demo), (QStringList{QStringLiteral("01/ 98 0001 RECEITAS"),
                                                     QStringLiteral("01/ 01 0010 Receita de servicos T F"),
                                                     QStringLiteral("01/ 99 0030")}))
        << linhasDemonstracao(demo).join(u'|').toStdString();
}

// Numa instalação nova a demonstração geral está vazia: "&Geral" diz que não há o que
// copiar em vez de deixar a demonstração da empresa vazia sem uma palavra.
TEST_F(BalancosMenuTest, CopiaDaDemonstracaoGeralVaziaAvisa)
{
    {
        platform::db::Table demo(&sessao);
        abrir(demo, "DEMO.DB");
    }
    usuario.clearRequests();
    bool viu = false;
    whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *s) { s->accept(); });
    QuandoAbrir<balancos::janelas::TDemoContab>([&](balancos::janelas::TDemoContab &janela) {
        viu = true;
        naGrade(&janela);
        // The answer is Yes, so the warning checked at the end comes from finding nothing to copy
        // and not from the user declining.
        usuario.press(Button::Yes);  // "Deseja copiar a DRE (Geral) ?"
        alt(&janela, Qt::Key_G);
        QApplication::processEvents();
        EXPECT_EQ(janela.grade()->datasetModel()->rowCount(), 0);
        fechar(&janela);
    });
    acao(u"DemonstraesContbeisPorempresa1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_TRUE(usuario.texts().contains(u"A DRE (Geral) não tem linhas para copiar."))
        << usuario.texts().join(u'|').toStdString();
}

// "I&mportar Dados das Contas" numa demonstração sem linhas diz que não há onde pôr os
// dados, sem pedir as datas, como "&Geral" diz que não há o que copiar.
TEST_F(BalancosMenuTest, ImportacaoNaDemonstracaoVaziaAvisa)
{
    {
        platform::db::Table demo(&sessao);
        abrir(demo, "DEMO.DB");
    }
    usuario.clearRequests();
    bool viu = false, pediuDatas = false;
    whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *s) { s->accept(); });
    QuandoAbrir<balancos::janelas::TDemoContab>([&](balancos::janelas::TDemoContab &janela) {
        viu = true;
        // Registered although the dialog is expected not to appear. Should it open, the handler
        // notes it and cancels, so the test fails on its check instead of hanging on a modal
        // window.
        whenModalShows<janelas::TDadosImpressao>([&pediuDatas](janelas::TDadosImpressao *d) {
            pediuDatas = true;
            d->ButtonCancelar()->click();
        });
        alt(&janela, Qt::Key_M);
        QApplication::processEvents();
        EXPECT_EQ(janela.grade()->datasetModel()->rowCount(), 0);
        fechar(&janela);
    });
    acao(u"DemonstraesContbeisPorempresa1Click")->trigger();
    ASSERT_TRUE(viu) << semResposta().toStdString();
    EXPECT_FALSE(pediuDatas);
    // The whole list is compared, so the order counts, the note about the closing entries first
    // and then the warning, and any extra message would also fail the test.
    EXPECT_EQ(usuario.texts(), (QStringList{QStringLiteral("Obs.: A importação ignora o encerramento das contas para \r"
                                                           "apuração do resultado do exercício."),
                                            QStringLiteral("A DRE não tem linhas para receber os dados das contas.")}))
        << usuario.texts().join(u'|').toStdString();
}

// A importação avisa que ignora o encerramento, pede as datas e o centro de custo, e
// a demonstração sai só com os lançamentos desse centro de custo.
TEST_F(BalancosMenuTest, DemonstracaoDeUmCentroDeCusto)
{
    {
        platform::db::Table plano(&sessao), demo(&sessao), lotes(&sessao), linhas(&sessao);
        abrir(plano, "CONT.DB");
        ASSERT_TRUE(*plano.locate(QStringLiteral("CodCta"), {QStringLiteral("411.101-0")}));
        ASSERT_TRUE(plano.edit().ok());
        plano.field(QStringLiteral("CodDRE")).setAsString(QStringLiteral("0010"));
        ASSERT_TRUE(plano.post().ok());
        abrir(demo, "DEMO.DB");
        ASSERT_TRUE(demo.append().ok());
        demo.field(QStringLiteral("CodDemo")).setAsString(QStringLiteral("01"));
        demo.field(QStringLiteral("Operacao")).setAsString(QStringLiteral("01"));
        demo.field(QStringLiteral("Codigo")).setAsString(QStringLiteral("0010"));
        demo.field(QStringLiteral("Descricao")).setAsString(QStringLiteral("Receita de servicos"));
        demo.field(QStringLiteral("TipoValor")).setAsString(QStringLiteral("T"));
        demo.field(QStringLiteral("VlrConta")).setAsString(QStringLiteral("F"));
        ASSERT_TRUE(demo.post().ok());
        // Uma venda de 1.000,00 da filial (centro de custo 0020), além das do ano sem centro.
        abrir(lotes, "LOTD.DB");
        abrir(linhas, "DIAR.DB");
        const QDate dia(ano, 4, 10);
        ASSERT_TRUE(lotes.append().ok());
        lotes.field(QStringLiteral("Data")).setAsDate(dia);
        lotes.field(QStringLiteral("Formula")).setValue(1);
        lotes.field(QStringLiteral("CodigoRelatorioGerencial")).setValue(4);
        ASSERT_TRUE(lotes.post().ok());
        const qint64 lote = lotes.field(QStringLiteral("Lote")).asInteger();
        for (const auto &[conta, lado] : {std::pair{"111.101-0", "D"}, {"411.101-0", "C"}}) {
            ASSERT_TRUE(linhas.append().ok());
            linhas.field(QStringLiteral("Data")).setAsDate(dia);
            linhas.field(QStringLiteral("Lote")).setValue(lote);
            linhas.field(QStringLiteral("CodCta")).setValue(QString::fromLatin1(conta));
            linhas.field(QStringLiteral("DebCred")).setValue(QString::fromLatin1(lado));
            linhas.field(*lado == 'D' ? QStringLiteral("ValorDeb") : QStringLiteral("ValorCred")).setValue(1000.0);
            // Marks both sides of the entry with the cost centre, while the fixture's postings
            // have none. Revenue is 500 + 1000 = 1500 over the year but 1000 for centre 0020, so
            // an ignored filter changes the result.
            linhas.field(QStringLiteral("CodgCentroCusto")).setValue(QStringLiteral("0020"));
            ASSERT_TRUE(linhas.post().ok());
        }
    }
    usuario.clearRequests();
    whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *s) { s->accept(); });
    QString valor, aviso;
    bool cancelou = false;
    whenModalShows<balancos::janelas::TDemoContab>([&](balancos::janelas::TDemoContab *w) {
        // Cancelado o diálogo, nada é importado nem apurado.
        whenModalShows<janelas::TDadosImpressao>([](janelas::TDadosImpressao *d) { d->ButtonCancelar()->click(); });
        // Cancelling is returned as a failure, but of the silent kind, which is told apart from a
        // real error by its type. The caller can stop without showing a message, and the later
        // check confirms that none speaks of a cancellation.
        const platform::Status s = w->importarDadosContas();
        cancelou = !s.ok() && platform::ui::isSilentAbort(s.error());
        aviso = usuario.texts().join(u'|');
        whenModalShows<janelas::TDadosImpressao>([](janelas::TDadosImpressao *d) {
            QTest::keyClicks(d->EdtCodgCentroCusto(), QStringLiteral("0020"));
            d->ButtonOK()->click();
        });
        EXPECT_TRUE(w->importarDadosContas().ok()) << usuario.texts().join(u'|').toStdString();
        platform::db::Dataset &d = dados->dm2().Demo;
        ASSERT_TRUE(d.locate(QStringLiteral("Codigo"), {QStringLiteral("0010")}).valueOr(false));
        // The total comes from the current row of the data module, after the import and with no
        // separate recalculation. Being a whole number, 1000.0 is written by QString::number as
        // "1000", without decimals.
        valor = QString::number(d.field(QStringLiteral("ValorTotal")).asFloat());
        w->accept();
    });
    acao(u"DemonstraesContbeisPorempresa1Click")->trigger();
    EXPECT_TRUE(cancelou);
    EXPECT_TRUE(aviso.contains(u"Obs.: A importação ignora o encerramento das contas para")) << aviso.toStdString();
    EXPECT_FALSE(aviso.contains(u"cancelada")) << aviso.toStdString();
    EXPECT_EQ(valor, QStringLiteral("1000"));
}

// A listagem das contas utilizadas não pede centro de custo e soma todos: o centro
// digitado antes no balancete não deixa de fora a conta movimentada só em outro
// centro; a conta sem saldo nem movimento fica de fora.
TEST_F(BalancosMenuTest, ContasUtilizadasDeTodosOsCentrosDeCusto)
{
    {
        platform::db::Table plano(&sessao), lotes(&sessao), linhas(&sessao);
        abrir(plano, "CONT.DB");
        // Neither account is given an opening balance. BANCOS gets a movement below and APLICACOES
        // gets none, which makes the second the example of an account that must be left out.
        for (const auto &[cod, descr] : {std::pair{"112.101-0", "BANCOS"}, {"113.101-0", "APLICACOES"}}) {
            ASSERT_TRUE(plano.append().ok());
            plano.field(QStringLiteral("CodCta")).setValue(QString::fromLatin1(cod));
            plano.field(QStringLiteral("DescrCta")).setValue(QString::fromLatin1(descr));
            plano.field(QStringLiteral("GrauCta")).setValue(5);
            plano.field(QStringLiteral("NatCta")).setValue(QStringLiteral("D"));
            plano.field(QStringLiteral("CodCtaGrupo")).setAsString(QStringLiteral("100.000-7"));
            ASSERT_TRUE(plano.post().ok());
        }
        // Um depósito de janeiro lançado só no centro de custo 0010.
        abrir(lotes, "LOTD.DB");
        abrir(linhas, "DIAR.DB");
        const QDate dia(ano, 1, 20);
        ASSERT_TRUE(lotes.append().ok());
        lotes.field(QStringLiteral("Data")).setAsDate(dia);
        lotes.field(QStringLiteral("Formula")).setValue(1);
        lotes.field(QStringLiteral("CodigoRelatorioGerencial")).setValue(9);
        ASSERT_TRUE(lotes.post().ok());
        const qint64 lote = lotes.field(QStringLiteral("Lote")).asInteger();
        for (const auto &[conta, lado] : {std::pair{"112.101-0", "D"}, {"111.101-0", "C"}}) {
            ASSERT_TRUE(linhas.append().ok());
            linhas.field(QStringLiteral("Data")).setAsDate(dia);
            linhas.field(QStringLiteral("Lote")).setValue(lote);
            linhas.field(QStringLiteral("CodCta")).setValue(QString::fromLatin1(conta));
            linhas.field(QStringLiteral("DebCred")).setValue(QString::fromLatin1(lado));
            linhas.field(*lado == 'D' ? QStringLiteral("ValorDeb") : QStringLiteral("ValorCred")).setValue(50.0);
            // Both lines belong to centre 0010, a different one from the 0020 used in the trial
            // balance that follows. If that filter remained in force, BANCOS would have no
            // movement and would vanish from the listing.
            linhas.field(QStringLiteral("CodgCentroCusto")).setValue(QStringLiteral("0010"));
            ASSERT_TRUE(linhas.post().ok());
        }
    }
    // O balancete do centro de custo 0020, digitado no diálogo.
    usuario.clearRequests();
    whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *s) { s->accept(); });
    whenModalShows<janelas::TDadosImpressao>([this](janelas::TDadosImpressao *d) {
        d->DataInicial()->setText(data(1, 1));
        d->DataFinal()->setText(data(31, 1));
        QTest::keyClicks(d->EdtCodgCentroCusto(), QStringLiteral("0020"));
        d->ButtonOK()->click();
    });
    acao(u"BalancetedeVerificao1Click")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << semResposta().toStdString();
    // Shows that the filter was really applied in this first report; without that, the listing
    // checked afterwards would prove nothing about a leftover cost centre.
    EXPECT_FALSE(texto().contains(u"BANCOS")) << texto().toStdString();

    paginas.clear();
    bool semCentro = false;
    whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *s) { s->accept(); });
    whenModalShows<janelas::TDadosImpressao>([&semCentro](janelas::TDadosImpressao *d) {
        // isVisibleTo tells whether the field would show along with the dialog, so the answer does
        // not depend on the dialog already being on screen.
        semCentro = !d->EdtCodgCentroCusto()->isVisibleTo(d);
        d->Mes()->setText(QStringLiteral("01"));
        d->ButtonOK()->click();
    });
    acao(u"PlanodeContasUtilizadas1Click")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << semResposta().toStdString();
    EXPECT_TRUE(semCentro);
    EXPECT_TRUE(texto().contains(u"LISTAGEM DO PLANO DE CONTAS")) << texto().toStdString();
    EXPECT_TRUE(texto().contains(u"Data: " + data(31, 1))) << texto().toStdString();
    // BANCOS is listed for the 50,00 moved in centre 0010, CAIXA for its opening balance and
    // movements. 113.101-0 has neither and must be absent.
    EXPECT_TRUE(texto().contains(u"112.101-0")) << texto().toStdString();
    EXPECT_TRUE(texto().contains(u"BANCOS")) << texto().toStdString();
    EXPECT_TRUE(texto().contains(u"111.101-0")) << texto().toStdString();
    EXPECT_FALSE(texto().contains(u"113.101-0")) << texto().toStdString();
}

// Prints three further listings that differ in what they ask for: the first uses the company and
// print dialog, the second only the print dialog, and the third only the company chooser.
TEST_F(BalancosMenuTest, ListagensContabeisPeloMenu)
{
    {
        platform::db::Table hcca(&sessao), dcca(&sessao);
        abrir(hcca, "HCCA.DB");
        abrir(dcca, "DCCA.DB");
        ASSERT_TRUE(hcca.append().ok());
        hcca.field(QStringLiteral("CCA")).setAsString(QStringLiteral("0001"));
        hcca.field(QStringLiteral("DescrCCA")).setAsString(QStringLiteral("RECEBIMENTO DE CLIENTE"));
        hcca.field(QStringLiteral("CodHist")).setAsString(QStringLiteral("005"));
        ASSERT_TRUE(hcca.post().ok());
        ASSERT_TRUE(dcca.append().ok());
        // The detail row repeats the code 0001 of the header row, which is what brings the account
        // under that heading in the listing. The two tables are filled separately, so the codes
        // must agree.
        dcca.field(QStringLiteral("CCA")).setAsString(QStringLiteral("0001"));
        dcca.field(QStringLiteral("CodCta")).setAsString(QStringLiteral("111.101-0"));
        dcca.field(QStringLiteral("DebCred")).setAsString(QStringLiteral("D"));
        dcca.field(QStringLiteral("Observacoes")).setAsString(QStringLiteral("ENTRADA NO CAIXA"));
        ASSERT_TRUE(dcca.post().ok());
    }
    usuario.clearRequests();
    responderDialogo(data(1, 1), data(31, 3), QStringLiteral("03"));
    acao(u"RelacaoCCAClick")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << semResposta().toStdString();
    for (const QString &l : {QStringLiteral("RELAÇÃO DE CCA"), QStringLiteral("EMPRESA: SETE CONTABIL LTDA"),
                             QStringLiteral("DATA: ") + data(31, 3), QStringLiteral("FOLHA Nº 0003"),
                             QStringLiteral("CCA: 0001 RECEBIMENTO DE CLIENTE Hist.: 005"),
                             QStringLiteral("111.101-0 D ENTRADA NO CAIXA")})
        EXPECT_TRUE(texto().contains(l)) << l.toStdString() << "\n" << texto().toStdString();

    // Os históricos padrões são da pasta de dados: sem escolher empresa.
    {
        platform::db::Table historicos(&sessao);
        const QString pasta = *platform::settings::Paths::nativePath(estado.PastaDados);
        const platform::db::TableFile arquivo(pasta, QStringLiteral("HISTCONT.DB"));
        // The table may not exist yet in the data folder, in which case it is created from the
        // structure in the catalogue. An existing one is kept, and the row is added to it.
        if (!arquivo.exists())
            ASSERT_TRUE(arquivo.create(tabelas::DefinicaoTabela(*tabelas::CarregarEstrutura("HISTCONT.DB"))).ok());
        historicos.setDatabaseName(pasta);
        historicos.setTableName(QStringLiteral("HISTCONT.DB"));
        ASSERT_TRUE(historicos.open().ok());
        ASSERT_TRUE(historicos.append().ok());
        historicos.field(QStringLiteral("CodHist")).setAsString(QStringLiteral("005"));
        historicos.field(QStringLiteral("DescrHist1")).setAsString(QStringLiteral("RECEBIDO DE"));
        historicos.field(QStringLiteral("DescrHist3")).setAsString(QStringLiteral("REF. NOTA"));
        ASSERT_TRUE(historicos.post().ok());
    }
    paginas.clear();
    whenModalShows<janelas::TDadosImpressao>([](janelas::TDadosImpressao *d) {
        d->Mes()->setText(QStringLiteral("02"));
        d->FolhaInicial()->setValue(9);
        d->ButtonOK()->click();
    });
    acao(u"RelatHistoricosPadroesClick")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << semResposta().toStdString();
    // The last day of February is reached by stepping back one day from 1 March, which gives 28 or
    // 29 according to the year.
    const QDate fevereiro = QDate(ano, 3, 1).addDays(-1);
    // Unlike the previous loop, which looks for pieces of text, this one asks for entire printed
    // lines. DescrHist1 comes on the line of the code and DescrHist3 on a line of its own.
    for (const QString &l : {QStringLiteral("RELAÇÃO DE HISTÓRICOS PADRÕES"),
                             QStringLiteral("DATA: ") + fevereiro.toString(QStringLiteral("dd/MM/yyyy")),
                             QStringLiteral("FOLHA Nº 0009"), QStringLiteral("005 RECEBIDO DE"),
                             QStringLiteral("REF. NOTA")})
        EXPECT_TRUE(paginas.contains(l)) << l.toStdString() << "\n" << texto().toStdString();

    paginas.clear();
    whenModalShows<janelas::TPesquisaEmpresa>([](janelas::TPesquisaEmpresa *s) { s->accept(); });
    acao(u"PlanilhadeLanamentos1Click")->trigger();
    ASSERT_FALSE(paginas.isEmpty()) << semResposta().toStdString();
    EXPECT_TRUE(texto().contains(u"PLANILHA DE LANÇAMENTOS CONTÁBEIS"));
    EXPECT_TRUE(texto().contains(u"EMPRESA: SETE CONTABIL LTDA"));
    // No message may have been given since the requests were cleared at the start of the test,
    // which covers the three listings and not just the last.
    EXPECT_TRUE(usuario.texts().isEmpty()) << usuario.texts().join(u'\n').toStdString();
}

} // namespace
