// Os comandos da casca ligados ao programa montado: os relatórios que a janela
// principal monta e mostra na visualização (as duas relações de empresas e a
// listagem das opções do menu), os itens da manutenção das tabelas e as pesquisas
// da janela de preferências (históricos do caixa e histórico dos e-mails).
#pragma once

#include "common/janelas/janelaprevia.h"
#include "fiscal/integracao/modulosfiscais.h"
#include "fiscal/pesquisas/pesquisaincremental.h"
#include "fiscal/shell/janelas/janelaprincipal.h"
#include "platform/db/table.h"

#include <functional>
#include <optional>

namespace fiscal::integracao {

/// O que a visualização lê do programa fiscal: a configuração do usuário, o
/// registro dos e-mails, o e-mail e o código do portal da empresa atual e a marca
/// das cópias em JPEG do estado da janela principal.
comum::ContextoPrevia ContextoPreviaFiscal(shell::EstadoPrincipal &estado, ModulosFiscais &dados);

/// Registra na janela principal os relatórios ("TRelacaoControle", "ListagemMenu")
/// e a manutenção das tabelas ("RdxrTbSstm", "ReorganizacaoBancoDados",
/// "MnTb_ForcarCriacaoTabela"). `principal` e `dados` vivem enquanto os menus puderem
/// ser usados.
void RegistrarComandosDaCasca(janelas::TEFPrinc &principal, ModulosFiscais &dados);

/// A pesquisa incremental de `tipo` sobre o cadastro `tabela` (aberto quando
/// fechado): o `campo` da linha escolhida, nada quando cancelada ou sem a tabela.
std::optional<QString> PesquisarCadastro(QWidget *dono, platform::db::Table &tabela,
                                         pesquisas::TipoPesquisaIncremental tipo, const QString &campo);

/// A pesquisa dos históricos padrões do caixa (DM1.Historic): o CodHist da linha
/// escolhida, nada quando cancelada ou sem a tabela.
std::function<std::optional<QString>(QWidget *)> PesquisaHistoricoCaixa(ModulosFiscais &dados);

/// O histórico dos e-mails enviados pela visualização do programa fiscal.
void MostrarHistoricoEmailsFiscal(QWidget *dono);

} // namespace fiscal::integracao
