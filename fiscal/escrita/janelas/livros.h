// As janelas que listam os livros de saídas (TSaidas, "REGISTRO DE SAÍDAS") e de
// entradas (TEntradas, "REGISTRO DE ENTRADAS"): a grade das notas do livro, o
// "&Lançamento" que começa uma nota nova e o clique duplo que altera a nota
// escolhida (as duas abrem a janela de lançamento), a localização de uma nota, a
// exclusão dos lançamentos de um mês ou de todos e, nas saídas, os CNPJs em branco
// de consumidor final.
#pragma once

#include "fiscal/cadastros/janelas/modelform.h"
#include "fiscal/escrita/lancamentolivro.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace platform::db {
class Table;
}
namespace platform::ui {
class DbGrid;
}

class QLabel;

namespace fiscal::janelas {

/// A pesquisa de notas das entradas (TPesquisaEntradas): cada letra digitada em
/// "Entrada", "NF nº", "CNPJ/MF" ou "UF" leva a tabela da pesquisa à primeira linha
/// cuja chave é igual ou segue o texto, no índice do campo; "ID" leva à linha de
/// exatamente esse número. "&Ok" (ou o clique duplo) fica com a linha atual.
class TPesquisaEntradas : public QDialog {
    Q_OBJECT
public:
    /// `tabela`: o segundo cursor sobre o arquivo de entradas, aberto.
    TPesquisaEntradas(QWidget *parent, platform::db::Table &tabela);

    /// Os campos de pesquisa: 0 "Entrada", 1 "NF nº", 2 "CNPJ/MF", 3 "UF", 4 "ID".
    QLineEdit *Campo(int i) const { return m_campos.at(static_cast<size_t>(i)); }
    platform::ui::DbGrid *DBGrid1() const { return m_grade; }
    QPushButton *BttnOk() const { return m_ok; }
    QPushButton *BttnCancelar() const { return m_cancelar; }

protected:
    void showEvent(QShowEvent *evento) override;

private:
    void pesquisar(int i);

    platform::db::Table &m_tabela;
    std::array<QLineEdit *, 5> m_campos{};
    QProgressBar *m_progresso = nullptr;
    platform::ui::DbGrid *m_grade = nullptr;
    QPushButton *m_ok = nullptr, *m_cancelar = nullptr;
};

class TLivros : public TModelForm {
    Q_OBJECT
public:
    /// `abrirLancamento` mostra, modal, a janela de lançamento sobre o livro já posto
    /// em inclusão ou em edição; `aoFechar` roda quando a janela fecha.
    TLivros(QWidget *parent, escrita::Livro livro, platform::db::Table &notas, QString ufEmpresa,
            std::function<void(QWidget *)> abrirLancamento, std::function<void()> aoFechar = {});

    platform::ui::DbGrid *DBGrid1() const { return m_grade; }
    QPushButton *BttnLancamento() const { return m_lancar; }
    QCheckBox *CkBxConfirmaExclusao() const { return m_confirma; }

    /// "&Lançamento": o livro em inclusão e a janela de lançamento.
    void BttnLancamentoClick();
    /// Clique duplo: com notas, a nota atual em edição e a janela de lançamento.
    void DBGrid1DblClick();
    /// "Localizar NF" (Ctrl+L).
    void LocalizarNF1Click();
    /// Entradas, "&Pesquisa NF": a pesquisa sobre a tabela dada; com "&Ok", o livro
    /// vai à nota escolhida (pelo ID).
    void PesquisaNFClick();
    void definirTabelaPesquisa(platform::db::Table *tabela) { m_tabelaPesquisa = tabela; }
    QPushButton *BttnPesquisaNF() const { return m_pesquisaNF; }
    /// "Excluir lançamentos por mês ...".
    void ExcluirPorMes1Click();
    /// "Excluir todos os lançamentos".
    void ExcluirTodos1Click();
    /// "Preencher CNPJs em branco com 00.000.000/0000-00" (saídas).
    void PreencherCnpjs1Click();
    /// "Localizar CCA/ID (a partir do registro atual)" (saídas): `id` escolhe o campo.
    void LocalizarAdiante1Click(bool id);
    /// "Alterar CCA's de NF's à prazo/à vista" (saídas).
    void AlterarCcas1Click(bool aVista);
    /// "Preencher Cód. Anexo com o Anexo Principal informado no Cadastro da Empresa".
    void PreencherAnexo1Click();
    void definirAnexoPrincipal(const QString &anexo) { m_anexoPrincipal = anexo; }
    /// A razão social da empresa, no rodapé da lista.
    void definirNomeEmpresa(const QString &nome);
    QString nomeEmpresa() const;
    /// "Listar erros possíveis" (saídas): a lista vai para a área de transferência.
    void ListarErros1Click();
    /// Quem monta a lista dos erros possíveis (a integração liga as tabelas).
    void definirListaErros(std::function<platform::Result<QStringList>()> listar) { m_listarErros = std::move(listar); }
    /// "Localizar NF lançada no Contas a Pagar e não lançada no Reg. Entradas" (entradas).
    void ConferirPagar1Click();
    void definirConferenciaPagar(std::function<platform::Result<QStringList>()> conferir)
    {
        m_conferirPagar = std::move(conferir);
    }

protected:
    void done(int resultado) override;
    void showEvent(QShowEvent *evento) override;
    /// A exclusão pergunta a questão da janela-modelo só com "Confirma exclusão"
    /// marcada; desmarcada, exclui sem perguntar.
    platform::Status DBNavigator1BeforeAction(Action acao) override;

private:
    escrita::Livro m_livro;
    platform::db::Table &m_notas;
    QString m_ufEmpresa;
    QString m_anexoPrincipal;
    QLabel *m_nomeEmpresa = nullptr;
    QString m_ultimaBusca;
    std::function<void(QWidget *)> m_abrirLancamento;
    std::function<void()> m_aoFechar;
    std::function<platform::Result<QStringList>()> m_listarErros, m_conferirPagar;
    bool m_servicosDeclarados = false;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::DbGrid *m_grade = nullptr;
    QPushButton *m_lancar = nullptr, *m_pesquisaNF = nullptr;
    QCheckBox *m_confirma = nullptr;
    platform::db::Table *m_tabelaPesquisa = nullptr;
};

} // namespace fiscal::janelas
