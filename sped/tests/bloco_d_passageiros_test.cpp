// Gravadores do bloco D de transporte de passageiros e emissores de cupom fiscal:
// linhas gravadas, recusas com as mensagens na ordem das verificações e os campos
// que ficam sem conferência (CFOP do D300, município do D310).
#include "sped/src/execucao.h"
#include "sped/src/literal1252.h"
#include "sped/tests/ambiente_sped.h"

#include <functional>

namespace sped::teste {
namespace {

// D300 e D410 válidos; cada caso muda só o que testa.
struct DadosD300 {
    const char *modelo = "13", *serie = "1", *subserie = "", *primeiro = "100", *ultimo = "250", *cst = "000";
    // The operation value has a thousands point (3.000,00) and the service value has none
    // (3000,00). D300Valido expects both as 3000,00, so changing either spelling loses part of
    // what that case covers.
    const char *cfop = "5102", *aliquota = "12,00", *emissao = "15/01/2009", *operacao = "3.000,00", *descontos = "0";
    const char *servico = "3000,00", *seguro = "0", *outras = "0", *base = "3000,00", *icms = "360,00";
    const char *reducao = "0", *observacao = "", *conta = "3.1.02";

    int grava() const
    {
        return RegistroD300(modelo, serie, subserie, primeiro, ultimo, cst, cfop, aliquota, emissao, operacao,
                            descontos, servico, seguro, outras, base, icms, reducao, observacao, conta);
    }
};

// The D410 cases spoil the model, the CFOP and the date. The remaining values have to stay
// acceptable, or a case would get messages it does not list.
struct DadosD410 {
    const char *modelo = "13", *serie = "A", *subserie = "1", *inicial = "10", *final_ = "20";
    const char *emissao = "15/01/2009", *cst = "000", *cfop = "5102", *aliquota = "12,00", *operacao = "500,00";
    const char *descontos = "0", *servico = "500,00", *base = "500,00", *icms = "60,00";

    int grava() const
    {
        return RegistroD410(modelo, serie, subserie, inicial, final_, emissao, cst, cfop, aliquota, operacao,
                            descontos, servico, base, icms);
    }
};

// An empty fixture with its own name keeps these cases apart from the other suites that are also
// instantiated under the prefix BlocoD.
class BlocoDPassageiros : public GravacaoDeRegistro {};

TEST_P(BlocoDPassageiros, GravaOuRecusaComAsMensagensNaOrdem)
{
    confere(GetParam());
}

// A null expected line marks a refusal, and the list then holds its messages. The same value can
// pass in one record and fail in another: municipality 1234567 is written by D310 and refused by
// D420. Numeric fields lose the point but keep leading zeros, so 000.123 becomes 000123 in D301.
const CasoGravacao CasosBlocoDPassageiros[] = {
    {"D300Valido", [] { return DadosD300{}.grava(); },
     "|D300|13|1||100|250|000|5102|12,00|15012009|3000,00|0|3000,00|0|0|3000,00|360,00|0||3.1.02|", {}},
    {"D300CfopForaDoArquivoGrava",
     [] {
         DadosD300 d;
         // D390 refuses this same CFOP; here it has to reach the line unchanged and without a
         // message.
         d.cfop = "9999";
         return d.grava();
     },
     "|D300|13|1||100|250|000|9999|12,00|15012009|3000,00|0|3000,00|0|0|3000,00|360,00|0||3.1.02|", {}},
    {"D300DataVazia",
     [] {
         DadosD300 d;
         d.emissao = "";
         return d.grava();
     },
     nullptr, {"-1   Data da emissão dos documentos fiscais Inválida (DDMMAAAA) : |"_cp}},

    {"D301UmParametro", [] { return RegistroD301("000.123"); }, "|D301|000123|", {}},
    {"D310MunicipioForaDoArquivoGrava", [] { return RegistroD310("1234567", "10,00", "10,00", "1,20"); },
     "|D310|1234567|10,00|10,00|1,20|", {}},
    {"D350SemVerificacoes", [] { return RegistroD350("2E", "MP-2100 TH FI", "BE0123456789", "001"); },
     "|D350|2E|MP-2100 TH FI|BE0123456789|001|", {}},

    {"D355Valido", [] { return RegistroD355("20/01/2009", "1", "245", "4.567", "1.234.567,89", "2.500,00"); },
     "|D355|20012009|1|245|4567|1234567,89|2500,00|", {}},
    {"D355DataVazia", [] { return RegistroD355("", "1", "245", "4567", "0", "0"); }, nullptr,
     {"-1   Data do movimento da Redução Z Inválida (DDMMAAAA) : |"_cp}},

    {"D360PisECofins", [] { return RegistroD360("16,25", "75,00"); }, "|D360|16,25|75,00|", {}},
    {"D365Totalizador", [] { return RegistroD365("01T1200", "1.000,00", "1", "Tributado 12%"); },
     "|D365|01T1200|1000,00|1|Tributado 12%|", {}},
    {"D370SemVerificacoes", [] { return RegistroD370("3550308", "500,00", "40", "500,00", "60,00"); },
     "|D370|3550308|500,00|40|500,00|60,00|", {}},

    {"D390CfopDoArquivo",
     [] { return RegistroD390("000", "5102", "12,00", "100,00", "0", "0", "0", "100,00", "12,00", "OBS1"); },
     "|D390|000|5102|12,00|100,00|0|0|0|100,00|12,00|OBS1|", {}},
    {"D390CfopForaDoArquivo",
     [] { return RegistroD390("000", "9999", "12,00", "100,00", "0", "0", "0", "100,00", "12,00", ""); }, nullptr,
     {"-1   Numero de CFOP inválido: 9999|"_cp}},

    {"D400Valido",
     [] {
         return RegistroD400("AG01", "13", "00", "1", "", "12", "31/01/2009", "900,00", "0", "900,00", "900,00",
                             "108,00", "5,85", "27,00", "3.1.02");
     },
     "|D400|AG01|13|00|1||12|31012009|900,00|0|900,00|900,00|108,00|5,85|27,00|3.1.02|", {}},
    {"D400DataInvalida",
     [] {
         // January has no day 32, so the date is left empty by the conversion and the message
         // shows nothing after the colon. The empty amounts are not reported.
         return RegistroD400("AG01", "13", "00", "1", "", "12", "32/01/2009", "", "", "", "", "", "", "", "");
     },
     nullptr, {"-1   Data da emissão do documento fiscal Inválida (DDMMAAAA) : |"_cp}},

    {"D410Valido", [] { return DadosD410{}.grava(); },
     "|D410|13|A|1|10|20|15012009|000|5102|12,00|500,00|0|500,00|500,00|60,00|", {}},
    {"D410ModeloForaDaTabela",
     [] {
         DadosD410 d;
         // The message keeps its number -2 although the CFOP check before it passes and gives no
         // -1.
         d.modelo = "99";
         return d.grava();
     },
     nullptr, {"-2   Código do modelo do documento fiscal , conforme a Tabela 4.1.1 99|"_cp}},
    {"D410TresErrosNaOrdemDasVerificacoes",
     [] {
         DadosD410 d;
         // In the record the order is model, date, CFOP, but the checks run CFOP, model, date. The
         // expected list follows the checks.
         d.modelo = "99";
         d.cfop = "9999";
         d.emissao = "";
         return d.grava();
     },
     nullptr,
     {"-1   Numero de CFOP inválido: 9999|"_cp, "-2   Código do modelo do documento fiscal , conforme a Tabela 4.1.1 99|"_cp,
      "-3   Data da emissão dos documentos fiscais Inválida (DDMMAAAA) : |"_cp}},

    {"D411UmParametro", [] { return RegistroD411("15"); }, "|D411|15|", {}},
    {"D420MunicipioDoArquivo", [] { return RegistroD420("3550308", "10,00", "10,00", "1,20"); },
     "|D420|3550308|10,00|10,00|1,20|", {}},
    {"D420MunicipioForaDoArquivo", [] { return RegistroD420("1234567", "10,00", "10,00", "1,20"); }, nullptr,
     {"-1   Código do município de origem do serviço, conforme a tabela IBGE : 1234567|"_cp}},
};

INSTANTIATE_TEST_SUITE_P(BlocoD, BlocoDPassageiros, ::testing::ValuesIn(CasosBlocoDPassageiros),
                         [](const auto &info) { return std::string(info.param.nome); });

class BlocoDCupom : public AmbienteSped {
protected:
    const SlotRegistro &slot(std::string_view codigo)
    {
        // Looks up the position of the code first, since the table is indexed by number, and gives
        // access to the counters OK, ERROS and OBS of that record.
        TabelaRegistros &tabela = Execucao::instancia().tabela();
        return tabela[tabela.IndiceRegistro(codigo)];
    }
};

TEST_F(BlocoDCupom, PrimeiroNumeroCortadoEmSeisUltimoSemLimite)
{
    DadosD300 d;
    // Seven digits against a limit of six: 1234567 is cut to 123456. The last number below has
    // twelve digits and is kept whole.
    d.primeiro = "1234567";
    d.ultimo = "123456789012";
    EXPECT_EQ(d.grava(), 0);
    // The 32 characters end with the bar after the last number, so the comparison does not depend
    // on the fields that follow.
    EXPECT_EQ(linhasSped().at(0).substr(0, 32), "|D300|13|1||123456|123456789012|");
    EXPECT_NE(erro().find("\tQuantidade de caracteres maior que o permitido - Permitido: 6; Passados: 7"),
              std::string::npos)
        << erro();
    // A cut value counts as an observation and the record is still written, so OBS and OK both go
    // to 1.
    EXPECT_EQ(slot("D300").OBS, 1);
    EXPECT_EQ(slot("D300").OK, 1);
}

TEST_F(BlocoDCupom, RotuloComBrancosRepetidosNoRastro)
{
    // O excesso de dígitos leva o rastro ao erro.txt, com o rótulo como está no leiaute.
    EXPECT_EQ(RegistroD370("35503081", "0", "0", "0", "0"), 0);
    // The repeated blanks belong to the expected text; collapsing them would make the search below
    // fail.
    std::string rotulo = "Código   do  município   de   origem  do   serviço, conforme a tabela IBGE"_cp;
    // The trace pads labels to 218, and size() counts bytes. The label must therefore already be
    // in the encoding of the trace, because an accented letter held in two bytes would leave one
    // blank too few.
    rotulo.append(218 - rotulo.size(), ' ');
    // The trace shows the value received and the value written: eight digits are cut to seven,
    // 35503081 to 3550308.
    EXPECT_NE(erro().find(" REGISTRO D370\r\n\t" + rotulo + "\t35503081 -> 3550308|\r\n"), std::string::npos)
        << erro();
}

TEST_F(BlocoDCupom, RecusadosNaoContamELinhasGravadasSim)
{
    EXPECT_EQ(RegistroD350("2E", "ECF", "BE01", "1"), 0);
    EXPECT_EQ(RegistroD355("", "1", "1", "1", "0", "0"), -1);
    // The refusal just before does not block the record: a later valid call is written, which
    // leaves one OK and one ERROS for D355.
    EXPECT_EQ(RegistroD355("20/01/2009", "1", "1", "1", "0", "0"), 0);
    EXPECT_EQ(RegistroD390("000", "1234", "0", "0", "0", "0", "0", "0", "0", ""), -1);
    EXPECT_EQ(slot("D355").OK, 1);
    EXPECT_EQ(slot("D355").ERROS, 1);
    EXPECT_EQ(slot("D390").OK, 0);
    EXPECT_EQ(slot("D390").ERROS, 1);
    // The D350 and the second D355 make the two lines; the two refused calls leave nothing in the
    // file.
    EXPECT_EQ(linhasSped().size(), 2u);
}

} // namespace
} // namespace sped::teste
