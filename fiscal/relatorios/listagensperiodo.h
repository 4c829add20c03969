// As listagens de um período sobre os livros da empresa: o resumo do ICMS por UF e
// CFOP (entradas e saídas em linhas separadas), o mapa para controle das retenções
// de impostos federais sobre os serviços e os controles do ICMS retido ou
// antecipado por substituição tributária. As datas vão à consulta como parâmetros.
#pragma once

#include "fiscal/relatorios/tabelaimpressa.h"
#include "platform/db/query.h"
#include "platform/errors/result.h"

namespace fiscal::relatorios {

struct PeriodoListagem {
    QDate inicio, fim;
};

// O resumo por UF e CFOP.
struct LinhaUFCFOP {
    QString uf, cfop;
    Currency contabil, base, icms, isentas, outras;
};
platform::Result<std::vector<LinhaUFCFOP>> ConsultarResumoUFCFOP(platform::db::Query &consulta,
                                                                 const QString &pastaExercicio,
                                                                 const QString &codigoEmpresa,
                                                                 const PeriodoListagem &periodo);
/// "Não existem registros a exibir."
QString MensagemSemRegistros();
/// "Período: 01/03/2010 - 31/03/2010".
QString PeriodoResumoUFCFOP(const PeriodoListagem &periodo);
platform::report::Document ImprimirResumoUFCFOP(const std::vector<LinhaUFCFOP> &linhas, const QString &razaoSocial,
                                                const QString &rotuloPeriodo, const QDateTime &agora = {},
                                                const QString &escritorio = {});

// O mapa das retenções federais.
struct LinhaRetencao {
    QString diaMes, especie, serie, nota, notaA, uf;
    Currency contabil, irrf, csll, cofins, pis, inss;
};
platform::Result<std::vector<LinhaRetencao>> ConsultarRetencoes(platform::db::Query &consulta,
                                                                const QString &pastaExercicio,
                                                                const QString &codigoEmpresa,
                                                                const PeriodoListagem &periodo);
platform::report::Document ImprimirMapaRetencoes(const std::vector<LinhaRetencao> &linhas, const QString &razaoSocial,
                                                 const QString &rotuloPeriodo, const QDateTime &agora = {},
                                                const QString &escritorio = {});

} // namespace fiscal::relatorios
