// "Resultado do Exercício": a data do encerramento, a conta de resultado, o código
// do histórico e o LALUR. A janela recolhe o pedido, põe o foco no campo recusado e
// mostra o resultado; quem a abre encerra as contas.
#pragma once

#include "fiscal/integracaocontabil/encerramento.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace fiscal::integracaocontabil::janelas {

struct ServicosApuracaoResultado {
    std::function<Result<ResultadoEncerramento>(const PedidoEncerramento &pedido)> encerrar;
    /// F2: a conta escolhida no plano, o histórico escolhido no cadastro.
    std::function<std::optional<QString>(QWidget *dono)> pesquisarConta, pesquisarHistorico;
};

class TApuracaoResultadoExercicio : public QDialog {
    Q_OBJECT
public:
    TApuracaoResultadoExercicio(QWidget *parent, const QString &data, ServicosApuracaoResultado servicos);

    QLineEdit *EditData() const { return m_data; }
    QLineEdit *EditConta() const { return m_conta; }
    QLineEdit *EditCodHist() const { return m_codHist; }
    QCheckBox *Lalur() const { return m_lalur; }

    /// "&Contabilizar".
    void ButtonContabilizarClick();

private:
    void pesquisar();

    ServicosApuracaoResultado m_servicos;
    QLineEdit *m_data, *m_conta, *m_codHist;
    QCheckBox *m_lalur;
    QProgressBar *m_progresso;
    QPushButton *m_contabilizar, *m_fechar;
};

} // namespace fiscal::integracaocontabil::janelas
