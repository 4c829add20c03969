// As janelas do livro caixa, sem mostrar nada (respostas roteirizadas): o recálculo
// total pela grade, a exclusão do mês com uma resposta que não é número, o estouro
// de caixa, e o lançamento pelo histórico (que traz a conta e o tipo) com as faltas
// avisadas na ordem.
#include "fiscal/caixa/janelas/janelalivrocaixa.h"
#include "fiscal/caixa/janelas/lancacaixa.h"
#include "fiscal/caixa/tests/caixa_fixture.h"
#include "fiscal/tabelas/campos.h"
#include "platform/ui/dialoghook.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/tests/modaldriver.h"
#include "platform/ui/tests/testapplication.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace fiscal::testes {
namespace {

namespace c = fiscal::campos;
using platform::text::Currency;
using platform::ui::Button;

class JanelaLivroCaixaTest : public CaixaTeste {
protected:
    void lancar(const QDate &dia, double entrada, double saida)
    {
        auto &cx = dm2->Caixa;
        ASSERT_TRUE(cx.append().ok());
        cx.field(c::Data).setAsDate(dia);
        cx.field(c::Entrada).setAsCurrency(Currency::fromDouble(entrada));
        cx.field(c::Saida).setAsCurrency(Currency::fromDouble(saida));
        ASSERT_TRUE(cx.post().ok());
    }
};

TEST_F(JanelaLivroCaixaTest, RecalculoEstouroEMesInvalido)
{
    lancar(QDate(2010, 2, 1), 100, 30);
    lancar(QDate(2010, 2, 2), 0, 80);
    janelas::TLivroCaixa janela(nullptr, dm2->Caixa, historicos, contas, QStringLiteral("COMERCIO"),
                                QStringLiteral("2010"));
    platform::ui::ScriptedDialogs roteiro;
    roteiro.press(Button::Yes);
    janela.RecalcularTotal();
    ASSERT_TRUE(dm2->Caixa.first().ok());
    EXPECT_EQ(dm2->Caixa.field(c::Saldo).asCurrency(), Currency::fromUnits(70));
    janela.VerificarEstouro();
    EXPECT_EQ(dm2->Caixa.field(c::Saldo).asCurrency(), Currency::fromUnits(-10));
    roteiro.type(QStringLiteral("ab"));
    janela.ExcluirLancamentosDoMes();
    EXPECT_EQ(dm2->Caixa.recordCount(), 2);
    ASSERT_FALSE(roteiro.requests().empty());
    EXPECT_EQ(roteiro.requests().back().text, QStringLiteral("Mês inválido."));
}

// A grade recebe o foco pelo Tab; nela as setas mudam a linha e o Enter abre a linha
// atual para alteração (não aperta o "&Fechar").
TEST_F(JanelaLivroCaixaTest, EnterNaGradeAbreALinhaAtual)
{
    lancar(QDate(2010, 2, 1), 100, 0);
    lancar(QDate(2010, 2, 2), 0, 80);
    ASSERT_TRUE(dm2->Caixa.first().ok());
    janelas::TLivroCaixa janela(nullptr, dm2->Caixa, historicos, contas, QStringLiteral("COMERCIO"),
                                QStringLiteral("2010"));
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    auto *grade = janela.findChild<platform::ui::DbGrid *>();
    ASSERT_NE(grade, nullptr);
    for (int i = 0; i < 8 && QApplication::focusWidget() != grade; ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &janela, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), grade) << "o Tab chega à grade";
    QTest::keyClick(grade, Qt::Key_Down);
    EXPECT_EQ(dm2->Caixa.field(c::Data).asDate(), QDate(2010, 2, 2));
    bool abriu = false;
    whenModalShows<janelas::TLancaCaixa>([&abriu](janelas::TLancaCaixa *l) {
        abriu = true;
        l->reject();
    });
    QTest::keyClick(grade, Qt::Key_Return);
    EXPECT_TRUE(abriu);
    EXPECT_TRUE(janela.isVisible()) << "o Enter não fecha o livro";
}

TEST_F(JanelaLivroCaixaTest, LancamentoPeloHistorico)
{
    ASSERT_TRUE(dm2->Caixa.append().ok());
    janelas::TLancaCaixa lancamento(nullptr, dm2->Caixa, historicos, contas, QStringLiteral("2010"));
    platform::ui::ScriptedDialogs roteiro;
    lancamento.show();
    // A linha nova ainda sem tipo: os dois valores cinza até o histórico dar o tipo.
    EXPECT_FALSE(lancamento.EdtEntrada()->isEnabled());
    EXPECT_FALSE(lancamento.EdtSaida()->isEnabled());
    dm2->Caixa.field(c::Diario_Conta_Creditada).setAsString(QStringLiteral("0020"));
    lancamento.SaiHistorico();
    EXPECT_EQ(lancamento.LblHistorico()->text(), QStringLiteral("COMPRA A VISTA"));
    EXPECT_EQ(lancamento.LblConta()->text(), QStringLiteral("COMPRAS"));
    EXPECT_EQ(dm2->Caixa.field(c::Diario_Conta_Debitada).asString(), QStringLiteral("0200"));
    EXPECT_TRUE(lancamento.RbSaida()->isChecked());
    EXPECT_FALSE(lancamento.EdtEntrada()->isEnabled());
    EXPECT_TRUE(lancamento.EdtSaida()->isEnabled());
    EXPECT_EQ(dm2->Caixa.field(c::Entrada).asCurrency(), Currency());
    // Sem data: a primeira falta.
    EXPECT_FALSE(lancamento.ValidacaoCampos());
    EXPECT_EQ(roteiro.requests().back().text, QStringLiteral("Data não preenchida."));
    dm2->Caixa.field(c::Data).setAsDate(QDate(2010, 5, 10));
    dm2->Caixa.field(c::Saida).clear();
    EXPECT_FALSE(lancamento.ValidacaoCampos());
    EXPECT_EQ(roteiro.requests().back().text, QStringLiteral("Valor da saída não informado."));
    dm2->Caixa.field(c::Saida).setAsCurrency(Currency::fromUnits(25));
    lancamento.LancamentoClick();
    // Gravou e começou outra linha com o mesmo histórico.
    EXPECT_EQ(dm2->Caixa.state(), platform::db::DatasetState::Insert);
    EXPECT_EQ(dm2->Caixa.field(c::Diario_Conta_Creditada).asString(), QStringLiteral("0020"));
    EXPECT_EQ(janelas::TLancaCaixa::DataGuardada(), QStringLiteral("10/05/2010"));
    lancamento.reject();
    EXPECT_EQ(dm2->Caixa.recordCount(), 1);
    ASSERT_TRUE(dm2->Caixa.first().ok());
    EXPECT_EQ(dm2->Caixa.field(c::Entrada_Saida).asString(), QStringLiteral("S"));
}

// A data deixada em branco, a de outro ano e a sem ano são de outro exercício: uma
// informação só, e o foco fica na data.
TEST_F(JanelaLivroCaixaTest, DataEmBrancoOuDeOutroAnoEDeOutroExercicio)
{
    ASSERT_TRUE(dm2->Caixa.append().ok());
    janelas::TLancaCaixa lancamento(nullptr, dm2->Caixa, historicos, contas, QStringLiteral("2010"));
    platform::ui::ScriptedDialogs roteiro;
    lancamento.show();
    lancamento.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lancamento));
    for (const auto &[digitado, mensagem] :
         {std::pair{QString(), QStringLiteral("A data informada é de um exercício diferente do atual.")},
          std::pair{QStringLiteral("10052009"), QStringLiteral("A data informada é de um exercício diferente do atual.")},
          // Meia data: o ano em branco não é o do exercício, e a mensagem é uma só.
          std::pair{QStringLiteral("1005"), QStringLiteral("A data informada é de um exercício diferente do atual.")}}) {
        SCOPED_TRACE(digitado.toStdString());
        roteiro.clearRequests();
        lancamento.EdtData()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        lancamento.EdtData()->selectAll();
        QTest::keyClick(lancamento.EdtData(), Qt::Key_Delete);
        QTest::keyClicks(lancamento.EdtData(), digitado);
        QTest::keyClick(lancamento.EdtData(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(roteiro.texts(), QStringList{mensagem});
        EXPECT_EQ(QApplication::focusWidget(), lancamento.EdtData());
    }
}

// Alt+H e Alt+A (também as letras dos grupos dos códigos) abrem as pesquisas, e o
// código escolhido fica na linha.
TEST_F(JanelaLivroCaixaTest, AltHEAltAAbremAsPesquisas)
{
    ASSERT_TRUE(dm2->Caixa.append().ok());
    int historicosAbertos = 0, contasAbertas = 0;
    janelas::ServicosLancaCaixa servicos;
    servicos.pesquisarHistorico = [&](QWidget *) -> std::optional<QString> {
        ++historicosAbertos;
        return QStringLiteral("0077");
    };
    servicos.pesquisarConta = [&](QWidget *) -> std::optional<QString> {
        ++contasAbertas;
        return QStringLiteral("0088");
    };
    janelas::TLancaCaixa lancamento(nullptr, dm2->Caixa, historicos, contas, QStringLiteral("2010"), servicos);
    platform::ui::ScriptedDialogs roteiro;
    lancamento.show();
    lancamento.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lancamento));
    QTest::keyClick(&lancamento, Qt::Key_H, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return historicosAbertos > 0; }));
    QTest::keyClick(&lancamento, Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return contasAbertas > 0; }));
    QApplication::processEvents();
    EXPECT_EQ(historicosAbertos, 1);
    EXPECT_EQ(contasAbertas, 1);
    EXPECT_EQ(dm2->Caixa.field(c::Diario_Conta_Creditada).asString(), QStringLiteral("0077"));
    EXPECT_EQ(dm2->Caixa.field(c::Diario_Conta_Debitada).asString(), QStringLiteral("0088"));
}

TEST_F(JanelaLivroCaixaTest, SaidaDigitadaDepoisDeEscolherOTipo)
{
    ASSERT_TRUE(dm2->Caixa.append().ok());
    janelas::TLancaCaixa lancamento(nullptr, dm2->Caixa, historicos, contas, QStringLiteral("2010"));
    platform::ui::ScriptedDialogs roteiro;
    lancamento.show();
    dm2->Caixa.field(c::Data).setAsDate(QDate(2010, 5, 10));
    lancamento.RbSaida()->click();
    EXPECT_TRUE(lancamento.EdtSaida()->isEnabled());
    EXPECT_FALSE(lancamento.EdtSaida()->isReadOnly());
    // O Tab que deixa o grupo " Tipo " leva ao valor da saída.
    QTest::keyClick(lancamento.RbSaida(), Qt::Key_Tab);
    EXPECT_EQ(lancamento.focusWidget(), lancamento.EdtSaida());
    QTest::keyClicks(lancamento.EdtSaida(), QStringLiteral("200"));
    lancamento.OkClick();
    EXPECT_TRUE(roteiro.requests().empty()) << roteiro.texts().join(u'|').toStdString();
    ASSERT_TRUE(dm2->Caixa.first().ok());
    EXPECT_EQ(dm2->Caixa.field(c::Saida).asCurrency(), Currency::fromUnits(200));
    EXPECT_EQ(dm2->Caixa.field(c::Entrada_Saida).asString(), QStringLiteral("S"));
}

// Um valor que a linha recusa, digitado sobre o de uma saída gravada: a mensagem é a do
// campo, o texto fica digitado e a linha não é gravada com o valor antigo.
TEST_F(JanelaLivroCaixaTest, ValorRecusadoNaoGravaOAntigo)
{
    ASSERT_TRUE(dm2->Caixa.append().ok());
    dm2->Caixa.field(c::Data).setAsDate(QDate(2010, 5, 10));
    dm2->Caixa.field(c::Entrada_Saida).setAsString(QStringLiteral("S"));
    dm2->Caixa.field(c::Saida).setAsCurrency(Currency::fromUnits(25));
    ASSERT_TRUE(dm2->Caixa.post().ok());
    ASSERT_TRUE(dm2->Caixa.edit().ok());
    janelas::TLancaCaixa lancamento(nullptr, dm2->Caixa, historicos, contas, QStringLiteral("2010"));
    platform::ui::ScriptedDialogs roteiro;
    lancamento.show();
    lancamento.EdtSaida()->setFocus();
    lancamento.EdtSaida()->selectAll();
    QTest::keyClicks(lancamento.EdtSaida(), QStringLiteral("2x0"));
    lancamento.OkClick();
    ASSERT_FALSE(roteiro.requests().empty());
    EXPECT_EQ(roteiro.requests().back().text, QStringLiteral("'2x0' não é um valor válido."));
    EXPECT_EQ(lancamento.EdtSaida()->text(), QStringLiteral("2x0"));
    EXPECT_EQ(dm2->Caixa.state(), platform::db::DatasetState::Edit);
    ASSERT_TRUE(dm2->Caixa.cancel().ok());
    EXPECT_EQ(dm2->Caixa.field(c::Saida).asCurrency(), Currency::fromUnits(25));
}

} // namespace
} // namespace fiscal::testes
