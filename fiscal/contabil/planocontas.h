// As ferramentas do plano de contas (geral ou da empresa no exercício): as
// conferências de integridade, a troca do código de uma conta no plano e no diário,
// a religação das contas sintéticas pela ordem dos códigos, as exclusões de contas
// sem uso e repetidas, as cópias de um plano inteiro e as correções em massa. Cada
// ferramenta pergunta antes de mexer e grava tudo ou nada.
#pragma once

#include "common/interacao/interacao.h"
#include "fiscal/dados/tdm2.h"

#include <QDate>
#include <QString>

#include <functional>

namespace fiscal::contabil {

/// O plano aberto em `dm2.PlanCont` (sem filtro, na ordem dos códigos) e o resto.
struct ContextoPlano {
    dados::TDM2 &dm2;
    common::Interacao &ui;
    QString pastaDados;
    QString pastaExercicio;
    QString exercicio;
    /// Empresa do plano; vazio no plano geral.
    QString codigoEmpresa;
    /// A apuração dos saldos do plano da empresa até a data (sem centro de custo):
    /// true quando terminou, false quando foi cancelada.
    std::function<platform::Result<bool>(const QDate &ate)> apurarSaldos;
};

platform::Status VerificarLigacaoContas(ContextoPlano &c);
platform::Status RelacionarContasInexistentes(ContextoPlano &c);
platform::Status ReinformarContaSintetica(ContextoPlano &c);
/// Troca o código da conta atual no plano e, se pedido, nas linhas do diário. O novo
/// código tem de estar na máscara com o dígito certo; as linhas que mudam são
/// contadas e informadas antes.
platform::Status AlterarCodigoContaAtual(ContextoPlano &c);
/// Apaga as contas sem saldo nem movimento até o último dia do mês `mes` do
/// exercício; a apuração cancelada ou falha para tudo.
platform::Status ApagarContasNaoUtilizadas(ContextoPlano &c, int mes);
platform::Status ApagarContasDuplicadas(ContextoPlano &c);
/// Acrescenta ao plano as contas de `origem` (outro arquivo de plano) cujos códigos
/// faltam; as que existem ficam como estão. Devolve quantas entraram.
platform::Result<int> CopiarContasQueFaltam(ContextoPlano &c, const QString &arquivoOrigem);
platform::Status ApagarTodasContas(ContextoPlano &c);
platform::Status ZerarSaldoContasResultado(ContextoPlano &c);
platform::Status ZerarSaldoContasPatrimoniais(ContextoPlano &c);
platform::Status RemarcarEncerramentoResultado(ContextoPlano &c);
platform::Status DesmarcarEncerramentoPatrimonial(ContextoPlano &c);
platform::Status ApagarConfiguracaoDemonstracoes(ContextoPlano &c);

/// O último dia do mês `mes` do exercício (31 num mês de 30 dias dá o dia 30).
QDate UltimoDiaDoMes(int mes, int exercicio);

} // namespace fiscal::contabil
