// A janela da contabilização automática de pagamentos: a lista das contas a baixar e,
// da conta atual, a data, o valor pago, o histórico e a contrapartida. O que se digita
// fica gravado no plano ao trocar de conta; "&Contabilização" gera os lotes.
#pragma once

#include "fiscal/balancos/contabilizacaoautomatica.h"
#include "fiscal/balancos/razao.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace fiscal::balancos::janelas {

struct ServicosContabAutom {
    std::function<Result<std::vector<ContaAutomatica>>()> listar;
    std::function<Status(const ContaAutomatica &)> gravar;
    std::function<Status(const ContaAutomatica &)> naoBaixar;
    /// A descrição de uma conta analítica do plano; vazia quando não há.
    std::function<QString(const QString &codigo)> descricaoConta;
    /// As cinco linhas de um histórico padrão; nulo quando o código não existe.
    std::function<std::optional<std::array<QString, 5>>(const QString &codigo)> historicoPadrao;
    std::function<Status(const Continuar &continuar)> contabilizar;
    /// Os movimentos do razão de uma conta (a visão do razão da conta).
    std::function<Result<std::vector<MovimentoRazao>>(const QString &codigo)> razaoDaConta;
    std::function<void(const QString &texto)> erro;
    /// As pesquisas do F2: uma conta analítica do plano e um histórico padrão (o código).
    std::function<std::optional<QString>(QWidget *dono)> pesquisarConta;
    std::function<std::optional<QString>(QWidget *dono)> pesquisarHistorico;
    /// "&Calculadora" (F9).
    std::function<void()> calculadora;
};

class TContabAutom : public QDialog {
    Q_OBJECT
public:
    TContabAutom(QWidget *dono, const QString &titulo, ServicosContabAutom servicos);

    QTableWidget *grade() const { return m_grade; }
    QLineEdit *campoData() const { return m_data; }
    QLineEdit *campoValor() const { return m_valor; }
    QLineEdit *campoHistorico() const { return m_codHist; }
    QLineEdit *campoContrapartida() const { return m_contra; }
    QLabel *descricaoContrapartida() const { return m_descrContra; }
    /// Linha 0 a 4 do histórico.
    QLineEdit *linhaHistorico(int i) const { return m_historicos.at(static_cast<size_t>(i)); }

    void contabilizar();
    void proxima();
    void anterior();
    void naoBaixar();
    void verRazao();
    /// "Pesquisar no Campo Atual" (F2): no código do histórico ou na contrapartida.
    void pesquisarNoCampoAtual();
    /// Relê a lista do plano.
    void recarregar();
    /// "&Fechar", Esc: grava a conta atual e fecha.
    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void mostrarConta(int linha);
    /// Passa o que está na tela para a conta da linha e grava; falso quando falhou.
    bool guardarConta();
    void aoSairDoHistorico();
    void atualizarContrapartida();
    /// Uma linha do histórico com "*" fica com o foco e o primeiro "*" marcado.
    bool prenderNoAsterisco(QLineEdit *linha);

    ServicosContabAutom m_servicos;
    std::vector<ContaAutomatica> m_contas;
    int m_atual = -1;
    QTableWidget *m_grade = nullptr;
    QLineEdit *m_data = nullptr, *m_valor = nullptr, *m_codHist = nullptr, *m_contra = nullptr;
    std::array<QLineEdit *, 5> m_historicos{};
    QLabel *m_diaSemana = nullptr, *m_descrContra = nullptr, *m_legenda = nullptr;
    QProgressBar *m_progresso = nullptr;
    QPushButton *m_fechar = nullptr;
    bool m_prendendo = false;
};

} // namespace fiscal::balancos::janelas
