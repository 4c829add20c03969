// O seletor de empresa e a filtragem de empresas no programa da folha: os comuns aos
// dois programas, nas colunas do cadastro da folha (código, CNPJ, razão social,
// inscrição estadual). Enquanto o cadastro de empresas não está aberto, o seletor
// repõe a cada vez o filtro que esconde as empresas inativas.
#pragma once

#include "common/cadastros/janelas/seletorempresa.h"

#include <functional>

namespace folha::janelas {

/// As colunas e os campos de pesquisa do cadastro da folha; `filtrarInativas` é lido
/// a cada vez que o seletor aparece.
common::janelas::DefinicaoSeletorEmpresa DefinicaoSeletorFolha(std::function<bool()> filtrarInativas);

using common::janelas::TPesquisaEmpresa;
using common::janelas::TSelEmpresas;

} // namespace folha::janelas
