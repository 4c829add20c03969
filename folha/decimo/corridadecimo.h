// A corrida de uma parcela do 13º salário sem janela: as tabelas da parcela e os
// adiantamentos já pagos abertos, e para cada funcionário o conjunto padrão da
// parcela (com as médias, na 2ª) lançado quando não tem linhas e o recálculo.
#pragma once

#include "folha/decimo/folhadecimo.h"
#include "folha/movimento/corridafolha.h"

namespace folha::decimo {

/// A parcela dos funcionários pedidos (vazio: os da lista da competência). A
/// quantidade de meses das médias da 2ª parcela é perguntada pela pergunta dada.
platform::Result<movimento::ResultadoCorrida> CorridaDecimo(movimento::ModulosCorrida &m,
                                                             const movimento::PedidoCorrida &pedido, Parcela parcela,
                                                             common::Interacao &ui, calculo::PerguntaCalculo &pergunta);

} // namespace folha::decimo
