// O "Localizar" do cadastro de CFOP: depois da pesquisa de CFOP, leva o cadastro
// dos CFOP de quatro algarismos à linha cujo código é exatamente o pesquisado.
#pragma once

#include "platform/result.h"

#include <QString>

namespace platform::db {
class Dataset;
}

namespace fiscal::pesquisas {

/// Leva `novoCfop` à linha de "CFOP" igual a `codigo`. Código vazio ou não achado:
/// devolve false e a linha atual não muda.
platform::Result<bool> LocalizarCFOP(platform::db::Dataset &novoCfop, const QString &codigo);

} // namespace fiscal::pesquisas
