// Consulta ao catálogo gerado das tabelas do programa fiscal.
#include "fiscal/tabelas/catalogo.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace fiscal::tabelas {

extern const DefTabela kCatalogo[];
extern const std::size_t kQuantidadeTabelas;

std::span<const DefTabela> Catalogo()
{
    return {kCatalogo, kQuantidadeTabelas};
}

const DefTabela *CarregarEstrutura(std::string_view nome)
{
    // Nomes do catálogo são ASCII: basta maiúscula ASCII.
    std::string chave(nome);
    std::transform(chave.begin(), chave.end(), chave.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (chave.size() < 3 || chave.compare(chave.size() - 3, 3, ".DB") != 0)
        chave += ".DB";
    for (const DefTabela &t : Catalogo())
        if (chave == t.nome)
            return &t;
    return nullptr;
}

} // namespace fiscal::tabelas
