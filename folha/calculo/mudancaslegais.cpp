// O que a lei mudou no cálculo dos impostos sem mudar a forma das tabelas.
#include "folha/calculo/mudancaslegais.h"

#include "folha/calculo/numeroscalculo.h"

#include <algorithm>

namespace folha::calculo {

bool INSSProgressivo(const QString &competencia)
{
    if (!CompetenciaValida(competencia))
        return false;
    const QDate dia = PrimeiroDiaCompetencia(competencia);
    return dia >= QDate(2020, 3, 1);
}

Moeda ContribuicaoINSSProgressiva(const std::vector<FaixaINSS> &faixas, Moeda salario)
{
    if (faixas.empty())
        return {};
    const Moeda s = std::min(salario, faixas.back().ate);
    double total = 0;
    Moeda anterior;
    for (const FaixaINSS &f : faixas) {
        if (s <= anterior)
            break;
        const Moeda parte = std::min(s, f.ate) - anterior;
        if (parte > Moeda())
            total += parte.toDouble() * f.aliquota / 100;
        anterior = std::max(anterior, f.ate);
    }
    return ArredondarDuasCasas(MoedaDe(total));
}

QString TextoAliquotaINSS(double aliquota)
{
    return QString::number(aliquota, 'f', 2).replace(u'.', u',').rightJustified(6, u'0');
}

std::optional<Moeda> DescontoSimplificadoIRRF(const QString &competencia, Moeda limiteIsencao)
{
    if (!CompetenciaValida(competencia) || PrimeiroDiaCompetencia(competencia) < QDate(2023, 5, 1))
        return std::nullopt;
    return ArredondarDuasCasas(MoedaDe(limiteIsencao.toDouble() / 4));
}

Moeda BaseIRRFMensal(const QString &competencia, Moeda rendimentos, Moeda deducoes, Moeda limiteIsencao)
{
    Moeda base = rendimentos - deducoes;
    if (const auto simplificado = DescontoSimplificadoIRRF(competencia, limiteIsencao))
        base = std::min(base, rendimentos - *simplificado);
    // As deduções e o desconto simplificado levam a base no máximo a zero: um mês sem
    // rendimento não tem base negativa.
    return std::max(base, Moeda());
}

Moeda ReducaoIRRFMensal(const QString &competencia, Moeda rendimentos, Moeda imposto)
{
    if (!CompetenciaValida(competencia) || PrimeiroDiaCompetencia(competencia) < QDate(2026, 1, 1)
        || imposto <= Moeda())
        return {};
    Moeda reducao;
    if (rendimentos <= Moeda::fromUnits(5000))
        reducao = Moeda::parse("312.89").value();
    else if (rendimentos <= Moeda::fromUnits(7350))
        reducao = ArredondarDuasCasas(MoedaDe(978.62 - 0.133145 * rendimentos.toDouble()));
    return std::clamp(reducao, Moeda(), imposto);
}

} // namespace folha::calculo
