// Validadores de campo, conversões de data e filtros de caracteres.
#include "sped/src/literal1252.h"
#include "sped/src/validadores.h"
#include "sped/tests/ambiente_sped.h"

#include <cmath>

namespace sped::teste {
namespace {

using Validador = bool (*)(std::string_view);

struct CasoValidador {
    const char *nome;
    Validador validador;
    const char *valor;
    bool esperado;
};

class Validadores : public ::testing::TestWithParam<CasoValidador> {};

TEST_P(Validadores, AceitaSoOQueORegistroPermite)
{
    EXPECT_EQ(GetParam().validador(GetParam().valor), GetParam().esperado) << '"' << GetParam().valor << '"';
}

const CasoValidador CasosValidadores[] = {
    // Sem o último caractere, lido como inteiro.
    {"OrigemComSeparador", vInd_origem, "3|", true},
    {"OrigemSoODigitoPerdeODigito", vInd_origem, "3", false},
    {"OrigemForaDaFaixa", vInd_origem, "4|", false},
    {"OrigemVazia", vInd_origem, "|", false},
    {"SituacaoOito", vCod_situacao_documento_fiscal, "08|", true},
    {"SituacaoNove", vCod_situacao_documento_fiscal, "9|", false},
    {"TransporteNove", vInd_tipo_transporte, "9|", true},
    {"TransporteSeis", vInd_tipo_transporte, "6|", false},
    {"TransporteLetra", vInd_tipo_transporte, "A|", false},
    // Primeiro caractere.
    {"EmitenteTituloUm", vInd_emitente_titulo, "1|", true},
    {"EmitenteTituloDois", vInd_emitente_titulo, "2|", false},
    {"EmitenteTituloBrancoAntes", vInd_emitente_titulo, " 1|", false},
    {"OperacaoZero", vInd_tipo_operacao, "0", true},
    {"EmitenteDocumentoUm", vInd_emitente_documento_fiscal, "1|", true},
    {"OrigemProcessoNove", vInd_origem_processo, "9|", true},
    {"OrigemProcessoTres", vInd_origem_processo, "3|", false},
    {"ReferenciaBaseTres", vInd_tipo_referencia_base, "3|", true},
    {"ReferenciaBaseQuatro", vInd_tipo_referencia_base, "4|", false},
    {"VeiculoUm", vInd_tipo_veiculo_transportador, "1|", true},
    {"FreteDois", vInd_natureza_frete, "2|", false},
    {"CargaNove", vInd_tipo_transporte_carga_coletada, "9|", true},
    {"CargaSeis", vInd_tipo_transporte_carga_coletada, "6|", false},
    {"ServicoQuatro", vInd_tipo_servico_prestado, "4|", true},
    {"ServicoCinco", vInd_tipo_servico_prestado, "5|", false},
    {"MovimentoUm", vMovimento, "1|", true},
    {"MovimentoEmBranco", vMovimento, "  ", false},
    {"PerfilB", vIND_PERFIL, "B|", true},
    {"PerfilMinusculo", vIND_PERFIL, "a|", false},
    {"AtividadeDois", vIND_ATIV, "2|", false},
    {"MovimentoBlocoZero", vIND_MOV, "0|", true},
    // Separador opcional.
    {"TituloNoventaENoveComSeparador", vInd_tipo_titulo_credito, "99|", true},
    {"TituloNoventaENoveSemSeparador", vInd_tipo_titulo_credito, "99", true},
    {"TituloQuatro", vInd_tipo_titulo_credito, "04|", false},
    {"ReceitaUm", vInd_tipo_receita, "1|", true},
    {"ReceitaZeroZero", vInd_tipo_receita, "00", true},
    {"ReceitaDois", vInd_tipo_receita, "2|", false},
    {"ClasseCinquentaENove", vCod_classific_item_4_4_2, "59|", true},
    {"ClasseCinco", vCod_classific_item_4_4_2, "05|", false},
    {"ModeloNotaEletronica", vCod_modelo_documento_fiscal_4_1_1, "55|", true},
    {"ModeloComLetra", vCod_modelo_documento_fiscal_4_1_1, "1B", true},
    {"ModeloMinusculo", vCod_modelo_documento_fiscal_4_1_1, "1b|", false},
    {"LeiauteDois", vCod_Leiaute, "002|", true},
    {"LeiauteTres", vCod_Leiaute, "003|", false},
    {"LeiauteSemZeros", vCod_Leiaute, "2|", false},
    // CEP.
    {"CepOitoDigitos", vCEP, "01310100|", true},
    {"CepComecaPorDoisZeros", vCEP, "00131010|", false},
    {"CepSeteDigitos", vCEP, "1310100|", false},
    {"CepComHifen", vCEP, "01310-100|", false},
    {"CepVazio", vCEP, "|", false},
    {"CepCurto", vCEP, "0131", false},
    // UF.
    {"UfComSeparador", vUF, "SP|", true},
    {"UfSemSeparador", vUF, "PR", true},
    {"UfExteriorMinusculo", vUF, "ex", true},
    {"UfComBrancoAntes", vUF, " SP|", false},
    {"UfInexistente", vUF, "XX|", false},
    {"UfVazia", vUF, "", false},
    // CPF e CNPJ.
    {"CpfValido", vCPF, "52998224725|", true},
    {"CpfValidoComMascara", vCPF, "529.982.247-25", true},
    {"CpfDigitoErrado", vCPF, "52998224726|", false},
    {"CpfDigitosIguaisComVerificadorCerto", vCPF, "11111111111|", true},
    {"CpfCurtoEhInvalido", vCPF, "1234567890|", false},
    {"CpfComVirgula", vCPF, "5299822472,5|", false},
    {"CpfVazio", vCPF, "|", false},
    {"CnpjValido", vCNPJ, "11222333000181|", true},
    {"CnpjValidoComMascara", vCNPJ, "11.222.333/0001-81", true},
    {"CnpjPrimeiroDigitoErrado", vCNPJ, "11222333000191|", false},
    {"CnpjSegundoDigitoErrado", vCNPJ, "11222333000182|", false},
    {"CnpjComZeroInicialPerdido", vCNPJ, "1222333000181|", false},
    {"CnpjVazio", vCNPJ, "", false},
    // Datas DDMMAAAA.
    {"DataValida", IsSPEDDate, "31012009|", true},
    {"TrintaEUmDeFevereiro", IsSPEDDate, "31022009", false},
    {"VinteENoveDeFevereiroBissexto", IsSPEDDate, "29022008", true},
    {"VinteENoveDeFevereiroComum", IsSPEDDate, "29022009", false},
    {"VinteENoveDeFevereiroSecular", IsSPEDDate, "29021900", false},
    {"DataComBarras", IsSPEDDate, "01/01/2009", false},
    {"DataAnoZero", IsSPEDDate, "01010000", false},
    {"DataVazia", IsSPEDDate, "|", false},
};

INSTANTIATE_TEST_SUITE_P(Campos, Validadores, ::testing::ValuesIn(CasosValidadores),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST(InscricaoEstadual, NaoEhConferida)
{
    EXPECT_TRUE(vInscEst("", ""));
    EXPECT_TRUE(vInscEst("qualquer", "XX"));
}

struct CasoConversao {
    const char *nome;
    const char *valor;
    const char *esperado;
};

class ConverteData : public ::testing::TestWithParam<CasoConversao> {};

TEST_P(ConverteData, EscreveDDMMAAAA)
{
    EXPECT_EQ(ddmmaaaaToSPEDDate(GetParam().valor), GetParam().esperado);
}

const CasoConversao CasosConversao[] = {
    {"DataCurta", "05/03/2009", "05032009"},
    {"DiaEMesDeUmDigito", "5/3/2009", "05032009"},
    {"ComHora", "05/03/2009 14:30:00", "05032009"},
    {"JaEmDDMMAAAAViraVazia", "05032009", ""},
    {"DataInexistenteViraVazia", "31/02/2009", ""},
    {"AnoDeDoisDigitosViraVazia", "05/03/09", ""},
    {"TextoViraVazio", "amanhã"_cp, ""},
    {"VaziaFicaComoEsta", "", ""},
    {"BrancosFicamComoEstao", "   ", "   "},
};

INSTANTIATE_TEST_SUITE_P(Datas, ConverteData, ::testing::ValuesIn(CasosConversao),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST(DataHora, ContaDiasDesdeTrintaDeDezembroDe1899)
{
    EXPECT_DOUBLE_EQ(SPEDDateToDateTime("01012000|"), 36526.0);
    EXPECT_DOUBLE_EQ(SPEDDateToDateTime("31121899|"), 1.0);
    EXPECT_DOUBLE_EQ(SPEDDateToDateTime("29022008|"), 39507.0);
    EXPECT_DOUBLE_EQ(SPEDDateToDateTime("31022009|"), 0.0);
    EXPECT_DOUBLE_EQ(SPEDDateToDateTime(""), 0.0);
    EXPECT_DOUBLE_EQ(SPEDDateToDateTime("01012000"), 0.0);  // sem o separador perde um dígito do ano
}

TEST(Filtros, TiramOsCaracteresQueOCampoNaoAdmite)
{
    EXPECT_EQ(RemoveAlfaInvalid("a|b!c\x01\x1F d\xE9"), "abc d\xE9");
    EXPECT_EQ(RemoveAlfaInvalid(""), "");
    const std::string longo = std::string(300, 'x') + "1,5" + "\xE1" + std::string(300, '9');
    EXPECT_EQ(RemoveNumInvalid(longo), "1,5" + std::string(300, '9'));
    EXPECT_EQ(RemoveNumInvalid("-1.234,56 R$"), "1234,56");
}

// Os validadores de tabela (.res) precisam da execução aberta.
class Referencias : public AmbienteSped {};

TEST_F(Referencias, ComparamOCampoFormatadoComOCodigoDoArquivo)
{
    EXPECT_TRUE(vCOD_CFOP("5102|"));
    EXPECT_FALSE(vCOD_CFOP("5102"));  // sem o separador perde o último dígito
    EXPECT_FALSE(vCOD_CFOP("CFOP|"));  // o cabeçalho não é código
    EXPECT_TRUE(vCod_Municipio("3550308|"));
    EXPECT_FALSE(vCod_Municipio("3550309|"));
    EXPECT_TRUE(vCOD_NCM("73181500|"));
    EXPECT_FALSE(vCOD_NCM("7318150|"));
    EXPECT_TRUE(vCOD_PAIS("1058|"));
    EXPECT_TRUE(vCOD_PAIS("249|"));  // código de três dígitos seguido de branco no arquivo
    EXPECT_TRUE(vCOD_PAIS("132|"));
    EXPECT_FALSE(vCOD_PAIS("|"));
    EXPECT_TRUE(m_mensagens.empty());
}

TEST_F(Referencias, ArquivoQueSumiuDuranteAExecucaoNaoValidaNada)
{
    std::filesystem::remove(m_entrada / "cfop.res");
    EXPECT_FALSE(vCOD_CFOP("5102|"));
}

class ReferenciasSemExecucao : public AmbienteSped {
    bool abreExecucao() const override { return false; }
};

TEST_F(ReferenciasSemExecucao, RecusamComMensagem)
{
    EXPECT_FALSE(vCOD_CFOP("5102|"));
    EXPECT_FALSE(vCOD_PAIS("1058|"));
    EXPECT_EQ(m_mensagens, std::vector<std::string>(2, "-0   Função Inicia_SPED não chamada"_cp));
    EXPECT_TRUE(vCPF("52998224725"));  // os demais não precisam de execução
}

} // namespace
} // namespace sped::teste
