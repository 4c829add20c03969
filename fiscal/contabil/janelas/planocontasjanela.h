// O plano de contas ("Contabilidade - Plano de Contas", geral ou da empresa) com as
// suas ferramentas, e a inclusão ou alteração de uma conta ("Inclusão de Conta p/
// Contabilidade").
#pragma once

#include "fiscal/cadastros/janelas/modelform.h"
#include "fiscal/contabil/janelas/ambientecontabil.h"
#include "fiscal/contabil/janelas/pesquisascontabeis.h"

#include <QDialog>

#include <array>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace platform::ui {
class DbGrid;
class DbLineEdit;
class DbCheckBox;
}

namespace fiscal::janelas {

/// "O plano de contas geral está vazio...": a cópia do plano geral sem contas.
QString MensagemPlanoGeralVazio();

class TPlanoContas : public TModelForm {
public:
    /// `ambiente.codigoEmpresa` vazio: o plano geral (sem "&Geral" nem as exclusões).
    /// `escolherOutraEmpresa` pergunta a empresa de origem da cópia e devolve o
    /// arquivo do plano dela no exercício pedido (nada quando cancelada).
    TPlanoContas(QWidget *parent, AmbienteContabil ambiente,
                 std::function<std::optional<QString>(QWidget *, const QString &exercicio)> escolherOutraEmpresa = {});

    QPushButton *Incluir() const { return m_incluir; }
    QPushButton *Alterar() const { return m_alterar; }
    QPushButton *Geral() const { return m_geral; }
    platform::ui::DbGrid *Grade() const { return m_grade; }
    QAction *itemPlano(const QString &texto) const;

    platform::Status IncluirClick();
    platform::Status AlterarClick();
    platform::Status GeralClick();
    platform::Status OutraEmpresaClick();
    platform::Status RecalcularClick();
    platform::Status Pesquisar(int campo);
    void Modo(bool alteracao);

    /// "&Fechar" (e Esc): grava a conta em edição na grade e fecha.
    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void executar(const std::function<platform::Status()> &acao);
    void montarMenu();

    AmbienteContabil m_amb;
    std::function<std::optional<QString>(QWidget *, const QString &)> m_outraEmpresa;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::DbGrid *m_grade = nullptr;
    QPushButton *m_incluir = nullptr, *m_alterar = nullptr, *m_geral = nullptr, *m_outra = nullptr,
                *m_recalcular = nullptr;
    QLabel *m_instrucao = nullptr;
    QList<QAction *> m_itens;
};

class TEditaConta : public QDialog {
public:
    /// O plano (`ambiente.dm2.PlanCont`) já em inclusão ou alteração. `codigoAnterior`
    /// é o código da sintética antes da alteração (vazio para as analíticas).
    TEditaConta(QWidget *parent, AmbienteContabil ambiente, const QString &codigoAnterior);

    platform::ui::DbLineEdit *Codigo() const { return m_codigo; }
    platform::ui::DbLineEdit *Natureza() const { return m_natureza; }
    platform::ui::DbLineEdit *Grau() const { return m_grau; }
    platform::ui::DbLineEdit *Grupo() const { return m_grupo; }
    platform::ui::DbLineEdit *SaldoInicial() const { return m_saldo; }
    platform::ui::DbLineEdit *ContraPartida() const { return m_contra; }
    platform::ui::DbLineEdit *CentroCusto() const { return m_centro; }
    QComboBox *AjusteLalur() const { return m_ajusteLalur; }
    QCheckBox *ParteBLalur() const { return m_parteB; }
    QCheckBox *PagamentoAutomatico() const { return m_pagtoAutomatico; }
    QToolButton *BotaoContraPartida() const { return m_pesquisaContra; }
    QToolButton *BotaoCentroCusto() const { return m_pesquisaCentro; }
    QLabel *DescricaoGrupo() const { return m_descricaoGrupo; }

    /// As conferências de cada campo ao sair: a mensagem da falha, vazia quando serve.
    QString SairCodigo();
    QString SairNatureza();
    QString SairGrau();
    QString SairGrupo();
    QString SairContraPartida();
    /// O código digitável (inclusão, "U") ou só para leitura e cinza (conta que já existe).
    void CodigoEditavel(bool editavel);
    /// Sair de "Contabilização Automática de Pagamento" marcada: o foco vai à contra
    /// partida (ou, quando ela não o toma, a "Controla na Parte B do Lalur").
    void SairPagamentoAutomatico();
    /// A pesquisa da conta superior (F2 nela ou o botão ao lado): só as contas do grau
    /// logo acima do da conta.
    void PesquisarGrupo();
    /// As pesquisas da contra partida (só analíticas) e do centro de custo (F2 no campo
    /// ou o botão ao lado): o escolhido vai para a conta.
    void PesquisarContraPartida();
    void PesquisarCentro();
    platform::Status OkClick(bool incluirOutra);
    /// A pesquisa de item da demonstração (botão ao lado do campo, ou F2 nele): o
    /// código escolhido vai para a conta.
    platform::Status PesquisarDemonstracaoClick(Demonstracao d);
    platform::ui::DbLineEdit *CampoDemonstracao(Demonstracao d) const { return m_demonstracoes[static_cast<size_t>(d)].first; }
    QToolButton *BotaoDemonstracao(Demonstracao d) const { return m_demonstracoes[static_cast<size_t>(d)].second; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void reject() override;

private:
    void seguirGrau(int grau);
    int grau() const;

    AmbienteContabil m_amb;
    QString m_codigoAnterior;
    platform::ui::DataSource *m_fonte = nullptr;
    platform::ui::DbLineEdit *m_codigo = nullptr, *m_reduzido = nullptr, *m_descricao = nullptr, *m_natureza = nullptr,
                             *m_grau = nullptr, *m_grupo = nullptr, *m_contra = nullptr, *m_taxa = nullptr,
                             *m_saldo = nullptr, *m_centro = nullptr;
    QList<QWidget *> m_analiticos;
    QLabel *m_descricaoGrupo = nullptr;
    QToolButton *m_pesquisaGrupo = nullptr, *m_pesquisaContra = nullptr, *m_pesquisaCentro = nullptr;
    QComboBox *m_ajusteLalur = nullptr;
    QCheckBox *m_parteB = nullptr, *m_pagtoAutomatico = nullptr;
    std::array<std::pair<platform::ui::DbLineEdit *, QToolButton *>, 3> m_demonstracoes{};
    QPushButton *m_incluir = nullptr, *m_ok = nullptr, *m_cancelar = nullptr;
    bool m_conferindo = false;
};

} // namespace fiscal::janelas
