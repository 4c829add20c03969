// Texto que a cópia de uma grade põe na área de transferência: uma linha por
// registro, os campos das colunas separados por tabulação, cada linha terminada
// por CR LF, pronto para colar numa planilha ou no editor de textos.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace comum {

/// As `linhas` (cada uma com os textos das colunas, na ordem das colunas) unidas
/// por tabulação, cada linha terminada por "\r\n". Nenhuma linha dá texto vazio.
QString TextoGradeAreaTransferencia(const QList<QStringList> &linhas);

} // namespace comum
