// O lançamento das reduções no lugar do usuário: o COO final pela redução Z e o
// próximo COO inicial lembrado, o ano do exercício, a redução repetida, o ICMS da
// linha, a conferência do grande total, a exclusão do mês com os totalizadores
// parciais, e o cadastro dos ECFs (código com zeros, fechar com alteração pendente).
#include "fiscal/ecf/janelas/frmcadecf.h"
#include "fiscal/ecf/janelas/frmlancaecf.h"
#include "fiscal/regras/tests/regras_fixture.h"
#include "fiscal/tabelas/campos.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/navigator.h"
#include "platform/ui/tests/typeover.h"
#include "platform/ui/tests/testapplication.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// LeakSanitizer looks for this function by its exact C name, hence extern "C". The string makes it
// ignore leaks whose call stack passes through libfontconfig.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace fiscal::testes {
namespace {

namespace c = fiscal::campos;
using fiscal::janelas::TFrmLancaECF;
using Acao = platform::ui::Navigator::Action;

// The field constants are decoded as UTF-8, so an accented name would survive. The values typed by
// the tests are plain ASCII and go through fromLatin1.
QString ne(const char *campo) { return QString::fromUtf8(campo); }

// The tests and the windows work on the same table objects, so a value typed in a control can be
// read from the field at once, before the record is posted.
class LancaEcfTest : public ModuloTeste {
protected:
    void SetUp() override
    {
        ModuloTeste::SetUp();
        amb.cupomAberta = true;
        amb.abrirSistema(cadastro, "CAD_ECF.DB");
        abrir({&dm2->TbECFM, &dm2->TbECFA, &dm2->TbECFT});
    }
    std::unique_ptr<TFrmLancaECF> janela()
    {
        fiscal::janelas::ServicosLancaECF s;
        // The stub covers two of the three answers of the service: 5102 exists but has no annex
        // (an empty string inside the optional), and any other code does not exist (nullopt),
        // which is how 9999 gets refused later.
        s.consultarCfop = [](const QString &cfop) -> std::optional<QString> {
            return cfop == u"5102" ? std::optional<QString>(QString()) : std::nullopt;
        };
        // The window receives pointers to the fixture's tables, so it must be destroyed before
        // them; the unique_ptr local to each test ensures that.
        auto j = std::make_unique<TFrmLancaECF>(nullptr, fiscal::janelas::TabelasLancaECF{&dm2->TbECFM, &dm2->TbECFA, &dm2->TbECFT, &cadastro},
                                                s, fiscal::janelas::OpcoesLancaECF{2010, QStringLiteral("COMERCIO TESTE LTDA"), false});
        j->show();
        // EXPECT and not ASSERT, because ASSERT can be used just in functions that return void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(j.get()));
        return j;
    }
    // Starts a reduction and fills its four identifying fields, but does not post it: the record
    // stays in insertion so that the caller can type the grand totals and post. Being void, it can
    // use ASSERT, but a failure here ends this helper and not the test that called it.
    void reducao(TFrmLancaECF &j, const char *data, const char *maquina, const char *redZ)
    {
        ASSERT_TRUE(j.DBNavigator1()->run(Acao::Insert).ok());
        // Runs what the insertion left queued, such as a change of focus, before the typing
        // starts.
        QApplication::processEvents();
        typeOver(j.controle(ne(c::DtEmissao)), QString::fromLatin1(data));
        typeOver(j.controle(ne(c::NumrMaqn)), QString::fromLatin1(maquina));
        typeOver(j.controle(ne(c::ModDocmFiscal)), QStringLiteral("2D"));
        typeOver(j.controle(ne(c::NumrContadorRedZ)), QString::fromLatin1(redZ));
    }
    // The session belongs to the base class, so it is constructed before this table and destroyed
    // after it.
    platform::db::Table cadastro{&amb.sessao};
    platform::ui::ScriptedDialogs usuario;
};

TEST_F(LancaEcfTest, CooFinalEProximoCooInicial)
{
    auto j = janela();
    reducao(*j, "01032010", "001", "123");
    // The typed 123 is padded to six digits, and the final COO is the number just before the
    // reduction: 123 - 1 gives 000122.
    EXPECT_EQ(dm2->TbECFM.field(ne(c::NumrContadorRedZ)).asString(), QStringLiteral("000123"));
    EXPECT_EQ(dm2->TbECFM.field(ne(c::NCOOFD)).asString(), QStringLiteral("000122"));
    // A point is used as the decimal separator here and a comma in the next test; the opening
    // total read below shows that this one was taken as 1150.25.
    typeOver(j->controle(ne(c::VlrGrndTotalFinDia)), QStringLiteral("1150.25"));
    ASSERT_TRUE(j->DBNavigator1()->run(Acao::Post).ok());
    // No dialog without a scripted answer may have appeared while valid data was typed and posted.
    EXPECT_EQ(usuario.unscripted().size(), 0u);
    ASSERT_TRUE(j->DBNavigator1()->run(Acao::Insert).ok());
    QApplication::processEvents();
    // The new record continues from the posted one: 123 + 1 gives the initial COO 000124, and the
    // closing total 1150.25 becomes the opening total.
    EXPECT_EQ(dm2->TbECFM.field(ne(c::NCOOID)).asString(), QStringLiteral("000124"));
    EXPECT_EQ(dm2->TbECFM.field(ne(c::VlrGrndTotalInicDia)).asCurrency(), platform::text::Currency::fromDouble(1150.25));
    EXPECT_EQ(QApplication::focusWidget(), j->controle(ne(c::DtEmissao)));
    // Outro ano não deixa a data; a mesma máquina no mesmo dia não deixa a máquina.
    typeOver(j->controle(ne(c::DtEmissao)), QStringLiteral("01032009"));
    // The check runs when the field is left: 2009 differs from the 2010 given to the window, so
    // the message appears and the focus goes back to the date.
    EXPECT_EQ(usuario.texts().last(), QStringLiteral("Ano diferente do exercício atual."));
    EXPECT_EQ(QApplication::focusWidget(), j->controle(ne(c::DtEmissao)));
    typeOver(j->controle(ne(c::DtEmissao)), QStringLiteral("01032010"));
    typeOver(j->controle(ne(c::NumrMaqn)), QStringLiteral("001"));
    EXPECT_EQ(usuario.texts().last(), QStringLiteral("Já existe lançamento para esta máquina nesta data."));
    // Queued first, so that a confirmation asked while run() executes already finds its answer.
    usuario.press(platform::ui::Button::Yes);
    ASSERT_TRUE(j->DBNavigator1()->run(Acao::Cancel).ok());
}

TEST_F(LancaEcfTest, IcmsConferenciaEExclusaoDoMes)
{
    auto j = janela();
    reducao(*j, "01032010", "001", "123");
    typeOver(j->controle(ne(c::VlrGrndTotalInicDia)), QStringLiteral("1000"));
    typeOver(j->controle(ne(c::VlrGrndTotalFinDia)), QStringLiteral("1150,25"));
    ASSERT_TRUE(j->DBNavigator1()->run(Acao::Post).ok());
    // The two lines add up to the movement of the day: 100 + 50,25 = 150,25, the same as 1150,25 -
    // 1000. Situation 0 carries a rate and situation 5 does not.
    for (const auto &[situacao, valor, aliquota] : {std::tuple{0, "100", "18"}, std::tuple{5, "50,25", ""}}) {
        ASSERT_TRUE(j->navegadorAnalitico()->run(Acao::Insert).ok());
        QApplication::processEvents();
        // The situation is written straight to the field instead of being picked in its control;
        // processing the events lets the window adjust the rate controls before the typing goes
        // on.
        dm2->TbECFA.field(ne(c::StucTrib)).setAsString(QString::number(situacao));
        QApplication::processEvents();
        typeOver(j->controle(ne(c::CFOP)), QStringLiteral("5102"));
        typeOver(j->controle(ne(c::VlrAcumTotalizParcial)), QString::fromLatin1(valor));
        if (situacao == 0) {
            typeOver(j->controle(ne(c::AliqSubsTrib)), QString::fromLatin1(aliquota));
            // The tax is worked out as soon as the rate is typed, before the post: 100 at 18%
            // gives 18.
            EXPECT_EQ(dm2->TbECFA.field(ne(c::VlrIcms)).asCurrency(), platform::text::Currency::fromUnits(18));
        }
        // Fora da situação "0" a alíquota só se lê, e na cor dos botões.
        for (const char *campo : {c::AliqSubsTrib, c::VlrIcms}) {
            auto *e = qobject_cast<QLineEdit *>(j->controle(ne(campo)));
            EXPECT_EQ(e->isReadOnly(), situacao != 0) << campo;
            EXPECT_EQ(e->palette().color(QPalette::Base),
                      QApplication::palette().color(situacao != 0 ? QPalette::Button : QPalette::Base))
                << campo;
        }
        ASSERT_TRUE(j->navegadorAnalitico()->run(Acao::Post).ok()) << dm2->TbECFA.lastError().text().toStdString();
    }
    // Forgets the earlier messages, because the next comparison is against the complete list.
    usuario.clearRequests();
    j->BttnLancamentos()->click();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Os totais conferem.")});
    // Um CFOP que não existe não deixa o campo.
    ASSERT_TRUE(j->navegadorAnalitico()->run(Acao::Insert).ok());
    QApplication::processEvents();
    typeOver(j->controle(ne(c::CFOP)), QStringLiteral("9999"));
    EXPECT_EQ(usuario.texts().last(), QStringLiteral("Cfop inexistente."));
    usuario.press(platform::ui::Button::Yes);
    ASSERT_TRUE(j->navegadorAnalitico()->run(Acao::Cancel).ok());

    // Os totalizadores parciais: recusados com o mestre em edição; lançados depois.
    ASSERT_TRUE(dm2->TbECFM.edit().ok());
    usuario.clearRequests();
    // No callback is passed, since the refusal comes before the window is opened.
    j->BttnParciaisClick();
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Primeiramente, salve as alterações no registro mestre.")});
    ASSERT_TRUE(dm2->TbECFM.cancel().ok());
    // A failed ASSERT in this lambda leaves just the lambda. The record count taken after the call
    // is what confirms in the test body that the row was posted.
    j->BttnParciaisClick([&](fiscal::janelas::TFrmLancaTotalizadoresParciais &p) {
        ASSERT_TRUE(p.navegador()->run(Acao::Insert).ok());
        QApplication::processEvents();
        typeOver(p.controle(ne(c::Cod_Tot_Par)), QStringLiteral("T1800"));
        // Esc com a linha em digitação não fecha nem pergunta: pede que se grave antes.
        usuario.clearRequests();
        QTest::keyClick(p.controle(ne(c::Cod_Tot_Par)), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Primeiramente, salve as alterações realizadas.")});
        // Esc must not discard the row either: it is still being edited, and the post right below
        // stores it.
        EXPECT_TRUE(dm2->TbECFT.isEditing());
        ASSERT_TRUE(p.navegador()->run(Acao::Post).ok());
    });
    EXPECT_EQ(dm2->TbECFT.recordCount(), 1);

    // A exclusão do mês leva a redução, as linhas e os totalizadores.
    usuario.clearRequests();
    // A single digit is refused instead of being read as 03, so nothing is deleted in this first
    // attempt.
    usuario.type(QStringLiteral("3"));
    j->itemExcluirMes()->trigger();
    EXPECT_EQ(usuario.texts().last(), QStringLiteral("O mês deve ser informado com dois dígitos."));
    // The answers are queued in the order of the dialogs: first the month, then the confirmation.
    usuario.type(QStringLiteral("03")).press(platform::ui::Button::Yes);
    j->itemExcluirMes()->trigger();
    EXPECT_TRUE(dm2->TbECFM.isEmpty());
    // A separate table on the same file, with no link to the master and no filter set, counts
    // whatever rows remain. Once the master is empty, a count through the window's own table could
    // hide rows left without a reduction.
    platform::db::Table totalizadores(&amb.sessao);
    totalizadores.setDatabaseName(dm2->TbECFT.databaseName());
    totalizadores.setTableName(dm2->TbECFT.tableName());
    ASSERT_TRUE(totalizadores.open().ok());
    EXPECT_EQ(totalizadores.recordCount(), 0);
}

// The movement is 1150 - 1000 = 150,00 and the lines add up to 100 + 50,25 = 150,25, so the
// conference must fail by 0,25 and show both values.
TEST_F(LancaEcfTest, GrandeTotalQueNaoConfere)
{
    auto j = janela();
    reducao(*j, "02032010", "002", "10");
    typeOver(j->controle(ne(c::VlrGrndTotalInicDia)), QStringLiteral("1000"));
    typeOver(j->controle(ne(c::VlrGrndTotalFinDia)), QStringLiteral("1150"));
    ASSERT_TRUE(j->DBNavigator1()->run(Acao::Post).ok());
    for (const char *valor : {"100", "50,25"}) {
        ASSERT_TRUE(j->navegadorAnalitico()->run(Acao::Insert).ok());
        QApplication::processEvents();
        // The first character of the value picks the situation: "100" gets 5 and "50,25" gets 6.
        // Both differ from 0, so neither line needs a rate.
        dm2->TbECFA.field(ne(c::StucTrib)).setAsString(*valor == '1' ? QStringLiteral("5") : QStringLiteral("6"));
        typeOver(j->controle(ne(c::VlrAcumTotalizParcial)), QString::fromLatin1(valor));
        ASSERT_TRUE(j->navegadorAnalitico()->run(Acao::Post).ok()) << dm2->TbECFA.lastError().text().toStdString();
    }
    usuario.clearRequests();
    j->BttnLancamentos()->click();
    ASSERT_EQ(usuario.texts().size(), 1);
    EXPECT_TRUE(usuario.texts()[0].startsWith(QStringLiteral("Os totais NÃO conferem.")));
    // Just the start and the two amounts are compared, which leaves the rest of the wording free
    // to change.
    EXPECT_TRUE(usuario.texts()[0].contains(QStringLiteral("150,00")));
    EXPECT_TRUE(usuario.texts()[0].contains(QStringLiteral("150,25")));
}

TEST_F(LancaEcfTest, CadastroDeEcfCompletaOCodigoENaoFechaEmEdicao)
{
    fiscal::janelas::TFrmCadECF j(nullptr, cadastro, amb.codigo, QStringLiteral("COMERCIO TESTE LTDA"));
    j.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
    ASSERT_TRUE(j.navegador()->run(Acao::Insert).ok());
    typeOver(j.controle(ne(c::CodECF)), QStringLiteral("7"));
    // The code is filled with zeros to three digits on leaving the field, still before the post.
    EXPECT_EQ(cadastro.field(ne(c::CodECF)).asString(), QStringLiteral("007"));
    j.BttnFechar()->click();
    // The list was never cleared in this test, so it also shows that typing the code raised no
    // message.
    EXPECT_EQ(usuario.texts(), QStringList{QStringLiteral("Primeiramente, salve as alterações realizadas.")});
    EXPECT_TRUE(j.isVisible());
    ASSERT_TRUE(j.navegador()->run(Acao::Post).ok()) << cadastro.lastError().text().toStdString();
    // With the record posted nothing is pending, and the same button now closes the window.
    j.BttnFechar()->click();
    EXPECT_FALSE(j.isVisible());
}

// O cadastro dos modelos de nota é uma grade editável: "+", a espécie e o modelo
// digitados na linha nova e "OK" gravam o modelo.
TEST_F(LancaEcfTest, ModelosDeNotaEditadosNaGrade)
{
    // The table may already hold models, so the test compares against this count and not against a
    // fixed number.
    const qint64 antes = amb.modelos.recordCount();
    auto *j = new fiscal::janelas::TFormNFMod(nullptr, amb.modelos);
    // The window may be deleted on closing, in which case the guarded pointer becomes null and the
    // final delete does nothing; otherwise that delete frees it.
    QPointer<fiscal::janelas::TFormNFMod> viva(j);
    j->show();
    j->activateWindow();
    // Waits for the window to be active and not just exposed, because the keys below go to the
    // widget that holds the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(j));
    EXPECT_FALSE(j->DBGrid1()->isReadOnly());
    QStringList titulos;
    for (int c = 0; c < j->DBGrid1()->model()->columnCount(); ++c)
        titulos << j->DBGrid1()->model()->headerData(c, Qt::Horizontal).toString();
    // The order of the columns matters to the typing below: a single Tab must lead from the
    // species to the model.
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Espécie"), QStringLiteral("Modelo"), QStringLiteral("Descrição"),
                                    QStringLiteral("Reg. Sintegra")}));
    QTest::mouseClick(j->DBNavigator1()->button(Acao::Insert), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), j->DBGrid1());
    for (const QString &tecla : {QStringLiteral("N"), QStringLiteral("F"), QStringLiteral("e")}) {
        // The focus is asked for again at each key, since the first one can open an editor in the
        // cell that takes the focus away from the grid.
        QTest::keyClicks(QApplication::focusWidget(), tecla);
        QApplication::processEvents();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    // Two keys "5" form the model 55, checked at the end.
    for (int i = 0; i < 2; ++i) {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        QApplication::processEvents();
    }
    // Posts the row still being typed; no post is requested through the navigator before it.
    ASSERT_TRUE(j->BitBtn2Click().ok());
    EXPECT_EQ(amb.modelos.recordCount(), antes + 1);
    // locate also moves the table to the new row, so the model read next belongs to it.
    ASSERT_TRUE(amb.modelos.locate(ne(c::Especie_SemAcento), {QStringLiteral("NFe")}).value());
    EXPECT_EQ(amb.modelos.field(ne(c::Modelo)).asString(), QStringLiteral("55"));
    delete viva.data();
}

} // namespace
} // namespace fiscal::testes
