// As pesquisas das janelas da contabilização: o plano de contas do fiscal
// ("Vorn - Pesquisa no Plano de Contas Contábil"), os históricos padrão do diário e
// as contas e os históricos do livro caixa. Uma grade só de leitura das linhas da
// tabela, caixas que levam à primeira linha que começa com o texto digitado, e o
// código da linha escolhida com duplo clique ou "&Ok".
#pragma once

#include "platform/db/table.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QTableWidget;

namespace folha::contabilizacao::janelas {

/// Uma coluna da pesquisa: o campo, o título e se tem caixa de busca.
struct ColunaPesquisa {
    QString campo, titulo;
    bool busca = false;
};

class TPesquisaCodigo : public QDialog {
    Q_OBJECT
public:
    /// Lê as linhas de `tabela` (aberta) para a grade; o código devolvido é o da
    /// primeira coluna.
    TPesquisaCodigo(const QString &legenda, platform::db::Table &tabela, std::vector<ColunaPesquisa> colunas,
                    QWidget *parent = nullptr);
    /// O código da linha atual da grade (vazio sem linhas).
    QString codigoEscolhido() const;
    QTableWidget *DBGrid1 = nullptr;
    std::vector<QLineEdit *> buscas;

private:
    void buscar(int coluna, const QString &texto);
};

} // namespace folha::contabilizacao::janelas
