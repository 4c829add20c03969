// A tabela do IRRF em vigor desde 05/2025 (a faixa isenta até 2.428,80), como os testes
// da folha a gravam numa competência.
#pragma once

#include "common/tabelas/camposfolha.h"

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

namespace folha::testes {

inline std::vector<std::pair<QString, QVariant>> LinhaIRRF2025(const QString &competencia)
{
    namespace cf = folha::campos;
    return {{cf::Competencia, competencia},
            {cf::Limite1, 2428.80}, {cf::Percentual1, QStringLiteral("0,00")}, {cf::Deducao1, 0.0},
            {cf::Limite2, 2826.65}, {cf::Percentual2, QStringLiteral("7,50")}, {cf::Deducao2, 182.16},
            {cf::Limite3, 3751.05}, {cf::Percentual3, QStringLiteral("15,00")}, {cf::Deducao3, 394.16},
            {cf::Limite4, 4664.68}, {cf::Percentual4, QStringLiteral("22,50")}, {cf::Deducao4, 675.49},
            {cf::Limite5, 4664.68}, {cf::Percentual5, QStringLiteral("27,50")}, {cf::Deducao5, 908.73},
            {cf::Valor_por_dependente, 189.59}};
}

} // namespace folha::testes
