// As janelas dos postos de combustível ligadas aos menus do programa fiscal: o
// cadastro de tanques, bombas, lacres e bicos, o lançamento do LMC, a impressão do
// livro LMC e os registros 88 da Paraíba.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

namespace fiscal::integracao {

/// Registra os destinos "TFrmTanquesBombasBicos", "TFrmLancaLMC", "TApuraDadosLMC" e
/// "TFrmPostosCombustiveisPB". `principal` e `dados` vivem enquanto as janelas
/// puderem abrir.
void RegistrarJanelasCombustiveis(janelas::TEFPrinc &principal, ModulosFiscais &dados);

} // namespace fiscal::integracao
