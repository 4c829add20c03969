// As guias de recolhimento ligadas ao menu "Relatórios": os DARF do mês (Simples,
// IRPJ, CSLL, COFINS, PIS) e os avulsos, a GARE, o DAE e o DARJ, e os ajustes da
// apuração do ICMS do menu dos controles.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

namespace fiscal::integracao {

/// Registra em `principal` "TImpostoSimples", "TImpostoIRPJ", "TImpostoCSSL",
/// "TImpostoCOFINS", "TImpostoPIS", "TDARFSimplesAlteracao", "TDARFIRPJAlteracao",
/// "TGARE", "TFrmMG_DAE", "TFrmRJ_DARJ" e "TIcmsOutrasInformacoes". `principal` e
/// `dados` vivem enquanto as janelas puderem abrir.
void RegistrarJanelasGuias(janelas::TEFPrinc &principal, ModulosFiscais &dados);

} // namespace fiscal::integracao
