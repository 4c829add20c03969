// Tabelas de códigos lidas dos arquivos .res da pasta de entrada (cfop.res,
// municipio.res, ncm.res, pais.res): a primeira linha é cabeçalho; nas demais o
// código ocupa os primeiros caracteres e o resto é descrição livre. O arquivo é
// lido uma vez por execução, na primeira consulta, e guardado em memória.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace sped {

class ArquivoReferencia {
public:
    /// `largura`: quantos caracteres do início da linha formam o código;
    /// `aparaBrancos`: tira os brancos antes e depois do código (pais.res).
    ArquivoReferencia(int largura, bool aparaBrancos) : m_largura(largura), m_aparaBrancos(aparaBrancos) {}

    /// Aponta para o arquivo (caminho em Windows-1252 e no sistema de arquivos) e
    /// esquece o conteúdo lido antes.
    void define(std::string caminho, std::string caminhoSistema);

    const std::string &caminho() const { return m_caminho; }
    const std::string &caminhoSistema() const { return m_caminhoSistema; }

    /// Verdadeiro quando alguma linha depois do cabeçalho traz `codigo` (comparação
    /// exata, com maiúsculas e minúsculas distintas). Falso também quando o arquivo
    /// não pode ser lido; nesse caso tenta de novo na próxima consulta.
    bool contem(std::string_view codigo);

private:
    bool carrega();

    int m_largura;
    bool m_aparaBrancos;
    bool m_carregado = false;
    std::string m_caminho;
    std::string m_caminhoSistema;
    std::unordered_set<std::string> m_codigos;
};

} // namespace sped
