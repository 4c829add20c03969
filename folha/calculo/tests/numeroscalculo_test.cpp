// As convenções numéricas e de datas dos motores: centavos com o meio centavo ao
// par, as propostas com vírgula e ",00", o arredondamento dos meses ao par, as
// competências de dois algarismos e a contagem de dias do mês comercial.
#include "folha/calculo/numeroscalculo.h"

#include <gtest/gtest.h>

using namespace folha::calculo;

namespace {

struct CasoCentavos {
    double valor;
    double esperado;
};

class NumerosCentavosTest : public ::testing::TestWithParam<CasoCentavos> {};

TEST_P(NumerosCentavosTest, MeioCentavoVaiAoCentavoPar)
{
    const auto c = GetParam();
    EXPECT_EQ(ArredondarDuasCasas(MoedaDe(c.valor)), MoedaDe(c.esperado)) << c.valor;
}

INSTANTIATE_TEST_SUITE_P(Centavos, NumerosCentavosTest,
                         ::testing::Values(CasoCentavos{0.125, 0.12}, CasoCentavos{0.135, 0.14},
                                           CasoCentavos{-2.345, -2.34}, CasoCentavos{333.3333, 333.33},
                                           CasoCentavos{41.6667, 41.67}, CasoCentavos{68.1818, 68.18}));

// A gravação de uma linha segue a regra da folha, não a dos passos: o meio centavo
// vai para longe do zero, e o que já tem dois decimais fica como está.
TEST(NumerosCalculoTest, GravacaoDaLinhaLevaOMeioCentavoParaLongeDoZero)
{
    EXPECT_EQ(ArredondarGravacao(MoedaDe(0.125)), MoedaDe(0.13));
    EXPECT_EQ(ArredondarGravacao(MoedaDe(-2.345)), MoedaDe(-2.35));
    EXPECT_EQ(ArredondarGravacao(MoedaDe(0.1249)), MoedaDe(0.12));
    EXPECT_EQ(ArredondarGravacao(MoedaDe(41.67)), MoedaDe(41.67));
}

TEST(NumerosCalculoTest, PropostasComVirgulaEZerosDoInteiro)
{
    EXPECT_EQ(TextoProposta(30), QStringLiteral("30,00"));
    EXPECT_EQ(TextoProposta(0), QStringLiteral("0,00"));
    EXPECT_EQ(TextoProposta(5.6), QStringLiteral("5,6"));
    EXPECT_EQ(TextoProposta(220.0 / 30), QStringLiteral("7,3333"));
    EXPECT_EQ(TextoProposta(220.0 / 30 * 20), QStringLiteral("146,6667"));
    EXPECT_EQ(TextoNumero(1000.0), QStringLiteral("1000"));
    EXPECT_EQ(TextoNumero(MoedaDe(1000.0 / 3)), QStringLiteral("333,3333"));
    EXPECT_EQ(TextoNumero(-0.5), QStringLiteral("-0,5"));
    EXPECT_EQ(LerNumero(QStringLiteral("146,66")).value(), 146.66);
    EXPECT_EQ(LerNumero(QStringLiteral(" 8 ")).value(), 8.0);
    EXPECT_FALSE(LerNumero(QStringLiteral("abc")).has_value());
    EXPECT_FALSE(LerNumero(QString()).has_value());
}

// Um valor em reais digitado com os milhares é lido como o número dele; pontos fora
// dos milhares continuam recusados.
TEST(NumerosCalculoTest, ValorEmReaisComMilhares)
{
    const struct {
        const char *texto;
        std::optional<double> valor;
    } casos[] = {{"4.666,67", 4666.67},  {"1.234.567,8", 1234567.8}, {"-1.000,5", -1000.5},
                 {"4666,67", 4666.67},   {"4.66,67", std::nullopt},  {"4.6666,7", std::nullopt},
                 {"1.5", 1.5},           {"1.2.3", std::nullopt}};
    for (const auto &c : casos)
        EXPECT_EQ(LerNumero(QString::fromLatin1(c.texto)), c.valor) << c.texto;
}

TEST(NumerosCalculoTest, MesesArredondamAoPar)
{
    // 45 dias: 1,5 → 2; 75 dias: 2,5 → 2; 135 dias: 4,5 → 4; 165 dias: 5,5 → 6.
    EXPECT_EQ(ArredondarInteiroPar(45.0 / 15 / 2), 2);
    EXPECT_EQ(ArredondarInteiroPar(75.0 / 15 / 2), 2);
    EXPECT_EQ(ArredondarInteiroPar(135.0 / 15 / 2), 4);
    EXPECT_EQ(ArredondarInteiroPar(165.0 / 15 / 2), 6);
    EXPECT_EQ(ArredondarInteiroPar(15.0 / 15 / 2), 0);
}

TEST(NumerosCalculoTest, CompetenciasDeDoisAlgarismos)
{
    EXPECT_EQ(PrimeiroDiaCompetencia(QStringLiteral("03/95")), QDate(1995, 3, 1));
    EXPECT_EQ(PrimeiroDiaCompetencia(QStringLiteral("12/49")), QDate(2049, 12, 1));
    EXPECT_EQ(PrimeiroDiaCompetencia(QStringLiteral("01/50")), QDate(1950, 1, 1));
    EXPECT_EQ(UltimoDiaCompetencia(QStringLiteral("02/08")), QDate(2008, 2, 29));
    EXPECT_EQ(UltimoDiaCompetencia(QStringLiteral("02/10")), QDate(2010, 2, 28));
    EXPECT_EQ(CompetenciaAnterior(QStringLiteral("01/10")), QStringLiteral("12/09"));
    EXPECT_EQ(CompetenciaAnterior(QStringLiteral("11/10")), QStringLiteral("10/10"));
    EXPECT_EQ(CompetenciaAnterior(QStringLiteral("01/00")), QStringLiteral("12/99"));
    // "DD/MM/AA": até 50 é do século 21.
    EXPECT_EQ(VerDataStr(1, 1, QStringLiteral("50")), QDate(2050, 1, 1));
    EXPECT_EQ(VerDataStr(31, 12, QStringLiteral("51")), QDate(1951, 12, 31));
    EXPECT_FALSE(CompetenciaValida(QStringLiteral("13/10")));
    EXPECT_FALSE(CompetenciaValida(QStringLiteral("01/1'")));
    EXPECT_TRUE(CompetenciaValida(QStringLiteral("12/99")));
}

TEST(NumerosCalculoTest, DiasDoMesComercial)
{
    const QString fev = QStringLiteral("02/10");
    EXPECT_EQ(DiferencaEntreDatas(true, fev, QDate(2010, 2, 1), QDate(2010, 2, 28)), 30);
    EXPECT_EQ(DiferencaEntreDatas(true, QStringLiteral("03/10"), QDate(2010, 3, 1), QDate(2010, 3, 31)), 30);
    EXPECT_EQ(DiferencaEntreDatas(true, QStringLiteral("03/10"), QDate(2010, 3, 1), QDate(2010, 3, 19)), 19);
    EXPECT_EQ(DiferencaEntreDatas(false, QStringLiteral("12/10"), QDate(2010, 7, 10), QDate(2010, 12, 31)), 175);
    EXPECT_EQ(DiferencaEntreDatas(false, QStringLiteral("12/10"), QDate(2011, 2, 1), QDate(2010, 12, 31)), -31);
}

TEST(NumerosCalculoTest, AvisoPrevioProporcionalAoTempoDeServico)
{
    struct Caso {
        QDate admissao, aviso;
        int dias;
    } casos[] = {
        {QDate(2000, 1, 1), QDate(2011, 10, 12), 30},  // antes da lei: sempre 30
        {QDate(2000, 1, 1), QDate(2011, 10, 13), 63},  // 11 anos completos
        {QDate(2023, 1, 2), QDate(2026, 11, 16), 39},  // 3 anos completos
        {QDate(2023, 11, 17), QDate(2026, 11, 16), 36}, // falta um dia para o 3º ano
        {QDate(2026, 3, 1), QDate(2026, 11, 16), 30},
        {QDate(1990, 5, 1), QDate(2026, 11, 16), 90},  // no máximo 90
        {QDate(), QDate(2026, 11, 16), 30},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(DiasAvisoPrevio(c.admissao, c.aviso), c.dias) << c.admissao.toString().toStdString();
}

TEST(NumerosCalculoTest, MesesComAFracaoDeMaisDeQuatorzeDias)
{
    struct Caso {
        QDate inicio, fim;
        int meses;
    } casos[] = {
        {QDate(2026, 1, 2), QDate(2026, 12, 25), 12},  // 11 meses e 24 dias
        {QDate(2026, 1, 1), QDate(2026, 1, 14), 0},    // 14 dias não contam
        {QDate(2026, 1, 1), QDate(2026, 1, 15), 1},    // 15 dias contam
        {QDate(2026, 1, 1), QDate(2026, 12, 31), 12},
        {QDate(2008, 1, 1), QDate(2008, 8, 16), 8},    // 7 meses e 16 dias
        {QDate(2026, 1, 31), QDate(2026, 2, 27), 1},
        {QDate(2026, 5, 1), QDate(2026, 4, 30), 0},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(MesesComFracao(c.inicio, c.fim), c.meses) << c.fim.toString().toStdString();
}

// O 13º conta os meses do calendário: cada um em que houve 15 dias ou mais de trabalho.
TEST(NumerosCalculoTest, MesesDoDecimoTerceiroPeloCalendario)
{
    struct Caso {
        QDate inicio, fim;
        int meses;
    } casos[] = {
        {QDate(2026, 1, 1), QDate(2026, 12, 31), 12},
        {QDate(2026, 1, 1), QDate(2026, 1, 15), 1},    // 15 dias de janeiro: um mês
        {QDate(2026, 1, 1), QDate(2026, 1, 14), 0},
        {QDate(2026, 1, 1), QDate(2026, 6, 16), 6},    // 16 dias de junho
        {QDate(2026, 1, 1), QDate(2026, 6, 14), 5},
        {QDate(2026, 11, 17), QDate(2026, 12, 31), 1}, // 14 dias de novembro não contam
        {QDate(2026, 11, 16), QDate(2026, 12, 31), 2},
        {QDate(2026, 2, 14), QDate(2026, 12, 31), 11}, // fevereiro de 28 dias: 15 dias
        {QDate(2026, 2, 15), QDate(2026, 12, 31), 10},
        // 17/01 a 16/02: 15 dias de janeiro e 16 de fevereiro, dois meses (não a conta
        // de 31 dias por 30).
        {QDate(2026, 1, 17), QDate(2026, 2, 16), 2},
        // Até o fim de um aviso projetado que entra no ano seguinte.
        {QDate(2026, 1, 1), QDate(2027, 2, 4), 13},
        {QDate(2027, 1, 1), QDate(2026, 12, 31), 0},
        {QDate(), QDate(2026, 12, 31), 0},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(MesesDecimoTerceiro(c.inicio, c.fim), c.meses)
            << c.inicio.toString().toStdString() << " a " << c.fim.toString().toStdString();
}

} // namespace
