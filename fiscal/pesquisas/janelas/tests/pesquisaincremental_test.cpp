// A janela de pesquisa incremental sobre um plano de contas de teste.
#include "fiscal/pesquisas/janelas/pesquisaincremental.h"
#include "fiscal/tabelas/campos.h"

#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/db/tablefile.h"

#include <QScreen>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <gtest/gtest.h>

namespace {

using fiscal::janelas::TPesquisaIncremental;
using fiscal::pesquisas::TipoPesquisaIncremental;

// Fixture with a three-row HCCA.DB table whose cursor is shared with the window: the search moves
// cca itself, and atual() shows where it stopped. The members are destroyed in reverse order, so
// the table goes before the session it points to and the folder goes last.
class JanelaIncrementalTeste : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        // The structure is written out here, with the two fields the window searches: a code of 4
        // characters and a description of 60.
        platform::db::TableDef def;
        def.fields = {{QStringLiteral("CCA"), platform::db::FieldKind::Text, 4},
                      {QStringLiteral("DescrCCA"), platform::db::FieldKind::Text, 60}};
        // The index on CCA keeps the rows in code order.
        def.indexes = {{QString(), {QStringLiteral("CCA")}, true, true}};
        ASSERT_TRUE(platform::db::TableFile(pasta.path(), QStringLiteral("HCCA.DB")).create(def).ok());
        cca.setDatabaseName(pasta.path());
        cca.setTableName(QStringLiteral("HCCA.DB"));
        ASSERT_TRUE(cca.open().ok());
        // Two descriptions start with "Vendas" and two codes with "00", so a search has to compare
        // beyond the first letters to tell them apart.
        for (auto [codigo, descricao] :
             {std::pair{"0010", "Vendas à vista"}, std::pair{"0020", "Compras"}, std::pair{"0105", "Vendas a prazo"}}) {
            ASSERT_TRUE(cca.append().ok());
            cca.field(QStringLiteral("CCA")).setAsString(QString::fromUtf8(codigo));
            cca.field(QStringLiteral("DescrCCA")).setAsString(QString::fromUtf8(descricao));
            ASSERT_TRUE(cca.post().ok());
        }
        // Back to 0010 after the appends, so that a later position comes from the search.
        ASSERT_TRUE(cca.first().ok());
    }
    QString atual() { return cca.field(QStringLiteral("CCA")).asString(); }

    QTemporaryDir pasta;
    platform::db::Session sessao;
    platform::db::Table cca{&sessao};
};

// Field 0 searches by code and field 1 by description, using the text typed so far after each key.
// Nothing is confirmed: the cursor has moved by the time the key is handled.
TEST_F(JanelaIncrementalTeste, CadaTeclaMoveOConjunto)
{
    TPesquisaIncremental janela(nullptr, TipoPesquisaIncremental::CCA, cca);
    janela.show();
    EXPECT_EQ(janela.focusWidget(), janela.campoPesquisa(0));
    // "01" passes over 0010 and 0020, which contain other beginnings, and stops at 0105.
    QTest::keyClicks(janela.campoPesquisa(0), QStringLiteral("01"));
    EXPECT_EQ(atual(), QStringLiteral("0105"));
    // "com" finds "Compras", so case is ignored, and the search goes back from 0105 to 0020
    // instead of just looking forward.
    QTest::keyClicks(janela.campoPesquisa(1), QStringLiteral("com"));
    EXPECT_EQ(atual(), QStringLiteral("0020"));
    // The field now reads "comx", which no description starts with.
    QTest::keyClicks(janela.campoPesquisa(1), QStringLiteral("x"));
    EXPECT_EQ(atual(), QStringLiteral("0020")) << "sem achar, fica onde estava";
    janela.campoPesquisa(1)->clear();
    EXPECT_EQ(atual(), QStringLiteral("0020")) << "texto vazio nada faz fora do plano de contas";
    janela.DBGrid1DblClick();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
}

// O CCA (como o centro de custo, o modelo de NF e os históricos) abre no centro da
// tela, não sobre a janela que a chamou; o plano de contas fica onde o sistema o põe.
TEST_F(JanelaIncrementalTeste, CcaAbreNoCentroDaTela)
{
    QWidget dono;
    // The small owner sits in the corner, so its centre is far from the screen's and a window
    // centred on its owner would fail the check.
    dono.setGeometry(0, 0, 300, 200);
    dono.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dono));
    TPesquisaIncremental janela(&dono, TipoPesquisaIncremental::CCA, cca);
    janela.show();
    // The frame's position is read after the window has been exposed, when its geometry is set.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    EXPECT_EQ(janela.frameGeometry().center(), janela.screen()->availableGeometry().center());
}

// Typing has already moved the shared cursor before Cancel, so the caller has to look at result()
// to know whether that row was chosen.
TEST_F(JanelaIncrementalTeste, CancelarDeixaALinhaParaQuemAbriuDecidir)
{
    TPesquisaIncremental janela(nullptr, TipoPesquisaIncremental::CCA, cca);
    janela.show();
    // The final "p" separates "Vendas a prazo" from "Vendas à vista".
    QTest::keyClicks(janela.campoPesquisa(1), QStringLiteral("vendas a p"));
    EXPECT_EQ(atual(), QStringLiteral("0105"));
    janela.BitBtnCancelar()->click();
    EXPECT_EQ(janela.result(), QDialog::Rejected);
}

// As pesquisas do livro caixa: as dicas dos campos, o campo com o foco ao abrir e a
// barra de progresso (só na das contas), numa tabela de casos.
TEST_F(JanelaIncrementalTeste, PesquisasDoCaixaDicasFocoEBarra)
{
    // What changes between the searches: the two hints, the index of the field with the focus and
    // whether there is a progress bar.
    struct Caso {
        TipoPesquisaIncremental tipo;
        QString dicaCodigo, dicaDescricao;
        int foco;
        bool barra;
    };
    const Caso casos[] = {
        {TipoPesquisaIncremental::ContaCaixa, QStringLiteral("Digite o código da conta para pesquisa"),
         QStringLiteral("Digite a descrição da conta"), 0, true},
        {TipoPesquisaIncremental::Historico, QString(), QString(), 1, false},
    };
    // Cada pesquisa sobre a sua própria tabela, com os campos que ela mostra.
    const auto tabela = [this](const QString &nome, const QStringList &campos) {
        // Each field is text of width 60, enough for a window that needs the fields to exist and
        // not their contents. The tables stay empty.
        platform::db::TableDef def;
        for (const QString &campo : campos)
            def.fields.push_back({campo, platform::db::FieldKind::Text, 60});
        EXPECT_TRUE(platform::db::TableFile(pasta.path(), nome).create(def).ok());
        auto t = std::make_unique<platform::db::Table>(&sessao);
        t->setDatabaseName(pasta.path());
        t->setTableName(nome);
        EXPECT_TRUE(t->open().ok());
        return t;
    };
    // Both tables are created before the loop and outlive the windows that refer to them.
    const auto contas = tabela(QStringLiteral("CONTACX.DB"),
                               {fiscal::campos::CodConta, fiscal::campos::Descricao_SemAcento, fiscal::campos::EntradaSaida});
    const auto historicos = tabela(QStringLiteral("HISTORIC.DB"),
                                   {fiscal::campos::CodHist, fiscal::campos::Descricao_SemAcento, fiscal::campos::CodConta});
    for (const Caso &c : casos) {
        // A new window for each case, on the table that has the fields of that search.
        TPesquisaIncremental janela(nullptr, c.tipo,
                                    c.tipo == TipoPesquisaIncremental::ContaCaixa ? *contas : *historicos);
        janela.show();
        EXPECT_EQ(janela.campoPesquisa(0)->toolTip(), c.dicaCodigo);
        EXPECT_EQ(janela.campoPesquisa(1)->toolTip(), c.dicaDescricao);
        // The table's code fields are 60 wide, so the limit of 4 comes from the window and not
        // from the table.
        EXPECT_EQ(janela.campoPesquisa(0)->maxLength(), 4);
        // The window title is printed on failure to tell which case of the loop it was.
        EXPECT_EQ(janela.focusWidget(), janela.campoPesquisa(c.foco)) << janela.windowTitle().toStdString();
        // A null pointer means that the window has no bar, so the value is read just when there is
        // one.
        EXPECT_EQ(janela.barraProgresso() != nullptr, c.barra);
        if (janela.barraProgresso())
            EXPECT_EQ(janela.barraProgresso()->value(), 0);
    }
}

} // namespace
