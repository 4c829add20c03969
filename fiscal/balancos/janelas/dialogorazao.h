// A janela do livro razão nos dois modelos ("Livro Razão / Livro Caixa" e "Impressão do
// Razão (2o. modelo)"): a folha inicial, o período, a faixa de contas e o centro de
// custo; no primeiro, o formato do livro caixa e os históricos; no segundo, a cópia
// para a planilha. As datas são lembradas na configuração ("DadosImpressao").
#pragma once

#include "fiscal/balancos/razao.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace fiscal::balancos::janelas {

struct ServicosRazao {
    int exercicio = 0;
    QString codigoEmpresa, razaoSocial;
    std::function<QString(const QString &chave, const QString &padrao)> lerConfiguracao;
    std::function<void(const QString &chave, const QString &valor)> gravarConfiguracao;
    /// As pesquisas do F2: uma conta do plano e um centro de custo.
    std::function<std::optional<QString>(QWidget *dono)> pesquisarConta;
    std::function<std::optional<QString>(QWidget *dono)> pesquisarCentroCusto;
    /// Imprime o razão pedido; `planilha` só no segundo modelo.
    std::function<platform::Status(const PedidoRazao &pedido, bool planilha)> imprimir;
    /// Mostra uma mensagem de informação.
    std::function<void(const QString &texto)> informar;
};

class DialogoRazao : public QDialog {
    Q_OBJECT
public:
    /// `segundoModelo`: a janela do razão de uma linha por lançamento.
    DialogoRazao(QWidget *dono, bool segundoModelo, ServicosRazao servicos);

    /// O pedido como está na tela (datas não conferidas: nulas quando não são datas).
    PedidoRazao pedido() const;
    /// "&Imprimir": confere as datas e imprime; o primeiro modelo fecha depois.
    void imprimir();

    QLineEdit *dataInicial() const { return m_dataInicial; }
    QLineEdit *dataFinal() const { return m_dataFinal; }
    QLineEdit *contaInicial() const { return m_contaInicial; }
    QLineEdit *contaFinal() const { return m_contaFinal; }
    QLineEdit *centroCusto() const { return m_centro; }
    QSpinBox *folhaInicial() const { return m_folha; }
    QCheckBox *formatoCaixa() const { return m_caixa; }
    QCheckBox *historicos() const { return m_historicos; }
    QCheckBox *planilha() const { return m_planilha; }

protected:
    void done(int resultado) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool m_segundo;
    ServicosRazao m_servicos;
    QSpinBox *m_folha = nullptr;
    QLineEdit *m_dataInicial = nullptr, *m_dataFinal = nullptr, *m_contaInicial = nullptr, *m_contaFinal = nullptr,
              *m_centro = nullptr;
    QCheckBox *m_caixa = nullptr, *m_historicos = nullptr, *m_planilha = nullptr;
};

} // namespace fiscal::balancos::janelas
