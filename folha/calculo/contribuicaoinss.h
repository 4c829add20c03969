// A contribuição do segurado ao INSS pela tabela de faixas: até 02/2020 a alíquota da
// faixa do salário-de-contribuição vale para ele inteiro; desde 03/2020 a contribuição
// é progressiva, cada faixa do salário pagando a sua alíquota, até o teto.
#pragma once

#include "folha/calculo/contextocalculo.h"

#include <QString>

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

} // namespace folha::calculo
