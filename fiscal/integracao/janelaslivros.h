// Os livros fiscais impressos ligados ao menu "Relatórios" / "Livros Fiscais
// (Impressão)": entradas, saídas, serviços e a apuração do IPI.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"

namespace fiscal::integracao {

/// Registra em `principal` "TApuraDadosEntradas", "TApuraDadosSaidas",
/// "TApuraDadosServicos" e "TApuraDadosIPI": o diálogo do livro para a empresa atual e,
/// a cada "&OK", a janela de andamento, cujo "&Iniciar" mostra o livro do mês na
/// visualização. `principal` e `dados` vivem enquanto as janelas
/// puderem abrir.
void RegistrarJanelasLivros(janelas::TEFPrinc &principal, ModulosFiscais &dados);

} // namespace fiscal::integracao
