// O diálogo "Dados para impressão" que pede a data inicial e a data final de um
// relatório. "&Imprimir" aceita quando os dois textos são datas; senão avisa e fica
// aberto. "&Cancelar" (ou Esc, ou fechar a janela) cancela.
#pragma once

#include <QDate>
#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

namespace fiscal::relatorios::janelas {

class TDadosImpressaoDtInicFinl : public QDialog {
    Q_OBJECT
public:
    /// `avisar` mostra o aviso de uma data que não converte (nulo: a caixa de
    /// informação do programa).
    explicit TDadosImpressaoDtInicFinl(QWidget *dono, std::function<void(const QString &)> avisar = {});

    QDate dataInicial() const { return m_inicio; }
    QDate dataFinal() const { return m_fim; }

    QLineEdit *DataInicial() const { return m_dataInicial; }
    QLineEdit *DataFinal() const { return m_dataFinal; }
    QPushButton *ButtonImprimir() const { return m_imprimir; }
    QPushButton *ButtonCancelar() const { return m_cancelar; }

private:
    void imprimir();

    std::function<void(const QString &)> m_avisar;
    QLineEdit *m_dataInicial = nullptr;
    QLineEdit *m_dataFinal = nullptr;
    QPushButton *m_imprimir = nullptr;
    QPushButton *m_cancelar = nullptr;
    QDate m_inicio, m_fim;
};

/// O aviso de um texto que não é uma data: "'31/02/2010' não é uma data válida.".
QString MensagemDataInvalida(const QString &texto);

} // namespace fiscal::relatorios::janelas
