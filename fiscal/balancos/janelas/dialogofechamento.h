// A janelinha do fechamento de balanço: "Apurando os valores ...", duas barras de
// progresso e "&Cancelar". Fica por cima das outras enquanto os saldos são apurados e
// some ao terminar; o botão faz a apuração parar com o cancelamento silencioso.
#pragma once

#include "fiscal/balancos/fechamentobalanco.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace fiscal::balancos::janelas {

class DialogoFechamento : public QDialog {
    Q_OBJECT
public:
    explicit DialogoFechamento(QWidget *dono);

    /// O passo da apuração: move a barra, deixa a janela responder e diz se segue.
    Continuar continuar();
    bool cancelado() const { return m_cancelado; }
    QPushButton *botaoCancelar() const { return m_cancelar; }
    /// A etapa em curso, como a janelinha a mostra.
    QString etapa() const;

private:
    QLabel *m_etapa = nullptr;
    QProgressBar *m_leitura = nullptr;
    QProgressBar *m_soma = nullptr;
    QPushButton *m_cancelar = nullptr;
    bool m_cancelado = false;
};

} // namespace fiscal::balancos::janelas
