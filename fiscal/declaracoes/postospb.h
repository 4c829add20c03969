// O bloco dos postos de combustível da Paraíba no arquivo do SINTEGRA: as linhas
// "8801" a "8850" dos créditos e débitos do mês, dos dados anuais, dos regimes
// especiais, das notas com selo fiscal, das leituras dos bicos e do estoque dos
// tanques, e a linha "8805" do escritório de contabilidade, montadas das tabelas
// mensais dos postos. Cada linha tem 126 caracteres; um valor que não cabe no seu
// campo é uma falha que diz a linha, e uma data vazia vai em brancos.
#pragma once

#include "fiscal/declaracoes/dadossintegra.h"
#include "platform/errors/result.h"

#include <QHash>
#include <QVariant>

#include <vector>

namespace fiscal::declaracoes {

/// As linhas do bloco (sem CR LF) do mês da data `fim`, na ordem do arquivo.
/// Quantidades de estoque vão com duas casas implícitas, o número de empregados e o
/// estoque dos tanques em unidades inteiras.
platform::Result<QStringList> MontarBlocoPostosPB(const TabelasPostosPB &tabelas, const ContadorSintegra &contador,
                                                   const QDate &fim);

} // namespace fiscal::declaracoes
