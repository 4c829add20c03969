// As convenções numéricas e de datas dos motores da folha: números com vírgula
// decimal (leitura e escrita das propostas), o arredondamento a centavos com o meio
// centavo indo ao centavo par, as competências "MM/AA" e as contas de dias.
#pragma once

#include "folha/calculo/contextocalculo.h"

#include <QDate>
#include <QString>

#include <optional>

namespace folha::calculo {

/// Um número escrito com vírgula decimal ("30,00", "-1,5", " 8 ", "4.666,67": com a
/// vírgula, os pontos separam os milhares); um ponto sozinho também vale como
/// separador decimal. Texto vazio ou mal formado: nada.
std::optional<double> LerNumero(const QString &texto);

/// O valor com vírgula decimal na forma mais curta (até quatro casas, arredondado
/// como a moeda): 1000, 666,67, 7,3333, -0,5.
QString TextoNumero(double valor);
QString TextoNumero(Moeda valor);
/// A proposta dos dias e meses: a forma curta, com ",00" depois de um número inteiro
/// (30 dá "30,00", 5,6 fica "5,6").
QString TextoProposta(double valor);

/// Um valor calculado em ponto flutuante guardado como moeda: quatro casas, o meio
/// indo ao vizinho par.
inline Moeda MoedaDe(double valor) { return Moeda::fromDoubleHalfEven(valor); }
/// O formato "0.00" lido de volta: centavos inteiros, o meio centavo ao centavo par
/// (0,125 dá 0,12; 0,135 dá 0,14; -2,345 dá -2,34).
inline Moeda ArredondarDuasCasas(Moeda valor) { return valor.roundedHalfEven(2); }
/// A gravação de uma linha de folha (a regra do ZerarCampos da folha): centavos
/// inteiros, o meio centavo para longe do zero (0,125 dá 0,13; -2,345 dá -2,35).
/// É outra regra que a do formato "0.00" dos passos de cálculo, acima.
inline Moeda ArredondarGravacao(Moeda valor) { return valor.roundedHalfUp(2); }
/// O arredondamento a um número inteiro do cálculo dos meses: o meio ao par.
double ArredondarInteiroPar(double valor);

/// Uma competência "MM/AA" conferida: mês de 01 a 12, barra, dois algarismos.
bool CompetenciaValida(const QString &competencia);
/// A data com o ano trazido para 1950..2050.
QDate VerDataVar(QDate data);
/// O primeiro dia da competência, com AA 50..99 em 1950..1999 e 00..49 em 2000..2049.
QDate PrimeiroDiaCompetencia(const QString &competencia);
/// O último dia da competência (fevereiro tem 29 quando AA é múltiplo de 4).
QDate UltimoDiaCompetencia(const QString &competencia);
int UltimoDiaMes(const QString &competencia);
/// "DD/MM/AA": o século 20 quando AA ≤ 50, senão 19; depois trazida para 1950..2050.
QDate VerDataStr(int dia, int mes, const QString &ano2);
/// A competência anterior "MM/AA" (01/10 dá 12/09).
QString CompetenciaAnterior(const QString &competencia);
/// Dias de `inicial` a `final`, os dois incluídos (negativo quando o final vem antes).
/// Com o mês comercial: datas trazidas para 1950..2050, no máximo 30, e um fevereiro
/// inteiro conta 30.
int DiferencaEntreDatas(bool mesComercial, const QString &competencia, QDate inicial, QDate final);

/// Os dias do aviso prévio de quem foi admitido em `admissao` e avisado em `aviso`:
/// 30; para o aviso dado desde 13/10/2011 (Lei nº 12.506/2011), mais 3 por ano
/// completo de serviço na empresa, até 90.
int DiasAvisoPrevio(QDate admissao, QDate aviso);
/// Os meses de `inicio` a `fim`, os dois dias incluídos, contados como as férias e o
/// 13º os contam: cada mês inteiro desde o início, e a fração de mais de 14 dias vale
/// um mês. Zero quando o fim vem antes do início.
int MesesComFracao(QDate inicio, QDate fim);
/// Os meses do 13º salário de `inicio` a `fim`, os dois dias incluídos: cada mês do
/// calendário em que o empregado trabalhou 15 dias ou mais conta um mês (a fração de
/// 15 dias de trabalho no mês vale um mês inteiro). Zero quando o fim vem antes do
/// início.
int MesesDecimoTerceiro(QDate inicio, QDate fim);

} // namespace folha::calculo
