// O controle do Simples Paulista (contribuintes do ICMS do Estado de SP): a janela
// dos doze meses de SIPA<código>.DB, com o imposto do mês que o fechamento grava, as
// compensações e adições digitadas, o valor a recolher e o acumulado do ano; e as
// colunas do relatório anual "CONTROLE DO SIMPLES PAULISTA".
#pragma once

#include "fiscal/apuracao/janelas/controlemensal.h"
#include "fiscal/apuracao/relatoriocontrole.h"

namespace fiscal::relatorios::janelas {

/// A janela "TSimplesPaulista" da família dos controles mensais.
const fiscal::janelas::DefinicaoControleMensal &DefinicaoSimplesPaulista();

/// As colunas do relatório anual, depois do mês.
std::vector<fiscal::apuracao::ColunaRelatorioControle> ColunasRelatorioSimplesPaulista();

} // namespace fiscal::relatorios::janelas
