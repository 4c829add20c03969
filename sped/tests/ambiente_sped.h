// Ambiente de teste dos gravadores: uma execução aberta numa pasta temporária com
// os arquivos .res de exemplo (tests/data), mensagens capturadas, e leitura dos
// arquivos gerados. Cada teste começa e termina sem execução aberta.
#pragma once

#include "sped/include/VornSPED.h"
#include "sped/src/registro.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sped::teste {

inline std::string LeArquivo(const std::filesystem::path &caminho)
{
    std::ifstream arquivo(caminho, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
}

/// Linhas de um texto terminado por CR LF (sem o CR LF).
inline std::vector<std::string> Linhas(const std::string &texto)
{
    std::vector<std::string> linhas;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        const std::size_t fim = texto.find("\r\n", inicio);
        if (fim == std::string::npos) {
            linhas.push_back(texto.substr(inicio));
            break;
        }
        linhas.push_back(texto.substr(inicio, fim - inicio));
        inicio = fim + 2;
    }
    return linhas;
}

/// Linhas vazias ("|código|") dos registros `codigos`, na ordem, sem verificação
/// nenhuma: abrem os registros pais que o registro de um teste pede (o arquivo e o
/// bloco, por exemplo {"0000", "0001"}), para que a ordem entre registros não o observe.
inline void GravaAbertos(std::initializer_list<const char *> codigos)
{
    for (const char *codigo : codigos) {
        Registro r(codigo, "", 0);
        ASSERT_EQ(r.grava({}), 0) << codigo;
    }
}

class AmbienteSped : public ::testing::Test {
protected:
    void SetUp() override
    {
        char modelo[] = "/tmp/sped_teste_XXXXXX";
        ASSERT_NE(mkdtemp(modelo), nullptr);
        m_pasta = modelo;
        m_saida = m_pasta / "saida";
        m_entrada = m_pasta / "entrada";
        std::filesystem::create_directories(m_saida);
        std::filesystem::create_directories(m_entrada);
        const char *dados = SPED_DADOS_TESTE;
        for (const char *nome : {"cfop.res", "municipio.res", "ncm.res", "pais.res"})
            std::filesystem::copy_file(std::filesystem::path(dados) / nome, m_entrada / nome);
        VornSPED_RegistraMensagem(&AmbienteSped::capturaMensagem, this);
        if (abreExecucao()) {
            ASSERT_EQ(Inicia_SPED(m_saida.c_str(), m_entrada.c_str()), 0);
        }
    }

    void TearDown() override
    {
        Finaliza_SPED();
        VornSPED_RegistraMensagem(nullptr, nullptr);
        std::error_code erro;
        std::filesystem::remove_all(m_pasta, erro);
    }

    /// Os testes que começam sem execução aberta devolvem falso.
    virtual bool abreExecucao() const { return true; }

    std::vector<std::string> linhasSped() const { return Linhas(LeArquivo(m_saida / "SPED.txt")); }
    std::string erro() const { return LeArquivo(m_saida / "erro.txt"); }
    std::string log() const { return LeArquivo(m_saida / "log.txt"); }
    bool existe(const char *nome) const { return std::filesystem::exists(m_saida / nome); }

    std::filesystem::path m_pasta, m_saida, m_entrada;
    std::vector<std::string> m_mensagens;

private:
    static void capturaMensagem(const char *mensagem, void *contexto)
    {
        static_cast<AmbienteSped *>(contexto)->m_mensagens.emplace_back(mensagem);
    }
};

/// Os erros de um relato do erro.txt ("\t  -n ..."), sem o recuo, na ordem em que saíram.
inline std::vector<std::string> ErrosDoRelato(const std::string &relato)
{
    std::vector<std::string> erros;
    for (const std::string &linha : Linhas(relato))
        if (linha.rfind("\t  -", 0) == 0)
            erros.push_back(linha.substr(3));
    return erros;
}

/// Um caso de gravação de um registro: a única linha que ele grava, ou a recusa com
/// os erros do relato, na ordem.
struct CasoGravacao {
    const char *nome;
    std::function<int()> grava;
    const char *linha;               // linha gravada; nula ou vazia quando o registro é recusado
    std::vector<std::string> erros;  // erros do relato, na ordem
};

inline void PrintTo(const CasoGravacao &caso, std::ostream *saida) { *saida << caso.nome; }

/// Os casos de gravação de um bloco: gravado, o registro é a única linha do SPED.txt;
/// recusado, a chamada devolve -1, nada é gravado e o relato traz os erros esperados.
class GravacaoDeRegistro : public AmbienteSped, public ::testing::WithParamInterface<CasoGravacao> {
protected:
    void confere(const CasoGravacao &caso)
    {
        const int resultado = caso.grava();
        if (caso.linha && *caso.linha) {
            EXPECT_EQ(resultado, 0) << erro();
            EXPECT_EQ(linhasSped(), std::vector<std::string>{caso.linha});
            return;
        }
        EXPECT_EQ(resultado, -1);
        EXPECT_FALSE(existe("SPED.txt"));
        EXPECT_EQ(ErrosDoRelato(erro()), caso.erros) << erro();
    }
};

} // namespace sped::teste
