// As janelas dos cadastros ligadas à janela principal: cada destino da árvore de
// menus que já tem janela é registrado aqui, e a janela-modelo dos cadastros recebe
// o orientador e a ajuda da janela principal.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/janelas/janelaprincipal.h"

namespace fiscal::integracao {

/// Registra em `principal` as janelas dos cadastros ("TCadastraEmpresa": o menu
/// "&Empresas  (Contribuintes)" e o botão "Cadastro de Empresas"), liga o seletor
/// de empresa à janela principal e põe os ganchos do orientador e da ajuda na
/// janela-modelo. `principal` e `dados` vivem enquanto as janelas puderem abrir.
void RegistrarJanelasFiscais(janelas::TEFPrinc &principal, ModulosFiscais &dados);

} // namespace fiscal::integracao
