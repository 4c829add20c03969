// O bloco D pela biblioteca carregada como um programa de fora a usa (dlopen,
// funções procuradas pelo nome): um arquivo completo com um documento de
// transporte (D001, D100, D190, D990) entre os blocos 0 e 9, conferido linha a
// linha, com a contagem do D990 e os totais de 9900, 9990 e 9999.
#include "sped/src/literal1252.h"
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

using T = const char *;
using Registro0000 = int (*)(T, T, T, T, T, T, T, T, T, T, T, T, T, T);
using RegistroD100 = int (*)(T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T, T);
using RegistroD110 = int (*)(T, T, T, T);
using RegistroD190 = int (*)(T, T, T, T, T, T, T, T);

class BibliotecaBlocoD : public BibliotecaCarregada {
protected:
    /// Inicia a execução e grava o 0000 da transportadora, o bloco 0 vazio e o D001.
    void abreOBlocoD()
    {
        ASSERT_EQ(iniciaExecucao(), 0);
        EXPECT_EQ(funcao<Registro0000>("Registro0000")("002", "0", "01/01/2009", "31/01/2009",
                                                       "Transportes Teste Ltda", "11.222.333/0001-81", "", "SP",
                                                       "123456789", "3550308", "", "", "A", "1"),
                  0);
        EXPECT_EQ(funcao<UmTexto>("Registro0001")("0"), 0);
        EXPECT_EQ(funcao<SemArgumentos>("Registro0990")(), 0);
        EXPECT_EQ(funcao<UmTexto>("RegistroD001")("0"), 0);
    }
};

TEST_F(BibliotecaBlocoD, ExportaOsGravadoresDoBlocoPeloNome)
{
    for (const char *nome :
         {"RegistroD001", "RegistroD100", "RegistroD110", "RegistroD120", "RegistroD130", "RegistroD140",
          "RegistroD150", "RegistroD160", "RegistroD161", "RegistroD162", "RegistroD170", "RegistroD180",
          "RegistroD190", "RegistroD300", "RegistroD301", "RegistroD310", "RegistroD350", "RegistroD355",
          "RegistroD360", "RegistroD365", "RegistroD370", "RegistroD390", "RegistroD400", "RegistroD410",
          "RegistroD411", "RegistroD420", "RegistroD500", "RegistroD510", "RegistroD530", "RegistroD590",
          "RegistroD600", "RegistroD610", "RegistroD690", "RegistroD695", "RegistroD696", "RegistroD697",
          "RegistroD990"})
        EXPECT_NE(dlsym(m_biblioteca, nome), nullptr) << nome;
}

TEST_F(BibliotecaBlocoD, ArquivoComUmDocumentoDeTransporteTemTotaisCoerentes)
{
    ASSERT_NO_FATAL_FAILURE(abreOBlocoD());
    EXPECT_EQ(funcao<RegistroD100>("RegistroD100")("1", "0", "CLI01", "08", "00", "1", "", "4521", "", "05/01/2009",
                                                   "05/01/2009", "", "", "1.200,00", "0", "1", "1.200,00", "1.200,00",
                                                   "144,00", "0", "", "3.1.01"),
              0);
    // Um D100 recusado não entra em nenhuma contagem do arquivo.
    EXPECT_EQ(funcao<RegistroD100>("RegistroD100")("1", "0", "CLI01", "08", "00", "1", "", "4522", "", "", "", "",
                                                   "", "", "", "", "", "", "", "", "", ""),
              -1);
    EXPECT_EQ(funcao<RegistroD190>("RegistroD190")("000", "5353", "12,00", "1.200,00", "1.200,00", "144,00", "0", ""),
              0);
    EXPECT_EQ(funcao<SemArgumentos>("RegistroD990")(), 0);
    encerraArquivo();

    const std::vector<std::string> arquivo = linhasDoSped();
    const std::vector<std::string> esperado = {
        "|0000|002|0|01012009|31012009|Transportes Teste Ltda|11222333000181||SP|123456789|3550308|||A|1|",
        "|0001|0|",
        "|0990|3|",
        "|D001|0|",
        "|D100|1|0|CLI01|08|00|1||4521||05012009|05012009|||1200,00|0|1|1200,00|1200,00|144,00|0||3.1.01|",
        "|D190|000|5353|12,00|1200,00|1200,00|144,00|0||",
        "|D990|4|",
        "|9001|0|",
        "|9900|0000|1|",
        "|9900|0001|1|",
        "|9900|0990|1|",
        "|9900|D001|1|",
        "|9900|D100|1|",
        "|9900|D190|1|",
        "|9900|D990|1|",
        "|9900|9001|1|",
        "|9900|9900|11|",
        "|9900|9990|1|",
        "|9900|9999|1|",
        "|9990|14|",
        "|9999|21|",
    };
    EXPECT_EQ(arquivo, esperado);

    // Cada 9900 conta exatamente as linhas do seu registro; 9999 conta todas.
    ConfereTotaisDo9900(arquivo);
    int linhasDoBlocoD = 0;
    for (const std::string &linha : arquivo)
        linhasDoBlocoD += linha.rfind("|D", 0) == 0;
    EXPECT_EQ("|D990|" + std::to_string(linhasDoBlocoD) + "|", arquivo[6]);
    EXPECT_TRUE(m_mensagens.empty());

    // O log conta o D100 recusado ao lado do gravado.
    const std::string estatisticas = leArquivo(m_pasta / "saida" / "log.txt");
    EXPECT_NE(estatisticas.find("Registro D100\t1\t0\t1\t50,00%\t2"), std::string::npos) << estatisticas;
}

// Um item (D110) chamado depois do analítico (D190) do mesmo documento é gravado
// onde foi chamado, e o erro.txt diz, uma vez por documento, que ele rompeu a ordem
// dentro do documento; o segundo D100, depois do D110 do primeiro, está em ordem.
TEST_F(BibliotecaBlocoD, ItemDepoisDoAnaliticoDoMesmoDocumentoTemAObservacaoDeOrdem)
{
    ASSERT_NO_FATAL_FAILURE(abreOBlocoD());
    for (const char *nota : {"4521", "4522"}) {
        EXPECT_EQ(funcao<RegistroD100>("RegistroD100")("1", "0", "CLI01", "08", "00", "1", "", nota, "", "05/01/2009",
                                                       "05/01/2009", "", "", "1.200,00", "0", "1", "1.200,00",
                                                       "1.200,00", "144,00", "0", "", "3.1.01"),
                  0);
        EXPECT_EQ(funcao<RegistroD190>("RegistroD190")("000", "5353", "12,00", "1.200,00", "1.200,00", "144,00", "0", ""),
                  0);
        EXPECT_EQ(funcao<RegistroD110>("RegistroD110")("1", "FRETE01", "1.200,00", "0"), 0);
    }
    EXPECT_EQ(funcao<SemArgumentos>("RegistroD990")(), 0);
    encerraArquivo();

    const std::vector<std::string> arquivo = linhasDoSped();
    const std::vector<std::string> blocoD(arquivo.begin() + 3, arquivo.begin() + 11);
    EXPECT_EQ(blocoD, (std::vector<std::string>{
                          "|D001|0|",
                          "|D100|1|0|CLI01|08|00|1||4521||05012009|05012009|||1200,00|0|1|1200,00|1200,00|144,00|0||3.1.01|",
                          "|D190|000|5353|12,00|1200,00|1200,00|144,00|0||",
                          "|D110|1|FRETE01|1200,00|0|",
                          "|D100|1|0|CLI01|08|00|1||4522||05012009|05012009|||1200,00|0|1|1200,00|1200,00|144,00|0||3.1.01|",
                          "|D190|000|5353|12,00|1200,00|1200,00|144,00|0||",
                          "|D110|1|FRETE01|1200,00|0|",
                          "|D990|8|",
                      }));
    ConfereTotaisDo9900(arquivo);

    const std::string erro = leArquivo(m_pasta / "saida" / "erro.txt");
    const std::string observacao = "\tObservação do Registro:\r\n\t  \tQuebra de sequência conforme Lógica de "_cp
                                   "Ordenação Inter-Registros. Registro D110 depois do registro D190, do mesmo "_cp
                                   "registro pai D100, que o leiaute põe depois dele.\r\n"_cp;
    const std::size_t primeira = erro.find(observacao);
    ASSERT_NE(primeira, std::string::npos) << erro;
    EXPECT_NE(erro.rfind(" REGISTRO D110", primeira), std::string::npos) << erro;
    // Uma observação por documento: os dois D110 vieram depois do D190 do seu D100.
    EXPECT_NE(erro.find(observacao, primeira + observacao.size()), std::string::npos) << erro;
    EXPECT_EQ(erro.find("Quebra de sequ"), primeira + std::string("\tObservação do Registro:\r\n\t  \t"_cp).size())
        << "nenhuma outra quebra: " << erro;
}

} // namespace
