// O livro diário no livro caixa: cada linha do diário da conta caixa (a conta do
// plano de contas digitada na máscara "999.999-9") num período vira uma linha do
// caixa, de código "55": o débito entra, o crédito sai. Numa transação do caixa.
#pragma once

#include "platform/errors/result.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace platform::db {
class Table;
}

namespace fiscal::caixa {

using platform::Result;

struct PedidoDiarioCaixa {
    QDate inicial, final;
    QString contaCaixa;  ///< como no plano, com a máscara ("111.101-5")
};

struct ResultadoDiarioCaixa {
    int entradas = 0, saidas = 0;
};

/// A recusa do pedido, na ordem das conferências; nada quando pode seguir.
std::optional<QString> RecusaDiarioCaixa(const PedidoDiarioCaixa &pedido);

/// A conta caixa que a integração propõe: a analítica "CAIXA" do plano de contas
/// geral entregue com o programa.
QString ContaCaixaProposta();

/// Copia as linhas. `lotes` (LotD) e `linhas` (Diario) são lidos por cursores
/// próprios sobre os mesmos arquivos, sem a ligação mestre-detalhe; `caixa` recebe as
/// linhas pelas regras do caixa. `andamento` conta os lotes.
Result<ResultadoDiarioCaixa> IntegrarDiarioNoCaixa(platform::db::Table &lotes, platform::db::Table &linhas,
                                                   platform::db::Table &caixa, const PedidoDiarioCaixa &pedido,
                                                   const std::function<void(int feitos, int total)> &andamento = {});

/// A mensagem do fim, com as contagens.
QString MensagemDiarioCaixa(const ResultadoDiarioCaixa &r);

} // namespace fiscal::caixa
