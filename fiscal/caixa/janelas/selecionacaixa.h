// Os diálogos de impressão do livro caixa: "Livro Caixa" (sem histórico padrão: o
// complemento e o saldo de cada linha) e "Livro Caixa com Histórico Padrão" (o
// analítico do modelo oficial, o analítico de uma conta e o sintético por histórico
// ou por conta). Os diálogos só recolhem o pedido; quem os abre lê o livro e mostra
// as folhas.
#pragma once

#include "fiscal/caixa/impressaocaixa.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <utility>
#include <variant>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace fiscal::janelas {

/// Imprime o pedido; o erro volta para ser mostrado.
using ImpressaoCaixa = std::function<platform::Status(const caixa::PedidoLivroCaixa &pedido)>;
/// Troca a empresa atual: o código e a razão social escolhidos, ou nada.
using EscolhaEmpresaCaixa = std::function<std::optional<std::pair<QString, QString>>()>;

class TSelecionaCaixa : public QDialog {
    Q_OBJECT
public:
    /// `comHistorico`: o diálogo "Livro Caixa com Histórico Padrão"; `escolherEmpresa`
    /// só nele (o botão de pesquisa da empresa).
    TSelecionaCaixa(QWidget *parent, bool comHistorico, const QString &exercicio, const QString &codigo,
                    const QString &razaoSocial, ImpressaoCaixa imprimir, EscolhaEmpresaCaixa escolherEmpresa = {});

    QLineEdit *EdtDataInicial() const { return m_inicial; }
    QLineEdit *EdtDataFinal() const { return m_final; }
    QSpinBox *EdtFolhaInicial() const { return m_folha; }
    QRadioButton *RbAnalitico() const { return m_analitico; }
    QRadioButton *RbSintetico() const { return m_sintetico; }
    QRadioButton *RbPorConta() const { return m_porConta; }
    QRadioButton *RbCodigoConta() const { return m_codigoConta; }
    QLineEdit *EdtConta() const { return m_conta; }
    QCheckBox *CbImprimirConta() const { return m_imprimirConta; }
    QGroupBox *GrupoCodigo() const { return m_grupoCodigo; }
    QGroupBox *GrupoConta() const { return m_grupoConta; }

    /// O pedido da tela, ou a mensagem que o recusa.
    std::variant<caixa::PedidoLivroCaixa, QString> Pedido() const;
    /// "&OK" / "&Imprimir".
    void ImprimirClick();

private:
    void opcaoMudou();

    bool m_comHistorico;
    ImpressaoCaixa m_imprimir;
    EscolhaEmpresaCaixa m_escolherEmpresa;
    QLineEdit *m_inicial, *m_final, *m_conta = nullptr;
    QSpinBox *m_folha;
    QRadioButton *m_analitico = nullptr, *m_sintetico = nullptr, *m_porConta = nullptr;
    QRadioButton *m_codigoHistorico = nullptr, *m_codigoConta = nullptr;
    QCheckBox *m_imprimirConta = nullptr;
    QGroupBox *m_grupoCodigo = nullptr, *m_grupoConta = nullptr;
    QLabel *m_codigo, *m_razao;
};

} // namespace fiscal::janelas
