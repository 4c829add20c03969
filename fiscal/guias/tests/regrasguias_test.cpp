// As regras das guias: máscaras, percentual do Simples, vencimentos, trimestres,
// multa e juros, código da receita.
#include "fiscal/guias/regrasguias.h"

#include <gtest/gtest.h>

namespace fiscal::guias {
namespace {

Currency reaisRegra(const char *t)
{
    return *Currency::parse(t);
}

TEST(RegrasGuias, CnpjComMascaraDoCnpjECpfComMascaraDoCpf)
{
    const struct {
        const char *cadastro, *impresso;
    } casos[] = {
        {"12345678000190", "12.345.678/0001-90"},
        {"12345678901", "123.456.789-01"},
        // Outro tamanho: recortado como CPF, nunca com a máscara do CNPJ.
        {"1234567890", "123.456.789-0"},
        {"123456789012", "123.456.789-01"},
        // Já pontuado no cadastro: só os algarismos contam.
        {"123.456.789-01", "123.456.789-01"},
        {"", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(FormatarCnpjCpfGuia(QString::fromLatin1(c.cadastro)), QString::fromLatin1(c.impresso)) << c.cadastro;
}

TEST(RegrasGuias, PercentualDoSimples)
{
    EXPECT_EQ(PercentualSimples(QStringLiteral("5,4"), QStringLiteral("1")), QStringLiteral("6,4 %"));
    EXPECT_EQ(PercentualSimples(QStringLiteral("5,4"), QString()), QStringLiteral("5,4 %"));
    EXPECT_EQ(PercentualSimples(QStringLiteral("5,4"), QStringLiteral("  ")), QStringLiteral("5,4 %"));
    // Mais longo que o campo: cortado a 6.
    EXPECT_EQ(PercentualSimples(QStringLiteral("12,75"), QStringLiteral("0,1")), QStringLiteral("12,85 "));
    // O acréscimo de serviços: 4 vira 6; 5,4 vira 8,1.
    EXPECT_EQ(PercentualSimples(QStringLiteral("4"), QString(), true), QStringLiteral("6 %"));
    EXPECT_EQ(PercentualSimples(QStringLiteral("5,4"), QString(), true), QStringLiteral("8,1 %"));
    EXPECT_EQ(PercentualSimples(QStringLiteral("3"), QStringLiteral("1"), true), QStringLiteral("6 %"));
    EXPECT_EQ(TextoDecimalCurto(reaisRegra("2.25")), QStringLiteral("2,25"));
    EXPECT_EQ(TextoDecimalCurto(reaisRegra("6")), QStringLiteral("6"));
}

TEST(RegrasGuias, VencimentoDoSimplesComARegraDoFimDeSemana)
{
    EXPECT_EQ(PeriodoDoMes(3, 2009), QDate(2009, 3, 31));
    EXPECT_EQ(VencimentoSimples(3, 2009), QDate(2009, 4, 20));   // segunda-feira
    EXPECT_EQ(VencimentoSimples(5, 2010), QDate(2010, 6, 18));   // 20/06/2010 é domingo
    EXPECT_EQ(VencimentoSimples(2, 2010), QDate(2010, 3, 19));   // 20/03/2010 é sábado
    EXPECT_EQ(VencimentoSimples(12, 2010), QDate(2011, 1, 20));
    EXPECT_EQ(PeriodoDoMes(2, 2008), QDate(2008, 2, 29));
}

TEST(RegrasGuias, Trimestres)
{
    const struct {
        int n, mes;
        QDate periodo, vencimento;
    } casos[] = {{1, 3, QDate(2010, 3, 31), QDate(2010, 4, 30)},
                 {2, 6, QDate(2010, 6, 30), QDate(2010, 7, 31)},
                 {3, 9, QDate(2010, 9, 30), QDate(2010, 10, 31)},
                 {4, 12, QDate(2010, 12, 31), QDate(2011, 1, 31)}};
    for (const auto &c : casos) {
        const TrimestreDarf t = Trimestre(c.n, 2010);
        EXPECT_EQ(t.mes, c.mes);
        EXPECT_EQ(t.periodo, c.periodo);
        EXPECT_EQ(t.vencimento, c.vencimento);
    }
    EXPECT_EQ(PrimeiroMesDoTrimestre(6), 4);
    EXPECT_EQ(PrimeiroMesDoTrimestre(12), 10);
}

TEST(RegrasGuias, MultaEJurosDigitados)
{
    EXPECT_EQ(LerPercentual(QStringLiteral("2")), reaisRegra("2"));
    EXPECT_EQ(LerPercentual(QStringLiteral("2,5")), reaisRegra("2.5"));
    EXPECT_EQ(LerPercentual(QStringLiteral("1,5")), reaisRegra("1.5"));
    EXPECT_EQ(LerPercentual(QStringLiteral(",5")), reaisRegra("0.5"));
    EXPECT_FALSE(LerPercentual(QStringLiteral("2.5")));
    EXPECT_FALSE(LerPercentual(QStringLiteral("")));
    EXPECT_FALSE(LerPercentual(QStringLiteral("a")));
    // Multa 2 % e juros 1,5 % sobre 1.000,00: 20,00 e 15,00.
    EXPECT_EQ(AplicarPercentual(reaisRegra("1000"), reaisRegra("2")), reaisRegra("20"));
    EXPECT_EQ(AplicarPercentual(reaisRegra("1000"), reaisRegra("1.5")), reaisRegra("15"));
    EXPECT_EQ(AplicarPercentual(reaisRegra("333.33"), reaisRegra("0.33")), reaisRegra("1.10"));
}

TEST(RegrasGuias, CodigoDaReceita)
{
    EXPECT_TRUE(ProblemasCodigoReceita(QStringLiteral("2089")).isEmpty());
    EXPECT_EQ(ProblemasCodigoReceita(QStringLiteral("208")), QStringList{QStringLiteral("Número de caracteres inválido")});
    EXPECT_EQ(ProblemasCodigoReceita(QStringLiteral("20A9")), QStringList{QStringLiteral("Caracteres inválidos")});
    EXPECT_EQ(ProblemasCodigoReceita(QStringLiteral("2A9")),
              (QStringList{QStringLiteral("Caracteres inválidos"), QStringLiteral("Número de caracteres inválido")}));
}

TEST(RegrasGuias, MesDigitadoEMesAnterior)
{
    EXPECT_EQ(LerMesDigitado(QStringLiteral("01")), 1);
    EXPECT_EQ(LerMesDigitado(QStringLiteral("12")), 12);
    EXPECT_FALSE(LerMesDigitado(QStringLiteral("1")));
    EXPECT_FALSE(LerMesDigitado(QStringLiteral("13")));
    EXPECT_FALSE(LerMesDigitado(QStringLiteral("00")));
    EXPECT_EQ(MesAnterior(QDate(2011, 1, 15)), 12);
    EXPECT_EQ(MesAnterior(QDate(2011, 7, 1)), 6);
    EXPECT_EQ(LinhaEndereco(QStringLiteral("RUA A"), QStringLiteral("10"), QString(), QStringLiteral("CENTRO")),
              QStringLiteral("RUA A, 10 -  CENTRO"));
}

} // namespace
} // namespace fiscal::guias
