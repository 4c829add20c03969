// Os cadastros comuns a todas as empresas que classificam as linhas do caixa: "Contas
// para Livro Caixa" (código, descrição, entrada ou saída) e "Históricos padrões para
// Livro Caixa" (código, texto e a conta do histórico, escolhida pela pesquisa de
// contas). Inclusão, exclusão e gravação são as da moldura dos cadastros; os códigos
// reservados ("0000" a "0003") são recusados na exclusão pelo módulo de dados.
#pragma once

#include "fiscal/cadastros/janelas/modelform.h"

#include <functional>
#include <optional>

class QPushButton;

namespace platform::db {
class Table;
}
namespace platform::ui {
class DbGrid;
}

namespace fiscal::janelas {

class TCadastroCaixa : public TModelForm {
    Q_OBJECT
public:
    enum class Tipo { Contas, Historicos };
    /// `pesquisar`: a pesquisa do cadastro ("&Pesquisar"); `pesquisarConta`: a das
    /// contas, que dá o código escolhido (só nos históricos); `imprimir`: a relação
    /// impressa ("&Imprimir").
    TCadastroCaixa(QWidget *parent, Tipo tipo, platform::db::Table &tabela, std::function<void(QWidget *)> pesquisar,
                   std::function<std::optional<QString>(QWidget *)> pesquisarConta = {},
                   std::function<void(QWidget *)> imprimir = {});

    QPushButton *BttnImprimir() const { return m_imprimir; }

    platform::ui::DbGrid *DBGrid1() const { return m_grade; }
    /// A conta escolhida na pesquisa vai para o histórico atual (o primeiro, num
    /// cadastro vazio).
    void EscolherConta();

private:
    platform::db::Table &m_tabela;
    std::function<std::optional<QString>(QWidget *)> m_pesquisarConta;
    platform::ui::DbGrid *m_grade;
    QPushButton *m_imprimir;
};

} // namespace fiscal::janelas
