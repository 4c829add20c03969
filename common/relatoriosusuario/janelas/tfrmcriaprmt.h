// "Criação de parâmetro": monta o marcador de um parâmetro a cada mudança e o
// deixa na área de transferência, para ser colado num texto do relatório.
#pragma once

#include "common/relatoriosusuario/parametrorelatorio.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace comum::janelas {

class TFrmCriaPrmt : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCriaPrmt(QWidget *parent = nullptr);

    QString marcador() const { return m_marcador; }
    QRadioButton *botaoTipo(TipoCampoParametro tipo) const { return m_tipos[int(tipo)]; }
    QSpinBox *tamanho() const { return m_tamanho; }
    QSpinBox *decimais() const { return m_decimais; }
    QLineEdit *nome() const { return m_nome; }
    QCheckBox *obrigatorio() const { return m_obrigatorio; }

private:
    void RecalculaParametro();
    TipoCampoParametro tipoEscolhido() const;

    QRadioButton *m_tipos[6] = {};
    QSpinBox *m_tamanho = nullptr;
    QSpinBox *m_decimais = nullptr;
    QLineEdit *m_nome = nullptr;
    QCheckBox *m_obrigatorio = nullptr;
    QLabel *m_resultado = nullptr;
    QString m_marcador;
    bool m_recalculando = false;
};

} // namespace comum::janelas
