// Os arquivos de saída durante a geração: apagados, movidos ou substituídos por
// outro programa, a pasta de saída apagada ou trocada, uma escrita que não cabe no
// disco. Nenhuma linha é dada como gravada sem estar no arquivo que o caminho indica.
#include "sped/src/execucao.h"
#include "sped/src/literal1252.h"
#include "sped/tests/ambiente_sped.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sped::teste {
namespace {

class ArquivosDeSaida : public AmbienteSped {
protected:
    void SetUp() override
    {
        AmbienteSped::SetUp();
        GravaAbertos({"0000", "0001"});
    }

    static SlotRegistro &slot(std::string_view codigo)
    {
        TabelaRegistros &tabela = Execucao::instancia().tabela();
        return tabela[tabela.IndiceRegistro(codigo)];
    }

    // Um registro aceito com observação (código maior que o permitido): vai ao SPED.txt e ao erro.txt.
    static int gravaComObservacao() { return Registro0190("UNIDADE", "Unidade"); }

    std::string aviso(const char *nome) const
    {
        return "Aviso: o arquivo " + (m_saida / nome).string()
            + " foi apagado, movido ou substituído durante a geração; o que já tinha sido gravado nele não está no "_cp
              "arquivo que o caminho indica agora, e a gravação continua nele."_cp;
    }
};

TEST_F(ArquivosDeSaida, SpedApagadoRecebeALinhaSeguinteNumArquivoNovoComAviso)
{
    std::filesystem::remove(m_saida / "SPED.txt");
    EXPECT_EQ(Registro0190("UN", "Unidade"), 0);
    EXPECT_EQ(linhasSped(), std::vector<std::string>{"|0190|UN|Unidade|"});
    EXPECT_EQ(m_mensagens, std::vector<std::string>{aviso("SPED.txt")});
    EXPECT_EQ(Registro0190("KG", "Quilo"), 0);  // um aviso só
    EXPECT_EQ(linhasSped(), (std::vector<std::string>{"|0190|UN|Unidade|", "|0190|KG|Quilo|"}));
    EXPECT_EQ(m_mensagens.size(), 1u);
}

TEST_F(ArquivosDeSaida, SpedSubstituidoRecebeALinhaNoArquivoQueOCaminhoIndica)
{
    const auto movido = m_pasta / "SPED.movido";
    std::filesystem::rename(m_saida / "SPED.txt", movido);
    std::ofstream(m_saida / "SPED.txt", std::ios::binary) << "|0000|\r\n";
    EXPECT_EQ(Registro0190("UN", "Unidade"), 0);
    EXPECT_EQ(linhasSped(), (std::vector<std::string>{"|0000|", "|0190|UN|Unidade|"}));
    EXPECT_EQ(Linhas(LeArquivo(movido)), (std::vector<std::string>{"|0000|", "|0001|"}));
    EXPECT_EQ(m_mensagens, std::vector<std::string>{aviso("SPED.txt")});
}

TEST_F(ArquivosDeSaida, ErroApagadoRecebeORelatoSeguinte)
{
    ASSERT_EQ(gravaComObservacao(), 0);
    ASSERT_TRUE(existe("erro.txt"));
    std::filesystem::remove(m_saida / "erro.txt");
    EXPECT_EQ(gravaComObservacao(), 0);
    EXPECT_EQ(erro().rfind("\r\nREGISTRO 0190\r\n", 0), 0u) << erro();
    EXPECT_NE(erro().find("Quantidade de caracteres maior que o permitido"), std::string::npos);
    EXPECT_EQ(m_mensagens, std::vector<std::string>{aviso("erro.txt")});
}

TEST_F(ArquivosDeSaida, PastaApagadaRecusaComMensagemENaoContaALinha)
{
    std::filesystem::remove_all(m_saida);
    EXPECT_EQ(Registro0190("UN", "Unidade"), -1);
    ASSERT_FALSE(m_mensagens.empty());
    EXPECT_EQ(m_mensagens.back().rfind("Erro ao tentar escrever no arquivo ", 0), 0u) << m_mensagens.back();
    EXPECT_NE(std::find(m_mensagens.begin(), m_mensagens.end(),
                        "Erro ao tentar escrever no arquivo " + (m_saida / "SPED.txt").string()
                            + " (a pasta de saída não existe mais)"_cp),
              m_mensagens.end());
    EXPECT_EQ(slot("0190").OK, 0);
    EXPECT_EQ(slot("0190").ERROS, 1);
    EXPECT_FALSE(std::filesystem::exists(m_saida / "SPED.txt"));
}

TEST_F(ArquivosDeSaida, PastaTrocadaRecebeALinhaNaPastaNova)
{
    std::filesystem::rename(m_saida, m_pasta / "saida.antiga");
    std::filesystem::create_directory(m_saida);
    EXPECT_EQ(Registro0190("UN", "Unidade"), 0);
    EXPECT_EQ(linhasSped(), std::vector<std::string>{"|0190|UN|Unidade|"});
    EXPECT_EQ(Linhas(LeArquivo(m_pasta / "saida.antiga" / "SPED.txt")),
              (std::vector<std::string>{"|0000|", "|0001|"}));
    EXPECT_EQ(m_mensagens, std::vector<std::string>{aviso("SPED.txt")});
}

TEST_F(ArquivosDeSaida, PastaDeCimaTrocadaRecebeALinhaNoCaminhoNovo)
{
    const std::filesystem::path antiga = m_pasta.string() + ".antiga";
    std::filesystem::rename(m_pasta, antiga);
    std::filesystem::create_directories(m_saida);
    EXPECT_EQ(Registro0190("UN", "Unidade"), 0);
    EXPECT_EQ(linhasSped(), std::vector<std::string>{"|0190|UN|Unidade|"});
    EXPECT_EQ(Linhas(LeArquivo(antiga / "saida" / "SPED.txt")), (std::vector<std::string>{"|0000|", "|0001|"}));
    EXPECT_EQ(m_mensagens, std::vector<std::string>{aviso("SPED.txt")});
    std::error_code erro;
    std::filesystem::remove_all(antiga, erro);
}

TEST_F(ArquivosDeSaida, LogComAPastaApagadaMostraMensagem)
{
    std::filesystem::remove_all(m_saida);
    Finaliza_SPED();
    EXPECT_EQ(m_mensagens, std::vector<std::string>{"Erro ao tentar escrever no arquivo " + (m_saida / "log.txt").string()
                                                    + " (a pasta de saída não existe mais)"_cp});
}

TEST_F(ArquivosDeSaida, LogApagadoDuranteAGeracaoSaiNoFim)
{
    std::ofstream(m_saida / "log.txt") << "de outro programa";
    std::filesystem::remove(m_saida / "log.txt");
    Finaliza_SPED();
    EXPECT_EQ(log().rfind("Estastísticas dos Registros:\r\n"_cp, 0), 0u) << log();
    EXPECT_TRUE(m_mensagens.empty());
}

// Limite de tamanho de arquivo do processo durante um escopo (o sinal de excesso é ignorado).
class LimiteDeTamanho {
public:
    explicit LimiteDeTamanho(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_anterior);
        m_sinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = m_anterior;
        limite.rlim_cur = bytes;
        m_ativo = setrlimit(RLIMIT_FSIZE, &limite) == 0;
    }
    ~LimiteDeTamanho()
    {
        setrlimit(RLIMIT_FSIZE, &m_anterior);
        std::signal(SIGXFSZ, m_sinal);
    }
    bool ativo() const { return m_ativo; }

private:
    rlimit m_anterior{};
    void (*m_sinal)(int) = SIG_DFL;
    bool m_ativo = false;
};

TEST_F(ArquivosDeSaida, LinhaQueNaoCabeNaoFicaPelaMetade)
{
    const std::string antes = LeArquivo(m_saida / "SPED.txt");
    int resultado = 0;
    {
        LimiteDeTamanho limite(antes.size() + 8);  // cabe "|0190|UN" e não o resto
        ASSERT_TRUE(limite.ativo());
        resultado = Registro0190("UN", "Unidade");
    }
    EXPECT_EQ(resultado, -1);
    EXPECT_EQ(LeArquivo(m_saida / "SPED.txt"), antes);
    ASSERT_FALSE(m_mensagens.empty());
    EXPECT_EQ(m_mensagens[0], "Erro ao tentar escrever no arquivo " + (m_saida / "SPED.txt").string()
                                  + " (o arquivo passou do tamanho máximo permitido)"_cp);
    EXPECT_EQ(slot("0190").OK, 0);
    EXPECT_EQ(slot("0190").ERROS, 1);
}

} // namespace
} // namespace sped::teste
