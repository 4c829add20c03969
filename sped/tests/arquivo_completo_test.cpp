// Um arquivo completo gravado como um programa de fora o grava: a biblioteca
// carregada com dlopen e as funções procuradas pelo nome. Uma empresa com uma nota
// fiscal e seus itens, um conhecimento de transporte, as apurações do ICMS e do
// IPI, um inventário e o bloco 1; confere cada encerramento de bloco, os 9900, o
// 9990 e o 9999 contra as linhas de fato gravadas.
#include "sped/tests/biblioteca_carregada.h"

#include <dlfcn.h>

#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace sped::teste;

/// Campo `n` (1 = código do registro) de uma linha "|REG|c2|c3|".
std::string campo(const std::string &linha, int n)
{
    std::size_t inicio = 1;
    for (int i = 1; i < n; ++i)
        inicio = linha.find('|', inicio) + 1;
    return linha.substr(inicio, linha.find('|', inicio) - inicio);
}

class ArquivoCompleto : public BibliotecaCarregada {
protected:
    /// Chama o gravador `nome` com um texto por campo (a quantidade deve ser a da exportação).
    template <class... Textos>
    int grava(const char *nome, Textos... campos)
    {
        using Gravador = int (*)(std::conditional_t<true, const char *, Textos>...);
        void *s = dlsym(m_biblioteca, nome);
        EXPECT_NE(s, nullptr) << nome;
        if (!s)
            return -2;
        return reinterpret_cast<Gravador>(s)(static_cast<const char *>(campos)...);
    }
};

TEST_F(ArquivoCompleto, TodosOsBlocosComContagensCoerentes)
{
    ASSERT_EQ(iniciaExecucao(), 0);

    // Bloco 0: a empresa e seus cadastros.
    gravaEmpresaDeTeste("0");
    EXPECT_EQ(grava("Registro0100", "Contador", "529.982.247-25", "SP123456", "", "01310100", "Rua B", "20", "",
                    "Centro", "", "", "", "3550308"),
              0);
    EXPECT_EQ(grava("Registro0150", "P1", "Cliente Ltda", "1058", "11222333000181", "", "", "3550308", "",
                    "Rua C", "1", "", "Centro"),
              0);
    EXPECT_EQ(grava("Registro0190", "UN", "Unidade"), 0);
    EXPECT_EQ(grava("Registro0200", "ITEM1", "Parafuso", "", "", "UN", "00", "73181500", "", "73", "", "18,00"), 0);
    EXPECT_EQ(grava("Registro0990"), 0);

    // Bloco C: uma nota fiscal de saída, seu item e o registro analítico.
    EXPECT_EQ(grava("RegistroC001", "0"), 0);
    EXPECT_EQ(grava("RegistroC100", "1", "0", "P1", "55", "00", "1", "123",
                    "35090111222333000181550010000001231000001234", "05/01/2009", "05/01/2009", "1.100,00", "0", "0",
                    "0", "1.000,00", "0", "0", "0", "0", "1.000,00", "180,00", "0", "0", "100,00", "0", "0", "0",
                    "0"),
              0);
    EXPECT_EQ(grava("RegistroC170", "1", "ITEM1", "", "100", "UN", "1.000,00", "0", "0", "000", "5102", "",
                    "1.000,00", "18,00", "180,00", "0", "0", "0", "0", "50", "", "1.000,00", "10,00", "100,00", "01",
                    "1.000,00", "0,65", "", "", "6,50", "01", "1.000,00", "3,00", "", "", "30,00", ""),
              0);
    EXPECT_EQ(grava("RegistroC190", "000", "5102", "18,00", "1.100,00", "1.000,00", "180,00", "0", "0", "0",
                    "100,00"),
              0);
    EXPECT_EQ(grava("RegistroC990"), 0);

    // Bloco D: um conhecimento de transporte tomado e seu registro analítico.
    EXPECT_EQ(grava("RegistroD001", "0"), 0);
    EXPECT_EQ(grava("RegistroD100", "0", "1", "P1", "08", "00", "1", "", "456", "", "10/01/2009", "10/01/2009", "",
                    "", "200,00", "0", "1", "200,00", "200,00", "24,00", "0", "", ""),
              0);
    EXPECT_EQ(grava("RegistroD190", "000", "1352", "12,00", "200,00", "200,00", "24,00", "0", ""), 0);
    EXPECT_EQ(grava("RegistroD990"), 0);

    // Bloco E: apuração do ICMS e do IPI.
    EXPECT_EQ(grava("RegistroE001", "0"), 0);
    EXPECT_EQ(grava("RegistroE100", "01/01/2009", "31/01/2009"), 0);
    EXPECT_EQ(grava("RegistroE110", "180,00", "0", "0", "0", "24,00", "0", "0", "0", "0", "156,00", "0", "156,00",
                    "0", "0"),
              0);
    EXPECT_EQ(grava("RegistroE116", "000", "156,00", "10/02/2009", "046-2", "", "", "", ""), 0);
    EXPECT_EQ(grava("RegistroE500", "0", "01/01/2009", "31/01/2009"), 0);
    EXPECT_EQ(grava("RegistroE510", "5102", "50", "1.100,00", "1.000,00", "100,00"), 0);
    EXPECT_EQ(grava("RegistroE520", "0", "100,00", "0", "0", "0", "0", "100,00"), 0);
    EXPECT_EQ(grava("RegistroE990"), 0);

    // Bloco H: o inventário de fim de ano.
    EXPECT_EQ(grava("RegistroH001", "0"), 0);
    EXPECT_EQ(grava("RegistroH005", "31/12/2008", "250,00"), 0);
    EXPECT_EQ(grava("RegistroH010", "ITEM1", "UN", "100", "2,50", "250,00", "0", "", "", ""), 0);
    EXPECT_EQ(grava("RegistroH990"), 0);

    // Bloco 1: operações com cartões.
    EXPECT_EQ(grava("Registro1001", "0"), 0);
    EXPECT_EQ(grava("Registro1600", "P1", "600,00", "500,00"), 0);
    EXPECT_EQ(grava("Registro1990"), 0);

    // Bloco 9.
    encerraArquivo();

    const std::vector<std::string> arquivo = linhasDoSped();
    ASSERT_FALSE(arquivo.empty());
    EXPECT_TRUE(m_mensagens.empty());
    // Nenhum registro recusado nem fora de ordem.
    EXPECT_EQ(leArquivo(m_pasta / "saida" / "erro.txt").find("Erro(s) do Registro"), std::string::npos);
    EXPECT_EQ(leArquivo(m_pasta / "saida" / "erro.txt").find("Quebra de sequ\xEAncia"), std::string::npos);

    // Os blocos E, H e 1, linha a linha.
    const std::vector<std::string> esperadoEH1 = {
        "|E001|0|",
        "|E100|01012009|31012009|",
        "|E110|180,00|0|0|0|24,00|0|0|0|0|156,00|0|156,00|0|0|",
        "|E116|000|156,00|10022009|046-2|||||",
        "|E500|0|01012009|31012009|",
        "|E510|5102|50|1100,00|1000,00|100,00|",
        "|E520|0|100,00|0|0|0|0|100,00|",
        "|E990|8|",
        "|H001|0|",
        "|H005|31122008|250,00|",
        "|H010|ITEM1|UN|100|2,50|250,00|0||||",
        "|H990|4|",
        "|1001|0|",
        "|1600|P1|600,00|500,00|",
        "|1990|3|",
    };
    std::vector<std::string> blocosEH1;
    for (const std::string &linha : arquivo)
        if (linha[1] == 'E' || linha[1] == 'H' || linha[1] == '1')
            blocosEH1.push_back(linha);
    EXPECT_EQ(blocosEH1, esperadoEH1);

    // Linhas por registro e por bloco, contadas no próprio arquivo.
    std::map<std::string, int> porRegistro;
    std::map<char, int> porBloco;
    for (const std::string &linha : arquivo) {
        ++porRegistro[campo(linha, 1)];
        ++porBloco[linha[1]];
    }
    const std::map<char, int> blocosEsperados = {{'0', 8}, {'C', 5}, {'D', 4}, {'E', 8}, {'H', 4}, {'1', 3}};
    for (const auto &[bloco, quantidade] : blocosEsperados)
        EXPECT_EQ(porBloco[bloco], quantidade) << "bloco " << bloco;

    // Cada X990 conta as linhas do seu bloco, ele incluído.
    for (const char *encerramento : {"0990", "C990", "D990", "E990", "H990", "1990"}) {
        EXPECT_EQ(porRegistro[encerramento], 1) << encerramento;
        for (const std::string &linha : arquivo) {
            if (campo(linha, 1) == encerramento) {
                EXPECT_EQ(campo(linha, 2), std::to_string(porBloco[encerramento[0]])) << linha;
            }
        }
    }

    // Um 9900 por registro gravado, com a quantidade de linhas dele; o 9900 conta a si mesmo,
    // e o 9990 e o 9999, gravados depois, contam uma linha cada.
    std::map<std::string, std::string> declarados;
    for (const std::string &linha : arquivo)
        if (campo(linha, 1) == "9900") {
            EXPECT_EQ(declarados.count(campo(linha, 2)), 0u) << "9900 repetido: " << linha;
            declarados[campo(linha, 2)] = campo(linha, 3);
        }
    for (const auto &[registro, quantidade] : porRegistro)
        EXPECT_EQ(declarados[registro], std::to_string(quantidade)) << registro;
    EXPECT_EQ(declarados.size(), porRegistro.size());

    EXPECT_EQ(arquivo[arquivo.size() - 2], "|9990|" + std::to_string(porBloco['9']) + "|");
    EXPECT_EQ(arquivo.back(), "|9999|" + std::to_string(arquivo.size()) + "|");
}

// Muitas notas de uma empresa, cada uma com oito itens e um analítico, como um
// programa de fora as grava: um arquivo em ordem não deixa observação nenhuma no
// erro.txt (a nota seguinte depois do C190 da anterior não quebra a sequência), e
// as contagens do C990 e dos 9900 batem com as linhas.
TEST_F(ArquivoCompleto, NotasComItensEAnaliticoNaoDeixamObservacao)
{
    // 2.000 notas aqui, para o teste caber na rodada comum com os sanitizadores;
    // bench_sped grava o arquivo inteiro (cerca de 100.000 notas) e confere o erro.txt.
    constexpr int Notas = 2000;
    constexpr int ItensPorNota = 8;
    ASSERT_EQ(iniciaExecucao(), 0);
    ASSERT_TRUE(gravaEmpresaDeTeste("0"));
    ASSERT_EQ(grava("Registro0150", "P1", "Cliente Ltda", "1058", "11222333000181", "", "", "3550308", "", "Rua C",
                    "1", "", "Centro"),
              0);
    ASSERT_EQ(grava("Registro0200", "ITEM1", "Parafuso", "", "", "UN", "00", "73181500", "", "73", "", "18,00"), 0);
    ASSERT_EQ(grava("Registro0990"), 0);
    ASSERT_EQ(grava("RegistroC001", "0"), 0);
    int recusados = 0;
    for (int nota = 1; nota <= Notas; ++nota) {
        const std::string numero = std::to_string(nota);
        recusados += grava("RegistroC100", "1", "0", "P1", "55", "00", "1", numero.c_str(), "", "05/01/2009",
                           "05/01/2009", "800,00", "0", "0", "0", "800,00", "0", "0", "0", "0", "800,00", "144,00",
                           "0", "0", "0", "0", "0", "0", "0")
            != 0;
        for (int item = 1; item <= ItensPorNota; ++item) {
            const std::string sequencia = std::to_string(item);
            recusados += grava("RegistroC170", sequencia.c_str(), "ITEM1", "", "1", "UN", "100,00", "0", "0", "000",
                               "5102", "", "100,00", "18,00", "18,00", "0", "0", "0", "0", "50", "", "0", "0", "0",
                               "01", "100,00", "0,65", "", "", "0,65", "01", "100,00", "3,00", "", "", "3,00", "")
                != 0;
        }
        recusados += grava("RegistroC190", "000", "5102", "18,00", "800,00", "800,00", "144,00", "0", "0", "0", "0")
            != 0;
    }
    EXPECT_EQ(recusados, 0);
    EXPECT_EQ(grava("RegistroC990"), 0);
    // Os blocos sem movimento: abertura e encerramento.
    for (const char *bloco : {"D", "E", "H", "1"}) {
        EXPECT_EQ(grava((std::string("Registro") + bloco + "001").c_str(), "1"), 0) << bloco;
        EXPECT_EQ(grava((std::string("Registro") + bloco + "990").c_str()), 0) << bloco;
    }
    encerraArquivo();

    EXPECT_TRUE(m_mensagens.empty());
    const std::string erro = leArquivo(m_pasta / "saida" / "erro.txt");
    EXPECT_EQ(erro.find("Observa\xE7\xE3o do Registro"), std::string::npos) << erro.substr(0, 2000);
    EXPECT_EQ(erro.find("Quebra de sequ\xEAncia"), std::string::npos);
    EXPECT_EQ(erro.find("Erro(s) do Registro"), std::string::npos) << erro.substr(0, 2000);

    const std::vector<std::string> arquivo = linhasDoSped();
    constexpr int LinhasBlocoC = 2 + Notas * (2 + ItensPorNota);
    // Bloco 0, bloco C, blocos D, E, H e 1, 9001, 9900 (20 registros gravados, mais
    // 9900, 9990 e 9999), 9990, 9999.
    ASSERT_EQ(arquivo.size(), 6u + LinhasBlocoC + 8 + 1 + 23 + 2);
    EXPECT_EQ(arquivo[6 + LinhasBlocoC - 1], "|C990|" + std::to_string(LinhasBlocoC) + "|");
    std::map<std::string, std::string> declarados;
    for (const std::string &linha : arquivo)
        if (campo(linha, 1) == "9900")
            declarados[campo(linha, 2)] = campo(linha, 3);
    EXPECT_EQ(declarados["C100"], std::to_string(Notas));
    EXPECT_EQ(declarados["C170"], std::to_string(Notas * ItensPorNota));
    EXPECT_EQ(declarados["C190"], std::to_string(Notas));
    EXPECT_EQ(arquivo.back(), "|9999|" + std::to_string(arquivo.size()) + "|");
}

} // namespace
