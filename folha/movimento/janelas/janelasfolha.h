// As janelas das folhas de pagamento: a folha mensal e a semanal/quinzenal (sobre a
// moldura das folhas), o diálogo de impressão da semanal, o adiantamento de
// salários e as folhas de pró-labore e de autônomos. Movem valores entre os
// controles e a lógica de folha/movimento; as contas ficam nos motores.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/calculo/motorcalculo.h"
#include "folha/movimento/adiantamento.h"
#include "folha/movimento/folhamovimento.h"
#include "folha/movimento/impressaosemanal.h"
#include "folha/movimento/prolabore.h"
#include "platform/report/page.h"

#include <QDialog>

#include <functional>
#include <optional>

class QAction;
class QBoxLayout;
class QCheckBox;
class QLabel;
class QMenu;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace platform::ui {
class DataSource;
class DbGrid;
class Navigator;
class DbLineEdit;
}

namespace folha::janelas {

using platform::Status;
using platform::db::Table;

/// A pergunta de referência dos motores numa caixa de entrada.
class PerguntaCalculoJanela : public calculo::PerguntaCalculo {
public:
    explicit PerguntaCalculoJanela(QWidget *dono) : m_dono(dono) {}
    std::optional<QString> perguntar(const QString &titulo, const QString &enunciado, const QString &proposta) override;
    void setDono(QWidget *dono) { m_dono = dono; }

private:
    QWidget *m_dono;
};

/// O que as janelas de folha recebem de quem as abre.
struct ContextoJanelaFolha {
    movimento::FolhaMovimento *moldura = nullptr;
    common::Interacao *ui = nullptr;
    Table *Func = nullptr;
    Table *Empresas = nullptr;
    /// A pergunta da competência ("Mudar Competência"), já conferida; nada quando
    /// cancelada ou recusada.
    std::function<std::optional<QString>()> perguntarCompetencia;
    /// A competência passou a ser esta (a janela principal e o filtro de funcionários).
    std::function<void(const QString &)> competenciaMudou;
    /// Semanal: o diálogo de impressão do intervalo atual.
    std::function<void()> imprimir;
    /// A pesquisa de funcionários; true quando confirmada (o escolhido fica atual em Func).
    std::function<bool()> pesquisarFuncionario;
    /// O controle de afastamentos do funcionário atual.
    std::function<void()> abrirAfastamentos;
};

/// A base das folhas na forma da mensal sobre a moldura (a mensal, a semanal e as
/// duas parcelas do 13º): o topo com a competência, o navegador de funcionários, a
/// grade das verbas com o seu menu e a coluna de botões, e as ações que só mexem na
/// moldura. Cada janela monta o resto e faz o que é seu: "&Lançar verbas" (o 13º
/// lança pela sua folha), "&Mudar Competência" e os dados do funcionário.
class TFolhaSobreMoldura : public QDialog {
    Q_OBJECT
public:
    ~TFolhaSobreMoldura() override;

    QString PanelCompetencia() const;
    platform::ui::DbGrid *DBGrid1() const { return m_grid; }

    // As ações dos botões e dos itens do menu da grade.
    void BitBtn1Click();           ///< "&Recalcular"
    void BitBtn9Click();           ///< "E&xcluir" da verba atual
    void BitBtn7Click();           ///< "&Excluir" do funcionário
    void BitBtn10Click();          ///< "Excluir todos &Func."
    virtual void BitBtn8Click();   ///< "&Lançar verbas"
    void BitBtn11Click();          ///< "Recalcular verb&as"
    void BitBtn6Click();           ///< "Fec&har": grava a linha em edição e fecha
    virtual void BitBtn5Click() = 0;  ///< "&Mudar Competência"
    void Incluirverbanova1Click();
    void ExcluirZeradas(bool todos);
    void DBGrid1DblClick();
    void CopiarRastreamento();

protected:
    TFolhaSobreMoldura(movimento::FolhaMovimento &moldura, common::Interacao *ui, Table *func, QWidget *parent);
    void rodar(const std::function<Status()> &acao);
    /// O topo: o título da janela e o painel da competência da moldura.
    void montarTopo(QBoxLayout *raiz);
    /// O navegador do funcionário atual, no quadro `dono`.
    void montarNavegador(QWidget *dono);
    /// A grade das linhas da moldura, com os títulos da referência e da base.
    void montarGrade(const QString &referencia, const QString &base);
    /// A coluna de botões, ligada às ações.
    QVBoxLayout *montarBotoes();
    /// O menu da grade, também nos botões do navegador (com ou sem a calculadora); e,
    /// daí em diante, os dados do funcionário seguem o cadastro.
    void montarMenu(bool calculadora);
    /// Os dados do funcionário atual nos rótulos da janela.
    virtual void atualizarFuncionario() = 0;

    movimento::FolhaMovimento &m_moldura;
    common::Interacao *m_ui;
    Table *m_func;
    platform::ui::DbGrid *m_grid = nullptr;
    platform::ui::Navigator *m_navFunc = nullptr;
    QLabel *m_competencia = nullptr;

private:
    int m_ouvinteFunc = -1;
};

/// A folha mensal (TFolhaPagamentoMensal) e a semanal/quinzenal (TFolhaPagamentoSemQuinz).
class TFolhaPagamento : public TFolhaSobreMoldura {
    Q_OBJECT
public:
    TFolhaPagamento(ContextoJanelaFolha contexto, QWidget *parent = nullptr);
    ~TFolhaPagamento() override;

    QString LbelInformacoes() const;
    QCheckBox *CheckBoxIncluirVerbaNova() const { return m_incluirPadrao; }
    QCheckBox *ProcessamentoAutomatico() const { return m_automatico; }

    void BitBtn5Click() override;  ///< "&Mudar Competência"
    void SpeedButton2Click();  ///< a pesquisa de funcionários
    void AfastamentosClick();  ///< o controle de afastamentos
    void CalculadoraClick();   ///< a calculadora; o resultado vai para a área de transferência

protected:
    void done(int resultado) override;
    void atualizarFuncionario() override;

private:
    void montar();
    bool semanal() const;

    ContextoJanelaFolha m_c;
    platform::ui::DataSource *m_fonteIntervalos = nullptr;
    platform::ui::Navigator *m_navIntervalos = nullptr;
    QLabel *m_informacoes = nullptr;
    QLabel *m_codigo = nullptr, *m_nome = nullptr, *m_admissao = nullptr, *m_cargo = nullptr, *m_funcao = nullptr;
    QLabel *m_afastamento = nullptr, *m_maternidade = nullptr;
    QLabel *m_empresa = nullptr;
    QCheckBox *m_incluirPadrao = nullptr;
    QCheckBox *m_automatico = nullptr;
    int m_ouvinteIntervalos = -1;
};

/// O diálogo de impressão da folha semanal/quinzenal (TFrmImprFolhaHollerithSemQuinz).
struct ContextoImpressaoSemanal {
    common::Interacao *ui = nullptr;
    Table *Func = nullptr, *Itens = nullptr, *PagC = nullptr, *Verbas = nullptr, *Fech = nullptr,
          *Empresas = nullptr;
    QString competencia;
    /// Põe as linhas no intervalo atual (depois de mudar de intervalo).
    std::function<Status()> filtrarIntervalo;
    /// Mostra as páginas prontas (a visualização).
    std::function<void(const platform::report::Document &, const QString &titulo)> visualizar;
};

class TFrmImprFolhaHollerithSemQuinz : public QDialog {
    Q_OBJECT
public:
    TFrmImprFolhaHollerithSemQuinz(ContextoImpressaoSemanal contexto, QWidget *parent = nullptr);
    ~TFrmImprFolhaHollerithSemQuinz() override;

    QRadioButton *OpcaoFolha() const { return m_folha; }
    QRadioButton *OpcaoHolerite() const { return m_holerite; }
    QCheckBox *PreImpresso() const { return m_preImpresso; }
    QCheckBox *ModoDOS() const { return m_modoDos; }
    QLineEdit *Mensagem1() const { return m_msg1; }
    QLineEdit *Mensagem2() const { return m_msg2; }
    void BttnImprimirClick();

private:
    void atualizarOpcoes();
    Status imprimir();

    ContextoImpressaoSemanal m_c;
    platform::ui::DataSource *m_fonte = nullptr;
    QRadioButton *m_folha = nullptr, *m_holerite = nullptr;
    QCheckBox *m_preImpresso = nullptr, *m_modoDos = nullptr, *m_preferir = nullptr, *m_dadosEmpresa = nullptr;
    QLineEdit *m_msg1 = nullptr, *m_msg2 = nullptr;
};

/// O adiantamento de salários (TFolhaAdiantamento).
struct ContextoAdiantamento {
    common::Interacao *ui = nullptr;
    movimento::TabelasAdiantamento tabelas;
    Table *Empresas = nullptr;
    QString competenciaAtual;
    /// A pergunta da competência (conferida); nada quando cancelada ou recusada.
    std::function<std::optional<QString>(const QString &titulo, const QString &pergunta)> perguntarCompetencia;
    /// A competência atual da janela principal quando "FIXAR COMPETÊNCIA (Ctrl+T)" está
    /// marcada: a geração fica nela (conferida) sem perguntar; nada quando não está
    /// marcada. Sem ela, a geração sempre pergunta. A exclusão pergunta sempre.
    std::function<std::optional<QString>()> competenciaFixada;
    /// A lista de funcionários na competência (vazio: sem filtro de competência), com o
    /// funcionário dado atual: true quando ele está na lista (fora dela, o primeiro).
    std::function<platform::Result<bool>(const QString &competencia, const QString &funcionario)> filtrarFuncionarios;
    std::function<void(const QString &)> competenciaMudou;
    std::function<bool(const QString &)> PercVerdadeiro;
    /// A pesquisa de funcionários: true quando um foi escolhido (e ficou atual).
    std::function<bool()> pesquisarFuncionario;
    /// Mostra as páginas prontas do relatório do adiantamento.
    std::function<void(const platform::report::Document &, const QString &titulo)> visualizar;
};

class TFolhaAdiantamento : public QDialog {
    Q_OBJECT
public:
    TFolhaAdiantamento(ContextoAdiantamento contexto, QWidget *parent = nullptr);
    ~TFolhaAdiantamento() override;
    platform::ui::DbGrid *DBGrid1() const { return m_grid; }
    void Button1Click();  ///< "&Gerar Folha"
    void Button2Click();  ///< "&Excluir Folha"
    void ImprimirClick(); ///< o relatório do adiantamento de uma competência
    /// "Cancelar" (e Esc): desfaz a linha em edição e fecha.
    void reject() override;

private:
    ContextoAdiantamento m_c;
    platform::ui::DataSource *m_fonte = nullptr, *m_fonteFunc = nullptr;
    platform::ui::DbGrid *m_grid = nullptr;
};

/// As folhas de pró-labore (TFolhaProLabore) e de autônomos (TFolhaServicos).
struct ContextoFolhaPessoas {
    movimento::FolhaPessoas tipo = movimento::FolhaPessoas::ProLabore;
    common::Interacao *ui = nullptr;
    movimento::TabelasPessoas tabelas;
    std::function<std::optional<QString>()> perguntarCompetencia;
    bool dataPagamento = true;
    /// "&Selecionar empresa": o seletor; false quando não confirmado.
    std::function<bool()> selecionarEmpresa;
    /// Mostra as páginas prontas da folha ou dos recibos.
    std::function<void(const platform::report::Document &, const QString &titulo)> visualizar;
    QString escritorio;
};

class TFolhaPessoas : public QDialog {
    Q_OBJECT
public:
    TFolhaPessoas(ContextoFolhaPessoas contexto, QWidget *parent = nullptr);
    ~TFolhaPessoas() override;
    platform::ui::DbGrid *DBGrid1() const { return m_grid; }
    void Button1Click();  ///< "&Fazer nova folha"
    void BttnSelecionarEmpresaClick();
    void ImprimirClick();  ///< a folha das linhas da empresa
    void RecibosClick();   ///< pró-labore: os recibos

private:
    ContextoFolhaPessoas m_c;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::DbGrid *m_grid = nullptr;
    QLabel *m_empresa = nullptr;
};

} // namespace folha::janelas
