// A contabilização automática dos pagamentos: as contas marcadas para baixa mensal
// (fornecedores, impostos e salários a pagar) recebem o seu saldo do fim do mês como
// valor a baixar e a data de pagamento dentro do mês; depois cada conta com valor vira
// um lote de duas linhas, operação "02", usuário "Sistema".
#pragma once

#include "fiscal/balancos/fechamentobalanco.h"

#include <array>
#include <vector>

namespace platform::db {
class Dataset;
}

namespace fiscal::balancos {

/// "Contabilização Automática - MM/AAAA"
QString TituloContabilizacaoAutomatica(int mes, int exercicio);

/// A data de pagamento levada para o mês: o mesmo dia (o último do mês quando o mês é
/// mais curto) ou o dia 1º quando não há data.
QDate DataBaixaNoMes(const QDate &data, int mes, int exercicio);

/// Prepara as contas marcadas ("ContabPagtoAutom" = "S") do `plano` da empresa: o saldo
/// atual do fim do mês (de `saldos`), o valor a baixar igual a ele e a data de
/// pagamento no mês. Devolve quantas contas ficam com valor a baixar maior que zero.
Result<int> PrepararContabilizacao(platform::db::Dataset &plano, const SaldosPlano &saldos, int mes,
                                   int exercicio);

/// Uma linha de lançamento automático: o lote, a data, a conta, o lado ("D" ou "C"),
/// o valor e o código da operação.
struct LinhaAutomatica {
    qint64 lote = 0;
    QDate data;
    QString conta, lado;
    Currency valor;
    QString operacao;
};

/// Acrescenta a `linhas` a linha `l`, do usuário "Sistema", sem gravar: quem chama
/// completa os outros campos e grava.
Status AcrescentarLinhaAutomatica(platform::db::Dataset &linhas, const LinhaAutomatica &l);

/// O filtro da lista das contas a baixar.
QString FiltroContasABaixar();

/// Uma conta da lista, como a janela a mostra e edita.
struct ContaAutomatica {
    qint64 UsoVorn = 0;
    QString CodCta, DescrCta, NatCta;
    Currency SaldoAtual, BaixarValor;
    QDate DataBaixa;
    QString CodHistBaixa, ContaContraPartidaPagto;
    std::array<QString, 5> HistoricoBaixa;
};

/// As contas do conjunto (o plano filtrado pelas contas a baixar), na sua ordem.
Result<std::vector<ContaAutomatica>> LerContasAutomaticas(platform::db::Dataset &contas);
/// Grava no plano a data, o valor pago, o histórico e a contrapartida da conta.
Status GravarContaAutomatica(platform::db::Dataset &plano, const ContaAutomatica &conta);
/// "&Não Baixar Conta": a conta deixa de ser baixada, nesta e nas próximas vezes.
Status NaoBaixarConta(platform::db::Dataset &plano, qint64 usoVorn);

/// Os conjuntos que a contabilização usa: as contas listadas (o plano filtrado pelas
/// contas a baixar), a pesquisa do plano (para a contrapartida), os lotes e as linhas.
struct ConjuntosContabilizacao {
    platform::db::Dataset *contas = nullptr;
    platform::db::Dataset *pesquisaPlano = nullptr;
    platform::db::Dataset *lotes = nullptr;
    platform::db::Dataset *linhas = nullptr;
};

/// Confere todas as contrapartidas ("Contra partida não existente. Conta ..." na
/// primeira que falta, sem gravar nada) e grava um lote por conta com data e valor;
/// a conta fica com o saldo menos o valor e o valor a baixar zerado.
Status Contabilizar(const ConjuntosContabilizacao &c, const Continuar &continuar = {});

} // namespace fiscal::balancos
