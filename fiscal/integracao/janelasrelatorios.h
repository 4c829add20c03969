// Os relatórios avulsos ligados ao menu "Relatórios": os termos de abertura e de
// encerramento, o Simples Paulista, os demonstrativos mensais e os do ativo, a
// listagem de notas, o resumo por UF e CFOP, o mapa das retenções federais, os
// controles da substituição tributária e o mapa fiscal das saídas.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

#include <QPointer>

namespace fiscal::integracao {

/// Registra em `principal` "TImprimeLivros", "TImprimeLalur" (mapa fiscal, mapa das
/// retenções e os termos do menu contábil), "TSimplesPaulista", "TRelFatu",
/// "TRelCompras", "TFrmRltr" e "TFrmListagemNFsEntradasSaidas". `principal` e
/// `dados` vivem enquanto as janelas puderem abrir.
void RegistrarJanelasRelatorios(janelas::TEFPrinc &principal, ModulosFiscais &dados);

} // namespace fiscal::integracao
