// A conta de e-mail: os textos na configuração do usuário, a senha no cofre de senhas.
#include "common/email/contaemail.h"

#include "platform/secrets/secretstore.h"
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
// Marca de valor ausente na configuração (nenhuma senha tem controles).
const QString kAusente = QStringLiteral("\x01\x02ausente");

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

Status apagarDoArquivo(QStringView arquivo, const QString &secao)
{
    const auto ini = platform::settings::settingsFile(arquivo, IniFile::Access::OwnerOnly);
    if (!ini.ok() || !(*ini)->value(secao, kSenha))
        return {};
    return (*ini)->removeValue(secao, kSenha);
}

// O nome da senha no cofre: a seção dela, que separa os programas, e o nome do valor.
QString nomeNoCofre(const RegistryIni &configuracao)
{
    return secaoSenha(configuracao) + u'\\' + kSenha;
}

/// Apaga as cópias da senha que versões anteriores deixaram em arquivos de texto.
Status apagarCopiasAntigas(const RegistryIni &configuracao)
{
    if (Status s = apagarDoArquivo(kArquivoSenha, secaoSenha(configuracao)); !s)
        return s;
    if (Status s = apagarDoArquivo(kArquivoSenhaAntigo, kSecao); !s)
        return s;
    RegistryIni cfg(configuracao.hive(), configuracao.baseKeyPath());
    if (cfg.readString(kSecao, kSenha, kAusente) == kAusente)
        return {};
    return cfg.deleteValue(kSecao, kSenha);
}

/// A senha que uma versão anterior deixou em texto: "mail.ini", depois "email.ini",
/// depois a própria configuração.
std::optional<QString> senhaAntiga(const RegistryIni &configuracao)
{
    if (auto senha = senhaNoArquivo(kArquivoSenha, secaoSenha(configuracao)))
        return senha;
    if (auto senha = senhaNoArquivo(kArquivoSenhaAntigo, kSecao))
        return senha;
    const QString naConfiguracao = configuracao.readString(kSecao, kSenha, kAusente);
    if (naConfiguracao == kAusente)
        return std::nullopt;
    return naConfiguracao;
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

    auto &cofre = platform::secrets::secretStore();
    const QString nome = nomeNoCofre(configuracao);
    const auto guardada = cofre.read(nome);
    if (guardada.ok() && *guardada) {
        c.senha = **guardada;
        return c;
    }
    // A senha em texto de uma versão anterior passa para o cofre e sai do arquivo;
    // sem cofre que a aceite, continua onde estava, para não se perder.
    if (auto antiga = senhaAntiga(configuracao)) {
        c.senha = *antiga;
        if (guardada.ok() && cofre.write(nome, c.senha).ok())
            (void)apagarCopiasAntigas(configuracao);
    }
    return c;
}

Status GravarContaEmail(RegistryIni &configuracao, const ContaEmail &c)
{
    if (Status s = platform::secrets::secretStore().write(nomeNoCofre(configuracao), c.senha); !s)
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

    // As cópias em texto de versões anteriores saem, para que uma senha apagada não volte.
    return apagarCopiasAntigas(configuracao);
}

} // namespace comum
