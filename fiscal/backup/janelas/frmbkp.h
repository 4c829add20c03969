// A janela "Cópia de Segurança (Backup e Restore)" do programa fiscal: as máscaras
// do backup (todas as empresas ou a atual, com ou sem índices, ou uma lista feita à
// mão), a reindexação depois da restauração, e o resto da janela comum aos dois
// programas (common/backup/copia/janelas). O trabalho fica em common/backup/copia e
// em fiscal/backup.
#pragma once

#include "common/backup/copia/janelas/janelacopia.h"

namespace fiscal::janelas {

/// O que a janela recebe do programa.
struct ContextoBackupFiscal : common::backup::janelas::ContextoCopia {
    QString pastaExercicio;  ///< desta máquina; vazia antes da escolha do exercício
};

class TFrmBkp : public common::backup::janelas::JanelaCopia {
    Q_OBJECT
public:
    explicit TFrmBkp(ContextoBackupFiscal contexto, QWidget *parent = nullptr);
    ~TFrmBkp() override;

    QCheckBox *CkBxRndxRstr() const { return m_rndxRstr; }
    QCheckBox *CkBxArquivosEspecificos() const { return m_especificos; }
    QPushButton *BttnAdicionarPath() const { return m_adicionarPath; }
    QPushButton *BttnLimparTudo() const { return m_limparTudo; }

public slots:
    void BttnAdicionarPathClick();

protected:
    std::optional<QStringList> mascarasDoBackup() override;
    bool depoisDaRestauracao(const std::optional<QStringList> &restaurados) override;

private:
    QString m_pastaExercicio;
    QCheckBox *m_rndxRstr, *m_especificos;
    QPushButton *m_adicionarPath, *m_limparTudo;
};

} // namespace fiscal::janelas
