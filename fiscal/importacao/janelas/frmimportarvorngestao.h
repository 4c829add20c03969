// A janela "Importação do Vorn Gestão": escolhe o que importar (entradas, saídas,
// ECF), o arquivo VERereda.001, e mostra o andamento. O trabalho fica em
// fiscal/importacao/importacaogestao.h.
#pragma once

#include "common/interacao/interacao.h"
#include "fiscal/importacao/importacaogestao.h"

#include <QDialog>

class QCheckBox;
class QProgressBar;
class QPushButton;

namespace fiscal::janelas {

class TFrmImportarVornGestao : public QDialog {
    Q_OBJECT
public:
    /// `destinos`: as tabelas da empresa atual, abertas; `ui` fala com o usuário.
    TFrmImportarVornGestao(importacao::DestinosGestao destinos, common::Interacao &ui, QWidget *parent = nullptr);

    QCheckBox *CkBxEntradas() const { return m_entradas; }
    QCheckBox *CkBxSaidas() const { return m_saidas; }
    QCheckBox *CkBxECF() const { return m_ecf; }
    QPushButton *BttnImpt() const { return m_importar; }
    QProgressBar *ProgressBar1() const { return m_barra; }

public slots:
    void BttnImptClick();

private:
    importacao::DestinosGestao m_destinos;
    common::Interacao &m_ui;
    QCheckBox *m_entradas, *m_saidas, *m_ecf;
    QPushButton *m_importar;
    QProgressBar *m_barra;
};

} // namespace fiscal::janelas
