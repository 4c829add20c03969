// A apuração dos saldos que as ferramentas do plano de contas pedem: os saldos da
// empresa atual numa data, calculados pelo fechamento dos balanços e gravados nas
// colunas do plano (débitos, créditos, saldo atual e o saldo inicial das sintéticas),
// que essas ferramentas leem.
#pragma once

namespace fiscal::integracao {

class ModulosFiscais;

/// Liga o gancho de apuração dos saldos da contabilidade ao fechamento dos balanços.
void LigarSaldosContabeis(ModulosFiscais &dados);

} // namespace fiscal::integracao
