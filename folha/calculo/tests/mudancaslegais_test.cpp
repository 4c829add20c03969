// O que a lei mudou sem mudar a forma das tabelas: a contribuição progressiva do INSS
// desde 03/2020, somada faixa a faixa até o teto e arredondada uma vez; o desconto
// simplificado do IRRF desde 05/2023; a redução do IRRF mensal desde 01/2026.
#include "folha/calculo/mudancaslegais.h"

#include <gtest/gtest.h>

namespace folha::calculo {
namespace {

Moeda reais(const char *v) { return Moeda::parse(v).value(); }

const std::vector<FaixaINSS> kTabela2025 = {
    {reais("1518.00"), 7.5}, {reais("2793.88"), 9}, {reais("4190.83"), 12}, {reais("8157.41"), 14}};
const std::vector<FaixaINSS> kTabela2026 = {
    {reais("1621.00"), 7.5}, {reais("2902.84"), 9}, {reais("4354.27"), 12}, {reais("8475.55"), 14}};

TEST(ContribuicaoINSS, ProgressivaFaixaAFaixaAteOTeto)
{
    struct Caso {
        const std::vector<FaixaINSS> *tabela;
        const char *salario, *contribuicao;
    } casos[] = {
        {&kTabela2025, "1518.00", "113.85"},   // só a primeira faixa
        {&kTabela2025, "3000.00", "253.41"},   // 113,85 + 114,83 + 24,73
        {&kTabela2025, "8157.41", "951.63"},   // o teto
        {&kTabela2025, "20000.00", "951.63"},  // acima do teto, o teto
        {&kTabela2025, "0.00", "0.00"},
        {&kTabela2026, "3000.00", "248.60"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ContribuicaoINSSProgressiva(*c.tabela, reais(c.salario)), reais(c.contribuicao)) << c.salario;
}

TEST(ContribuicaoINSS, ProgressivaDesdeMarcoDe2020)
{
    for (const auto &[competencia, progressiva] :
         {std::pair{"02/20", false}, std::pair{"03/20", true}, std::pair{"12/19", false}, std::pair{"01/26", true},
          std::pair{"04/10", false}, std::pair{"13/20", false}, std::pair{"", false}})
        EXPECT_EQ(INSSProgressivo(QString::fromLatin1(competencia)), progressiva) << competencia;
    EXPECT_EQ(TextoAliquotaINSS(8.447), QStringLiteral("008,45"));
    EXPECT_EQ(TextoAliquotaINSS(14), QStringLiteral("014,00"));
}

TEST(DescontoSimplificadoIRRF, UmQuartoDaFaixaIsentaDesdeMaioDe2023)
{
    EXPECT_FALSE(DescontoSimplificadoIRRF(QStringLiteral("04/23"), reais("2112.00")));
    EXPECT_EQ(DescontoSimplificadoIRRF(QStringLiteral("05/23"), reais("2112.00")), reais("528.00"));
    EXPECT_EQ(DescontoSimplificadoIRRF(QStringLiteral("02/24"), reais("2259.20")), reais("564.80"));
    EXPECT_EQ(DescontoSimplificadoIRRF(QStringLiteral("05/25"), reais("2428.80")), reais("607.20"));
    EXPECT_FALSE(DescontoSimplificadoIRRF(QStringLiteral("04/10"), reais("1499.15")));
}

TEST(ReducaoIRRFMensal, AteCincoMilTudoAteSeteMilTrezentosECinquentaEmParteDesde2026)
{
    struct Caso {
        const char *competencia, *rendimentos, *imposto, *reducao;
    } casos[] = {
        {"12/25", "4000.00", "114.76", "0.00"},     // antes de 2026, nenhuma
        {"01/26", "4000.00", "114.76", "114.76"},   // até 5.000,00, o imposto inteiro
        {"01/26", "5000.00", "312.89", "312.89"},
        {"01/26", "5000.01", "313.00", "312.89"},   // 978,62 − 665,73
        {"01/26", "6190.11", "503.32", "154.44"},   // 978,62 − 824,18
        {"01/26", "6500.00", "100.00", "100.00"},   // 113,18, mas nunca mais que o imposto
        {"01/26", "7350.00", "1000.00", "0.00"},    // 978,62 − 978,6158: some no centavo
        {"01/26", "8000.00", "1000.00", "0.00"},    // acima de 7.350,00, nenhuma
        {"01/26", "3000.00", "0.00", "0.00"},       // sem imposto, nada a reduzir
        {"13/26", "3000.00", "50.00", "0.00"},      // competência inválida
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ReducaoIRRFMensal(QString::fromLatin1(c.competencia), reais(c.rendimentos), reais(c.imposto)),
                  reais(c.reducao))
            << c.competencia << " " << c.rendimentos;
}

} // namespace
} // namespace folha::calculo
