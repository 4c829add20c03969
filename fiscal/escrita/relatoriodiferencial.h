// Os relatórios do diferencial de alíquotas do ICMS ("CÁLCULO DO DIFERENCIAL DE
// ALÍQUOTAS DO ICMS", por documento e agrupado por estado), em carta retrato:
// no cabeçalho de cada página o título, a empresa, o período e a página; por linha
// os dados da nota (ou a UF), a base, a alíquota e o valor calculado; no fim os totais.
#pragma once

#include "fiscal/escrita/diferencialaliquotas.h"
#include "platform/report/datasource.h"
#include "platform/report/report.h"

#include <memory>

namespace fiscal::escrita {

struct CabecalhoRelatorioEscrita {
    QString razaoSocial;
    QString periodo;  ///< "Período: De 01/03/2010 a 31/03/2010"
};

/// Um valor como os totais o mostram: "#,###,##0.00" ("1.433,33").
QString FormatarMilhares(Moeda valor);

/// Enche `fonte` com as linhas do cálculo e monta o relatório sobre ela; `fonte`
/// vive enquanto o relatório roda.
std::unique_ptr<platform::report::Report> RelatorioDiferencial(const CalculoDiferencial &calculo, bool porEstado,
                                                               const CabecalhoRelatorioEscrita &cabecalho,
                                                               platform::report::MemoryDataSource &fonte);

/// O controle do ICMS retido (QRIcmsST) ou antecipado (QRIcmsAT) com o título dado:
/// por linha a data, os dados da nota, a base e o ICMS como gravados; no fim as somas.
std::unique_ptr<platform::report::Report> RelatorioSubstituicao(const ControleSubstituicao &controle,
                                                                const QString &titulo,
                                                                const CabecalhoRelatorioEscrita &cabecalho,
                                                                platform::report::MemoryDataSource &fonte);

} // namespace fiscal::escrita
