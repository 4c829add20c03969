// A exportação para o MANAD/SINCO ligada ao menu "Ferramentas" do programa fiscal.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

namespace fiscal::integracao {

/// Registra em `principal` a janela "TFrmManadSinco". `principal` e `dados` vivem
/// enquanto a janela puder abrir.
void RegistrarJanelasManad(janelas::TEFPrinc &principal, ModulosFiscais &dados);

} // namespace fiscal::integracao
