// Dígito verificador do código de conta contábil "999.999-9": calculado sobre os
// seis algarismos do código, sem o ponto e o hífen, e comparado pelos editores de
// conta com o nono caractere do código.
#pragma once

#include <QString>

namespace comum {

/// Dígito verificador (0 a 9) da conta de seis algarismos `conta`, pelos pesos do
/// quinto e do sexto caractere. Sem sexto caractere algarismo, o resultado é 99
/// (conta inválida); um quinto caractere que não é algarismo conta 0.
int DigitoVerificadorConta(const QString &conta);

} // namespace comum
