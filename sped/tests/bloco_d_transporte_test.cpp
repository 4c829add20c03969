// Gravadores do bloco D de abertura e transporte de cargas: linhas gravadas,
// recusas com as mensagens na ordem das verificações, CNPJ/CPF opcionais,
// ocorrência única do D001 e a quebra de sequência sem conferência de pai.
#include "sped/src/literal1252.h"
#include "sped/src/registro.h"
#include "sped/tests/ambiente_sped.h"

#include <functional>

namespace sped::teste {
namespace {

// Builds a label as the trace prints it, filled with blanks on the right up to the given width.
// "Valor total do documento fiscal" has 31 characters, so a width of 218 adds 187 blanks. The
// label comes by value, so the caller's string is not changed.
std::string preenchido(std::string rotulo, std::size_t largura)
{
    // The sizes are unsigned: without this test a label longer than the width would make the
    // subtraction wrap to a huge count. Such a label is returned as it is.
    if (rotulo.size() < largura)
        rotulo.append(largura - rotulo.size(), ' ');
    return rotulo;
}

// D100 válido; cada caso muda só o que testa.
struct DadosD100 {
    // The two keys, the CT-e type and the additional information start empty and D100Valido still
    // writes the record, so these fields may be missing.
    const char *operacao = "0", *emitente = "1", *participante = "FORN01", *modelo = "57", *situacao = "00";
    const char *serie = "1", *subserie = "", *numero = "123", *chave = "";
    const char *emissao = "05/01/2009", *prestacao = "06/01/2009", *tipoCte = "", *chaveReferencia = "";
    const char *valor = "1.500,00", *desconto = "0", *frete = "1", *servico = "1500,00", *base = "1500,00";
    const char *icms = "180,00", *naoTributado = "0", *informacao = "", *conta = "3.1.01";

    int grava() const
    {
        // Keep the order of the written line here; the fields are all of one type and a swap would
        // compile without a warning.
        return RegistroD100(operacao, emitente, participante, modelo, situacao, serie, subserie, numero, chave,
                            emissao, prestacao, tipoCte, chaveReferencia, valor, desconto, frete, servico, base, icms,
                            naoTributado, informacao, conta);
    }
};

struct DadosD161 {
    // The declaration order matters beyond this struct: D161TodasAsVerificacoesNaOrdem fills the
    // seven fields by position in braces. The collection identifier starts empty because it is
    // optional, while the delivery one must be filled.
    const char *carga = "0", *cnpjColeta = "", *ieColeta = "", *municipioColeta = "3550308";
    const char *cnpjEntrega = "11.222.333/0001-81", *ieEntrega = "110.042.490.114", *municipioEntrega = "3304557";

    int grava() const
    {
        return RegistroD161(carga, cnpjColeta, ieColeta, municipioColeta, cnpjEntrega, ieEntrega, municipioEntrega);
    }
};

class BlocoDTransporte : public GravacaoDeRegistro {};

TEST_P(BlocoDTransporte, GravaOuRecusaComAsMensagensNaOrdem)
{
    confere(GetParam());
}

// A case expects either a line and no messages or nullptr and the messages. In D001 the indicator
// has number -2, because -1 is the message for a second D001, tested further down. Values without
// a check go through as received, such as the state XX in D120 and CFOP 9999 in D190.
const CasoGravacao CasosBlocoDTransporte[] = {
    {"D001SemMovimento", [] { return RegistroD001("0"); }, "|D001|0|", {}},
    {"D001ComMovimento", [] { return RegistroD001("1"); }, "|D001|1|", {}},
    {"D001IndicadorForaDaTabela", [] { return RegistroD001("2"); }, nullptr,
     {"-2   Indicador de movimento : 2|"}},
    {"D001IndicadorVazio", [] { return RegistroD001(""); }, nullptr, {"-2   Indicador de movimento : |"}},

    {"D100Valido", [] { return DadosD100{}.grava(); },
     "|D100|0|1|FORN01|57|00|1||123||05012009|06012009|||1500,00|0|1|1500,00|1500,00|180,00|0||3.1.01|", {}},
    {"D100EmissaoQueNaoEhData",
     [] {
         DadosD100 d;
         // February has no day 31; the conversion gives an empty date, so the message shows no
         // value after the colon.
         d.emissao = "31/02/2009";
         return d.grava();
     },
     nullptr, {"-2   Data da emissão do documento fiscal Inválida (DDMMAAAA) : |"_cp}},
    {"D100DataJaEmDDMMAAAAFicaVazia",
     [] {
         DadosD100 d;
         // The form used in the written line is not accepted as input: without slashes the date
         // converts to empty and is refused.
         d.prestacao = "06012009";
         return d.grava();
     },
     nullptr, {"-3   Data da aquisição ou da prestação do serviço Inválida (DDMMAAAA) : |"_cp}},
    {"D100AsDuasDatasVazias",
     [] {
         DadosD100 d;
         d.emissao = "";
         // Null and empty are treated alike, and the first refused date does not keep the second
         // from being checked.
         d.prestacao = nullptr;
         return d.grava();
     },
     nullptr,
     {"-2   Data da emissão do documento fiscal Inválida (DDMMAAAA) : |"_cp,
      "-3   Data da aquisição ou da prestação do serviço Inválida (DDMMAAAA) : |"_cp}},
    {"D100SerieAlfanumericaEChaveNumerica",
     [] {
         DadosD100 d;
         d.serie = "U";
         // Eleven groups of four digits: the blanks are dropped and 44 digits are written. The
         // letter in the series is kept, so the two fields are not cleaned in the same way.
         d.chave = "3509 0111 2223 3300 0181 5700 1000 0001 2310 0000 1230";
         return d.grava();
     },
     "|D100|0|1|FORN01|57|00|U||123|35090111222333000181570010000001231000001230|05012009|06012009|||1500,00|0|1|"
     "1500,00|1500,00|180,00|0||3.1.01|",
     {}},

    {"D110SemPaiGrava", [] { return RegistroD110("1", "FRETE01", "1.500,00", "0"); }, "|D110|1|FRETE01|1500,00|0|",
     {}},
    {"D120UfDaPlacaNaoConferida", [] { return RegistroD120("3550308", "3304557", "ABC1234", "XX"); },
     "|D120|3550308|3304557|ABC1234|XX|", {}},

    {"D130Valido",
     [] {
         // The state in lower case passes the check and is written as sp, without conversion to
         // capitals.
         return RegistroD130("CONSG1", "RED1", "1", "3550308", "3304557", "ABC-1234", "100,00", "1,00", "2,00",
                             "3,00", "4,00", "110,00", "sp");
     },
     "|D130|CONSG1|RED1|1|3550308|3304557|ABC-1234|100,00|1,00|2,00|3,00|4,00|110,00|sp|", {}},
    {"D130UfInvalida",
     [] { return RegistroD130("", "", "1", "", "", "", "", "", "", "", "", "", "XX"); }, nullptr,
     {"-1   Unidade da Federação Inválida : XX|"_cp}},
    {"D130UfVazia", [] { return RegistroD130("", "", "", "", "", "", "", "", "", "", "", "", ""); }, nullptr,
     {"-1   Unidade da Federação Inválida : |"_cp}},

    {"D140Valido",
     [] {
         return RegistroD140("CONSG1", "3550308", "3304557", "1", "IRIM123", "0", "77", "10,00", "1,00", "2,00",
                             "3,00", "16,00", "0,50");
     },
     "|D140|CONSG1|3550308|3304557|1|IRIM123|0|77|10,00|1,00|2,00|3,00|16,00|0,50|", {}},
    {"D140VeiculoForaDaTabela",
     [] { return RegistroD140("", "", "", "2", "", "", "", "", "", "", "", "", ""); }, nullptr,
     {"-1   Indicador do tipo do veículo transportador : 2|"_cp}},

    {"D150SemVerificacoes",
     [] { return RegistroD150("3550308", "4106902", "PT-ABC", "JJ 3051", "9", "12,5", "1", "2", "3", "4"); },
     "|D150|3550308|4106902|PT-ABC|3051|9|12,5|1|2|3|4|", {}},

    {"D160IdentificadoresSoDigitos",
     [] {
         // Cleaning depends on the field: the CNPJ and the CPF are reduced to digits,
         // 529.982.247-25 to 52998224725, while ISENTO and 123.456 are written as received.
         return RegistroD160("DESP-01", "11.222.333/0001-81", "ISENTO", "3550308", "529.982.247-25", "123.456",
                             "3304557");
     },
     "|D160|DESP-01|11222333000181|ISENTO|3550308|52998224725|123.456|3304557|", {}},

    {"D161ColetaSemCnpjGrava", [] { return DadosD161{}.grava(); },
     "|D161|0|||3550308|11222333000181|110042490114|3304557|", {}},
    {"D161ColetaSoComLetrasNaoEhConferida",
     [] {
         DadosD161 d;
         // Text without digits in the collection identifier is written unchecked, although it is
         // neither a CNPJ nor a CPF.
         d.cnpjColeta = "ISENTO";
         return d.grava();
     },
     "|D161|0|ISENTO||3550308|11222333000181|110042490114|3304557|", {}},
    {"D161LocaisDePessoaFisicaPeloCpf",
     [] {
         DadosD161 d;
         d.cnpjColeta = "52998224725";
         // The delivery field takes a CPF with punctuation and writes the digits alone; the
         // collection field gets it here already without punctuation.
         d.cnpjEntrega = "529.982.247-25";
         return d.grava();
     },
     "|D161|0|52998224725||3550308|52998224725|110042490114|3304557|", {}},
    {"D161LocaisComCpfInvalido",
     [] {
         DadosD161 d;
         // The valid CPF ends in 25. Here just the last check digit differs, 6 in one field and 0
         // in the other, so both checks must compute the digits and not merely count them.
         d.cnpjColeta = "52998224726";
         d.cnpjEntrega = "52998224720";
         return d.grava();
     },
     nullptr,
     {"-3   CNPJ ou CPF Inválido : 52998224726|"_cp,
      "-5   Número do CNPJ do contribuinte do local de entrega: 52998224720|"_cp}},
    {"D161ColetaComCnpjInvalido",
     [] {
         DadosD161 d;
         // Differs from the valid 11222333000181 in the last check digit alone.
         d.cnpjColeta = "11222333000182";
         return d.grava();
     },
     nullptr, {"-3   CNPJ ou CPF Inválido : 11222333000182|"_cp}},
    {"D161ColetaPorCpfComPontuacaoRecusada",
     [] {
         DadosD161 d;
         // The collection field is stricter than the delivery one: the punctuated CPF that passes
         // there is refused here, and the message repeats it with its punctuation.
         d.cnpjColeta = "529.982.247-25";
         return d.grava();
     },
     nullptr, {"-3   CNPJ ou CPF Inválido : 529.982.247-25|"_cp}},
    {"D161ColetaPorCpfGrava",
     [] {
         DadosD161 d;
         d.cnpjColeta = "52998224725";
         return d.grava();
     },
     "|D161|0|52998224725||3550308|11222333000181|110042490114|3304557|", {}},
    {"D161EntregaVaziaRecusada",
     [] {
         DadosD161 d;
         // An empty delivery identifier is refused, while the empty collection one in the base
         // data is accepted.
         d.cnpjEntrega = "";
         return d.grava();
     },
     nullptr, {"-5   Número do CNPJ do contribuinte do local de entrega: |"_cp}},
    {"D161TodasAsVerificacoesNaOrdem",
     [] { return DadosD161{"7", "1", "", "1234567", "2", "", ""}.grava(); }, nullptr,
     {"-1   Indicador do tipo de transporte da carga coletada : 7|", "-3   CNPJ ou CPF Inválido : 1|"_cp,
      "-4   Código do Município do local de coleta, conforme tabela IBGE : 1234567|"_cp,
      "-5   Número do CNPJ do contribuinte do local de entrega: 2|"_cp,
      "-6   Código do Município do local de entrega, conforme tabela IBGE : |"_cp}},

    {"D162Valido",
     [] { return RegistroD162("01", "1", "4567", "10/01/2009", "200,00", "180,00", "3", "30,5", "28,0"); },
     "|D162|01|1|4567|10012009|200,00|180,00|3|30,5|28,0|", {}},
    {"D162DataVazia", [] { return RegistroD162("01", "1", "4567", "", "", "", "", "", ""); }, nullptr,
     {"-1   Data da emissão do documento fiscal Inválida (DDMMAAAA) : |"_cp}},

    {"D170SemVerificacoes", [] { return RegistroD170("CONSG1", "RED1", "3550308", "3304557"); },
     "|D170|CONSG1|RED1|3550308|3304557|", {}},

    {"D180SemIdentificadorGrava", [] { return RegistroD180("1", "0", "", "SP", "IE-1"); }, "|D180|1|0||SP|IE-1|",
     {}},
    {"D180PorCpf", [] { return RegistroD180("2", "1", "529.982.247-25", "RJ", ""); }, "|D180|2|1|52998224725|RJ||",
     {}},
    {"D180PorCnpj", [] { return RegistroD180("3", "1", "11222333000181", "EX", ""); },
     "|D180|3|1|11222333000181|EX||", {}},
    {"D180IdentificadorEUfInvalidos", [] { return RegistroD180("4", "1", "12345678901", "XY", ""); }, nullptr,
     {"-1   CNPJ ou CPF Inválido :: 12345678901|"_cp, "-2   Unidade da Federação Inválida :: XY|"_cp}},

    {"D190CfopForaDoArquivoGrava",
     [] { return RegistroD190("000", "9999", "12,00", "100,00", "100,00", "12,00", "0", "OBS1"); },
     "|D190|000|9999|12,00|100,00|100,00|12,00|0|OBS1|", {}},
};

// The names from the table must be unique and hold letters and digits, as they become part of the
// googletest name.
INSTANTIATE_TEST_SUITE_P(BlocoD, BlocoDTransporte, ::testing::ValuesIn(CasosBlocoDTransporte),
                         [](const auto &info) { return std::string(info.param.nome); });

class BlocoDAbertura : public AmbienteSped {
protected:
    const SlotRegistro &slot(std::string_view codigo)
    {
        // Reads the counters of one record from the table of the current Execucao, finding its
        // position by code.
        TabelaRegistros &tabela = Execucao::instancia().tabela();
        return tabela[tabela.IndiceRegistro(codigo)];
    }
};

TEST_F(BlocoDAbertura, SegundoD001RecusadoComOcorrenciaUnica)
{
    EXPECT_EQ(RegistroD001("0"), 0);
    // The indicator 1 is valid on its own, so the refusal can come just from the repetition. The
    // file keeps the first line with its 0.
    EXPECT_EQ(RegistroD001("1"), -1);
    EXPECT_EQ(linhasSped(), std::vector<std::string>{"|D001|0|"});
    EXPECT_EQ(ErrosDoRelato(erro()),
              std::vector<std::string>{"-1   Só deve haver 1(um) RegistroD001 no arquivo do SPED : Função RegistroD001 "_cp
                                       "chamada mais de 1(uma) vez"});
    EXPECT_EQ(slot("D001").OK, 1);
    EXPECT_EQ(slot("D001").ERROS, 1);
}

TEST_F(BlocoDAbertura, RecusaRelataORastroComRotulosPreenchidos)
{
    DadosD100 d;
    d.emissao = "31/02/2009";
    EXPECT_EQ(d.grava(), -1);
    const std::string relato = erro();
    // O cabeçalho tem o branco inicial; a data convertida (vazia) é o que o rastro mostra como recebido.
    const std::string operacao = preenchido("Indicador do tipo de operação: 0- Aquisição; 1- Prestação"_cp, 218);
    // Each trace line reads received -> written after the padded label; an unchanged value appears
    // twice.
    EXPECT_NE(relato.find("\r\n REGISTRO D100\r\n\t" + operacao + "\t0 -> 0|\r\n"),
              std::string::npos)
        << relato;
    EXPECT_NE(relato.find("\t" + preenchido("Data da emissão do documento fiscal"_cp, 218) + "\t -> |\r\n"),
              std::string::npos)
        << relato;
    // For an amount the trace keeps the text as received, so the thousands point shows on the left
    // side and is gone on the right.
    EXPECT_NE(relato.find("\t" + preenchido("Valor total do documento fiscal", 218) + "\t1.500,00 -> 1500,00|\r\n"),
              std::string::npos)
        << relato;
    EXPECT_EQ(slot("D100").ERROS, 1);
    EXPECT_EQ(slot("D100").OK, 0);
}

TEST_F(BlocoDAbertura, TextoLongoCortadoComObservacao)
{
    // Eight characters in a field of seven: ABC12345 is cut to ABC1234 and the record is written
    // all the same, with one observation.
    EXPECT_EQ(RegistroD120("3550308", "3304557", "ABC12345", "SP"), 0);
    EXPECT_EQ(linhasSped(), std::vector<std::string>{"|D120|3550308|3304557|ABC1234|SP|"});
    EXPECT_NE(erro().find(preenchido("Placa de identificação do veículo"_cp, 218) +
                          "\tQuantidade de caracteres maior que o permitido - Permitido: 7; Passados: 8"),
              std::string::npos)
        << erro();
    EXPECT_EQ(slot("D120").OBS, 1);
    EXPECT_EQ(slot("D120").OK, 1);
}

// Sem o D100, o D190 tem a quebra de hierarquia; o D110 depois dele, a de ordem
// (o leiaute põe o D190 depois do D110), e o D110 seguinte nenhuma.
TEST_F(BlocoDAbertura, FilhosSemODocumentoGravamComQuebraDeSequencia)
{
    // D100 is left out of the opened records, so the D190 that follows has no parent.
    GravaAbertos({"0000", "D001"});
    EXPECT_EQ(RegistroD190("000", "5102", "0", "0", "0", "0", "0", ""), 0);
    EXPECT_EQ(RegistroD110("1", "FRETE01", "10,00", "0"), 0);
    EXPECT_EQ(RegistroD110("2", "FRETE02", "10,00", "0"), 0);
    // Two opening lines, one D190 and two D110: records out of sequence are written and counted
    // too.
    EXPECT_EQ(linhasSped().size(), 5u);
    EXPECT_EQ(erro().rfind("\r\n REGISTRO D190\r\n", 0), 0u) << erro();
    EXPECT_NE(erro().find("\t  " + std::string(ObservacaoQuebraSequencia)
                          + " Registro D190 sem o registro pai D100 aberto (último registro gravado: D001).\r\n"_cp),
              std::string::npos)
        << erro();
    const std::size_t item = erro().find(" REGISTRO D110\r\n");
    // A fatal check, because the position is used below: with npos, item + 1 would wrap to 0 and
    // the search for a second D110 would start at the beginning.
    ASSERT_NE(item, std::string::npos) << erro();
    EXPECT_NE(erro().find("\t  " + std::string(ObservacaoQuebraSequencia)
                              + " Registro D110 depois do registro D190, do mesmo registro pai D100, que o leiaute "_cp
                                "põe depois dele.\r\n"_cp,
                          item),
              std::string::npos)
        << erro();
    // Searching from one past the first D110 header shows that the second D110 has no report of
    // its own.
    EXPECT_EQ(erro().find(" REGISTRO D110\r\n", item + 1), std::string::npos) << erro();
    EXPECT_EQ(slot("D190").OBS, 1);
    EXPECT_EQ(slot("D110").OBS, 1);
}

TEST_F(BlocoDAbertura, ComplementosDoMesmoDocumentoNaoQuebramASequencia)
{
    GravaAbertos({"0000", "D001", "D100"});
    EXPECT_EQ(RegistroD180("1", "0", "", "SP", ""), 0);
    // D170 comes after D180 against the order of the codes and still gives no report, unlike D110
    // after D190 in the previous test.
    EXPECT_EQ(RegistroD170("", "", "", ""), 0);
    EXPECT_FALSE(existe("erro.txt")) << erro();
}

class BlocoDSemExecucao : public AmbienteSped {
protected:
    // Keeps the environment from starting an execution, so the writers meet the state before
    // Inicia_SPED.
    bool abreExecucao() const override { return false; }
};

TEST_F(BlocoDSemExecucao, GravadoresRecusamSemInicia)
{
    EXPECT_EQ(RegistroD001("0"), -1);
    // The data of this D100 are valid, so -1 comes from the lack of an execution and not from a
    // field.
    EXPECT_EQ(DadosD100{}.grava(), -1);
    // Both calls give the same message, one per call; the checks below show that neither creates a
    // file.
    EXPECT_EQ(m_mensagens, (std::vector<std::string>(2, "-0   Função Inicia_SPED não chamada"_cp)));
    EXPECT_FALSE(existe("SPED.txt"));
    EXPECT_FALSE(existe("erro.txt"));
}

} // namespace
} // namespace sped::teste
