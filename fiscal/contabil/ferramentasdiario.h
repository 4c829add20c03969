// As conferências e correções do diário de uma empresa no exercício (renumerar,
// confirmar a situação, contas fora do plano, despesas creditadas, listagens,
// exclusões, troca de conta, cópia de históricos, inversão, centros de custo e
// indicador de lançamento) e as pesquisas do diário. Cada ferramenta pergunta antes
// de mexer, grava tudo ou nada e mantém os totais de cada lote iguais às suas linhas.
#pragma once

#include "common/interacao/interacao.h"
#include "fiscal/dados/tdm2.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace fiscal::contabil {

/// O diário aberto e com quem falar: `dm2.LotD` (lotes em ordem de data),
/// `dm2.Diario` (linhas do lote atual), `dm2.PlanCont` (contas analíticas).
struct ContextoDiario {
    dados::TDM2 &dm2;
    common::Interacao &ui;
    /// Pasta do exercício (onde estão LotD e Diar da empresa) e código da empresa.
    QString pastaExercicio;
    QString codigoEmpresa;
    /// Pasta de listagens do usuário; as do diário não a usam (ver PublicarListagem).
    QString pastaListagens;
    /// Abre o arquivo de uma listagem no programa do sistema.
    std::function<void(const QString &arquivo)> abrirArquivo;
    /// Preferência de vários históricos por lote ("S", "N" ou vazia).
    QString variosHistoricosPorLote;
};

/// Põe `linhas` na área de transferência, grava-as em Pesq_Diario.txt da pasta de
/// instalação ("C:\\Jub\\DuroDazu", sob a raiz dos dados) e abre o arquivo.
platform::Status PublicarListagem(ContextoDiario &c, const QStringList &linhas);

platform::Status RenumerarLotes(ContextoDiario &c);
platform::Status ConfirmarSituacaoLotes(ContextoDiario &c);
platform::Status ConfirmarCadastroContas(ContextoDiario &c);
platform::Status RelacionarDespesasCreditadas(ContextoDiario &c);
platform::Status ExcluirLancamentosDoMes(ContextoDiario &c);
platform::Status ExcluirTodosLancamentos(ContextoDiario &c);
platform::Status AlterarCodigoContaNosLancamentos(ContextoDiario &c);
platform::Status RelacionarValoresNegativos(ContextoDiario &c);
platform::Status RelacionarCodigoHistoricoEmBranco(ContextoDiario &c);
platform::Status RelacionarHistoricoEmBranco(ContextoDiario &c);
platform::Status CopiarHistoricoDosLotes(ContextoDiario &c);
platform::Status InverterDespesasCreditadas(ContextoDiario &c);
platform::Status ExcluirLinhasSemConta(ContextoDiario &c);
platform::Status ApagarCentrosDeCusto(ContextoDiario &c);
platform::Status InformarIndicadorLancamento(ContextoDiario &c);

/// O valor digitado na pesquisa como a consulta o compara ("1.234,5" dá 1234.50);
/// nada quando não é valor.
std::optional<QString> ValorDaPesquisa(const QString &digitado);
/// "Valor específico": as linhas com esse débito ou crédito, listadas.
platform::Status PesquisarValor(ContextoDiario &c, const QString &digitado);
/// "Palavra específica no histórico": a partir do lote atual, para no primeiro lote
/// (com um histórico por lote) ou na primeira linha (com vários) que contém `texto`.
/// true quando achou; senão fica no último lote.
platform::Result<bool> PesquisarPalavra(ContextoDiario &c, const QString &texto);
/// "Conta Contábil": a partir do lote seguinte ao atual, o primeiro lote com uma
/// linha dessa conta, com a linha atual nela. true quando achou.
platform::Result<bool> PesquisarConta(ContextoDiario &c, const QString &conta);

} // namespace fiscal::contabil
