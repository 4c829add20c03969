// A listagem do plano de contas (o plano todo ou só as contas utilizadas) e o
// transporte do saldo final do exercício anterior para o saldo inicial do atual.
#pragma once

#include "fiscal/balancos/fechamentobalanco.h"
#include "fiscal/balancos/relatoriocontabil.h"
#include "platform/report/page.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <utility>
#include <vector>

namespace platform::db {
class Dataset;
}

namespace fiscal::balancos {

struct LinhaPlano {
    QString CodCta, DescrCta, NatCta, CodContaReduzido, CodCtaRef;
    int GrauCta = 0;
};

/// As contas de um arquivo de plano (o da empresa ou o geral "Cont.DB"), por código e descrição.
Result<std::vector<LinhaPlano>> LerPlano(platform::db::Session *sessao, const QString &pasta, const QString &arquivo);

/// As contas utilizadas: saldo inicial, débitos, créditos ou saldo atual diferentes de
/// zero, cada coluna por si (valores que se anulam não escondem a conta).
std::vector<LinhaPlano> ContasUtilizadas(const SaldosPlano &saldos);

struct PedidoListagemPlano {
    QDate data;                 ///< "Data: " (o último dia do mês escolhido)
    QDate impressao;            ///< a data da impressão
    int folhaInicial = 1;
    bool comReferencia = false; ///< a coluna "Ref." da listagem do plano geral
};

platform::report::Document ImprimirPlanoContas(const std::vector<LinhaPlano> &linhas, const EmpresaContabil &empresa,
                                               const PedidoListagemPlano &pedido);

/// A conferência da configuração da DRE: cada conta analítica de resultado (código
/// começado por 3, 4 ou 5) com saldo atual positivo tem de chegar, por ela ou por uma
/// das contas de nível superior, a exatamente uma linha da DRE que exista. Devolve uma
/// linha por conta com erro ("Conta Grupo: ...  Erro: ..."), terminada por CR LF.
/// `codigoDRE` dá o `CodDRE` de cada conta do plano; `linhasDRE`, os códigos das
/// linhas da DRE ("01") da empresa.
QStringList ConferirConfiguracaoDRE(const SaldosPlano &saldos, const QHash<QString, QString> &codigoDRE,
                                    const QSet<QString> &linhasDRE);
/// O `CodDRE` de cada conta do plano da empresa e os códigos das linhas da DRE dela.
Result<std::pair<QHash<QString, QString>, QSet<QString>>> LerConfiguracaoDRE(platform::db::Session *sessao,
                                                                             const QString &pastaExercicio,
                                                                             const QString &codigoEmpresa);
/// "Nenhum erro foi encontrado." ou o aviso de que os erros foram para a área de transferência.
QString MensagemConferenciaDRE(const QStringList &erros);

/// O que o transporte do saldo precisa.
struct PedidoTransporte {
    QString pastaExercicioAnterior;  ///< vazia ou inexistente: não há exercício anterior
    QString codigoEmpresa;
    int exercicioAnterior = 0;
    /// Confirma o transporte depois que os saldos do ano anterior estão recalculados.
    std::function<bool(const QString &pergunta)> confirmar;
};

struct ResultadoTransporte {
    int transportadas = 0;
    QStringList naoEncontradas;  ///< "código - descrição" das contas que o plano atual não tem
    /// O texto das contas não encontradas, para a área de transferência (vazio sem faltas).
    QString textoNaoEncontradas() const;
};

/// "Confirma o transporte ...?": a pergunta antes de gravar os saldos.
QString PerguntaTransporte(int exercicioAnterior);
/// "Os erros foram listados na área de transferência. ..."
QString MensagemErrosTransporte();

/// Recalcula os saldos do exercício anterior em 31/12 (sem centro de custo), pergunta e
/// leva o saldo atual de cada conta para o saldo inicial da conta de mesmo código de
/// `plano` (o plano atual), numa transação. Cancelado: o cancelamento silencioso.
Result<ResultadoTransporte> TransportarSaldoAnterior(platform::db::Session *sessao, platform::db::Dataset &plano,
                                                     const PedidoTransporte &pedido, const Continuar &continuar = {});

} // namespace fiscal::balancos
