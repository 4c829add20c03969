// Gravadores do bloco 0: campos, identificador alternativo (CNPJ ou CPF), datas,
// verificações com suas mensagens e a ocorrência única.
#include "sped/src/literal1252.h"
#include "sped/tests/ambiente_sped.h"

#include <functional>

namespace sped::teste {
namespace {

struct Dados0000 {
    const char *versao = "002", *finalidade = "0", *inicio = "01/01/2009", *fim = "31/01/2009";
    const char *nome = "Empresa Teste Ltda", *cnpj = "11.222.333/0001-81", *cpf = "";
    const char *uf = "SP", *ie = "123456789", *municipio = "3550308", *im = "", *suframa = "";
    const char *perfil = "A", *atividade = "1";

    int grava() const
    {
        return Registro0000(versao, finalidade, inicio, fim, nome, cnpj, cpf, uf, ie, municipio, im, suframa, perfil,
                            atividade);
    }
};

struct Caso0000 {
    const char *nome;
    std::function<void(Dados0000 &)> altera;
    const char *linha;  // linha gravada, ou nullptr quando recusado
    std::vector<std::string> erros;
};

class Bloco0Abertura : public AmbienteSped, public ::testing::WithParamInterface<Caso0000> {};

TEST_P(Bloco0Abertura, GravaOuRecusaComOsErrosNaOrdem)
{
    const Caso0000 &caso = GetParam();
    Dados0000 dados;
    caso.altera(dados);
    const int resultado = dados.grava();
    if (caso.linha) {
        EXPECT_EQ(resultado, 0);
        EXPECT_EQ(linhasSped(), std::vector<std::string>{caso.linha});
        return;
    }
    EXPECT_EQ(resultado, -1);
    EXPECT_FALSE(existe("SPED.txt"));
    const std::string relato = erro();
    std::size_t posicao = 0;
    for (const std::string &esperado : caso.erros) {
        const std::size_t achado = relato.find("\t  " + esperado + "\r\n", posicao);
        EXPECT_NE(achado, std::string::npos) << esperado << "\nem:\n" << relato;
        if (achado != std::string::npos)
            posicao = achado;
    }
    std::size_t linhasDeErro = 0;
    for (std::size_t p = relato.find("\t  -"); p != std::string::npos; p = relato.find("\t  -", p + 1))
        ++linhasDeErro;
    EXPECT_EQ(linhasDeErro, caso.erros.size()) << relato;
}

const Caso0000 Casos0000[] = {
    {"ComCnpjECpfGravaOCnpj", [](Dados0000 &d) { d.cpf = "529.982.247-25"; },
     "|0000|002|0|01012009|31012009|Empresa Teste Ltda|11222333000181||SP|123456789|3550308|||A|1|", {}},
    {"SoComCpf", [](Dados0000 &d) { d.cnpj = nullptr; d.cpf = "52998224725"; },
     "|0000|002|0|01012009|31012009|Empresa Teste Ltda||52998224725|SP|123456789|3550308|||A|1|", {}},
    {"CnpjDeBrancosContaComoInformado", [](Dados0000 &d) { d.cnpj = "  "; d.cpf = "52998224725"; },
     "|0000|002|0|01012009|31012009|Empresa Teste Ltda|||SP|123456789|3550308|||A|1|", {}},
    {"LeiauteInvalido", [](Dados0000 &d) { d.versao = "003"; }, nullptr,
     {"-8   Código da versão do leiaute Inválido : 003|"_cp}},
    {"DatasJaEmDDMMAAAAFicamVazias", [](Dados0000 &d) { d.inicio = "01012009"; d.fim = "31012009"; }, nullptr,
     {"-6   Data Inicial Inválida (DDMMAAAA) : |"_cp, "-7   Data Final Inválida (DDMMAAAA) : |"_cp}},
    {"CnpjInvalido", [](Dados0000 &d) { d.cnpj = "11222333000182"; }, nullptr, {"-2   CNPJ Inválido : 11222333000182|"_cp}},
    {"CpfInvalido", [](Dados0000 &d) { d.cnpj = ""; d.cpf = "52998224726"; }, nullptr,
     {"-3   CPF Inválido : 52998224726|"_cp}},
    {"TodosOsErrosNaOrdem",
     [](Dados0000 &d) {
         d.cnpj = "1";
         d.uf = "XX";
         d.inicio = "x";
         d.fim = "";
         d.versao = "9";
         d.municipio = "1";
         d.perfil = "D";
         d.atividade = "2";
     },
     nullptr,
     {"-2   CNPJ Inválido : 1|"_cp, "-4   Unidade da Federação Inválida : XX|"_cp,
      "-6   Data Inicial Inválida (DDMMAAAA) : |"_cp, "-7   Data Final Inválida (DDMMAAAA) : |"_cp,
      "-8   Código da versão do leiaute Inválido : 9|"_cp,
      "-9   Código do município do domicílio fiscal Inválido : 1|"_cp,
      "-10  Perfil de apresentação do arquivo fiscal Inválido : D|"_cp,
      "-11  Indicador de tipo de atividade Inválido : 2|"_cp}},
};

INSTANTIATE_TEST_SUITE_P(Bloco0, Bloco0Abertura, ::testing::ValuesIn(Casos0000),
                         [](const auto &info) { return std::string(info.param.nome); });

class Bloco0 : public AmbienteSped {};

TEST_F(Bloco0, SegundaAberturaRecusada)
{
    EXPECT_EQ(Dados0000{}.grava(), 0);
    EXPECT_EQ(Dados0000{}.grava(), -1);
    EXPECT_EQ(linhasSped().size(), 1u);
    EXPECT_NE(erro().find("REGISTRO 0000 LFPD\r\n\tCódigo da versão do leiaute:                          \t002 -> 002|"_cp),
              std::string::npos);
    EXPECT_NE(erro().find("-1   Só deve haver 1(um) Registro0000 no arquivo do SPED : Função Registro0000 chamada "_cp
                          "mais de 1(uma) vez"),
              std::string::npos);
}

TEST_F(Bloco0, EnderecoExigeCep)
{
    EXPECT_EQ(Registro0005("Fantasia", "", "Rua A", "10", "", "Centro", "1133334444", "", "a@b.com.br"), -1);
    EXPECT_NE(erro().find("\t  -2   Código de Endereçamento Postal Inválida: |\r\n"_cp), std::string::npos);
    EXPECT_EQ(Registro0005("Fantasia", "01310-100", "Rua A", "10", "", "Centro", "(11)3333-4444", "",
                           "a@b.com.br"),
              0);
    EXPECT_EQ(linhasSped(),
              std::vector<std::string>{"|0005|Fantasia|01310100|Rua A|10||Centro|(11)3333-4||a@b.com.br|"});
}

TEST_F(Bloco0, ContabilistaExigeCpfMasNaoCnpj)
{
    auto grava = [](const char *cpf, const char *cnpj) {
        return Registro0100("Contador", cpf, "SP123456", cnpj, "01310100", "Rua B", "20", "", "Centro", "", "", "",
                            "3550308");
    };
    EXPECT_EQ(grava("", ""), -1);
    EXPECT_NE(erro().find("-3   Número de inscrição no CPF Inválida: |"_cp), std::string::npos);
    EXPECT_EQ(grava("52998224725", "11222333000182"), -1);
    EXPECT_NE(erro().find("-2   CNPJ ou CPF Inválido : 11222333000182|"_cp), std::string::npos);
    EXPECT_EQ(grava("52998224725", ""), 0);
    EXPECT_EQ(linhasSped(),
              std::vector<std::string>{"|0100|Contador|52998224725|SP123456||01310100|Rua B|20||Centro||||3550308|"});
    EXPECT_EQ(grava("52998224725", ""), -1);  // ocorrência única
}

struct Caso0150 {
    const char *nome;
    const char *pais, *cnpj, *cpf, *municipio;
    const char *resultado;  // linha ou primeiro erro
    bool gravado;
};

class Bloco0Participante : public AmbienteSped, public ::testing::WithParamInterface<Caso0150> {};

TEST_P(Bloco0Participante, ConfereIdentificadorMunicipioEPais)
{
    const Caso0150 &caso = GetParam();
    const int r = Registro0150("P1", "Cliente", caso.pais, caso.cnpj, caso.cpf, "", caso.municipio, "", "Rua C", "1",
                               "", "Centro");
    EXPECT_EQ(r, caso.gravado ? 0 : -1);
    if (caso.gravado)
        EXPECT_EQ(linhasSped(), std::vector<std::string>{caso.resultado});
    else
        EXPECT_NE(erro().find(std::string("\t  ") + caso.resultado + "\r\n"), std::string::npos) << erro();
}

const Caso0150 Casos0150[] = {
    {"PorCnpj", "1058", "11222333000181", "52998224725", "3550308",
     "|0150|P1|Cliente|1058|11222333000181|||3550308||Rua C|1||Centro|", true},
    {"SoPorCpf", "1058", "", "52998224725", "3550308", "|0150|P1|Cliente|1058||52998224725||3550308||Rua C|1||Centro|",
     true},
    {"SemCnpjNemCpfRecusaOCnpjVazio", "1058", "", "", "3550308", "-1   CNPJ Inválido : |"_cp, false},
    {"CpfInvalido", "1058", nullptr, "52998224726", "3550308", "-2   CPF Inválido : 52998224726|"_cp, false},
    {"MunicipioForaDaTabela", "1058", "11222333000181", "", "1234567",
     "-3   Código do município do domicílio fiscal : 1234567|"_cp, false},
    {"PaisForaDaTabela", "9999", "11222333000181", "", "3550308",
     "-4   Código do país do participante Inválido : 9999|"_cp, false},
    // Um país fora da tabela não dispensa o CNPJ: o vazio é recusado antes do país.
    {"PaisForaDaTabelaSemCnpjNemCpf", "9999", "", "", "3550308", "-1   CNPJ Inválido : |"_cp, false},
    {"PaisForaDaTabelaSemMunicipio", "9999", "", "", "", "-3   Código do município do domicílio fiscal : |"_cp, false},
    // Participante do exterior: sem CNPJ, CPF nem município.
    {"ExteriorSemIdentificacaoNemMunicipio", "249", "", "", "", "|0150|P1|Cliente|249||||||Rua C|1||Centro|", true},
    {"ExteriorComCnpjInvalido", "249", "11222333000180", "", "", "-1   CNPJ Inválido : 11222333000180|"_cp, false},
    {"BrasilSemMunicipio", "1058", "11222333000181", "", "", "-3   Código do município do domicílio fiscal : |"_cp,
     false},
};

INSTANTIATE_TEST_SUITE_P(Bloco0, Bloco0Participante, ::testing::ValuesIn(Casos0150),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(Bloco0, CadastrosSemVerificacoesGravamComoRecebem)
{
    EXPECT_EQ(Registro0015("rj", "12345678901234"), 0);
    EXPECT_EQ(Registro0175("15/01/2009", "03", "Nome antigo"), 0);
    EXPECT_EQ(Registro0190("KG", "Quilograma"), 0);
    EXPECT_EQ(Registro0200("ITEM1", "Parafuso", "", "", "UN", "00", "73181500", "", "73", "", "18,00"), 0);
    EXPECT_EQ(Registro0205("Parafuso velho", "01/01/2008", "31/12/2008"), 0);
    EXPECT_EQ(Registro0206("910101001"), 0);
    EXPECT_EQ(Registro0220("CX", "12,000000"), 0);
    EXPECT_EQ(Registro0400("5102", "Venda"), 0);
    EXPECT_EQ(Registro0450("000001", "Texto livre"), 0);
    EXPECT_EQ(Registro0460("OB1", "Observação"_cp), 0);
    EXPECT_EQ(linhasSped(), (std::vector<std::string>{
                                "|0015|rj|12345678901234|",
                                "|0175|15012009|03|Nome antigo|",
                                "|0190|KG|Quilograma|",
                                "|0200|ITEM1|Parafuso|||UN|00|73181500||73||18,00|",
                                "|0205|Parafuso velho|01012008|31122008|",
                                "|0206|910101001|",
                                "|0220|CX|12,000000|",
                                "|0400|5102|Venda|",
                                "|0450|000001|Texto livre|",
                                "|0460|OB1|Observação|"_cp,
                            }));
}

TEST_F(Bloco0, UfDeSubstitutoConferida)
{
    EXPECT_EQ(Registro0015("XX", "1"), -1);
    EXPECT_NE(erro().find("-2   UF Inválida : XX|"_cp), std::string::npos);
}

TEST_F(Bloco0, AlteracaoDeItemConfereAsDatas)
{
    EXPECT_EQ(Registro0205("Antigo", "31/02/2008", "20081231"), -1);
    EXPECT_NE(erro().find("\t  -1   Data Inicial Inválida (DDMMAAAA) : |\r\n\t  -2   Data Final Inválida (DDMMAAAA) : |"_cp),
              std::string::npos);
}

TEST_F(Bloco0, InformacaoComplementarTemRotulosDeLargurasDiferentes)
{
    EXPECT_EQ(Registro0450("1234567", "x"), 0);  // código longo: observação mostra o rastro
    const std::string relato = erro();
    EXPECT_NE(relato.find("\tCódigo da informação complementar do documento fiscal: \t1234567 -> 123456|"_cp),
              std::string::npos);
    EXPECT_NE(relato.find("\tTexto livre:" + std::string(28, ' ') + "\tx -> x|"), std::string::npos);
}

} // namespace
} // namespace sped::teste
