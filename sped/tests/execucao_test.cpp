// A execução: abertura com suas conferências e mensagens, substituição dos arquivos
// de uma execução anterior, fechamento e as estatísticas do log.txt.
#include "sped/src/execucao.h"
#include "sped/src/literal1252.h"
#include "sped/src/registro.h"
#include "sped/tests/ambiente_sped.h"

#include <fstream>

namespace sped::teste {
namespace {

const std::string Tracos(53, '-');

class Abertura : public AmbienteSped {
protected:
    bool abreExecucao() const override { return false; }
    int inicia() { return Inicia_SPED(m_saida.c_str(), m_entrada.c_str()); }
    void cria(const char *nome, const char *conteudo)
    {
        std::ofstream(m_saida / nome, std::ios::binary) << conteudo;
    }
};

TEST_F(Abertura, VersaoComOuSemExecucao)
{
    EXPECT_EQ(Info_Versao(), 104);
    ASSERT_EQ(inicia(), 0);
    EXPECT_EQ(Info_Versao(), 104);
}

TEST_F(Abertura, SegundaAberturaRecusadaSemMensagemNemMudanca)
{
    ASSERT_EQ(inicia(), 0);
    ASSERT_EQ(Registro0001("0"), 0);
    EXPECT_EQ(inicia(), -1);
    EXPECT_TRUE(m_mensagens.empty());
    EXPECT_EQ(linhasSped(), std::vector<std::string>{"|0001|0|"});
    EXPECT_EQ(Registro0990(), 0);
    EXPECT_EQ(linhasSped(), (std::vector<std::string>{"|0001|0|", "|0990|2|"}));
}

TEST_F(Abertura, PastaDeSaidaInexistente)
{
    const std::string saida = (m_pasta / "nao_existe").string();
    EXPECT_EQ(Inicia_SPED(saida.c_str(), m_entrada.c_str()), -1);
    EXPECT_EQ(m_mensagens, std::vector<std::string>{"Erro. Diretório de saída informado inexistente. "_cp + saida + "/"});
}

TEST_F(Abertura, PastaDeEntradaInexistenteDeixaAExecucaoFechada)
{
    const std::string entrada = (m_pasta / "nao_existe").string();
    EXPECT_EQ(Inicia_SPED(m_saida.c_str(), entrada.c_str()), -1);
    EXPECT_EQ(Registro0001("0"), -1);
    EXPECT_EQ(m_mensagens, (std::vector<std::string>{"Erro. Diretório de entrada informado inexistente. "_cp + entrada
                                                         + "/",
                                                     "-0   Função Inicia_SPED não chamada"_cp}));
    EXPECT_FALSE(existe("SPED.txt"));
}

TEST_F(Abertura, PastaDeSaidaSemNomeNaoEhARaiz)
{
    EXPECT_EQ(Inicia_SPED("", m_entrada.c_str()), -1);
    EXPECT_EQ(Inicia_SPED(nullptr, m_entrada.c_str()), -1);
    EXPECT_EQ(m_mensagens.size(), 2u);
}

struct CasoReferencia {
    const char *arquivo;
    const char *nome;
};

class ReferenciaAusente : public Abertura, public ::testing::WithParamInterface<CasoReferencia> {};

TEST_P(ReferenciaAusente, RecusaNomeandoOArquivo)
{
    std::filesystem::remove(m_entrada / GetParam().arquivo);
    EXPECT_EQ(inicia(), -1);
    EXPECT_EQ(m_mensagens, std::vector<std::string>{std::string("Erro. O arquivo de entrada ") + GetParam().nome
                                                    + " não foi encontrado em "_cp
                                                    + (m_entrada / GetParam().arquivo).string()});
    EXPECT_FALSE(Execucao::instancia().aberta());
}

INSTANTIATE_TEST_SUITE_P(Abertura, ReferenciaAusente,
                         ::testing::Values(CasoReferencia{"cfop.res", "CFOP.RES"},
                                         CasoReferencia{"municipio.res", "MUNICIPIO.RES"},
                                         CasoReferencia{"ncm.res", "NCM.RES"},
                                         CasoReferencia{"pais.res", "PAIS.RES"}),
                         [](const auto &info) {
                             const std::string nome = info.param.nome;
                             return nome.substr(0, nome.find('.'));
                         });

TEST_F(Abertura, SubstituiOsArquivosDaExecucaoAnterior)
{
    cria("SPED.txt", "|0000|velho|\r\n");
    cria("erro.txt", "velho\r\n");
    cria("log.txt", "velho\r\n");
    ASSERT_EQ(inicia(), 0);
    EXPECT_FALSE(existe("SPED.txt"));
    EXPECT_FALSE(existe("log.txt"));
    EXPECT_EQ(erro(),
              "\r\n"
              "\r\n"
              "\tObservação do Registro:\r\n"_cp
              "\t  \tO arquivo de SPED previamente existente foi substituído pelo novo arquivo gerado.\r\n"_cp
              "\t  \tO arquivo de ERRO previamente existente foi substituído pelo novo arquivo gerado.\r\n"_cp
              "\t  \tO arquivo de LOG previamente existente foi substituído pelo novo arquivo gerado.\r\n"_cp);
}

TEST_F(Abertura, SemArquivosAnterioresNaoCriaErroTxt)
{
    ASSERT_EQ(inicia(), 0);
    EXPECT_FALSE(existe("erro.txt"));
    EXPECT_TRUE(m_mensagens.empty());
}

TEST_F(Abertura, FinalizarSemExecucaoNaoFazNada)
{
    Finaliza_SPED();
    EXPECT_FALSE(existe("log.txt"));
    EXPECT_TRUE(m_mensagens.empty());
}

TEST_F(Abertura, FinalizarLogoAposAbrirGravaEstatisticasVazias)
{
    ASSERT_EQ(inicia(), 0);
    Finaliza_SPED();
    EXPECT_EQ(log(), "Estastísticas dos Registros:\r\n"_cp
                     "\r\n"
                     "REGISTROS\tOK\tOBS\tERROS\t%ERRO\tTOTAL\r\n"
                         + Tracos + "\r\n" + Tracos + "\r\n"
                         + "Total\t\t0\t0\t0\t0,00%\t0\r\n");
}

TEST_F(Abertura, NovaExecucaoContaSoOsSeusRegistros)
{
    ASSERT_EQ(inicia(), 0);
    ASSERT_EQ(Registro0001("0"), 0);
    Finaliza_SPED();
    ASSERT_EQ(inicia(), 0);
    EXPECT_EQ(Registro0001("0"), 0);  // seria recusado se a contagem anterior ficasse
    EXPECT_EQ(Registro0990(), 0);
    EXPECT_EQ(linhasSped(), (std::vector<std::string>{"|0001|0|", "|0990|2|"}));
}

class Estatisticas : public AmbienteSped {};

TEST_F(Estatisticas, ListaSoRegistrosComAtividadeComPercentualDeErro)
{
    // 0190: 7 gravados (1 com observação) e 1 recusado; 0990: 1 gravado; 9001: só
    // recusado, e o 9900 sem ele tem a observação de quebra de sequência.
    GravaAbertos({"0000", "0001"});
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(Registro0190("UN", "Unidade"), 0);
    ASSERT_EQ(Registro0190("UNIDADE", "Unidade"), 0);
    {
        Registro r("0190", "REGISTRO 0190", 0);
        r.erro(1, "recusado");
        ASSERT_EQ(r.grava({}), -1);
    }
    ASSERT_EQ(Registro0990(), 0);
    ASSERT_EQ(Registro9001("X"), -1);
    ASSERT_EQ(Registro9900(), 0);
    Finaliza_SPED();
    const std::vector<std::string> linhas = Linhas(log());
    ASSERT_EQ(linhas.size(), 12u);
    EXPECT_EQ(linhas[4], "Registro 0000\t1\t0\t0\t0,00%\t1");
    EXPECT_EQ(linhas[5], "Registro 0001\t1\t0\t0\t0,00%\t1");
    EXPECT_EQ(linhas[6], "Registro 0190\t7\t1\t1\t12,50%\t8");
    EXPECT_EQ(linhas[7], "Registro 0990\t1\t0\t0\t0,00%\t1");
    EXPECT_EQ(linhas[8], "Registro 9001\t0\t0\t1\t100,00%\t1");
    EXPECT_EQ(linhas[9], "Registro 9900\t6\t1\t0\t0,00%\t6");
    EXPECT_EQ(linhas[10], Tracos);
    EXPECT_EQ(linhas[11], "Total\t\t16\t2\t2\t11,11%\t18");
    // O registro só recusado não tem linha 9900.
    for (const std::string &linha : linhasSped())
        EXPECT_EQ(linha.find("|9900|9001|"), std::string::npos);
}

TEST_F(Estatisticas, PercentualArredondaParaDuasCasas)
{
    GravaAbertos({"0000", "0001"});
    ASSERT_EQ(Registro0190("UN", "Unidade"), 0);
    ASSERT_EQ(Registro0190("UN", "Unidade"), 0);
    {
        Registro r("0190", "", 0);
        r.erro(1, "recusado");
        ASSERT_EQ(r.grava({}), -1);
    }
    ASSERT_EQ(Registro0400("1", "Venda"), 0);
    for (int i = 0; i < 2; ++i) {
        Registro r("0400", "", 0);
        r.erro(1, "recusado");
        ASSERT_EQ(r.grava({}), -1);
    }
    Finaliza_SPED();
    const std::vector<std::string> linhas = Linhas(log());
    EXPECT_EQ(linhas[6], "Registro 0190\t2\t0\t1\t33,33%\t3");
    EXPECT_EQ(linhas[7], "Registro 0400\t1\t0\t2\t66,67%\t3");
    EXPECT_EQ(linhas[9], "Total\t\t5\t0\t3\t37,50%\t8");
}

} // namespace
} // namespace sped::teste
