// Conferência da estrutura de um catálogo de tabelas: o que toda declaração de
// tabela precisa cumprir para que a criação, a abertura e os índices funcionem.
// Cada problema sai como um texto que nomeia a tabela e o campo ou índice.
#pragma once

#include "common/tabelas/deftabela.h"

#include <span>
#include <string>
#include <vector>

namespace common::tabelas {

/// Os problemas do catálogo `tabelas`; vazio quando está coerente:
/// nomes de tabela únicos; campos únicos (sem distinção de caixa, como a busca de
/// campos) e com no máximo 25 caracteres; tamanho positivo nos textos e memos,
/// não negativo nos gráficos e zero nos demais tipos; a chave primária primeiro, formada pelos primeiros
/// campos da tabela, na ordem; índices com nomes únicos e só com campos da tabela.
std::vector<std::string> ConferirCatalogo(std::span<const DefTabela> tabelas);

} // namespace common::tabelas
