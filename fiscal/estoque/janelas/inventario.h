// O registro de inventário da empresa (TInventario): os campos da linha ligados ao
// inventário, o lançamento, a pergunta da descrição repetida, o CNPJ do proprietário,
// o "." que vira "," nos valores e as operações do menu "Arquivo" sobre todas as
// linhas; a pesquisa de produto (TPesquisaInventario) move a própria janela.
#pragma once

#include "fiscal/cadastros/janelas/modelform.h"
#include "platform/db/table.h"

#include <QHash>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace platform::ui {
class DbGrid;
class DbLineEdit;
class ExitChecks;
} // namespace platform::ui

namespace fiscal::estoque::janelas {

struct ConjuntosInventario {
    platform::db::Table *inventario = nullptr;  ///< DM2.Inventario
    platform::db::Table *pesquisa = nullptr;    ///< DM2.PesqInv, o segundo cursor do mesmo arquivo
    platform::db::Dataset *itens = nullptr;
    platform::db::Dataset *fornecedores = nullptr;
    QString exercicio;
    QString razaoEmpresa;  ///< o nome da empresa, mostrado na janela
};

struct ServicosInventario {
    /// O cadastro de unidades; devolve a unidade em que ficou.
    std::function<std::optional<QString>(QWidget *)> cadastroUnidades;
    std::function<void(QWidget *, const QString &cnpj)> cadastrarParticipante;
    /// A origem da importação do saldo do ano anterior: pede o exercício e a empresa
    /// e abre o arquivo em `pesquisa`; nada quando o usuário desistiu (a mensagem já
    /// foi mostrada).
    std::function<bool(QWidget *, platform::db::Table &pesquisa)> abrirOrigemImportacao;
    /// Reabre `pesquisa` no arquivo da empresa atual.
    std::function<void(platform::db::Table &pesquisa)> reabrirPesquisa;
};

class TInventario : public fiscal::janelas::TModelForm {
    Q_OBJECT
public:
    TInventario(QWidget *parent, ConjuntosInventario conjuntos, ServicosInventario servicos = {});

    QWidget *controle(const QString &campo) const { return m_controles.value(campo); }
    QLabel *LbelRegistro() const { return m_registro; }
    QPushButton *BttnLancamento() const { return m_lancar; }
    QLabel *LbelEmpresa() const { return m_empresa; }
    QToolButton *BttnPesquisarProduto() const { return m_pesquisar; }
    QAction *itemMenu(const QString &legenda) const { return m_itens.value(legenda); }

    /// "&Lançamento".
    void LancamentoClick();
    /// F2 na descrição: a pesquisa de produto.
    void PesquisarProduto();
    /// "Pesquisar Produto": a linha em edição é gravada antes, se o usuário quiser
    /// ("Não" não abre a pesquisa); depois, a pesquisa de produto.
    void PesquisarProdutoClick();

    void ExcluirTodosClick();
    void ExcluirNegativosClick();
    void LocalizarCodigoClick();
    void LocalizarDescricaoClick();
    void LocalizarNegativoClick(int campo);
    void ConferirTotalClick();
    void RecalcularTotalClick();
    void ImportarClick();
    void ValorizarClick();
    void AliquotasClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    platform::ui::DbLineEdit *campo(const QString &nome, bool valor = false);
    void montar();
    void montarMenu();
    void ligarConferencias();
    void atualizarRegistro();

    ConjuntosInventario m_c;
    ServicosInventario m_s;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::ExitChecks *m_checks = nullptr;
    QHash<QString, QWidget *> m_controles;
    QHash<QObject *, QString> m_campoDoControle;
    QHash<QString, QAction *> m_itens;
    QLabel *m_registro = nullptr;
    QPushButton *m_lancar = nullptr;
    QLabel *m_empresa = nullptr;
    QToolButton *m_pesquisar = nullptr;
};

/// "Vorn - Pesquisa de produto": busca pela classificação ou pela descrição sobre o
/// próprio conjunto da janela do inventário.
class TPesquisaInventario : public QDialog {
    Q_OBJECT
public:
    TPesquisaInventario(QWidget *parent, platform::db::Table &inventario);
    ~TPesquisaInventario() override;
    QLineEdit *EdtClassificacao() const { return m_classificacao; }
    QLineEdit *EdtDescricao() const { return m_descricao; }

private:
    void buscar(const QString &indice, const QString &texto);
    platform::db::Table &m_inventario;
    QLineEdit *m_classificacao = nullptr, *m_descricao = nullptr;
    platform::ui::DbGrid *m_grade = nullptr;
};

} // namespace fiscal::estoque::janelas
