// Catálogo das tabelas da folha de pagamento: para cada tabela da pasta de dados
// da folha, seus campos em ordem e seus índices, no mesmo formato do catálogo do
// programa fiscal. Traz as tabelas da folha que o programa fiscal abre (empresas
// da folha, municípios e a tabela de trabalho das listagens de menu).
#pragma once

#include "common/tabelas/deftabela.h"

#include <span>
#include <string_view>

namespace folha::tabelas {

/// Todas as tabelas declaradas, na ordem da verificação.
std::span<const common::tabelas::DefTabela> CatalogoFolha();

/// A declaração da tabela `nome` (qualquer caixa, com ou sem ".DB"); nullptr
/// quando o catálogo não a tem.
const common::tabelas::DefTabela *CarregarEstruturaFolha(std::string_view nome);

} // namespace folha::tabelas
