// O livro razão (primeiro modelo) e o livro caixa: os lotes do período desdobrados em
// movimentos de conta e contrapartida, guardados só na memória desta execução (duas
// estações que imprimem juntas não se misturam), e as páginas dos dois formatos.
#pragma once

#include "fiscal/balancos/fechamentobalanco.h"
#include "fiscal/balancos/relatoriocontabil.h"
#include "platform/report/page.h"

#include <array>
#include <vector>

namespace fiscal::balancos {

/// Uma linha do diário como o desdobramento a lê.
struct LinhaLote {
    QString CodCta, DebCred, CodgCentroCusto;
    Currency ValorDeb, ValorCred;
    std::array<QString, 5> Hist;
};

/// Um lote com as suas linhas, na ordem do índice do lote.
struct LoteRazao {
    qint64 Lote = 0;
    QDate Data;
    int Formula = 0;
    double CodigoRelatorioGerencial = 0;
    std::array<QString, 5> Hist;
    std::vector<LinhaLote> linhas;
};

/// Um movimento do razão: a conta, a contrapartida e o lado na conta.
struct MovimentoRazao {
    QString CodCta;
    QDate Data;
    QString CodCtaContrapartida, DebCred;
    Currency ValorDeb, ValorCred;
    std::array<QString, 5> Hist;
    double NumLote = 0;
    QString CodgCentroCusto;
};

/// Forma 1: um débito e um crédito, cada conta com a outra por contrapartida.
void LanctoFormula1(const LoteRazao &lote, bool variosHistoricosPorLote, std::vector<MovimentoRazao> &razao);
/// Forma 2: um débito e vários créditos; o débito sai repartido por contrapartida.
void LanctoFormula2(const LoteRazao &lote, bool variosHistoricosPorLote, std::vector<MovimentoRazao> &razao);
/// Forma 3: vários débitos e um crédito, o espelho da forma 2.
void LanctoFormula3(const LoteRazao &lote, bool variosHistoricosPorLote, std::vector<MovimentoRazao> &razao);
/// Formas 4 e 0 (vários de cada lado, ou um lado só): cada linha é um movimento na
/// sua conta, sem contrapartida, para que o razão feche com os totais que imprime.
void LanctoSemContrapartida(const LoteRazao &lote, bool variosHistoricosPorLote, std::vector<MovimentoRazao> &razao);
/// Desdobra um lote pela sua forma.
void DesdobrarLote(const LoteRazao &lote, bool variosHistoricosPorLote, std::vector<MovimentoRazao> &razao);

/// Que históricos a leitura dos lotes traz: os dois, só os do lote ou só os das linhas.
enum class HistoricosLidos { Todos, DoLote, DasLinhas };

/// Os lotes da empresa com data no período (sem datas: todos), na ordem de data e
/// número, com as suas linhas; os históricos que não se leem ficam vazios.
Result<std::vector<LoteRazao>> LerLotes(platform::db::Session *sessao, const QString &pasta, const QString &codigo,
                                        const QDate &inicio = {}, const QDate &fim = {},
                                        const Continuar &continuar = {},
                                        HistoricosLidos historicos = HistoricosLidos::Todos);

/// Todos os lotes desdobrados (a visão do razão da contabilização automática).
Result<std::vector<MovimentoRazao>> LevantaRazao(platform::db::Session *sessao, const QString &pasta,
                                                 const QString &codigo, bool variosHistoricosPorLote);

/// O que o usuário pede na janela do razão.
struct PedidoRazao {
    QDate dataInicial, dataFinal;
    QString contaInicial = QStringLiteral("0"), contaFinal = QStringLiteral("899.999-9");
    QString centroCusto;
    int folhaInicial = 2;
    bool formatoCaixa = false;
    bool imprimirHistoricos = false;
    bool variosHistoricosPorLote = true;
};

/// "Erro no intervalo de datas." ou a falta do ano do exercício; vazio quando as datas servem.
QString ConferirDatasRazao(const QString &dataInicial, const QString &dataFinal, int exercicio);

/// A faixa de contas do livro caixa ao marcar ou desmarcar o formato: só a faixa padrão muda.
std::pair<QString, QString> FaixaContasCaixa(bool formatoCaixa, const QString &inicial, const QString &final);

/// "D", "C" ou vazio para um saldo de uma conta de natureza `natureza`.
QString LetraSaldo(Currency saldo, const QString &natureza);
/// O saldo sem sinal e a sua letra D/C, o lado que o sinal daria.
QString SaldoComLetra(Currency saldo, const QString &natureza);

/// O razão montado: os movimentos da faixa, em ordem de conta, data e contrapartida
/// (no caixa, de data e conta, sem as transferências entre contas da faixa), os saldos
/// do período e, no caixa, o saldo anterior.
struct Razao {
    std::vector<MovimentoRazao> movimentos;
    SaldosPlano saldos;
    Currency saldoAnteriorCaixa;
};

/// Monta o razão de um período: o balancete do período e os lotes desdobrados.
Result<Razao> MontarRazao(platform::db::Session *sessao, const PedidoSaldos &empresa, const PedidoRazao &pedido,
                          const Continuar &continuar = {});

/// "LIVRO RAZÃO" ou "LIVRO RAZÃO / CENTRO DE CUSTO " + centro.
QString TituloRazao(const QString &centroCusto);

platform::report::Document ImprimirRazao(const Razao &razao, const EmpresaContabil &empresa,
                                         const PedidoRazao &pedido);
platform::report::Document ImprimirCaixa(const Razao &razao, const EmpresaContabil &empresa,
                                         const PedidoRazao &pedido);

} // namespace fiscal::balancos
