// A gravação tudo ou nada de lotes e linhas do diário: uma transação sobre os dois
// arquivos (o dos lotes e o das linhas), confirmada junta. Sem confirmação, nada do
// que foi gravado pelos conjuntos do módulo de dados fica, e os conjuntos são
// relidos. Se o programa para entre a confirmação de um arquivo e a do outro, a
// próxima abertura desfaz a metade gravada e avisa o usuário.
#pragma once

#include "common/interacao/interacao.h"
#include "fiscal/dados/tdm2.h"

#include <QStringList>

#include <functional>

#include <memory>

namespace platform::db {
class TransactionGroup;
}

namespace fiscal::contabil {

class GravacaoDiario {
public:
    /// Começa a transação sobre os arquivos de `dm2.LotD` e `dm2.Diario`.
    explicit GravacaoDiario(dados::TDM2 &dm2);
    ~GravacaoDiario();
    GravacaoDiario(const GravacaoDiario &) = delete;
    GravacaoDiario &operator=(const GravacaoDiario &) = delete;

    /// Falha ao começar (outra estação gravando além do tempo de espera).
    const platform::Status &status() const { return m_status; }
    /// Confirma os dois arquivos: todos ou nenhum.
    platform::Status confirmar();

private:
    dados::TDM2 &m_dm2;
    platform::Status m_status;
    std::unique_ptr<platform::db::TransactionGroup> m_grupo;
    bool m_confirmada = false;
};

/// Apaga pelo conjunto das linhas (que soma o lote de novo a cada exclusão) as linhas
/// do lote atual que `apagar` escolhe; conta-as em `apagadas`.
platform::Status ApagarLinhasDoLote(dados::TDM2 &dm2, const std::function<bool(platform::db::Dataset &)> &apagar,
                                    int *apagadas = nullptr);

/// O fim das conferências que listam: sem linhas, `semLinhas`; senão as linhas vão
/// para a área de transferência e `copiadas` é mostrada.
void RelatarNaAreaDeTransferencia(common::Interacao &ui, const QStringList &linhas, const QString &semLinhas,
                                  const QString &copiadas);

} // namespace fiscal::contabil
