// As janelas da integração da escrita fiscal com a contabilidade e do encerramento
// das contas de resultado, ligadas ao menu "Lançamentos" da contabilidade.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

namespace fiscal::integracao {

/// Registra em `principal` os destinos "TIntegracaoContabilEscrita" e
/// "TApuracaoResultadoExercicio". `principal` e `dados` vivem enquanto as janelas
/// puderem abrir.
void RegistrarJanelasIntegracaoContabil(janelas::TEFPrinc &principal, ModulosFiscais &dados);

} // namespace fiscal::integracao
