// As janelas de pesquisa por descrição sobre os arquivos de teste: pesquisa,
// resultados no estado da janela principal, cancelamento e erros.
#include "fiscal/pesquisas/janelas/pesquisasql.h"

#include "fiscal/shell/estadoprincipal.h"
#include "fiscal/pesquisas/tests/pesquisas_fixture.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Janelas precisam de um objeto de aplicação; os testes rodam na plataforma offscreen.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

using fiscal::janelas::TPesquisaSql;
using fiscal::pesquisas::LocalPesquisa;
using fiscal::pesquisas::TipoPesquisa;

// Adds to the search fixture the estado in which the window leaves its result. Code and name go to
// fields that depend on the type of search, and the tests look there instead of asking the window.
class JanelaPesquisaSqlTeste : public PesquisasTeste {
protected:
    // Builds the place to search from the fixture's folders and company 0001, the company that
    // most tests here use.
    LocalPesquisa local() const { return LocalPesquisa{dados, exercicio, QStringLiteral("0001")}; }
    fiscal::shell::EstadoPrincipal estado;
};

// The whole path of a choice: opening clears the old code, the search fills the query and moves
// the focus to OK, and OK copies code and name of the current row to estado.
TEST_F(JanelaPesquisaSqlTeste, MunicipioEscolhidoVaiParaOEstado)
{
    estado.CodMunPesquisado = QStringLiteral("antigo");
    TPesquisaSql janela(nullptr, TipoPesquisa::Municipio, local(), estado, &sessao);
    janela.show();
    EXPECT_TRUE(estado.CodMunPesquisado.isEmpty()) << "a pesquisa de municípios limpa ao abrir";
    janela.EdtPesquisa()->setText(QStringLiteral("são"));
    janela.BttnPesquisarClick();
    // Two towns match "são", so the next-record step below has a row to move to, and São Paulo is
    // the second one.
    EXPECT_EQ(janela.QuPesq().recordCount(), 2);
    EXPECT_EQ(janela.focusWidget(), janela.BttnOK());
    janela.Prximoregistro1Click();
    janela.BttnOKClick();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(estado.CodMunPesquisado, QStringLiteral("3550308"));
    EXPECT_EQ(estado.NomeMunPesquisado, QStringLiteral("São Paulo"));
}

// Municípios e países abrem no centro da tela, não sobre a janela que os chamou.
TEST_F(JanelaPesquisaSqlTeste, MunicipioEPaisAbremNoCentroDaTela)
{
    QWidget dono;
    dono.setGeometry(0, 0, 300, 200);
    dono.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dono));
    // A new window for each type, since the type is fixed when the window is built.
    for (const TipoPesquisa tipo : {TipoPesquisa::Municipio, TipoPesquisa::Pais}) {
        TPesquisaSql janela(&dono, tipo, local(), estado, &sessao);
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        EXPECT_EQ(janela.frameGeometry().center(), janela.screen()->availableGeometry().center());
    }
}

TEST_F(JanelaPesquisaSqlTeste, ApostrofoNaPesquisaAchaONome)
{
    platform::ui::ScriptedDialogs dialogos;
    TPesquisaSql janela(nullptr, TipoPesquisa::Municipio, local(), estado, &sessao);
    janela.show();
    // Placed unchanged in a quoted SQL text, the apostrophe would end the text early and the query
    // would fail; here it has to match as an ordinary character.
    janela.EdtPesquisa()->setText(QStringLiteral("d'alho"));
    janela.BttnPesquisarClick();
    EXPECT_TRUE(dialogos.requests().empty()) << "nenhum erro da consulta";
    janela.BttnOKClick();
    EXPECT_EQ(estado.CodMunPesquisado, QStringLiteral("2611606"));
}

// Unlike the town search, this one does not clear estado on opening. With no row found, OK has
// nothing to copy and the earlier 0009 must remain.
TEST_F(JanelaPesquisaSqlTeste, SemResultadoOFocoVoltaEOkNaoGrava)
{
    estado.CodNatPesquisado = QStringLiteral("0009");
    TPesquisaSql janela(nullptr, TipoPesquisa::NaturezaOperacao, local(), estado, &sessao);
    janela.show();
    janela.EdtPesquisa()->setText(QStringLiteral("inexistente"));
    janela.BttnPesquisarClick();
    EXPECT_EQ(janela.focusWidget(), janela.EdtPesquisa());
    janela.BttnOKClick();
    EXPECT_EQ(estado.CodNatPesquisado, QStringLiteral("0009"));
}

TEST_F(JanelaPesquisaSqlTeste, NaturezaDaEmpresaEscolhida)
{
    TPesquisaSql janela(nullptr, TipoPesquisa::NaturezaOperacao, local(), estado, &sessao);
    janela.show();
    // Part of the word is enough, and OK takes the first row found, since nothing moves the cursor
    // after the search.
    janela.EdtPesquisa()->setText(QStringLiteral("devol"));
    janela.BttnPesquisarClick();
    janela.BttnOKClick();
    EXPECT_EQ(estado.CodNatPesquisado, QStringLiteral("0002"));
}

// Two ways of leaving without a choice differ: closing the window keeps the earlier code, while
// Escape counts as cancelling and empties it.
TEST_F(JanelaPesquisaSqlTeste, CancelarLimpaFecharPelaJanelaMantem)
{
    estado.CodInfCPesquisado = QStringLiteral("000009");
    {
        TPesquisaSql janela(nullptr, TipoPesquisa::InformacoesComplementares, local(), estado, &sessao);
        janela.show();
        janela.close();
        EXPECT_EQ(estado.CodInfCPesquisado, QStringLiteral("000009"));
    }
    {
        // This block starts from the 000009 that the first one left untouched, so it depends on
        // running second.
        TPesquisaSql janela(nullptr, TipoPesquisa::InformacoesComplementares, local(), estado, &sessao);
        janela.show();
        QTest::keyClick(&janela, Qt::Key_Escape);
        EXPECT_EQ(janela.result(), QDialog::Rejected);
        EXPECT_TRUE(estado.CodInfCPesquisado.isEmpty());
    }
}

TEST_F(JanelaPesquisaSqlTeste, ErroDaConsultaEhMostradoEAJanelaFica)
{
    platform::ui::ScriptedDialogs dialogos;
    dialogos.press(platform::ui::Button::Ok);
    // Company 0002 is used here instead of 0001 to make the query fail.
    TPesquisaSql janela(nullptr, TipoPesquisa::NaturezaOperacao, LocalPesquisa{dados, exercicio, QStringLiteral("0002")},
                        estado, &sessao);
    janela.show();
    janela.EdtPesquisa()->setText(QStringLiteral("venda"));
    janela.BttnPesquisarClick();
    // Exactly one message: the error is shown once, and the window stays open for another attempt.
    EXPECT_EQ(dialogos.requests().size(), 1u);
    EXPECT_TRUE(janela.isVisible());
}

TEST_F(JanelaPesquisaSqlTeste, TeclasDeRegistroSoComLinhas)
{
    TPesquisaSql janela(nullptr, TipoPesquisa::Municipio, local(), estado, &sessao);
    janela.show();
    janela.ltimoregistro1Click();  // sem consulta: nada
    // A short text that matches several towns, so there are rows to move between.
    janela.EdtPesquisa()->setText(QStringLiteral("s"));
    janela.BttnPesquisarClick();
    janela.ltimoregistro1Click();
    // The rows do not follow the code: 3550308 is last and 5300108, the largest of the three
    // codes, is first.
    EXPECT_EQ(janela.QuPesq().field(QStringLiteral("CoMunicipio")).asString(), QStringLiteral("3550308"));
    janela.Registroanterior1Click();
    EXPECT_EQ(janela.QuPesq().field(QStringLiteral("CoMunicipio")).asString(), QStringLiteral("3548708"));
    janela.Primeiroregistro1Click();
    EXPECT_EQ(janela.QuPesq().field(QStringLiteral("CoMunicipio")).asString(), QStringLiteral("5300108"));
}

} // namespace
