// O envio das mensagens do programa pela conta de e-mail guardada (comum::ContaEmail).
#include "fiscal/dados/tdm1.h"

namespace fiscal::dados {

using platform::Status;

// Just the organization, subject, HTML format and top priority are filled in; whatever else the
// message needs has to be added to the returned copy before it goes to enviarEmail.
platform::mail::Message TDM1::IdMsgSend() const
{
    platform::mail::Message m;
    m.organization = QStringLiteral("Suporte Vorn");
    m.subject = QStringLiteral("Backup para Suporte Vorn");
    m.format = platform::mail::BodyFormat::Html;
    m.highestPriority = true;
    return m;
}

Status TDM1::enviarEmail(const platform::mail::Message &mensagem) const
{
    platform::mail::SmtpClient cliente(m_configEmail.smtp());
    if (m_contexto.statusBar)
        cliente.setProgressHandler([barra = m_contexto.statusBar](const platform::mail::SendProgress &p) {
            // During the Sending stage the bar shows the bare byte count, so 2048 bytes sent
            // appears as "2048"; in other stages it shows the client's own text.
            barra(p.stage == platform::mail::SendProgress::Stage::Sending ? QString::number(p.bytesSent) : p.text);
        });
    return cliente.send(mensagem);
}

} // namespace fiscal::dados
