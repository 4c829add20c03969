// O balanço patrimonial e as suas variantes (balancete mensal, balanço de abertura,
// só as contas sintéticas): as contas do ativo e do passivo com saldo numa data e o
// bloco de assinaturas.
#pragma once

#include "fiscal/balancos/fechamentobalanco.h"
#include "fiscal/balancos/relatoriocontabil.h"
#include "platform/report/page.h"

#include <vector>

namespace fiscal::balancos {

enum class TipoBalanco { Patrimonial, BalanceteMensal, Abertura, SomenteSinteticas };

struct LinhaBalanco {
    QString CodCta, DescrCta;
    int GrauCta = 0;
    Currency SaldoInicial, SaldoAtual;
    bool foraDoPlano = false;
};

/// As contas até "299.999-9" com saldo atual diferente de zero (só graus 1 a 4 na
/// variante das sintéticas), em ordem de código; as do diário que faltam no plano
/// entram no lugar do seu código.
std::vector<LinhaBalanco> LinhasBalanco(const SaldosPlano &saldos, TipoBalanco tipo);

struct PedidoBalanco {
    TipoBalanco tipo = TipoBalanco::Patrimonial;
    int mes = 12, exercicio = 0;
    QString centroCusto;
    int folhaInicial = 1;
    /// A coluna "Saldo Anterior"; o balanço de abertura nunca a imprime.
    bool imprimirSaldoAnterior = true;
};

/// "BALANÇO PATRIMONIAL", "BALANCETE MENSAL DE MARÇO/2010", "BALANÇO DE ABERTURA", com
/// " / CENTRO DE CUSTO " e o centro quando há.
QString TituloBalanco(const PedidoBalanco &pedido);
/// A data dos saldos: o último dia do mês; na abertura, o primeiro.
QDate DataBalanco(const PedidoBalanco &pedido);
/// "Data: " e a data; na abertura, o registro na Junta quando é depois do dia 1º do mês.
QString LinhaDataBalanco(const PedidoBalanco &pedido, const EmpresaContabil &empresa);
/// As imagens das páginas para o portal: a pasta "Balanco" e o nome "MM-AAAA.jpg" nos
/// balanços do último dia do mês; a abertura não grava imagens (os dois vazios).
QString TipoImagemBalanco(const PedidoBalanco &pedido);
QString NomeImagemBalanco(const PedidoBalanco &pedido);
/// O valor do bloco de assinaturas: o saldo da primeira conta ("0,00" sem contas).
QString ValorAssinaturaBalanco(const std::vector<LinhaBalanco> &linhas);

/// O ativo ("100.000-7") menos o passivo ("200.000-7") das linhas (zero para a conta
/// que não está nelas): zero quando os dois lados conferem.
Currency DiferencaAtivoPassivo(const std::vector<LinhaBalanco> &linhas);
/// Se a variante leva o termo de assinaturas (todas menos o balancete mensal).
bool BalancoComAssinaturas(const PedidoBalanco &pedido);
/// A pergunta antes de imprimir um balanço com assinaturas cujos lados não conferem
/// (o resultado ainda não encerrado, por exemplo); vazia quando conferem. Um balanço
/// assim sai sem o termo e sem as assinaturas, com o aviso da diferença.
QString AvisoBalancoNaoConfere(const std::vector<LinhaBalanco> &linhas, const PedidoBalanco &pedido);

platform::report::Document ImprimirBalanco(const std::vector<LinhaBalanco> &linhas, const EmpresaContabil &empresa,
                                           const PedidoBalanco &pedido);

} // namespace fiscal::balancos
