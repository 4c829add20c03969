// O diálogo do exercício atual: um campo numérico de 1990 a 2100 e o botão
// "&Fechar". Não há Cancelar: fechar de qualquer jeito aplica o ano mostrado.
#pragma once

#include <QDialog>

class QSpinBox;

namespace fiscal::janelas {

class TFormExercicioAtual : public QDialog {
    Q_OBJECT
public:
    TFormExercicioAtual(QWidget *parent, int exercicio);

    /// O ano mostrado, que a janela principal aplica ao fechar.
    int exercicio() const;
    QSpinBox *campo() const { return m_spin; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QSpinBox *m_spin;
};

} // namespace fiscal::janelas
