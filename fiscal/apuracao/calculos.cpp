// As contas dos doze meses das tabelas de controle de tributos.
#include "fiscal/apuracao/calculos.h"

#include "fiscal/apuracao/mesescontrole.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"

#include <functional>

namespace fiscal::apuracao {

namespace {

// Computes month-by-month tax bases, amounts due and running totals for control tables, each
// routine reading twelve months through MesesControle, working on them in memory and writing them
// back with one Gravar. A failed read is returned as the error before anything is set or written.
// Amounts due go through one shared routine that may carry small values forward, and totals go
// through a plain running sum. Some totals read a column that another routine here fills, so order
// matters: base before accumulated base, net purchases before accumulated purchases, and amount
// due before the total for Simples Paulista and ICMS.
const Currency kMinimoRecolhimento = Currency::fromUnits(10);

// Selects how small amounts are carried: not at all, until the minimum is reached in any month, or
// until it is reached at a quarter's end.
enum class Passada { Nenhuma, Minimo, Trimestre };

// Valor do mês = base - menos + mais, depois a passada; grava em `resultado`.
Status calcularARecolher(platform::db::Table &tabela, const QString &base, const QString &menos,
                         const QString &mais, const QString &resultado, Passada passada)
{
    auto meses = MesesControle::Ler(tabela, {base, menos, mais, resultado});
    if (!meses)
        return meses.error();
    ValoresAno v{};
    // Months run 1 to 12 while the array runs 0 to 11, hence m - 1. Rounding happens before the
    // carry pass, so the pass adds amounts already in cents; half-even takes 2.345 to 2.34 and
    // 2.355 to 2.36.
    for (int m = 1; m <= 12; ++m)
        v[size_t(m - 1)] = (meses->valor(m, base) - meses->valor(m, menos) + meses->valor(m, mais)).roundedHalfEven(2);
    // With Nenhuma neither branch runs, so values below the minimum, and negative ones where
    // deductions exceed the tax, are stored as computed.
    if (passada == Passada::Minimo)
        v = PassarMinimo(v);
    else if (passada == Passada::Trimestre)
        v = PassarTrimestre(v);
    for (int m = 1; m <= 12; ++m)
        meses->definir(m, resultado, v[size_t(m - 1)]);
    return meses->Gravar(tabela);
}

// Acumulado do ano de uma conta sobre os campos lidos de cada mês.
Status calcularAcumulado(platform::db::Table &tabela, const QStringList &lidos, const QString &resultado,
                         const std::function<Currency(const MesesControle &, int)> &valorMes)
{
    // The result field is requested from Ler together with the inputs, as in the other routines
    // that later call definir on it.
    QStringList campos = lidos;
    campos << resultado;
    auto meses = MesesControle::Ler(tabela, campos);
    if (!meses)
        return meses.error();
    ValoresAno v{};
    for (int m = 1; m <= 12; ++m)
        v[size_t(m - 1)] = valorMes(*meses, m);
    // Values are summed as valorMes returns them, without the rounding used for amounts due, so a
    // total can differ by cents from the sum of the rounded months.
    v = Acumular(v);
    for (int m = 1; m <= 12; ++m)
        meses->definir(m, resultado, v[size_t(m - 1)]);
    return meses->Gravar(tabela);
}

// Acumulado de imposto - compensações/deduções + adições (antes das passadas).
Status acumularImposto(platform::db::Table &tabela, const QString &imposto, const QString &menos,
                       const QString &mais, const QString &resultado)
{
    // The lambda holds the field names by reference, which works because it is called only while
    // calcularAcumulado runs; keeping it beyond this call would leave dangling references.
    return calcularAcumulado(tabela, {imposto, menos, mais}, resultado, [&](const MesesControle &m, int mes) {
        return m.valor(mes, imposto) - m.valor(mes, menos) + m.valor(mes, mais);
    });
}

// Acumulado de um só campo.
Status acumularCampo(platform::db::Table &tabela, const QString &campo, const QString &resultado)
{
    return calcularAcumulado(tabela, {campo}, resultado,
                             [&](const MesesControle &m, int mes) { return m.valor(mes, campo); });
}

// Surrounding spaces are ignored, so " 30 " selects the quarterly pass. An empty period counts as
// "10", and any other text, "1" for example, means no carry at all.
Passada passadaDoPeriodo(const QString &periodo)
{
    const QString p = periodo.trimmed();
    if (p.isEmpty() || p == u"10")
        return Passada::Minimo;
    if (p == u"30")
        return Passada::Trimestre;
    return Passada::Nenhuma;
}

// Fills only the months whose field is empty and leaves stored values as they are, so running it
// again changes nothing further.
Status zerarVazios(platform::db::Table &tabela, const QStringList &campos)
{
    auto meses = MesesControle::Ler(tabela, campos);
    if (!meses)
        return meses.error();
    for (int m = 1; m <= 12; ++m)
        for (const QString &c : campos)
            if (meses->vazio(m, c))
                meses->definir(m, c, Currency());
    return meses->Gravar(tabela);
}

} // namespace

// Carries amounts forward until they reach the minimum. With 4, 7 and 12 in the first three
// months, January gives 0, February 11 and March 12. A negative month lowers the carry, and a
// balance still under 10 after December appears in no month of the result.
ValoresAno PassarMinimo(const ValoresAno &valores)
{
    ValoresAno r{};
    Currency c;
    for (size_t i = 0; i < 12; ++i) {
        c += valores[i];
        // Exactly 10 is enough to release the balance. The reset keeps the same amount from being
        // charged again in a later month.
        if (c >= kMinimoRecolhimento) {
            r[i] = c;
            c = Currency();
        }
    }
    return r;
}

// Releases a balance only in March, June, September or December; other months stay zero. With 4, 3
// and 2, March holds 9 and stays at zero, the 9 moves on, and 5 more in the second quarter gives
// 14 in June.
ValoresAno PassarTrimestre(const ValoresAno &valores)
{
    ValoresAno r{};
    Currency c;
    for (size_t i = 0; i < 12; ++i) {
        c += valores[i];
        // The index starts at 0, so i + 1 is the month number and the test passes for 3, 6, 9 and
        // 12. A quarter short of the minimum is not reset, so its balance joins the next one.
        if ((i + 1) % 3 == 0 && c >= kMinimoRecolhimento) {
            r[i] = c;
            c = Currency();
        }
    }
    return r;
}

// Each position receives the sum up to and including that month: 5, 0, 3 becomes 5, 5, 8. A month
// without movement repeats the previous total.
ValoresAno Acumular(const ValoresAno &valores)
{
    ValoresAno r{};
    Currency t;
    for (size_t i = 0; i < 12; ++i) {
        t += valores[i];
        r[i] = t;
    }
    return r;
}

// Gross 1000, services 200, reversals 50, returns 30 and additions 10 give a base of 1130. The
// result is neither rounded nor held at zero.
Status CalcularBaseCalculoReceita(platform::db::Table &receitas)
{
    const QString bruta = fiscal::campos::Receita_Bruta, servicos = fiscal::campos::ReceitaServicos,
                  estornos = fiscal::campos::Estornos, devolucoes = fiscal::campos::Devolucoes,
                  acrescimos = fiscal::campos::Outros_Acrescimos, base = fiscal::campos::Base_de_Calculo;
    auto meses = MesesControle::Ler(receitas, {bruta, servicos, estornos, devolucoes, acrescimos, base});
    if (!meses)
        return meses.error();
    for (int m = 1; m <= 12; ++m)
        meses->definir(m, base,
                       meses->valor(m, bruta) + meses->valor(m, servicos) - meses->valor(m, estornos) -
                           meses->valor(m, devolucoes) + meses->valor(m, acrescimos));
    return meses->Gravar(receitas);
}

// Keeps two separate running totals. The base from CalcularBaseCalculoReceita already includes
// services, so the services total is a part of the accumulated base and must not be added to it.
Status CalcularBaseCalculoAcumulada(platform::db::Table &receitas)
{
    const QString base = fiscal::campos::Base_de_Calculo, acumulada = fiscal::campos::Base_de_Calculo_acumulada,
                  servicos = fiscal::campos::ReceitaServicos, servicosAcum = fiscal::campos::ReceitaAcumServicos;
    auto meses = MesesControle::Ler(receitas, {base, acumulada, servicos, servicosAcum});
    if (!meses)
        return meses.error();
    ValoresAno b{}, s{};
    for (int m = 1; m <= 12; ++m) {
        b[size_t(m - 1)] = meses->valor(m, base);
        s[size_t(m - 1)] = meses->valor(m, servicos);
    }
    b = Acumular(b);
    s = Acumular(s);
    for (int m = 1; m <= 12; ++m) {
        meses->definir(m, acumulada, b[size_t(m - 1)]);
        meses->definir(m, servicosAcum, s[size_t(m - 1)]);
    }
    return meses->Gravar(receitas);
}

// Reversals and returns reduce purchases and additions raise them: 500 - 20 - 30 + 5 gives 455.
Status CalcularComprasMercadorias(platform::db::Table &compras)
{
    const QString c = fiscal::campos::Compras, estornos = fiscal::campos::Estornos,
                  devolucoes = fiscal::campos::Devolucoes, acrescimos = fiscal::campos::Outros_Acrescimos,
                  merc = fiscal::campos::Compras_de_mercadorias;
    auto meses = MesesControle::Ler(compras, {c, estornos, devolucoes, acrescimos, merc});
    if (!meses)
        return meses.error();
    for (int m = 1; m <= 12; ++m)
        meses->definir(m, merc,
                       meses->valor(m, c) - meses->valor(m, estornos) - meses->valor(m, devolucoes) +
                           meses->valor(m, acrescimos));
    return meses->Gravar(compras);
}

// Sums the net purchases column, so it reflects what CalcularComprasMercadorias last stored there.
Status CalcularComprasAcumuladas(platform::db::Table &compras)
{
    return acumularCampo(compras, fiscal::campos::Compras_de_mercadorias, fiscal::campos::ComprasAcumuladas);
}

Status CalcularSimplesARecolher(platform::db::Table &simples)
{
    return calcularARecolher(simples, fiscal::campos::Simples, fiscal::campos::Compensacoes,
                             fiscal::campos::Adicoes, fiscal::campos::Simples_a_recolher, Passada::Minimo);
}

Status CalcularSimplesAcumulado(platform::db::Table &simples)
{
    return acumularImposto(simples, fiscal::campos::Simples, fiscal::campos::Compensacoes,
                           fiscal::campos::Adicoes, fiscal::campos::Simples_acumulado_no_ano);
}

// No carry pass here, so each month keeps its own amount even when it is under the minimum.
Status CalcularSimplesPaulistaARecolher(platform::db::Table &simplesPaulista)
{
    return calcularARecolher(simplesPaulista, fiscal::campos::Simples_Paulista, fiscal::campos::Compensacoes,
                             fiscal::campos::Adicoes, fiscal::campos::Simples_a_recolher, Passada::Nenhuma);
}

// Sums the stored, already rounded amounts due instead of recomputing from tax and compensations,
// so a stale column gives a stale total.
Status CalcularSimplesPaulistaAcumulado(platform::db::Table &simplesPaulista)
{
    return acumularCampo(simplesPaulista, fiscal::campos::Simples_a_recolher,
                         fiscal::campos::Simples_acumulado_no_ano);
}

// The period decides where the same tax lands. For 6, 6, 6 in the first quarter, "10" gives 0, 12,
// 0 with 6 carried into April, "30" gives 0, 0, 18, and an unrecognised period leaves 6, 6, 6.
Status CalcularIRPJARecolher(platform::db::Table &irpj, const QString &periodo)
{
    return calcularARecolher(irpj, fiscal::campos::IRPJ, fiscal::campos::Compensacoes, fiscal::campos::Adicoes,
                             fiscal::campos::IRPJ_a_recolher, passadaDoPeriodo(periodo));
}

Status CalcularIRPJAcumulado(platform::db::Table &irpj)
{
    return acumularImposto(irpj, fiscal::campos::IRPJ, fiscal::campos::Compensacoes, fiscal::campos::Adicoes,
                           fiscal::campos::IRPJ_acumulado_no_ano);
}

Status CalcularCSSLARecolher(platform::db::Table &cssl, const QString &periodo)
{
    return calcularARecolher(cssl, fiscal::campos::CSSL, fiscal::campos::Compensacoes, fiscal::campos::Adicoes,
                             fiscal::campos::CSSL_a_recolher, passadaDoPeriodo(periodo));
}

// Works from the tax and its adjustments, not from the amount due, so a January value of 4 counts
// here at once even while the carry shows zero due.
Status CalcularCSSLAcumulada(platform::db::Table &cssl)
{
    return acumularImposto(cssl, fiscal::campos::CSSL, fiscal::campos::Compensacoes, fiscal::campos::Adicoes,
                           fiscal::campos::CSSL_acumulada_no_ano);
}

Status CalcularCofinsARecolher(platform::db::Table &cofins)
{
    return calcularARecolher(cofins, fiscal::campos::COFINS, fiscal::campos::Compensacoes,
                             fiscal::campos::Adicoes, fiscal::campos::COFINS_a_recolher, Passada::Minimo);
}

Status CalcularCofinsAcumulado(platform::db::Table &cofins)
{
    return acumularImposto(cofins, fiscal::campos::COFINS, fiscal::campos::Compensacoes, fiscal::campos::Adicoes,
                           fiscal::campos::COFINS_acumulado_no_ano);
}

Status CalcularPISARecolher(platform::db::Table &pis)
{
    return calcularARecolher(pis, fiscal::campos::PIS, fiscal::campos::Compensacoes, fiscal::campos::Adicoes,
                             fiscal::campos::PIS_a_recolher, Passada::Minimo);
}

Status CalcularPISAcumulado(platform::db::Table &pis)
{
    return acumularImposto(pis, fiscal::campos::PIS, fiscal::campos::Compensacoes, fiscal::campos::Adicoes,
                           fiscal::campos::PIS_acumulado_no_ano);
}

// Subtracts deductions where the federal contributions above subtract compensations, and applies
// no minimum.
Status CalcularICMSARecolher(platform::db::Table &icms)
{
    return calcularARecolher(icms, fiscal::campos::ICMS, fiscal::campos::Deducoes, fiscal::campos::Adicoes,
                             fiscal::campos::ICMS_a_recolher, Passada::Nenhuma);
}

// Reads the amount due column, so CalcularICMSARecolher has to run first; without a carry pass,
// that column holds each month's own value.
Status CalcularICMSAcumulado(platform::db::Table &icms)
{
    return acumularCampo(icms, fiscal::campos::ICMS_a_recolher, fiscal::campos::ICMS_acumulado_no_ano);
}

Status CalcularIPIARecolher(platform::db::Table &ipi)
{
    return calcularARecolher(ipi, fiscal::campos::IPI, fiscal::campos::Deducoes, fiscal::campos::Adicoes,
                             fiscal::campos::IPI_a_recolher, Passada::Minimo);
}

// Unlike the ICMS total, this one starts from the tax itself, because the amount due for IPI may
// have been moved to a later month.
Status CalcularIPIAcumulado(platform::db::Table &ipi)
{
    return acumularImposto(ipi, fiscal::campos::IPI, fiscal::campos::Deducoes, fiscal::campos::Adicoes,
                           fiscal::campos::IPI_acumulado_no_ano);
}

// Gives three fields a zero wherever a month is empty, leaving amounts already entered intact.
Status ZerarCompensacoesICMS(platform::db::Table &compensacoes)
{
    return zerarVazios(compensacoes,
                       {fiscal::campos::ICMS_M_1D, fiscal::campos::ICMS_2D, fiscal::campos::ICMS_3D});
}

Status ZerarCompensacoesIPI(platform::db::Table &compensacoes)
{
    return zerarVazios(compensacoes, {fiscal::campos::IPI_M_1D, fiscal::campos::IPI_2D, fiscal::campos::IPI_3D});
}

} // namespace fiscal::apuracao
