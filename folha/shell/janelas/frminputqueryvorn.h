// A pergunta da competência ("Tela de Entrada de Dados"): o texto da pergunta, a
// resposta com a barra posta ao digitar o mês, "<<" e ">>" para a competência anterior
// e a seguinte, OK e Cancelar; o menu do botão direito repete os dois botões
// ("Competência Anterior", PageDown; "Próxima Competência", PageUp), e a janela
// principal lhe acrescenta a calculadora (F9).
#pragma once

#include <QDialog>

#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace platform::ui {
class CompetenceEdit;
}

namespace folha::janelas {

class TFrmInputQueryVorn : public QDialog {
    Q_OBJECT
public:
    explicit TFrmInputQueryVorn(QWidget *parent = nullptr);

    /// Prepara a pergunta: título, texto, tipo ("Comp" mostra "<<" e ">>" e liga o
    /// auxílio de digitação) e o texto inicial da resposta.
    void preparar(const QString &titulo, const QString &pergunta, const QString &tipo, const QString &inicial);

    QLineEdit *EdtResposta() const { return m_resposta; }
    QToolButton *BttnAnterior() const { return m_anterior; }
    QToolButton *BttnProximo() const { return m_proximo; }
    QString resposta() const;
    /// O menu do botão direito (quem cria a pergunta acrescenta a calculadora).
    QMenu *menu() const { return m_menu; }
    /// O item do menu do botão direito com a legenda dada (nulo quando não há).
    QAction *acao(const QString &legenda) const;

protected:
    /// PageDown, PageUp e F9 também quando o atalho do menu não os toma (a janela
    /// ainda sem ser a ativa).
    void keyPressEvent(QKeyEvent *evento) override;

private:
    QLabel *m_pergunta = nullptr;
    platform::ui::CompetenceEdit *m_campo = nullptr;
    QLineEdit *m_resposta = nullptr;
    QToolButton *m_anterior = nullptr;
    QToolButton *m_proximo = nullptr;
    QMenu *m_menu = nullptr;
    bool m_competencia = false;
};

/// Mostra a pergunta modal; OK devolve o texto digitado, Cancelar devolve nada. As
/// janelas perguntam a competência pela janela principal (TDPPrinc::FazerPergunta),
/// que confere a resposta e a guarda como a atual.
std::optional<QString> MostrarPergunta(TFrmInputQueryVorn &janela, const QString &titulo, const QString &pergunta,
                                     const QString &inicial);

} // namespace folha::janelas
