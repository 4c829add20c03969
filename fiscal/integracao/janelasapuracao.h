// As janelas das apurações ligadas à janela principal: o fechamento mensal, as
// janelas de controle mensal dos tributos do menu "Controle de &Tributos" e a
// apuração do ICMS.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

namespace fiscal::integracao {

/// Registra em `principal` "TFechamentoDados", as onze janelas de controle mensal
/// (cada uma abre antes a tabela da empresa atual no exercício, no índice dos meses)
/// e "TApuraDados". `principal` e `dados` vivem enquanto as janelas puderem abrir.
void RegistrarJanelasApuracao(janelas::TEFPrinc &principal, ModulosFiscais &dados);

} // namespace fiscal::integracao
