// A apuração dos saldos que as ferramentas do plano de contas pedem: os saldos da
// empresa atual numa data, calculados pelo fechamento dos balanços e gravados nas
// colunas do plano (débitos, créditos, saldo atual e o saldo inicial das sintéticas),
// que essas ferramentas leem.
#pragma once

#include "platform/errors/result.h"

#include <QString>

namespace platform::db {
class Session;
}

namespace fiscal::balancos {
struct SaldosPlano;
}

namespace fiscal::regras {
struct AmbienteRegras;
}

namespace fiscal::integracao {

class ModulosFiscais;

/// Grava os saldos apurados nas colunas de cada conta do plano `arquivo` da pasta
/// `pasta` (totais, saldo atual, valor a baixar e o saldo inicial das sintéticas),
/// numa transação. Cada conta gravada com saldo atual acima de zero e até R$ 0,01 dá,
/// depois da gravação, o aviso da camada de dados por `ambiente` (só informa).
platform::Status GravarSaldosNoPlano(platform::db::Session &sessao, const QString &pasta, const QString &arquivo,
                                     const balancos::SaldosPlano &saldos, const regras::AmbienteRegras &ambiente);

/// Os saldos de uma apuração da empresa atual gravados no seu plano do exercício: o
/// plano guarda os saldos da última apuração (a de um relatório também). O plano
/// aberto no módulo de dados é relido.
platform::Status GuardarSaldosDaEmpresa(ModulosFiscais &dados, const balancos::SaldosPlano &saldos);

/// Liga o gancho de apuração dos saldos da contabilidade ao fechamento dos balanços.
void LigarSaldosContabeis(ModulosFiscais &dados);

} // namespace fiscal::integracao
