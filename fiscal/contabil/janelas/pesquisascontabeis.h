// As pesquisas (F2) das janelas de lançamento e da conta: contas analíticas, códigos
// de contabilização, históricos padrões e centros de custo; e a calculadora (F9). Cada uma devolve o que
// foi escolhido, ou nada quando cancelada, e deixa o conjunto com o filtro de antes.
#pragma once

#include "fiscal/contabil/lancamentos.h"

#include <functional>
#include <optional>

class QAction;
class QEvent;
class QLineEdit;
class QPushButton;
class QWidget;

namespace fiscal::janelas {

/// A conta escolhida no plano (`dm2.PesqPlanCont`); com `soAnaliticas`, só as de grau 5 servem.
std::optional<contabil::ContaPlano> PesquisarContaPlano(QWidget *dono, dados::TDM2 &dm2, bool soAnaliticas);
/// O código de contabilização escolhido (`dm2.HCCA`).
std::optional<QString> PesquisarCodigoCCA(QWidget *dono, dados::TDM2 &dm2);
/// O histórico escolhido: `dm2.HistCont` fica na linha dele.
bool PesquisarHistoricoPadrao(QWidget *dono, dados::TDM2 &dm2);
/// O centro de custo escolhido (`dm2.CentCust`).
std::optional<QString> PesquisarCentroCusto(QWidget *dono, dados::TDM2 &dm2);

/// O botão "..." de uma pesquisa ao lado do seu campo: fora da ordem do Tab (pelo
/// teclado, a pesquisa é o F2) e nunca o botão padrão da janela.
QPushButton *BotaoPesquisa(QWidget *janela);

/// O item "Calculadora" (F9) da janela: a calculadora dos programas, cujo valor vai
/// para a área de transferência; `calculadora`, quando dada, a substitui.
QAction *AdicionarCalculadoraF9(QWidget *janela, std::function<void()> calculadora = {});

/// Ao entrar no campo de uma data proposta: o dia fica selecionado, e o que se digita
/// o troca. Chamada na entrada do campo (o foco), age depois de o campo tratá-la.
void SelecionarDiaDaData(QLineEdit *data);

/// Ao entrar numa linha de histórico que tem uma variável ("*", "*NF1*"...): a
/// variável fica selecionada, e o que se digita a troca sem apagar o resto da linha.
/// Chamada com cada evento da linha; age na entrada pelo usuário (não na volta de uma
/// mensagem ou de um menu), depois de o campo tratá-la.
void SelecionarVariavelDoHistorico(QLineEdit *linha, const QEvent *evento);

/// As demonstrações cujos itens a conta aponta.
enum class Demonstracao { DRE, DLPA, DMPL };

/// O filtro dos itens da demonstração na configuração das demonstrações da empresa.
QString FiltroDemonstracao(Demonstracao d);
/// A legenda da pesquisa de itens da demonstração.
QString LegendaDemonstracao(Demonstracao d);
/// O código do item escolhido na configuração (`dm2.Demo`), filtrada só durante a
/// pesquisa (o filtro sai também na falha); nada quando cancelada; falha sem a tabela.
platform::Result<std::optional<QString>> PesquisarItemDemonstracao(QWidget *dono, dados::TDM2 &dm2, Demonstracao d);

} // namespace fiscal::janelas
