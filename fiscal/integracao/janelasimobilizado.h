// A janela dos bens do ativo ligada ao menu "&Bens do Ativo" do programa fiscal, com
// a cópia do cadastro de outro exercício ou de outra empresa.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

namespace fiscal::integracao {

/// Registra em `principal` a janela "TFormBensAtivo". `principal` e `dados` vivem
/// enquanto a janela puder abrir.
void RegistrarJanelasImobilizado(janelas::TEFPrinc &principal, ModulosFiscais &dados);

} // namespace fiscal::integracao
