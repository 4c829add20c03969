// O email de um relatório.
#include "common/janelas/emailrelatorio.h"

namespace comum {

platform::Result<QList<platform::mail::Address>> DestinatariosDoRelatorio(const QString &digitados)
{
    auto destinatarios = platform::mail::Address::parseList(digitados);
    if (destinatarios.ok() && destinatarios->isEmpty())
        return platform::makeError(QStringLiteral("Informe o email do destinatário."));
    return destinatarios;
}

platform::mail::Message MensagemDoRelatorio(const QString &titulo, const QList<platform::mail::Address> &destinatarios,
                                            const ContaEmail &conta, const QStringList &anexos)
{
    platform::mail::Message mensagem;
    mensagem.from.email = conta.remetente.trimmed();
    mensagem.to = destinatarios;
    mensagem.subject = titulo;
    mensagem.highestPriority = true;
    for (const QString &arquivo : anexos)
        mensagem.attachments.append(platform::mail::Attachment::fromFile(arquivo));
    return mensagem;
}

} // namespace comum
