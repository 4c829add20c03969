// O que a lei mudou no cálculo dos impostos sem mudar a forma das tabelas de faixas:
// a contribuição do segurado ao INSS, que até 02/2020 toma a alíquota da faixa do
// salário-de-contribuição inteiro e desde 03/2020 é progressiva (cada faixa do salário
// paga a sua alíquota, até o teto); o desconto simplificado mensal do IRRF, desde
// 05/2023, no lugar das deduções legais quando for maior que elas; e a redução do
// IRRF mensal dos rendimentos até 7.350,00, desde 01/2026 (Lei nº 15.270/2025).
//
// Uma regra só para todo rendimento que a tabela progressiva mensal tributa: o salário
// do mês e o da rescisão, as férias (tributadas à parte do salário, na folha de férias
// e na rescisão), o 13º salário (tributado exclusivamente na fonte, à parte: a redução
// vale para ele pelo § 3º do art. 3º-A da Lei nº 9.250/1995) e o pró-labore e os
// serviços de autônomos. Cada rendimento mede a sua própria redução.
#pragma once

#include "folha/calculo/contextocalculo.h"

#include <QString>

#include <optional>
#include <vector>

namespace folha::calculo {

/// Uma faixa da tabela: o salário-de-contribuição até onde ela vai e a sua alíquota,
/// em percentual. A última faixa termina no teto.
struct FaixaINSS {
    Moeda ate;
    double aliquota = 0;
};

/// Se a competência "MM/AA" já é da contribuição progressiva (03/2020 em diante).
bool INSSProgressivo(const QString &competencia);

/// A contribuição progressiva de `salario` (limitado ao teto): a soma das partes do
/// salário em cada faixa vezes a alíquota da faixa, arredondada ao centavo uma vez,
/// no fim (3.000,00 na tabela de 2025 dá 253,41).
Moeda ContribuicaoINSSProgressiva(const std::vector<FaixaINSS> &faixas, Moeda salario);

/// Uma alíquota como as da tabela, com duas casas e três algarismos inteiros ("008,45").
QString TextoAliquotaINSS(double aliquota);

/// O desconto simplificado mensal do IRRF da competência "MM/AA", dado o limite da
/// faixa isenta da tabela: desde 05/2023, 25 % desse limite (528,00 com a faixa de
/// 2.112,00; 564,80 com a de 2.259,20; 607,20 com a de 2.428,80); antes, nenhum.
/// Quem retém usa a base com ele quando ela é menor que a base com as deduções legais.
std::optional<Moeda> DescontoSimplificadoIRRF(const QString &competencia, Moeda limiteIsencao);

/// A base do IRRF de um rendimento na competência: os `rendimentos` menos as
/// `deducoes` legais (o INSS retido sobre ele e os dependentes) ou, desde 05/2023,
/// menos o desconto simplificado, o que der a base menor, nunca abaixo de zero (4.000,00 com 373,41 de INSS
/// e a faixa isenta de 2.428,80: 3.392,80).
Moeda BaseIRRFMensal(const QString &competencia, Moeda rendimentos, Moeda deducoes, Moeda limiteIsencao);

/// A redução do IRRF mensal desde 01/2026 (Lei nº 15.270/2025), dados os rendimentos
/// tributáveis do mês (antes das deduções) e o imposto da tabela progressiva: até
/// 5.000,00, todo o imposto (que não passa de 312,89); de 5.000,01 a 7.350,00,
/// 978,62 − 0,133145 × rendimentos, arredondada ao centavo; acima, nenhuma. Nunca maior
/// que o imposto nem negativa. Antes de 01/2026, nenhuma. O 13º salário e as férias,
/// tributados à parte, medem a redução pelos seus próprios rendimentos.
Moeda ReducaoIRRFMensal(const QString &competencia, Moeda rendimentos, Moeda imposto);

} // namespace folha::calculo
