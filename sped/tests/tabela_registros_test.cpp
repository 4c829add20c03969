// Tabela de registros: posições, blocos, obrigatoriedade, hierarquia, contagens e ordem.
#include "sped/src/tabela_registros.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sped {
namespace {

struct CasoPosicao {
    const char *codigo;
    int posicao;
    const char *ocorrencia;
    bool obrigatorio;
};

class PosicaoNaTabela : public ::testing::TestWithParam<CasoPosicao> {};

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
    ::testing::Values(CasoPosicao{"0000", 1, "1", true}, CasoPosicao{"0005", 3, "1", true},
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
    EXPECT_EQ(tabela.ultimoGravado(), tabela.IndiceRegistro("C100"));
    tabela.reinicia();
    EXPECT_EQ(tabela.somaGeral(), 0);
    EXPECT_EQ(tabela.ultimoGravado(), 0);
    EXPECT_FALSE(tabela.verificaOrdem(tabela.IndiceRegistro("0000")));
}

// A hierarquia do leiaute: todo pai está um nível acima, antes do filho e, abaixo
// do nível 1, no mesmo bloco; os registros de nível 1 ficam sob o 0000.
TEST(TabelaRegistros, HierarquiaCoerente)
{
    const TabelaRegistros tabela;
    for (int i = 1; i < TabelaRegistros::Tamanho; ++i) {
        const SlotRegistro &slot = tabela[i];
        ASSERT_GE(slot.Nivel, 0) << slot.codigo();
        ASSERT_LE(slot.Nivel, 5) << slot.codigo();
        if (slot.Nivel == 0) {
            EXPECT_EQ(slot.Pai, -1) << slot.codigo();
            continue;
        }
        ASSERT_GT(slot.Pai, 0) << slot.codigo();
        ASSERT_LT(slot.Pai, i) << slot.codigo();
        const SlotRegistro &pai = tabela[slot.Pai];
        EXPECT_EQ(pai.Nivel, slot.Nivel - 1) << slot.codigo();
        if (slot.Nivel > 1)
            EXPECT_EQ(pai.Bloco, slot.Bloco) << slot.codigo();
        else
            EXPECT_EQ(pai.codigo(), "0000") << slot.codigo();
    }
    EXPECT_EQ(tabela[tabela.IndiceRegistro("C170")].Nivel, 3);
    EXPECT_EQ(tabela[tabela.IndiceRegistro("C425")].Pai, tabela.IndiceRegistro("C420"));
    EXPECT_EQ(tabela[tabela.IndiceRegistro("9999")].Nivel, 0);
}

struct CasoOrdemTabela {
    const char *nome;
    std::vector<const char *> gravados;  // linhas já gravadas, na ordem
    const char *codigo;                  // o registro verificado
    QuebraOrdem::Tipo quebra;
    const char *referencia;              // o registro que a quebra aponta
};

class OrdemNaTabela : public ::testing::TestWithParam<CasoOrdemTabela> {};

TEST_P(OrdemNaTabela, SegueAHierarquiaDoLeiaute)
{
    const CasoOrdemTabela &caso = GetParam();
    TabelaRegistros tabela;
    for (const char *codigo : caso.gravados)
        tabela.contaGravado(tabela.IndiceRegistro(codigo));
    const QuebraOrdem quebra = tabela.verificaOrdem(tabela.IndiceRegistro(caso.codigo));
    EXPECT_EQ(quebra.tipo, caso.quebra);
    if (caso.referencia) {
        EXPECT_EQ(tabela[quebra.referencia].codigo(), caso.referencia);
    }
}

const CasoOrdemTabela CasosOrdemTabela[] = {
    {"AberturaDoArquivo", {}, "0000", QuebraOrdem::Nenhuma, nullptr},
    {"PrimeiroRegistroSemO0000", {}, "0001", QuebraOrdem::SemPai, "0000"},
    {"FilhoDepoisDoPai", {"0000", "0001"}, "0005", QuebraOrdem::Nenhuma, nullptr},
    {"NotaSeguinteDepoisDoAnalitico", {"0000", "C001", "C100", "C170", "C170", "C190"}, "C100",
     QuebraOrdem::Nenhuma, nullptr},
    {"NotaSeguinteDepoisDoComplementoDoItem", {"0000", "C001", "C100", "C170", "C171"}, "C100",
     QuebraOrdem::Nenhuma, nullptr},
    {"ItemDepoisDoComplementoDoItem", {"0000", "C001", "C100", "C170", "C171"}, "C170", QuebraOrdem::Nenhuma,
     nullptr},
    {"ItemDepoisDoAnaliticoDaMesmaNota", {"0000", "C001", "C100", "C190"}, "C170", QuebraOrdem::DepoisDoIrmao,
     "C190"},
    {"ItemDepoisDoAnaliticoDoMesmoDocumento", {"0000", "D001", "D100", "D190"}, "D110", QuebraOrdem::DepoisDoIrmao,
     "D190"},
    {"ItemDaNotaSeguinteDepoisDoAnalitico", {"0000", "C001", "C100", "C190", "C100"}, "C170", QuebraOrdem::Nenhuma,
     nullptr},
    {"IrmaoLogoSeguinteNaTabela", {"0000", "0001", "0200"}, "0190", QuebraOrdem::Nenhuma, nullptr},
    {"IrmaoDepoisDoFilhoDoLogoSeguinte", {"0000", "0001", "0200", "0205"}, "0190", QuebraOrdem::DepoisDePosterior,
     "0205"},
    {"AberturaDepoisDoFilhoLogoSeguinte", {"0000", "0005"}, "0001", QuebraOrdem::Nenhuma, nullptr},
    {"AberturaDepoisDeFilhoPosterior", {"0000", "0015"}, "0001", QuebraOrdem::DepoisDePosterior, "0015"},
    {"ItemDepoisDoAnaliticoSemODocumento", {"0000", "D001", "D190"}, "D110", QuebraOrdem::DepoisDoIrmao, "D190"},
    {"SegundoItemDepoisDoAnaliticoSemODocumento", {"0000", "D001", "D190", "D110"}, "D110", QuebraOrdem::Nenhuma,
     nullptr},
    {"OutroFilhoDepoisDoItemForaDeOrdem", {"0000", "D001", "D100", "D190", "D110"}, "D130",
     QuebraOrdem::DepoisDePosterior, "D190"},
    {"OutroFilhoDepoisDeDoisForaDeOrdem", {"0000", "D001", "D100", "D190", "D110", "D130"}, "D140",
     QuebraOrdem::DepoisDePosterior, "D190"},
    {"ItemDepoisDeNetoDeOutroPai", {"0000", "C001", "C100", "C310"}, "C170", QuebraOrdem::DepoisDePosterior,
     "C310"},
    {"EncerramentoDepoisDeNivelQuatro", {"0000", "C001", "C100", "C170", "C171"}, "C990", QuebraOrdem::Nenhuma,
     nullptr},
    {"BlocoSeguinteDepoisDoEncerramento", {"0000", "0001", "0990"}, "C001", QuebraOrdem::Nenhuma, nullptr},
    {"BlocoPuladoNaoQuebra", {"0000", "0001", "0990"}, "E001", QuebraOrdem::Nenhuma, nullptr},
    {"ArquivoEncerradoDepoisDoBloco9", {"0000", "9001", "9900", "9990"}, "9999", QuebraOrdem::Nenhuma, nullptr},
    {"ItemSemNota", {"0000", "C001"}, "C170", QuebraOrdem::SemPai, "C100"},
    {"NetoSemFilho", {"0000", "0001", "0190"}, "0205", QuebraOrdem::SemPai, "0200"},
    {"ItemDeOutroPai", {"0000", "C001", "C300"}, "C170", QuebraOrdem::SemPai, "C100"},
    {"IrmaoDeUmOrfaoJaRelatado", {"0000", "C001", "C170"}, "C170", QuebraOrdem::Nenhuma, nullptr},
    {"AnaliticoIrmaoDeUmOrfaoJaRelatado", {"0000", "C001", "C170"}, "C190", QuebraOrdem::Nenhuma, nullptr},
    {"BlocoAnteriorDepoisDoPosterior", {"0000", "0001", "C001", "C100"}, "0150", QuebraOrdem::BlocoAnterior,
     "C100"},
    {"DepoisDoEncerramentoDoBloco", {"0000", "C001", "C100", "C990"}, "C100", QuebraOrdem::BlocoEncerrado, "C990"},
    {"SegundoDepoisDoEncerramentoJaRelatado", {"0000", "C001", "C990", "C100"}, "C100", QuebraOrdem::Nenhuma,
     nullptr},
    // Outro registro, de outro ramo, depois do que já relatou o encerramento: nada de
    // novo a relatar (o pai foi fechado pelo encerramento, não falta).
    {"OutroRamoDepoisDoEncerramentoJaRelatado", {"0000", "C001", "C700", "C790", "C990", "C791"}, "C100",
     QuebraOrdem::Nenhuma, nullptr},
    {"FilhoDeBlocoEncerradoDepoisDeOutroBloco", {"0000", "C001", "C990", "D001"}, "C100",
     QuebraOrdem::BlocoAnterior, "D001"},
    {"DepoisDoEncerramentoDoArquivo", {"0000", "9001", "9990", "9999"}, "9900", QuebraOrdem::ArquivoEncerrado,
     "9999"},
    {"AberturaDepoisDeOutros", {"0001"}, "0000", QuebraOrdem::ForaDoInicio, "0001"},
};

INSTANTIATE_TEST_SUITE_P(TabelaRegistros, OrdemNaTabela, ::testing::ValuesIn(CasosOrdemTabela),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace
} // namespace sped
