// A pasta em que começa o diálogo de gravação de um arquivo de declaração ou de
// exportação: a que o usuário usou da última vez, quando ainda existe, senão a pasta
// de sempre do escritório.
#pragma once

#include <QString>

namespace comum {

/// A pasta inicial do diálogo de gravação, como caminho desta máquina:
/// - a `lembrada` (uma pasta desta máquina ou, na forma do escritório, "C:\Sefip"),
///   quando existe; lembrar a pasta não cria pasta nem unidade;
/// - senão a `padrao`, na forma do escritório ("C:\Caixa\Sefip\", "A:\"), criada
///   quando falta;
/// - sem ela, a raiz do disco C: do escritório (a pasta pessoal, se nem ela existe).
QString PastaInicialGravacao(const QString &lembrada, const QString &padrao);

} // namespace comum
