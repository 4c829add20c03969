// "Integrar Livro Diário x Livro Caixa (conta caixa)": o período e a conta caixa do
// plano de contas cujas linhas do diário vão para o caixa da empresa.
#pragma once

#include "fiscal/caixa/diarionocaixa.h"

#include <QDialog>

class QLineEdit;
class QProgressBar;

namespace fiscal::janelas {

class TFrmItgrDiarioCaixa : public QDialog {
    Q_OBJECT
public:
    using Integracao = std::function<caixa::Result<caixa::ResultadoDiarioCaixa>(
        const caixa::PedidoDiarioCaixa &pedido, const std::function<void(int, int)> &andamento)>;
    TFrmItgrDiarioCaixa(QWidget *parent, const QString &codigo, const QString &razaoSocial, Integracao integrar);

    QLineEdit *EdtDtInic() const { return m_inicial; }
    QLineEdit *EdtDtFinl() const { return m_final; }
    QLineEdit *EdtCtaCxa() const { return m_conta; }
    /// "&Integrar".
    void IntegrarClick();

private:
    Integracao m_integrar;
    QLineEdit *m_inicial, *m_final, *m_conta;
    QProgressBar *m_progresso;
};

} // namespace fiscal::janelas
