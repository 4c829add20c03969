// A janela "Razão" do diário: as linhas de uma conta direto do diário, com os totais
// de débito e crédito, e a exclusão da linha atual depois da confirmação, pelo
// conjunto do diário (o lote soma os seus totais de novo).
#pragma once

#include "fiscal/balancos/razaoporconta.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace fiscal::balancos::janelas {

struct ServicosRazaoPorConta {
    std::function<platform::Result<std::vector<LinhaRazaoConta>>(const QString &conta)> linhas;
    /// A descrição da conta no plano; vazia quando a conta não existe.
    std::function<QString(const QString &conta)> descricaoConta;
    std::function<std::optional<QString>(QWidget *dono)> pesquisarConta;
    std::function<bool(const QString &pergunta)> confirmar;
    std::function<platform::Status(const LinhaRazaoConta &linha)> excluir;
    std::function<void(const QString &texto)> informar;
};

class TFrmVisualizarRazaoPorConta : public QDialog {
    Q_OBJECT
public:
    TFrmVisualizarRazaoPorConta(QWidget *dono, ServicosRazaoPorConta servicos);

    platform::Status Filtrar();
    /// "Apagar registro atual": pergunta e exclui a linha selecionada.
    platform::Status ApagarRegistroAtual();

    QLineEdit *conta() const { return m_conta; }
    QTableWidget *grade() const { return m_grade; }
    QLabel *totalDebitos() const { return m_debitos; }
    QLabel *totalCreditos() const { return m_creditos; }

private:
    void mostrar(const platform::Status &s);
    /// O código digitado na conta; vazio quando nenhum algarismo foi digitado.
    QString contaDigitada() const;

    ServicosRazaoPorConta m_servicos;
    std::vector<LinhaRazaoConta> m_linhas;
    QLineEdit *m_conta = nullptr;
    QTableWidget *m_grade = nullptr;
    QLabel *m_debitos = nullptr, *m_creditos = nullptr;
};

} // namespace fiscal::balancos::janelas
