// As janelas do emissor de cupom fiscal ligadas aos menus do programa fiscal:
// "Importar Lançamentos E.C.F. - Reg. E12/E13" abre a importação das reduções, "Reg.
// E14 --> Livro Reg. Saídas ME" a dos cupons para as saídas e "Importar Lançamentos
// --> Layout Sintegra" a do arquivo Sintegra, com as tabelas da empresa atual.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

namespace fiscal::integracao {

/// Registra em `principal` os destinos "TFrmImportaECF", "TFrmImportaECF2" e
/// "TFrmImportarLancamentosSintegra".
/// `principal` e `dados` vivem enquanto as janelas puderem abrir.
void RegistrarJanelasEcf(janelas::TEFPrinc &principal, ModulosFiscais &dados);

} // namespace fiscal::integracao
