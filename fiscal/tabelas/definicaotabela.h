// Conversão da declaração de uma tabela do catálogo para a definição da camada de
// dados: a mesma dos dois programas, em common/tabelas.
#pragma once

#include "common/tabelas/definicaotabela.h"
#include "fiscal/tabelas/catalogo.h"

namespace fiscal::tabelas {

using common::tabelas::DefinicaoTabela;
using common::tabelas::PrefixoTabela;

} // namespace fiscal::tabelas
