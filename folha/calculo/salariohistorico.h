// O salário-base de um funcionário numa competência, pelo histórico de salários
// (SalAltr): a regra única que a folha mensal, o adiantamento, o 13º e os relatórios
// usam.
#pragma once

#include "folha/calculo/contextocalculo.h"

#include <QDate>

#include <vector>

namespace folha::calculo {

/// Uma linha do histórico de salários do funcionário: a data em que o salário passa
/// a valer e o salário-base.
struct LinhaHistoricoSalario {
    QDate data;
    Moeda salario;
};

/// O salário-base que vale em `ate` (o último dia da competência): o da linha de
/// data mais recente até ela (na mesma data, a que vem depois na lista). Antes da
/// primeira linha, ou sem histórico, vale o salário-base inicial do cadastro
/// (`inicial`): um reajuste datado depois não alcança um mês de antes. Linhas sem
/// data ou com salário zero não contam. Sem `ate` (data inválida), a mais recente.
Moeda SalarioBaseNaData(const std::vector<LinhaHistoricoSalario> &historico, Moeda inicial, const QDate &ate);

} // namespace folha::calculo
