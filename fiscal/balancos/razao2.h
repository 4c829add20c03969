// O livro razão do segundo modelo: uma entrada por linha do diário de cada conta, de
// lotes de qualquer forma, com os históricos, o número do lote e o valor, debaixo de
// um cabeçalho por conta com o saldo anterior, os totais do período e o saldo atual.
#pragma once

#include "fiscal/balancos/fechamentobalanco.h"
#include "fiscal/balancos/razao.h"
#include "fiscal/balancos/relatoriocontabil.h"
#include "platform/report/page.h"

#include <array>
#include <vector>

namespace fiscal::balancos {

/// Uma linha do diário no segundo modelo.
struct LinhaRazao2 {
    qint64 Lote = 0;
    QDate Data;
    QString CodCta, DebCred;
    Currency ValorDeb, ValorCred, LalurSaldo;
    std::array<QString, 5> Hist;
    double NumLote = 0;
};

struct Razao2 {
    std::vector<LinhaRazao2> linhas;  ///< por conta, data, lote e débitos antes dos créditos
    SaldosPlano saldos;
};

/// O balancete do período e as linhas do diário da faixa de contas (e do centro de
/// custo), com os históricos do lote quando os históricos não são por linha.
Result<Razao2> MontarRazao2(platform::db::Session *sessao, const PedidoSaldos &empresa, const PedidoRazao &pedido,
                            const Continuar &continuar = {});

platform::report::Document ImprimirRazao2(const Razao2 &razao, const EmpresaContabil &empresa,
                                          const PedidoRazao &pedido);

/// As linhas consultadas, com as colunas separadas por tabulações, para a planilha.
QString Razao2ParaPlanilha(const Razao2 &razao, bool variosHistoricosPorLote);

} // namespace fiscal::balancos
