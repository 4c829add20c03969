// A página e os formatos de todos os relatórios impressos dos escritórios: a folha
// (A4, ou a que o relatório pedir) em retrato com "Processado por:" e o escritório
// na margem de cima (sem escritório cadastrado a linha não sai), os valores com o
// separador de milhar e os documentos da empresa com as suas máscaras (CNPJ/CPF e a
// inscrição estadual de cada estado).
#pragma once

#include "platform/plain/currency.h"
#include "platform/report/report.h"

#include <QString>

namespace comum {

/// "Processado por:" e o nome do escritório, na margem de cima de toda página; sem
/// escritório cadastrado, nada (a linha não sai vazia).
void MargemProcessadoPor(platform::report::Report &relatorio, const QString &escritorio);

/// "Processado por:" e o nome do escritório numa linha só, depois de `ultima` (a faixa
/// que fecha o relatório): a linha sai uma vez, ao fim da última página. Sem escritório
/// cadastrado, nada.
void FinalProcessadoPor(platform::report::Band &ultima, const QString &escritorio);

/// A margem de cima que guarda a linha "Processado por:", em mm.
inline constexpr double kMargemTopoRelatorioMm = 14;

/// A página dos livros e relatórios: a folha `papel` em retrato, a margem de cima de
/// 14 mm com "Processado por:" e o escritório; o título e os dados. As margens
/// laterais e de baixo ficam como estão.
void PaginaRelatorio(platform::report::Report &relatorio, const QString &titulo, const QString &escritorio,
                     platform::report::DataSource *dados = nullptr,
                     platform::report::Paper papel = platform::report::Paper::A4);

/// O valor das colunas e totais dos relatórios: "#,##0.00" ("15.000,00", "-30,00").
QString ValorImpresso(platform::text::Currency valor);

/// O CNPJ (14 algarismos) ou o CPF (11) com a sua máscara, tenha chegado pontuado ou
/// não ("11.222.333/0001-81"); outro texto sai como está, sem os brancos das pontas.
QString CnpjCpfImpresso(const QString &numero);

/// A inscrição estadual com a máscara do estado `uf` quando ela tem só os algarismos
/// que a máscara pede ("110042490114" de SP dá "110.042.490.114"); a já pontuada,
/// "ISENTO" ou a de um estado sem máscara saem como estão.
QString InscricaoEstadualImpressa(const QString &inscricao, const QString &uf);

} // namespace comum
