// O relatório de uma tabela mensal de controle de tributos: o cabeçalho com o nome
// do controle, a data e hora, a empresa, o CNPJ e o exercício; uma linha por mês; e,
// nos controles com totais, a linha "Totais:" com as somas das colunas marcadas.
#pragma once

#include "platform/report/datasource.h"
#include "platform/report/report.h"

#include <QString>

#include <memory>
#include <vector>

namespace fiscal::apuracao {

struct ColunaRelatorioControle {
    QString campo;
    QString titulo;
    bool somar = false;
};

struct CabecalhoRelatorioControle {
    QString titulo;     ///< "CONTROLE DO SIMPLES FEDERAL"
    QString empresa;    ///< razão social
    QString cnpj;
    QString exercicio;
    bool empresaCentrada = false;  ///< a razão social no meio da linha
};

/// Papel carta, retrato; `meses` (as doze linhas da tabela) vive enquanto o
/// relatório roda.
std::unique_ptr<platform::report::Report> RelatorioControleMensal(platform::report::DataSource &meses,
                                                                 const CabecalhoRelatorioControle &cabecalho,
                                                                 const std::vector<ColunaRelatorioControle> &colunas);

} // namespace fiscal::apuracao
