// As alíquotas do Simples federal e do Simples Nacional nos limites das faixas.
#include "fiscal/apuracao/tabelassimples.h"
#include "fiscal/apuracao/tests/tabelamensal_fixture.h"

namespace fiscal::apuracao::testes {
namespace {

TEST(TabelasSimples, SimplesFederalPelaReceitaAcumulada)
{
    const struct {
        const char *acumulada;
        bool epp;
        const char *aliquota;
    } casos[] = {
        {"60000", false, "3,0"},     {"60000,01", false, "4,0"},  {"130000", false, "5,4"},
        {"100000", true, "5,4"},     {"360000", true, "5,8"},     {"360000,01", true, "6,2"},
        {"2400000", true, "12,6"},   {"2500000", true, "15,12"},  {"1320000", true, "9,0"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(AliquotaSimplesFederal(R(c.acumulada), c.epp), QString::fromLatin1(c.aliquota)) << c.acumulada;
}

TEST(TabelasSimples, FaixasDoSimplesNacional)
{
    EXPECT_EQ(FaixaSimplesNacional(R("0")), 1);
    EXPECT_EQ(FaixaSimplesNacional(R("120000")), 1);
    EXPECT_EQ(FaixaSimplesNacional(R("120000,01")), 2);
    EXPECT_EQ(FaixaSimplesNacional(R("2400000")), 20);
    EXPECT_EQ(FaixaSimplesNacional(R("2400000,01")), std::nullopt);
    EXPECT_EQ(FaixaSimplesNacional(R("-1")), std::nullopt);
    EXPECT_EQ(AliquotaSimplesNacional(1, 1), 400);
    EXPECT_EQ(AliquotaSimplesNacional(1, 2), 547);
    EXPECT_EQ(AliquotaSimplesNacional(3, 20), 1742);
    EXPECT_EQ(AliquotaSimplesNacional(5, 20), 1350);
    EXPECT_EQ(AliquotaSimplesNacional(4, 10), 1200);
    EXPECT_EQ(TextoAliquota(400), QStringLiteral("4,00"));
    EXPECT_EQ(TextoAliquota(1350), QStringLiteral("13,50"));
}

TEST(TabelasSimples, AnexoVPelaRelacaoDaFolha)
{
    EXPECT_EQ(AliquotaAnexoVPelaFolha(R("40")), std::nullopt);
    EXPECT_EQ(AliquotaAnexoVPelaFolha(R("39,99")), 1400);
    EXPECT_EQ(AliquotaAnexoVPelaFolha(R("35")), 1400);
    EXPECT_EQ(AliquotaAnexoVPelaFolha(R("30")), 1450);
    EXPECT_EQ(AliquotaAnexoVPelaFolha(R("0")), 1500);
}

} // namespace
} // namespace fiscal::apuracao::testes
