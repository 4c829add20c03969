// Apagar juntos os arquivos de tabela de uma empresa: arquivos não têm transação,
// então cada um é conferido e posto de lado antes de qualquer um ser apagado, e uma
// falha devolve os já postos de lado aos seus nomes.
#pragma once

#include "platform/errors/result.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace platform::db {
class MaintenanceGuard;
}

namespace common::tabelas {

/// Arquivos de tabela postos de lado (com outro nome), prontos para apagar. Enquanto
/// o objeto vive, nenhuma outra estação os abre; destruído sem apagar(), devolve
/// cada arquivo ao seu nome.
class ArquivosDeLado {
public:
    /// Confere cada arquivo (um arquivo de verdade, sem outra estação com ele aberto)
    /// e o põe de lado. Qualquer falha devolve os já postos de lado e nada muda.
    static platform::Result<std::unique_ptr<ArquivosDeLado>> por(const QStringList &caminhos);
    ~ArquivosDeLado();
    ArquivosDeLado(const ArquivosDeLado &) = delete;
    ArquivosDeLado &operator=(const ArquivosDeLado &) = delete;

    /// Apaga de vez os arquivos postos de lado.
    void apagar();

private:
    ArquivosDeLado() = default;
    QStringList m_deLado;
    std::vector<std::unique_ptr<platform::db::MaintenanceGuard>> m_travas;
    bool m_apagados = false;
};

/// Apaga os arquivos de tabela `caminhos` todos ou nenhum (ArquivosDeLado e apagar()).
platform::Status ApagarArquivosJuntos(const QStringList &caminhos);

} // namespace common::tabelas
