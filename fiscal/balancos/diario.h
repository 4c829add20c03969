// O livro diário impresso: as linhas do período em ordem de data e lote (débitos antes
// dos créditos), das contas até "899.999-9", com os totais de cada dia e do período.
#pragma once

#include "fiscal/balancos/fechamentobalanco.h"
#include "fiscal/balancos/relatoriocontabil.h"
#include "platform/report/page.h"

#include <array>
#include <vector>

namespace fiscal::balancos {

struct LinhaDiario {
    qint64 Lote = 0;
    QDate Data;
    QString CodCta, DebCred, DescrCta;
    Currency ValorDeb, ValorCred, LalurSaldo, SaldoInicial;
    std::array<QString, 5> Hist;
};

/// As linhas do diário entre as datas, com as datas ligadas como parâmetros; os
/// históricos do lote quando `variosHistoricosPorLote` é falso (preferência "N").
Result<std::vector<LinhaDiario>> LerDiario(platform::db::Session *sessao, const QString &pasta, const QString &codigo,
                                           const QDate &inicio, const QDate &fim, bool variosHistoricosPorLote);

struct PedidoDiario {
    QDate dataInicial, dataFinal;
    int folhaInicial = 1;
};

platform::report::Document ImprimirDiario(const std::vector<LinhaDiario> &linhas, const EmpresaContabil &empresa,
                                          const PedidoDiario &pedido);

/// As catorze colunas da consulta separadas por tabulações, uma linha do diário por linha.
QString DiarioParaPlanilha(const std::vector<LinhaDiario> &linhas);

} // namespace fiscal::balancos
