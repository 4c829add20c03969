// O estoque ligado à janela principal: o lançamento do RCPE, o inventário, a apuração
// do CMV, a ficha de estoque, a integração do RCPE com o inventário e os livros do
// RCPE e de inventário impressos.
#pragma once

#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"
#include "platform/report/page.h"

#include <functional>

namespace fiscal::integracao {

/// Registra em `principal` "TLancaRCPE", "TInventario", "TFrmItgrInventarioRCPE",
/// "TFrmApuraCMV", "TFrmFichaEstoque", "TApuraDadosRCPE" e "TApuraDadosInventario":
/// cada comando aponta as tabelas da empresa atual no exercício e mostra a janela.
/// `principal` e `dados` vivem enquanto as janelas puderem abrir.
void RegistrarJanelasEstoque(janelas::TEFPrinc &principal, ModulosFiscais &dados);

/// O lançamento do RCPE aberto por uma nota em edição (o botão "&RCPE" dos livros de
/// entradas e saídas e das reduções do emissor de cupom): o RCPE fica como o comando
/// do livro o ligou, detalhe da nota, e a linha nova recebe os dados dela.
void AbrirRcpeDaNota(QWidget *dono, janelas::TEFPrinc &principal, ModulosFiscais &dados);

/// Para onde vão as páginas dos livros e da ficha do estoque em vez da visualização
/// (os testes leem o texto delas); vazio: a visualização.
void DefinirDestinoDosLivrosEstoque(std::function<void(platform::report::Document)> destino);

} // namespace fiscal::integracao
