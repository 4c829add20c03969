// As janelas dos livros de entradas e de saídas ligadas aos itens do menu
// "Lançamentos": cada comando prepara as tabelas da empresa escolhida e mostra a
// lista do livro, de onde se abre a janela de lançamento; a venda a consumidor final
// e os relatórios do diferencial de alíquotas.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

namespace fiscal::integracao {

/// Registra "TSaidas", "TEntradas", "TFrmNFConsumidorFinal" e "TFrmDifAliqIcms" em `principal`. `principal` e `dados` vivem
/// enquanto as janelas puderem abrir.
void RegistrarJanelasEscrita(janelas::TEFPrinc &principal, ModulosFiscais &dados);

} // namespace fiscal::integracao
