// As janelas da retenção de 11 %: a pesquisa de contratantes/cedentes, o
// demonstrativo mensal (as notas de cada tipo, com a retenção de 11 % e o líquido
// calculados do bruto enquanto a retenção está vazia) e a alocação de trabalhadores
// aos tomadores.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/retencao/alocacao.h"
#include "platform/report/page.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QLabel;
class QTabWidget;

namespace platform::db {
class Session;
class Table;
}
namespace platform::ui {
class DataSource;
class DbGrid;
}

namespace folha::janelas {

/// O funcionário da pesquisa: código, nome e o tomador do cadastro dele.
struct FuncionarioEscolhido {
    QString codigo, nome, codTomador;
};

/// A pergunta quando o tomador do cadastro do funcionário não é o tomador atual.
QString PerguntaOutroTomador();

/// O que as janelas da retenção recebem do programa.
struct ContextoRetencao {
    platform::db::Session *sessao = nullptr;
    QString pastaDados, codigoEmpresa, razaoSocial;
    platform::db::Table *retencao11 = nullptr;  ///< as notas (ligadas à empresa atual)
    platform::db::Table *contrCede = nullptr;   ///< o cadastro de contratantes/cedentes
    common::Interacao *ui = nullptr;
    /// O cadastro de contratantes/cedentes ("&Cad.Ctr./Ced.").
    std::function<void(QWidget *)> cadastrarContrCede;
    /// Um funcionário escolhido na pesquisa; nada quando cancelada.
    std::function<std::optional<FuncionarioEscolhido>(QWidget *)> escolherFuncionario;
};

// A pesquisa de contratantes/cedentes é a do cadastro de funcionários
// (folha/funcionarios/janelas/pesquisacontrcede.h): com OK, a escolhida é a linha
// atual do cadastro.

/// O tomador da linha atual do cadastro de contratantes/cedentes.
retencao::TomadorServico TomadorDoCadastro(platform::db::Table &contrCede);

/// "Demonstrativo de Retenção Inss - 11%".
class TDemoRetencao11 : public QDialog {
    Q_OBJECT
public:
    TDemoRetencao11(ContextoRetencao contexto, QWidget *parent = nullptr);
    ~TDemoRetencao11() override;
    QRadioButton *Contratante() const { return m_contratante; }
    QRadioButton *Cedente() const { return m_cedente; }
    platform::ui::DbGrid *grid() const { return m_grid; }
    QPushButton *BotaoAdicionar() const { return m_adicionar; }
    QPushButton *BotaoGravar() const { return m_gravar; }
    QPushButton *BotaoExcluir() const { return m_excluir; }
    /// Inclui uma nota do contratante/cedente da linha atual do cadastro.
    platform::Status adicionar();

private:
    void escolherTipo(int tipo);
    void campoMudou(int mudanca, int campo);
    platform::Status gravar();
    int tipo() const;

    ContextoRetencao m_ctx;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::DbGrid *m_grid = nullptr;
    QRadioButton *m_contratante = nullptr, *m_cedente = nullptr;
    QPushButton *m_adicionar = nullptr, *m_gravar = nullptr, *m_excluir = nullptr;
    bool m_recalculando = false;
};

/// "Retenção 11% - Alocação de Trabalhadores/Tomadores".
class TFrmAlocTrab : public QDialog {
    Q_OBJECT
public:
    TFrmAlocTrab(ContextoRetencao contexto, retencao::AlocacaoTrabalhadores &alocacao, QWidget *parent = nullptr);
    ~TFrmAlocTrab() override;
    QTabWidget *abas() const { return m_abas; }
    platform::ui::DbGrid *gridTomadores() const { return m_gridToma; }
    platform::ui::DbGrid *gridTrabalhadores() const { return m_gridAloc; }
    /// Os botões pela legenda ("Alocar Tomador", "Alocar Todos Trab." ...).
    QPushButton *botao(const QString &legenda) const;

private:
    QString tomadorAtual() const;
    void mostrar(const platform::Status &s);
    void alocarTomador();
    void alocarTrabalhador();
    void alocarTodos();
    void buscarTrabalhador();
    /// "Os valores deste funcionário não foram encontrados. ..." (informação).
    void avisarSemFechamento();

    ContextoRetencao m_ctx;
    retencao::AlocacaoTrabalhadores &m_aloc;
    QTabWidget *m_abas = nullptr;
    platform::ui::DataSource *m_fonteToma = nullptr, *m_fonteAloc = nullptr;
    platform::ui::DbGrid *m_gridToma = nullptr, *m_gridAloc = nullptr;
    QLabel *m_tomador = nullptr;
    std::vector<QPushButton *> m_botoes;
};

} // namespace folha::janelas
