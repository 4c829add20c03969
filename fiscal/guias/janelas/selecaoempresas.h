// A seleção das empresas de um lote de DARF: à esquerda as não selecionadas, à
// direita as selecionadas, as duas em ordem; cada empresa com o código, a razão
// social e o último período do DARF do título.
#pragma once

#include "fiscal/guias/darf.h"

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace fiscal::janelas {

class TSelecaoEmpresas : public QDialog {
    Q_OBJECT
public:
    /// `entradas` lê as empresas do cadastro para o título dado.
    TSelecaoEmpresas(QWidget *parent, const QString &titulo,
                     std::function<platform::Result<QStringList>(const QString &titulo)> entradas);

    QLabel *Panel1() const { return m_titulo; }
    QListWidget *ListBox1() const { return m_esquerda; }
    QListWidget *ListBox2() const { return m_direita; }
    QPushButton *BotaoSeleciona() const { return m_seleciona; }
    QPushButton *BotaoSelecionaTodos() const { return m_todos; }
    QPushButton *BotaoDesfaz() const { return m_desfaz; }
    QPushButton *BotaoDesfazTodos() const { return m_desfazTodos; }
    QPushButton *BotaoOk() const { return m_ok; }

    guias::SelecaoEmpresas &selecao() { return m_selecao; }
    /// As entradas da direita, na ordem (o lote as consome).
    QStringList selecionadas() const { return m_selecao.selecionadas(); }
    /// "&Atualizar": lê de novo as empresas e limpa a direita.
    void Atualizar();

protected:
    void showEvent(QShowEvent *evento) override;

private:
    QList<int> marcadas(QListWidget *lista) const;
    void mostrar();

    std::function<platform::Result<QStringList>(const QString &)> m_entradas;
    guias::SelecaoEmpresas m_selecao;
    QLabel *m_titulo;
    QListWidget *m_esquerda, *m_direita;
    QPushButton *m_seleciona, *m_todos, *m_desfaz, *m_desfazTodos, *m_atualizar, *m_ok, *m_cancelar;
    bool m_carregada = false;
};

} // namespace fiscal::janelas
