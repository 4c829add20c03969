// As janelas dos arquivos de declaração ligadas à janela principal.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

namespace fiscal::integracao {

/// Registra em `principal` a janela do SINTEGRA ("TSintegra": o menu "Exportação
/// &Sintegra / NF Eletrônica") e o diálogo da GIA ("TDadosGIA"), sobre a empresa
/// atual do primeiro módulo de dados.
void RegistrarJanelasDeclaracoes(janelas::TEFPrinc &principal, ModulosFiscais &dados);

/// O que o destino "TDadosGIA" abre (o item do menu fica escondido): o diálogo da
/// GIA sobre a empresa atual e, confirmado, a janela da exportação.
platform::Status AbrirExportacaoGia(janelas::TEFPrinc &principal, ModulosFiscais &dados);

/// Registra os arquivos de declaração do menu "Ferramentas": o arquivo do IPM
/// ("TFrmIPM") e as janelas da DFC/GI do Paraná ("TExportaDFC_GI_PR"), da DES
/// ("TExportaDES") e da DAMEF de Minas Gerais ("TFrmDamefMG").
void RegistrarJanelasDeclaracoesFerramentas(janelas::TEFPrinc &principal, ModulosFiscais &dados);

} // namespace fiscal::integracao
