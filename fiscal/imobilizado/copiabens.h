// A cópia do cadastro de bens de outra empresa ou de outro exercício: os bens cujo
// código ainda não está no cadastro entram com todos os campos. Vindos de um
// exercício anterior, começam o exercício atual: o valor legal inicial e a
// depreciação acumulada anterior são os totais do fim daquele exercício e as colunas
// dos meses ficam zeradas.
#pragma once

#include "platform/db/dataset.h"

#include <QStringList>

namespace fiscal::imobilizado {

struct ResultadoCopiaBens {
    int copiados = 0;
    /// Um texto por bem que não pôde entrar ("Bem 001: ...").
    QStringList naoCopiados;
};

/// Copia os bens de `origem` para `destino` (o cadastro atual), em ordem. Um bem sem
/// as datas da depreciação fica de fora com o motivo e a cópia segue. Tudo numa
/// transação: uma falha de gravação não deixa bem algum copiado.
/// `exercicioAnterior`: a origem é de um exercício anterior ao atual.
platform::Result<ResultadoCopiaBens> CopiarBens(platform::db::Dataset &origem, platform::db::Dataset &destino,
                                                bool exercicioAnterior);

} // namespace fiscal::imobilizado
