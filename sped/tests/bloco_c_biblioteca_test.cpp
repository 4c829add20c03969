// O bloco C pela biblioteca carregada como um programa de fora a carrega (dlopen):
// uma empresa com uma nota fiscal e seus itens (C001, C100, C170, C190, C990) entre
// os blocos 0 e 9, com as contagens do C990, dos 9900 e do 9999 conferidas.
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

using C = const char *;
using RegistroC100 = int (*)(C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C);
using RegistroC170 = int (*)(C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C, C,
                             C, C, C, C, C, C, C);
using RegistroC190 = int (*)(C, C, C, C, C, C, C, C, C, C);

// Reaches the writers by name in the loaded library and not by linking to them. The function types
// declared above must therefore match the exported signatures by hand, since the compiler cannot
// compare the two.
class BlocoCBiblioteca : public BibliotecaCarregada {};

// dlsym finds a function by its exact exported name, so these writers need C linkage; with C++
// name mangling the lookup would return null. Only the presence of the name is tested, not the
// parameters. EXPECT_NE lets the loop go on, so one run lists every missing code.
TEST_F(BlocoCBiblioteca, ExportaTodosOsGravadoresDoBloco)
{
    for (const char *codigo :
         {"C001", "C100", "C110", "C111", "C112", "C113", "C114", "C115", "C120", "C130", "C140", "C141", "C160",
          "C165", "C170", "C171", "C172", "C173", "C174", "C175", "C176", "C177", "C178", "C179", "C190", "C195",
          "C197", "C300", "C310", "C320", "C321", "C350", "C370", "C390", "C400", "C405", "C410", "C420", "C425",
          "C460", "C470", "C490", "C495", "C500", "C510", "C590", "C600", "C601", "C610", "C690", "C700", "C790",
          "C791", "C990"})
        EXPECT_NE(dlsym(m_biblioteca, (std::string("Registro") + codigo).c_str()), nullptr) << codigo;
}

TEST_F(BlocoCBiblioteca, EmpresaComUmaNotaEItensTemContagensCoerentes)
{
    // Has to succeed before any writer is called, hence ASSERT: without an execution the remaining
    // checks would only repeat the same failure.
    ASSERT_EQ(iniciaExecucao(), 0);

    gravaEmpresaDeTeste("1");
    EXPECT_EQ(funcao<SemArgumentos>("Registro0990")(), 0);

    EXPECT_EQ(funcao<UmTexto>("RegistroC001")("0"), 0);
    EXPECT_EQ(funcao<RegistroC100>("RegistroC100")("1", "0", "CLI01", "55", "00", "1", "321",
                                                   "35090111222333000181550010000003211000003214", "10/01/2009",
                                                   "10/01/2009", "118,00", "0", "0", "", "100,00", "0", "0", "0",
                                                   "0", "100,00", "18,00", "", "", "", "", "", "", ""),
              0);
    EXPECT_EQ(funcao<RegistroC170>("RegistroC170")("1", "ITEM1", "", "10", "UN", "100,00", "0", "0", "000", "5102",
                                                   "", "100,00", "18,00", "18,00", "", "", "", "", "", "", "", "",
                                                   "", "", "", "", "", "", "", "", "", "", "", "", "", ""),
              0);
    // Um item com CFOP que o cfop.res não tem é recusado e fica fora das contagens.
    EXPECT_EQ(funcao<RegistroC170>("RegistroC170")("2", "ITEM2", "", "1", "UN", "1", "0", "0", "000", "5999", "", "",
                                                   "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
                                                   "", "", "", "", "", "", "", ""),
              -1);
    EXPECT_EQ(funcao<RegistroC190>("RegistroC190")("000", "5102", "18,00", "118,00", "100,00", "18,00", "0", "0",
                                                   "0", "0"),
              0);
    // Closes the block with C001, C100, the accepted C170, C190 and C990 itself, which is 5. The
    // refused item would make it 6 if it were counted.
    EXPECT_EQ(funcao<SemArgumentos>("RegistroC990")(), 0);

    // Adds block 9, from 9001 to 9999. It must come last, because its totals cover the lines
    // already written.
    encerraArquivo();

    const std::vector<std::string> arquivo = linhasDoSped();
    // The totals depend on one another, so a new record type changes several lines. Nine types
    // from blocks 0 and C plus 9001, 9900, 9990 and 9999 give thirteen 9900 lines. Block 9 has
    // those 13 and three more, which is 16, and the file has 4 + 5 + 16 = 25.
    const std::vector<std::string> esperado = {
        "|0000|002|0|01012009|31012009|Empresa Teste Ltda|11222333000181||SP|123456789|3550308|||A|1|",
        "|0001|0|",
        "|0005|Loja Teste|01310100|Av. Paulista|1000||Bela Vista|1133334444||fiscal@teste.com.br|",
        "|0990|4|",
        "|C001|0|",
        "|C100|1|0|CLI01|55|00|1|321|35090111222333000181550010000003211000003214|10012009|10012009|118,00|0|0||"
        "100,00|0|0|0|0|100,00|18,00||||||||",
        "|C170|1|ITEM1||10|UN|100,00|0|0|000|5102||100,00|18,00|18,00|||||||||||||||||||||||",
        "|C190|000|5102|18,00|118,00|100,00|18,00|0|0|0|0|",
        "|C990|5|",
        "|9001|0|",
        "|9900|0000|1|",
        "|9900|0001|1|",
        "|9900|0005|1|",
        "|9900|0990|1|",
        "|9900|C001|1|",
        "|9900|C100|1|",
        "|9900|C170|1|",
        "|9900|C190|1|",
        "|9900|C990|1|",
        "|9900|9001|1|",
        "|9900|9900|13|",
        "|9900|9990|1|",
        "|9900|9999|1|",
        "|9990|16|",
        "|9999|25|",
    };
    EXPECT_EQ(arquivo, esperado);

    // Cada 9900 conta as linhas do seu registro, o C990 as do bloco C e o 9999 todas.
    ConfereTotaisDo9900(arquivo);
    // Recounts the block from the file itself, so the total is checked against real lines and not
    // just against the literal list. The character after the first bar is the block letter.
    int linhasDoBlocoC = 0;
    for (const std::string &linha : arquivo)
        linhasDoBlocoC += linha[1] == 'C';
    // Index 8 is the ninth line: four lines of block 0 and four of block C come before C990.
    EXPECT_EQ(arquivo.at(8), "|C990|" + std::to_string(linhasDoBlocoC) + "|");
    EXPECT_TRUE(m_mensagens.empty());

    // A recusa fica no erro.txt e nas estatísticas.
    EXPECT_NE(leArquivo(m_pasta / "saida" / "erro.txt").find("-1   Numero de CFOP inválido: 5999|"_cp),
              std::string::npos);
    // C170 was called twice, with one line written and one refusal, hence the total of 2 and the
    // 50,00%.
    EXPECT_NE(leArquivo(m_pasta / "saida" / "log.txt").find("Registro C170\t1\t0\t1\t50,00%\t2"), std::string::npos)
        << leArquivo(m_pasta / "saida" / "log.txt");
}

} // namespace
