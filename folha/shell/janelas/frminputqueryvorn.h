// A pergunta da competência ("Tela de Entrada de Dados"): o texto da pergunta, a
// resposta com a barra posta ao digitar o mês, "<<" e ">>" (e PageDown e PageUp)
// para a competência anterior e a seguinte, OK e Cancelar.
#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace folha::janelas {

class TFrmInputQueryVorn : public QDialog {
    Q_OBJECT
public:
    explicit TFrmInputQueryVorn(QWidget *parent = nullptr);

    /// Prepara a pergunta: título, texto, tipo ("Comp" mostra "<<" e ">>" e liga o
    /// auxílio de digitação) e o texto inicial da resposta.
    void preparar(const QString &titulo, const QString &pergunta, const QString &tipo, const QString &inicial);

    QLineEdit *EdtResposta() const { return m_resposta; }
    QPushButton *BttnAnterior() const { return m_anterior; }
    QPushButton *BttnProximo() const { return m_proximo; }
    QString resposta() const;

protected:
    void keyPressEvent(QKeyEvent *evento) override;

private:
    void passo(bool proximo);

    QLabel *m_pergunta = nullptr;
    QLineEdit *m_resposta = nullptr;
    QPushButton *m_anterior = nullptr;
    QPushButton *m_proximo = nullptr;
    bool m_competencia = false;
};

/// FazerPergunta: mostra a pergunta modal; OK devolve o texto digitado (a conferência
/// da competência fica com quem chama), Cancelar devolve nada.
std::optional<QString> FazerPergunta(TFrmInputQueryVorn &janela, const QString &titulo, const QString &pergunta,
                                     const QString &inicial);

} // namespace folha::janelas
