// Leitura dos arquivos .res.
#include "sped/src/arquivo_referencia.h"

#include <fstream>
#include <iterator>

namespace sped {

void ArquivoReferencia::define(std::string caminho, std::string caminhoSistema)
{
    m_caminho = std::move(caminho);
    m_caminhoSistema = std::move(caminhoSistema);
    m_codigos.clear();
    m_carregado = false;
}

bool ArquivoReferencia::carrega()
{
    std::ifstream arquivo(m_caminhoSistema, std::ios::binary);
    if (!arquivo)
        return false;
    const std::string conteudo((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
    if (arquivo.bad())
        return false;

    m_codigos.clear();
    std::string_view resto(conteudo);
    bool cabecalho = true;
    while (!resto.empty()) {
        const std::size_t fim = resto.find('\n');
        std::string_view linha = resto.substr(0, fim);
        resto = fim == std::string_view::npos ? std::string_view() : resto.substr(fim + 1);
        if (!linha.empty() && linha.back() == '\r')
            linha.remove_suffix(1);
        if (cabecalho) {
            cabecalho = false;
            continue;
        }
        std::string_view codigo = linha.substr(0, static_cast<std::size_t>(m_largura));
        if (m_aparaBrancos) {
            while (!codigo.empty() && static_cast<unsigned char>(codigo.front()) <= ' ')
                codigo.remove_prefix(1);
            while (!codigo.empty() && static_cast<unsigned char>(codigo.back()) <= ' ')
                codigo.remove_suffix(1);
        }
        if (!codigo.empty())  // uma linha em branco não é código de nada
            m_codigos.emplace(codigo);
    }
    m_carregado = true;
    return true;
}

bool ArquivoReferencia::contem(std::string_view codigo)
{
    if (!m_carregado && !carrega())
        return false;
    return m_codigos.find(std::string(codigo)) != m_codigos.end();
}

} // namespace sped
