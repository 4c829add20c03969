// Aritmética de datas e competências usada pelas janelas dos dois programas.
// Competência é o texto "MM/AA" (mês, barra, ano com dois dígitos); o ano com
// dois dígitos vira ano com quatro pela janela fixa do sistema: 50 a 99 são
// 1950 a 1999, 00 a 49 são 2000 a 2049. Datas saem sempre como "dd/mm/aaaa",
// qualquer que seja o idioma da máquina.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace comum {

/// Último dia do mês da competência "MM/AA": "31", "30", "29" ou "28".
/// Fevereiro tem 29 dias quando o ano de dois dígitos é divisível por 4
/// ("02/00" dá "29"). Mês fora de "01".."12", ou ano que não é número em
/// fevereiro, dá texto vazio.
QString UltimoDiaMes(const QString &competencia);

/// Primeiro dia do mês da competência "MM/AA", como "01/MM/AAAA".
/// Competência malformada (mês fora de 01..12, ano que não é número) dá texto vazio.
QString DataPrimeiroDiaMes(const QString &competencia);

/// A competência seguinte a "MM/AA", como "MM/AAAA": dezembro passa a janeiro do
/// ano seguinte ("12/99" dá "01/2000"). Competência malformada dá texto vazio.
QString ProximaCompetencia(const QString &competencia);

/// A competência anterior a "MM/AA", como "MM/AAAA": janeiro volta a dezembro do
/// ano anterior ("01/00" dá "12/1999"). Competência malformada dá texto vazio.
QString CompetenciaAnterior(const QString &competencia);

/// Nome do mês "1".."12" ou "01".."12": "Janeiro" ... "Dezembro". Outro texto dá vazio.
QString MesPorExtenso(const QString &mes);

/// O dia anterior a `data`, como "dd/mm/aaaa"; data inválida dá texto vazio.
QString DataDiaAnterior(const QDate &data);

/// Regra do sistema para ano bissexto: divisível por 4, sem a exceção dos séculos.
bool AnoBissexto(int ano);

/// Lê uma data "d/m/aaaa" ou "dd/mm/aaaa" (ano com quatro dígitos), qualquer que
/// seja o idioma da máquina. Texto que não é uma data existente dá nada.
std::optional<QDate> LerData(const QString &texto);

/// Formata a data como "dd/mm/aaaa"; data inválida dá texto vazio.
QString FormatarData(const QDate &data);

} // namespace comum
