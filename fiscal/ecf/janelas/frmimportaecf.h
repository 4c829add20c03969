// A janela "Importar Lançamentos arquivo ECF": escolhe o arquivo do emissor, confere
// o período contra as reduções já lançadas, e importa as reduções Z (E12) e seus
// totalizadores (E13) encadeando o COO e o grande total. O trabalho fica em
// fiscal/ecf/importacaoecf.h.
#pragma once

#include "common/interacao/interacao.h"
#include "platform/db/dataset.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace fiscal::janelas {

class TFrmImportaECF : public QDialog {
    Q_OBJECT
public:
    /// `ecfm` e `ecfa`: as tabelas da empresa atual, abertas.
    TFrmImportaECF(platform::db::Dataset &ecfm, platform::db::Dataset &ecfa, const QString &empresa,
                   common::Interacao &ui, QWidget *parent = nullptr);

    QLineEdit *EdtPath() const { return m_caminho; }
    QGroupBox *GrpBxArquivo() const { return m_grupo; }
    QLineEdit *EdtNumrMaqn() const { return m_maquina; }
    QComboBox *CmbBxTrib() const { return m_trib; }
    QLineEdit *EdtUltmCOO() const { return m_ultimoCoo; }
    QLineEdit *EdtUltmVlrGT() const { return m_grandeTotal; }
    QPushButton *BttnImportar() const { return m_importar; }

public slots:
    void BttnProcurarClick();
    void BttnImportarClick();

private:
    void limparArquivo();

    platform::db::Dataset &m_ecfm, &m_ecfa;
    common::Interacao &m_ui;
    QLineEdit *m_caminho, *m_maquina, *m_ultimoCoo, *m_grandeTotal;
    QGroupBox *m_grupo;
    QComboBox *m_trib;
    QPushButton *m_procurar, *m_importar, *m_fechar;
};

/// Valor no formato "0.00" com vírgula decimal e sem separador de milhar: "1200,00".
QString ValorSemMilhar(platform::text::Currency valor);

} // namespace fiscal::janelas
