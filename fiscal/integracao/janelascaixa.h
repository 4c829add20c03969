// As janelas do livro caixa ligadas aos menus do programa fiscal: "Livro &Caixa"
// (F8, o botão "Livro Caixa" e os botões das janelas dos livros), as impressões "&Sem
// Histórico Padrão" e "&Com Histórico Padrão" e a integração dos livros fiscais e
// dos títulos com o caixa.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

namespace fiscal::integracao {

/// Registra em `principal` os destinos do livro caixa. `principal` e `dados` vivem
/// enquanto as janelas puderem abrir.
void RegistrarJanelasCaixa(janelas::TEFPrinc &principal, ModulosFiscais &dados);

} // namespace fiscal::integracao
