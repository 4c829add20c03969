// A cópia de um conjunto de registros para a área de transferência, para colar
// numa planilha: todos os registros, os textos dos campos separados por tabulação,
// uma linha por registro; o registro atual volta a ser o de antes.
#pragma once

#include "platform/db/dataset.h"
#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

namespace fiscal::cadastros {

/// "Os dados foram copiados para a área de transferência.\rBasta abrir..."
QString MensagemDadosCopiados();

/// O texto de todos os registros de `conjunto` com os campos na ordem declarada,
/// menos os de `camposOmitidos` (dados que não saem da janela, como códigos de
/// acesso). Uma linha de títulos não entra. Um conjunto fechado dá texto vazio.
platform::Result<QString> TextoConjuntoParaPlanilha(platform::db::Dataset &conjunto,
                                                    const QStringList &camposOmitidos = {});

} // namespace fiscal::cadastros
