// A pesquisa de empresa: a procura incremental por razão social ou por código no
// cadastro de empresas. A linha atual do cadastro quando o seletor fecha é a
// empresa com que o comando trabalha.
#pragma once

#include "platform/db/dataset.h"
#include "platform/errors/result.h"

#include <QString>

namespace fiscal::cadastros {

/// Torna atual a primeira empresa (na ordem do índice atual) cuja "Razão Social"
/// começa por `texto`, sem distinção de maiúsculas. Nada encontrado (ou texto
/// vazio): a linha atual fica. True quando mudou para uma encontrada.
platform::Result<bool> PesquisarRazaoSocial(platform::db::Dataset &empresas, const QString &texto);
/// O mesmo pelo "Código".
platform::Result<bool> PesquisarCodigo(platform::db::Dataset &empresas, const QString &texto);

/// Prepara o cadastro para o seletor: relê quando está navegando (para ver as
/// gravações de outras estações) e ordena pelo índice "CODIGO INDEX" quando o conjunto
/// é uma tabela.
platform::Status PrepararPesquisa(platform::db::Dataset &empresas);

} // namespace fiscal::cadastros
