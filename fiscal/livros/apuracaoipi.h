// A apuração do IPI de um mês ou de um decêndio e o Registro de Apuração do IPI:
// as linhas de trabalho por CFOP das entradas e saídas do período, o resumo por
// grupo, os créditos e débitos, o saldo credor vindo do período anterior (CIPI),
// o IPI do mês (RIPI) e o saldo credor levado ao período seguinte.
#pragma once

#include "fiscal/livros/livrosregistro.h"

#include <optional>

namespace fiscal::livros {

enum class FormaIPI { Mensal, Decendio1, Decendio2, Decendio3 };

struct DiasIPI {
    int inicial, final;
};

/// Mensal 1..31, 1º decêndio 1..10, 2º 11..20, 3º 21..31.
DiasIPI DiasDaForma(FormaIPI forma);

/// O saldo do período: créditos (CFOP 1, 2 e 3), débitos (os demais) e o crédito
/// vindo do período anterior.
struct SaldoIPI {
    Currency creditos, debitos, saldoCredor;
    Currency totalCredito, saldoDevedor, impostoARecolher, saldoATransportar;
};

SaldoIPI CalcularSaldoIPI(Currency creditos, Currency debitos, Currency saldoCredor);

/// Para onde vai o saldo credor do período: o mês ("01".."12") da linha do CIPI e o
/// campo; sem destino em dezembro (mensal e 3º decêndio).
struct DestinoSaldoIPI {
    QString mes;
    QString campo;
};
std::optional<DestinoSaldoIPI> DestinoDoSaldo(FormaIPI forma, int mes);
/// O campo do CIPI do mês com o crédito que entra no período.
QString CampoSaldoDeEntrada(FormaIPI forma);

struct TabelasIPI {
    platform::db::Table *entradas = nullptr;
    platform::db::Table *saidas = nullptr;
    platform::db::Table *ipi = nullptr;        ///< linhas de trabalho IPI<código>.DB
    platform::db::Table *ipiResumo = nullptr;  ///< IPIRESU.DB
    platform::db::Table *ripi = nullptr;       ///< RIPI<código>.DB
    platform::db::Table *cipi = nullptr;       ///< CIPI<código>.DB
};

struct ApuracaoIPIImpressa {
    platform::report::Document documento;
    ResumoCFOP resumo;
    SaldoIPI saldo;
};

/// Apura o IPI do período e monta o livro. Grava as linhas de trabalho, IPIRESU.DB,
/// o IPI do mês no RIPI (o imposto a recolher do período, nunca negativo: o saldo
/// credor segue pelo CIPI), os valores do ano do RIPI e o saldo credor do período
/// seguinte no CIPI, sempre (zero quando não sobra crédito). Tudo sob a trava dos
/// resumos.
Result<ApuracaoIPIImpressa> ApurarIPI(const TabelasIPI &tabelas, const EmpresaLivro &empresa,
                                      const ParametrosLivro &parametros, FormaIPI forma);

} // namespace fiscal::livros
