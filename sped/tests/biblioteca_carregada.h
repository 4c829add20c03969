// A biblioteca como um programa de fora a usa: carregada com dlopen, funções
// procuradas pelo nome, mensagens capturadas, e uma pasta temporária com a entrada
// (os .res de exemplo de tests/data) e a saída. Cada teste carrega e descarrega.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace sped::teste {

using Inicia = int (*)(const char *, const char *);
using SemArgumentos = int (*)();
using Finaliza = void (*)();
using UmTexto = int (*)(const char *);
using Mensagem = void (*)(const char *, void *);
using RegistraMensagem = void (*)(Mensagem, void *);

inline std::string leArquivo(const std::filesystem::path &caminho)
{
    std::ifstream arquivo(caminho, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
}

/// As linhas de um texto em que toda linha termina em CR LF (uma sem ele é falha).
inline std::vector<std::string> linhas(const std::string &texto)
{
    std::vector<std::string> resultado;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        const std::size_t fim = texto.find("\r\n", inicio);
        EXPECT_NE(fim, std::string::npos) << "linha sem CR LF";
        if (fim == std::string::npos)
            break;
        resultado.push_back(texto.substr(inicio, fim - inicio));
        inicio = fim + 2;
    }
    return resultado;
}

inline std::vector<std::string> linhasDoArquivo(const std::filesystem::path &caminho)
{
    return linhas(leArquivo(caminho));
}

/// Cada 9900 do arquivo declara exatamente as linhas do seu registro, e o 9999 todas.
inline void ConfereTotaisDo9900(const std::vector<std::string> &arquivo)
{
    std::map<std::string, int> porRegistro;
    for (const std::string &linha : arquivo)
        ++porRegistro[linha.substr(1, 4)];
    for (const std::string &linha : arquivo) {
        if (linha.rfind("|9900|", 0) != 0)
            continue;
        EXPECT_EQ(std::to_string(porRegistro[linha.substr(6, 4)]), linha.substr(11, linha.size() - 12)) << linha;
    }
    ASSERT_FALSE(arquivo.empty());
    EXPECT_EQ(arquivo.back(), "|9999|" + std::to_string(arquivo.size()) + "|");
}

class BibliotecaCarregada : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_biblioteca = dlopen(VORNSPED_ARQUIVO, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_biblioteca, nullptr) << dlerror();
        char modelo[] = "/tmp/sped_biblioteca_XXXXXX";
        ASSERT_NE(mkdtemp(modelo), nullptr);
        m_pasta = modelo;
        std::filesystem::create_directories(m_pasta / "saida");
        std::filesystem::create_directories(m_pasta / "entrada");
        for (const char *nome : {"cfop.res", "municipio.res", "ncm.res", "pais.res"})
            std::filesystem::copy_file(std::filesystem::path(SPED_DADOS_TESTE) / nome, m_pasta / "entrada" / nome);
        funcao<RegistraMensagem>("VornSPED_RegistraMensagem")(&BibliotecaCarregada::captura, this);
    }

    void TearDown() override
    {
        if (m_biblioteca) {
            funcao<Finaliza>("Finaliza_SPED")();
            funcao<RegistraMensagem>("VornSPED_RegistraMensagem")(nullptr, nullptr);
            dlclose(m_biblioteca);
        }
        std::error_code erro;
        std::filesystem::remove_all(m_pasta, erro);
    }

    /// Inicia_SPED com as pastas de saída e de entrada do teste.
    int iniciaExecucao()
    {
        const std::string saida = (m_pasta / "saida").string();
        const std::string entrada = (m_pasta / "entrada").string();
        return funcao<Inicia>("Inicia_SPED")(saida.c_str(), entrada.c_str());
    }

    /// A empresa de teste: 0000 (com o indicador de atividade `IND_ATIV`), 0001 com
    /// movimento e 0005. Verdadeiro quando os três são aceitos.
    bool gravaEmpresaDeTeste(const char *IND_ATIV)
    {
        using T = const char *;
        using Registro0000 = int (*)(T, T, T, T, T, T, T, T, T, T, T, T, T, T);
        using Registro0005 = int (*)(T, T, T, T, T, T, T, T, T);
        const int empresa = funcao<Registro0000>("Registro0000")("002", "0", "01/01/2009", "31/01/2009",
                                                                 "Empresa Teste Ltda", "11.222.333/0001-81", "", "SP",
                                                                 "123456789", "3550308", "", "", "A", IND_ATIV);
        const int abertura = funcao<UmTexto>("Registro0001")("0");
        const int complemento = funcao<Registro0005>("Registro0005")("Loja Teste", "01310-100", "Av. Paulista", "1000",
                                                                     "", "Bela Vista", "1133334444", "",
                                                                     "fiscal@teste.com.br");
        EXPECT_EQ(empresa, 0);
        EXPECT_EQ(abertura, 0);
        EXPECT_EQ(complemento, 0);
        return empresa == 0 && abertura == 0 && complemento == 0;
    }

    /// O bloco 9 (9001 com movimento, 9900, 9990, 9999), cada registro aceito, e Finaliza_SPED.
    void encerraArquivo()
    {
        EXPECT_EQ(funcao<UmTexto>("Registro9001")("0"), 0);
        EXPECT_EQ(funcao<SemArgumentos>("Registro9900")(), 0);
        EXPECT_EQ(funcao<SemArgumentos>("Registro9990")(), 0);
        EXPECT_EQ(funcao<SemArgumentos>("Registro9999")(), 0);
        funcao<Finaliza>("Finaliza_SPED")();
    }

    std::vector<std::string> linhasDoSped() const { return linhasDoArquivo(m_pasta / "saida" / "SPED.txt"); }

    /// A função exportada `nome`, com o tipo F; uma que falta é falha do teste.
    template <class F>
    F funcao(const char *nome)
    {
        void *simbolo = dlsym(m_biblioteca, nome);
        EXPECT_NE(simbolo, nullptr) << nome;
        return reinterpret_cast<F>(simbolo);
    }

    static void captura(const char *mensagem, void *contexto)
    {
        static_cast<BibliotecaCarregada *>(contexto)->m_mensagens.emplace_back(mensagem);
    }

    void *m_biblioteca = nullptr;
    std::filesystem::path m_pasta;
    std::vector<std::string> m_mensagens;
};

} // namespace sped::teste
