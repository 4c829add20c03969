// Regras de gravação das tabelas dos postos de combustível da Paraíba (registro 88,
// um arquivo por detalhe): tipo e detalhe da linha nova, dados da empresa e
// conferência do período "MM/AAAA" no exercício atual, do tipo de declaração e do
// regime de pagamento. A janela confere os dois últimos ao sair do campo; aqui eles
// são conferidos ao gravar, qualquer que seja o caminho da gravação.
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

/// Tipo de declaração: "N" (normal) ou "R" (retificadora), em maiúsculas.
bool TipoDeclaracaoValido(const QString &tipo);
/// Regime de pagamento do detalhe 04: "1" ou "7".
bool RegimePagamentoValido(const QString &regime);

} // namespace fiscal::regras
