// As pesquisas (F2) das janelas de lançamento e da conta: contas analíticas, códigos
// de contabilização, históricos padrões e centros de custo. Cada uma devolve o que
// foi escolhido, ou nada quando cancelada, e deixa o conjunto com o filtro de antes.
#pragma once

#include "fiscal/contabil/lancamentos.h"

#include <optional>

class QWidget;

namespace fiscal::janelas {

/// A conta escolhida no plano (`dm2.PesqPlanCont`); com `soAnaliticas`, só as de grau 5 servem.
std::optional<contabil::ContaPlano> PesquisarContaPlano(QWidget *dono, dados::TDM2 &dm2, bool soAnaliticas);
/// O código de contabilização escolhido (`dm2.HCCA`).
std::optional<QString> PesquisarCodigoCCA(QWidget *dono, dados::TDM2 &dm2);
/// O histórico escolhido: `dm2.HistCont` fica na linha dele.
bool PesquisarHistoricoPadrao(QWidget *dono, dados::TDM2 &dm2);
/// O centro de custo escolhido (`dm2.CentCust`).
std::optional<QString> PesquisarCentroCusto(QWidget *dono, dados::TDM2 &dm2);

} // namespace fiscal::janelas
