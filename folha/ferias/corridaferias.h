// A corrida das férias sem janela: para cada funcionário pedido, o registro de férias
// que começa na competência, os painéis e as proporções das duas competências do
// gozo tirados dele (como a janela os acerta), o conjunto padrão lançado quando a
// folha de férias está vazia, o recálculo pelo motor das férias e o rateio.
#pragma once

#include "folha/ferias/folhaferias.h"
#include "folha/movimento/corridafolha.h"

#include <memory>

namespace folha::ferias {

/// A folha de férias sobre os módulos, com as médias lidas das folhas pagas da
/// empresa atual. A corrida e a janela das férias criam a folha por aqui.
std::unique_ptr<FolhaFerias> CriarFolhaFerias(dados::TDM1 &dm1, dados::TDM2 &dm2, Table *setup,
                                              const QString &pastaDados, calculo::ContextoCalculo &contexto,
                                              common::Interacao &ui, calculo::PerguntaCalculo &pergunta);

/// As férias que começam na competência do pedido. Sem funcionários no pedido: os
/// que têm férias começando nela. Um funcionário pedido sem férias na competência
/// fica entre os deixados.
platform::Result<movimento::ResultadoCorrida> CorridaFerias(movimento::ModulosCorrida &m,
                                                             const movimento::PedidoCorrida &pedido,
                                                             common::Interacao &ui, calculo::PerguntaCalculo &pergunta);

QString MensagemSemFeriasNaCompetencia();

} // namespace folha::ferias
