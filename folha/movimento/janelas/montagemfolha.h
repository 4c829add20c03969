// As peças que as janelas das folhas sobre a moldura (a mensal e a semanal, as do
// 13º, a de férias e a de rescisão) montam do mesmo jeito: o topo com a competência,
// a grade das verbas e o seu menu, as colunas de botões, o navegador de
// funcionários, e as ações da grade que só leem a moldura. Cada janela monta com
// elas o que é comum e guarda só o que é seu.
#pragma once

#include "common/interacao/interacao.h"
#include "folha/movimento/folhamovimento.h"
#include "platform/ui/datasetmodel.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QBoxLayout;
class QDialog;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace platform::ui {
class DbGrid;
class Navigator;
}

namespace folha::janelas {

/// Grava o registro em edição de `t` (nada a gravar sem tabela ou sem edição).
platform::Status GravarSeEmEdicao(platform::db::Table *t);

/// O texto de um campo do registro atual; vazio sem tabela aberta com registros.
QString TextoDoCampo(platform::db::Table *t, const QString &campo);

/// "código - razão social" da empresa atual.
QString TextoDaEmpresa(platform::db::Table *empresas);

/// Um botão das folhas: com o nome e a dica, sem ser o botão padrão do diálogo.
QPushButton *BotaoFolha(const QString &texto, const QString &nome, QWidget *dono, const QString &dica = {});

/// O título da janela, em negrito e quatro pontos maior.
QLabel *TituloFolha(const QString &texto, QWidget *dono);

/// A linha do topo: o título à esquerda e, à direita, `rotulo` e o painel da
/// competência (PanelCompetencia), que é devolvido.
QLabel *TopoFolha(QBoxLayout *raiz, QWidget *dono, const QString &titulo, const QString &competencia,
                  const QString &rotulo = QStringLiteral("Competência:"));

/// As colunas das linhas de verbas: código e descrição só de leitura, referência e
/// base (com os títulos dados; vazios, os rótulos dos campos) e o valor.
QList<platform::ui::DatasetModel::Column> ColunasVerbas(const QString &referencia = {}, const QString &base = {});

/// Uma grade editável das linhas de verbas de `linhas`; a fonte de dados pertence a
/// `donoFonte` (nulo: à própria grade).
platform::ui::DbGrid *GradeVerbas(platform::db::Table *linhas, const QString &nome, QWidget *dono,
                                  const QList<platform::ui::DatasetModel::Column> &colunas,
                                  QObject *donoFonte = nullptr);

/// Um botão de uma coluna de botões: o texto, o nome, a dica e o que ele faz.
struct BotaoDeFolha {
    QString texto;
    QString nome;
    QString dica;
    std::function<void()> acao;
};

/// Um quadro de botões empilhados, na ordem dada, ligados às suas ações.
QGroupBox *GrupoDeBotoes(QWidget *janela, const QString &titulo, const QList<BotaoDeFolha> &botoes);

/// " Verba Atual ": "&Recalcular" (BitBtn1) e "E&xcluir" (BitBtn9) da verba atual,
/// com as dicas do quadro ao lado.
QGroupBox *GrupoVerbaAtual(QWidget *janela, std::function<void()> recalcular, std::function<void()> excluir);

/// A linha em edição da grade das verbas gravada, como ao deixá-la por outra linha: o
/// que está digitado entra no registro, uma linha nova sem nada digitado sai, e a
/// linha se grava pelas regras do módulo de dados (os zeros, os dois decimais). Nada
/// a fazer sem linha em edição. Passa pela regra de saída da linha da grade: para a
/// grade que grava ao deixar a linha (LeaveRule::Post).
platform::Status GravarLinhaDaGrade(platform::ui::DbGrid *grade, QWidget *janela);

/// "Fec&har" (BitBtn6): fecha a janela como cancelada; com `acao`, faz ela no lugar.
QPushButton *BotaoFechar(QDialog *janela, std::function<void()> acao = {});

/// As ações da coluna de botões das folhas mensais (a mensal e as do 13º).
struct AcoesColunaMensal {
    std::function<void()> recalcular;          ///< BitBtn1
    std::function<void()> excluir;             ///< BitBtn9
    std::function<void()> excluirFuncionario;  ///< BitBtn7
    std::function<void()> lancar;              ///< BitBtn8
    std::function<void()> recalcularTodas;     ///< BitBtn11
    std::function<void()> excluirTodos;        ///< BitBtn10
    std::function<void()> mudarCompetencia;    ///< BitBtn5
    std::function<void()> fechar;              ///< BitBtn6; sem ela, fecha a janela
};

/// A coluna de botões das folhas mensais: " Verba Atual ", " Lançamentos ",
/// "&Mudar Competência" e, embaixo, "Fec&har".
QVBoxLayout *ColunaBotoesMensal(QDialog *janela, const AcoesColunaMensal &acoes);

/// Os itens do menu da grade das verbas, na ordem em que aparecem.
struct ItensMenuVerbas {
    std::function<void()> recalcular;      ///< "&Recalcular a verba atual"
    std::function<void()> excluir;         ///< "&Excluir a verba atual"
    std::function<void()> excluirZeradas;  ///< "E&xcluir verbas zeradas"
    /// "Ex&cluir verbas zeradas (todos funcionários)": sem valor, a folha não tem o
    /// item; com uma função vazia, o item está lá sem fazer nada.
    std::optional<std::function<void()>> excluirZeradasTodos;
    std::function<void()> incluir;  ///< "&Incluir verba nova" (Incluirverbanova1)
    /// "Calculadora" (F9); sem ela quando falso.
    bool calculadora = true;
    common::Interacao *ui = nullptr;
    /// Os itens próprios da folha depois da calculadora.
    std::function<void(QMenu &)> depoisDaCalculadora;
    std::function<void()> copiarRastreamento;  ///< "Copiar o rastreamento para área de transferência"
};

/// O menu da grade das verbas, aberto pelo botão direito sobre a grade (com a dica
/// que o diz).
QMenu *MenuDaGrade(QWidget *janela, platform::ui::DbGrid *grade, const ItensMenuVerbas &itens);

/// Abre `menu` pelo botão direito sobre `alvo`.
void AbrirMenuPeloBotaoDireito(QWidget *alvo, QMenu *menu);

/// O navegador do funcionário atual (primeiro, anterior, próximo, último); a fonte
/// de dados pertence a `donoFonte`.
platform::ui::Navigator *NavegadorFuncionarios(platform::db::Table *func, QWidget *dono, QObject *donoFonte);

/// Chama `atualizar` quando o funcionário atual muda ou é alterado; devolve o ouvinte.
int OuvirFuncionario(platform::db::Table *func, std::function<void()> atualizar);

/// O duplo clique na grade: as informações da verba atual, quando há.
void InformarVerba(movimento::FolhaMovimento &moldura, common::Interacao &ui);

/// O rastreamento do cálculo para a área de transferência, com o aviso.
void CopiarRastreamento(movimento::FolhaMovimento &moldura, common::Interacao &ui);

/// "Recalcular verb&as": a grade das verbas fica parada durante a corrida e volta ao
/// fim, também quando a corrida para com erro.
void RecalcularComGradeParada(QWidget *janela, platform::db::Table *linhas, const std::function<platform::Status()> &acao);

} // namespace folha::janelas
