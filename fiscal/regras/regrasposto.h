// Regras de gravação das tabelas dos postos de combustível da Paraíba (registro 88,
// um arquivo por detalhe): tipo e detalhe da linha nova, dados da empresa e
// conferência do período "MM/AAAA" no exercício atual.
#pragma once

#include "fiscal/regras/ambienteregras.h"
#include "platform/errors/result.h"

#include <QString>

namespace platform::db {
class Dataset;
}

namespace fiscal::regras {

using platform::Status;
using Conjunto = platform::db::Dataset;

/// `detalhe`: os dois algarismos da tabela ("01", "02", "04"... "50").
Status PostoAposInserir(Conjunto &tabela, const QString &detalhe, const AmbienteRegras &ambiente);
Status PostoAntesGravar(Conjunto &tabela, const QString &detalhe, const AmbienteRegras &ambiente);

} // namespace fiscal::regras
