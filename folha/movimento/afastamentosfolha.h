// Os afastamentos copiados para os funcionários quando uma folha abre: cada
// funcionário da lista recebe o afastamento e o salário-maternidade que cruzam a
// competência (os de outros meses não contam) e a lista volta ao funcionário atual.
#pragma once

#include "common/interacao/interacao.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"

#include <QString>

namespace folha::movimento {

/// `afastamentos` é o detalhe dos afastamentos do funcionário atual de `func`.
platform::Status CopiarAfastamentosDaLista(platform::db::Table &func, platform::db::Dataset &afastamentos,
                                           const QString &competencia, common::Interacao &ui);

/// O acerto dos afastamentos do fechamento mensal: a lista `func` passa a mostrar só
/// os funcionários ativos na competência (e assim fica), e cada um recebe o
/// afastamento e o salário-maternidade que cruzam a competência.
platform::Status AtualizarAfastamentosDaCompetencia(platform::db::Table &func, platform::db::Dataset &afastamentos,
                                                    const QString &competencia, common::Interacao &ui);

} // namespace folha::movimento
