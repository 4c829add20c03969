// Os períodos prontos do seletor de período dos relatórios: os doze meses, os seis
// bimestres, os quatro trimestres, os dois semestres e o ano, sempre no ano do
// exercício atual.
#pragma once

#include <QDate>
#include <QString>

#include <utility>
#include <vector>

namespace fiscal::cadastros {

struct PeriodoPronto {
    QString legenda;  ///< "JAN", "1º BIM.", "ANUAL"...
    int mesInicial;
    int mesFinal;
};

/// Os 25 botões, na ordem: JAN a DEZ, 1º a 6º BIM., 1º a 4º TRIM., 1º e 2º SEM., ANUAL.
const std::vector<PeriodoPronto> &PeriodosProntos();

/// Primeiro e último dia do período no ano `ano`. O último dia de fevereiro segue a
/// regra de sempre do sistema: 29 quando os dois últimos algarismos do ano formam um
/// número divisível por 4, senão 28.
std::pair<QDate, QDate> DatasDoPeriodo(const PeriodoPronto &periodo, int ano);

} // namespace fiscal::cadastros
