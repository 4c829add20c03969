// A janela "Contas da parte B do Lalur": a Ufir anterior e a atual, o mês de
// referência, a contrapartida e a data; "&Contabilizar" lança a correção monetária
// das contas da parte B marcadas para correção.
#pragma once

#include "fiscal/lalur/parteb.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace platform::ui {
class ExitChecks;
}

namespace fiscal::lalur::janelas {

struct ServicosCorrecaoParteB {
    int exercicio = 0;
    int ufirAnterior = 0, ufirAtual = 0;
    QString mesReferencia;
    /// A conta está entre as analíticas do plano.
    std::function<bool(const QString &conta)> contaExiste;
    /// A pesquisa do plano de contas (F2); nada quando cancelada.
    std::function<std::optional<QString>(QWidget *dono)> pesquisarConta;
    /// Guarda as Ufir e o mês de referência nas preferências.
    std::function<platform::Status(const PedidoCorrecao &p)> gravarPreferencias;
    /// Apura os saldos até a data e lança a correção.
    std::function<platform::Status(const PedidoCorrecao &p)> contabilizar;
};

class TCorrigeParteB : public QDialog {
    Q_OBJECT
public:
    TCorrigeParteB(QWidget *dono, ServicosCorrecaoParteB servicos);

    /// "&Contabilizar".
    platform::Status ButtonContabilizarClick();
    /// "&Fechar": guarda as preferências e fecha.
    platform::Status ButtonOKClick();
    PedidoCorrecao pedido() const;

    QLineEdit *ufirAnterior() const { return m_ufirAnterior; }
    QLineEdit *ufirAtual() const { return m_ufirAtual; }
    QLineEdit *mesReferencia() const { return m_mesReferencia; }
    QLineEdit *contraPartida() const { return m_contraPartida; }
    QLineEdit *dataLancamento() const { return m_data; }
    QPushButton *botaoContabilizar() const { return m_contabilizar; }
    QPushButton *botaoFechar() const { return m_fechar; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void pesquisar();

    ServicosCorrecaoParteB m_servicos;
    QLineEdit *m_ufirAnterior = nullptr, *m_ufirAtual = nullptr, *m_mesReferencia = nullptr;
    QLineEdit *m_contraPartida = nullptr, *m_data = nullptr;
    QPushButton *m_contabilizar = nullptr, *m_fechar = nullptr;
    platform::ui::ExitChecks *m_saidas = nullptr;
};

} // namespace fiscal::lalur::janelas
