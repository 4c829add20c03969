// Gravadores das contas de energia, água e gás e o encerramento do bloco C: datas,
// CFOP e classe do item consolidado, UF da retenção, campos de cada tipo no item
// consolidado, e a contagem do C990 com sua ocorrência única e a ordem.
#include "sped/src/execucao.h"
#include "sped/src/literal1252.h"
#include "sped/src/registro.h"
#include "sped/tests/ambiente_sped.h"

#include <functional>

namespace sped::teste {
namespace {

// The writers for utility bills and their consolidations are checked by a table of calls, expected
// lines and expected messages. Small helpers fill in the long argument lists and leave open the
// fields under test: dates for C500 and C700, class and CFOP for C610. The closing record C990
// depends on what was written before it, so its tests under BlocoCEncerramento run whole sequences
// of calls and compare the count with the lines in the file.
class BlocoCEnergia : public GravacaoDeRegistro {};

TEST_P(BlocoCEnergia, GravaOuRecusaComOsErrosNaOrdem)
{
    confere(GetParam());
}

// Ten of the twelve fields are fixed and valid, so a refusal can come just from the two dates. A
// null pointer, an empty text and a month 13 are all reported with an empty value. Both messages
// have the same words, and the number alone, -1 or -2, tells issue from entry.
int ContaC500(const char *emissao, const char *entrada)
{
    return RegistroC500("0", "1", "CEMIG", "06", "00", "U", "", "01", "12345", emissao, entrada, "250,00");
}

// The fixed values mix field types on purpose of comparison: the point disappears from the
// quantity "1.000,5" but stays in the account "3.1.01", and the blank after "1,5 " is dropped.
// Giving a field the wrong type in the writer would change one of these.
int ItemC610(const char *classe, const char *cfop)
{
    return RegistroC610(classe, "ENERGIA-A", "1.000,5", "KWH", "250,00", "1,5 ", "000", cfop, "18", "250", "45", "0,0",
                        "0", "1", "2", "3.1.01");
}

// The dates are checked one by one and not against each other: a period from 31/01/2009 to
// 01/01/2009 is written as given, while 29/02/2009 is refused because 2009 is not a leap year.
int ConsolidacaoC700(const char *inicial, const char *final)
{
    return RegistroC700("06", "U", "1", "100", inicial, final, "MESTRE01", "0123456789abcdef0123456789abcdef");
}

// Message numbers need not follow the field order. In C610 the class is the first field and the
// CFOP the eighth, yet the CFOP is reported as -1 and the class as -2.
const CasoGravacao CasosBlocoCEnergia[] = {
    {"C500TemDozeCampos", [] { return ContaC500("05/01/2009", "06/01/2009"); },
     "|C500|0|1|CEMIG|06|00|U||01|12345|05012009|06012009|250,00|", {}},
    {"C500SemEmissao", [] { return ContaC500("", "06/01/2009"); }, "", {"-1   Data Inválida (DDMMAAAA) :: |"_cp}},
    {"C500SemDatas", [] { return ContaC500(nullptr, "6/13/2009"); }, "",
     {"-1   Data Inválida (DDMMAAAA) :: |"_cp, "-2   Data Inválida (DDMMAAAA) :: |"_cp}},
    {"C510",
     [] {
         // The class "0601" is accepted here, while C610 refuses the same text and accepts "01".
         // The two records do not share one rule for the class. The empty fields, including the
         // last, still get their separators, twenty fields in total.
         return RegistroC510("1", "ENERGIA", "0601", "100", "KWH", "250,00", "0", "000", "1253", "250,00", "18", "45",
                             "", "", "", "0", "", "1", "2", "");
     },
     "|C510|1|ENERGIA|0601|100|KWH|250,00|0|000|1253|250,00|18|45||||0||1|2||", {}},
    {"C590NaoConfereCfop", [] { return RegistroC590("000", "1253", "18", "250", "250", "45", "0", "0", "0", ""); },
     "|C590|000|1253|18|250|250|45|0|0|0||", {}},
    {"C600",
     [] {
         // Amounts without a comma are written as they came: 25000 gains no decimal places.
         return RegistroC600("06", "3550308", "U", "", "01", "100", "2", "05/01/2009", "25000", "0", "10000", "25000",
                             "0", "0", "0", "25000", "4500", "0", "0", "100", "460");
     },
     "|C600|06|3550308|U||01|100|2|05012009|25000|0|10000|25000|0|0|0|25000|4500|0|0|100|460|", {}},
    {"C600SemData",
     [] {
         // The thirteen fields after the date are empty too, but the date alone raises a message.
         return RegistroC600("06", "3550308", "U", "", "01", "100", "2", "", "", "", "", "", "", "", "", "", "", "",
                             "", "", "");
     },
     "", {"-1   Data dos documentos consolidados Inválida (DDMMAAAA) : |"_cp}},
    {"C601", [] { return RegistroC601("123"); }, "|C601|123|", {}},
    // O número cancelado do C601 tem até nove dígitos; o resto é cortado, com observação.
    {"C601CortaNoNonoDigito", [] { return RegistroC601("1234567890"); }, "|C601|123456789|", {}},
    // Código do item e da conta com letras e pontos; quantidade e descontos só com dígitos e vírgula.
    {"C610CadaCampoPeloSeuTipo", [] { return ItemC610("01", "5102"); },
     "|C610|01|ENERGIA-A|1000,5|KWH|250,00|1,5|000|5102|18|250|45|0,0|0|1|2|3.1.01|", {}},
    {"C610CfopEClasseInvalidosNaOrdem", [] { return ItemC610("0601", "9999"); }, "",
     {"-1   Numero de CFOP inválido: 9999|"_cp, "-2   Código de classificação do item, conforme Tabela 4.4.2 0601|"_cp}},
    {"C690", [] { return RegistroC690("000", "5102", "18", "250", "250", "45", "0", "0", "0", "OB1"); },
     "|C690|000|5102|18|250|250|45|0|0|0|OB1|", {}},
    {"C690CfopForaDoArquivo", [] { return RegistroC690("000", "9999", "", "", "", "", "", "", "", ""); }, "",
     {"-1   Numero de CFOP inválido: 9999|"_cp}},
    {"C700DatasNaoSaoComparadas", [] { return ConsolidacaoC700("31/01/2009", "01/01/2009"); },
     "|C700|06|U|1|100|31012009|01012009|MESTRE01|0123456789abcdef0123456789abcdef|", {}},
    {"C700DatasInvalidas", [] { return ConsolidacaoC700("", "29/02/2009"); }, "",
     {"-1   Data Inicial Inválida (DDMMAAAA) :: |"_cp, "-2   Data Final Inválida (DDMMAAAA) :: |"_cp}},
    {"C790", [] { return RegistroC790("000", "5102", "18", "250", "250", "45", "0", "0", "0", ""); },
     "|C790|000|5102|18|250|250|45|0|0|0||", {}},
    {"C790CfopForaDoArquivo", [] { return RegistroC790("000", "1", "", "", "", "", "", "", "", ""); }, "",
     {"-1   Numero de CFOP inválido: 1|"_cp}},
    {"C791Exterior", [] { return RegistroC791("EX", "10", "2"); }, "|C791|EX|10|2|", {}},
    {"C791UfInvalida", [] { return RegistroC791("XX", "10", "2"); }, "", {"-1   Unidade da Federação Inválida : XX|"_cp}},
};

// The prefix BlocoC is also used for other suites. The fixture name keeps the full test names
// apart, so case names need to be unique just within this table.
INSTANTIATE_TEST_SUITE_P(BlocoC, BlocoCEnergia, ::testing::ValuesIn(CasosBlocoCEnergia),
                         [](const auto &info) { return std::string(info.param.nome); });

// A valid invoice with an empty key, used as one more line of the block. It returns the writer's
// code, so callers must still check for 0.
int NotaC100()
{
    return RegistroC100("0", "1", "FORN01", "55", "00", "1", "123", "", "05/01/2009", "06/01/2009", "100", "0", "0",
                        "", "100", "1", "0", "0", "0", "100", "18", "", "", "", "", "", "", "");
}

class BlocoCEncerramento : public AmbienteSped {};

TEST_F(BlocoCEncerramento, SoComAAberturaContaDuasLinhas)
{
    EXPECT_EQ(RegistroC001("1"), 0);
    // The closing record counts itself: C001 and C990 make 2.
    EXPECT_EQ(RegistroC990(), 0);
    EXPECT_EQ(linhasSped(), (std::vector<std::string>{"|C001|1|", "|C990|2|"}));
}

TEST_F(BlocoCEncerramento, ContaSoAsLinhasGravadasDoBloco)
{
    EXPECT_EQ(Registro0001("0"), 0);  // de outro bloco: não conta
    EXPECT_EQ(RegistroC001("0"), 0);
    EXPECT_EQ(NotaC100(), 0);
    // The CFOP 9999 causes the refusal. If this call were accepted, the count below would be 5.
    EXPECT_EQ(RegistroC170("1", "ITEM1", "", "1", "UN", "10", "0", "0", "000", "9999", "", "", "", "", "", "", "",
                           "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""),
              -1);  // recusado: não conta
    EXPECT_EQ(RegistroC190("000", "5102", "18", "10", "10", "1,8", "0", "0", "0", "0"), 0);
    EXPECT_EQ(RegistroC990(), 0);
    // The four lines are C001, C100, C190 and C990 itself.
    EXPECT_EQ(linhasSped().back(), "|C990|4|");
}

TEST_F(BlocoCEncerramento, SegundoEncerramentoRecusadoEAContagemFica)
{
    // Puts 0000 in the file first, so that C001 has its predecessor and the absence of erro.txt
    // can be checked before the late invoice. It also takes index 0 in the list of lines, which
    // places C990 at index 2.
    GravaAbertos({"0000"});
    EXPECT_EQ(RegistroC001("0"), 0);
    EXPECT_EQ(RegistroC990(), 0);
    EXPECT_FALSE(existe("erro.txt"));
    EXPECT_EQ(NotaC100(), 0);  // depois do encerramento do bloco: quebra, mas grava
    EXPECT_NE(erro().find(std::string(ObservacaoQuebraSequencia)
                          + " Registro C100 depois do encerramento do bloco C (C990).\r\n"),
              std::string::npos)
        << erro();
    // The refused call still computes its count, C001, the first C990, the late C100 and itself,
    // which is the 4 seen in the trace. The line already in the file is not updated and stays at
    // 2.
    EXPECT_EQ(RegistroC990(), -1);
    const std::vector<std::string> linhas = linhasSped();
    ASSERT_EQ(linhas.size(), 4u);
    EXPECT_EQ(linhas[2], "|C990|2|");
    const std::string relato = erro();
    EXPECT_NE(relato.find("\r\nREGISTRO C990\r\n\tQuantidade total de linhas do Bloco C:\t4 -> 4|\r\n"),
              std::string::npos)
        << relato;
    EXPECT_EQ(ErrosDoRelato(relato), std::vector<std::string>{"-1   Só deve haver 1(um) RegistroC990 no arquivo do "_cp
                                                              "SPED : Função RegistroC990 chamada mais de 1(uma) vez"_cp});
}

} // namespace
} // namespace sped::teste
