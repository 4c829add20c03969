// A janela do transporte do saldo final do exercício anterior para o saldo inicial do
// atual: as instruções, "&Transportar" e "&Fechar". O transporte em si (recalcular o
// ano anterior, perguntar e gravar) é de quem abre a janela.
#pragma once

#include "fiscal/balancos/planocontas.h"

#include <QDialog>

class QProgressBar;
class QPushButton;

namespace fiscal::balancos::janelas {

struct ServicosTransporte {
    /// Faz o transporte; o passo move a barra.
    std::function<Result<ResultadoTransporte>(const Continuar &continuar)> transportar;
    std::function<void(const QString &texto)> erro;
    std::function<void(const QString &texto)> informar;
    std::function<void(const QString &texto)> copiar;  ///< para a área de transferência
};

class TFrmTrnspSldoAnteriorContabil : public QDialog {
    Q_OBJECT
public:
    TFrmTrnspSldoAnteriorContabil(QWidget *dono, ServicosTransporte servicos);

    QPushButton *botaoTransportar() const { return m_transportar; }
    void transportar();

private:
    ServicosTransporte m_servicos;
    QPushButton *m_transportar = nullptr;
    QProgressBar *m_progresso = nullptr;
};

} // namespace fiscal::balancos::janelas
