// O balancete de verificação: as linhas que ele lista (as contas com algum valor no
// período e as contas do diário que faltam no plano), o resumo para verificação com
// as suas observações, e as páginas.
#pragma once

#include "fiscal/balancos/fechamentobalanco.h"
#include "fiscal/balancos/relatoriocontabil.h"
#include "platform/report/page.h"

#include <QStringList>

#include <vector>

namespace fiscal::balancos {

/// Uma linha do balancete. SaldoInicial é o saldo antes do período.
struct LinhaBalancete {
    QString CodCta, DescrCta, NatCta, CodCentroCusto;
    int GrauCta = 0;
    Currency SaldoInicial, TotalDebitos, TotalCreditos, SaldoAtual;
    bool foraDoPlano = false;
};

/// As contas com saldo anterior, débitos, créditos ou saldo atual diferentes de zero,
/// na ordem do código, e as contas do diário que faltam no plano, no lugar do seu
/// código (natureza vazia: saldos do lado credor).
std::vector<LinhaBalancete> LinhasBalancete(const SaldosPlano &saldos);

struct ResumoBalancete {
    Currency ativo, passivo, receitas, despesas, resultado;
    Currency diferencaAtivoPassivo() const { return ativo - passivo; }
    Currency diferencaReceitasDespesas() const { return receitas - despesas; }
    /// As linhas de "Outras Observações:" (vazia quando não há observação).
    QStringList observacoes;
};

/// Os saldos das contas 100.000-7, 200.000-7, 300.000-7, 400.000-7 e 595.000-7 e as
/// observações; as do saldo inicial do exercício só quando o período começa em 1º de janeiro.
ResumoBalancete ResumirBalancete(const std::vector<LinhaBalancete> &linhas, bool periodoIniciaJaneiro);

struct PedidoBalancete {
    QDate dataInicial, dataFinal;
    QString centroCusto;
    int folhaInicial = 1;
};

/// "BALANCETE DE VERIFICAÇÃO" ou "BALANCETE DE VERIFICAÇÃO / CENTRO DE CUSTO " + centro.
QString TituloBalancete(const QString &centroCusto);

/// As páginas do balancete (carta, retrato).
platform::report::Document ImprimirBalancete(const std::vector<LinhaBalancete> &linhas, const EmpresaContabil &empresa,
                                             const PedidoBalancete &pedido);

/// As linhas como texto separado por tabulações, uma conta por linha, nas nove colunas.
QString BalanceteParaPlanilha(const std::vector<LinhaBalancete> &linhas);

} // namespace fiscal::balancos
