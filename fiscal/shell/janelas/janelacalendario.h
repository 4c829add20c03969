// A janela "Calendário": mês e ano mudados só pelas setas, o botão "Hoje" e o
// calendário do mês. Cada mudança da data grava DataCalendario no estado do
// programa; fechar não desfaz nada.
#pragma once

#include <QDateTime>
#include <QDialog>

class QCalendarWidget;
class QSpinBox;

namespace fiscal::janelas {

class TCalendario : public QDialog {
    Q_OBJECT
public:
    /// `dataCalendario` é a variável do programa que a janela lê ao abrir e grava a cada mudança.
    TCalendario(QWidget *parent, QDateTime &dataCalendario);

    QCalendarWidget *calendario() const { return m_calendario; }
    QSpinBox *mes() const { return m_mes; }
    QSpinBox *ano() const { return m_ano; }
    /// "Hoje": a data de hoje.
    void SpeedButton1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void aoMudarData();
    void irPara(int ano, int mes);

    QDateTime &m_data;
    QCalendarWidget *m_calendario;
    QSpinBox *m_mes;
    QSpinBox *m_ano;
    bool m_sincronizando = false;
};

} // namespace fiscal::janelas
