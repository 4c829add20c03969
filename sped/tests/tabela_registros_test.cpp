// Tabela de registros: posições, blocos, obrigatoriedade e contagens de ordem.
#include "sped/src/tabela_registros.h"

#include <gtest/gtest.h>

namespace sped {
namespace {

struct CasoPosicao {
    const char *codigo;
    int posicao;
    const char *ocorrencia;
    bool obrigatorio;
};

class PosicaoNaTabela : public testing::TestWithParam<CasoPosicao> {};

TEST_P(PosicaoNaTabela, SegueOLeiaute)
{
    const TabelaRegistros tabela;
    const CasoPosicao &caso = GetParam();
    const int indice = tabela.IndiceRegistro(caso.codigo);
    EXPECT_EQ(indice, caso.posicao);
    EXPECT_EQ(tabela[indice].codigo(), caso.codigo);
    EXPECT_EQ(tabela[indice].Bloco, caso.codigo[0]);
    EXPECT_EQ(tabela[indice].Ocorrencia, caso.ocorrencia);
    EXPECT_EQ(tabela[indice].Obrigatorio, caso.obrigatorio);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, PosicaoNaTabela,
    testing::Values(CasoPosicao{"0000", 1, "1", true}, CasoPosicao{"0005", 3, "1", true},
                    CasoPosicao{"0100", 5, "1", false}, CasoPosicao{"0206", 11, "1:1", false},
                    CasoPosicao{"0990", 16, "1", true}, CasoPosicao{"C001", 17, "1", true},
                    CasoPosicao{"C100", 18, "V", false}, CasoPosicao{"C990", 70, "1", true},
                    CasoPosicao{"D001", 71, "1", true}, CasoPosicao{"D990", 107, "1", true},
                    CasoPosicao{"E001", 108, "1", true}, CasoPosicao{"E116", 115, "1:N", false},
                    CasoPosicao{"E200", 116, "1:N", false}, CasoPosicao{"E990", 126, "1", true},
                    CasoPosicao{"H001", 127, "1", true}, CasoPosicao{"H990", 130, "1", true},
                    CasoPosicao{"1001", 131, "1", true}, CasoPosicao{"1600", 146, "1:N", false},
                    CasoPosicao{"1990", 147, "1", true}, CasoPosicao{"9001", 148, "1", true},
                    CasoPosicao{"9900", 149, "V", true}, CasoPosicao{"9990", 150, "1", true},
                    CasoPosicao{"9999", 151, "1", true}),
    [](const auto &info) { return std::string("Registro") + info.param.codigo; });

TEST(TabelaRegistros, CodigoForaDoLeiauteCaiNaPosicaoVazia)
{
    const TabelaRegistros tabela;
    EXPECT_EQ(tabela.IndiceRegistro("C999"), 0);
    EXPECT_EQ(tabela.IndiceRegistro(""), 0);
    EXPECT_TRUE(tabela[0].codigo().empty());
    EXPECT_FALSE(tabela[0].Obrigatorio);
}

TEST(TabelaRegistros, DezoitoObrigatorios)
{
    const TabelaRegistros tabela;
    int obrigatorios = 0;
    for (int i = 0; i < TabelaRegistros::Tamanho; ++i)
        obrigatorios += tabela[i].Obrigatorio ? 1 : 0;
    EXPECT_EQ(obrigatorios, 18);
}

TEST(TabelaRegistros, SomasEOrdemSeguemAsLinhasGravadas)
{
    TabelaRegistros tabela;
    tabela.contaGravado(tabela.IndiceRegistro("0000"));
    tabela.contaGravado(tabela.IndiceRegistro("0150"), 3);
    tabela.contaGravado(tabela.IndiceRegistro("C100"));
    EXPECT_EQ(tabela.somaBloco('0'), 4);
    EXPECT_EQ(tabela.somaBloco('C'), 1);
    EXPECT_EQ(tabela.somaGeral(), 5);
    EXPECT_TRUE(tabela.ExisteRegistroPosterior(17));
    EXPECT_FALSE(tabela.ExisteRegistroPosterior(18));
    tabela.reinicia();
    EXPECT_EQ(tabela.somaGeral(), 0);
    EXPECT_FALSE(tabela.ExisteRegistroPosterior(0));
}

} // namespace
} // namespace sped
