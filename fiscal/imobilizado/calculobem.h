// As contas de um bem do ativo imobilizado: a taxa mensal e o término da depreciação
// legal tirados da taxa anual, os totais atuais (valor legal corrigido e depreciação
// acumulada) até um mês, a quota de depreciação do mês ou do ano, com o teto do valor
// depreciável e a atualização em UFIR, e a correção monetária do valor legal.
// Tudo sobre valores na memória: quem lê e grava a tabela dos bens é bensativo.h.
#pragma once

#include "platform/plain/currency.h"

#include <QDate>

#include <array>

namespace fiscal::imobilizado {

using platform::text::Currency;

inline constexpr int kMesesAno = 12;

/// Os valores de um bem que as contas usam e escrevem. Os valores de moeda ficam em
/// centavos, como a tabela os guarda.
struct ValoresBem {
    bool ativo = true;
    Currency valorAquisicao, valorLegalAnterior, valorResidual, deprAcumuladaAnterior;
    QDate deprInicio, deprFim;
    double taxaAnual = 0, taxaMensal = 0;
    /// VlrContabLegalAtual e VlrDeprLegalAtual.
    Currency valorLegalAtual, deprAcumuladaAtual;
    /// Por mês (índice 0 = janeiro): a quota, a diferença da atualização da quota e a
    /// correção monetária do valor legal.
    std::array<Currency, kMesesAno> quota{}, diferenca{}, correcao{};
};

/// As UFIR das preferências (inteiras; só as razões importam) e a escolha de
/// atualizar a quota em UFIR.
struct Ufirs {
    int anterior = 0, media = 0, atual = 0;
    bool corrigirQuota = false;
};

/// "O percentual limite é de 100%": uma taxa de 100 ou mais não serve.
bool TaxaAcimaDoLimite(double taxa);
/// A taxa mensal de uma taxa anual: um doze avos, em quatro casas (10 → 0,8333).
double TaxaMensalDaAnual(double taxaAnual);
/// O término da depreciação: o início mais os dias inteiros de 100 / taxa anual
/// anos de 365 dias (01/01/2009 a 10% → 30/12/2018). Sem início ou sem taxa
/// positiva, nada (data inválida).
QDate TerminoDepreciacao(const QDate &inicio, double taxaAnual);

/// As UFIR que faltam (zero) passam todas a 1: para a quota basta a anterior faltar,
/// para a correção qualquer uma. Assim nenhuma conta divide por zero. True quando
/// trocou (as preferências devem ser gravadas).
bool TrocarUfirsDaQuota(Ufirs &ufirs);
bool TrocarUfirsDaCorrecao(Ufirs &ufirs);

/// Os totais atuais até o mês `ate` (0 a 12): o valor legal inicial (que toma o de
/// aquisição quando é zero) mais as correções, e a depreciação acumulada antes do
/// exercício mais as quotas e diferenças. Bem inativo: nada muda.
void CalcularValorAtualizado(ValoresBem &bem, int ate);

/// Onde o cálculo de um mês parou sem escrever nada.
enum class ResultadoCalculo {
    Calculado,
    Inativo,
    ForaDoPeriodo,  ///< a depreciação acabou antes do exercício ou não cobre o mês
    TaxaZero,
};

/// A quota do mês `mes` (1 a 12) do exercício `exercicio`, ou a do ano inteiro no
/// mês 12 (`anual`), sobre os totais já calculados até o mês anterior: valor legal
/// atual (mensal) ou inicial (anual) vezes a taxa, em quatro casas, limitada ao que
/// falta depreciar (valor menos acumulado menos residual; além do limite a quota é
/// negativa), atualizada em UFIR quando pedido (a quota pela UFIR média, a diferença
/// até a atual). Grava a quota e a diferença em centavos, metade afastando do zero.
/// `ufirs` já sem faltas (TrocarUfirsDaQuota).
ResultadoCalculo QuotaDepreciacao(ValoresBem &bem, int mes, bool anual, int exercicio, const Ufirs &ufirs);

/// A correção monetária do mês: o valor legal atual (mensal) ou inicial (anual)
/// vezes UFIR atual / UFIR anterior, em quatro casas, menos o valor; em centavos.
/// `ufirs` já sem faltas (TrocarUfirsDaCorrecao).
ResultadoCalculo CorrecaoMonetaria(ValoresBem &bem, int mes, bool anual, const Ufirs &ufirs);

enum class TipoCalculo { Depreciacao, Correcao };
/// O cálculo de um mês como os botões o fazem: zera as colunas do mês, refaz os totais
/// até o mês anterior, calcula o mês e refaz os totais até ele. O anual é o mês 12.
ResultadoCalculo CalcularMes(ValoresBem &bem, TipoCalculo tipo, int mes, bool anual, int exercicio,
                             const Ufirs &ufirs);

/// Todas as quotas e diferenças (Depreciacao) ou todas as correções a zero.
void ZerarColunas(ValoresBem &bem, TipoCalculo tipo);

/// Centavos, metade afastando do zero (-29,995 → -30,00; -30,00 fica).
Currency EmCentavos(Currency valor);

} // namespace fiscal::imobilizado
