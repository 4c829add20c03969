// A janela de pesquisa de CFOP: os dois campos que se apagam, a pesquisa, o começo
// nas saídas, o código entregue no OK e o vazio no cancelamento, o aviso de OK sem
// pesquisa, o clique duplo e as teclas de registro.
#include "fiscal/pesquisas/janelas/pesquisacfop.h"

#include "fiscal/shell/estadoprincipal.h"
#include "fiscal/pesquisas/tests/pesquisas_fixture.h"
#include "fiscal/tabelas/definicaotabela.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dialoghook.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

namespace {

using fiscal::janelas::TPesquisaCFOP;

// Fixture for the CFOP search window over two small tables in a temporary folder. The window opens
// the tables itself, takes the year and the menu from estado and leaves the chosen code there, so
// a test sets estado, calls abrir(), acts and reads estado back.
class PesquisaCfopJanela : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        // NOVOCFOP.DB has codes of four digits and CFOP.DB codes of three; the year decides which
        // is searched. The descriptions are chosen so that a word such as "venda" matches a known
        // number of rows.
        CriarTabelaCfop(sessao, pasta.path(), "NOVOCFOP.DB",
                        {{"1102", "Compra para comercialização"},
                         {"5102", "Venda de mercadoria adquirida"},
                         {"5405", "Venda de mercadoria com ST"},
                         {"5949", "Outra saída - caixa d'água"},
                         {"6102", "Venda interestadual"}});
        CriarTabelaCfop(sessao, pasta.path(), "CFOP.DB",
                        {{"112", "Compra para comercialização"}, {"512", "Venda de mercadoria"}});
        // 2010 selects the new table; tests of the old one change the year before abrir().
        estado.ExercicioAtual = QStringLiteral("2010");
    }


    // Shows the window and waits until it is active, because the tests check the application's
    // focus and send keys. Whatever the window reads from estado has to be set before this call.
    std::unique_ptr<TPesquisaCFOP> abrir()
    {
        auto janela = std::make_unique<TPesquisaCFOP>(nullptr, estado, pasta.path(), &sessao);
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        return janela;
    }

    // Reads the query's current record, which is the row that OK hands over, not the grid's
    // selection.
    QString atual(TPesquisaCFOP &janela) { return janela.QuryCFOP().field(QStringLiteral("CFOP")).asString(); }

    QTemporaryDir pasta;
    platform::db::Session sessao;
    fiscal::shell::EstadoPrincipal estado;
    // As a member it covers the whole test, so an empty requests() shows that no message appeared
    // at any step.
    platform::ui::ScriptedDialogs dialogos;
};

// Code and description are alternative filters: typing in one empties the other, so a search uses
// one of them.
TEST_F(PesquisaCfopJanela, ComecaNaDescricaoEUmCampoApagaOOutro)
{
    auto janela = abrir();
    EXPECT_EQ(QApplication::focusWidget(), janela->EdtDescricao());
    QTest::keyClicks(janela->EdtDescricao(), QStringLiteral("venda"));
    janela->BttnPesquisarClick();
    // "venda" finds 5102, 5405 and 6102 although they are written with a capital, so case does not
    // matter.
    EXPECT_EQ(janela->DBGrid1()->model()->rowCount(), 3);
    EXPECT_EQ(QApplication::focusWidget(), janela->BttnOk()) << "com linhas, o foco vai ao OK";

    // Typing the code must clear "venda"; the search then finds the single row 5102.
    QTest::keyClicks(janela->EdtCFOP(), QStringLiteral("5102"));
    EXPECT_TRUE(janela->EdtDescricao()->text().isEmpty());
    janela->BttnPesquisarClick();
    EXPECT_EQ(janela->DBGrid1()->model()->rowCount(), 1);

    QTest::keyClicks(janela->EdtDescricao(), QStringLiteral("compra"));
    EXPECT_TRUE(janela->EdtCFOP()->text().isEmpty());
    EXPECT_TRUE(dialogos.requests().empty());
}

// One row of the choice table: the year, menu and search texts that go in, and in entregue the
// code expected in estado. The field nome becomes part of the test's name, so it must be unique
// and use just letters, digits and underscores.
struct CasoEscolha {
    const char *nome;
    const char *exercicio;
    const char *menu;
    const char *codigo;
    const char *descricao;
    const char *entregue;
};

// Joins the window fixture with gtest's parameter, so each case gets its own folder, tables and
// estado.
class EscolhaCasos : public PesquisaCfopJanela, public testing::WithParamInterface<CasoEscolha> {};

TEST_P(EscolhaCasos, OkEntregaOCodigoDaLinhaAtual)
{
    const CasoEscolha &c = GetParam();
    estado.ExercicioAtual = QString::fromUtf8(c.exercicio);
    estado.MenuClicado = QString::fromUtf8(c.menu);
    auto janela = abrir();
    // Each case fills at most one of the two fields, so their clearing each other does not affect
    // the result.
    janela->EdtCFOP()->setText(QString::fromUtf8(c.codigo));
    janela->EdtDescricao()->setText(QString::fromUtf8(c.descricao));
    janela->BttnPesquisarClick();
    janela->BttnOkClick();
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_EQ(estado.CFOPPesquisado, QString::fromUtf8(c.entregue));
    EXPECT_TRUE(dialogos.requests().empty());
}

// With an empty search the menu decides the starting row: the sales and ECF menus skip 1102 and
// start at 5102, while sales to the final consumer stay at 1102. The year decides table and
// format: 2003 delivers 1102 as stored, 2002 finds 112 in the old table and delivers 1.12.
INSTANTIATE_TEST_SUITE_P(
    Pesquisas, EscolhaCasos,
    testing::Values(CasoEscolha{"descricao_fica_no_primeiro", "2010", "", "", "venda", "5102"},
                    CasoEscolha{"todos_nas_saidas_comeca_no_cinco", "2010", "Livro Reg. Saídas", "", "", "5102"},
                    CasoEscolha{"todos_no_ecf_comeca_no_cinco", "2010", "Lançamento de ECF", "", "", "5102"},
                    CasoEscolha{"consumidor_final_fica_no_primeiro", "2010",
                                "Livro Reg. Saídas - Vendas a Consumidor Final", "", "", "1102"},
                    CasoEscolha{"apostrofo_e_so_texto", "2010", "", "", "d'água", "5949"},
                    CasoEscolha{"de_2003_como_gravado", "2003", "", "1102", "", "1102"},
                    CasoEscolha{"ate_2002_com_ponto", "2002", "", "112", "", "1.12"}),
    [](const testing::TestParamInfo<CasoEscolha> &info) { return std::string(info.param.nome); });

// The old table stores 112 and 512; the grid shows them with a dot after the first digit, 1.12 and
// 5.12.
TEST_F(PesquisaCfopJanela, Ate2002OsCodigosAparecemComPonto)
{
    estado.ExercicioAtual = QStringLiteral("2002");
    auto janela = abrir();
    janela->BttnPesquisarClick();
    const QAbstractItemModel *modelo = janela->DBGrid1()->model();
    ASSERT_EQ(modelo->rowCount(), 2);
    EXPECT_EQ(modelo->data(modelo->index(0, 0)).toString(), QStringLiteral("1.12"));
    EXPECT_EQ(modelo->data(modelo->index(1, 0)).toString(), QStringLiteral("5.12"));
}

TEST_F(PesquisaCfopJanela, OkSemPesquisaOuSemLinhasAvisaEContinuaAberta)
{
    // A code left over from an earlier search must not count as a choice: OK still warns.
    estado.CFOPPesquisado = QStringLiteral("5102");
    auto janela = abrir();
    const QString aviso = QStringLiteral("Primeiramente, localize o CFOP desejado.");
    janela->BttnOkClick();
    EXPECT_EQ(dialogos.texts(), QStringList{aviso});
    EXPECT_TRUE(janela->isVisible());

    // No row has 9999, so a search was made but there is still nothing to deliver, and the same
    // warning comes a second time.
    janela->EdtCFOP()->setText(QStringLiteral("9999"));
    janela->BttnPesquisarClick();
    janela->BttnOkClick();
    EXPECT_EQ(dialogos.texts(), (QStringList{aviso, aviso}));
    EXPECT_TRUE(janela->isVisible());
}

TEST_F(PesquisaCfopJanela, CancelarEntregaVazioMesmoDepoisDaPesquisa)
{
    estado.CFOPPesquisado = QStringLiteral("5102");  // resto de uma pesquisa anterior
    auto janela = abrir();
    // The empty search lists rows and leaves one current, so cancelling has a code at hand that it
    // must not deliver.
    janela->BttnPesquisarClick();
    janela->BttnCancelarClick();
    EXPECT_EQ(janela->result(), QDialog::Rejected);
    EXPECT_TRUE(estado.CFOPPesquisado.isEmpty());
    EXPECT_TRUE(dialogos.requests().empty());

    // The first cancel emptied the field, so it is filled again to show that Escape clears it too.
    estado.CFOPPesquisado = QStringLiteral("5102");
    auto outra = abrir();
    QTest::keyClick(outra.get(), Qt::Key_Escape);
    EXPECT_EQ(outra->result(), QDialog::Rejected);
    EXPECT_TRUE(estado.CFOPPesquisado.isEmpty());
}

// Moves through the five rows with the record commands and then chooses one by double click.
TEST_F(PesquisaCfopJanela, CliqueDuploETeclasDeRegistro)
{
    auto janela = abrir();
    // Antes da pesquisa não há linhas: as teclas de registro não fazem nada.
    janela->ltimoregistro1Click();
    janela->Primeiroregistro1Click();
    janela->BttnPesquisarClick();
    EXPECT_TRUE(janela->DBGrid1()->isReadOnly());
    janela->ltimoregistro1Click();
    EXPECT_EQ(atual(*janela), QStringLiteral("6102"));
    // Next on the last row stays there instead of wrapping round or leaving the cursor past the
    // end.
    janela->Prximoregistro1Click();
    EXPECT_EQ(atual(*janela), QStringLiteral("6102"));
    janela->Registroanterior1Click();
    EXPECT_EQ(atual(*janela), QStringLiteral("5949"));
    janela->Primeiroregistro1Click();
    EXPECT_EQ(atual(*janela), QStringLiteral("1102"));

    platform::ui::DbGrid *grade = janela->DBGrid1();
    // Row 2 counts from zero, so it is 5405. Column 1 is the description, which shows that the
    // code is delivered whichever column is clicked.
    const QModelIndex linha = grade->model()->index(2, 1);
    // Emitting the signal by hand does not move the cursor as a real click would, so the row is
    // made current first.
    grade->setCurrentIndex(linha);
    emit grade->doubleClicked(linha);
    EXPECT_EQ(janela->result(), QDialog::Accepted);
    EXPECT_EQ(estado.CFOPPesquisado, QStringLiteral("5405"));
}

} // namespace
