// As guias pelo menu, como o usuário as usa: o controle mensal da GPS abre depois do
// seletor, recalcula os saldos e mostra o demonstrativo; a guia da empresa passa pela
// edição das guias e vai para a visualização com os valores do controle; a guia dos
// sócios abre; os DARF da folha imprimem todas as linhas pela visualização.
#include "folha/integracao/programafolha.h"
#include "programafolhateste.h"

#include "common/cadastros/janelas/seletorempresa.h"
#include "common/janelas/janelaprevia.h"
#include "common/tabelas/camposfolha.h"
#include "common/tabelas/catalogofolha.h"
#include "common/tabelas/definicaotabela.h"
#include "common/tabelas/nomearquivo.h"
#include "common/tabelas/senhamenu.h"
#include "folha/cadastros/janelas/seletorempresafolha.h"
#include "folha/guias/janelas/janelasguias.h"
#include "folha/shell/janelas/frminputqueryvorn.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/typeover.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/navigator.h"
#include "platform/ui/tests/modaldriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace folha;
namespace cf = folha::campos;

namespace {

// Drives the guide windows from the main window's menu actions and checks what reaches the screen,
// the print preview and the table files. SetUp gives each test a company 0001 with two monthly
// rows in its control table; pastaEmpresa and psac let a test reopen that table through a handle
// of its own. Handlers are registered with whenModalShows before trigger(), which returns after
// the windows close, and a window opened from another has its handler registered inside the outer
// one. A ScriptedDialogs object has to be alive during trigger() to answer and record the
// messages.
class GuiasFolhaTest : public testes::ProgramaFolhaTeste {
protected:
    /// O controle mensal pelo menu, com a empresa escolhida: na janela ativa, um clique
    /// na primeira célula, Insert e a data de uma linha nova digitada na célula; depois
    /// `seguir` com a janela, que fecha em seguida.
    void controleComLinhaNova(const QString &data, const std::function<void(janelas::TGPSAcumEmp *)> &seguir,
                              bool &abriu)
    {
        // This call registers handlers and returns; nothing opens until the caller triggers the
        // menu action. That is why data and seguir are captured by value, while abriu stays a
        // reference and the caller's variable must outlive trigger().
        whenModalShows<janelas::TPesquisaEmpresa>([&, data, seguir](janelas::TPesquisaEmpresa *seletor) {
            seletor->Button1()->click();
            whenModalShows<janelas::TGPSAcumEmp>([&, data, seguir](janelas::TGPSAcumEmp *janela) {
                abriu = true;
                janela->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
                auto *grade = janela->grade();
                // The click on the first cell puts the focus in the grid, so that Insert and the
                // typed digits go there. The table needs at least one row for index (0, 0) to have
                // a rectangle, and SetUp provides two.
                const QRect celula = grade->visualRect(grade->model()->index(0, 0));
                QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, celula.center());
                pressLikeAPerson(Qt::Key_Insert);
                typeLikeAPerson(data);
                // seguir runs with the window still open, and accept() follows at once, so
                // whatever a test wants to know about the grid must be read inside seguir.
                seguir(janela);
                janela->accept();
            });
        });
    }

    /// O controle mensal pelo menu (o Enter responde às perguntas); depois, a tabela do
    /// controle lida de novo do disco.
    std::unique_ptr<platform::db::Table> controlePeloMenu(const bool &abriu)
    {
        // Call controleComLinhaNova first, since this function fires the menu action. abriu comes
        // in by reference because the handler changes it during trigger(); a copy would still hold
        // false when it is checked.
        platform::ui::ScriptedDialogs dialogos;
        dialogos.pressEnter();
        programa->principal().acaoDoComando(u"GPSAcumuladaEmpresa1Click")->trigger();
        EXPECT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
        auto t = std::make_unique<platform::db::Table>(&sessao);
        t->setDatabaseName(pastaEmpresa);
        t->setTableName(psac);
        // EXPECT and not ASSERT, since fatal assertions need a function that returns void and this
        // one returns the table.
        EXPECT_TRUE(t->open().ok());
        return t;
    }

    void SetUp() override
    {
        ProgramaFolhaTeste::SetUp();
        // Stops here if the base fixture failed fatally, as the lines below need programa.
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(cadastrarEmpresa(QStringLiteral("0001"), QStringLiteral("PADARIA BOM PAO LTDA"),
                                                 {{cf::CodigoGps, QStringLiteral("2100")},
                                                  {cf::CGC_MF, QStringLiteral("12345678000190")}}));
        // O controle mensal da empresa: janeiro abaixo do mínimo, fevereiro paga os dois.
        pastaEmpresa = QDir(programa->pastas().dados).filePath(QStringLiteral("0001"));
        // The folder has to exist before the table file is created in it, and psac has to be set
        // before the tests and helpers can open that file.
        ASSERT_TRUE(QDir().mkpath(pastaEmpresa));
        psac = *common::tabelas::NomeArquivoEmpresa(QStringLiteral("PSAC"), QStringLiteral("0001"));
        ASSERT_TRUE(platform::db::TableFile(QDir(pastaEmpresa).filePath(psac))
                        .create(common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha("PSAC.DB")))
                        .ok());
        platform::db::Table t(&sessao);
        t.setDatabaseName(pastaEmpresa);
        t.setTableName(psac);
        ASSERT_TRUE(t.open().ok());
        // Segurados and Total_liquido receive the same amount and no other amount is set, so the
        // sums expected in the tests can be worked out by hand from 10 and 100.
        for (const auto &[data, comp, valor] : {std::tuple{QDate(2010, 1, 31), "01/10", 10.0},
                                                std::tuple{QDate(2010, 2, 28), "02/10", 100.0}}) {
            ASSERT_TRUE(t.append().ok());
            t.field(cf::Data).setAsDate(data);
            t.field(cf::Competencia_SemAcento).setAsString(QString::fromLatin1(comp));
            t.field(cf::Segurados).setAsFloat(valor);
            t.field(cf::Total_liquido).setAsFloat(valor);
            ASSERT_TRUE(t.post().ok());
        }
    }

    QString pastaEmpresa, psac;
};

TEST_F(GuiasFolhaTest, DestinosRegistrados)
{
    // Looks the names up without opening a window, so a destination that was not registered is
    // reported by its own name.
    for (const char *destino : {"TGPSAcumEmp", "TFechaGPS", "TFechaGPS2", "TDarf"})
        EXPECT_TRUE(programa->principal().destinoRegistrado(QString::fromLatin1(destino))) << destino;
}

TEST_F(GuiasFolhaTest, ControleMensalRecalculaEMostraODemonstrativo)
{
    bool abriu = false;
    QString demonstrativo;
    int paginas = 0;
    whenModalShows<janelas::TPesquisaEmpresa>([&](janelas::TPesquisaEmpresa *seletor) {
        seletor->Button1()->click();
        whenModalShows<janelas::TGPSAcumEmp>([&](janelas::TGPSAcumEmp *janela) {
            abriu = true;
            janela->Button1()->click();
            // Registered before the click on BotaoDemonstrativo, which blocks until the preview
            // closes. The title and page count are copied while the preview exists; then the
            // preview is closed first and the control window after it.
            whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *previa) {
                demonstrativo = previa->windowTitle();
                paginas = previa->totalPaginas();
                previa->reject();
                janela->accept();
            });
            janela->BotaoDemonstrativo()->click();
        });
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"GPSAcumuladaEmpresa1Click")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    EXPECT_TRUE(demonstrativo.contains(QStringLiteral("DEMONSTRATIVO DE GPS ACUMULADA"))) << demonstrativo.toStdString();
    EXPECT_EQ(paginas, 1);

    platform::db::Table t(&sessao);
    t.setDatabaseName(pastaEmpresa);
    t.setTableName(psac);
    // The index is chosen before opening, so that last() lands on the February row, the one that
    // takes in January.
    ASSERT_TRUE(t.setIndexName(QStringLiteral("DATA INDEX")).ok());
    ASSERT_TRUE(t.open().ok());
    ASSERT_TRUE(t.last().ok());
    // January's 10 is carried into February's 100, giving 110, and the range names both months.
    // Without the carry the total would stay at 100.
    EXPECT_EQ(t.field(cf::STotal_Liquido).asCurrency(), platform::text::Currency::fromUnits(110));
    EXPECT_EQ(t.field(cf::Mes_acumulado_1).asString(), QStringLiteral("01/10 a 02/10"));
}

// A multa e os juros conferidos ao sair da caixa pelo Tab: outro caractere que não
// algarismo ou vírgula mostra "Caracteres inválidos" e o foco fica na caixa.
TEST_F(GuiasFolhaTest, MultaEJurosConferidosAoSairDaCaixa)
{
    bool ficou = false, chegou = false;
    whenModalShows<janelas::TFechaGPS>([&](janelas::TFechaGPS *janela) {
        janela->activateWindow();
        // The result of the wait is not checked here: if the window does not become active, the
        // Tabs miss the box and chegou reports it.
        QTest::qWaitFor([janela] { return QApplication::activeWindow() == janela; }, 3000);
        // The box is reached with real Tabs because the check under test runs when focus leaves
        // it. Twenty presses is the limit, so an unreachable box ends the loop and leaves chegou
        // false.
        for (int i = 0; i < 20 && QApplication::focusWidget() != janela->EdtMulta(); ++i)
            pressLikeAPerson(Qt::Key_Tab);
        chegou = QApplication::focusWidget() == janela->EdtMulta();
        if (chegou) {
            // Ctrl+A selects what the box already holds, so the typed text replaces it and the
            // content is exactly "2y".
            pressLikeAPerson(Qt::Key_A, Qt::ControlModifier);
            typeLikeAPerson(QStringLiteral("2y"));
            pressLikeAPerson(Qt::Key_Tab);
            ficou = QApplication::focusWidget() == janela->EdtMulta();
        }
        // Outside the if, so the window closes even when the box was not reached; otherwise
        // trigger() would not return.
        janela->reject();
    });
    platform::ui::ScriptedDialogs dialogos;
    // Answers the message with Enter. The message opens while the Tab is being handled, so the
    // reply must be ready before trigger().
    dialogos.pressEnter();
    programa->principal().acaoDoComando(u"Empresa1Click")->trigger();
    ASSERT_TRUE(chegou) << "o Tab chega à multa";
    EXPECT_TRUE(ficou);
    EXPECT_TRUE(dialogos.texts().contains(QStringLiteral("Caracteres inválidos"))) << dialogos.texts().join(u'|').toStdString();
}

TEST_F(GuiasFolhaTest, GuiaDaEmpresaPassaPelaEdicaoEVaiParaAVisualizacao)
{
    QString titulo, tipoImagens, nomeImagens;
    int guias = -1, paginas = 0;
    folha::guias::GuiaGps impressa;
    // Three windows are nested here: the guide window, the editor and the preview. Each handler is
    // registered just before the click that opens its window, and each click returns once the
    // window it opened has closed.
    whenModalShows<janelas::TFechaGPS>([&](janelas::TFechaGPS *janela) {
        janela->Edit1()->setText(QStringLiteral("02/10"));
        janela->EdtMulta()->setText(QStringLiteral("2"));
        janela->EdtJuros()->setText(QStringLiteral("1"));
        janela->Subsequentes()->setChecked(false);
        whenModalShows<janelas::TGPSImprimida>([&](janelas::TGPSImprimida *editor) {
            guias = int(editor->guias().size());
            // Typed before printing, so the check on campo12Descricao1 proves that an edit made in
            // this window reaches the printed guide.
            editor->caixa(QStringLiteral("12"))->setText(QStringLiteral("AUTENTICADO"));
            whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *previa) {
                titulo = previa->windowTitle();
                paginas = previa->totalPaginas();
                // The guide is copied while the editor is alive, because its list is out of reach
                // after trigger(). The two image fields are also sampled now, since TipoRltrJpg is
                // expected to be empty once the preview has ended.
                impressa = editor->guias().front();
                tipoImagens = programa->estado().TipoRltrJpg;
                nomeImagens = programa->estado().NomeRltrJpg;
                // Closed from the innermost window outwards, so that each pending click() can
                // return in turn.
                previa->reject();
                editor->accept();
                janela->accept();
            });
            editor->Button1()->click();
        });
        janela->BitBtn1()->click();
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"Empresa1Click")->trigger();
    EXPECT_EQ(guias, 1) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(paginas, 1) << titulo.toStdString();
    // The month typed as "02/10" appears in the guide with a four-digit year, and in the image
    // name with a hyphen, "02-2010".
    EXPECT_EQ(impressa.campo4, QStringLiteral("02/2010"));
    EXPECT_EQ(impressa.campo6, platform::text::Currency::fromUnits(110));
    // Fevereiro paga janeiro (recálculo feito em memória): sem multa nem juros.
    EXPECT_EQ(impressa.campo10Valor, platform::text::Currency());
    // 110 plus zero: the boxes hold 2 and 1 for fine and interest, yet neither may add anything to
    // this guide.
    EXPECT_EQ(impressa.campo11Valor, platform::text::Currency::fromUnits(110));
    EXPECT_TRUE(impressa.observacao1.startsWith(QStringLiteral("01/10 a 02/10")));
    EXPECT_EQ(impressa.campo12Descricao1, QStringLiteral("AUTENTICADO"));
    // Uma guia só: as cópias em imagem da visualização levam o nome da guia e o
    // período; terminada a visualização, a marca é limpa.
    EXPECT_EQ(tipoImagens, QStringLiteral("GPSEmpr"));
    EXPECT_EQ(nomeImagens, QStringLiteral("02-2010"));
    EXPECT_TRUE(programa->estado().TipoRltrJpg.isEmpty());
}

// O controle mensal aberto pelo menu leva ao último dia do mês a linha gravada no
// primeiro dia dele.
TEST_F(GuiasFolhaTest, ControleMensalAbertoLevaAoFimDoMesALinhaDoDiaPrimeiro)
{
    {
        // The inner block ends the life of this handle before the window opens the same file, so
        // the row is posted and the table released by then.
        platform::db::Table t(&sessao);
        t.setDatabaseName(pastaEmpresa);
        t.setTableName(psac);
        ASSERT_TRUE(t.open().ok());
        ASSERT_TRUE(t.append().ok());
        // 2009 is not a leap year, so a row dated 01/02/2009 has to come back as 28/02/2009. The
        // two rows from SetUp already sit on the last day of their months and must not move.
        t.field(cf::Data).setAsDate(QDate(2009, 2, 1));
        t.field(cf::Competencia_SemAcento).setAsString(QStringLiteral("02/09"));
        t.field(cf::Segurados).setAsFloat(20);
        ASSERT_TRUE(t.post().ok());
    }
    bool abriu = false;
    whenModalShows<janelas::TPesquisaEmpresa>([&](janelas::TPesquisaEmpresa *seletor) {
        seletor->Button1()->click();
        whenModalShows<janelas::TGPSAcumEmp>([&](janelas::TGPSAcumEmp *janela) {
            abriu = true;
            janela->accept();
        });
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"GPSAcumuladaEmpresa1Click")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    platform::db::Table t(&sessao);
    t.setDatabaseName(pastaEmpresa);
    t.setTableName(psac);
    ASSERT_TRUE(t.open().ok());
    QStringList datas;
    // The loop ends at the end of the table and also when a move fails, so a read error shows up
    // as a short list in the comparison.
    for (auto s = t.first(); s && !t.eof(); s = t.next())
        datas << t.field(cf::Data).asDate().toString(u"dd/MM/yyyy");
    // The sort is on the dd/MM/yyyy text, so the day weighs first. That is why 28/02/2010 comes
    // before 31/01/2010 in the expected list; the sort also makes the check independent of the
    // order in the table.
    datas.sort();
    EXPECT_EQ(datas, (QStringList{QStringLiteral("28/02/2009"), QStringLiteral("28/02/2010"), QStringLiteral("31/01/2010")}));
}

// Na grade do controle mensal, a data digitada com os seus oito algarismos passa pela
// máscara da data, o ano antes de 1950 vai para o século seguinte, e a linha é gravada.
TEST_F(GuiasFolhaTest, ControleMensalTomaADataDigitadaPelaMascara)
{
    bool abriu = false;
    // The digits read as 15/03/1920, and since 1920 is before 1950 the row must be stored under
    // 15/03/2020. Tab takes the typed date out of the cell and Ctrl+G posts the row.
    controleComLinhaNova(QStringLiteral("15031920"), [](janelas::TGPSAcumEmp *) {
        pressLikeAPerson(Qt::Key_Tab);
        pressLikeAPerson(Qt::Key_G, Qt::ControlModifier);
    }, abriu);
    platform::ui::ScriptedDialogs dialogos;
    dialogos.pressEnter();
    programa->principal().acaoDoComando(u"GPSAcumuladaEmpresa1Click")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    platform::db::Table t(&sessao);
    t.setDatabaseName(pastaEmpresa);
    t.setTableName(psac);
    ASSERT_TRUE(t.open().ok());
    QStringList datas;
    for (auto s = t.first(); s && !t.eof(); s = t.next()) {
        // Dates are collected for each row, while the null checks apply to the new row alone. If
        // that row is absent they do not run, and the check for 15/03/2020 after the loop is the
        // one that fails.
        datas << t.field(cf::Data).asDate().toString(u"dd/MM/yyyy");
        // Os valores não digitados são gravados como zero, não em branco.
        if (t.field(cf::Data).asDate() == QDate(2020, 3, 15))
            for (const QString &campo : {QString(cf::Segurados), QString(cf::Empresa), QString(cf::Terceiros),
                                         QString(cf::Total)})
                EXPECT_FALSE(t.field(campo).isNull()) << campo.toStdString();
    }
    EXPECT_TRUE(datas.contains(QStringLiteral("15/03/2020"))) << datas.join(u',').toStdString() << " | "
                                                              << dialogos.texts().join(u'|').toStdString();
}

// A competência digitada na grade com os seus quatro algarismos passa pela máscara
// "MM/AA": a linha guarda "03/10", como as outras.
TEST_F(GuiasFolhaTest, ControleMensalTomaACompetenciaDigitadaPelaMascara)
{
    bool abriu = false;
    controleComLinhaNova(QStringLiteral("31032010"), [](janelas::TGPSAcumEmp *) {
        pressLikeAPerson(Qt::Key_Tab);
        // The first Tab moves from the date to the month column. The digits are typed without the
        // slash, and the second Tab takes them out of the cell before Ctrl+G posts the row.
        typeLikeAPerson(QStringLiteral("0310"));
        pressLikeAPerson(Qt::Key_Tab);
        pressLikeAPerson(Qt::Key_G, Qt::ControlModifier);
    }, abriu);
    const auto t = controlePeloMenu(abriu);
    QString competencia;
    // The row is found by its date and not by its position. If it was not saved, competencia stays
    // empty and the comparison fails as well.
    for (auto s = t->first(); s && !t->eof(); s = t->next())
        if (t->field(cf::Data).asDate() == QDate(2010, 3, 31))
            competencia = t->field(cf::Competencia_SemAcento).asString();
    EXPECT_EQ(competencia, QStringLiteral("03/10"));
}

// Duas linhas novas seguidas, cada uma gravada pelo Ctrl+G: a grade mostra as quatro
// linhas e fica na última gravada (nenhuma some da vista).
TEST_F(GuiasFolhaTest, ControleMensalDuasLinhasNovasFicamNaGrade)
{
    bool abriu = false;
    // Starts at -1, a count no grid can have, so a handler that did not run is not mistaken for an
    // empty grid.
    int linhas = -1;
    QString atual;
    controleComLinhaNova(QStringLiteral("31032010"), [&](janelas::TGPSAcumEmp *janela) {
        pressLikeAPerson(Qt::Key_Tab);
        pressLikeAPerson(Qt::Key_G, Qt::ControlModifier);
        pressLikeAPerson(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
        typeLikeAPerson(QStringLiteral("30042010"));
        pressLikeAPerson(Qt::Key_Tab);
        pressLikeAPerson(Qt::Key_G, Qt::ControlModifier);
        linhas = janela->grade()->model()->rowCount();
        const QModelIndex i = janela->grade()->currentIndex();
        // Column 0 holds the date, so it is read for the current row whatever column the cursor
        // has reached.
        atual = janela->grade()->model()->index(i.row(), 0).data().toString();
    }, abriu);
    const auto t = controlePeloMenu(abriu);
    // Two rows from SetUp plus the two typed here. The table file and the grid are counted
    // separately, since a row can be saved and still be missing from view.
    EXPECT_EQ(t->recordCount(), 4);
    EXPECT_EQ(linhas, 4);
    EXPECT_EQ(atual, QStringLiteral("30/04/2010"));
}

// Uma linha nova gravada pelo navegador com a célula da data ainda aberta: a linha é
// gravada e a grade fica nela, fora de edição.
TEST_F(GuiasFolhaTest, ControleMensalGravadoPeloNavegadorComACelulaAbertaFicaNaLinha)
{
    {
        platform::db::Table t(&sessao);
        t.setDatabaseName(pastaEmpresa);
        t.setTableName(psac);
        ASSERT_TRUE(t.open().ok());
        // SetUp already stored these two dates, so each of them appears twice when the window
        // opens. The grid then has to settle on the new row among four others, two pairs of them
        // sharing a date.
        for (const QDate d : {QDate(2010, 1, 31), QDate(2010, 2, 28)}) {
            ASSERT_TRUE(t.append().ok());
            t.field(cf::Data).setAsDate(d);
            t.field(cf::Competencia_SemAcento).setAsString(d.toString(u"MM/yy"));
            ASSERT_TRUE(t.post().ok());
        }
    }
    bool abriu = false;
    QString dataNaLinhaAtual;
    // Starts as true, so that the test fails if the handler leaves early at the assertion on the
    // navigator.
    bool emEdicao = true;
    controleComLinhaNova(QStringLiteral("31032010"), [&](janelas::TGPSAcumEmp *janela) {
        auto *nav = janela->findChild<platform::ui::Navigator *>();
        // The fatal assertion leaves this lambda and not the test; the helper then still closes
        // the window and trigger() can return.
        ASSERT_NE(nav, nullptr);
        // click() from code does not move the focus as a mouse press can, so the date cell is
        // still open when the post begins. That is the case under test: the typed text has to
        // reach the row before it is saved.
        nav->button(platform::ui::Navigator::Action::Post)->click();
        // Lets pending events run, so that the grid is read after it has settled.
        QApplication::processEvents();
        auto *grade = janela->grade();
        const QModelIndex atual = grade->currentIndex();
        dataNaLinhaAtual = grade->model()->index(atual.row(), 0).data().toString();
        // Three signs are joined: an editor still on the current cell, focus away from the grid
        // itself, and the dataset still in edit state. The result is false when none of them
        // holds, so a grid that saved the row but left the cell open also fails.
        emEdicao = grade->indexWidget(atual) != nullptr || QApplication::focusWidget() != grade
                   || janela->findChild<platform::ui::DataSource *>()->dataset()->isEditing();
    }, abriu);
    platform::ui::ScriptedDialogs dialogos;
    dialogos.pressEnter();
    programa->principal().acaoDoComando(u"GPSAcumuladaEmpresa1Click")->trigger();
    ASSERT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(dataNaLinhaAtual, QStringLiteral("31/03/2010"));
    EXPECT_FALSE(emEdicao);
}

// Uma linha nova digitada coluna a coluna até a última, gravada pelo Ctrl+G: a grade
// mostra as três linhas e nada fica em edição.
TEST_F(GuiasFolhaTest, ControleMensalLinhaDigitadaAteOFimFicaNaGradeForaDeEdicao)
{
    bool abriu = false;
    int linhas = -1;
    bool emEdicao = true;
    controleComLinhaNova(QStringLiteral("31032010"), [&](janelas::TGPSAcumEmp *janela) {
        // Each Tab leaves the previous cell before the next value is typed, the first one leaving
        // the date. The amounts are consistent: 15 + 0 + 0 + 0 makes the closing 15.
        for (const char *valor : {"0310", "15", "0", "0", "0", "15"}) {
            pressLikeAPerson(Qt::Key_Tab);
            typeLikeAPerson(QString::fromLatin1(valor));
        }
        // This Tab leaves the last column, the edge case here: moving on from the end of the row
        // must not leave an extra blank row behind, so the counts below have to be 3, two from
        // SetUp and one typed.
        pressLikeAPerson(Qt::Key_Tab);
        pressLikeAPerson(Qt::Key_G, Qt::ControlModifier);
        linhas = janela->grade()->model()->rowCount();
        // O controle trabalha numa tabela sua, a da grade.
        emEdicao = janela->findChild<platform::ui::DataSource *>()->dataset()->isEditing();
    }, abriu);
    const auto t = controlePeloMenu(abriu);
    EXPECT_EQ(t->recordCount(), 3);
    EXPECT_EQ(linhas, 3);
    EXPECT_FALSE(emEdicao);
}

// A senha do menu é pedida antes do controle mensal: errada ou cancelada, a janela
// não abre; certa, abre.
TEST_F(GuiasFolhaTest, ControleMensalPedeASenhaDoMenu)
{
    platform::settings::RegistryIni configuracao(platform::settings::Hive::CurrentUser,
                                                 QString::fromUtf16(shell::kChaveConfiguracao));
    // The password is saved in the settings before any window opens, so the control finds one to
    // ask for. The three cases below are measured against this value.
    ASSERT_TRUE(common::tabelas::SenhaMenu(configuracao).gravar(QStringLiteral("4321")).ok());
    const struct {
        const char *digitada;  // nullptr: cancelada
        bool abre;
    } casos[] = {{"1234", false}, {nullptr, false}, {"4321", true}};
    for (const auto &k : casos) {
        // A senha conferida pela janela principal vale para a sessão; a do controle, não.
        programa->estado().SenhaMenuConferida = true;
        // Declared inside the loop, so each round starts as not opened and a success cannot leak
        // into another case.
        bool abriu = false;
        whenModalShows<janelas::TPesquisaEmpresa>([&](janelas::TPesquisaEmpresa *seletor) {
            seletor->Button1()->click();
            // Registered when the window is expected to open. In a refused round it would stay
            // waiting after the round had ended, holding a reference to an abriu that no longer
            // exists.
            if (k.abre)
                whenModalShows<janelas::TGPSAcumEmp>([&](janelas::TGPSAcumEmp *janela) {
                    abriu = true;
                    janela->accept();
                });
        });
        platform::ui::ScriptedDialogs dialogos;
        // One scripted answer per round: either the digits are typed into the prompt or the prompt
        // is cancelled.
        if (k.digitada)
            dialogos.type(QString::fromLatin1(k.digitada));
        else
            dialogos.press(platform::ui::Button::Cancel);
        programa->principal().acaoDoComando(u"GPSAcumuladaEmpresa1Click")->trigger();
        EXPECT_EQ(abriu, k.abre) << (k.digitada ? k.digitada : "cancelada");
        EXPECT_TRUE(dialogos.texts().contains(QStringLiteral("Digite sua senha de 4 dígitos:")))
            << dialogos.texts().join(u'|').toStdString();
        // A cancelled prompt counts as a wrong password: both refused cases must show the message
        // exactly once, and the accepted one not at all.
        EXPECT_EQ(dialogos.texts().filter(QStringLiteral("Senha inválida!")).size(), k.abre ? 0 : 1)
            << dialogos.texts().join(u'|').toStdString();
        // Clears the events left by the closed windows before the next round registers its
        // handlers.
        QApplication::processEvents();
    }
}

// A competência é conferida ao sair da caixa, nas guias da empresa e dos sócios;
// saindo pelo "Fechar", não.
TEST_F(GuiasFolhaTest, CompetenciaConferidaAoSairDaCaixa)
{
    // Month 13 does not exist, so "13/10" must bring one message per window; "02/10" is valid and
    // must bring none.
    const struct {
        const char *competencia;
        int mensagens;
    } casos[] = {{"13/10", 1}, {"02/10", 0}};
    for (const auto &k : casos) {
        platform::ui::ScriptedDialogs dialogos;
        whenModalShows<janelas::TFechaGPS>([&](janelas::TFechaGPS *janela) {
            janela->Edit1()->setText(QString::fromLatin1(k.competencia));
            // The exit handler is called directly, with no focus change. accept() then closes the
            // window without a second check, which keeps the count at one message for each window.
            janela->Edit1Exit();
            janela->accept();
        });
        programa->principal().acaoDoComando(u"Empresa1Click")->trigger();
        whenModalShows<janelas::TFechaGPS2>([&](janelas::TFechaGPS2 *janela) {
            janela->Edit1()->setText(QString::fromLatin1(k.competencia));
            janela->Edit1Exit();
            janela->accept();
        });
        programa->principal().acaoDoComando(u"Scios1Click")->trigger();
        // Both windows share one recorder, hence the factor of two: 2 messages for "13/10" and 0
        // for "02/10".
        EXPECT_EQ(dialogos.texts().size(), 2 * k.mensagens) << dialogos.texts().join(u'|').toStdString();
    }
}

// Multa com caractere inválido ou vazia: nenhuma guia é montada.
TEST_F(GuiasFolhaTest, MultaInvalidaNaoImprime)
{
    bool editor = false;
    // Registered to catch a failure: the editor is not expected to open. If it does, the handler
    // notes it and closes it, so the test fails at the check instead of waiting on an open window.
    whenModalShows<janelas::TGPSImprimida>([&](janelas::TGPSImprimida *e) {
        editor = true;
        e->accept();
    });
    platform::ui::ScriptedDialogs dialogos;
    whenModalShows<janelas::TFechaGPS>([&](janelas::TFechaGPS *janela) {
        janela->Edit1()->setText(QStringLiteral("02/10"));
        // Two attempts in the same window, first with a character that is not allowed and then
        // with an empty box. Neither may lead to the editor.
        janela->EdtMulta()->setText(QStringLiteral("2%"));
        janela->BitBtn1()->click();
        janela->EdtMulta()->setText(QString());
        janela->BitBtn1()->click();
        janela->accept();
    });
    programa->principal().acaoDoComando(u"Empresa1Click")->trigger();
    EXPECT_FALSE(editor);
    // The whole list is compared, so the two attempts together may give one message: the bad
    // character is reported and the empty box stops the printing silently.
    EXPECT_EQ(dialogos.texts(), QStringList{QStringLiteral("Caracteres inválidos")});
}

TEST_F(GuiasFolhaTest, GuiaDosSociosAbre)
{
    bool abriu = false;
    whenModalShows<janelas::TFechaGPS2>([&](janelas::TFechaGPS2 *janela) {
        abriu = true;
        // The exact size of the list is fixed here, so a change in the codes offered by the window
        // needs a matching change in this number.
        EXPECT_EQ(janela->Codigos()->count(), 67);
        janela->accept();
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"Scios1Click")->trigger();
    EXPECT_TRUE(abriu) << dialogos.texts().join(u'|').toStdString();
}

TEST_F(GuiasFolhaTest, DarfsDaFolhaImprimemTodasAsLinhas)
{
    // This is the program's own table, taken by reference, so the rows posted below go through the
    // handle that belongs to the running program. It may already be open, hence the test before
    // open().
    platform::db::Table &darf = programa->dm1().DARFNormal;
    if (!darf.isActive()) {
        ASSERT_TRUE(darf.open().ok());
    }
    for (const char *nome : {"PADARIA BOM PAO LTDA", "MERCADO DOIS"}) {
        ASSERT_TRUE(darf.append().ok());
        darf.field(cf::NOME).setAsString(QString::fromLatin1(nome));
        darf.field(cf::CODIGO_DA_RECEITA).setAsString(QStringLiteral("8301"));
        // The principal carries four decimals and the total the same amount at two, the pair of
        // values that the PIS import test expects as its result.
        darf.field(cf::PRINCIPAL).setAsFloat(22.2221);
        darf.field(cf::TOTAL).setAsFloat(22.22);
        ASSERT_TRUE(darf.post().ok());
    }
    int paginas = 0;
    whenModalShows<janelas::TDarf>([&](janelas::TDarf *janela) {
        // Unchecked to print the whole form, the mode in which the page count equals the number of
        // rows.
        janela->DARFPreImpresso()->setChecked(false);
        whenModalShows<comum::JanelaPrevia>([&](comum::JanelaPrevia *previa) {
            paginas = previa->totalPaginas();
            previa->reject();
        });
        janela->BitBtn1()->click();
    });
    platform::ui::ScriptedDialogs dialogos;
    programa->principal().acaoDoComando(u"DarfAvulsoPissobreFolha1Click")->trigger();
    // Uma folha por DARF no formulário inteiro.
    EXPECT_EQ(paginas, 2) << dialogos.texts().join(u'|').toStdString();
}

// A importação do PIS pela janela: cancelar a pergunta da competência encerra a
// importação sem linha nova; com a competência, a linha traz 1 % das bases do INSS.
// A pergunta mostra a competência atual, e a aceita passa a ser a atual; a inválida
// é recusada com a mensagem e a atual fica.
TEST_F(GuiasFolhaTest, ImportacaoDoPisCanceladaNaoGravaEConfirmadaGrava)
{
    const QString dados = programa->pastas().dados;
    {
        platform::db::Table func(&sessao);
        func.setDatabaseName(dados);
        func.setTableName(QStringLiteral("FUNC.DB"));
        ASSERT_TRUE(func.open().ok());
        ASSERT_TRUE(func.append().ok());
        func.field(cf::Codigo_da_empresa).setAsString(QStringLiteral("0001"));
        func.field(cf::Codigo_do_funcionario).setAsString(QStringLiteral("000001"));
        ASSERT_TRUE(func.post().ok());
        const QString fech = *common::tabelas::NomeArquivoEmpresa(QStringLiteral("FECH"), QStringLiteral("0001"));
        // SetUp creates the control table and not this one, so the table that supplies the bases
        // is made here, in the company's folder, before it is opened.
        ASSERT_TRUE(platform::db::TableFile(QDir(pastaEmpresa).filePath(fech))
                        .create(common::tabelas::DefinicaoTabela(*folha::tabelas::CarregarEstruturaFolha("FECH.DB")))
                        .ok());
        platform::db::Table t(&sessao);
        t.setDatabaseName(pastaEmpresa);
        t.setTableName(fech);
        ASSERT_TRUE(t.open().ok());
        // Two rows for the same month, so the import has to add them up: 1234.56 + 987.65 =
        // 2222.21. A single row would not show whether the bases are summed.
        for (double base : {1234.56, 987.65}) {
            ASSERT_TRUE(t.append().ok());
            t.field(cf::Competencia_SemAcento).setAsString(QStringLiteral("03/10"));
            t.field(cf::BC_INSS).setAsFloat(base);
            ASSERT_TRUE(t.post().ok());
        }
    }
    platform::db::Table &darf = programa->dm1().DARFNormal;
    // Opens the table if needed and gives -1 when that fails, a value that cannot pass for a
    // count. The refresh comes before counting so that rows written through another handle are
    // seen.
    const auto linhasDarf = [&darf]() -> qint64 {
        if (!darf.isActive() && !darf.open().ok())
            return -1;
        EXPECT_TRUE(darf.refresh().ok());
        return darf.recordCount();
    };
    // The later checks compare with this count, so they do not depend on the table being empty at
    // the start.
    const qint64 antes = linhasDarf();
    programa->estado().CompetenciaAtual = QStringLiteral("05/10");
    QStringList propostas;
    // Runs one whole import, from the menu to the closing of the window. An empty resposta means
    // that the prompt is cancelled; other text is typed in and accepted. Each handler is
    // registered before the click that opens its window.
    const auto importar = [&](const QString &resposta) {
        whenModalShows<janelas::TDarf>([&, resposta](janelas::TDarf *janela) {
            whenModalShows<janelas::TPesquisaEmpresa>([&, resposta](janelas::TPesquisaEmpresa *seletor) {
                whenModalShows<janelas::TFrmInputQueryVorn>([&, resposta](janelas::TFrmInputQueryVorn *pergunta) {
                    // The proposed month is recorded before setText replaces it, and also in the
                    // cancelled round.
                    propostas << pergunta->EdtResposta()->text();
                    if (resposta.isEmpty()) {
                        pergunta->reject();
                        return;
                    }
                    pergunta->EdtResposta()->setText(resposta);
                    pergunta->accept();
                });
                seletor->Button1()->click();
            });
            janela->botao(folha::guias::ImportacaoDarf::Pis)->click();
            // Reached after the import click has returned, so the window closes when the prompt
            // and the messages are over.
            janela->accept();
        });
        programa->principal().acaoDoComando(u"DarfAvulsoPissobreFolha1Click")->trigger();
    };
    platform::ui::ScriptedDialogs dialogos;
    importar(QString());
    EXPECT_EQ(linhasDarf(), antes) << dialogos.texts().join(u'|').toStdString();
    importar(QStringLiteral("13/10"));
    EXPECT_EQ(linhasDarf(), antes) << dialogos.texts().join(u'|').toStdString();
    // Checked after the cancelled and the refused round together: neither may replace the current
    // month.
    EXPECT_EQ(programa->estado().CompetenciaAtual, QStringLiteral("05/10"));
    importar(QStringLiteral("03/10"));
    // Fatal, because the lines below read the last row as the imported one, and without a new row
    // they would be judging another.
    ASSERT_EQ(linhasDarf(), antes + 1) << dialogos.texts().join(u'|').toStdString();
    EXPECT_EQ(programa->estado().CompetenciaAtual, QStringLiteral("03/10"));
    // The prompt shows 05/10 three times. The cancelled answer and 13/10 left the current month
    // alone, and 03/10 takes its place after the third prompt has been shown.
    EXPECT_EQ(propostas, (QStringList{QStringLiteral("05/10"), QStringLiteral("05/10"), QStringLiteral("05/10")}));
    ASSERT_TRUE(darf.last().ok());
    // 1 % of 2222.21 is 22.2221, which the principal keeps with its four decimals, while the total
    // is rounded to 22.22.
    EXPECT_EQ(darf.field(cf::PRINCIPAL).asCurrency(), *platform::text::Currency::parse("22,2221"));
    EXPECT_EQ(darf.field(cf::TOTAL).asCurrency(), *platform::text::Currency::parse("22,22"));
    EXPECT_EQ(darf.field(cf::CODIGO_DA_RECEITA).asString(), QStringLiteral("8301"));
    EXPECT_TRUE(dialogos.texts().contains(
        QStringLiteral("Importação de dados finalizada. O vencimento\rdeste Darf deve ser informado manualmente.")))
        << dialogos.texts().join(u'|').toStdString();
}

} // namespace
