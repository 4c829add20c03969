// As contas de um bem: taxa, término, quota com teto e atualização, correção e os
// totais, pelos exemplos do cálculo feito à mão.
#include "fiscal/imobilizado/calculobem.h"

#include <gtest/gtest.h>

#include <string>

namespace fiscal::imobilizado {
namespace {

Currency R(const char *valor) { return *Currency::parse(valor); }

TEST(CalculoBemTest, TaxaMensalTerminoELimite)
{
    EXPECT_DOUBLE_EQ(TaxaMensalDaAnual(10), 0.8333);
    EXPECT_DOUBLE_EQ(TaxaMensalDaAnual(20), 1.6667);
    EXPECT_EQ(TerminoDepreciacao(QDate(2009, 1, 1), 10), QDate(2018, 12, 30));
    // 100 / 3 anos = 12166,66... dias: a fração cai.
    EXPECT_EQ(TerminoDepreciacao(QDate(2009, 1, 1), 3), QDate(2009, 1, 1).addDays(12166));
    EXPECT_FALSE(TerminoDepreciacao(QDate(2009, 1, 1), 0).isValid());
    EXPECT_FALSE(TerminoDepreciacao(QDate(), 10).isValid());
    EXPECT_TRUE(TaxaAcimaDoLimite(100));
    EXPECT_TRUE(TaxaAcimaDoLimite(150));
    EXPECT_FALSE(TaxaAcimaDoLimite(99.99));
}

/// Um bem que deprecia o exercício de 2010 inteiro.
ValoresBem BemDoAno()
{
    ValoresBem b;
    b.deprInicio = QDate(2005, 1, 1);
    b.deprFim = QDate(2015, 1, 1);
    b.taxaAnual = 10;
    b.taxaMensal = 0.8333;
    return b;
}

struct CasoQuota {
    const char *nome;
    const char *valorLegal, *acumulada, *residual;
    double taxaMensal;
    Ufirs ufirs;
    const char *quota, *diferenca;
};

class QuotaMensalTest : public testing::TestWithParam<CasoQuota> {};

TEST_P(QuotaMensalTest, GravaQuotaEDiferencaEmCentavos)
{
    const CasoQuota &caso = GetParam();
    ValoresBem b = BemDoAno();
    b.valorLegalAnterior = R(caso.valorLegal);
    b.deprAcumuladaAnterior = R(caso.acumulada);
    b.valorResidual = R(caso.residual);
    b.taxaMensal = caso.taxaMensal;
    ASSERT_EQ(CalcularMes(b, TipoCalculo::Depreciacao, 3, false, 2010, caso.ufirs), ResultadoCalculo::Calculado);
    EXPECT_EQ(b.quota[2], R(caso.quota));
    EXPECT_EQ(b.diferenca[2], R(caso.diferenca));
    EXPECT_EQ(b.deprAcumuladaAtual, R(caso.acumulada) + R(caso.quota) + R(caso.diferenca));
}

const Ufirs kSemCorrecao{1, 1, 1, false};

INSTANTIATE_TEST_SUITE_P(
    Casos, QuotaMensalTest,
    testing::Values(
        // 12.000,00 x 0,8333 / 100 = 99,996
        CasoQuota{"quota_do_mes_em_centavos", "12000", "0", "0", 0.8333, kSemCorrecao, "100.00", "0"},
        // Teto: o que falta depreciar (1.000 - acumulado - 40) quando a quota passa dele.
        CasoQuota{"teto_reduz_a_quota", "1000", "950", "40", 10, kSemCorrecao, "10.00", "0"},
        CasoQuota{"teto_zero", "1000", "960", "40", 10, kSemCorrecao, "0", "0"},
        // Além do teto a quota é negativa e fica inteira em centavos.
        CasoQuota{"teto_negativo_nao_vira_29_99", "1000", "990", "40", 10, kSemCorrecao, "-30.00", "0"},
        CasoQuota{"atualizacao_em_ufir", "10000", "0", "0", 1, Ufirs{100, 105, 110, true}, "105.00", "5.00"},
        CasoQuota{"ufir_atual_abaixo_da_media", "10000", "0", "0", 1, Ufirs{100, 105, 104, true}, "105.00",
                  "-1.00"}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST(CalculoBemTest, QuotaAnualContaOsMesesDoPeriodoNoExercicio)
{
    ValoresBem b = BemDoAno();
    b.valorLegalAnterior = R("12000");
    b.deprInicio = QDate(2010, 7, 15);
    ASSERT_EQ(CalcularMes(b, TipoCalculo::Depreciacao, 1, true, 2010, kSemCorrecao), ResultadoCalculo::Calculado);
    // Julho a dezembro: 6 meses, taxa 5, tudo no mês 12.
    EXPECT_EQ(b.quota[11], R("600"));
    EXPECT_EQ(b.quota[0], Currency());
    EXPECT_EQ(b.deprAcumuladaAtual, R("600"));
}

TEST(CalculoBemTest, MesForaDoPeriodoOuTaxaZeroNaoCalcula)
{
    const struct {
        const char *nome;
        QDate inicio, fim;
        double taxa;
        int mes;
        bool anual;
        ResultadoCalculo esperado;
    } casos[] = {
        {"acabou_antes_do_exercicio", QDate(2001, 1, 1), QDate(2009, 12, 31), 0.8333, 3, false,
         ResultadoCalculo::ForaDoPeriodo},
        {"comeca_depois_do_mes", QDate(2010, 5, 10), QDate(2020, 1, 1), 0.8333, 4, false,
         ResultadoCalculo::ForaDoPeriodo},
        {"termina_antes_do_mes", QDate(2001, 1, 1), QDate(2010, 2, 28), 0.8333, 3, false,
         ResultadoCalculo::ForaDoPeriodo},
        {"termino_antes_do_inicio_no_anual", QDate(2010, 9, 1), QDate(2010, 3, 1), 0.8333, 12, true,
         ResultadoCalculo::ForaDoPeriodo},
        {"taxa_zero", QDate(2001, 1, 1), QDate(2020, 1, 1), 0, 3, false, ResultadoCalculo::TaxaZero},
    };
    for (const auto &caso : casos) {
        ValoresBem b = BemDoAno();
        b.valorLegalAnterior = R("1000");
        b.deprInicio = caso.inicio;
        b.deprFim = caso.fim;
        b.taxaMensal = caso.taxa;
        b.quota[static_cast<size_t>(caso.anual ? 11 : caso.mes - 1)] = R("77");
        EXPECT_EQ(CalcularMes(b, TipoCalculo::Depreciacao, caso.mes, caso.anual, 2010, kSemCorrecao), caso.esperado)
            << caso.nome;
        // O mês pedido fica zerado.
        EXPECT_EQ(b.quota[static_cast<size_t>(caso.anual ? 11 : caso.mes - 1)], Currency()) << caso.nome;
    }
    ValoresBem inativo = BemDoAno();
    inativo.ativo = false;
    EXPECT_EQ(QuotaDepreciacao(inativo, 1, false, 2010, kSemCorrecao), ResultadoCalculo::Inativo);
}

TEST(CalculoBemTest, CorrecaoMonetariaETotaisDosMeses)
{
    ValoresBem b = BemDoAno();
    b.valorAquisicao = R("10000");  // o valor legal inicial vazio toma o de aquisição
    ASSERT_EQ(CalcularMes(b, TipoCalculo::Correcao, 1, false, 2010, Ufirs{100, 101, 102, false}),
              ResultadoCalculo::Calculado);
    EXPECT_EQ(b.valorLegalAnterior, R("10000"));
    EXPECT_EQ(b.correcao[0], R("200"));
    EXPECT_EQ(b.valorLegalAtual, R("10200"));
    // Fevereiro corrige o valor já corrigido de janeiro.
    CalcularMes(b, TipoCalculo::Correcao, 2, false, 2010, Ufirs{100, 101, 102, false});
    EXPECT_EQ(b.correcao[1], R("204"));
    EXPECT_EQ(b.valorLegalAtual, R("10404"));
    // Os totais só até o mês pedido; 0 volta aos valores iniciais.
    CalcularValorAtualizado(b, 1);
    EXPECT_EQ(b.valorLegalAtual, R("10200"));
    CalcularValorAtualizado(b, 0);
    EXPECT_EQ(b.valorLegalAtual, R("10000"));
}

TEST(CalculoBemTest, UfirQueFaltaViraUmENaoDivide)
{
    Ufirs vazias;
    EXPECT_TRUE(TrocarUfirsDaQuota(vazias));
    EXPECT_EQ(vazias.anterior + vazias.media + vazias.atual, 3);
    Ufirs semMedia{100, 0, 110, true};
    EXPECT_FALSE(TrocarUfirsDaQuota(semMedia));  // a quota só divide pela anterior
    EXPECT_TRUE(TrocarUfirsDaCorrecao(semMedia));
    EXPECT_EQ(semMedia.anterior, 1);

    Ufirs trocadas{0, 0, 0, true};
    TrocarUfirsDaQuota(trocadas);
    ValoresBem b = BemDoAno();
    b.valorLegalAnterior = R("12000");
    CalcularMes(b, TipoCalculo::Depreciacao, 1, false, 2010, trocadas);
    EXPECT_EQ(b.quota[0], R("100"));
    EXPECT_EQ(b.diferenca[0], Currency());
}

TEST(CalculoBemTest, CentavosAfastamDoZero)
{
    EXPECT_EQ(EmCentavos(R("-30")), R("-30"));
    EXPECT_EQ(EmCentavos(R("-1.234")), R("-1.23"));
    EXPECT_EQ(EmCentavos(R("-1.235")), R("-1.24"));
    EXPECT_EQ(EmCentavos(R("99.996")), R("100"));
}

} // namespace
} // namespace fiscal::imobilizado
