// As tabelas intermediárias das exportações da folha (SEFIP e RAIS): uma tabela por
// tipo de registro, cujos campos, depois da chave, são o leiaute do registro. Guardam
// as linhas da última exportação até a seguinte. A gravação é a de
// common/tabelas/tabelasintermediarias.h, com o catálogo da folha.
#pragma once

#include "platform/errors/result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform::db {
class Session;
}

namespace folha::sefip {

/// Esvazia as `tabelas` da pasta de dados e guarda nelas as `linhas` do arquivo, cada
/// uma na tabela que `tabelaDaLinha` dá (nenhuma: a linha não é guardada), os campos
/// recortados pelas larguras da tabela e sem os brancos das pontas. Os campos de
/// `foraDaLinha` ("TABELA.DB.Campo") a tabela tem e o registro não: ficam vazios.
/// Tudo ou nada.
platform::Status GuardarNasTabelasIntermediarias(platform::db::Session &sessao, const QString &pastaDados,
                                                 const QStringList &tabelas, const QStringList &linhas,
                                                 const std::function<QString(const QString &linha)> &tabelaDaLinha,
                                                 const QStringList &foraDaLinha = {});

/// As dez tabelas da SEFIP ("SEFIP00.DB" … "SEFIP90.DB") e a de cada linha, pelo tipo
/// nos dois primeiros caracteres.
QStringList TabelasIntermediariasSefip();
QString TabelaDaLinhaSefip(const QString &linha);
/// O campo que a tabela do registro 12 declara e o registro não leva.
QStringList CamposForaDaLinhaSefip();

} // namespace folha::sefip
