// As janelas do cadastro de fornecedores e clientes: a edição ("Pesquisa/Cadastro de
// Fornecedores e Clientes"), que também serve de pesquisa às janelas de lançamento;
// a consulta de todo o cadastro com as correções em lote ("Fornecedores/Clientes");
// a pesquisa por CNPJ ou nome; e o registro das alterações para o SPED.
#pragma once

#include "fiscal/cadastros/fornecedores.h"
#include "fiscal/cadastros/janelas/modelform.h"
#include "platform/errors/result.h"
#include "platform/ui/lookupdialog.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::db {
class Dataset;
class Table;
}
namespace platform::ui {
class DataSource;
class DbGrid;
class ExitChecks;
class FieldExit;
}

namespace fiscal::janelas {

/// Uma pesquisa que devolve código e nome escolhidos (município, país), ou nada.
using PesquisaCodigoNome = std::function<std::optional<std::pair<QString, QString>>(QWidget *janela)>;
/// A pesquisa do plano de contas sem filtro: a conta escolhida e o seu grau, ou nada.
using PesquisaConta = std::function<std::optional<std::pair<QString, QString>>(QWidget *janela)>;

/// O que as janelas do cadastro pedem ao resto do programa (cada uma pode faltar).
struct ServicosFornecedor {
    PesquisaCodigoNome pesquisarMunicipio;
    PesquisaCodigoNome pesquisarPais;
    PesquisaConta pesquisarConta;
    /// A tabela de municípios, para o preenchimento dos códigos em lote.
    platform::db::Dataset *municipios = nullptr;
};

/// Os itens do porte do remetente; o campo guarda os dois primeiros caracteres.
const QStringList &ItensPorteFornecedor();
/// Os tipos de logradouro oferecidos (a caixa aceita outro texto).
const QStringList &TiposLogradouro();

/// A edição de um participante ("Pesquisa/Cadastro de Fornecedores e Clientes").
class TFEdtFornLv : public QDialog {
    Q_OBJECT
public:
    TFEdtFornLv(QWidget *parent, cadastros::TabelasFornecedor tabelas, ServicosFornecedor servicos = {});
    ~TFEdtFornLv() override;

    /// Põe um CNPJ/CPF no campo do número antes de mostrar.
    void definirNumero(const QString &numero);
    /// O que o documento já tem do participante novo (a UF), mostrado com o número
    /// posto por definirNumero enquanto ele não está no cadastro.
    void definirSugestao(const cadastros::DadosFornecedor &dados) { m_sugestao = dados; }
    /// O CGC gravado pelo "&Ok" (vazio quando nada foi gravado).
    const QString &cgcGravado() const { return m_cgcGravado; }

    QLineEdit *EdtCGC() const { return m_cgc; }
    QLineEdit *EdtRazao() const { return m_razao; }
    QLineEdit *EdtIE() const { return m_ie; }
    QLineEdit *EdtUF() const { return m_uf; }
    QLineEdit *EdtCep() const { return m_cep; }
    QLineEdit *EdtTelefone() const { return m_telefone; }
    QLineEdit *EdtCodMun() const { return m_codMun; }
    QComboBox *CmbPorte() const { return m_porte; }
    QComboBox *CmbTipoRua() const { return m_tipoRua; }
    platform::ui::DbGrid *DBGrid1() const { return m_grade; }
    QPushButton *BttnOk() const { return m_ok; }
    QPushButton *BttnCancelar() const { return m_cancelar; }
    QPushButton *BttnApagar() const { return m_apagar; }
    QPushButton *BttnAlteracoes() const { return m_alteracoes; }

    /// Os valores da tela.
    cadastros::DadosFornecedor dadosDaTela() const;
    /// Mostra `dados` em todos os campos, menos o número.
    void mostrarDados(const cadastros::DadosFornecedor &dados);

    /// "&Ok": confere, grava e fecha; uma recusa mantém a janela.
    platform::Status OkClick();
    /// "&Cancelar" (Esc): cancela a edição pendente do cadastro e fecha.
    void CancelarClick();
    /// "Apagar": exclui a linha atual da grade depois da confirmação.
    platform::Status ApagarClick();
    /// "Alterações": o registro das alterações da linha atual.
    void AlteracoesClick();
    /// Copia a linha atual da grade para os campos e foca o "&Ok".
    void copiarLinhaDaGrade();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;

private:
    platform::Status sairDoNumero(platform::ui::FieldExit &saida);
    void pesquisarMunicipio();
    void pesquisarPais();
    void pesquisarConta(QLineEdit *campo);

    cadastros::TabelasFornecedor m_tabelas;
    ServicosFornecedor m_servicos;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::ExitChecks *m_verificacoes = nullptr;
    std::vector<std::pair<QString cadastros::DadosFornecedor::*, QLineEdit *>> m_campos;
    QLineEdit *m_cgc = nullptr, *m_razao = nullptr, *m_ie = nullptr, *m_uf = nullptr, *m_cep = nullptr;
    QLineEdit *m_telefone = nullptr, *m_codMun = nullptr, *m_codPais = nullptr, *m_contaForn = nullptr;
    QLineEdit *m_contaClie = nullptr, *m_municipio = nullptr, *m_pais = nullptr;
    QComboBox *m_porte = nullptr, *m_tipoRua = nullptr;
    platform::ui::DbGrid *m_grade = nullptr;
    QPushButton *m_ok = nullptr, *m_cancelar = nullptr, *m_apagar = nullptr, *m_alteracoes = nullptr;
    QString m_numeroInicial;
    cadastros::DadosFornecedor m_sugestao;
    QString m_cgcGravado;
};

/// Abre a edição com `numero` digitado e devolve o CGC gravado pelo "&Ok", ou nada.
std::optional<QString> EscolherFornecedor(QWidget *parent, cadastros::TabelasFornecedor tabelas,
                                          const QString &numero, ServicosFornecedor servicos = {},
                                          const cadastros::DadosFornecedor &sugestao = {});

/// O registro das alterações de um participante ("SPED - Alterações no Cadastro de
/// Cliente/Fornecedor").
class TAlteraCadForn : public TModelForm {
    Q_OBJECT
public:
    TAlteraCadForn(QWidget *parent, platform::db::Dataset &fornecedores, platform::db::Dataset &alteracoes);
    platform::ui::DbGrid *DBGrid1() const { return m_grade; }
    /// "&Fechar" e Esc: fecham, menos com uma linha em digitação.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *evento) override;
    platform::Status DBNavigator1BeforeAction(Action acao) override;

private:
    /// Com uma linha em digitação avisa e fica: true quando pode fechar.
    bool podeFechar();

    platform::db::Dataset &m_alteracoes;
    platform::ui::DbGrid *m_grade = nullptr;
    QWidget *m_data = nullptr;
};

/// A pesquisa por CNPJ ou nome ("Vorn - Pesquisa de Fornecedores"): OK deixa o
/// escolhido como linha atual de Fornecedores.
class TPesquisaFornecedor : public platform::ui::LookupDialog {
    Q_OBJECT
public:
    TPesquisaFornecedor(QWidget *parent, platform::db::Dataset &fornecedores);
    QLineEdit *EdtCnpj() const { return m_cnpj; }
    QLineEdit *EdtNome() const { return m_nome; }

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void procurar(const QString &campo, const QString &texto);
    platform::db::Dataset &m_fornecedores;
    QLineEdit *m_cnpj = nullptr;
    QLineEdit *m_nome = nullptr;
};

/// A consulta de todo o cadastro ("Fornecedores/Clientes"), com as correções em lote.
class TFornecedor : public TModelForm {
    Q_OBJECT
public:
    TFornecedor(QWidget *parent, cadastros::TabelasFornecedor tabelas, ServicosFornecedor servicos = {});
    platform::ui::DbGrid *DBGrid1() const { return m_grade; }
    QPushButton *BttnIncluir() const { return m_incluir; }
    QPushButton *BttnAlterar() const { return m_alterar; }

    /// "&Incluir": a edição com o número vazio.
    void IncluirClick();
    /// "A&lterar" (e o clique duplo): a edição com o CGC da linha atual.
    void AlterarClick();
    platform::Status ExcluirTodosClick();
    platform::Status PesquisarIdClick();
    /// "Informar conta única para fornecedores" (`clientes` false) ou clientes.
    platform::Status ContaUnicaClick(bool clientes);
    platform::Status PaisNacionaisClick();
    platform::Status MunicipiosClick();
    /// O "..." de uma coluna de conta: só conta de grau 5.
    platform::Status ContaDaColuna(const QString &campo);

protected:
    /// Esc ("Fechar Tela") e a caixa de fechar fazem o "&Fechar": a conta escolhida
    /// numa coluna fica gravada.
    void reject() override;

private:
    cadastros::TabelasFornecedor m_tabelas;
    ServicosFornecedor m_servicos;
    platform::ui::DbGrid *m_grade = nullptr;
    QPushButton *m_incluir = nullptr;
    QPushButton *m_alterar = nullptr;
};

} // namespace fiscal::janelas
