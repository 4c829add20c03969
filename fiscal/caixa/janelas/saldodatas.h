// "Cálculo do Saldo de Caixa (Parcial)": o saldo anterior e as datas inicial e final
// do recálculo parcial do livro caixa.
#pragma once

#include "platform/plain/currency.h"

#include <QDate>
#include <QDialog>

#include <functional>

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace fiscal::janelas {

class TSaldoDatas : public QDialog {
    Q_OBJECT
public:
    /// `recalcular` recebe o saldo anterior e as datas depois da confirmação.
    using Recalculo = std::function<void(platform::text::Currency saldoAnterior, const QDate &inicial,
                                         const QDate &final)>;
    TSaldoDatas(QWidget *parent, const QDate &inicial, const QDate &final, const QString &saldoAnterior,
                Recalculo recalcular);

    QLineEdit *EdtSaldoAnterior() const { return m_saldo; }
    QDateEdit *EdtInicial() const { return m_inicial; }
    QDateEdit *EdtFinal() const { return m_final; }
    QPushButton *BttnRecalcular() const { return m_recalcular; }

    /// A conferência ao sair do "Saldo Anterior": vazio vira "0"; caracteres que não
    /// são algarismos nem a vírgula são avisados e o foco volta ao campo. False quando
    /// recusado.
    bool ConferirSaldoAnterior();
    /// "&Recalcular": confirma, recalcula e fecha.
    void RecalcularClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QLineEdit *m_saldo;
    QDateEdit *m_inicial, *m_final;
    QPushButton *m_recalcular;
    Recalculo m_recalculo;
};

} // namespace fiscal::janelas
