// Gravadores da abertura do bloco C e da nota fiscal com seus complementos: linhas
// gravadas, datas convertidas, verificações com suas mensagens na ordem, ocorrência
// única do C001 e campos alfanuméricos que não perdem as letras.
#include "sped/src/execucao.h"
#include "sped/src/literal1252.h"
#include "sped/tests/ambiente_sped.h"

#include <functional>

namespace sped::teste {
namespace {

// A table drives most of the checks: an entry holds a name, a call to a writer, the line it should
// add and the messages it should leave, and the parameterised test passes it on to confere.
// Invoice cases start from one accepted set of values in NotaC100 and change a few of them through
// C100. What depends on several calls in a row, such as a repeated C001 or two notes with a C140
// after each, is tested separately under BlocoCAbertura. BlocoCSemExecucao covers calls made with
// no execution started.
class BlocoCDocumentos : public GravacaoDeRegistro {};

TEST_P(BlocoCDocumentos, GravaOuRecusaComOsErrosNaOrdem)
{
    confere(GetParam());
}

// Defaults form an invoice that RegistroC100 accepts, so a test changes just the field it is
// about. The members are plain pointers that own nothing: assign literals or nullptr, because text
// local to the altering function would be gone by the time grava reads it.
struct NotaC100 {
    const char *indOper = "0", *indEmit = "1", *codPart = "FORN01", *codMod = "55", *codSit = "00", *ser = "1";
    const char *numDoc = "123", *chave = "35090111222333000181550010000001231000001234";
    // Dates and amounts are given as a caller would type them, and the expected lines show the
    // conversion: "05/01/2009" becomes 05012009 and "1.000,00" becomes 1000,00.
    const char *dtDoc = "05/01/2009", *dtES = "06/01/2009", *vlDoc = "1.000,00", *indPgto = "0", *vlDesc = "0";
    const char *vlAbat = "", *vlMerc = "1000,00", *indFrt = "1", *vlFrt = "0", *vlSeg = "0", *vlOut = "0";
    const char *vlBc = "1000,00", *vlIcms = "180,00";

    int grava() const
    {
        // The argument order is the field order of the line. All parameters are text, so two
        // swapped arguments would still compile and show up just as a wrong line. The seven
        // trailing empty strings give the run of eight separators after 180,00.
        return RegistroC100(indOper, indEmit, codPart, codMod, codSit, ser, numDoc, chave, dtDoc, dtES, vlDoc, indPgto,
                            vlDesc, vlAbat, vlMerc, indFrt, vlFrt, vlSeg, vlOut, vlBc, vlIcms, "", "", "", "", "", "",
                            "");
    }
};

// Returns a call to be run later, not a result. The note is built inside the lambda, so a run
// starts from fresh defaults and no change leaks into another case. The alteration is captured by
// value because the parameter is gone once this function returns.
std::function<int()> C100(std::function<void(NotaC100 &)> altera)
{
    return [altera] {
        NotaC100 nota;
        altera(nota);
        return nota.grava();
    };
}

// An empty expected line goes with a refusal, and an empty message list with a written record. The
// number opening a message identifies the check, not its position in the report: with just the
// entry date missing, C100 reports -2 and no -1. Date messages end in an empty value even when
// text was passed, as with "05012009", which lacks the slashes.
const CasoGravacao CasosBlocoCDocumentos[] = {
    {"C001ComMovimento", [] { return RegistroC001("0"); }, "|C001|0|", {}},
    {"C001IndicadorInvalido", [] { return RegistroC001("2"); }, "", {"-2   Indicador de movimento : 2|"}},
    {"C100DatasConvertidas", C100([](NotaC100 &) {}),
     "|C100|0|1|FORN01|55|00|1|123|35090111222333000181550010000001231000001234|05012009|06012009|1000,00|0|0||"
     "1000,00|1|0|0|0|1000,00|180,00||||||||",
     {}},
    {"C100SemDataDeEntradaRecusaSoComErro2", C100([](NotaC100 &n) { n.dtES = ""; }), "",
     {"-2   Data da entrada ou da saída Inválida (DDMMAAAA) : |"_cp}},
    {"C100DataJaEmDDMMAAAAFicaVazia", C100([](NotaC100 &n) { n.dtDoc = "05012009"; }), "",
     {"-1   Data da emissão do documento fiscal Inválida (DDMMAAAA) : |"_cp}},
    {"C100EmitenteInvalido", C100([](NotaC100 &n) { n.indEmit = "2"; }), "",
     {"-3   Indicador do emitente do documento fiscal : 2|"}},
    {"C100TodosOsErrosNaOrdem",
     C100([](NotaC100 &n) {
         // Three kinds of bad input at once: a letter as indicator, a day February does not have,
         // and a null pointer. The messages follow the check numbers 1, 2, 3, not the order of
         // these assignments, and the null date is reported like an empty one.
         n.indEmit = "x";
         n.dtDoc = "31/02/2009";
         n.dtES = nullptr;
     }),
     "",
     {"-1   Data da emissão do documento fiscal Inválida (DDMMAAAA) : |"_cp,
      "-2   Data da entrada ou da saída Inválida (DDMMAAAA) : |"_cp, "-3   Indicador do emitente do documento fiscal : x|"}},
    {"C100SemVerificacaoDeOperacaoModeloESituacao",
     C100([](NotaC100 &n) {
         // These three values reach the line untouched, which fixes that RegistroC100 does not
         // validate them. Adding such a check to the writer would make this case fail.
         n.indOper = "9";
         n.codMod = "ZZ";
         n.codSit = "99";
     }),
     "|C100|9|1|FORN01|ZZ|99|1|123|35090111222333000181550010000001231000001234|05012009|06012009|1000,00|0|0||"
     "1000,00|1|0|0|0|1000,00|180,00||||||||",
     {}},
    {"C110", [] { return RegistroC110("000001", "Texto da informação"_cp); }, "|C110|000001|Texto da informação|"_cp, {}},
    {"C111", [] { return RegistroC111("PROC123", "3"); }, "|C111|PROC123|3|", {}},
    {"C111OrigemInvalida", [] { return RegistroC111("PROC123", "4"); }, "",
     {"-1   IIndicador de origem inválido: 4|"_cp}},
    {"C112", [] { return RegistroC112("0", "SP", "123", "AUT-9", "1.500,00", "10/02/2009", "09/02/2009"); },
     "|C112|0|SP|123|AUT-9|1500,00|10022009|09022009|", {}},
    {"C112ErrosComecamEm2", [] { return RegistroC112("0", "XX", "123", "", "1", "", "32/01/2009"); }, "",
     {"-2   Unidade da Federação Inválida : XX|"_cp,
      "-3   Data de vencimento do documento de arrecadação Inválida (DDMMAAAA) : |"_cp,
      "-4   Data de pagamento do documento de arrecadação Inválida (DDMMAAAA) : |"_cp}},
    {"C113", [] { return RegistroC113("0", "1", "FORN01", "55", "1", "", "99", "15/12/2008"); },
     "|C113|0|1|FORN01|55|1||99|15122008|", {}},
    {"C113DiaQueOMesNaoTem", [] { return RegistroC113("0", "1", "FORN01", "55", "1", "", "99", "31/02/2009"); }, "",
     {"-1   Data da emissão do documento fiscal referenciado Inválida (DDMMAAAA) : |"_cp}},
    {"C114", [] { return RegistroC114("2D", "BE0101", "1", "4567", "10/01/2009"); },
     "|C114|2D|BE0101|1|4567|10012009|", {}},
    {"C114ModeloEDataInvalidos", [] { return RegistroC114("99", "BE0101", "1", "4567", ""); }, "",
     {"-1   Codigo do domodelo do documento fiscal 4.1.1 inválido: 99|"_cp,
      "-2   Data da emissão do cupom fiscal Inválida (DDMMAAAA) : |"_cp}},
    {"C115", [] {
         // The first CNPJ has punctuation and the second does not, yet both come out as
         // 11222333000181. The empty CPF fields keep their separators, so the later fields stay in
         // place.
         return RegistroC115("0", "11.222.333/0001-81", "111", "", "3550308", "11222333000181", "222", "", "3304557");
     },
     "|C115|0|11222333000181|111||3550308|11222333000181|222||3304557|", {}},
    // Locais de pessoa física: só o CPF, com o CNPJ vazio.
    {"C115LocaisSoPorCpf", [] {
         return RegistroC115("0", "", "", "529.982.247-25", "3550308", "", "", "52998224725", "3304557");
     },
     "|C115|0|||52998224725|3550308|||52998224725|3304557|", {}},
    {"C115LocaisComCpfInvalido", [] {
         // The valid number ends in 25, and here the endings are 26 and 20, so the check digits
         // fail. With the CNPJ empty, the CPF is reported under the number its location also uses
         // for the CNPJ: -1 for collection and -4 for delivery. The two wordings differ.
         return RegistroC115("0", "", "", "52998224726", "3550308", "", "", "52998224720", "3304557");
     },
     "", {"-1   CPF Inválido : 52998224726|"_cp, "-4   CNPJ ou CPF Inválido : 52998224720|"_cp}},
    {"C115SemCnpjNemCpfRecusaOCnpjVazio", [] {
         // With neither document given for the first location, the complaint falls on the CNPJ,
         // with an empty value. The second location has a valid CNPJ and adds no message.
         return RegistroC115("0", "", "", "", "3550308", "11222333000181", "", "", "3304557");
     },
     "", {"-1   CNPJ Inválido : |"_cp}},
    {"C115ErrosNaOrdem1_3_4_6_7", [] { return RegistroC115("7", "1", "", "", "1", "2", "", "", "2"); }, "",
     {"-1   CNPJ Inválido : 1|"_cp, "-3   Código do Município do local de coleta Inválido : 1|"_cp,
      "-4   CNPJ ou CPF Inválido : 2|"_cp, "-6   Código do Município do local de entrega Inválido : 2|"_cp,
      "-7   Indicador do tipo de transporte da carga coletada : 7|"}},
    {"C120", [] { return RegistroC120("0", "DI 0912345", "10,00", "46,00"); }, "|C120|0|DI 0912345|10,00|46,00|",
     {}},
    {"C130", [] { return RegistroC130("1", "2", "3", "4", "5", "6", "7"); }, "|C130|1|2|3|4|5|6|7|", {}},
    {"C140", [] { return RegistroC140("0", "00", "Duplicata", "DUP-1", "2", "1.000,00"); },
     "|C140|0|00|Duplicata|DUP-1|2|1000,00|", {}},
    {"C140TituloDeCredito99SemSeparador", [] { return RegistroC140("1", "99", "Outros", "X", "1", "10"); },
     "|C140|1|99|Outros|X|1|10|", {}},
    {"C140IndicadoresInvalidos", [] { return RegistroC140("2", "04", "", "", "1", "10"); }, "",
     {"-2   Indicador do emitente do título Inválido : 2|"_cp, "-3   Indicador do tipo de título de crédito : 04|"_cp}},
    {"C141", [] { return RegistroC141("1", "05/02/2009", "500,00"); }, "|C141|1|05022009|500,00|", {}},
    {"C141SemVencimento", [] { return RegistroC141("1", "", "500,00"); }, "",
     {"-1   Data de vencimento da parcela Inválida (DDMMAAAA) : |"_cp}},
    // Placa e participante guardam as letras: são códigos, não valores.
    {"C160PlacaComLetras", [] { return RegistroC160("TRANSP01", "ABC1234", "10", "500,5", "480", "sp"); },
     "|C160|TRANSP01|ABC1234|10|500,5|480|sp|", {}},
    {"C160UfDaPlacaInvalida", [] { return RegistroC160("TRANSP01", "ABC1234", "10", "500,5", "480", ""); }, "",
     {"-1   Sigla da UF da placa do veículo incorreta : |"_cp}},
    {"C165", [] {
         // Plate, authorisation and seal codes keep their letters and hyphen, while the CPF is
         // reduced to its eleven digits.
         return RegistroC165("TRANSP01", "ABC1234", "AUT77B", "PF-12", "143000", "20,5", "1", "1000", "990",
                             "José da Silva"_cp, "529.982.247-25", "PR");
     },
     "|C165|TRANSP01|ABC1234|AUT77B|PF-12|143000|20,5|1|1000|990|José da Silva|52998224725|PR|"_cp, {}},
    {"C165SemCpfDoMotorista", [] {
         // The driver's CPF is mandatory here, unlike the seven other fields left empty, which
         // raise no message.
         return RegistroC165("TRANSP01", "ABC1234", "", "", "", "", "", "", "", "José"_cp, "", "PR");
     },
     "", {"-1   CPF do motorista incorreto : |"}},
    {"C165CpfEUfInvalidos", [] {
         // A bad CPF does not stop the UF check, so both are reported. The UF message has the same
         // words as in C160 but number -2 instead of -1, so message numbers cannot be carried over
         // between records.
         return RegistroC165("TRANSP01", "ABC1234", "", "", "", "", "", "", "", "José"_cp, "52998224726", "XX");
     },
     "", {"-1   CPF do motorista incorreto : 52998224726|", "-2   Sigla da UF da placa do veículo incorreta : XX|"_cp}},
};

// The name of the case becomes the end of the test name. GoogleTest accepts just letters, digits
// and underscores there, and the names must be unique within the table.
INSTANTIATE_TEST_SUITE_P(BlocoC, BlocoCDocumentos, ::testing::ValuesIn(CasosBlocoCDocumentos),
                         [](const auto &info) { return std::string(info.param.nome); });

class BlocoCAbertura : public AmbienteSped {};

TEST_F(BlocoCAbertura, SegundoC001Recusado)
{
    EXPECT_EQ(RegistroC001("0"), 0);
    // The value "1" is valid by itself, so this refusal comes from the repetition alone. The next
    // call breaks both rules and gets both messages, which shows that the uniqueness check does
    // not cut the indicator check short. That makes three messages for two refused calls.
    EXPECT_EQ(RegistroC001("1"), -1);
    EXPECT_EQ(RegistroC001("2"), -1);
    EXPECT_EQ(linhasSped(), std::vector<std::string>{"|C001|0|"});
    const std::string unico =
        "-1   Só deve haver 1(um) RegistroC001 no arquivo do SPED : Função RegistroC001 chamada mais de 1(uma) vez"_cp;
    EXPECT_EQ(ErrosDoRelato(erro()),
              (std::vector<std::string>{unico, unico, "-2   Indicador de movimento : 2|"}));
}

TEST_F(BlocoCAbertura, RastroTemCabecalhoComBrancoERotulosPreenchidos)
{
    NotaC100 nota;
    // The invalid issuer forces a refusal, which brings the trace into the report. The field
    // examined below is a different, valid one, because the trace also lists fields that passed.
    nota.indEmit = "2";
    EXPECT_EQ(nota.grava(), -1);
    const std::string relato = erro();
    // The label has 30 characters and 51 blanks follow, which fills 81 columns before the tab.
    // After it come the value received, the value kept and a separator.
    EXPECT_NE(relato.find("\r\n REGISTRO C100\r\n\tIndicador do tipo de operação:"_cp + std::string(51, ' ') + "\t0 -> 0|\r\n"),
              std::string::npos)
        << relato;
}

TEST_F(BlocoCAbertura, SerieLongaCortadaComObservacaoEGravada)
{
    NotaC100 nota;
    // The limit is three characters, so "1234" is written as 123 and the call still returns 0.
    nota.ser = "1234";
    EXPECT_EQ(nota.grava(), 0);
    ASSERT_EQ(linhasSped().size(), 1u);
    // The prefix is exactly 27 characters long and ends at the separator after the shortened
    // series, so a fourth digit would break the comparison.
    EXPECT_EQ(linhasSped()[0].substr(0, 27), "|C100|0|1|FORN01|55|00|123|");
    // The label fills the same 81 columns here: 25 characters plus 56 blanks.
    EXPECT_NE(erro().find("Série do documento fiscal"_cp + std::string(56, ' ')
                          + "\tQuantidade de caracteres maior que o permitido - Permitido: 3; Passados: 4"),
              std::string::npos)
        << erro();
    const SlotRegistro &slot = Execucao::instancia().tabela()[Execucao::instancia().tabela().IndiceRegistro("C100")];
    // A shortened field counts twice in the slot, once as a written record and once as an
    // observation. Neither excludes the other.
    EXPECT_EQ(slot.OK, 1);
    EXPECT_EQ(slot.OBS, 1);
}

TEST_F(BlocoCAbertura, CadaNotaTemSuaFatura)
{
    // Unlike C001, C140 may occur again in the file. Two notes with one C140 after each give four
    // lines.
    EXPECT_EQ(NotaC100{}.grava(), 0);
    EXPECT_EQ(RegistroC140("0", "00", "", "1", "1", "10"), 0);
    EXPECT_EQ(NotaC100{}.grava(), 0);
    EXPECT_EQ(RegistroC140("0", "00", "", "2", "1", "20"), 0);
    EXPECT_EQ(linhasSped().size(), 4u);
}

class BlocoCSemExecucao : public AmbienteSped {
protected:
    // Returning false keeps the fixture from starting an execution, the state that the test below
    // needs.
    bool abreExecucao() const override { return false; }
};

TEST_F(BlocoCSemExecucao, RecusaComAMensagemDeInicio)
{
    EXPECT_EQ(RegistroC001("0"), -1);
    // The note itself is valid, so the missing start is the sole reason for refusal. The message
    // arrives once per call in m_mensagens, and no SPED.txt is created.
    EXPECT_EQ(NotaC100{}.grava(), -1);
    EXPECT_EQ(m_mensagens, (std::vector<std::string>(2, "-0   Função Inicia_SPED não chamada"_cp)));
    EXPECT_FALSE(existe("SPED.txt"));
}

} // namespace
} // namespace sped::teste
