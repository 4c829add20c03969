// A conta de e-mail do programa e o envio das mensagens. Os textos da conta ficam na
// configuração do usuário, seção "Outros1"; a senha fica num arquivo à parte que só
// o dono lê, nunca na configuração comum, nunca num log, e a tela só a mostra mascarada.
#include "fiscal/dados/tdm1.h"

#include "platform/settings/inifile.h"
#include "platform/settings/paths.h"

#include <QDir>

namespace fiscal::dados {

using platform::Status;
using platform::mail::Security;

namespace {

const QString kSecao = QStringLiteral("Outros1");
const QString kSenha = QStringLiteral("CfgEmailCodg");

QString textoSeguranca(Security s)
{
    switch (s) {
    case Security::Smtps:
        return QStringLiteral("SSL");
    case Security::None:
        return QStringLiteral("Nenhuma");
    case Security::StartTls:
        break;
    }
    return QStringLiteral("TLS");
}

Security seguranca(const QString &texto)
{
    if (texto.compare(QStringLiteral("SSL"), Qt::CaseInsensitive) == 0)
        return Security::Smtps;
    if (texto.compare(QStringLiteral("Nenhuma"), Qt::CaseInsensitive) == 0)
        return Security::None;
    // Qualquer outro texto, inclusive ausente: TLS.
    return Security::StartTls;
}

} // namespace

platform::mail::SmtpSettings ConfiguracaoEmail::parametrosSmtp() const
{
    platform::mail::SmtpSettings p;
    p.host = servidor.trimmed();
    p.port = porta;
    p.user = conta;
    p.password = senha;
    p.security = seguranca;
    p.allowPasswordWithoutTls = seguranca == Security::None && senhaSemTls;
    p.authentication = platform::mail::Authentication::Login;
    return p;
}

ConfiguracaoEmail LerConfiguracaoEmail(const platform::settings::RegistryIni &configuracao, const QString &arquivoSenha)
{
    ConfiguracaoEmail c;
    c.nomeRemetente = configuracao.readString(kSecao, QStringLiteral("CfgEmailNomeRmtt"));
    c.remetente = configuracao.readString(kSecao, QStringLiteral("CfgEmailEdrc"));
    c.servidor = configuracao.readString(kSecao, QStringLiteral("CfgEmailSmtp"));
    c.conta = configuracao.readString(kSecao, QStringLiteral("CfgEmailCta"));
    c.porta = configuracao.readInteger(kSecao, QStringLiteral("CfgEmailPorta"), 0);
    c.seguranca = seguranca(configuracao.readString(kSecao, QStringLiteral("CfgEmailSeguranca")));
    c.senhaSemTls = configuracao.readString(kSecao, QStringLiteral("CfgEmailSenhaSemTls")) == QStringLiteral("S");
    const platform::settings::IniFile arquivo(arquivoSenha, platform::settings::IniFile::Access::OwnerOnly);
    if (auto senha = arquivo.value(kSecao, kSenha))
        c.senha = *senha;
    else
        c.senha = configuracao.readString(kSecao, kSenha);
    return c;
}

Status GravarConfiguracaoEmail(platform::settings::RegistryIni &configuracao, const QString &arquivoSenha,
                               const ConfiguracaoEmail &c)
{
    platform::settings::IniFile arquivo(arquivoSenha, platform::settings::IniFile::Access::OwnerOnly);
    if (Status s = arquivo.setValue(kSecao, kSenha, c.senha); !s)
        return s;
    const std::pair<const char *, QString> valores[] = {
        {"CfgEmailNomeRmtt", c.nomeRemetente},
        {"CfgEmailEdrc", c.remetente},
        {"CfgEmailSmtp", c.servidor},
        {"CfgEmailCta", c.conta},
        {"CfgEmailPorta", QString::number(c.porta)},
        {"CfgEmailSeguranca", textoSeguranca(c.seguranca)},
        {"CfgEmailSenhaSemTls", c.senhaSemTls ? QStringLiteral("S") : QStringLiteral("N")},
    };
    for (const auto &[nome, valor] : valores)
        if (Status s = configuracao.writeString(kSecao, QString::fromUtf8(nome), valor); !s)
            return s;
    // Uma senha gravada por versões antigas na configuração comum sai de lá.
    return configuracao.deleteValue(kSecao, kSenha);
}

QString ArquivoSenhaEmailPadrao()
{
    return QDir(platform::settings::Paths::root()).filePath(QStringLiteral("email.ini"));
}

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
    platform::mail::SmtpClient cliente(m_configEmail.parametrosSmtp());
    if (m_contexto.statusBar)
        cliente.setProgressHandler([barra = m_contexto.statusBar](const platform::mail::SendProgress &p) {
            barra(p.stage == platform::mail::SendProgress::Stage::Sending ? QString::number(p.bytesSent) : p.text);
        });
    return cliente.send(mensagem);
}

} // namespace fiscal::dados
