// As três impressões do LALUR: os ajustes da parte A, a demonstração do lucro real
// de um mês (com os ajustes numerados 2.1, 3.1, 5.1 ...) e a parte B, conta a conta,
// com o saldo corrido a cada linha.
#pragma once

#include "fiscal/balancos/relatoriocontabil.h"
#include "fiscal/lalur/partea.h"
#include "fiscal/lalur/parteb.h"
#include "platform/report/page.h"

#include <optional>
#include <vector>

namespace fiscal::lalur {

/// O que o diálogo dos dados de impressão dá às impressões do LALUR.
struct PedidoImpressaoLalur {
    QString dataFinal;  ///< o texto impresso depois de "DATA: "
    int folhaInicial = 1;
};

/// Uma linha da demonstração impressa: o número do item ("2.1"), o texto e o valor.
struct LinhaDemonstracao {
    QString item, texto;
    std::optional<Currency> valor;
    bool negrito = false;
};

/// As linhas da demonstração na ordem do livro: os seis totais, os ajustes de cada
/// coluna com valor maior que zero numerados, e as trinta linhas de informações.
std::vector<LinhaDemonstracao> LinhasDemonstracao(const Demonstracao &d, const std::vector<Ajuste> &ajustes);

/// O saldo de cada linha da parte B: o saldo anterior da conta (credor positivo) mais
/// os créditos menos os débitos, recomeçando a cada conta.
std::vector<Currency> SaldosCorridosParteB(const std::vector<LinhaParteB> &linhas);

/// "C" para um saldo positivo, "D" para um negativo, nada no zero.
QString LetraSaldo(Currency saldo);

platform::report::Document ImprimirLalurAjustes(const std::vector<Ajuste> &ajustes,
                                                const balancos::EmpresaContabil &empresa,
                                                const PedidoImpressaoLalur &pedido);

/// As demonstrações dos meses pedidos (uma por mês, normalmente uma só).
platform::report::Document ImprimirLalurDemonstracao(const std::vector<Demonstracao> &demonstracoes,
                                                     const std::vector<Ajuste> &ajustes,
                                                     const balancos::EmpresaContabil &empresa,
                                                     const PedidoImpressaoLalur &pedido);

platform::report::Document ImprimirLalurParteB(const std::vector<LinhaParteB> &linhas,
                                               const balancos::EmpresaContabil &empresa,
                                               const PedidoImpressaoLalur &pedido);

} // namespace fiscal::lalur
