// A conferência das notas das contas a pagar contra o livro de entradas: para cada
// número de nota das contas a pagar, a soma dos seus títulos deve ser o valor contábil
// da primeira nota de entrada com esse número; a que não está no livro também é
// listada. A consulta agrupa o arquivo de contas a pagar da empresa, com o nome formado
// pelo código conferido; o número é procurado no livro pelo conjunto de dados.
#pragma once

#include "platform/errors/result.h"

#include <QStringList>

namespace platform::db {
class Dataset;
class Query;
} // namespace platform::db

namespace fiscal::escrita {

/// As mensagens da conferência, na ordem dos números; o livro fica na última nota
/// achada. A consulta volta à sua pasta no fim, também quando falha.
platform::Result<QStringList> ConferirPagarComEntradas(platform::db::Query &consulta, platform::db::Dataset &entradas,
                                                      const QString &pastaExercicio, const QString &codigoEmpresa);

} // namespace fiscal::escrita
