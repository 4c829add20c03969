// O contexto de cálculo de uma folha: as perguntas, a resposta e os acumuladores
// que a passagem dos reservatórios refaz antes de cada verba, com os textos de
// rastreamento. Um por janela de folha; a janela e o seu motor o compartilham.
#pragma once

#include "platform/plain/currency.h"

#include <QString>

#include <array>

namespace folha::calculo {

using Moeda = platform::text::Currency;

/// Os seis motores de cálculo, um por tipo de folha.
enum class Motor {
    CalcVerb,  ///< folha mensal (Paga)
    CalcVrbM,  ///< folha semanal e quinzenal (PagQ, por intervalo de dias)
    CalcFeri,  ///< férias (PgF2)
    CalcResc,  ///< rescisão (PagR)
    CalcDeci,  ///< 13º salário, 1ª parcela (Paga sobre PagD)
    CalcDec2,  ///< 13º salário, 2ª parcela (Paga sobre PgD2)
};

/// Os textos de rastreamento, na ordem em que a cópia os mostra.
enum Rastreamento : int {
    RastSalarioBase,
    RastReservatorio01,  // .. RastReservatorio01 + 9
    RastBaseINSS = RastReservatorio01 + 10,
    RastBaseINSS13Salario,   // só na rescisão
    RastBaseIRRF,
    RastBaseIRRF13Salario,   // só na rescisão
    RastBaseIRRFFerias,      // só na rescisão (fica fora da cópia)
    RastBaseFGTS,
    RastBaseSalarioFamilia,
    RastProventos,
    RastDescontos,
    QtdeRastreamentos,
};

struct ContextoCalculo {
    QString TextoPergunta;
    QString TituloPergunta;
    QString Resposta;
    bool Cancelado = false;

    Moeda SalarioBase;
    std::array<Moeda, 10> Reservatorio{};  ///< Reservatorio01 .. Reservatorio10
    Moeda BaseINSS, BaseIRRF, BaseFGTS, BaseSalarioFamilia;
    Moeda ValorSalarioFamilia;
    Moeda INSSDescontado;
    /// A alíquota do INSS proposta à linha em cálculo, em texto e com a precisão com
    /// que o valor é calculado (a efetiva da contribuição progressiva, desde 03/2020).
    QString AliquotaINSSProposta;
    double AliquotaINSSPrecisa = 0;
    Moeda TotalProventos, TotalDescontos, Liquido;

    // Férias: a divisão entre as duas competências do gozo (a janela das férias as
    // escreve ao se mostrar; ProporcaoCompetencia1/2 são os mesmos valores).
    double FracaoCompetencia1 = 1.0;
    double FracaoCompetencia2 = 0.0;
    double &ProporcaoCompetencia1() { return FracaoCompetencia1; }
    double &ProporcaoCompetencia2() { return FracaoCompetencia2; }
    Moeda BaseINSSCompetencia1, BaseINSSCompetencia2;
    Moeda INSSCompetencia1, INSSCompetencia2;
    QString AliquotaINSSCompetencia1, AliquotaINSSCompetencia2;

    // Rescisão: as bases desviadas do 13º salário e das férias.
    Moeda TotalFerias;
    Moeda BaseINSS13Salario, BaseIRRF13Salario, BaseIRRFFerias;
    Moeda INSS13SalarioDescontado;

    std::array<QString, QtdeRastreamentos> Rastreamento;

    /// O que a criação da janela de folha zera.
    void IniciarJanela()
    {
        Cancelado = false;
        SalarioBase = {};
        Reservatorio.fill({});
        ValorSalarioFamilia = {};
    }
};

} // namespace folha::calculo
