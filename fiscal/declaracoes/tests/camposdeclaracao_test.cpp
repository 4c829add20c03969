// As rotinas de campo dos arquivos de declaração: limpeza, filtros, conversão de
// largura fixa e datas.
#include "fiscal/declaracoes/camposdeclaracao.h"

#include <gtest/gtest.h>

namespace fiscal::declaracoes {
namespace {

struct CasoLimpeza {
    const char *nome;
    const char16_t *entrada;
    const char16_t *esperado;
};

class LimpezaTest : public testing::TestWithParam<CasoLimpeza> {};

TEST_P(LimpezaTest, TiraAcentosESinais)
{
    EXPECT_EQ(TirarCaracteresEspeciais(QStringView(GetParam().entrada)), QString::fromUtf16(GetParam().esperado));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LimpezaTest,
    testing::Values(CasoLimpeza{"ApostrofoEHifenViramUmBranco", u"São João D'Oeste - SP", u"Sao Joao D Oeste SP"},
                    CasoLimpeza{"VirgulaSome", u"Rua Ú, 10", u"Rua U 10"},
                    CasoLimpeza{"EComercialViraE", u"Ação & Cia.", u"Acao e Cia"},
                    CasoLimpeza{"PontasNaoSaoAparadas", u"  Ýgor  ", u" Ygor "},
                    CasoLimpeza{"OutrosFicam", u"ñº@*+[]", u"ñº@*+[]"},
                    CasoLimpeza{"TextoLimpoNaoMuda", u"COMERCIO 123", u"COMERCIO 123"}),
    [](const testing::TestParamInfo<CasoLimpeza> &i) { return std::string(i.param.nome); });

TEST(FiltrosDeclaracaoTest, AlgarismosELetras)
{
    EXPECT_EQ(SomenteNumero(u"12.345.678/0001-90"), QStringLiteral("12345678000190"));
    EXPECT_EQ(SomenteNumero(u"sem"), QString());
    EXPECT_EQ(SomenteLetra_e_Numero(u"Av. São Paulo, 1º"), QStringLiteral("AvSoPaulo1"));
}

struct CasoConv {
    const char *nome;
    const char16_t *texto;
    TipoConv tipo;
    int largura;
    const char *valor;  ///< valor em texto ("1234.56"); vazio para os tipos de texto
    const char16_t *esperado;
};

class ConvTest : public testing::TestWithParam<CasoConv> {};

TEST_P(ConvTest, LarguraFixa)
{
    const CasoConv &c = GetParam();
    const Currency v = *c.valor ? *Currency::parse(c.valor) : Currency();
    EXPECT_EQ(Conv(QStringView(c.texto), c.tipo, c.largura, v), QString::fromUtf16(c.esperado));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ConvTest,
    testing::Values(
        CasoConv{"TextoCompletadoComBrancos", u"ABC", TipoConv::A, 5, "", u"ABC  "},
        CasoConv{"AlfanumericoIgual", u"ABC", TipoConv::AN, 5, "", u"ABC  "},
        CasoConv{"NumericoCompletadoComZeros", u"ABC", TipoConv::N, 5, "", u"00ABC"},
        CasoConv{"TextoMaiorVoltaInteiro", u"ABCDEFG", TipoConv::A, 5, "", u"ABCDEFG"},
        CasoConv{"ZeroSoZeros", u"", TipoConv::V, 12, "0", u"000000000000"},
        CasoConv{"ValorEmCentavos", u"", TipoConv::V, 12, "1234.56", u"000000123456"},
        CasoConv{"AliquotaDezoito", u"", TipoConv::V, 4, "18", u"1800"},
        CasoConv{"DozeETrintaEQuatro", u"", TipoConv::V, 13, "12.34", u"0000000001234"},
        // O sinal vem antes dos algarismos, não depois dos zeros.
        CasoConv{"NegativoComSinalNaFrente", u"", TipoConv::V, 8, "-1.23", u"-0000123"},
        // Casas além das implícitas são arredondadas, nunca escritas com vírgula.
        CasoConv{"TerceiraCasaArredondada", u"", TipoConv::V, 6, "3.125", u"000313"},
        CasoConv{"QuantidadeEmMilesimos", u"", TipoConv::D3, 11, "12.5", u"00000012500"},
        CasoConv{"ValorMaiorVoltaInteiro", u"", TipoConv::V, 3, "12.34", u"1234"}),
    [](const testing::TestParamInfo<CasoConv> &i) { return std::string(i.param.nome); });

TEST(DatasDeclaracaoTest, AAAAMMDDEVazioComBrancos)
{
    EXPECT_EQ(DataAAAAMMDD(QDate(2010, 3, 5)), QStringLiteral("20100305"));
    EXPECT_EQ(DataAAAAMMDD(QDate()), QString(8, u' '));
    EXPECT_EQ(DataDigitadaAAAAMMDD(u"31/03/2009"), QStringLiteral("20090331"));
    EXPECT_EQ(DataDigitadaAAAAMMDD(u""), QString(8, u' '));
}

} // namespace
} // namespace fiscal::declaracoes
