// Os relatórios contábeis e a contabilização automática ligados ao menu: o balancete
// de verificação (e a sua cópia para a planilha), os balanços, o livro diário, os dois
// modelos do razão, a listagem do plano de contas, a planilha de lançamentos, as
// relações de CCA e dos históricos padrões e a contabilização automática de pagamentos.
#pragma once

#include "fiscal/balancos/relatoriocontabil.h"
#include "fiscal/cadastros/dadosimpressao.h"
#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/shell/janelas/janelaprincipal.h"
#include "platform/report/page.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace fiscal::integracao {

/// Registra em `principal` "TBalancete", "TBalancoPatrimonial", "TImprimeDiario",
/// "TApuraRazao", "TApuraRazao2", "TImprimePlanoContas" e "TContabAutom".
void RegistrarJanelasBalancos(janelas::TEFPrinc &principal, ModulosFiscais &dados);

/// "Planilha de Lançament&os", "Relação de CCA" e "Históricos Padrões", itens de
/// "TImprimeLalur" (nó `no` da árvore do menu); nada quando o nó é outro item.
std::optional<platform::Status> AbrirListagemContabil(const QPointer<janelas::TEFPrinc> &janela,
                                                      ModulosFiscais &dados, int no);

/// Para os testes: as páginas dos relatórios contábeis vão a `destino` em vez da
/// visualização (vazio volta à visualização).
void DefinirDestinoDosBalancos(std::function<void(platform::report::Document)> destino);

/// Os dados da empresa atual (e do escritório) que os relatórios contábeis imprimem.
balancos::EmpresaContabil EmpresaContabilAtual(ModulosFiscais &dados);

/// O que o diálogo dos dados de impressão guardou para o relatório.
cadastros::ValoresDadosImpressao ValoresDialogoContabil(const QPointer<janelas::TEFPrinc> &janela,
                                                       ModulosFiscais &dados);

/// Mostra as páginas de um relatório contábil na visualização (ou as entrega ao
/// destino dos testes), com o nome das imagens JPEG das páginas.
platform::Status MostrarRelatorioContabil(const QPointer<janelas::TEFPrinc> &janela, ModulosFiscais &dados,
                                          platform::report::Document doc, const QString &tipoJpg,
                                          const QString &nomeJpg, QWidget *dono = nullptr);

} // namespace fiscal::integracao
