// A gravação tudo ou nada de lotes e linhas do diário: uma transação no arquivo dos
// lotes e outra no das linhas, confirmadas juntas. Sem confirmação, nada do que foi
// gravado pelos conjuntos do módulo de dados fica, e os conjuntos são relidos.
#pragma once

#include "fiscal/dados/tdm2.h"

#include <memory>

namespace platform::db {
class Transaction;
}

namespace fiscal::contabil {

class GravacaoDiario {
public:
    /// Começa as duas transações sobre os arquivos de `dm2.LotD` e `dm2.Diario`.
    explicit GravacaoDiario(dados::TDM2 &dm2);
    ~GravacaoDiario();
    GravacaoDiario(const GravacaoDiario &) = delete;
    GravacaoDiario &operator=(const GravacaoDiario &) = delete;

    /// Falha ao começar (outra estação gravando além do tempo de espera).
    const platform::Status &status() const { return m_status; }
    /// Confirma as linhas e depois os lotes.
    platform::Status confirmar();

private:
    dados::TDM2 &m_dm2;
    platform::Status m_status;
    std::unique_ptr<platform::db::Transaction> m_lotes, m_linhas;
    bool m_confirmada = false;
};

} // namespace fiscal::contabil
