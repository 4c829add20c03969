// O diálogo "Impressão de Termo de Abertura/Encerramento": a empresa atual (trocada
// pelo seletor de empresas), o período, o livro, o modelo (o padrão do livro), o
// número de ordem, a última folha, onde o livro é registrado e o termo. "&Imprimir"
// entrega o pedido a quem abriu; o diálogo guarda o que foi digitado enquanto aberto.
#pragma once

#include "fiscal/relatorios/termos.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace fiscal::relatorios::janelas {

struct ServicosTermos {
    /// O seletor de empresas: o código e a razão social escolhidos, ou nada.
    std::function<std::optional<std::pair<QString, QString>>(QWidget *)> escolherEmpresa;
    /// Imprime o termo do pedido para a empresa de código dado.
    std::function<void(const QString &codigoEmpresa, const PedidoTermo &)> imprimir;
};

class TImprimeLivros : public QDialog {
    Q_OBJECT
public:
    /// O período começa no ano `exercicio` inteiro (0: o ano corrente).
    TImprimeLivros(QWidget *dono, const QString &codigo, const QString &razaoSocial, ServicosTermos servicos,
                   int exercicio = 0);

    PedidoTermo pedido() const;
    QString codigoEmpresa() const;

    QComboBox *Tipo() const { return m_tipo; }
    QLineEdit *Modelo() const { return m_modelo; }
    QLineEdit *NumeroOrdem() const { return m_ordem; }
    QLineEdit *VezavFinal() const { return m_vezav; }
    QLineEdit *RegistradoEm() const { return m_registro; }
    QDateEdit *DataInicial() const { return m_inicio; }
    QDateEdit *DataFinal() const { return m_fim; }
    QRadioButton *Abertura() const { return m_abertura; }
    QRadioButton *Encerramento() const { return m_encerramento; }
    QPushButton *ButtonImprimir() const { return m_imprimir; }
    QPushButton *ButtonFechar() const { return m_fechar; }
    QPushButton *ButtonEmpresa() const { return m_botaoEmpresa; }
    QLabel *RotuloCodigo() const { return m_rotuloCodigo; }
    QLabel *RotuloRazaoSocial() const { return m_rotuloRazao; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void escolherEmpresa();

    ServicosTermos m_servicos;
    QLabel *m_rotuloCodigo = nullptr;
    QLabel *m_rotuloRazao = nullptr;
    QLineEdit *m_codigo = nullptr;
    QLineEdit *m_razao = nullptr;
    QPushButton *m_botaoEmpresa = nullptr;
    QDateEdit *m_inicio = nullptr;
    QDateEdit *m_fim = nullptr;
    QComboBox *m_tipo = nullptr;
    QLineEdit *m_modelo = nullptr;
    QLineEdit *m_ordem = nullptr;
    QLineEdit *m_vezav = nullptr;
    QLineEdit *m_registro = nullptr;
    QRadioButton *m_abertura = nullptr;
    QRadioButton *m_encerramento = nullptr;
    QPushButton *m_imprimir = nullptr;
    QPushButton *m_fechar = nullptr;
};

} // namespace fiscal::relatorios::janelas
