// As pesquisas das janelas da contabilização: o plano de contas do fiscal
// ("Vorn - Pesquisa no Plano de Contas Contábil"), os históricos padrão do diário e
// as contas e os históricos do livro caixa. Uma grade só de leitura das linhas da
// tabela, caixas que levam à primeira linha que começa com o texto digitado, e o
// código da linha escolhida com duplo clique ou "&Ok". Home, PgUp, PgDn e End (também
// no menu da grade) levam à primeira, à anterior, à próxima e à última linha.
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
    /// `dica`: a dica da grade ("Selecione uma Conta dando um clique duplo...").
    TPesquisaCodigo(const QString &legenda, platform::db::Table &tabela, std::vector<ColunaPesquisa> colunas,
                    QWidget *parent = nullptr,
                    const QString &dica = QStringLiteral("Selecione uma linha dando um clique duplo sobre sua descrição"));
    /// O código da linha atual da grade (vazio sem linhas).
    QString codigoEscolhido() const;
    QTableWidget *DBGrid1 = nullptr;
    std::vector<QLineEdit *> buscas;

private:
    void buscar(int coluna, const QString &texto);
    /// Home, PgUp, PgDn ou End: a primeira, a anterior, a próxima ou a última linha.
    void mover(int tecla);
};

} // namespace folha::contabilizacao::janelas
