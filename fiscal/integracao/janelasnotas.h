// As janelas das notas fiscais ligadas aos menus do programa fiscal: a pesquisa
// avançada de NF e a carta de correção.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

namespace fiscal::integracao {

/// Registra os destinos "TFrmPesquisaAvancadaNF" e "TFCarCorrDad". `principal` e
/// `dados` vivem enquanto as janelas puderem abrir.
void RegistrarJanelasNotas(janelas::TEFPrinc &principal, ModulosFiscais &dados);

} // namespace fiscal::integracao
