// A moldura dos gravadores: formatação dos campos, rastro, verificação de ordem e
// de ocorrência única, contagens e o leiaute dos relatos em erro.txt.
#include "sped/src/literal1252.h"
#include "sped/src/registro.h"
#include "sped/tests/ambiente_sped.h"

#include <algorithm>

namespace sped::teste {
namespace {

SlotRegistro &slot(std::string_view codigo)
{
    TabelaRegistros &tabela = Execucao::instancia().tabela();
    return tabela[tabela.IndiceRegistro(codigo)];
}

struct CasoCampo {
    const char *nome;
    bool numerico;
    const char *argumento;
    int maximo;
    std::string_view campo;
    bool observacao;
};

class FormataCampo : public AmbienteSped, public ::testing::WithParamInterface<CasoCampo> {};

TEST_P(FormataCampo, FormataComoOLeiautePede)
{
    const CasoCampo &caso = GetParam();
    Registro r("0190", "REGISTRO 0190", 10);
    ASSERT_TRUE(r);
    const Campo campo = caso.numerico ? r.numero(caso.argumento, caso.maximo, "Campo:")
                                      : r.texto(caso.argumento, caso.maximo, "Campo:");
    EXPECT_EQ(campo.valor(), caso.campo);
    EXPECT_EQ(Execucao::instancia().observacoes().size(), caso.observacao ? 1u : 0u);
    EXPECT_EQ(r.grava({campo}), 0);
}

const CasoCampo CasosCampo[] = {
    {"TextoSemBrancosIniciaisNemSeparadores", false, "  a|b!c", 255, "abc|", false},
    {"TextoMantemBrancosInternosEFinais", false, "Rua  A ", 255, "Rua  A |", false},
    {"TextoTiraControlesDoInicio", false, "\t\x01xy", 255, "xy|", false},
    // Depois do início, controles e bytes que Windows-1252 não define viram branco.
    {"TextoTrocaControleDoMeioPorBrancoComObservacao", false, "\t\x01x\ty", 255, "x y|", true},
    {"TextoTrocaQuebraDeLinhaPorBrancos", false, "Rua A\r\nfundos", 255, "Rua A  fundos|", true},
    {"TextoTrocaBytesSemRepresentacao", false, "a\x81""b\x8D""c\x8F""d\x90""e\x9D""f\x7F", 255, "a b c d e f |",
     true},
    {"TextoMantemOsDemaisDaFaixa80a9F", false, "\x80\x85\x8C\x9C\x9F", 255, "\x80\x85\x8C\x9C\x9F|", false},
    {"TextoMantemAcentos", false, "Açúcar"_cp, 255, "Açúcar|"_cp, false},
    {"TextoLongoCortadoComObservacao", false, "ABCDEFGHIJKL", 10, "ABCDEFGHIJ|", true},
    {"TextoNoLimiteSemObservacao", false, "ABCDEFGHIJ", 10, "ABCDEFGHIJ|", false},
    {"TextoVazio", false, "", 255, "|", false},
    {"TextoNulo", false, nullptr, 255, "|", false},
    {"NumeroSemPontoDeMilhar", true, "1.234,56", 255, "1234,56|", false},
    {"NumeroDeDataComBarras", true, "01/02/2009", 8, "01022009|", false},
    {"NumeroSemLetrasNemBrancos", true, " 12 a3 ", 255, "123|", false},
    {"NumeroNegativoPerdeOSinalComObservacao", true, "-15,00", 255, "15,00|", true},
    {"NumeroComTracoNoMeioNaoEhNegativo", true, "01310-100", 8, "01310100|", false},
    {"NumeroSoComSinaisFicaVazio", true, "-", 255, "|", false},
    {"NumeroLongoCortadoComObservacao", true, "123456789", 8, "12345678|", true},
    // O ponto decimal não é separador: o valor sai como o leiaute lê, com observação.
    {"NumeroComPontoDecimalObservado", true, "1234.56", 255, "123456|", true},
    {"NumeroComUmaCasaDepoisDoPontoObservado", true, " 10.5 ", 255, "105|", true},
    {"NumeroComMilharEPontoDecimalObservado", true, "1.234.56", 255, "123456|", true},
    {"NumeroComPontoDeMilharSemObservacao", true, "1.234", 255, "1234|", false},
    {"NumeroComPontoEVirgulaSemObservacao", true, "1234.5,60", 255, "12345,60|", false},
    {"NcmFormatadoSemObservacao", true, "7318.15.00", 8, "73181500|", false},
    {"DataComPontosSemObservacao", true, "05.01.2009", 8, "05012009|", false},
};

INSTANTIATE_TEST_SUITE_P(Moldura, FormataCampo, ::testing::ValuesIn(CasosCampo),
                         [](const auto &info) { return std::string(info.param.nome); });

class Moldura : public AmbienteSped {};

TEST_F(Moldura, RelataRecusaComRastroErrosEObservacoesNaOrdem)
{
    {
        Registro r("0190", "REGISTRO 0190", 10);
        const Campo a = r.texto("  a|b!c", 255, "Campo A:");
        const Campo b = r.texto("ABCDEFGHIJKL", 10, "Campo B:");
        r.erro(2, "Campo A Inválido : "_cp, a);
        r.erro(10, "Outro erro : ", b);
        EXPECT_EQ(r.grava({a, b}), -1);
    }
    EXPECT_EQ(erro(),
              "\r\n"
              "REGISTRO 0190\r\n"
              "\tCampo A:  \t  a|b!c -> abc|\r\n"
              "\tCampo B:  \tABCDEFGHIJKL -> ABCDEFGHIJ|\r\n"
              "\r\n"
              "\tErro(s) do Registro:\r\n"
              "\t  -2   Campo A Inválido : abc|\r\n"_cp
              "\t  -10  Outro erro : ABCDEFGHIJ|\r\n"
              "\r\n"
              "\tObservação do Registro:\r\n"_cp
              "\t  Campo B:  \tQuantidade de caracteres maior que o permitido - Permitido: 10; Passados: 12\r\n");
    EXPECT_FALSE(existe("SPED.txt"));
    EXPECT_EQ(slot("0190").OK, 0);
    EXPECT_EQ(slot("0190").ERROS, 1);
    EXPECT_EQ(slot("0190").OBS, 1);
}

TEST_F(Moldura, RegistroAceitoComObservacaoEhGravadoERelatado)
{
    GravaAbertos({"0000", "0001"});
    EXPECT_EQ(Registro0190("UNIDADE", "Unidade"), 0);
    EXPECT_EQ(linhasSped(), (std::vector<std::string>{"|0000|", "|0001|", "|0190|UNIDAD|Unidade|"}));
    EXPECT_EQ(erro(),
              "\r\n"
              "REGISTRO 0190\r\n"
              "\tCódigo da unidade de medida:   \tUNIDADE -> UNIDAD|\r\n"_cp
              "\tDescrição da unidade de medida:\tUnidade -> Unidade|\r\n"_cp
              "\r\n"
              "\tObservação do Registro:\r\n"_cp
              "\t  Código da unidade de medida:   \tQuantidade de caracteres maior que o permitido - "_cp
              "Permitido: 6; Passados: 7\r\n");
    EXPECT_EQ(slot("0190").OK, 1);
    EXPECT_EQ(slot("0190").OBS, 1);
}

// Um argumento não forja linhas no erro.txt: o rastro mostra os caracteres de
// controle escritos (\r, \n, \t, \xHH); o campo gravado é o de sempre.
TEST_F(Moldura, ArgumentoComQuebrasDeLinhaNaoForjaLinhasNoErro)
{
    GravaAbertos({"0000", "0001"});
    const char *forjado = "UNIDADE\r\n\r\n\tErro(s) do Registro:\r\n\t  -9   forjado\x81";
    EXPECT_EQ(Registro0190(forjado, "Unidade"), 0);
    EXPECT_EQ(linhasSped().back(), "|0190|UNIDAD|Unidade|");
    const std::string relato = erro();
    for (const std::string &linha : Linhas(relato))
        EXPECT_NE(linha, "\tErro(s) do Registro:") << relato;
    EXPECT_TRUE(ErrosDoRelato(relato).empty()) << relato;
    EXPECT_NE(relato.find("\tUNIDADE\\r\\n\\r\\n\\tErro(s) do Registro:\\r\\n\\t  -9   forjado\\x81 -> UNIDAD|\r\n"),
              std::string::npos)
        << relato;
}

// Um argumento enorme não enche o erro.txt: o rastro o corta em LimiteEco caracteres,
// com a marca do corte e o tamanho recebido; o campo sai cortado no máximo, como sempre.
TEST_F(Moldura, ArgumentoEnormeCortadoNoRastro)
{
    GravaAbertos({"0000", "0001"});
    const std::string enorme(1 << 20, 'A');
    EXPECT_EQ(Registro0190("UN", enorme.c_str()), 0);
    EXPECT_EQ(linhasSped().back(), "|0190|UN|" + std::string(255, 'A') + "|");
    const std::string relato = erro();
    EXPECT_LT(relato.size(), 2000u);
    EXPECT_NE(relato.find("\t" + std::string(LimiteEco, 'A') + " [...] (argumento cortado: 1048576 caracteres "
                          "recebidos) -> " + std::string(255, 'A') + "|\r\n"),
              std::string::npos)
        << relato.substr(0, 600);
    EXPECT_NE(relato.find("Quantidade de caracteres maior que o permitido - Permitido: 255; Passados: 1048576"),
              std::string::npos);
}

TEST_F(Moldura, ObservacaoDeValorNegativoMostraOArgumentoEscrito)
{
    Registro r("0190", "REGISTRO 0190", 0);
    const Campo campo = r.numero("-1\r\n\tforjado", 255, "Valor:");
    EXPECT_EQ(campo.valor(), "1|");
    ASSERT_EQ(Execucao::instancia().observacoes().size(), 1u);
    EXPECT_EQ(Execucao::instancia().observacoes()[0],
              "Valor:\tValor negativo não permitido; o sinal foi descartado - Passado: -1\\r\\n\\tforjado"_cp);
    EXPECT_EQ(r.grava({campo}), 0);
}

TEST_F(Moldura, RegistroAceitoSemObservacaoNaoDeixaRastro)
{
    GravaAbertos({"0000", "0001"});
    EXPECT_EQ(Registro0190("UN", "Unidade"), 0);
    EXPECT_FALSE(existe("erro.txt"));
    EXPECT_TRUE(Execucao::instancia().rastro().empty());
}

struct CasoOrdem {
    const char *nome;
    std::vector<std::string> antes;
    const char *codigo;
    const char *observacao;  // nula quando está em ordem
};

class OrdemEntreRegistros : public AmbienteSped, public ::testing::WithParamInterface<CasoOrdem> {};

// Grava os registros de `antes` e então `codigo`: a observação diz qual registro
// rompeu a hierarquia e por quê.
TEST_P(OrdemEntreRegistros, ObservaQuebraDeSequencia)
{
    const CasoOrdem &caso = GetParam();
    for (const std::string &codigo : caso.antes)
        GravaAbertos({codigo.c_str()});
    {
        Registro r(caso.codigo, "REGISTRO", 0);
        r.verificaOrdem();
        EXPECT_EQ(r.grava({}), 0);
    }
    EXPECT_EQ(slot(caso.codigo).OBS, caso.observacao ? 1 : 0);
    if (caso.observacao) {
        EXPECT_NE(erro().find("\r\nREGISTRO\r\n\r\n\tObservação do Registro:\r\n\t  "_cp
                              + std::string(ObservacaoQuebraSequencia) + " " + caso.observacao + "\r\n"),
                  std::string::npos)
            << erro();
    } else {
        EXPECT_FALSE(existe("erro.txt")) << erro();
    }
}

const CasoOrdem CasosOrdem[] = {
    {"SoOAnterior", {"0000"}, "0001", nullptr},
    {"FilhoDepoisDoPai", {"0000", "0001"}, "0005", nullptr},
    {"IrmaoDepoisDoFilhoDeIrmaoAnterior", {"0000", "0001", "0150", "0175"}, "0190", nullptr},
    {"IrmaoDepoisDoFilhoDoLogoSeguinte", {"0000", "0001", "0200", "0205"}, "0190",
     "Registro 0190 depois do registro 0205, que o leiaute põe depois dele."_cp},
    {"AberturaDoBlocoDepoisDoFilhoOrfao", {"0000", "0005"}, "0001", nullptr},
    {"IrmaoDeUmOrfaoJaRelatado", {"0190", "0190"}, "0190", nullptr},
    {"AberturaDoBlocoSeguinte", {"0000", "0001", "0990"}, "C001", nullptr},
    {"FilhoSemPai", {"0000", "0001", "0190"}, "0205",
     "Registro 0205 sem o registro pai 0200 aberto (último registro gravado: 0190)."_cp},
    {"PrimeiroRegistroSemAbertura", {}, "0001",
     "Registro 0001 sem o registro pai 0000 aberto (nenhum registro gravado antes)."},
    {"BlocoAnteriorDepoisDoPosterior", {"0000", "C001", "C100"}, "0990",
     "Registro 0990 do bloco 0 depois de registro do bloco C (C100)."},
    {"DepoisDoEncerramentoDoBloco", {"0000", "0001", "0990"}, "0190",
     "Registro 0190 depois do encerramento do bloco 0 (0990)."},
    {"ItemDepoisDoAnaliticoDoMesmoDocumento", {"0000", "D001", "D100", "D190"}, "D110",
     "Registro D110 depois do registro D190, do mesmo registro pai D100, que o leiaute põe depois dele."_cp},
    {"ItemDaNotaDepoisDoAnaliticoDaMesmaNota", {"0000", "C001", "C100", "C170", "C190"}, "C170",
     "Registro C170 depois do registro C190, do mesmo registro pai C100, que o leiaute põe depois dele."_cp},
    {"ItemDaNotaSeguinteDepoisDoAnaliticoDaAnterior", {"0000", "C001", "C100", "C190", "C100"}, "C170", nullptr},
    {"SegundoItemDepoisDoItemForaDeOrdem", {"0000", "D001", "D100", "D190", "D110"}, "D110", nullptr},
    {"FilhoDoItemDepoisDoAnalitico", {"0000", "D001", "D100", "D190", "D110"}, "D120", nullptr},
    {"DepoisDoEncerramentoDoArquivo", {"0000", "9001", "9990", "9999"}, "9001",
     "Registro 9001 depois do encerramento do arquivo (9999)."},
};

INSTANTIATE_TEST_SUITE_P(Moldura, OrdemEntreRegistros, ::testing::ValuesIn(CasosOrdem),
                         [](const auto &info) { return std::string(info.param.nome); });

struct CasoOrdemGravador {
    const char *nome;
    std::vector<const char *> antes;  // linhas vazias gravadas antes, sem verificação
    const char *codigo;               // o registro gravado pelo gravador
    std::function<int()> grava;
    int retorno;
    const char *observacao;  // o registro e a causa depois da frase; nula quando está em ordem
    const char *linhaLog;    // a linha do registro no log.txt
};

class OrdemPelosGravadores : public AmbienteSped, public ::testing::WithParamInterface<CasoOrdemGravador> {};

// O gravador de verdade depois das linhas de `antes`: a linha sai (ou é recusada
// pelas suas próprias verificações), o erro.txt traz uma única observação de ordem,
// com a frase do leiaute, e o log.txt a conta.
TEST_P(OrdemPelosGravadores, LinhaGravadaComAObservacaoContadaNoLog)
{
    const CasoOrdemGravador &caso = GetParam();
    for (const char *codigo : caso.antes)
        GravaAbertos({codigo});
    EXPECT_EQ(caso.grava(), caso.retorno);
    const std::vector<std::string> linhas = linhasSped();
    if (caso.retorno == 0) {
        ASSERT_EQ(linhas.size(), caso.antes.size() + 1);
        EXPECT_EQ(linhas.back().rfind("|" + std::string(caso.codigo) + "|", 0), 0u) << linhas.back();
    } else {
        EXPECT_EQ(linhas.size(), caso.antes.size());
    }
    const std::string frase = "Quebra de sequência conforme Lógica de Ordenação Inter-Registros."_cp;
    const std::string relato = erro();
    if (caso.observacao) {
        const std::string observacao = "\t  \t" + frase + " " + caso.observacao + "\r\n";
        const std::size_t onde = relato.find(observacao);
        EXPECT_NE(onde, std::string::npos) << relato;
        EXPECT_EQ(relato.find(frase, onde + observacao.size()), std::string::npos) << relato;
        EXPECT_EQ(relato.find(frase), onde + 4) << relato;
    } else {
        EXPECT_EQ(relato.find("Quebra de sequ"), std::string::npos) << relato;
    }
    EXPECT_EQ(slot(caso.codigo).OBS, caso.observacao ? 1 : 0);
    Finaliza_SPED();
    const std::vector<std::string> log = Linhas(this->log());
    EXPECT_NE(std::find(log.begin(), log.end(), caso.linhaLog), log.end()) << this->log();
}

int ItemD110() { return RegistroD110("1", "FRETE01", "10,00", "0"); }
int AnaliticoD190() { return RegistroD190("000", "5102", "12,00", "10,00", "10,00", "1,20", "0", ""); }

const CasoOrdemGravador CasosOrdemGravador[] = {
    {"DocumentoEmOrdem", {"0000", "D001", "D100", "D110", "D120", "D130"}, "D190", AnaliticoD190, 0, nullptr,
     "Registro D190\t1\t0\t0\t0,00%\t1"},
    {"AberturaDepoisDoFilhoLogoSeguinte", {"0000", "0005"}, "0001", [] { return Registro0001("0"); }, 0, nullptr,
     "Registro 0001\t1\t0\t0\t0,00%\t1"},
    {"AberturaDepoisDeFilhoPosterior", {"0000", "0015"}, "0001", [] { return Registro0001("0"); }, 0,
     "Registro 0001 depois do registro 0015, que o leiaute põe depois dele."_cp,
     "Registro 0001\t1\t1\t0\t0,00%\t1"},
    {"ItemDepoisDoAnaliticoSemODocumento", {"0000", "D001", "D190"}, "D110", ItemD110, 0,
     "Registro D110 depois do registro D190, do mesmo registro pai D100, que o leiaute põe depois dele."_cp,
     "Registro D110\t1\t1\t0\t0,00%\t1"},
    {"ComplementoDepoisDoAnaliticoDoMesmoDocumento", {"0000", "D001", "D100", "D190"}, "D130",
     [] {
         return RegistroD130("CONSG1", "RED1", "1", "3550308", "3304557", "ABC1234", "100,00", "0", "0", "0", "0",
                             "100,00", "SP");
     },
     0, "Registro D130 depois do registro D190, do mesmo registro pai D100, que o leiaute põe depois dele."_cp,
     "Registro D130\t1\t1\t0\t0,00%\t1"},
    {"ComplementoAquaviarioDepoisDoAnaliticoSemODocumento", {"0000", "D001", "D190"}, "D140",
     [] { return RegistroD140("CONSG1", "3550308", "3304557", "1", "IRIM123", "0", "77", "10,00", "0", "0", "0",
                              "10,00", "0"); },
     0, "Registro D140 depois do registro D190, do mesmo registro pai D100, que o leiaute põe depois dele."_cp,
     "Registro D140\t1\t1\t0\t0,00%\t1"},
    {"RegistroDoBlocoDepoisDoEncerramento", {"0000", "0001", "0990"}, "0190",
     [] { return Registro0190("UN", "Unidade"); }, 0, "Registro 0190 depois do encerramento do bloco 0 (0990).",
     "Registro 0190\t1\t1\t0\t0,00%\t1"},
    {"SegundoE990", {"0000", "E001", "E990"}, "E990", RegistroE990, -1,
     "Registro E990 depois do encerramento do bloco E (E990).", "Registro E990\t1\t1\t1\t50,00%\t2"},
    {"SegundoH990", {"0000", "H001", "H990"}, "H990", RegistroH990, -1,
     "Registro H990 depois do encerramento do bloco H (H990).", "Registro H990\t1\t1\t1\t50,00%\t2"},
};

INSTANTIATE_TEST_SUITE_P(Moldura, OrdemPelosGravadores, ::testing::ValuesIn(CasosOrdemGravador),
                         [](const auto &info) { return std::string(info.param.nome); });

TEST_F(Moldura, OcorrenciaUnicaRecusaASegundaChamada)
{
    EXPECT_EQ(Registro0001("0"), 0);
    EXPECT_EQ(Registro0001("1"), -1);
    EXPECT_EQ(linhasSped(), std::vector<std::string>{"|0001|0|"});
    EXPECT_NE(erro().find("\t  -1   Só deve haver 1(um) Registro0001 no arquivo do SPED : Função Registro0001 "_cp
                          "chamada mais de 1(uma) vez\r\n"),
              std::string::npos);
    EXPECT_EQ(slot("0001").OK, 1);
    EXPECT_EQ(slot("0001").ERROS, 1);
}

TEST_F(Moldura, FechamentoDeBlocoContaAsLinhasDoBlocoEASua)
{
    EXPECT_EQ(Registro0001("0"), 0);
    EXPECT_EQ(Registro0990(), 0);
    EXPECT_EQ(Registro0990(), -1);
    EXPECT_EQ(linhasSped(), (std::vector<std::string>{"|0001|0|", "|0990|2|"}));
}

TEST_F(Moldura, FalhaAoGravarOSpedMostraMensagemENaoContaALinha)
{
    // Uma pasta no lugar do arquivo: a abertura falha.
    std::filesystem::create_directory(m_saida / "SPED.txt");
    EXPECT_EQ(Registro0190("UN", "Unidade"), -1);
    ASSERT_EQ(m_mensagens.size(), 1u);
    EXPECT_EQ(m_mensagens[0], "Erro ao tentar escrever no arquivo " + (m_saida / "SPED.txt").string()
                                  + " (há uma pasta com o nome do arquivo)"_cp);
    EXPECT_EQ(slot("0190").OK, 0);
    EXPECT_EQ(slot("0190").ERROS, 1);
    EXPECT_TRUE(Execucao::instancia().rastro().empty());
}

class SemExecucao : public AmbienteSped {
    bool abreExecucao() const override { return false; }
};

TEST_F(SemExecucao, GravadorRecusaComMensagemSemTocarEmNada)
{
    const int errosAntes = slot("0190").ERROS;
    EXPECT_EQ(Registro0190("UN", "Unidade"), -1);
    EXPECT_EQ(m_mensagens, std::vector<std::string>{"-0   Função Inicia_SPED não chamada"_cp});
    EXPECT_FALSE(existe("SPED.txt"));
    EXPECT_FALSE(existe("erro.txt"));
    EXPECT_EQ(slot("0190").ERROS, errosAntes);
}

} // namespace
} // namespace sped::teste
