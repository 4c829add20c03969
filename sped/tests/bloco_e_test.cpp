// Gravadores do bloco E: campos e conversões de cada registro, verificações com
// suas mensagens na ordem, cortes por tamanho máximo, ocorrência única da abertura
// e do encerramento, e a contagem do E990.
#include "sped/src/literal1252.h"
#include "sped/tests/ambiente_sped.h"

#include <functional>
#include <tuple>

namespace sped::teste {
namespace {

class BlocoEGravador : public GravacaoDeRegistro {};

TEST_P(BlocoEGravador, GravaOuRecusaComOsErrosNaOrdem)
{
    confere(GetParam());
}

int e113(const char *modelo, const char *data)
{
    return RegistroE113("P1", modelo, "1", "2", "123", data, "35090111222333000181550010000001231000001234",
                        "ITEM1", "10,00");
}

int e240(const char *modelo, const char *data)
{
    return RegistroE240("P1", modelo, "1", "", "123", data, "", "ITEM1", "10,00");
}

const CasoGravacao Casos[] = {
    // Abertura
    {"E001ComMovimento", [] { return RegistroE001("0"); }, "|E001|0|", {}},
    {"E001IndicadorInvalido", [] { return RegistroE001("2"); }, nullptr, {"-2   Indicador de movimento : 2|"}},
    // Período da apuração do ICMS
    {"E100Datas", [] { return RegistroE100("01/01/2009", "31/01/2009"); }, "|E100|01012009|31012009|", {}},
    {"E100FinalEm31DeAbril", [] { return RegistroE100("01/04/2009", "31/04/2009"); }, nullptr,
     {"-2   Data Final Inválida (DDMMAAAA) : |"_cp}},
    {"E100DatasJaEmDDMMAAAAFicamVazias", [] { return RegistroE100("01012009", "31012009"); }, nullptr,
     {"-1   Data Inicial Inválida (DDMMAAAA) : |"_cp, "-2   Data Final Inválida (DDMMAAAA) : |"_cp}},
    // Apuração: valores só com dígitos e vírgula
    {"E110ValoresComPontoDeMilhar",
     [] {
         return RegistroE110("1.234,56", "0", "0", "0", "R$ 1.000,00", "0", "0", "0", "0", "234,56", "0", "234,56",
                             "0", "");
     },
     "|E110|1234,56|0|0|0|1000,00|0|0|0|0|234,56|0|234,56|0||", {}},
    {"E111CodigoCortadoEmOito", [] { return RegistroE111("SP02000199", "Ajuste", "12,50"); },
     "|E111|SP020001|Ajuste|12,50|", {}},
    {"E112OrigemDoProcesso", [] { return RegistroE112("DA1", "PROC-1", "1", "Resumo", "Compl"); },
     "|E112|DA1|PROC-1|1|Resumo|Compl|", {}},
    {"E112OrigemInvalida", [] { return RegistroE112("", "", "5", "", ""); }, nullptr,
     {"-1   Indicador da origem do processo : 5|"}},
    // Documentos do ajuste: E113 confere o modelo, E240 não
    {"E113Modelo55", [] { return e113("55", "05/01/2009"); },
     "|E113|P1|55|1|2|123|05012009|35090111222333000181550010000001231000001234|ITEM1|10,00|", {}},
    {"E113Modelo3A", [] { return e113("3A", "05/01/2009"); }, nullptr,
     {"-1   Código do modelo do documento fiscal, conforme a Tabela 4.1.1 : 3A|"_cp}},
    {"E113ModeloEDataInvalidos", [] { return e113("3A", "32/01/2009"); }, nullptr,
     {"-1   Código do modelo do documento fiscal, conforme a Tabela 4.1.1 : 3A|"_cp,
      "-2   Data da emissão do documento fiscal Inválida (DDMMAAAA) : |"_cp}},
    {"E115", [] { return RegistroE115("SP000001", "1,00", "Info"); }, "|E115|000001|1,00|Info|", {}},
    {"E116", [] { return RegistroE116("000", "234,56", "10/02/2009", "046-2", "", "", "", ""); },
     "|E116|000|234,56|10022009|046-2|||||", {}},
    {"E116VencimentoInvalido", [] { return RegistroE116("000", "1", "", "", "", "", "", ""); }, nullptr,
     {"-1   Data de vencimento da obrigação Inválida (DDMMAAAA) : |"_cp}},
    // Substituição tributária
    {"E200UfVaziaNaoConferida", [] { return RegistroE200("", "01/01/2009", "31/01/2009"); },
     "|E200||01012009|31012009|", {}},
    {"E200DatasComDoisPontos", [] { return RegistroE200("SP", "x", "30/02/2009"); }, nullptr,
     {"-1   Data Inicial Inválida (DDMMAAAA) :: |"_cp, "-2   Data Final Inválida (DDMMAAAA) :: |"_cp}},
    {"E210IndicadorEhTexto",
     [] { return RegistroE210("1", "0", "0", "0", "0", "0", "50,00", "0", "0", "50,00", "0", "50,00", "0", "0"); },
     "|E210|1|0|0|0|0|0|50,00|0|0|50,00|0|50,00|0|0|", {}},
    {"E220", [] { return RegistroE220("SP100001", "Ajuste ST", "5,00"); }, "|E220|SP100001|Ajuste ST|5,00|", {}},
    {"E230IndicadorPeloFormatadorNumerico", [] { return RegistroE230("", "", "x9", "", ""); }, "|E230|||9|||", {}},
    {"E230OrigemInvalida", [] { return RegistroE230("", "", "3", "", ""); }, nullptr,
     {"-1   Indicador da origem do processo : 3|"}},
    {"E240QualquerModelo", [] { return e240("3A", "05/01/2009"); }, "|E240|P1|3A|1||123|05012009||ITEM1|10,00|", {}},
    {"E240DataInvalida", [] { return e240("55", ""); }, nullptr,
     {"-1   Data da emissão do documento fiscal Inválida (DDMMAAAA) : |"_cp}},
    {"E250ProcessoCortadoEm15",
     [] { return RegistroE250("999", "50,00", "09/02/2009", "063-1", "1234567890123456", "0", "", ""); },
     "|E250|999|50,00|09022009|063-1|123456789012345|0|||", {}},
    {"E250VencimentoInvalido", [] { return RegistroE250("999", "1", "09-02-2009", "", "", "", "", ""); }, nullptr,
     {"-1   Data de vencimento da obrigação Inválida (DDMMAAAA) : |"_cp}},
    // IPI
    {"E500IndicadorNaoConferido", [] { return RegistroE500("X", "01/01/2009", "31/01/2009"); },
     "|E500|X|01012009|31012009|", {}},
    {"E500DatasInvalidas", [] { return RegistroE500("0", "", "31/13/2009"); }, nullptr,
     {"-1   Data Inicial Inválida (DDMMAAAA) : |"_cp, "-2   Data Final Inválida (DDMMAAAA) : |"_cp}},
    {"E510CfopDaTabela", [] { return RegistroE510("5102", "50", "1.100,00", "1.000,00", "100,00"); },
     "|E510|5102|50|1100,00|1000,00|100,00|", {}},
    {"E510CfopForaDaTabela", [] { return RegistroE510("5999", "50", "1", "1", "1"); }, nullptr,
     {"-1   Numero de CFOP inválido : 5999|"_cp}},
    {"E520", [] { return RegistroE520("0", "100,00", "40,00", "0", "0", "0", "60,00"); },
     "|E520|0|100,00|40,00|0|0|0|60,00|", {}},
    {"E530", [] { return RegistroE530("0", "5,00", "001", "9", "DOC-1", "Ajuste"); },
     "|E530|0|5,00|001|9|DOC-1|Ajuste|", {}},
};

INSTANTIATE_TEST_SUITE_P(BlocoE, BlocoEGravador, ::testing::ValuesIn(Casos),
                         [](const auto &info) { return std::string(info.param.nome); });

class BlocoE : public AmbienteSped {};

TEST_F(BlocoE, AberturaEEncerramentoSaoUnicos)
{
    EXPECT_EQ(RegistroE001("0"), 0);
    EXPECT_EQ(RegistroE001("0"), -1);
    EXPECT_NE(erro().find("\t  -1   Só deve haver 1(um) RegistroE001 no arquivo do SPED : Função RegistroE001 "_cp
                          "chamada mais de 1(uma) vez\r\n"),
              std::string::npos);
    EXPECT_EQ(RegistroE990(), 0);
    EXPECT_EQ(RegistroE990(), -1);
    EXPECT_EQ(linhasSped(), (std::vector<std::string>{"|E001|0|", "|E990|2|"}));
}

TEST_F(BlocoE, EncerramentoContaSoAsLinhasGravadasDoBloco)
{
    EXPECT_EQ(Registro0001("0"), 0);  // de outro bloco: não entra na conta
    EXPECT_EQ(RegistroE001("0"), 0);
    EXPECT_EQ(RegistroE100("01/01/2009", "31/01/2009"), 0);
    EXPECT_EQ(RegistroE100("01/01/2009", "31/04/2009"), -1);  // recusado: não conta
    EXPECT_EQ(RegistroE110("0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"), 0);
    EXPECT_EQ(RegistroE500("0", "01/01/2009", "31/01/2009"), 0);
    EXPECT_EQ(RegistroE520("0", "0", "0", "0", "0", "0", "0"), 0);
    EXPECT_EQ(RegistroE990(), 0);
    EXPECT_EQ(linhasSped().back(), "|E990|6|");
}

/// Linha do rastro: o rótulo preenchido até `largura`, o valor recebido e o campo.
std::string linhaRastro(const std::string &rotulo, std::size_t largura, const std::string &recebido,
                        const std::string &campo)
{
    std::string preenchido = rotulo;
    if (preenchido.size() < largura)
        preenchido.append(largura - preenchido.size(), ' ');
    return "\t" + preenchido + "\t" + recebido + " -> " + campo + "\r\n";
}

TEST_F(BlocoE, RastroTemRotulosDeLargurasProprias)
{
    // E116: o vencimento e o código de receita têm larguras próprias.
    EXPECT_EQ(RegistroE116("000", "1", "", "REC", "", "", "", ""), -1);
    const std::string relato = erro();
    EXPECT_NE(relato.find("\r\n REGISTRO E116\r\n" +
                          linhaRastro("Código da obrigação a recolher, conforme a Tabela 5.4"_cp, 105, "000", "000|")),
              std::string::npos)
        << relato;
    EXPECT_NE(relato.find(linhaRastro("Data de vencimento da obrigação"_cp, 106, "", "|")), std::string::npos) << relato;
    EXPECT_NE(relato.find(linhaRastro("Código de receita referente à obrigação, próprio da unidade da federação, "_cp
                                      "conforme legislação estadual,"_cp,
                                      103, "REC", "REC|")),
              std::string::npos)
        << relato;
}

TEST_F(BlocoE, RotulosComAspasDoLeiaute)
{
    // Rótulos com aspas retas e tipográficas e brancos dentro da palavra, como o leiaute os traz;
    // um corte ou um sinal descartado põe o rastro em erro.txt.
    EXPECT_EQ(RegistroE520("-1", "0", "0", "0", "-2", "-3", "0"), 0);
    EXPECT_EQ(RegistroE110("0", "0", "0", "-4", "0", "0", "0", "0", "0", "0", "0", "-5", "-6", "0"), 0);
    const std::string relato = erro();
    for (const auto &[rotulo, largura, recebido] : std::vector<std::tuple<std::string, std::size_t, std::string>>{
             {"Saldo credor do IPI transferido do per íodo anterior:"_cp, 76, "-1"},
             {"Valor de \"Outros cr éditos\" do IPI (inclusive estornos de crédito):"_cp, 76, "-2"},
             {"Valor do saldo credor do IPI a transportar para o per íodo seguinte:"_cp, 76, "-3"},
             {"Valor total de Ajustes “Estornos de créditos”"_cp, 80, "-4"},
             {"Valor total de \"ICMS a recolher (11-12)", 80, "-5"},
             {"Valor total de \"Saldo credor a transportar para o período seguinte”"_cp, 80, "-6"},
         })
        EXPECT_NE(relato.find(linhaRastro(rotulo, largura, recebido, recebido.substr(1) + "|")), std::string::npos)
            << rotulo << "\nem:\n" << relato;
    EXPECT_EQ(linhasSped(),
              (std::vector<std::string>{"|E520|1|0|0|0|2|3|0|", "|E110|0|0|0|4|0|0|0|0|0|0|0|5|6|0|"}));
}

TEST_F(BlocoE, ForaDaOrdemGravaComObservacao)
{
    GravaAbertos({"0000", "E001"});
    EXPECT_EQ(RegistroE100("01/01/2009", "31/01/2009"), 0);
    EXPECT_EQ(RegistroE500("0", "01/01/2009", "31/01/2009"), 0);  // períodos irmãos sob o E001
    EXPECT_FALSE(existe("erro.txt")) << erro();
    EXPECT_EQ(RegistroE520("0", "100,00", "0", "0", "0", "0", "100,00"), 0);
    EXPECT_EQ(RegistroE116("000", "156,00", "10/02/2009", "046-2", "", "", "", ""), 0);  // sem o E110
    EXPECT_EQ(erro().find(" REGISTRO E520"), std::string::npos) << erro();
    EXPECT_NE(erro().find(" REGISTRO E116"), std::string::npos) << erro();
    EXPECT_NE(erro().find("Quebra de sequência conforme Lógica de Ordenação Inter-Registros. Registro E116 sem o "_cp
                          "registro pai E110 aberto (último registro gravado: E520)."_cp),
              std::string::npos)
        << erro();
    EXPECT_EQ(linhasSped().size(), 6u);
}

class BlocoESemExecucao : public AmbienteSped {
protected:
    bool abreExecucao() const override { return false; }
};

TEST_F(BlocoESemExecucao, RecusaSemGravarNada)
{
    EXPECT_EQ(RegistroE001("0"), -1);
    EXPECT_EQ(RegistroE110("0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"), -1);
    EXPECT_EQ(RegistroE990(), -1);
    EXPECT_FALSE(existe("SPED.txt"));
}

} // namespace
} // namespace sped::teste
