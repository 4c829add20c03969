// Nomes de arquivo das tabelas por empresa, com o código conferido: os mesmos dos
// dois programas, em common/tabelas.
#pragma once

#include "common/tabelas/nomearquivo.h"

namespace fiscal::tabelas {

using common::tabelas::CodigoEmpresaValido;
using common::tabelas::NomeArquivoEmpresa;

} // namespace fiscal::tabelas
