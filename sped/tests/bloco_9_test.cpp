// Bloco 9: totalização por registro (9900), encerramentos 9990 e 9999 e o relato
// dos registros obrigatórios ausentes.
#include "sped/src/execucao.h"
#include "sped/src/literal1252.h"
#include "sped/tests/ambiente_sped.h"

#include <map>

namespace sped::teste {
namespace {

// Returns a reference into the table of the running execution, not a copy, so the counters read
// through it are those the writers updated. The record code is first turned into its position by
// IndiceRegistro.
SlotRegistro &slotBloco9(std::string_view codigo)
{
    TabelaRegistros &tabela = Execucao::instancia().tabela();
    return tabela[tabela.IndiceRegistro(codigo)];
}

class Bloco9 : public AmbienteSped {
protected:
    // Writes three lines (0000, 0001 and 0990), a number that the totals in the tests depend on.
    // It has to return void because ASSERT_EQ leaves the function with a plain return.
    void gravaBloco0Minimo()
    {
        ASSERT_EQ(Registro0000("002", "0", "01/01/2009", "31/01/2009", "Empresa", "11222333000181", "", "SP", "1",
                               "3550308", "", "", "A", "1"),
                  0);
        ASSERT_EQ(Registro0001("0"), 0);
        ASSERT_EQ(Registro0990(), 0);
    }
};

// Follows the normal closing order: 9900 is written before 9990 and 9999, yet already has a line
// for each of them with a total of 1.
TEST_F(Bloco9, ExemploMinimoTotalizaCadaRegistroEOArquivo)
{
    gravaBloco0Minimo();
    ASSERT_EQ(Registro9001("0"), 0);
    EXPECT_EQ(Registro9900(), 0);
    EXPECT_EQ(Registro9990(), 0);
    EXPECT_EQ(Registro9999(), 0);
    const std::vector<std::string> linhas = linhasSped();
    // Skips the three lines of block 0 so that the comparison covers block 9 alone.
    const std::vector<std::string> bloco9(linhas.begin() + 3, linhas.end());
    // Seven record types appear in the file, so there are seven 9900 lines and the one about 9900
    // itself says 7. Block 9 then has 9001, those seven, 9990 and 9999, which is 10; with the
    // three lines of block 0 the file has 13.
    EXPECT_EQ(bloco9, (std::vector<std::string>{"|9001|0|", "|9900|0000|1|", "|9900|0001|1|", "|9900|0990|1|",
                                                "|9900|9001|1|", "|9900|9900|7|", "|9900|9990|1|", "|9900|9999|1|",
                                                "|9990|10|", "|9999|13|"}));
    EXPECT_EQ(linhas.size(), 13u);
    // OK is 6 here although seven 9900 lines were written, so the counter must not be read as the
    // number of lines.
    EXPECT_EQ(slotBloco9("9900").OK, 6);
    // Os obrigatórios ausentes (0005 e os blocos C, D, E, H e 1) vêm depois do 9999.
    const std::string relato = erro();
    EXPECT_NE(relato.find(" REGISTRO 9999\r\n"), std::string::npos);
    EXPECT_NE(relato.find("\t  -18 RegistroC001 obrigatório : O arquivo deve conter pelo menos 1 registro deste tipo\r\n"_cp),
              std::string::npos);
    EXPECT_NE(relato.find("\t  -4 Registro0005 obrigatório"_cp), std::string::npos);
    EXPECT_EQ(relato.find("Registro0000 obrigatório"_cp), std::string::npos);
    EXPECT_EQ(relato.find("Registro9900 obrigatório"_cp), std::string::npos);
}

// The number in each message is the position of the record in the table, not a running count, so
// gaps are normal: 0005 is -4 and the next absence reported is 0990 with -17. The adjoining
// literals also require these three messages to follow one another directly.
TEST_F(Bloco9, AusenciaDeObrigatoriosRelatadaNumeradaPelaPosicao)
{
    ASSERT_EQ(Registro0001("0"), 0);
    EXPECT_EQ(Registro9999(), 0);
    const std::string relato = erro();
    EXPECT_NE(relato.find("\t  -2 Registro0000 obrigatório : O arquivo deve conter pelo menos 1 registro deste tipo\r\n"_cp
                          "\t  -4 Registro0005 obrigatório : O arquivo deve conter pelo menos 1 registro deste tipo\r\n"_cp
                          "\t  -17 Registro0990 obrigatório"_cp),
              std::string::npos)
        << relato;
    EXPECT_NE(relato.find("\t  -150 Registro9900 obrigatório"_cp), std::string::npos);
    // The call that makes the report has written 9999 itself, so that record must not be listed as
    // absent.
    EXPECT_EQ(relato.find("Registro9999 obrigatório"_cp), std::string::npos);
    EXPECT_EQ(relato.find("Só deve haver"_cp), std::string::npos);
    // The absences go to the report without staying in the shared error list, where the next
    // record would pick them up.
    EXPECT_TRUE(Execucao::instancia().erros().empty());
}

TEST_F(Bloco9, AchadosDoFimNaoContaminamOProximoRegistro)
{
    ASSERT_EQ(Registro9999(), 0);
    // Remembers where the report ends, so that the text taken from this point holds just what the
    // next call adds.
    const std::size_t tamanho = erro().size();
    EXPECT_EQ(Registro0190("UN", "Unidade"), 0);  // só relata se houver observação
    const std::string depois = erro().substr(tamanho);
    EXPECT_EQ(depois.find("obrigatório"_cp), std::string::npos);
}

TEST_F(Bloco9, SegundoEncerramentoDoArquivoRecusado)
{
    ASSERT_EQ(Registro9999(), 0);
    EXPECT_EQ(Registro9999(), -1);
    // The first closing is the sole line; the refused second call must not add another.
    EXPECT_EQ(linhasSped().size(), 1u);
    EXPECT_NE(erro().find("-1   Só deve haver 1(um) Registro9999 no arquivo do SPED : Função Registro9999 chamada mais "_cp
                          "de 1(uma) vez"),
              std::string::npos);
}

TEST_F(Bloco9, AberturaConfereOIndicadorEOcorrencia)
{
    EXPECT_EQ(Registro9001("2"), -1);
    EXPECT_NE(erro().find("\t  -2   Indicador de movimento : 2|\r\n"), std::string::npos);
    // A refused opening does not use up the single permitted one, so a valid call still succeeds
    // after it. The call after this one fails for repetition.
    EXPECT_EQ(Registro9001("0"), 0);
    EXPECT_EQ(Registro9001("0"), -1);
    EXPECT_EQ(Registro9990(), 0);
    EXPECT_EQ(Registro9990(), -1);
}

// The call for 0001 left no line in the file, and a record without lines gets no 9900 line, not
// even one with a total of zero.
TEST_F(Bloco9, RegistroSoRecusadoNaoTemTotalizacao)
{
    ASSERT_EQ(Registro0001("9"), -1);
    ASSERT_EQ(Registro9001("0"), 0);
    EXPECT_EQ(Registro9900(), 0);
    for (const std::string &linha : linhasSped())
        EXPECT_EQ(linha.find("|9900|0001|"), std::string::npos);
}

TEST_F(Bloco9, TotalizacaoDepoisDoEncerramentoDoArquivoRelataAQuebraComORastroDoProprio9900)
{
    gravaBloco0Minimo();
    ASSERT_EQ(Registro9001("0"), 0);
    ASSERT_EQ(Registro9999(), 0);
    const std::size_t tamanho = erro().size();
    // Writing after 9999 is an observation, not an error: the call still returns 0, and OBS rises
    // by one for the whole call, however many 9900 lines it writes.
    EXPECT_EQ(Registro9900(), 0);
    EXPECT_EQ(slotBloco9("9900").OBS, 1);
    // Relatada uma vez, já nesta chamada, com o cabeçalho e o rastro da primeira linha do 9900.
    const std::string relato = erro().substr(tamanho);
    // Searching backwards from position 0 tests for a prefix, so the new text must open with this
    // heading and trace.
    EXPECT_EQ(relato.rfind("\r\n REGISTRO 9900\r\n\tRegistro que será totalizado no próximo campo:\t0000 -> 0000|\r\n"_cp,
                           0),
              0u)
        << relato;
    EXPECT_NE(relato.find("\t  " + std::string(ObservacaoQuebraSequencia)
                          + " Registro 9900 depois do encerramento do arquivo (9999).\r\n"),
              std::string::npos)
        << relato;
    // Starts one character past the first message to prove that there is no second one.
    EXPECT_EQ(relato.find(std::string(ObservacaoQuebraSequencia), relato.find("9999).") + 1), std::string::npos);
    const std::size_t depois9900 = erro().size();
    // This record also comes after 9999, but the break in sequence has already been reported and
    // must not be repeated.
    EXPECT_EQ(Registro9990(), 0);
    EXPECT_EQ(erro().find(std::string(ObservacaoQuebraSequencia), depois9900), std::string::npos);
}

// Cada tipo de registro tem uma só linha de totalização, mesmo quando o programa
// chama o 9900 duas vezes ou grava o 9990 e o 9999 antes dele.
TEST_F(Bloco9, CadaRegistroTotalizadoUmaSoVez)
{
    gravaBloco0Minimo();
    ASSERT_EQ(Registro9001("0"), 0);
    ASSERT_EQ(Registro9900(), 0);
    // Taken between the two calls, so that any line written by the refused one would show in the
    // comparison.
    const std::vector<std::string> antes = linhasSped();
    EXPECT_EQ(Registro9900(), -1);
    EXPECT_EQ(linhasSped(), antes);
    EXPECT_NE(erro().find("-1   Só deve haver 1(um) Registro9900 no arquivo do SPED : Função Registro9900 chamada mais "_cp
                          "de 1(uma) vez"),
              std::string::npos);
    EXPECT_EQ(slotBloco9("9900").ERROS, 1);
}

// With 9990 and 9999 already in the file, 9900 must count them as written and not also add the
// lines it would otherwise foresee for them.
TEST_F(Bloco9, EncerramentosGravadosAntesDaTotalizacaoNaoSeRepetem)
{
    gravaBloco0Minimo();
    ASSERT_EQ(Registro9001("0"), 0);
    ASSERT_EQ(Registro9990(), 0);
    ASSERT_EQ(Registro9999(), 0);
    EXPECT_EQ(Registro9900(), 0);
    std::map<std::string, int> totalizacoes;
    for (const std::string &linha : linhasSped()) {
        // The prefix takes six characters and the code the next four: "|9900|0000|1|" gives
        // "0000". The map counts lines per code, not the totals written in them.
        if (linha.rfind("|9900|", 0) == 0)
            ++totalizacoes[linha.substr(6, 4)];
    }
    EXPECT_EQ(totalizacoes, (std::map<std::string, int>{
                                {"0000", 1}, {"0001", 1}, {"0990", 1}, {"9001", 1}, {"9900", 1}, {"9990", 1}, {"9999", 1}}));
}

TEST_F(Bloco9, EncerramentosDosBlocosSomamSoOProprioBloco)
{
    gravaBloco0Minimo();
    ASSERT_EQ(Registro0190("UN", "Unidade"), 0);  // depois do 0990: não entra na contagem já gravada
    ASSERT_EQ(Registro9001("1"), 0);
    EXPECT_EQ(Registro9990(), 0);
    const std::vector<std::string> linhas = linhasSped();
    // The third line was fixed when 0990 was written: 0000, 0001 and 0990 itself make 3, and the
    // later 0190 does not change it.
    EXPECT_EQ(linhas[2], "|0990|3|");
    EXPECT_EQ(linhas.back(), "|9990|4|");
}

} // namespace
} // namespace sped::teste
