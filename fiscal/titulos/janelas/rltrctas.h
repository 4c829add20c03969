// "Contas a Receber: Listagem de títulos" e "Contas a Pagar: Listagem de títulos":
// os títulos em aberto (pelo vencimento) ou pagos (pelo pagamento) de um período, na
// ordem escolhida. A janela recolhe o pedido; quem a abre imprime.
#pragma once

#include "fiscal/titulos/titulos.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace fiscal::janelas {

class TFrmRltrCtas : public QDialog {
    Q_OBJECT
public:
    using Impressao = std::function<platform::Status(const titulos::PedidoListagemTitulos &pedido)>;
    TFrmRltrCtas(QWidget *parent, titulos::LadoTitulos lado, const QString &codigo, const QString &razaoSocial,
                 Impressao imprimir, std::function<std::optional<std::pair<QString, QString>>()> escolherEmpresa = {});

    QLineEdit *EdtDataInicial() const { return m_inicial; }
    QLineEdit *EdtDataFinal() const { return m_final; }
    QRadioButton *RbPagos() const { return m_pagos; }
    QRadioButton *RbPagamento() const { return m_pagamento; }
    void ImprimirClick();

private:
    titulos::LadoTitulos m_lado;
    Impressao m_imprimir;
    QLineEdit *m_inicial, *m_final;
    QRadioButton *m_pagos, *m_pagamento;
    QLabel *m_codigo, *m_razao;
};

} // namespace fiscal::janelas
