// O que a integração confere no diário do fiscal antes de gravar: se os lotes da
// competência já estão lá (lançados pela folha e não excluídos no fiscal) e se o
// plano de contas da empresa no fiscal tem as contas que os lotes usam.
#pragma once

#include "folha/contabilizacao/lotesfolha.h"
#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/errors/result.h"

#include <QStringList>

#include <vector>

namespace folha::contabilizacao {

/// Os lotes de uma competência já lançados no diário e as datas das suas linhas.
struct LotesNoDiario {
    int lotes = 0;
    QDate inicio, fim;  ///< a primeira e a última data das linhas achadas
};

/// Quais dos `lotes` já estão no diário: uma linha de débito lançada pela folha
/// (operação "07") com a mesma data, conta e primeira linha de histórico, o que marca
/// o lote da competência, qualquer que seja o valor (a folha recalculada depois da
/// integração muda os valores, não os lotes). Um lote excluído no fiscal não conta: a
/// competência pode ser integrada de novo.
platform::Result<LotesNoDiario> LotesJaNoDiario(platform::db::Table &linhasDiario, const std::vector<LoteFolha> &lotes);

/// As contas (débito e crédito) dos `lotes` que o plano de contas `arquivoPlano` da
/// pasta do exercício não tem, na ordem em que aparecem. Sem o arquivo, todas.
platform::Result<QStringList> ContasForaDoPlano(platform::db::Session &sessao, const QString &pastaExercicio,
                                                const QString &arquivoPlano, const std::vector<LoteFolha> &lotes);

} // namespace folha::contabilizacao
