// "Impressão do LMC": a empresa, a folha inicial, o mês e o combustível do livro.
// "&OK" fecha o diálogo aceito com os parâmetros; quem o abriu imprime.
#pragma once

#include "fiscal/combustiveis/livrolmc.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace fiscal::combustiveis::janelas {

/// Um item escolhido: código e descrição.
struct ItemEscolhido {
    QString codigo, descricao;
};

class TApuraDadosLMC : public QDialog {
    Q_OBJECT
public:
    struct Opcoes {
        QString codigoEmpresa, razaoSocial;
        ItemEscolhido item;  ///< o combustível atual
        int exercicio = 0;
        /// O seletor de empresas (código e razão social da escolhida); vazio esconde o botão.
        std::function<std::optional<ItemEscolhido>()> escolherEmpresa;
        /// O combustível atual da empresa escolhida pelo seletor.
        std::function<ItemEscolhido()> itemDaEmpresa;
        /// A pesquisa de itens.
        std::function<std::optional<ItemEscolhido>()> escolherItem;
    };

    TApuraDadosLMC(QWidget *parent, Opcoes opcoes);

    ParametrosLMC parametros() const;
    QString codigoEmpresa() const;

    QSpinBox *SpinVezav() const { return m_vezav; }
    QSpinBox *SpinMes() const { return m_mes; }
    QLineEdit *EdtCodgItem() const { return m_codigo; }
    QPushButton *BitBtnOK() const { return m_ok; }
    QPushButton *BitBtnCancelar() const { return m_cancelar; }

    /// "&OK": sem combustível escolhido avisa e fica; senão fecha aceito.
    void BitBtnOKClick();
    void SpdBttnPesquisaItemClick();
    void SpeedButtonPesquisaEmpresaClick();

private:
    Opcoes m_opcoes;
    QLineEdit *m_empresa = nullptr;
    QLineEdit *m_razao = nullptr;
    QSpinBox *m_vezav = nullptr;
    QSpinBox *m_mes = nullptr;
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_descricao = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancelar = nullptr;
};

} // namespace fiscal::combustiveis::janelas
