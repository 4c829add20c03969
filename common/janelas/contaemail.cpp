// A conta de email dos relatórios: configuração do usuário e senha guardada à parte.
#include "common/janelas/contaemail.h"

#include "platform/settings/registry.h"

namespace comum {

using platform::settings::Hive;
using platform::settings::IniFile;
using platform::settings::RegistryIni;

namespace {

const QString kSecao = QStringLiteral("Outros1");
const QString kValorSenha = QStringLiteral("CfgEmailCodg");

QString secaoSenha(const QString &chaveConfiguracao)
{
    return chaveConfiguracao + QStringLiteral("\\") + kSecao;
}

platform::mail::Security segurancaDe(const QString &texto)
{
    const QString t = texto.trimmed().toUpper();
    if (t == u"SSL")
        return platform::mail::Security::Smtps;
    if (t == u"NENHUMA")
        return platform::mail::Security::None;
    return platform::mail::Security::StartTls;
}

} // namespace

platform::mail::SmtpSettings ContaEmail::smtp() const
{
    platform::mail::SmtpSettings s;
    s.host = CfgEmailSmtp.trimmed();
    s.port = porta;
    s.user = CfgEmailCta;
    s.password = CfgEmailCodg;
    s.security = seguranca;
    s.allowPasswordWithoutTls = seguranca == platform::mail::Security::None && senhaSemTls;
    return s;
}

ContaEmail LerContaEmail(const QString &chaveConfiguracao)
{
    const RegistryIni configuracao(Hive::CurrentUser, chaveConfiguracao);
    ContaEmail conta;
    conta.CfgEmailEdrc = configuracao.readString(kSecao, u"CfgEmailEdrc");
    conta.CfgEmailSmtp = configuracao.readString(kSecao, u"CfgEmailSmtp");
    conta.CfgEmailCta = configuracao.readString(kSecao, u"CfgEmailCta");
    conta.seguranca = segurancaDe(configuracao.readString(kSecao, u"CfgEmailSeguranca"));
    conta.porta = configuracao.readInteger(kSecao, u"CfgEmailPorta", 0);
    if (conta.porta < 0 || conta.porta > 65535)
        conta.porta = 0;
    conta.senhaSemTls = configuracao.readString(kSecao, u"CfgEmailSenhaSemTls").trimmed().toUpper() == u"S";

    const auto arquivo = platform::settings::settingsFile(u"mail.ini", IniFile::Access::OwnerOnly);
    std::optional<QString> senha;
    if (arquivo.ok())
        senha = (*arquivo)->value(secaoSenha(chaveConfiguracao), kValorSenha);
    // Uma senha gravada antes na configuração (também só do dono) ainda vale.
    conta.CfgEmailCodg = senha ? *senha : configuracao.readString(kSecao, kValorSenha);
    return conta;
}

platform::Status GravarSenhaEmail(const QString &chaveConfiguracao, const QString &senha)
{
    const auto arquivo = platform::settings::settingsFile(u"mail.ini", IniFile::Access::OwnerOnly);
    if (!arquivo.ok())
        return arquivo.error();
    if (auto gravou = (*arquivo)->setValue(secaoSenha(chaveConfiguracao), kValorSenha, senha); !gravou.ok())
        return gravou;
    RegistryIni configuracao(Hive::CurrentUser, chaveConfiguracao);
    return configuracao.deleteValue(kSecao, kValorSenha);
}

} // namespace comum
