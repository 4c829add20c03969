// Consulta ao catálogo gerado das tabelas da folha de pagamento.
#include "common/tabelas/catalogofolha.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace folha::tabelas {

extern const common::tabelas::DefTabela kCatalogoFolha[];
extern const std::size_t kQuantidadeTabelasFolha;
extern const common::tabelas::IdentificadorCampo kIdentificadoresCamposFolha[];
extern const std::size_t kIdentificadoresCamposFolhaQuantidade;

std::span<const common::tabelas::DefTabela> CatalogoFolha()
{
    return {kCatalogoFolha, kQuantidadeTabelasFolha};
}

std::span<const common::tabelas::IdentificadorCampo> IdentificadoresCamposFolha()
{
    return {kIdentificadoresCamposFolha, kIdentificadoresCamposFolhaQuantidade};
}

const common::tabelas::DefTabela *CarregarEstruturaFolha(std::string_view nome)
{
    // Os nomes do catálogo são ASCII em maiúsculas.
    std::string chave(nome);
    std::transform(chave.begin(), chave.end(), chave.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (chave.size() < 3 || chave.compare(chave.size() - 3, 3, ".DB") != 0)
        chave += ".DB";
    for (const auto &t : CatalogoFolha())
        if (chave == t.nome)
            return &t;
    return nullptr;
}

} // namespace folha::tabelas
