// A biblioteca como um programa de fora a usa: carregada com dlopen, funções
// procuradas pelo nome, um arquivo mínimo completo (blocos 0 e 9) gravado e
// conferido linha a linha, e as chamadas fora de ordem recusadas sem queda.
#include "sped/tests/biblioteca_carregada.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace sped::teste;

using Filtro = char *(*)(const char *);
using Libera = void (*)(char *);
using Converte = void (*)(char **);
using DataHora = double (*)(const char *);
using ClassObject = int (*)(const void *, const void *, void **);

class Biblioteca : public BibliotecaCarregada {};

TEST_F(Biblioteca, ExportaAInterfaceInteiraPeloNome)
{
    for (const char *nome :
         {"Info_Versao", "Inicia_SPED", "Finaliza_SPED", "VornSPED_LiberaTexto", "VornSPED_RegistraMensagem",
          "Registro0000", "Registro0001", "Registro0005", "Registro0015", "Registro0100", "Registro0150",
          "Registro0175", "Registro0190", "Registro0200", "Registro0205", "Registro0206", "Registro0220",
          "Registro0400", "Registro0450", "Registro0460", "Registro0990", "Registro9001", "Registro9900",
          "Registro9990", "Registro9999", "vCOD_PAIS", "vCOD_NCM", "vCod_Municipio", "vCOD_CFOP", "vInd_origem",
          "vCod_situacao_documento_fiscal", "vInd_tipo_transporte", "vInd_emitente_titulo", "vInd_tipo_operacao",
          "vInd_emitente_documento_fiscal", "vInd_origem_processo", "vInd_tipo_titulo_credito",
          "vInd_tipo_referencia_base", "vInd_tipo_receita", "vCod_classific_item_4_4_2",
          "vCod_modelo_documento_fiscal_4_1_1", "vInd_tipo_veiculo_transportador", "vInd_natureza_frete",
          "vInd_tipo_transporte_carga_coletada", "vInd_tipo_servico_prestado", "vCod_Leiaute", "vMovimento",
          "vCEP", "vUF", "vCPF", "vCNPJ", "vInscEst", "vIND_PERFIL", "vIND_ATIV", "vIND_MOV", "IsSPEDDate",
          "SPEDDateToDateTime", "ddmmaaaaToSPEDDate", "RemoveAlfaInvalid", "RemoveNumInvalid",
          "DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"})
        EXPECT_NE(dlsym(m_biblioteca, nome), nullptr) << nome;
}

TEST_F(Biblioteca, NaoExportaOQueEhInterno)
{
    // Nada do C++ interno (nomes decorados do espaço sped) nem da camada de texto.
    EXPECT_EQ(dlsym(m_biblioteca, "_ZN4sped8Execucao9instanciaEv"), nullptr);
    EXPECT_EQ(dlsym(m_biblioteca, "_ZN8platform4text11cp1252ToUtf8ESt17basic_string_viewIcSt11char_traitsIcEE"),
              nullptr);
}

TEST_F(Biblioteca, GravaUmArquivoMinimoCompletoComTotaisCoerentes)
{
    EXPECT_EQ(funcao<SemArgumentos>("Info_Versao")(), 104);
    ASSERT_EQ(iniciaExecucao(), 0);

    gravaEmpresaDeTeste("1");
    EXPECT_EQ(funcao<SemArgumentos>("Registro0990")(), 0);
    encerraArquivo();

    const std::vector<std::string> arquivo = linhasDoSped();
    const std::vector<std::string> esperado = {
        "|0000|002|0|01012009|31012009|Empresa Teste Ltda|11222333000181||SP|123456789|3550308|||A|1|",
        "|0001|0|",
        "|0005|Loja Teste|01310100|Av. Paulista|1000||Bela Vista|1133334444||fiscal@teste.com.br|",
        "|0990|4|",
        "|9001|0|",
        "|9900|0000|1|",
        "|9900|0001|1|",
        "|9900|0005|1|",
        "|9900|0990|1|",
        "|9900|9001|1|",
        "|9900|9900|8|",
        "|9900|9990|1|",
        "|9900|9999|1|",
        "|9990|11|",
        "|9999|15|",
    };
    EXPECT_EQ(arquivo, esperado);

    ConfereTotaisDo9900(arquivo);
    EXPECT_TRUE(m_mensagens.empty());
    EXPECT_TRUE(std::filesystem::exists(m_pasta / "saida" / "log.txt"));
}

TEST_F(Biblioteca, ChamadasForaDeOrdemSaoRecusadasComMensagem)
{
    EXPECT_EQ(funcao<UmTexto>("Registro0001")("0"), -1);
    EXPECT_EQ(funcao<SemArgumentos>("Registro0990")(), -1);
    EXPECT_EQ(funcao<SemArgumentos>("Registro9900")(), -1);
    EXPECT_EQ(funcao<SemArgumentos>("Registro9999")(), -1);
    EXPECT_EQ(funcao<UmTexto>("vCOD_CFOP")("5102|"), 0);
    funcao<Finaliza>("Finaliza_SPED")();
    ASSERT_EQ(m_mensagens.size(), 5u);
    EXPECT_EQ(m_mensagens[0], "-0   Fun\xE7\xE3o Inicia_SPED n\xE3o chamada");
    EXPECT_FALSE(std::filesystem::exists(m_pasta / "saida" / "SPED.txt"));
}

TEST_F(Biblioteca, TextosDevolvidosSaoLiberadosPelaBiblioteca)
{
    char *numeros = funcao<Filtro>("RemoveNumInvalid")("R$ 1.234,56-");
    ASSERT_NE(numeros, nullptr);
    EXPECT_STREQ(numeros, "1234,56");
    funcao<Libera>("VornSPED_LiberaTexto")(numeros);

    char *texto = funcao<Filtro>("RemoveAlfaInvalid")("a|b!c\td");
    EXPECT_STREQ(texto, "abcd");
    funcao<Libera>("VornSPED_LiberaTexto")(texto);

    const char *original = "05/03/2009";
    char *variavel = const_cast<char *>(original);
    funcao<Converte>("ddmmaaaaToSPEDDate")(&variavel);
    EXPECT_STREQ(variavel, "05032009");
    EXPECT_STREQ(original, "05/03/2009");
    funcao<Libera>("VornSPED_LiberaTexto")(variavel);

    EXPECT_DOUBLE_EQ(funcao<DataHora>("SPEDDateToDateTime")("01012000|"), 36526.0);
}

TEST_F(Biblioteca, PontosDeEntradaComNaoTemClasses)
{
    void *objeto = &objeto;
    EXPECT_EQ(static_cast<unsigned int>(funcao<ClassObject>("DllGetClassObject")(nullptr, nullptr, &objeto)),
              0x80040111u);
    EXPECT_EQ(objeto, nullptr);
    EXPECT_EQ(funcao<SemArgumentos>("DllCanUnloadNow")(), 0);
    EXPECT_EQ(funcao<SemArgumentos>("DllRegisterServer")(), 0);
    EXPECT_EQ(funcao<SemArgumentos>("DllUnregisterServer")(), 0);
}

} // namespace
