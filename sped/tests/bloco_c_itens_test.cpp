// Gravadores dos itens da nota fiscal, seus complementos e o analítico: CFOP
// conferido no cfop.res, datas do medicamento e da última entrada, CNPJ opcional da
// concessionária, ordem entre registros e rótulos longos no rastro.
#include "sped/src/execucao.h"
#include "sped/src/literal1252.h"
#include "sped/src/registro.h"
#include "sped/tests/ambiente_sped.h"

#include <functional>

namespace sped::teste {
namespace {

// Item, complement and analytic writers of the invoice are checked in two ways. The table tests
// one call at a time for its line or its messages, with helpers that leave just the CFOP open. The
// BlocoCItensOrdem tests chain several calls and look at the lines, at erro.txt and at the
// counters in the register table, because a break of sequence is noted as an observation while the
// record is still written.
class BlocoCItens : public GravacaoDeRegistro {};

TEST_P(BlocoCItens, GravaOuRecusaComOsErrosNaOrdem)
{
    confere(GetParam());
}

// All 36 fields but the CFOP are fixed and valid, so the result depends on that code alone. The
// quantity "10,000" uses a decimal comma and keeps its three places.
int ItemC170(const char *cfop)
{
    return RegistroC170("1", "ITEM1", "Parafuso sextavado", "10,000", "UN", "100,00", "0", "0", "000", cfop, "VENDA",
                        "100,00", "18,00", "18,00", "", "", "", "0", "50", "999", "", "", "", "01", "100,00", "1,65",
                        "", "", "1,65", "01", "100,00", "7,6", "", "", "7,60", "1.1.01");
}

// Shares the CFOP check with C170: 5102 passes here, and 1234 is refused with the same message and
// number.
int AnaliticoC190(const char *cfop)
{
    return RegistroC190("000", cfop, "18,00", "1000,00", "1000,00", "180,00", "0", "0", "0", "0");
}

// Two cases expect this same line, one passing "5102" and the other "5.102", so the point must be
// gone before the line is built.
const char *const LinhaC170 = "|C170|1|ITEM1|Parafuso sextavado|10,000|UN|100,00|0|0|000|5102|VENDA|100,00|18,00|18,00||||"
                              "0|50|999||||01|100,00|1,65|||1,65|01|100,00|7,6|||7,60|1.1.01|";

// Numbers follow the writer's checks, not the arguments: in C173 the reference indicator is the
// fifth argument but reports -1, ahead of the dates at -2 and -3. With a valid manufacturing date
// the report goes from -1 to -3. In C175 an empty CNPJ is accepted and a filled one is verified,
// while the UF must be present and keeps its lower case.
const CasoGravacao CasosBlocoCItens[] = {
    {"C170ComCfopDoArquivo", [] { return ItemC170("5102"); }, LinhaC170, {}},
    {"C170CfopComPontoViraQuatroDigitos", [] { return ItemC170("5.102"); }, LinhaC170, {}},
    {"C170CfopForaDoArquivo", [] { return ItemC170("9999"); }, "", {"-1   Numero de CFOP inválido: 9999|"_cp}},
    {"C170CfopVazio", [] { return ItemC170(""); }, "", {"-1   Numero de CFOP inválido: |"_cp}},
    {"C171", [] { return RegistroC171("T01", "1.000,5"); }, "|C171|T01|1000,5|", {}},
    {"C172", [] { return RegistroC172("100", "5,00", "5"); }, "|C172|100|5,00|5|", {}},
    {"C173", [] { return RegistroC173("L123", "10", "01/01/2009", "01/01/2011", "0", "0", "12,50"); },
     "|C173|L123|10|01012009|01012011|0|0|12,50|", {}},
    {"C173ValidadeEIndicadorInvalidos", [] { return RegistroC173("L123", "10", "01/01/2009", "xx", "5", "0", "1"); },
     "",
     {"-1   Indicador do tipo de referencia de base inválido : 5|"_cp,
      "-3   Data de expiração da validade do medicamento Inválida (DDMMAAAA) : |"_cp}},
    {"C173TodosOsErrosNaOrdem", [] { return RegistroC173("L123", "10", "", "", "", "0", "1"); }, "",
     {"-1   Indicador do tipo de referencia de base inválido : |"_cp,
      "-2   Data de fabricação do medicamento Inválida (DDMMAAAA) : |"_cp,
      "-3   Data de expiração da validade do medicamento Inválida (DDMMAAAA) : |"_cp}},
    {"C174", [] { return RegistroC174("0", "SN123", "Pistola .40"); }, "|C174|0|SN123|Pistola .40|", {}},
    {"C175SemCnpj", [] { return RegistroC175("0", "", "SP", "9BWZZZ377VT004251"); },
     "|C175|0||SP|9BWZZZ377VT004251|", {}},
    {"C175CnpjValido", [] { return RegistroC175("1", "11.222.333/0001-81", "sp", "9BWZZZ377VT004251"); },
     "|C175|1|11222333000181|sp|9BWZZZ377VT004251|", {}},
    {"C175CnpjInvalido", [] { return RegistroC175("0", "11222333000182", "SP", "X"); }, "",
     {"-1   CNPJ ou CPF Inválido : 11222333000182|"_cp}},
    {"C175SemUf", [] { return RegistroC175("0", "", "", "X"); }, "",
     {"-2   Sigla da unidade da federação da Concessionária incorreta : |"_cp}},
    {"C176", [] { return RegistroC176("55", "123", "1", "10/12/2008", "FORN01", "10", "9,50", "8,00"); },
     "|C176|55|123|1|10122008|FORN01|10|9,50|8,00|", {}},
    {"C176ModeloEDataInvalidos", [] { return RegistroC176("5", "123", "1", "", "FORN01", "10", "9,50", "8,00"); }, "",
     {"-1   Código do modelo do documento fiscal 4.1.1 inválido : 5|"_cp,
      "-2   Data relativa a última entrada da mercadoria Inválida (DDMMAAAA) : |"_cp}},
    {"C177", [] { return RegistroC177("ABC123", "12"); }, "|C177|ABC123|12|", {}},
    {"C178", [] { return RegistroC178("ABCDE", "1,5", "10"); }, "|C178|ABCDE|1,5|10|", {}},
    {"C179", [] { return RegistroC179("1", "2", "3", "4", "5"); }, "|C179|1|2|3|4|5|", {}},
    {"C190TemDezCampos", [] { return AnaliticoC190("5102"); }, "|C190|000|5102|18,00|1000,00|1000,00|180,00|0|0|0|0|",
     {}},
    {"C190CfopForaDoArquivo", [] { return AnaliticoC190("1234"); }, "", {"-1   Numero de CFOP inválido: 1234|"_cp}},
    {"C195", [] { return RegistroC195("OB1", "Observação"_cp); }, "|C195|OB1|Observação|"_cp, {}},
    {"C197", [] { return RegistroC197("SP10090001", "Ajuste", "ITEM1", "100", "18", "18", "0"); },
     "|C197|SP10090001|Ajuste|ITEM1|100|18|18|0|", {}},
};

INSTANTIATE_TEST_SUITE_P(BlocoC, BlocoCItens, ::testing::ValuesIn(CasosBlocoCItens),
                         [](const auto &info) { return std::string(info.param.nome); });

class BlocoCItensOrdem : public AmbienteSped {
protected:
    // Looks the slot up by code in the table of the current execution, so the counters reflect the
    // calls the test has made up to that point.
    const SlotRegistro &slot(const char *codigo)
    {
        TabelaRegistros &tabela = Execucao::instancia().tabela();
        return tabela[tabela.IndiceRegistro(codigo)];
    }
};

// The key is left empty and the note is still accepted. The fixed values let the tests repeat it
// as a parent record.
int NotaC100()
{
    return RegistroC100("0", "1", "FORN01", "55", "00", "1", "123", "", "05/01/2009", "06/01/2009", "100", "0", "0",
                        "", "100", "1", "0", "0", "0", "100", "18", "", "", "", "", "", "", "");
}

TEST_F(BlocoCItensOrdem, NotaSeguinteDepoisDoAnaliticoDaAnteriorNaoQuebraASequencia)
{
    // With these two already written, the first C100 has its context, and what is left to judge is
    // the order inside the loop.
    GravaAbertos({"0000", "C001"});
    // From the second pass on, a C100 comes right after the C190 of the previous note. The order
    // must start over with a new parent, or that return would be noted as a break.
    for (int nota = 0; nota < 3; ++nota) {
        EXPECT_EQ(NotaC100(), 0);
        EXPECT_EQ(ItemC170("5102"), 0);
        EXPECT_EQ(ItemC170("5102"), 0);
        EXPECT_EQ(AnaliticoC190("5102"), 0);
    }
    // Two opening lines plus three notes of four records: 2 + 3 × 4 = 14.
    EXPECT_EQ(linhasSped().size(), 14u);
    EXPECT_FALSE(existe("erro.txt")) << erro();
    EXPECT_EQ(slot("C100").OBS, 0);
    EXPECT_EQ(slot("C170").OBS, 0);
}

TEST_F(BlocoCItensOrdem, ItemDepoisDoComplementoDoItemAnteriorNaoQuebraASequencia)
{
    GravaAbertos({"0000", "C001", "C100"});
    EXPECT_EQ(ItemC170("5102"), 0);
    EXPECT_EQ(RegistroC171("T01", "1"), 0);
    // The record just before is a child of the first item, so this call goes back up one level to
    // a sibling of its parent. That must not count as a break.
    EXPECT_EQ(ItemC170("5102"), 0);
    EXPECT_EQ(AnaliticoC190("5102"), 0);
    EXPECT_FALSE(existe("erro.txt")) << erro();
}

TEST_F(BlocoCItensOrdem, ItensSemNotaQuebramASequenciaUmaVez)
{
    // C100 is left out on purpose, so the items have no parent open. The records are still
    // written: 2 opening lines plus 3 calls give the 5 lines below.
    GravaAbertos({"0000", "C001"});
    EXPECT_EQ(ItemC170("5102"), 0);
    EXPECT_EQ(ItemC170("5102"), 0);
    EXPECT_EQ(AnaliticoC190("5102"), 0);
    EXPECT_EQ(linhasSped().size(), 5u);
    const std::string relato = erro();
    const std::string observacao = "\t  " + std::string(ObservacaoQuebraSequencia)
        + " Registro C170 sem o registro pai C100 aberto (último registro gravado: C001).\r\n"_cp;
    const std::size_t onde = relato.find(observacao);
    ASSERT_NE(onde, std::string::npos) << relato;
    // Searching backwards from position 0 can match just there, so this checks that the report
    // begins with the item's heading.
    EXPECT_EQ(relato.rfind("\r\n REGISTRO C170\r\n", 0), 0u) << relato;  // com o rastro do próprio item
    // The search resumes after the first observation and must find no other, although a second
    // item and an analytic record also came without the note.
    EXPECT_EQ(relato.find(std::string(ObservacaoQuebraSequencia), onde + observacao.size()), std::string::npos) << relato;
    // One observation for two items, and none for C190: the break is charged to the record that
    // first showed it.
    EXPECT_EQ(slot("C170").OBS, 1);
    EXPECT_EQ(slot("C190").OBS, 0);
}

TEST_F(BlocoCItensOrdem, RecusaContaErroENaoLinha)
{
    EXPECT_EQ(ItemC170("9999"), -1);
    // A refusal raises the error counter and leaves the counter of written records at zero.
    EXPECT_EQ(slot("C170").OK, 0);
    EXPECT_EQ(slot("C170").ERROS, 1);
}

TEST_F(BlocoCItensOrdem, RotuloDaArmaPreenchidoAte253)
{
    EXPECT_EQ(RegistroC174("01", "", ""), 0);  // indicador longo: a observação leva o rastro ao erro.txt
    for (const std::string &linha : Linhas(erro())) {
        if (linha.rfind("\tDescrição da arma"_cp, 0) != 0)
            continue;
        // The line starts with a tab at index 0, so the search for the next one begins at 1.
        // Finding it at 254 means the label takes up indexes 1 to 253.
        EXPECT_EQ(linha.find('\t', 1), 254u) << linha;
        // The 251 characters of the label end at index 251, then come two blanks at 252 and 253
        // and the tab at 254.
        EXPECT_EQ(linha.substr(252, 3), "  \t");  // o rótulo tem 251 caracteres
        return;
    }
    // Reached when no line of the report starts with the label. Without it the loop would end with
    // nothing compared and the test would pass.
    ADD_FAILURE() << "rastro do campo 3 ausente:\n" << erro();
}

} // namespace
} // namespace sped::teste
