// Gravadores do bloco 1 (outras informações): formatadores de cada campo, datas,
// CNPJ e CPF opcionais do interventor, tabelas de município e CFOP, indicadores da
// energia elétrica, ocorrência única da abertura e do encerramento e a contagem
// do 1990.
#include "sped/src/literal1252.h"
#include "sped/tests/ambiente_sped.h"

#include <functional>

namespace sped::teste {
namespace {

// Adds no behaviour to GravacaoDeRegistro; the separate type gives the table CasosBloco1 a suite
// of its own to be instantiated on. Rules that show in a single call belong in that table, while
// repetition and counting need several calls in one test and use the Bloco1 fixture.
class Bloco1Gravador : public GravacaoDeRegistro {};

TEST_P(Bloco1Gravador, GravaOuRecusaComOsErrosNaOrdem)
{
    // Runs once for each row of CasosBloco1 as a separate test, so one failing row does not hide
    // the others.
    confere(GetParam());
}

// Varies just the four dates, so any difference between the 1100 cases comes from them. The fixed
// values also exercise the formatters: "0912345678-9" must leave as 09123456789, while
// "BL-2009/0001" must keep its hyphen and slash.
int r1100(const char *dtDe, const char *dtRe, const char *dtChc, const char *dtAvb)
{
    return Registro1100("0", "0912345678-9", dtDe, "0", "091234567890", dtRe, "BL-2009/0001", dtChc, dtAvb, "01",
                        "249");
}

// Leaves the two optional documents to the caller. The three empty strings must still produce
// their empty fields, and the thousands point is dropped from the quantities: "1.500,000" is
// expected as 1500,000.
int r1320(const char *cnpj, const char *cpf)
{
    return Registro1320("1", "", "", "", cnpj, cpf, "1.500,000", "1.000,000", "0", "500,000");
}

// The parameters are the six checked fields, in the order of their error numbers: oper is -1, emit
// -2, modelo -3, situacao -4, dtDoc -5 and dtES -6. The remaining values are accepted as they
// stand, so they add no error of their own.
int r1500(const char *oper, const char *emit, const char *modelo, const char *situacao, const char *dtDoc,
          const char *dtES)
{
    return Registro1500(oper, emit, "P1", modelo, situacao, "U", "", "01", "123", dtDoc, dtES, "1.000,00", "0",
                        "1.000,00", "0", "0", "0", "1.000,00", "120,00", "0", "0", "", "6,50", "30,00");
}

// Exposes the two fields that can be refused: cfop reports as -1 and receita as -2. Keep the other
// arguments valid, or the cases that expect exact errors would fail for another reason.
int r1510(const char *cfop, const char *receita)
{
    return Registro1510("1", "EN1", "0101", "1000", "KWH", "1.000,00", "0", "000", cfop, "1.000,00", "12,00",
                        "120,00", "0", "0", "0", receita, "", "6,50", "30,00", "3.1.1");
}

// Each row holds a test name, the call, the expected line (nullptr when refused) and the expected
// errors in order. The call is wrapped in a lambda so that it runs inside the test and not while
// this static table is being built. An error number belongs to its check, not to its place in the
// list: with just the third date empty, 1100 reports -3 alone. Over-long codes are cut, not
// refused: "1234567" becomes 123456 in 1105. A CNPJ text without digits counts as blank, but
// 52998224726 is refused because its check digits should be 25.
const CasoGravacao CasosBloco1[] = {
    {"1001SemDados", [] { return Registro1001("1"); }, "|1001|1|", {}},
    {"1001IndicadorDois", [] { return Registro1001("2"); }, nullptr, {"-2   Indicador de movimento : 2|"}},
    // Exportação: os campos do 1100 pelo formatador numérico, menos o conhecimento de
    // embarque, que guarda letras e separadores
    {"1100DatasConvertidas", [] { return r1100("05/01/2009", "06/01/2009", "07/01/2009", "20/01/2009"); },
     "|1100|0|09123456789|05012009|0|091234567890|06012009|BL-2009/0001|07012009|20012009|01|249|", {}},
    {"1100SoATerceiraDataVazia", [] { return r1100("05/01/2009", "06/01/2009", "", "20/01/2009"); }, nullptr,
     {"-3   Data do conhecimento de embarque Inválida (DDMMAAAA) : |"_cp}},
    {"1100TodasAsDatasInvalidas", [] { return r1100("", "32/01/2009", "05012009", "x"); }, nullptr,
     {"-1   Data da declaração Inválida (DDMMAAAA) : |"_cp,
      "-2   Data do Registro de Exportação Inválida (DDMMAAAA) : |"_cp,
      "-3   Data do conhecimento de embarque Inválida (DDMMAAAA) : |"_cp,
      "-4   Data da averbação da Declaração de exportação Inválida (DDMMAAAA) : |"_cp}},
    {"1105NumeroCortadoEmSeis", [] { return Registro1105("55", "1", "1234567", "", "05/01/2009", "ITEM1"); },
     "|1105|55|1|123456||05012009|ITEM1|", {}},
    {"1105DataInvalida", [] { return Registro1105("55", "1", "1", "", "", "ITEM1"); }, nullptr,
     {"-1   Data da emissão da NF de exportação Inválida (DDMMAAAA) : |"_cp}},
    {"1110", [] { return Registro1110("F1", "01", "A", "77", "02/01/2009", "", "M-10", "5,000", "KG"); },
     "|1110|F1|01|A|77|02012009||10|5,000|KG|", {}},
    {"1110DataInvalida", [] { return Registro1110("F1", "01", "A", "77", "", "", "", "", ""); }, nullptr,
     {"-1   Data da emissão do documento fiscal recebido com fins específicos de exportação Inválida (DDMMAAAA) "_cp
      ": |"}},
    // Créditos de ICMS
    {"1200", [] { return Registro1200("SP000001", "100,00", "10,00", "0", "50,00", "60,00"); },
     "|1200|SP000001|100,00|10,00|0|50,00|60,00|", {}},
    {"1210DocumentoEhTexto", [] { return Registro1210("0", "DOC-A1", "50,00"); }, "|1210|0|DOC-A1|50,00|", {}},
    // Combustíveis
    {"1300", [] { return Registro1300("GAS", "31/01/2009", "1.000", "500", "1.500", "700", "800", "0", "0", "800"); },
     "|1300|GAS|31012009|1000|500|1500|700|800|0|0|800|", {}},
    {"1300DataInvalida", [] { return Registro1300("GAS", "31/02/2009", "", "", "", "", "", "", "", ""); }, nullptr,
     {"-1   Data do fechamento da movimentação Inválida (DDMMAAAA) : |"_cp}},
    {"1310TanquePeloFormatadorNumerico",
     [] { return Registro1310("T01", "1.000", "500", "1.500", "700", "800", "0", "0", "800"); },
     "|1310|01|1000|500|1500|700|800|0|0|800|", {}},
    {"1320SemCnpjNemCpf", [] { return r1320("", ""); }, "|1320|1||||||1500,000|1000,000|0|500,000|", {}},
    {"1320CnpjECpfValidos", [] { return r1320("11.222.333/0001-81", "529.982.247-25"); },
     "|1320|1||||11222333000181|52998224725|1500,000|1000,000|0|500,000|", {}},
    {"1320CpfComDigitoErrado", [] { return r1320("", "52998224726"); }, nullptr,
     {"-2   CPF Inválido :: 52998224726|"_cp}},
    {"1320CnpjSemDigitosNaoConferido", [] { return r1320("não tem"_cp, ""); },
     "|1320|1||||||1500,000|1000,000|0|500,000|", {}},
    {"1320CnpjECpfInvalidos", [] { return r1320("11222333000182", "123"); }, nullptr,
     {"-1   CNPJ Inválido :: 11222333000182|"_cp, "-2   CPF Inválido :: 123|"_cp}},
    {"1350", [] { return Registro1350("S123", "Fabricante", "M1", "1"); }, "|1350|S123|Fabricante|M1|1|", {}},
    {"1360", [] { return Registro1360("L-001", "10/01/2009"); }, "|1360|L-001|10012009|", {}},
    {"1360DataInvalida", [] { return Registro1360("L-001", ""); }, nullptr,
     {"-1   Data de aplicação do Lacre Inválida (DDMMAAAA) : |"_cp}},
    {"1370BicoCortadoEmTres", [] { return Registro1370("1234", "GAS", "2"); }, "|1370|123|GAS|2|", {}},
    // Valores agregados
    {"1400MunicipioDaTabela", [] { return Registro1400("ITEM1", "3550308", "1.000,00"); },
     "|1400|ITEM1|3550308|1000,00|", {}},
    {"1400MunicipioForaDaTabela", [] { return Registro1400("ITEM1", "1234567", "1"); }, nullptr,
     {"-1   Código do Município de origem : 1234567|"_cp}},
    // Energia elétrica interestadual
    {"1500EmitenteTerceirosOperacaoEntrada", [] { return r1500("0", "1", "06", "00", "05/01/2009", "06/01/2009"); },
     "|1500|0|1|P1|06|00|U||01|123|05012009|06012009|1000,00|0|1000,00|0|0|0|1000,00|120,00|0|0||6,50|30,00|", {}},
    {"1500SituacaoNove", [] { return r1500("0", "1", "06", "09", "05/01/2009", "06/01/2009"); }, nullptr,
     {"-4   Código da situação do documento fiscal, conforme a Tabela 4.1.2 : 09|"_cp}},
    {"1500TodosOsErrosNaOrdem", [] { return r1500("2", "3", "99", "9", "", "31/04/2009"); }, nullptr,
     {"-1   Indicador do tipo de operação : 2|"_cp, "-2   Indicador do emitente do documento fiscal: : 3|",
      "-3   Código do modelo do documento fiscal, conforme a Tabela 4.1.1 : 99|"_cp,
      "-4   Código da situação do documento fiscal, conforme a Tabela 4.1.2 : 9|"_cp,
      "-5   Data da emissão do documento fiscal Inválida (DDMMAAAA) : |"_cp,
      "-6   Data da entrada ou da saída Inválida (DDMMAAAA) : |"_cp}},
    {"1510", [] { return r1510("6102", "0"); },
     "|1510|1|EN1|0101|1000|KWH|1000,00|0|000|6102|1000,00|12,00|120,00|0|0|0|0||6,50|30,00|3.1.1|", {}},
    {"1510ReceitaDois", [] { return r1510("6102", "2"); }, nullptr, {"-2   Indicador do tipo de receita: 2|"}},
    {"1510CfopEReceitaInvalidos", [] { return r1510("5999", "x"); }, nullptr,
     {"-1   Numero de CFOP inválido: 5999|"_cp, "-2   Indicador do tipo de receita: x|"}},
    {"1600", [] { return Registro1600("ADM1", "1.500,00", "700,00"); }, "|1600|ADM1|1500,00|700,00|", {}},
};

// GoogleTest builds the test name from this text, which must be unique and hold just letters,
// digits and underscores. The "R" keeps the name from starting with a digit: "1001SemDados"
// becomes R1001SemDados.
INSTANTIATE_TEST_SUITE_P(Bloco1, Bloco1Gravador, ::testing::ValuesIn(CasosBloco1),
                         [](const auto &info) { return "R" + std::string(info.param.nome); });

class Bloco1 : public AmbienteSped {};

// The closing record counts itself, so the smallest block has two lines: 1001 and 1990.
TEST_F(Bloco1, BlocoSemDadosContaDuasLinhas)
{
    EXPECT_EQ(Registro1001("1"), 0);
    EXPECT_EQ(Registro1990(), 0);
    EXPECT_EQ(linhasSped(), (std::vector<std::string>{"|1001|1|", "|1990|2|"}));
}

// A second call is refused even when its argument is valid, and it must leave the file untouched.
// The final count shows this: 1001, 1600 and 1990 make 3, with nothing added by the repeated
// opening.
TEST_F(Bloco1, AberturaEEncerramentoSaoUnicos)
{
    EXPECT_EQ(Registro1001("0"), 0);
    EXPECT_EQ(Registro1001("0"), -1);
    EXPECT_NE(erro().find("\t  -1   Só deve haver 1(um) Registro1001 no arquivo do SPED : Função Registro1001 "_cp
                          "chamada mais de 1(uma) vez\r\n"),
              std::string::npos);
    EXPECT_EQ(Registro1600("ADM1", "1", "1"), 0);
    EXPECT_EQ(Registro1990(), 0);
    // The repeated closing is tried after a successful one, so the -1 can come from the repetition
    // alone.
    EXPECT_EQ(Registro1990(), -1);
    EXPECT_NE(erro().find("\t  -1   Só deve haver 1(um) Registro1990 no arquivo do SPED : Função Registro1990 "_cp
                          "chamada mais de 1(uma) vez\r\n"),
              std::string::npos);
    EXPECT_EQ(linhasSped(), (std::vector<std::string>{"|1001|0|", "|1600|ADM1|1|1|", "|1990|3|"}));
}

// Mixes accepted, refused and foreign records before closing. Of the six calls ahead of the
// closing, 1001, 1350 and 1370 count; with 1990 itself that gives 4.
TEST_F(Bloco1, EncerramentoNaoContaRecusadosNemOutrosBlocos)
{
    // Written first so that the file already has a line from another block; a count over the whole
    // file would give 5.
    EXPECT_EQ(RegistroH001("1"), 0);
    EXPECT_EQ(Registro1001("0"), 0);
    EXPECT_EQ(Registro1350("S1", "F", "M", "0"), 0);
    // Refused for its empty date. A refused record writes no line and so must not reach the total.
    EXPECT_EQ(Registro1360("L1", ""), -1);
    EXPECT_EQ(Registro1370("1", "GAS", "1"), 0);
    // Refused because municipality 1234567 is not in the table, which covers a second kind of
    // refusal.
    EXPECT_EQ(Registro1400("ITEM1", "1234567", "1"), -1);
    EXPECT_EQ(Registro1990(), 0);
    EXPECT_EQ(linhasSped().back(), "|1990|4|");
}

// The trace shows the value received and the value after formatting, here "2 -> 2", even though
// the record is refused. The expected text has a single tab after the label, so padding added
// there would break the match.
TEST_F(Bloco1, RastroDoEncerramentoSemPreenchimento)
{
    EXPECT_EQ(Registro1001("2"), -1);
    EXPECT_NE(erro().find("\r\n REGISTRO 1001\r\n\tIndicador de movimento:\t2 -> 2|\r\n"), std::string::npos)
        << erro();
}

// Returning false from abreExecucao keeps the fixture from opening an execution, so the writers
// are called without one.
class Bloco1SemExecucao : public AmbienteSped {
protected:
    bool abreExecucao() const override { return false; }
};

TEST_F(Bloco1SemExecucao, RecusaSemGravarNada)
{
    EXPECT_EQ(Registro1001("0"), -1);
    // These are the same arguments that the table accepts for 1500, so the refusal cannot come
    // from a field check.
    EXPECT_EQ(r1500("0", "1", "06", "00", "05/01/2009", "06/01/2009"), -1);
    EXPECT_EQ(Registro1990(), -1);
    // Refusal has to come before the file is opened: not even an empty SPED.txt may be left
    // behind.
    EXPECT_FALSE(existe("SPED.txt"));
}

} // namespace
} // namespace sped::teste
