// A moldura dos gravadores: formatação dos campos, rastro, verificação de ordem e
// de ocorrência única, contagens e o leiaute dos relatos em erro.txt.
#include "sped/src/registro.h"
#include "sped/tests/ambiente_sped.h"

namespace sped::teste {
namespace {

SlotRegistro &slot(std::string_view codigo)
{
    TabelaRegistros &tabela = Execucao::instancia().tabela();
    return tabela[tabela.IndiceRegistro(codigo)];
}

struct CasoCampo {
    const char *nome;
    bool numerico;
    const char *argumento;
    int maximo;
    std::string_view campo;
    bool observacao;
};

class FormataCampo : public AmbienteSped, public testing::WithParamInterface<CasoCampo> {};

TEST_P(FormataCampo, FormataComoOLeiautePede)
{
    const CasoCampo &caso = GetParam();
    Registro r("0190", "REGISTRO 0190", 10);
    ASSERT_TRUE(r);
    const Campo campo = caso.numerico ? r.numero(caso.argumento, caso.maximo, "Campo:")
                                      : r.texto(caso.argumento, caso.maximo, "Campo:");
    EXPECT_EQ(campo.valor(), caso.campo);
    EXPECT_EQ(Execucao::instancia().observacoes().size(), caso.observacao ? 1u : 0u);
    EXPECT_EQ(r.grava({campo}), 0);
}

const CasoCampo CasosCampo[] = {
    {"TextoSemBrancosIniciaisNemSeparadores", false, "  a|b!c", 255, "abc|", false},
    {"TextoMantemBrancosInternosEFinais", false, "Rua  A ", 255, "Rua  A |", false},
    {"TextoTiraControlesDoInicioEDoMeio", false, "\t\x01x\ty", 255, "xy|", false},
    {"TextoMantemAcentos", false, "Açúcar", 255, "Açúcar|", false},
    {"TextoLongoCortadoComObservacao", false, "ABCDEFGHIJKL", 10, "ABCDEFGHIJ|", true},
    {"TextoNoLimiteSemObservacao", false, "ABCDEFGHIJ", 10, "ABCDEFGHIJ|", false},
    {"TextoVazio", false, "", 255, "|", false},
    {"TextoNulo", false, nullptr, 255, "|", false},
    {"NumeroSemPontoDeMilhar", true, "1.234,56", 255, "1234,56|", false},
    {"NumeroDeDataComBarras", true, "01/02/2009", 8, "01022009|", false},
    {"NumeroSemLetrasNemBrancos", true, " 12 a3 ", 255, "123|", false},
    {"NumeroNegativoPerdeOSinalComObservacao", true, "-15,00", 255, "15,00|", true},
    {"NumeroComTracoNoMeioNaoEhNegativo", true, "01310-100", 8, "01310100|", false},
    {"NumeroSoComSinaisFicaVazio", true, "-", 255, "|", false},
    {"NumeroLongoCortadoComObservacao", true, "123456789", 8, "12345678|", true},
};

INSTANTIATE_TEST_SUITE_P(Moldura, FormataCampo, testing::ValuesIn(CasosCampo),
                         [](const auto &info) { return std::string(info.param.nome); });

class Moldura : public AmbienteSped {};

TEST_F(Moldura, RelataRecusaComRastroErrosEObservacoesNaOrdem)
{
    {
        Registro r("0190", "REGISTRO 0190", 10);
        const Campo a = r.texto("  a|b!c", 255, "Campo A:");
        const Campo b = r.texto("ABCDEFGHIJKL", 10, "Campo B:");
        r.erro(2, "Campo A Inválido : ", a);
        r.erro(10, "Outro erro : ", b);
        EXPECT_EQ(r.grava({a, b}), -1);
    }
    EXPECT_EQ(erro(),
              "\r\n"
              "REGISTRO 0190\r\n"
              "\tCampo A:  \t  a|b!c -> abc|\r\n"
              "\tCampo B:  \tABCDEFGHIJKL -> ABCDEFGHIJ|\r\n"
              "\r\n"
              "\tErro(s) do Registro:\r\n"
              "\t  -2   Campo A Inválido : abc|\r\n"
              "\t  -10  Outro erro : ABCDEFGHIJ|\r\n"
              "\r\n"
              "\tObservação do Registro:\r\n"
              "\t  Campo B:  \tQuantidade de caracteres maior que o permitido - Permitido: 10; Passados: 12\r\n");
    EXPECT_FALSE(existe("SPED.txt"));
    EXPECT_EQ(slot("0190").OK, 0);
    EXPECT_EQ(slot("0190").ERROS, 1);
    EXPECT_EQ(slot("0190").OBS, 1);
}

TEST_F(Moldura, RegistroAceitoComObservacaoEhGravadoERelatado)
{
    EXPECT_EQ(Registro0190("UNIDADE", "Unidade"), 0);
    EXPECT_EQ(linhasSped(), std::vector<std::string>{"|0190|UNIDAD|Unidade|"});
    EXPECT_EQ(erro(),
              "\r\n"
              "REGISTRO 0190\r\n"
              "\tCódigo da unidade de medida:   \tUNIDADE -> UNIDAD|\r\n"
              "\tDescrição da unidade de medida:\tUnidade -> Unidade|\r\n"
              "\r\n"
              "\tObservação do Registro:\r\n"
              "\t  Código da unidade de medida:   \tQuantidade de caracteres maior que o permitido - "
              "Permitido: 6; Passados: 7\r\n");
    EXPECT_EQ(slot("0190").OK, 1);
    EXPECT_EQ(slot("0190").OBS, 1);
}

TEST_F(Moldura, RegistroAceitoSemObservacaoNaoDeixaRastro)
{
    EXPECT_EQ(Registro0190("UN", "Unidade"), 0);
    EXPECT_FALSE(existe("erro.txt"));
    EXPECT_TRUE(Execucao::instancia().rastro().empty());
}

struct CasoOrdem {
    const char *nome;
    std::vector<std::string> antes;
    const char *codigo;
    bool quebra;
};

class OrdemEntreRegistros : public AmbienteSped, public testing::WithParamInterface<CasoOrdem> {};

// Grava os registros de `antes` e então `codigo`: só os posteriores ao seguinte contam.
TEST_P(OrdemEntreRegistros, ObservaQuebraDeSequencia)
{
    const CasoOrdem &caso = GetParam();
    for (const std::string &codigo : caso.antes) {
        Registro r(codigo, "", 0);
        ASSERT_EQ(r.grava({}), 0);
    }
    {
        Registro r(caso.codigo, "REGISTRO", 0);
        r.verificaOrdem();
        EXPECT_EQ(r.grava({}), 0);
    }
    EXPECT_EQ(slot(caso.codigo).OBS, caso.quebra ? 1 : 0);
    EXPECT_EQ(erro().find("\tQuebra de sequência conforme Lógica de Ordenação Inter-Registros.")
                  != std::string::npos,
              caso.quebra);
}

const CasoOrdem CasosOrdem[] = {
    {"SoOAnterior", {"0000"}, "0001", false},
    {"OSeguinteNaoQuebra", {"0000", "0005"}, "0001", false},
    {"OProprioNaoQuebra", {"0190", "0190"}, "0190", false},
    {"DoisDepoisQuebra", {"0000", "0015"}, "0001", true},
    {"AberturaDoBlocoSeguinteNaoQuebra", {"C001"}, "0990", false},
    {"OutroBlocoQuebra", {"C100"}, "0990", true},
    {"NetoQuebra", {"0205"}, "0190", true},
};

INSTANTIATE_TEST_SUITE_P(Moldura, OrdemEntreRegistros, testing::ValuesIn(CasosOrdem),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(Moldura, OcorrenciaUnicaRecusaASegundaChamada)
{
    EXPECT_EQ(Registro0001("0"), 0);
    EXPECT_EQ(Registro0001("1"), -1);
    EXPECT_EQ(linhasSped(), std::vector<std::string>{"|0001|0|"});
    EXPECT_NE(erro().find("\t  -1   Só deve haver 1(um) Registro0001 no arquivo do SPED : Função Registro0001 "
                          "chamada mais de 1(uma) vez\r\n"),
              std::string::npos);
    EXPECT_EQ(slot("0001").OK, 1);
    EXPECT_EQ(slot("0001").ERROS, 1);
}

TEST_F(Moldura, FechamentoDeBlocoContaAsLinhasDoBlocoEASua)
{
    EXPECT_EQ(Registro0001("0"), 0);
    EXPECT_EQ(Registro0990(), 0);
    EXPECT_EQ(Registro0990(), -1);
    EXPECT_EQ(linhasSped(), (std::vector<std::string>{"|0001|0|", "|0990|2|"}));
}

TEST_F(Moldura, FalhaAoGravarOSpedMostraMensagemENaoContaALinha)
{
    // Uma pasta no lugar do arquivo: a abertura falha.
    std::filesystem::create_directory(m_saida / "SPED.txt");
    EXPECT_EQ(Registro0190("UN", "Unidade"), -1);
    ASSERT_EQ(m_mensagens.size(), 1u);
    EXPECT_EQ(m_mensagens[0], "Erro ao tentar escrever no arquivo " + (m_saida / "SPED.txt").string());
    EXPECT_EQ(slot("0190").OK, 0);
    EXPECT_EQ(slot("0190").ERROS, 1);
    EXPECT_TRUE(Execucao::instancia().rastro().empty());
}

class SemExecucao : public AmbienteSped {
    bool abreExecucao() const override { return false; }
};

TEST_F(SemExecucao, GravadorRecusaComMensagemSemTocarEmNada)
{
    const int errosAntes = slot("0190").ERROS;
    EXPECT_EQ(Registro0190("UN", "Unidade"), -1);
    EXPECT_EQ(m_mensagens, std::vector<std::string>{"-0   Função Inicia_SPED não chamada"});
    EXPECT_FALSE(existe("SPED.txt"));
    EXPECT_FALSE(existe("erro.txt"));
    EXPECT_EQ(slot("0190").ERROS, errosAntes);
}

} // namespace
} // namespace sped::teste
