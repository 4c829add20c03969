// O arquivo do CAGED de uma competência da empresa atual: o registro A do
// escritório, o B da empresa e um C (ou X, no acerto) por empregado admitido ou
// demitido no mês, montados nas tabelas de preparação CAGEDA, CAGEDB e CAGEDC e
// gravados delas, cada linha com 150 caracteres e CR LF.
#pragma once

#include "platform/errors/result.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace platform::db {
class Session;
}

namespace folha::caged {

/// O que a exportação pede. `tipoTransmissao` é o texto da caixa ("Normal",
/// "Acerto"); `autorizacao`, o número de autorização sem o separador.
struct ParametrosCaged {
    QString pastaDados;
    QString empresa;
    QString competencia;  ///< "MM/AA"
    QString tipoTransmissao = QStringLiteral("Normal");
    QString autorizacao = QStringLiteral("0000000");
};

/// O resultado: quantos registros C (ou X) e os avisos (CTPS inválida, telefone ou
/// salário que não cabem no campo).
struct ResultadoCaged {
    bool semMovimento = false;
    int movimentacoes = 0;
    QStringList avisos;
};

/// "Não existe informação de movimento…", mostrada quando não há registro B.
QString MensagemSemMovimentoCaged();

/// "CAGED.M" seguido do mês da competência.
QString NomeArquivoCaged(const QString &competencia);

/// A competência no campo do registro A: MM, "20" ou "19" e AA (AA até 50 é 20AA).
QString CompetenciaCaged(const QString &competencia);

/// O primeiro dia da competência (AA de 00 a 49 é 20AA; de 50 a 99, 19AA).
QDate PrimeiroDiaCompetencia(const QString &competencia);

/// Esvazia as tabelas de preparação e monta nelas os registros da competência.
/// Competência inválida ou empresa que não existe: erro, nada montado.
platform::Result<ResultadoCaged> ExportarCaged(platform::db::Session &sessao, const ParametrosCaged &p);

/// As linhas do arquivo das tabelas de preparação: o A, cada B e os seus C.
platform::Result<QStringList> LinhasCaged(platform::db::Session &sessao, const QString &pastaDados);

/// Grava o arquivo das tabelas de preparação, em Windows-1252 com CR LF.
platform::Status GravarArquivoCaged(platform::db::Session &sessao, const QString &pastaDados, const QString &caminho);

} // namespace folha::caged
