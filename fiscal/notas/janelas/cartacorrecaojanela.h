// A carta de correção preenchida na tela que reproduz a página: o destinatário, o
// local e a data, as notas de referência, as irregularidades marcadas com "X" e as
// retificações. "&Imprimir" mostra a carta impressa; nada é gravado e os campos
// ficam para outra carta.
#pragma once

#include "fiscal/notas/cartacorrecao.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

namespace platform::ui {
class ExitChecks;
}

namespace fiscal::notas::janelas {

class TFCarCorrDad : public QDialog {
    Q_OBJECT
public:
    struct Opcoes {
        QString codigoEmpresa, razaoSocial;
        /// Os dados da empresa do cabeçalho, lidos na hora de imprimir.
        std::function<EmpresaCarta()> empresa;
        /// O seletor de empresas: código e razão social da escolhida, ou nada.
        std::function<std::optional<std::pair<QString, QString>>()> escolherEmpresa;
        /// A visualização da carta impressa.
        std::function<void(platform::report::Document, QWidget *)> mostrar;
    };

    TFCarCorrDad(QWidget *parent, Opcoes opcoes);

    /// O campo de nome `nome` ("Edit1", "Edit99", "Comp1"...).
    QLineEdit *campo(const QString &nome) const { return m_campos.value(nome); }
    QPushButton *BttnImprimir() const { return m_imprimir; }
    QPushButton *BttnCancelar() const { return m_cancelar; }
    QLineEdit *EdtCodigo() const { return m_codigo; }

    /// O que foi preenchido.
    CartaCorrecao carta() const;
    void ImprimirClick();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    QLineEdit *novoCampo(const QString &nome, QWidget *dono, int largura = 0);

    Opcoes m_opcoes;
    QHash<QString, QLineEdit *> m_campos;
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_razao = nullptr;
    QPushButton *m_imprimir = nullptr;
    QPushButton *m_cancelar = nullptr;
    platform::ui::ExitChecks *m_verificacoes = nullptr;
};

} // namespace fiscal::notas::janelas
