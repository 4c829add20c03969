// As GPS dos empregados domésticos: uma guia por empregado doméstico ativo da empresa
// atual, identificada pelo PIS/PASEP, com os valores em branco para o usuário
// preencher na edição das guias.
#pragma once

#include "folha/guias/guiagps.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"

#include <vector>

namespace folha::lotes {

/// As guias dos funcionários de `func` (como a tabela os mostra) que não estão
/// demitidos ("02") e são domésticos (tipo FGTS "06"), na ordem da tabela.
platform::Result<std::vector<guias::GuiaGps>> GuiasDomesticos(platform::db::Table &func, const QString &codigoGps,
                                                              const QString &competencia);

} // namespace folha::lotes
