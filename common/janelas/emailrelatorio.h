// O email de um relatório: para os destinatários digitados na janela, do
// remetente da conta configurada, com o título do relatório como assunto, sem
// texto e com as páginas em JPEG anexadas, na prioridade mais alta.
#pragma once

#include "common/email/contaemail.h"
#include "platform/mail/message.h"
#include "platform/errors/result.h"

#include <QStringList>

namespace comum {

/// Os destinatários digitados (separados por vírgula ou ponto e vírgula). Falha
/// com "Informe o email do destinatário." quando não há nenhum, ou com a mensagem
/// que nomeia o primeiro que não é um endereço.
platform::Result<QList<platform::mail::Address>> DestinatariosDoRelatorio(const QString &digitados);

/// A mensagem pronta para o envio; `anexos` são os arquivos das páginas, em ordem.
platform::mail::Message MensagemDoRelatorio(const QString &titulo, const QList<platform::mail::Address> &destinatarios,
                                            const ContaEmail &conta, const QStringList &anexos);

} // namespace comum
