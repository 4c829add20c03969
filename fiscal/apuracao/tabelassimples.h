// As tabelas de alíquotas dos regimes simplificados: o Simples federal (antes de
// julho de 2007: microempresa e empresa de pequeno porte pela receita acumulada do
// ano) e o Simples Nacional (a partir de julho de 2007: vinte faixas da receita dos
// últimos doze meses, cinco anexos, e o anexo V pela relação folha/receita).
#pragma once

#include "platform/plain/currency.h"

#include <QString>

#include <optional>

namespace fiscal::apuracao {

using platform::text::Currency;

/// O limite da receita acumulada que separa a microempresa da pequena empresa.
inline constexpr Currency kLimiteMicroempresa = Currency::fromUnits(240000);
/// O limite da pequena empresa no Simples federal.
inline constexpr Currency kLimitePequenaEmpresa = Currency::fromUnits(2400000);
/// O teto da receita dos últimos doze meses no Simples Nacional.
inline constexpr Currency kTetoSimplesNacional = Currency::fromUnits(2400000);

/// A alíquota do Simples federal, como texto ("5,4"), pela receita acumulada do ano
/// `acumulada` na microempresa (`pequenaEmpresa` falso) ou na pequena empresa.
/// Acima de R$ 2.400.000,00, "15,12".
QString AliquotaSimplesFederal(Currency acumulada, bool pequenaEmpresa);

/// A faixa (1 a 20) da receita dos últimos doze meses; nada quando negativa ou acima
/// do teto.
std::optional<int> FaixaSimplesNacional(Currency receita12Meses);

/// A alíquota em percentual, em centésimos (4,00 % é 400), do anexo (1 a 5) na faixa.
int AliquotaSimplesNacional(int anexo, int faixa);

/// A alíquota do anexo V quando a relação folha/receita fica abaixo de 40 %: 14,00,
/// 14,50 ou 15,00 %, em centésimos; nada com a relação em 40 % ou mais.
std::optional<int> AliquotaAnexoVPelaFolha(Currency relacaoFolha);

/// O texto de uma alíquota em centésimos, com duas casas e vírgula: 547 dá "5,47".
QString TextoAliquota(int centesimos);

} // namespace fiscal::apuracao
