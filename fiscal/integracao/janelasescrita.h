// As janelas dos livros de entradas e de saídas ligadas aos itens do menu
// "Lançamentos": cada comando prepara as tabelas da empresa escolhida e mostra a
// lista do livro, de onde se abre a janela de lançamento.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

namespace fiscal::integracao {

/// Registra "TSaidas", "TEntradas" e "TFrmNFConsumidorFinal" em `principal`. `principal` e `dados` vivem
/// enquanto as janelas puderem abrir.
void RegistrarJanelasEscrita(janelas::TEFPrinc &principal, ModulosFiscais &dados);

} // namespace fiscal::integracao
