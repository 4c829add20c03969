// O código da conta contábil "999.999-9": três algarismos, ponto, três algarismos,
// hífen e o dígito verificador dos seis algarismos.
#pragma once

#include "platform/errors/result.h"

#include <QString>

namespace fiscal::contabil {

/// O código digitado reescrito com o dígito verificador certo ("123.456-0" dá
/// "123.456-1"). Os caracteres 1-3 e 5-7 têm de ser algarismos: senão o erro
/// "Use somente caracteres númericos.".
platform::Result<QString> CodigoComDigito(const QString &digitado);

/// O código está na máscara "999.999-9" e o nono caractere é o dígito dos seis algarismos.
bool CodigoContaConfere(const QString &codigo);

} // namespace fiscal::contabil
