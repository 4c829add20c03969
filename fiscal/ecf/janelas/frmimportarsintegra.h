// A janela "Importar Lançamentos" do layout Sintegra: escolhe os livros, a opção de
// caixa e o tipo de tributação, pede o arquivo, confirma o informante quando o CNPJ
// não é o da empresa, e importa. O trabalho fica em fiscal/ecf/importacaosintegra.h.
#pragma once

#include "common/interacao/interacao.h"
#include "fiscal/ecf/importacaosintegra.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;

namespace fiscal::janelas {

/// A empresa atual, como a janela a mostra e confere.
struct EmpresaSintegra {
    QString codigo, razaoSocial, cnpj;
    int exercicio = 0;
};

class TFrmImportarLancamentosSintegra : public QDialog {
    Q_OBJECT
public:
    TFrmImportarLancamentosSintegra(ecf::DestinosSintegra destinos, EmpresaSintegra empresa, common::Interacao &ui,
                                    QWidget *parent = nullptr);

    QCheckBox *CkBxEntradas() const { return m_entradas; }
    QCheckBox *CkBxSaidas() const { return m_saidas; }
    QCheckBox *CkBxECF() const { return m_ecf; }
    QCheckBox *CkBxCaixaEntradas() const { return m_caixaEntradas; }
    QCheckBox *CkBxCaixaSaidas() const { return m_caixaSaidas; }
    QComboBox *CmbBxTipoTrib() const { return m_trib; }
    QPushButton *BttnImportar() const { return m_importar; }
    QProgressBar *ProgressBar1() const { return m_progresso; }

public slots:
    void BttnImportarClick();

private:
    ecf::DestinosSintegra m_destinos;
    EmpresaSintegra m_empresa;
    common::Interacao &m_ui;
    QCheckBox *m_entradas, *m_saidas, *m_ecf, *m_caixaEntradas, *m_caixaSaidas;
    QComboBox *m_trib;
    QPushButton *m_importar;
    QProgressBar *m_progresso;
};

} // namespace fiscal::janelas
