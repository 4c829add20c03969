// A gravação de uma importação: uma transação no arquivo de cada conjunto de
// destino, confirmadas juntas no fim. Sem confirmar (uma falha no meio), tudo o que
// a importação gravou é desfeito e os conjuntos são relidos.
#pragma once

#include "platform/db/dataset.h"
#include "platform/db/transaction.h"
#include "platform/errors/result.h"

#include <functional>
#include <memory>
#include <vector>

namespace fiscal::ecf {

class GravacaoImportada {
public:
    explicit GravacaoImportada(std::vector<platform::db::Dataset *> destinos);
    ~GravacaoImportada();
    GravacaoImportada(const GravacaoImportada &) = delete;
    GravacaoImportada &operator=(const GravacaoImportada &) = delete;

    /// Abre as transações (espera outro gravador até o limite da sessão).
    platform::Status iniciar();
    /// Inclui uma linha em `destino`: append, `preencher`, post; cancela numa falha.
    platform::Status incluir(platform::db::Dataset &destino, const std::function<void()> &preencher);
    /// Confirma todas as transações.
    platform::Status confirmar();

private:
    std::vector<platform::db::Dataset *> m_destinos;
    std::vector<std::unique_ptr<platform::db::Transaction>> m_transacoes;
    bool m_confirmada = false;
};

} // namespace fiscal::ecf
