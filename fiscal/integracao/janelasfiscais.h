// As janelas dos cadastros ligadas à janela principal: cada destino da árvore de
// menus que já tem janela é registrado aqui, com os diálogos de parâmetros que os
// relatórios mostram antes da sua janela; o nome da empresa da janela principal é
// ligado ao cadastro de empresas, e a janela-modelo dos cadastros recebe o
// orientador e a ajuda da janela principal. Cada grupo de janelas tem a sua função
// de registro, chamada daqui.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

namespace fiscal::integracao {

/// Registra em `principal` as janelas dos cadastros ("TCadastraEmpresa": o menu
/// "&Empresas  (Contribuintes)" e o botão "Cadastro de Empresas") e o diálogo dos
/// dados de impressão ("TDadosImpressao") dos relatórios, liga o seletor de empresa
/// e o nome da empresa atual à janela principal e põe os ganchos do orientador e da
/// ajuda na janela-modelo. `principal` e `dados` vivem enquanto as janelas puderem abrir.
void RegistrarJanelasFiscais(janelas::TEFPrinc &principal, ModulosFiscais &dados);

} // namespace fiscal::integracao
