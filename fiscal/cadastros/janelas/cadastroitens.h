// As janelas do estoque: o cadastro de unidades e fatores de conversão, o cadastro
// de itens da empresa ("Produtos/Mercadorias para revenda") e a pesquisa de itens,
// que as janelas do estoque e dos lançamentos usam para escolher um item.
#pragma once

#include "fiscal/cadastros/janelas/modelform.h"
#include "platform/errors/result.h"
#include "platform/ui/lookupdialog.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class QCloseEvent;
class QLabel;
class QLineEdit;

namespace platform::db {
class Dataset;
class Query;
class Table;
}
namespace platform::ui {
class DbGrid;
class ExitChecks;
class FieldExit;
}

namespace fiscal::janelas {

/// "Cadastro de Unidades e Fatores de Conversões": a grade editável das unidades.
class TFrmUnddMdda : public TModelForm {
    Q_OBJECT
public:
    TFrmUnddMdda(QWidget *parent, platform::db::Dataset &unidades);
    platform::ui::DbGrid *DBGrid1() const { return m_grade; }

protected:
    /// Uma inclusão põe o foco na primeira coluna da linha nova.
    void DBNavigator1Click(Action acao) override;

private:
    platform::ui::DbGrid *m_grade = nullptr;
};

/// O que o cadastro de itens pede ao resto do programa (cada um pode faltar).
struct ServicosItens {
    /// O cadastro de unidades, modal.
    std::function<void(QWidget *janela)> abrirUnidades;
    /// A edição de participantes com `cnpj` digitado: o CNPJ gravado, ou nada.
    std::function<std::optional<QString>(QWidget *janela, const QString &cnpj)> escolherFornecedor;
    /// O arquivo de itens de outro exercício a importar (pergunta o exercício e a
    /// empresa e avisa o que faltar); o cancelamento silencioso quando não há.
    std::function<platform::Result<QString>(QWidget *janela)> arquivoImportacao;
    /// A consulta do estoque (F3 da pesquisa): pasta do exercício e código da empresa.
    platform::db::Query *consulta = nullptr;
    QString pastaExercicio;
    QString codigoEmpresa;
    QString nomeEmpresa;
    /// As descrições anteriores dos itens (DM2.TbItem_Alt, detalhe dos itens).
    platform::db::Dataset *alteracoes = nullptr;
};

/// "SPED - Alterações no Cadastro de Item": as descrições anteriores do item atual.
class TAlteraCadItem : public TModelForm {
    Q_OBJECT
public:
    TAlteraCadItem(QWidget *parent, platform::db::Dataset &itens, platform::db::Dataset &alteracoes);
    platform::ui::DbGrid *DBGrid1() const { return m_grade; }

    /// Esc fecha como "&Fechar" (recusado com a linha em digitação).
    void reject() override;

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    platform::db::Dataset &m_alteracoes;
    platform::ui::DbGrid *m_grade = nullptr;
};

/// O cadastro de itens da empresa.
class TFrmCadItens : public TModelForm {
    Q_OBJECT
public:
    /// `itens`: DM2.Itens aberto; `pesquisaItens`: um segundo cursor sobre o mesmo
    /// arquivo, só para procurar códigos repetidos; `unidades` e `fornecedores`: as
    /// tabelas do sistema.
    TFrmCadItens(QWidget *parent, platform::db::Table &itens, platform::db::Table &pesquisaItens,
                 platform::db::Dataset &unidades, platform::db::Dataset &fornecedores, ServicosItens servicos = {});

    /// O controle ligado ao campo `campo` (nullptr quando não há).
    QWidget *controle(const QString &campo) const;

    /// "Preencher Situação Tributária de todos os itens".
    platform::Status SituacaoUnicaClick();
    platform::Status CnpjEmBrancoClick();
    platform::Status CopiarCodigosClick();
    platform::Status RecodificarClick();
    platform::Status ExcluirTodosClick();
    /// As duas importações de outro exercício.
    platform::Status ImportarClick(bool porDescricaoEUnidade);
    /// "&Localizar": a pesquisa de itens.
    void LocalizarClick();
    /// "Alterações SPED": as descrições anteriores do item atual.
    void AlteracoesClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    platform::Status DBNavigator1BeforeAction(Action acao) override;
    void DBNavigator1Click(Action acao) override;

private:
    platform::Status sairDaUnidade(platform::ui::FieldExit &saida);
    platform::Status sairDoFornecedor();
    platform::Status sairDoCodigo(const QString &campo);
    void pesquisarNoCampo();
    void escolherFornecedor(bool doFornecedor);

    platform::db::Table &m_itens;
    platform::db::Table &m_pesquisa;
    platform::db::Dataset &m_unidades;
    platform::db::Dataset &m_fornecedores;
    ServicosItens m_servicos;
    platform::ui::ExitChecks *m_verificacoes = nullptr;
    QHash<QString, QWidget *> m_controles;
};

/// "Pesquisa de Itens (Mercadorias/Produtos)": OK deixa o item escolhido como linha
/// atual do conjunto de itens.
class TPesquisaItens : public platform::ui::LookupDialog {
    Q_OBJECT
public:
    TPesquisaItens(QWidget *parent, platform::db::Dataset &itens, ServicosItens servicos = {});
    QLineEdit *EdtID() const { return m_edits[0]; }
    QLineEdit *EdtDscrItem() const { return m_edits[1]; }
    QLineEdit *EdtCodgItem() const { return m_edits[2]; }
    QLineEdit *EdtCodgItemForn() const { return m_edits[3]; }
    QLabel *LblSaldo() const { return m_saldo; }
    /// F3 ("Consultar Estoque").
    platform::Status ConsultarEstoque();

    /// O último campo de pesquisa usado (vale para toda a execução).
    static QString &ultimoCampo();

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    platform::db::Dataset &m_itens;
    ServicosItens m_servicos;
    QLineEdit *m_edits[4] = {};
    QLabel *m_saldo = nullptr;
};

/// A pesquisa de itens para as janelas de lançamento: o ID do item escolhido, ou nada.
std::optional<qint64> EscolherItem(QWidget *parent, platform::db::Dataset &itens, ServicosItens servicos = {});

} // namespace fiscal::janelas
