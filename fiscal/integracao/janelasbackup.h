// A cópia de segurança ligada aos menus do programa fiscal: "Cópia de &segurança"
// abre a janela de backup e restauração, "Restaurar Arquivo Específico do Backup"
// restaura uma tabela de um backup e "Importar do Vorn Gestão Empresarial" abre a
// importação com as tabelas da empresa atual.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

namespace fiscal::integracao {

/// Registra em `principal` os destinos "TFrmBkp", "RestaurarArquivoBackup" e
/// "TFrmImportarVornGestao".
/// `principal` e `dados` vivem enquanto as janelas puderem abrir.
void RegistrarJanelasBackup(janelas::TEFPrinc &principal, ModulosFiscais &dados);

} // namespace fiscal::integracao
