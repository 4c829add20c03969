// Catálogo das tabelas da folha de pagamento: para cada tabela do programa da
// folha (pasta de instalação, pasta de dados, pasta de cada empresa), seus campos
// em ordem e seus índices, no mesmo formato do catálogo do programa fiscal. O
// programa fiscal abre só as marcadas AbertaPeloFiscal (empresas da folha,
// municípios e a tabela de trabalho das listagens de menu).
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

/// As constantes de folha::campos (common/tabelas/camposfolha.h), uma por nome de
/// campo distinto do catálogo, com o identificador que a geração lhes deu.
std::span<const common::tabelas::IdentificadorCampo> IdentificadoresCamposFolha();

} // namespace folha::tabelas
