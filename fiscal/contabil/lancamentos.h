// As regras do lançamento de lotes no diário: a conta analítica do plano, a partida
// dobrada de um passo, a conferência de cada linha, a proposta do crédito que
// equilibra o lote, o caminho pelas linhas de um código de contabilização automática
// e as variáveis dos históricos. As gravações passam pelos conjuntos do módulo de
// dados (que somam o lote) dentro de uma gravação tudo ou nada.
#pragma once

#include "fiscal/dados/tdm2.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace fiscal::contabil {

using platform::text::Currency;

/// Uma conta do plano da empresa.
struct ContaPlano {
    QString codigo, descricao, natureza, reduzido, observacoes, contraPartida, grupo;
    int grau = 0;
};

/// A conta `codigo` do plano aberto em `plano` (procurada em todo o arquivo, sem o
/// filtro do conjunto); nada quando não existe.
platform::Result<std::optional<ContaPlano>> ContaDoPlano(platform::db::Dataset &plano, const QString &codigo);
/// A conta analítica cujo código reduzido é `reduzido`; nada quando não existe.
platform::Result<std::optional<ContaPlano>> ContaPorReduzido(platform::db::Dataset &plano, const QString &reduzido);

/// A conta de uma linha do diário tem de ser uma conta analítica do plano aberto em
/// `plano`: vazio quando serve, senão a mensagem ("Conta não informada." para um
/// código sem algarismos, "Conta não encontrada" para um que o plano não tem como
/// analítica).
platform::Result<QString> ConferirContaDaLinha(platform::db::Dataset &plano, const QString &codigo);

/// O texto do rótulo das linhas que faltam de um código de contabilização: "Faltam n
/// lançamentos" (n contando a linha atual) ou "Último lançamento" na última.
QString TextoRestantes(int quantidade, int posicao);

/// O crédito proposto a uma linha nova: o que equilibra as linhas já gravadas.
Currency PropostaCredito(Currency totalDebitos, Currency totalCreditos);

/// A variável do histórico que começa no primeiro "*" (posição e tamanho): "*ESP*",
/// "*SER*", "*NF1*", "*NF2*" têm cinco caracteres, "*RAZAOSOCIAL*" treze, outro "*"
/// só ele. Nada quando o texto não tem "*".
std::optional<std::pair<int, int>> MarcadorHistorico(const QString &texto);

/// Uma linha como digitada na janela das linhas.
struct LinhaDigitada {
    QString conta;
    QString debCred;
    Currency valorDebito, valorCredito;
};
/// A conferência da linha antes de gravar: a mensagem da primeira falha, vazia quando
/// a linha serve. A conta tem de ser uma conta analítica do plano (`contaAnalitica`).
QString ConferirLinha(const LinhaDigitada &linha, bool contaAnalitica);

/// Grava a linha atual de `dm2.Diario` como linha digitada ("01", "Cliente") com a
/// soma do lote, tudo ou nada.
platform::Status GravarLinhaDigitada(dados::TDM2 &dm2);

/// O histórico do lote atual vai para as linhas dele que não têm histórico (gravadas
/// antes de o histórico do lote ser digitado), sem somar o lote de novo; tudo ou nada.
platform::Status HistoricoDoLoteNasLinhas(dados::TDM2 &dm2);

/// O lote atual fecha sem pergunta: débitos iguais aos créditos e ao menos uma linha.
bool LoteConfere(dados::TDM2 &dm2);

/// "&Cancelar" do lote: desfaz a edição do lote e da linha e apaga o lote (com as
/// linhas) quando débitos mais créditos dão zero.
platform::Status CancelarLote(dados::TDM2 &dm2);

/// A partida dobrada de um passo (um débito, um crédito, o mesmo valor).
struct PartidaDobrada {
    QString data, valor;
    QString contaDebito, centroDebito, contaCredito, centroCredito;
    QString codHist;
    std::array<QString, 5> historico;
};
/// Onde a partida falhou, para a janela pôr o foco.
enum class CampoPartida { Nenhum, Data, Valor, Debito, Credito, Historico };
struct ResultadoPartida {
    CampoPartida campo = CampoPartida::Nenhum;
    QString mensagem;
    int numeroLote = 0;
    bool ok() const { return campo == CampoPartida::Nenhum && mensagem.isEmpty(); }
};
/// Confere e grava o lote de primeira fórmula: o lote e as suas duas linhas entram
/// juntos ou nada entra. Um valor zero é recusado ("Valor inválido."), as duas
/// contas têm de ser analíticas do plano e o histórico não fica vazio.
ResultadoPartida LancarPartidaDobrada(dados::TDM2 &dm2, const PartidaDobrada &partida);

/// A data digitada serve ao exercício: vazio quando sim, senão a mensagem.
QString ConferirDataExercicio(const QString &texto, const QString &exercicio);

} // namespace fiscal::contabil
