// O relatório para a contabilização mensal da provisão de 13º salário e férias: por
// empregado em atividade, o salário-base da competência, 1/12 de 13º e 1/9 de férias
// com o INSS da empresa e o FGTS de cada um, e os totais do que foi impresso.
#pragma once

#include "platform/report/page.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace folha::listas {

/// Os sete valores de uma linha, cada um já com duas casas (o seguinte parte do
/// impresso).
struct ValoresProvisao {
    double salario = 0, decimo = 0, inssDecimo = 0, fgtsDecimo = 0, ferias = 0, inssFerias = 0, fgtsFerias = 0;
};

/// A alíquota do INSS da empresa: (empregador + terceiros + SAT) / 100, com quatro casas.
double AliquotaInssProvisao(double empregador, double terceiros, double sat);

/// Os valores de um salário: 13º = salário / 12, férias = salário / 9; INSS pela
/// alíquota e FGTS a 8 % (empresa do Simples) ou 8,5 %, só sobre valores positivos.
ValoresProvisao CalcularProvisao(double salario, double aliquotaInss, bool simples);

struct LinhaProvisao {
    QString nome;
    bool ativo = true;  ///< situação "02" não imprime nem soma
    ValoresProvisao valores;
};

/// "RELATÓRIO PARA CONTABILIZAÇÃO MENSAL DA PROVISÃO DE 13º SALÁRIO E FÉRIAS" (A4).
platform::report::Document RelatorioProvisao(const QString &razaoSocial, const QString &competencia,
                                             const std::vector<LinhaProvisao> &linhas, const QDateTime &agora);

} // namespace folha::listas
