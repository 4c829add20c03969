// Gravadores do bloco H (inventário): datas convertidas, corte do código do item
// com sua observação, ocorrência única da abertura e a contagem do H990.
#include "sped/src/execucao.h"
#include "sped/src/literal1252.h"
#include "sped/tests/ambiente_sped.h"

#include <functional>

namespace sped::teste {
namespace {

struct Caso {
    const char *nome;
    std::function<int()> grava;
    const char *linha;    // linha gravada, ou nullptr quando recusado
    const char *erro;     // recusado: a única mensagem
};

void PrintTo(const Caso &caso, std::ostream *saida) { *saida << caso.nome; }

class BlocoHGravador : public AmbienteSped, public ::testing::WithParamInterface<Caso> {};

TEST_P(BlocoHGravador, GravaOuRecusa)
{
    const Caso &caso = GetParam();
    const int resultado = caso.grava();
    if (caso.linha) {
        EXPECT_EQ(resultado, 0) << erro();
        EXPECT_EQ(linhasSped(), std::vector<std::string>{caso.linha});
        return;
    }
    EXPECT_EQ(resultado, -1);
    EXPECT_FALSE(existe("SPED.txt"));
    const std::string relato = erro();
    EXPECT_NE(relato.find(std::string("\tErro(s) do Registro:\r\n\t  ") + caso.erro + "\r\n"), std::string::npos)
        << relato;
    EXPECT_EQ(relato.find("\t  -", relato.find("\t  -") + 1), std::string::npos) << "mais de um erro:\n" << relato;
}

const Caso Casos[] = {
    {"H001SemMovimento", [] { return RegistroH001("1"); }, "|H001|1|", nullptr},
    {"H001ComMovimento", [] { return RegistroH001("0"); }, "|H001|0|", nullptr},
    {"H001IndicadorDois", [] { return RegistroH001("2"); }, nullptr, "-2   Indicador de movimento : 2|"},
    {"H001IndicadorVazio", [] { return RegistroH001(""); }, nullptr, "-2   Indicador de movimento : |"},
    {"H005DataConvertida", [] { return RegistroH005("31/12/2008", "15.300,25"); }, "|H005|31122008|15300,25|",
     nullptr},
    {"H005DataImpossivel", [] { return RegistroH005("30/02/2008", "1"); }, nullptr,
     "-1   Data do inventário Inválida (DDMMAAAA) : |"_cp},
    {"H005DataJaEmDDMMAAAA", [] { return RegistroH005("31122008", "1"); }, nullptr,
     "-1   Data do inventário Inválida (DDMMAAAA) : |"_cp},
    {"H010SemVerificacoes",
     [] { return RegistroH010("ITEM1", "UN", "10,000", "2,50", "25,00", "0", "", "Parafusos", "1.1.3.01"); },
     "|H010|ITEM1|UN|10,000|2,50|25,00|0||Parafusos|1.1.3.01|", nullptr},
    {"H010UnidadeCortadaEmSeis", [] { return RegistroH010("I", "UNIDADE", "1", "1", "1", "2", "P1", "", ""); },
     "|H010|I|UNIDAD|1|1|1|2|P1|||", nullptr},
};

INSTANTIATE_TEST_SUITE_P(BlocoH, BlocoHGravador, ::testing::ValuesIn(Casos),
                         [](const auto &info) { return std::string(info.param.nome); });

class BlocoH : public AmbienteSped {};

TEST_F(BlocoH, SegundaAberturaRecusada)
{
    EXPECT_EQ(RegistroH001("0"), 0);
    EXPECT_EQ(RegistroH001("2"), -1);
    // O erro de repetição vem antes do indicador.
    EXPECT_NE(erro().find("\t  -1   Só deve haver 1(um) RegistroH001 no arquivo do SPED : Função RegistroH001 "_cp
                          "chamada mais de 1(uma) vez\r\n\t  -2   Indicador de movimento : 2|\r\n"),
              std::string::npos)
        << erro();
    EXPECT_EQ(linhasSped(), std::vector<std::string>{"|H001|0|"});
}

TEST_F(BlocoH, CodigoDoItemLongoGravaSessentaComObservacao)
{
    const std::string codigo(61, 'A');
    EXPECT_EQ(RegistroH010(codigo.c_str(), "UN", "1", "1", "1", "0", "", "", ""), 0);
    EXPECT_EQ(linhasSped(), std::vector<std::string>{"|H010|" + std::string(60, 'A') + "|UN|1|1|1|0||||"});
    const std::string relato = erro();
    std::string rotulo = "Código do item (campo 02 do Registro 0200)"_cp;
    rotulo.append(213 - rotulo.size(), ' ');
    EXPECT_NE(relato.find(" REGISTRO H010\r\n\t" + rotulo + "\t" + codigo + " -> " + std::string(60, 'A') + "|\r\n"),
              std::string::npos)
        << relato;
    EXPECT_NE(relato.find("\tObservação do Registro:\r\n\t  "_cp + rotulo +
                          "\tQuantidade de caracteres maior que o permitido - Permitido: 60; Passados: 61\r\n"),
              std::string::npos)
        << relato;
    const SlotRegistro &slot = Execucao::instancia().tabela()[Execucao::instancia().tabela().IndiceRegistro("H010")];
    EXPECT_EQ(slot.OK, 1);
    EXPECT_EQ(slot.OBS, 1);
    EXPECT_EQ(slot.ERROS, 0);
}

TEST_F(BlocoH, EncerramentoContaAsLinhasDoBloco)
{
    EXPECT_EQ(RegistroH001("0"), 0);
    EXPECT_EQ(RegistroH005("31/12/2008", "50,00"), 0);
    EXPECT_EQ(RegistroH010("ITEM1", "UN", "10", "2,50", "25,00", "0", "", "", ""), 0);
    EXPECT_EQ(RegistroH010("ITEM2", "UN", "5", "5,00", "25,00", "0", "", "", ""), 0);
    EXPECT_EQ(RegistroH010("ITEM3", "UN", "1", "1", "1", "0", "", "", ""), 0);
    EXPECT_EQ(RegistroH005("", "1"), -1);  // recusado: fora da conta
    EXPECT_EQ(RegistroH990(), 0);
    EXPECT_EQ(RegistroH990(), -1);
    const std::vector<std::string> linhas = linhasSped();
    ASSERT_EQ(linhas.size(), 6u);
    EXPECT_EQ(linhas.back(), "|H990|6|");
    EXPECT_NE(erro().find(" REGISTRO H990\r\n\tQuantidade total de linhas do Bloco H:\t7 -> 7|"), std::string::npos)
        << erro();
}

TEST_F(BlocoH, EncerramentoDeBlocoSemMovimento)
{
    EXPECT_EQ(RegistroH001("1"), 0);
    EXPECT_EQ(RegistroH990(), 0);
    EXPECT_EQ(linhasSped(), (std::vector<std::string>{"|H001|1|", "|H990|2|"}));
}

} // namespace
} // namespace sped::teste
