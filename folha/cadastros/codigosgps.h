// A lista dos códigos de pagamento da GPS do cadastro de empresas, lida do arquivo
// de referência que vem com o programa (dados/codigosgps.tsv).
#pragma once

#include "platform/errors/result.h"

#include <QStringList>

namespace folha::cadastros {

/// As linhas da lista "Código da Gps": cada código como "código -  descrição"
/// (só o código quando a descrição não está no arquivo); uma descrição longa
/// continua numa linha a mais que começa com brancos. Erro quando o arquivo
/// embutido falta ou está mal formado.
platform::Result<QStringList> LinhasCodigosGps();

/// Uma linha da lista que não é um código (a continuação de uma descrição).
bool ContinuacaoCodigoGps(const QString &linha);

} // namespace folha::cadastros
