// Gravadores do bloco D de serviços de comunicação e o encerramento do bloco:
// linhas gravadas, recusas com as mensagens na ordem das verificações, a contagem
// do D990 e sua ocorrência única, e a quebra de sequência depois do D990.
#include "sped/src/literal1252.h"
#include "sped/src/registro.h"
#include "sped/tests/ambiente_sped.h"

#include <functional>

namespace sped::teste {
namespace {

// D500 e D600 válidos; cada caso muda só o que testa.
struct DadosD500 {
    // Values are written as a caller would type them, with slashes in the dates and a comma before
    // the cents; D500Valido expects 10/01/2009 as 10012009. Plain pointers let a case pass nullptr
    // as well as an empty string.
    const char *operacao = "0", *emitente = "1", *participante = "TELE01", *modelo = "22", *situacao = "00";
    const char *serie = "U", *subserie = "", *numero = "98765", *emissao = "10/01/2009", *entrada = "12/01/2009";
    const char *valor = "250,00", *desconto = "0", *servico = "250,00", *naoTributados = "0", *terceiros = "0";
    const char *despesas = "0", *base = "250,00", *icms = "62,50", *informacao = "", *pis = "1,63", *cofins = "7,50";
    const char *conta = "4.1.07";

    int grava() const
    {
        // The arguments follow the order of the written line. The fields share one type, so the
        // compiler cannot notice two of them swapped; keep this list in step with RegistroD500.
        return RegistroD500(operacao, emitente, participante, modelo, situacao, serie, subserie, numero, emissao,
                            entrada, valor, desconto, servico, naoTributados, terceiros, despesas, base, icms,
                            informacao, pis, cofins, conta);
    }
};

struct DadosD600 {
    // The total below has a thousands point (35.000,00) and the base has none (35000,00).
    // D600Valido expects both as 35000,00, so the valid case also covers the removal of the point.
    const char *modelo = "21", *municipio = "3550308", *serie = "A", *subserie = "", *consumo = "01";
    const char *quantidade = "350", *data = "31/01/2009", *valor = "35.000,00", *descontos = "0";
    const char *servicos = "35000,00", *naoTributados = "0", *terceiros = "0", *despesas = "0";
    const char *base = "35000,00", *icms = "8750,00", *pis = "227,50", *cofins = "1050,00";

    int grava() const
    {
        return RegistroD600(modelo, municipio, serie, subserie, consumo, quantidade, data, valor, descontos, servicos,
                            naoTributados, terceiros, despesas, base, icms, pis, cofins);
    }
};

// Leaves open the service type and the two dates, the arguments the D530 cases spoil. The fixed
// 3333-4444 is expected as 33334444, so the hyphen has to stay for that conversion to be
// exercised.
int gravaD530(const char *servico, const char *inicio, const char *fim)
{
    return RegistroD530(servico, inicio, fim, "012009", "11", "3333-4444");
}

// Leaves open the two arguments whose refusal the D610 cases test. The CFOP is checked first (-1)
// and the classification second (-2), the reverse of the parameter order here.
int gravaD610(const char *classificacao, const char *cfop)
{
    return RegistroD610(classificacao, "ASSIN01", "350", "UN", "35000,00", "0", "000", cfop, "25,00", "35000,00",
                        "8750,00", "0", "0", "0", "227,50", "1050,00", "4.1.07");
}

// The dates are free so that a case can show them validated one by one: 31/01/2009 to 01/01/2009
// is written although the start falls after the end.
int gravaD695(const char *modelo, const char *inicio, const char *fim)
{
    return RegistroD695(modelo, "A", "1", "350", inicio, fim, "SP_A_N_200901", "0123456789ABCDEF0123456789ABCDEF");
}

// Adds nothing to its base; the separate type gives these cases a suite of their own, because
// googletest ties the instantiation below to the fixture name.
class BlocoDComunicacao : public GravacaoDeRegistro {};

TEST_P(BlocoDComunicacao, GravaOuRecusaComAsMensagensNaOrdem)
{
    confere(GetParam());
}

// An entry holds the test name, the call, the expected line and the expected messages. A written
// record has a line and an empty list; a refused one has nullptr and its messages in the order of
// the checks. The number in a message belongs to the check and not to its place in the list: D530
// gives -1, -3 and -4. Where a message spans two literals, the _cp on the first applies to the
// joined text.
const CasoGravacao CasosBlocoDComunicacao[] = {
    {"D500Valido", [] { return DadosD500{}.grava(); },
     "|D500|0|1|TELE01|22|00|U||98765|10012009|12012009|250,00|0|250,00|0|0|0|250,00|62,50||1,63|7,50|4.1.07|", {}},
    {"D500SegundaDataVaziaSoErro4",
     [] {
         DadosD500 d;
         // The issue date stays valid, so check -3 is silent, and the message for this date keeps
         // the number -4 although it stands alone.
         d.entrada = "";
         return d.grava();
     },
     nullptr, {"-4   Data da entrada ou da saída Inválida (DDMMAAAA) : |"_cp}},
    {"D500TodasAsVerificacoesNaOrdem",
     [] {
         DadosD500 d;
         d.operacao = "2";
         d.emitente = "x";
         // 2009 is not a leap year, so this day does not exist. The conversion leaves the date
         // empty, which is why message -3 ends without showing 29/02/2009.
         d.emissao = "29/02/2009";
         // A null pointer has to behave as an empty date: the message is the same one that ""
         // gives in the case above.
         d.entrada = nullptr;
         return d.grava();
     },
     nullptr,
     {"-1   Indicador do tipo de operação : 2|"_cp, "-2   Indicador do emitente do documento fiscal : x|",
      "-3   Data da emissão do documento fiscal Inválida (DDMMAAAA) : |"_cp,
      "-4   Data da entrada ou da saída Inválida (DDMMAAAA) : |"_cp}},

    {"D510ClassificacaoNaoConferida",
     [] {
         return RegistroD510("1", "ASSIN01", "9999", "1", "UN", "100,00", "0", "000", "5102", "100,00", "25,00",
                             "25,00", "0", "0", "7", "", "0,65", "3,00", "4.1.07");
     },
     "|D510|1|ASSIN01|9999|1|UN|100,00|0|000|5102|100,00|25,00|25,00|0|0|7||0,65|3,00|4.1.07|", {}},
    {"D510CfopForaDoArquivo",
     [] {
         // The empty amounts add no messages, so the CFOP is the single reason for the refusal.
         return RegistroD510("1", "ASSIN01", "0101", "1", "UN", "100,00", "0", "000", "9999", "", "", "", "", "",
                             "0", "", "", "", "");
     },
     nullptr, {"-1   Numero de CFOP inválido: 9999|"_cp}},

    {"D530Valido", [] { return gravaD530("0", "01/01/2009", "31/01/2009"); },
     "|D530|0|01012009|31012009|012009|11|33334444|", {}},
    {"D530VerificacoesSemONumero2", [] { return gravaD530("5", "", "31/13/2009"); }, nullptr,
     {"-1   Indicador do tipo de serviço prestado : 5|"_cp, "-3   Data Inicial Inválida (DDMMAAAA) : |"_cp,
      "-4   Data Final Inválida (DDMMAAAA) : |"_cp}},

    {"D590CfopDoArquivo",
     [] { return RegistroD590("000", "5102", "25,00", "100,00", "100,00", "25,00", "0", "0", "0", "OBS1"); },
     "|D590|000|5102|25,00|100,00|100,00|25,00|0|0|0|OBS1|", {}},
    {"D590CfopForaDoArquivo",
     [] { return RegistroD590("000", "5.949", "", "", "", "", "", "", "", ""); }, nullptr,
     {"-1   Numero de CFOP inválido: 5949|"_cp}},

    {"D600Valido", [] { return DadosD600{}.grava(); },
     "|D600|21|3550308|A||01|350|31012009|35000,00|0|35000,00|0|0|0|35000,00|8750,00|227,50|1050,00|", {}},
    {"D600TodasAsVerificacoesNaOrdem",
     [] {
         DadosD600 d;
         // A failed check does not end the checking: model, municipality and date fail together
         // and give three messages, -1 to -3.
         d.modelo = "99";
         d.municipio = "1234567";
         d.data = "";
         return d.grava();
     },
     nullptr,
     {"-1   Código do modelo do documento fiscal, conforme a Tabela 4.1.1 : 99|"_cp,
      "-2   Código do município dos terminais faturados, conforme a tabela IBGE : 1234567|"_cp,
      "-3   Data dos documentos consolidados Inválida (DDMMAAAA) : |"_cp}},

    {"D610ClassificacaoDaTabela", [] { return gravaD610("01", "5102"); },
     "|D610|01|ASSIN01|350|UN|35000,00|0|000|5102|25,00|35000,00|8750,00|0|0|0|227,50|1050,00|4.1.07|", {}},
    {"D610ClassificacaoDeQuatroDigitosRecusada", [] { return gravaD610("0101", "5102"); }, nullptr,
     {"-2   Código de classificação do item do serviço de comunicação ou de telecomunicação, conforme a Tabela "_cp
      "4.4.1: 0101|"}},
    {"D610CfopAntesDaClassificacao", [] { return gravaD610("", "9999"); }, nullptr,
     {"-1   Numero de CFOP inválido: 9999|"_cp,
      "-2   Código de classificação do item do serviço de comunicação ou de telecomunicação, conforme a Tabela "_cp
      "4.4.1: |"}},

    {"D690CfopForaDoArquivo",
     [] { return RegistroD690("000", "1234", "", "", "", "", "", "", "", ""); }, nullptr,
     {"-1   Numero de CFOP inválido: 1234|"_cp}},
    {"D690CfopDoArquivo", [] { return RegistroD690("000", "6102", "0", "0", "0", "0", "0", "0", "0", ""); },
     "|D690|000|6102|0|0|0|0|0|0|0||", {}},

    {"D695DatasValidamCadaUmaPorSi", [] { return gravaD695("21", "31/01/2009", "01/01/2009"); },
     "|D695|21|A|1|350|31012009|01012009|SP_A_N_200901|0123456789ABCDEF0123456789ABCDEF|", {}},
    {"D695TodasAsVerificacoesNaOrdem", [] { return gravaD695("99", "", "x"); }, nullptr,
     {"-1   Data Inicial Inválida (DDMMAAAA) : |"_cp, "-2   Data Final Inválida (DDMMAAAA) : |"_cp,
      "-3   Código do modelo do documento fiscal, conforme a Tabela 4.1.1 : 99|"_cp}},

    {"D696CfopForaDoArquivo",
     [] { return RegistroD696("000", "9999", "", "", "", "", "", "", "", ""); }, nullptr,
     {"-1   Numero de CFOP inválido: 9999|"_cp}},
    {"D696CfopDoArquivo",
     [] { return RegistroD696("010", "5102", "18", "10", "10", "1,80", "12", "2,16", "0", "OBS2"); },
     "|D696|010|5102|18|10|10|1,80|12|2,16|0|OBS2|", {}},

    {"D697Exterior", [] { return RegistroD697("EX", "100,00", "18,00"); }, "|D697|EX|100,00|18,00|", {}},
    {"D697UfForaDaLista", [] { return RegistroD697("XX", "100,00", "18,00"); }, nullptr,
     {"-1   Sigla da unidade da federação a que se refere a retenção ST : XX|"_cp}},
};

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters and digits, as googletest requires.
INSTANTIATE_TEST_SUITE_P(BlocoD, BlocoDComunicacao, ::testing::ValuesIn(CasosBlocoDComunicacao),
                         [](const auto &info) { return std::string(info.param.nome); });

class BlocoDEncerramento : public AmbienteSped {
protected:
    const SlotRegistro &slot(std::string_view codigo)
    {
        // The table is indexed by position, so the code is turned into an index first. The
        // counters are those of the current Execucao, so read them after the calls under test.
        TabelaRegistros &tabela = Execucao::instancia().tabela();
        return tabela[tabela.IndiceRegistro(codigo)];
    }
};

TEST_F(BlocoDEncerramento, SoAberturaDaContagemDois)
{
    EXPECT_EQ(RegistroD001("1"), 0);
    EXPECT_EQ(RegistroD990(), 0);
    // D990 counts its own line as well: D001 plus D990 gives 2.
    EXPECT_EQ(linhasSped(), (std::vector<std::string>{"|D001|1|", "|D990|2|"}));
}

TEST_F(BlocoDEncerramento, ContaSoAsLinhasGravadasDoBloco)
{
    EXPECT_EQ(Registro0001("0"), 0);  // outro bloco: não entra na contagem
    EXPECT_EQ(RegistroD001("0"), 0);
    EXPECT_EQ(DadosD500{}.grava(), 0);
    EXPECT_EQ(gravaD530("0", "01/01/2009", "31/01/2009"), 0);
    EXPECT_EQ(gravaD530("0", "01/01/2009", "31/01/2009"), 0);  // sem ocorrência única
    EXPECT_EQ(gravaD530("7", "01/01/2009", "31/01/2009"), -1);  // recusado: não conta
    EXPECT_EQ(RegistroD990(), 0);
    // One D001, one D500, two D530 and the D990 itself: 1 + 1 + 2 + 1 = 5.
    EXPECT_EQ(linhasSped().back(), "|D990|5|");
    EXPECT_EQ(slot("D530").OK, 2);
    EXPECT_EQ(slot("D530").ERROS, 1);
}

TEST_F(BlocoDEncerramento, SegundoD990RecusadoERastroSemBrancoInicial)
{
    // With 0000 in place, D001 and the first D990 leave no erro.txt, as the next test checks, so
    // the report below starts with the refused D990.
    GravaAbertos({"0000"});
    EXPECT_EQ(RegistroD001("0"), 0);
    EXPECT_EQ(RegistroD990(), 0);
    EXPECT_EQ(RegistroD990(), -1);
    EXPECT_EQ(linhasSped(), (std::vector<std::string>{"|0000|", "|D001|0|", "|D990|2|"}));
    const std::string relato = erro();
    // rfind with position 0 matches just at the start, so this header must open the report; unlike
    // that of D500 in the next test, it has no blank before REGISTRO. The 3 is the count of the
    // refused call: D001, the first D990 and itself.
    EXPECT_EQ(relato.rfind("\r\nREGISTRO D990\r\n\tQuantidade total de linhas do Bloco D:\t3 -> 3|\r\n", 0), 0u)
        << relato;
    EXPECT_EQ(ErrosDoRelato(relato),
              std::vector<std::string>{"-1   Só deve haver 1(um) RegistroD990 no arquivo do SPED : Função RegistroD990 "_cp
                                       "chamada mais de 1(uma) vez"});
}

TEST_F(BlocoDEncerramento, DepoisDoD990QuebraASequenciaUmaVez)
{
    GravaAbertos({"0000"});
    EXPECT_EQ(RegistroD001("0"), 0);
    EXPECT_EQ(RegistroD990(), 0);
    EXPECT_FALSE(existe("erro.txt"));
    // A broken sequence is an observation and not an error, so the record is still written and the
    // call returns 0.
    EXPECT_EQ(DadosD500{}.grava(), 0);
    EXPECT_EQ(DadosD500{}.grava(), 0);
    EXPECT_EQ(erro().rfind("\r\n REGISTRO D500\r\n", 0), 0u) << erro();
    const std::string observacao = "\t  " + std::string(ObservacaoQuebraSequencia)
        + " Registro D500 depois do encerramento do bloco D (D990).\r\n";
    EXPECT_NE(erro().find(observacao), std::string::npos) << erro();
    // The search restarts right after the first match; finding nothing more shows that the second
    // D500 did not repeat the observation.
    EXPECT_EQ(erro().find(std::string(ObservacaoQuebraSequencia), erro().find(observacao) + observacao.size()), std::string::npos);
    EXPECT_EQ(slot("D500").OBS, 1);
    EXPECT_EQ(slot("D500").OK, 2);
    EXPECT_EQ(linhasSped().size(), 5u);
}

} // namespace
} // namespace sped::teste
