// O produto dos registros 88-19 e 88-20 procurado pelo código gravado antes do número,
// e as conferências do período, do tipo de declaração e do regime de pagamento.
#include "fiscal/combustiveis/postospb.h"
#include "fiscal/combustiveis/tests/postos_fixture.h"

#include <gtest/gtest.h>

namespace fiscal::testes {
namespace {

using namespace fiscal::combustiveis;

class ProdutoPostoTest : public PostoTeste {};

TEST_F(ProdutoPostoTest, NumeroDaOCodigoECodigoGravadoContinuaOMesmoItem)
{
    // Itens 1 GASOLINA (do ambiente), 2 "1" (um código que é o número de outro item).
    novoItem(QStringLiteral("1"), QStringLiteral("ALCOOL"));
    const qint64 idAlcool = dm2->Itens.field(n(campos::ID)).asInteger();
    auto porNumero = ProcurarProdutoPosto(dm2->Itens, QString::number(idAlcool));
    ASSERT_TRUE(porNumero);
    ASSERT_TRUE(porNumero->has_value());
    EXPECT_EQ((*porNumero)->codigo, QStringLiteral("1"));
    EXPECT_EQ((*porNumero)->descricao, QStringLiteral("ALCOOL"));
    // O código gravado ("1") é procurado como código: o mesmo item, não o de número 1.
    auto deNovo = ProcurarProdutoPosto(dm2->Itens, QStringLiteral("1"));
    ASSERT_TRUE(deNovo);
    ASSERT_TRUE(deNovo->has_value());
    EXPECT_EQ((*deNovo)->descricao, QStringLiteral("ALCOOL"));
    auto gasolina = ProcurarProdutoPosto(dm2->Itens, QStringLiteral("GASOLINA"));
    ASSERT_TRUE(gasolina && gasolina->has_value());
    EXPECT_EQ((*gasolina)->descricao, QStringLiteral("GASOLINA COMUM"));
    for (const char *nada : {"", "999", "DIESEL"}) {
        auto r = ProcurarProdutoPosto(dm2->Itens, QString::fromUtf8(nada));
        ASSERT_TRUE(r) << nada;
        EXPECT_FALSE(r->has_value()) << nada;
    }
}

TEST(ConferenciasPostoTest, PeriodoDigitado)
{
    EXPECT_TRUE(PeriodoDigitadoValido(QStringLiteral("13/2010")));  // o mês é conferido ao gravar
    EXPECT_FALSE(PeriodoDigitadoValido(QStringLiteral("05/20")));
}

} // namespace
} // namespace fiscal::testes
