// As linhas pagas que entram nas médias das férias e do 13º salário: os proventos das
// rotinas pedidas, com referência, do empregado, na folha mensal da empresa (e, nas
// férias, nas férias já pagas), com a competência entre dois meses. A consulta leva o
// empregado e as rotinas como parâmetros, e o período é comparado como ano e mês
// (AAAAMM), nunca como texto de data.
#pragma once

#include "platform/db/session.h"
#include "platform/errors/result.h"
#include "platform/plain/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace folha::rescisao {

struct LinhaMedia {
    QString competencia;   ///< "MM/AA" como gravada
    int anoMes = 0;        ///< AAAAMM da competência
    QString codigoVerba;
    QString descricao;
    QString rotina;
    QString referencia;
    platform::text::Currency valor;
};

/// AAAAMM da competência "MM/AA" (ano na janela 1950-2049) ou "MM/AAAA"; 0 quando inválida.
int AnoMesMedia(const QString &competencia);

struct ConsultaMedias {
    QString pastaEmpresa;      ///< pasta das tabelas da empresa
    QString codigoEmpresa;     ///< código conferido (quatro letras ou algarismos)
    QString codigoFuncionario;
    QStringList rotinas;       ///< "01", "02"...
    bool incluirFeriasPagas = false;  ///< também as férias já pagas (PGF2)
    bool incluirFeriasCompetencia = false;  ///< também as férias por competência (PAGF)
    QDate inicio, fim;         ///< só o mês e o ano contam
};

/// As linhas da média, sem repetidas, por verba e competência.
platform::Result<std::vector<LinhaMedia>> LinhasParaMedia(platform::db::Session &sessao, const ConsultaMedias &c);

} // namespace folha::rescisao
