// O custo médio ponderado do registro de controle da produção e do estoque: a
// passagem que valoriza as saídas pelo custo médio anterior a cada uma e grava em
// cada linha o saldo do item (quantidade, custo médio e custo total), marcando com
// "S" a última linha de cada item; o custo das mercadorias vendidas de um período.
//
// A passagem anda na ordem do índice "ID DATA TIPONF INDEX" (item, data, entradas
// antes das saídas no mesmo dia). Com uma data de corte, cada item é apurado até
// ela e as suas linhas posteriores ficam como estavam; os itens seguintes são
// apurados do mesmo modo.
#pragma once

#include "platform/db/table.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace fiscal::estoque {

using platform::Result;
using platform::Status;
using platform::text::Currency;

struct OpcoesCustoMedio {
    /// Só as linhas com data até esta são apuradas; sem ela, o livro todo.
    std::optional<QDate> dataLimite;
    /// A apuração do CMV: quantidades de saldo, de entrada e de saída em quatro casas.
    bool arredondarQuantidades = false;
    /// A cada linha lida: etapa (1 ou 2), número da linha (1..) e total de linhas.
    std::function<void(int etapa, int linha, int total)> progresso;
};

/// O resultado por item da última passagem (para conferência e para os testes).
struct SaldoItem {
    qint64 idItem = 0;
    double quantidade = 0;
    Currency custo;
    double custoMedio = 0;
};

/// A passagem do custo médio sobre `rcpe` (aberta ou não; fica aberta no índice
/// "ID DATA TIPONF INDEX", sem mestre e sem filtro). O evento antes de gravar fica
/// desligado durante a passagem e volta depois, também na falha; o depois de gravar
/// continua ligado. Uma falha numa linha devolve o texto "Erro encontrado. Dados da
/// NF: ..." com a data, a nota e o CFOP; as linhas gravadas antes ficam.
Status PassagemCustoMedio(platform::db::Table &rcpe, const OpcoesCustoMedio &opcoes = {});

/// ApurarCMV: a passagem até `dataLimite`.
Status ApurarCMV(platform::db::Table &rcpe, const QDate &dataLimite);

/// O CMV do período: a soma dos custos das saídas (SaidCustTotl) das linhas com
/// data de `inicio` a `fim`, as duas inclusive.
Result<Currency> CMVDoPeriodo(platform::db::Table &rcpe, const QDate &inicio, const QDate &fim);

/// "  O Custo das Mercadorias Vendidas, apurado através do   \r...é de:\r" + valor.
QString MensagemCMV(Currency cmv);

} // namespace fiscal::estoque
