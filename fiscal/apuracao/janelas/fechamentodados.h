// A janela do fechamento mensal ("Totalização das notas fiscais"): a empresa, o mês,
// o lote das empresas seguintes, a escolha do Simples Paulista, o andamento e o
// cancelamento entre uma empresa e outra.
#pragma once

#include "fiscal/apuracao/fechamento.h"

#include <QDialog>
#include <QElapsedTimer>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace common {
class Interacao;
}

namespace fiscal::janelas {

/// O que a janela recebe de fora.
struct ServicosFechamento {
    apuracao::ConjuntosFechamento conjuntos;
    /// As pastas do exercício atual; o mês vem da janela.
    apuracao::ParametrosFechamento parametros;
    /// Escolhe outra empresa (o seletor de empresas); true quando escolheu.
    std::function<bool(QWidget *)> pesquisarEmpresa;
    /// O último mês fechado (configuração "Tabelas"/"UltmMes") e a gravação dele.
    std::function<QString()> lerUltimoMes;
    std::function<void(const QString &)> gravarUltimoMes;
};

class TFechamentoDados : public QDialog {
    Q_OBJECT
public:
    TFechamentoDados(QWidget *parent, ServicosFechamento servicos, common::Interacao &interacao);

    /// "&Iniciar": fecha a empresa atual ou o lote.
    platform::Status BitBtn1Click();
    /// "&Cancelar": pede para parar antes da próxima empresa.
    void BtnCancelarClick();

    QSpinBox *mes() const { return m_mes; }
    QCheckBox *subsequentes() const { return m_subsequentes; }
    QCheckBox *simplesPaulista() const { return m_simplesPaulista; }
    QLabel *rotuloTabela() const { return m_tabela; }
    QPushButton *botaoIniciar() const { return m_iniciar; }
    QPushButton *botaoCancelar() const { return m_cancelar; }

protected:
    void done(int resultado) override;

private:
    void mostrarEmpresa();

    ServicosFechamento m_servicos;
    common::Interacao &m_interacao;
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_razao = nullptr;
    QSpinBox *m_mes = nullptr;
    QCheckBox *m_subsequentes = nullptr;
    QCheckBox *m_simplesPaulista = nullptr;
    QLabel *m_tabela = nullptr;
    QPushButton *m_iniciar = nullptr;
    QPushButton *m_cancelar = nullptr;
    QPushButton *m_fechar = nullptr;
    QProgressBar *m_andamento = nullptr;
    bool m_cancelado = false;
    bool m_rodando = false;
    // Quando o andamento foi pintado por último: a barra se repinta na hora a cada
    // valor, e uma empresa passa por umas trinta posições em poucos milissegundos.
    QElapsedTimer m_pintura;
};

} // namespace fiscal::janelas
