// O diálogo das listas por data de referência: o título da lista, a empresa (com o
// botão que abre a pesquisa de empresas), a data de referência e, só na lista de
// contratos, a caixa de todas as empresas de uma vez.
#pragma once

#include <QDate>
#include <QDialog>

#include <functional>
#include <utility>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace folha::janelas {

struct ContextoRelaAniv {
    QString titulo;
    QDate referencia;
    bool todasEmpresas = false;  ///< mostra a caixa "Imprimir de todas empresas de uma só vez"
    /// A empresa atual (código e razão social).
    std::function<std::pair<QString, QString>()> empresaAtual;
    /// Abre a pesquisa de empresas; verdadeiro quando outra empresa ficou escolhida.
    std::function<bool()> escolherEmpresa;
};

class TRelaAniv : public QDialog {
    Q_OBJECT
public:
    explicit TRelaAniv(ContextoRelaAniv contexto, QWidget *parent = nullptr);
    QDateEdit *DateTimePicker1() const { return m_data; }
    QCheckBox *CkBxImprimirTodasEmpresas() const { return m_todas; }
    QPushButton *BotaoEmpresa() const { return m_botaoEmpresa; }
    QLabel *RotuloEmpresa() const { return m_empresa; }
    QDate referencia() const;
    bool todasEmpresas() const;

private:
    void mostrarEmpresa();

    ContextoRelaAniv m_ctx;
    QLabel *m_empresa = nullptr;
    QPushButton *m_botaoEmpresa = nullptr;
    QDateEdit *m_data = nullptr;
    QCheckBox *m_todas = nullptr;
};

} // namespace folha::janelas
