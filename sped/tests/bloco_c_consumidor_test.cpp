// Gravadores das vendas a consumidor e dos equipamentos emissores de cupom fiscal:
// datas convertidas ou gravadas como recebidas (C460), CNPJ ou CPF opcional do
// destinatário, CFOP conferido só onde o registro confere, série com letras.
#include "sped/src/literal1252.h"
#include "sped/tests/ambiente_sped.h"

#include <functional>

namespace sped::teste {
namespace {

// Takes all its checking from GravacaoDeRegistro; the separate type lets the rows of Casos run
// under their own suite name. Every case here is a single call, so there is no fixture for
// sequences of records.
class BlocoCConsumidor : public GravacaoDeRegistro {};

TEST_P(BlocoCConsumidor, GravaOuRecusaComOsErrosNaOrdem)
{
    // Each row is run as its own test, so the result of one record does not depend on the rows
    // before it in the table.
    confere(GetParam());
}

// Exposes the three fields whose treatment varies: a series that may have letters, a date that is
// required and a recipient that may be blank. The other values stay fixed, with the second and
// last fields empty to show that their bars are still written.
int NotaC350(const char *serie, const char *data, const char *destinatario)
{
    return RegistroC350(serie, "", "123", data, destinatario, "100", "100", "0", "0", "0", "");
}

// Refused rows carry an empty expected line and list their errors. In C350 the recipient is
// checked before the date, so two failures come out as -1 and then -2. It accepts 11 digits as CPF
// or 14 as CNPJ; 12345678901 fails because its check digits should be 09. CFOP 9999 passes in C320
// but is refused in C390 and C490. C460 strips separators without checking or reordering the date:
// "2009-01-05" leaves as 20090105, while C300, C350 and C405 refuse an empty date.
const CasoGravacao Casos[] = {
    {"C300", [] { return RegistroC300("02", "D1", "", "1", "50", "05/01/2009", "1.500,00", "0", "0", "1.1.01"); },
     "|C300|02|D1||1|50|05012009|1500,00|0|0|1.1.01|", {}},
    {"C300SemData", [] { return RegistroC300("02", "D1", "", "1", "50", "", "1", "0", "0", ""); }, "",
     {"-1   Data Inválida (DDMMAAAA) :: |"_cp}},
    {"C310", [] { return RegistroC310("000051"); }, "|C310|000051|", {}},
    {"C320NaoConfereCfop", [] { return RegistroC320("000", "9999", "18,00", "100", "100", "18", "0", "OB1"); },
     "|C320|000|9999|18,00|100|100|18|0|OB1|", {}},
    {"C321", [] { return RegistroC321("ITEM1", "10", "UN", "100", "0", "100", "18", "1", "2"); },
     "|C321|ITEM1|10|UN|100|0|100|18|1|2|", {}},
    {"C350SemDestinatario", [] { return NotaC350("1", "05/01/2009", ""); }, "|C350|1||123|05012009||100|100|0|0|0||",
     {}},
    {"C350ComCpf", [] { return NotaC350("1", "05/01/2009", "529.982.247-25"); },
     "|C350|1||123|05012009|52998224725|100|100|0|0|0||", {}},
    {"C350ComCnpj", [] { return NotaC350("1", "05/01/2009", "11222333000181"); },
     "|C350|1||123|05012009|11222333000181|100|100|0|0|0||", {}},
    {"C350DestinatarioInvalido", [] { return NotaC350("1", "05/01/2009", "12345678901"); }, "",
     {"-1   CNPJ ou CPF Inválido : 12345678901|"_cp}},
    {"C350DuasFalhasNaOrdem", [] { return NotaC350("1", "", "12345678901"); }, "",
     {"-1   CNPJ ou CPF Inválido : 12345678901|"_cp,
      "-2   Data da emissão do documento fiscal Inválida (DDMMAAAA) : |"_cp}},
    {"C350SerieComLetraNaoSePerde", [] { return NotaC350("D", "05/01/2009", ""); },
     "|C350|D||123|05012009||100|100|0|0|0||", {}},
    {"C370", [] { return RegistroC370("1", "ITEM1", "2", "UN", "10", "0"); }, "|C370|1|ITEM1|2|UN|10|0|", {}},
    {"C390", [] { return RegistroC390("000", "5102", "18", "100", "100", "18", "0", ""); },
     "|C390|000|5102|18|100|100|18|0||", {}},
    {"C390CfopForaDoArquivo", [] { return RegistroC390("000", "9999", "18", "100", "100", "18", "0", ""); }, "",
     {"-1   Numero de CFOP inválido: 9999|"_cp}},
    {"C400", [] { return RegistroC400("2D", "MP-2100 TH FI", "BE0101", "001"); },
     "|C400|2D|MP-2100 TH FI|BE0101|001|", {}},
    {"C405TemQuatroCampos", [] { return RegistroC405("05/01/2009", "1", "123", "4567"); },
     "|C405|05012009|1|123|4567|", {}},
    {"C405SemData", [] { return RegistroC405("", "1", "123", "4567"); }, "", {"-1   Data Inválida (DDMMAAAA) :: |"_cp}},
    {"C410", [] { return RegistroC410("1,65", "7,60"); }, "|C410|1,65|7,60|", {}},
    {"C420", [] { return RegistroC420("T18,00", "1000", "1", ""); }, "|C420|T18,00|1000|1||", {}},
    {"C425", [] { return RegistroC425("ITEM1", "10", "UN", "100", "100", "18"); }, "|C425|ITEM1|10|UN|100|100|18|",
     {}},
    {"C460DataComBarrasPerdeAsBarras",
     [] { return RegistroC460("2D", "00", "4567", "05/01/2009", "100", "1", "2", "529.982.247-25", "José"_cp); },
     "|C460|2D|00|4567|05012009|100|1|2|52998224725|José|"_cp, {}},
    {"C460DataEmOutraOrdemGravadaComoVeio",
     [] { return RegistroC460("2D", "00", "4567", "2009-01-05", "100", "1", "2", "", ""); },
     "|C460|2D|00|4567|20090105|100|1|2|||", {}},
    {"C470", [] { return RegistroC470("ITEM1", "2", "0", "UN", "20", "000", "5102", "18", "0,1", "0,5"); },
     "|C470|ITEM1|2|0|UN|20|000|5102|18|0,1|0,5|", {}},
    {"C490", [] { return RegistroC490("000", "5102", "18", "100", "100", "18", ""); }, "|C490|000|5102|18|100|100|18||",
     {}},
    {"C490CfopForaDoArquivo", [] { return RegistroC490("000", "9999", "18", "100", "100", "18", ""); }, "",
     {"-1   Numero de CFOP inválido: 9999|"_cp}},
    {"C495",
     [] {
         // These values have no thousands point or other separator, so the fields must leave
         // exactly as given and in the order of the arguments.
         return RegistroC495("18", "ITEM1", "10", "0", "UN", "100", "0", "0", "0", "100", "18", "0", "0", "0");
     },
     "|C495|18|ITEM1|10|0|UN|100|0|0|0|100|18|0|0|0|", {}},
};

// The case names already begin with a letter, so they serve as test names without a prefix. They
// must stay unique and free of spaces and punctuation, because GoogleTest rejects other names when
// it registers the tests.
INSTANTIATE_TEST_SUITE_P(BlocoC, BlocoCConsumidor, ::testing::ValuesIn(Casos),
                         [](const auto &info) { return std::string(info.param.nome); });

} // namespace
} // namespace sped::teste
