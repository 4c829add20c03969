// A corrida das férias sem janela: para cada funcionário pedido, o registro de férias
// que começa na competência, os painéis e as proporções das duas competências do
// gozo tirados dele (como a janela os acerta), o conjunto padrão lançado quando a
// folha de férias está vazia, o recálculo pelo motor das férias e o rateio.
#pragma once

#include "folha/movimento/corridafolha.h"

namespace folha::ferias {

/// As férias que começam na competência do pedido. Sem funcionários no pedido: os
/// que têm férias começando nela. Um funcionário pedido sem férias na competência
/// fica entre os deixados.
platform::Result<movimento::ResultadoCorrida> CorridaFerias(movimento::ModulosCorrida &m,
                                                             const movimento::PedidoCorrida &pedido,
                                                             common::Interacao &ui, calculo::PerguntaCalculo &pergunta);

QString MensagemSemFeriasNaCompetencia();

} // namespace folha::ferias
