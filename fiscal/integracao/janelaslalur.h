// O LALUR ligado ao menu: a entrada da parte A, o aviso da parte B, a correção
// monetária das contas da parte B e as três impressões do livro.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

namespace fiscal::integracao {

/// Registra em `principal` "TLancaLalurParteA", "TLalurParteB" e "TCorrigeParteB".
void RegistrarJanelasLalur(janelas::TEFPrinc &principal, ModulosFiscais &dados);

/// O comando do menu é uma das impressões do LALUR.
bool ComandoImpressaoLalur(const QString &comando);

/// As impressões "Parte A do Lalur - Ajustes", "... - Demonstração do Lucro Real" e
/// "Parte B do Lalur", com o período do diálogo dos dados de impressão.
platform::Status ImprimirLalur(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados,
                               const QString &comando);

} // namespace fiscal::integracao
