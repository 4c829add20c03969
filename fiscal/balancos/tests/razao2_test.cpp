#include "fiscal/balancos/razao2.h"
#include "fiscal/balancos/tests/contabil_fixture.h"
#include "fiscal/balancos/tests/paginas.h"

namespace fiscal::balancos::testes {
namespace {

class Razao2Test : public testing::Test {
protected:
    void SetUp() override { ex.iniciar(); }
    ExercicioContabil ex;
};

TEST_F(Razao2Test, UmaEntradaPorLinhaDeTodasAsFormasEFechaComOsTotais)
{
    ex.trimestreExemplo();
    ex.lote(QDate(2010, 3, 25), {{"311.101-0", 'D', 10, "01", "", "PRIMEIRA"}, {"311.102-0", 'D', 20},
                                 {"111.101-0", 'C', 15}, {"111.102-0", 'C', 15}}, 4, "LOTE QUATRO");
    PedidoRazao p;
    p.dataInicial = QDate(2010, 3, 1);
    p.dataFinal = QDate(2010, 3, 31);
    auto r = MontarRazao2(&ex.sessao, ex.pedido(), p);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->linhas.size(), 8u);  // duas linhas de cada lote de março e as quatro do lote de forma 4
    QHash<QString, Currency> debitos;
    for (const auto &l : r->linhas)
        debitos[l.CodCta] += l.ValorDeb;
    for (const auto &c : r->saldos.contas)
        if (c.GrauCta == 5)
            EXPECT_EQ(debitos.value(c.CodCta), c.TotalDebitos) << c.CodCta.toStdString();
    EmpresaContabil empresa;
    empresa.razaoSocial = QStringLiteral("ACME LTDA");
    const QString texto = TextoDoDocumento(ImprimirRazao2(*r, empresa, p));
    EXPECT_TRUE(texto.contains(QStringLiteral("Conta: 311.101-0 ALUGUEL Saldo anterior: 100,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total débitos: 10,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("25/03/2010 PRIMEIRA")));
    // Com os históricos do lote, toda linha leva o histórico do lote.
    p.variosHistoricosPorLote = false;
    r = MontarRazao2(&ex.sessao, ex.pedido(), p);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(TextoDoDocumento(ImprimirRazao2(*r, empresa, p)).contains(QStringLiteral("25/03/2010 LOTE QUATRO")));
}

TEST_F(Razao2Test, FaixaECentroDeCustoSaoValoresLigados)
{
    ex.lote(QDate(2010, 6, 1), {{"311.101-0", 'D', 70, "01", "0001"}, {"111.101-0", 'C', 70, "01", "0001"}});
    PedidoRazao p;
    p.dataInicial = QDate(2010, 6, 1);
    p.dataFinal = QDate(2010, 6, 30);
    p.contaInicial = QStringLiteral("311\") OR (1=1");
    auto r = MontarRazao2(&ex.sessao, ex.pedido(), p);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->linhas.size(), 1u);  // só a conta 311.101-0, depois do texto estranho
    p.contaInicial = QStringLiteral("0");
    p.centroCusto = QStringLiteral("0002");
    r = MontarRazao2(&ex.sessao, ex.pedido(), p);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->linhas.empty());
}

} // namespace
} // namespace fiscal::balancos::testes
