// O registro dos relatórios enviados por email ("Email.log"): quatro linhas por
// envio, acrescentadas depois de cada envio bem-sucedido e lidas pela janela do
// histórico de emails. Texto em Windows-1252 com linhas terminadas em CR LF, como
// o arquivo sempre foi.
#pragma once

#include "platform/errors/result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace comum {

/// Arquivo do registro de cada programa, na forma do Windows.
inline QString ArquivoEmailLogFiscal() { return QStringLiteral("C:\\Jub\\DuroDazu\\Email.log"); }
inline QString ArquivoEmailLogFolha() { return QStringLiteral("C:\\Jub\\Vezav\\Email.log"); }

/// As quatro linhas de um envio: 74 asteriscos; "Relatório: " + título; "Email: " +
/// os destinatários como digitados; "Enviado em: " + data dd/mm/aaaa + " às " +
/// hora hh:mm:ss + " hs.". Uma quebra de linha dentro do título ou dos
/// destinatários vira um espaço, para que cada envio ocupe sempre quatro linhas.
QStringList LinhasEmailLog(const QString &titulo, const QString &destinatarios, const QDateTime &quando);

/// Acrescenta as linhas ao arquivo `arquivo` (caminho desta máquina), criando-o,
/// e as pastas acima dele, quando falta. Caracteres que o Windows-1252 não tem
/// viram "?". Falha com o nome do arquivo como contexto.
platform::Status AcrescentarEmailLog(const QString &arquivo, const QStringList &linhas);

} // namespace comum
