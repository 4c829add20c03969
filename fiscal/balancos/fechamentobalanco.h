// O fechamento de balanço: os saldos do plano de contas de uma empresa calculados do
// diário, na memória. Nada é gravado no plano: cada execução lê o plano e o diário e
// devolve os saldos, e os relatórios, os razões e a contabilização automática leem
// esse resultado. Toda execução que termina cancelada devolve o cancelamento
// silencioso, e quem a chamou não imprime nada.
#pragma once

#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <functional>
#include <type_traits>
#include <vector>

namespace platform::db {
class Session;
}

namespace fiscal::balancos {

using platform::Result;
using platform::Status;
using platform::text::Currency;

/// Uma conta do plano com as colunas de saldo como o fechamento as deixa. Todo saldo
/// fica do lado da natureza da conta: natureza "D" é débitos menos créditos; qualquer
/// outra (normalmente "C", também a vazia) é créditos menos débitos.
struct SaldoConta {
    QString CodCta, DescrCta, NatCta, CodCentroCusto, CodCtaGrupo, CodContaReduzido, CodCtaRef;
    int GrauCta = 0;
    /// Grau 5: o saldo de abertura digitado. Sintéticas: o que as filhas somaram.
    Currency SaldoInicial;
    /// No balancete: o movimento de 1º de janeiro até a véspera do período (grau 5).
    /// No fechamento numa data: igual ao saldo atual.
    Currency BaixarValor;
    Currency TotalDebitos, TotalCreditos, SaldoAtual;

    bool naturezaDevedora() const { return NatCta == QStringLiteral("D"); }
    /// O saldo antes do período, como o balancete o imprime.
    Currency saldoAnterior() const { return SaldoInicial + BaixarValor; }
};

/// O movimento de uma conta do diário que não está no plano: listado, nunca perdido.
struct ContaForaDoPlano {
    QString CodCta;
    Currency debitosAnteriores, creditosAnteriores;  ///< antes do período
    Currency TotalDebitos, TotalCreditos;             ///< do período (ou até a data)
};

struct SaldosPlano {
    std::vector<SaldoConta> contas;  ///< na ordem do código (e da descrição)
    std::vector<ContaForaDoPlano> contasForaDoPlano;  ///< em ordem de código
    QDate dataInicial, dataFinal;   ///< o período (no fechamento numa data, a inicial é nula)

    /// A conta de código `codigo` (a primeira, quando o plano repete o código); nula quando falta.
    const SaldoConta *conta(const QString &codigo) const;
    SaldoConta *conta(const QString &codigo);
    void indexar();

private:
    QHash<QString, int> m_indice;
};

/// O que uma execução lê: a pasta do exercício, a empresa e, opcionalmente, o centro
/// de custo (que limita só o movimento do diário; os saldos de abertura são da conta
/// inteira).
struct PedidoSaldos {
    QString pastaExercicio;
    QString codigoEmpresa;
    int exercicio = 0;
    QString centroCusto;
    /// Falso no "balancete antes do encerramento": tira do movimento do período os
    /// lançamentos de encerramento (operação "09").
    bool apurarSaldoCompleto = true;
};

/// O acompanhamento de uma apuração: o passo, chamado a cada conta ou linha tratada,
/// devolve falso para cancelar; a fase, quando alguém a quer, recebe o texto da etapa
/// que começa ("Levantando o movimento a débito e a crédito", "Totalizando os grupos e
/// subgrupos ...", "Apurando saldo atual").
struct Continuar {
    std::function<bool(int feito, int total)> passo;
    std::function<void(const QString &etapa)> fase;

    Continuar() = default;
    template <typename F>
        requires std::is_invocable_r_v<bool, F, int, int>
    Continuar(F f) : passo(std::move(f))
    {
    }

    explicit operator bool() const { return static_cast<bool>(passo); }
    bool operator()(int feito, int total) const { return passo(feito, total); }
    void avisar(const QString &etapa) const
    {
        if (fase)
            fase(etapa);
    }
};

/// Os textos das etapas de uma apuração, na ordem em que aparecem.
namespace etapas {
QString LevantandoMovimento();
QString LevantandoMovimentoPeriodo();
QString Totalizando();
QString ApurandoSaldoAtual();
} // namespace etapas

class FechamentoBalanco {
public:
    explicit FechamentoBalanco(platform::db::Session *sessao = nullptr) : m_sessao(sessao) {}

    /// Os saldos numa data: o movimento do começo do diário até `data`.
    Result<SaldosPlano> Fechou(const PedidoSaldos &pedido, const QDate &data, const Continuar &continuar = {}) const;
    /// O balancete de um período: o movimento de 1º de janeiro até a véspera de
    /// `inicio` fica em BaixarValor, o do período em TotalDebitos e TotalCreditos.
    Result<SaldosPlano> BalanceteVerificacao(const PedidoSaldos &pedido, const QDate &inicio, const QDate &fim,
                                             const Continuar &continuar = {}) const;

private:
    platform::db::Session *m_sessao;
};

/// Soma as contas de grau 5, 4, 3 e 2, nesta ordem, nas contas do grupo: o saldo
/// inicial entra com o sinal trocado quando a natureza da filha é outra que a do
/// grupo; débitos e créditos somam sempre. No passo do grau 5 o saldo inicial da
/// filha leva junto o seu movimento anterior (BaixarValor).
Status RecalcularSaldoGrupoPlanoContas(SaldosPlano &saldos, const Continuar &continuar = {});

/// O saldo atual de cada conta pelas suas próprias colunas.
void ApurarSaldoAtual(SaldosPlano &saldos);

/// "CONTA NÃO CADASTRADA NO PLANO DE CONTAS": a descrição das contas do diário que o
/// plano não tem, nos relatórios que as listam.
QString DescricaoContaForaDoPlano();

/// O texto de "Não existe tabela para a empresa ..." quando o plano da empresa falta.
QString MensagemSemPlano(const QString &nomeEmpresa, int exercicio);

} // namespace fiscal::balancos
