// A contabilização de um mês dos bens do ativo no diário da empresa: a depreciação
// (operação "03": despesa e, com a atualização em UFIR, a correção monetária contra a
// depreciação acumulada) e a correção monetária do valor legal (operação "04": o bem
// contra o resultado da correção). As contas de todos os bens são conferidas antes;
// depois os lotes entram todos juntos ou nenhum.
#pragma once

#include "fiscal/dados/tdm2.h"
#include "fiscal/imobilizado/calculobem.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace fiscal::imobilizado {

/// Uma conta do bem que falta: o campo (para o foco) e a mensagem.
struct ContaEmFalta {
    QString campo;
    QString mensagem;
};

/// A primeira conta não preenchida do bem atual que a contabilização de `tipo` usa
/// sempre; nada quando estão todas.
std::optional<ContaEmFalta> ContaNaoPreenchida(platform::db::Dataset &bens, TipoCalculo tipo);

/// Uma linha do lote: conta, "D" ou "C" e o valor.
struct LinhaBem {
    QString conta, debCred;
    Currency valor;
    friend bool operator==(const LinhaBem &, const LinhaBem &) = default;
};

/// As contas de um bem que os lançamentos usam.
struct ContasBem {
    QString bemDireito, retificadora, depreciacao, correcao;
};

/// As linhas do mês `mes` do bem, na ordem do lote. Nenhuma quando não há valor
/// positivo a lançar. A depreciação com diferença negativa da atualização não é
/// lançada: `recusa` recebe o motivo.
std::vector<LinhaBem> LinhasDoMes(const ValoresBem &valores, const ContasBem &contas, TipoCalculo tipo, int mes,
                                  QString *recusa = nullptr);

struct PedidoContabilizacao {
    TipoCalculo tipo = TipoCalculo::Depreciacao;
    int mes = 1;
    int exercicio = 0;
    /// "Inclusive todos os outros bens": todos os bens da tabela, em ordem.
    bool todos = false;
};

struct ResultadoContabilizacao {
    /// A conferência parou num bem (a tabela fica nele): nada foi lançado.
    std::optional<ContaEmFalta> falha;
    int lotes = 0;
    /// Um texto por bem com valor que não foi lançado ("Bem 001: ...").
    QStringList naoContabilizados;
};

/// Confere as contas (têm de ser analíticas do plano de `dm2.PesqPlanCont`) e lança
/// um lote por bem com valor no mês, datado do último dia do mês, com o histórico
/// padrão do bem (de `dm2.HistCont`, quando aberto). Tudo ou nada: uma falha no meio
/// não deixa lote algum.
platform::Result<ResultadoContabilizacao> ContabilizarBens(dados::TDM2 &dm2, const PedidoContabilizacao &pedido);

} // namespace fiscal::imobilizado
