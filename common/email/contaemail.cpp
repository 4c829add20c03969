// A conta de e-mail: os textos na configuração do usuário, a senha no arquivo só do dono.
#include "common/email/contaemail.h"

#include "platform/settings/inifile.h"

#include <optional>

namespace comum {

using platform::Status;
using platform::mail::Security;
using platform::settings::IniFile;
using platform::settings::RegistryIni;

namespace {

const QString kSecao = QStringLiteral("Outros1");
const QString kSenha = QStringLiteral("CfgEmailCodg");
constexpr QStringView kArquivoSenha = u"mail.ini";
// Onde as preferências guardavam a senha antes, sem separar os programas.
constexpr QStringView kArquivoSenhaAntigo = u"email.ini";

// A seção da senha em "mail.ini": a chave da configuração mais "\Outros1".
QString secaoSenha(const RegistryIni &configuracao)
{
    QStringView chave = configuracao.baseKeyPath();
    while (chave.startsWith(u'\\'))
        chave = chave.mid(1);
    while (chave.endsWith(u'\\'))
        chave.chop(1);
    return chave.toString() + u'\\' + kSecao;
}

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

Security segurancaDoTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.compare(u"SSL", Qt::CaseInsensitive) == 0)
        return Security::Smtps;
    if (t.compare(u"Nenhuma", Qt::CaseInsensitive) == 0)
        return Security::None;
    // "TLS", "STARTTLS", ausente ou desconhecido: TLS.
    return Security::StartTls;
}

std::optional<QString> senhaNoArquivo(QStringView arquivo, const QString &secao)
{
    const auto ini = platform::settings::settingsFile(arquivo, IniFile::Access::OwnerOnly);
    if (!ini.ok())
        return std::nullopt;
    return (*ini)->value(secao, kSenha);
}

} // namespace

platform::mail::SmtpSettings ContaEmail::smtp() const
{
    platform::mail::SmtpSettings s;
    s.host = servidor.trimmed();
    s.port = porta;
    s.user = conta;
    s.password = senha;
    s.security = seguranca;
    s.allowPasswordWithoutTls = seguranca == Security::None && senhaSemTls;
    s.authentication = platform::mail::Authentication::Login;
    return s;
}

ContaEmail LerContaEmail(const RegistryIni &configuracao)
{
    ContaEmail c;
    c.nomeRemetente = configuracao.readString(kSecao, u"CfgEmailNomeRmtt");
    c.remetente = configuracao.readString(kSecao, u"CfgEmailEdrc");
    c.servidor = configuracao.readString(kSecao, u"CfgEmailSmtp");
    c.conta = configuracao.readString(kSecao, u"CfgEmailCta");
    c.porta = configuracao.readInteger(kSecao, u"CfgEmailPorta", 0);
    if (c.porta < 0 || c.porta > 65535)
        c.porta = 0;
    c.seguranca = segurancaDoTexto(configuracao.readString(kSecao, u"CfgEmailSeguranca"));
    c.senhaSemTls = configuracao.readString(kSecao, u"CfgEmailSenhaSemTls").trimmed().compare(u"S", Qt::CaseInsensitive) == 0;

    if (auto senha = senhaNoArquivo(kArquivoSenha, secaoSenha(configuracao)))
        c.senha = *senha;
    else if (auto antiga = senhaNoArquivo(kArquivoSenhaAntigo, kSecao))
        c.senha = *antiga;
    else
        c.senha = configuracao.readString(kSecao, kSenha);
    return c;
}

Status GravarContaEmail(RegistryIni &configuracao, const ContaEmail &c)
{
    const auto arquivo = platform::settings::settingsFile(kArquivoSenha, IniFile::Access::OwnerOnly);
    if (!arquivo.ok())
        return arquivo.error();
    if (Status s = (*arquivo)->setValue(secaoSenha(configuracao), kSenha, c.senha); !s)
        return s;

    const std::pair<QStringView, QString> valores[] = {
        {u"CfgEmailNomeRmtt", c.nomeRemetente},
        {u"CfgEmailEdrc", c.remetente},
        {u"CfgEmailSmtp", c.servidor},
        {u"CfgEmailCta", c.conta},
        {u"CfgEmailPorta", QString::number(c.porta)},
        {u"CfgEmailSeguranca", textoSeguranca(c.seguranca)},
        {u"CfgEmailSenhaSemTls", c.senhaSemTls ? QStringLiteral("S") : QStringLiteral("N")},
    };
    for (const auto &[nome, valor] : valores)
        if (Status s = configuracao.writeString(kSecao, nome, valor); !s)
            return s;

    // As cópias de versões anteriores saem, para que uma senha apagada não volte.
    if (const auto antigo = platform::settings::settingsFile(kArquivoSenhaAntigo, IniFile::Access::OwnerOnly);
        antigo.ok() && (*antigo)->value(kSecao, kSenha))
        if (Status s = (*antigo)->removeValue(kSecao, kSenha); !s)
            return s;
    return configuracao.deleteValue(kSecao, kSenha);
}

} // namespace comum
