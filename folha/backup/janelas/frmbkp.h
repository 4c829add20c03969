// A janela "Cópia de Segurança (Backup e Restore)" do programa da folha: as máscaras
// do backup (a pasta de dados e todas as empresas ou só a atual, com ou sem índices),
// o aviso depois da restauração, e o resto da janela comum aos dois programas
// (common/backup/copia/janelas). A janela principal da folha a abre pelo item "Cópia
// de segurança"; o trabalho fica em common/backup/copia e em folha/backup.
#pragma once

#include "common/backup/copia/janelas/janelacopia.h"

namespace folha::janelas {

/// O que a janela recebe do programa.
struct ContextoBackupFolha : common::backup::janelas::ContextoCopia {
    /// As empresas do backup geral; vazio: as pastas de empresa da pasta de dados.
    std::function<QStringList()> empresas;
};

class TFrmBkp : public common::backup::janelas::JanelaCopia {
    Q_OBJECT
public:
    explicit TFrmBkp(ContextoBackupFolha contexto, QWidget *parent = nullptr);
    ~TFrmBkp() override;

    /// Nenhum índice primário (".PX") veio na última restauração.
    bool SemIndicePrimario() const { return m_semIndicePrimario; }

protected:
    std::optional<QStringList> mascarasDoBackup() override;
    bool depoisDaRestauracao(const std::optional<QStringList> &restaurados) override;
    void arquivoRestaurado(const QString &nome) override;
    void antesDaRestauracao() override { m_semIndicePrimario = true; }

private:
    std::function<QStringList()> m_empresas;
    bool m_semIndicePrimario = true;
};

} // namespace folha::janelas
