// As preferências da estação no programa da folha.
#include "folha/shell/preferenciasfolha.h"

#include "common/regras/textos.h"
#include "common/regras/verificacnpjcpf.h"
#include "platform/settings/folders.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"

#include <QDir>

namespace folha::shell {

namespace {

constexpr char16_t kSecao[] = u"Outros1";

bool lerSN(const platform::settings::RegistryIni &cfg, QStringView chave, bool padrao)
{
    return cfg.readString(kSecao, chave, padrao ? QStringLiteral("S") : QStringLiteral("N")) == u"S";
}

platform::Status gravarSN(platform::settings::RegistryIni &cfg, QStringView chave, bool valor)
{
    return cfg.writeString(kSecao, chave, valor ? u"S" : u"N");
}

} // namespace

PreferenciasFolha LerPreferenciasFolha(const platform::settings::RegistryIni &cfg)
{
    PreferenciasFolha p;
    p.conta = comum::LerContaEmail(cfg);
    // Sem valor gravado, o nome do remetente e a conta vêm com os textos de exemplo; o
    // endereço e o servidor ficam vazios (nenhuma mensagem sai para um endereço de
    // exemplo).
    p.conta.nomeRemetente =
        cfg.readString(kSecao, u"CfgEmailNomeRmtt", QStringLiteral("Coloque aqui o nome Fantasia ou Razão Social"));
    p.conta.conta = cfg.readString(kSecao, u"CfgEmailCta", QStringLiteral("voce"));
    p.DtPgtoFolhaProlaboreServicos = lerSN(cfg, u"DtPgtoFolhaProlaboreServicos", true);
    p.IncluirAssinaturaEmpresaRPA = lerSN(cfg, u"IncluirAssinaturaEmpresaRPA", false);
    p.PrivateDir = lerSN(cfg, u"PrivateDir", false);
    p.ImprTotlGpsRsmoFolh = lerSN(cfg, u"ImprTotlGpsRsmoFolh", true);
    p.MostrarDscrMenu_Shift = lerSN(cfg, u"MostrarDscrMenu_Shift", false);
    p.SalvarRltrEmJpg = lerSN(cfg, u"SalvarRltrEmJpg", true);
    p.PastaRltrJpg = cfg.readString(kSecao, u"PastaRltrJpg", QString::fromUtf16(kPastaRltrJpgPadrao));
    p.CfgFTPProxy = lerSN(cfg, u"CfgFTPProxy", false);
    p.CfgFTPProxyServer = cfg.readString(kSecao, u"CfgFTPProxyServer");
    p.CfgFTPProxyPort = cfg.readString(kSecao, u"CfgFTPProxyPort");
    p.Sefip_CnpjFornecedor = cfg.readString(kSecao, u"Sefip_CnpjFornecedor");
    p.Sefip_Programa = cfg.readString(kSecao, u"Sefip_Programa");
    p.Conectividade_Programa = cfg.readString(kSecao, u"Conectividade_Programa");
    return p;
}

QString SemBarraFinal(const QString &pasta)
{
    return pasta.endsWith(QLatin1Char('\\')) ? pasta.chopped(1) : pasta;
}

platform::Status GravarPreferenciasFolha(platform::settings::RegistryIni &cfg, PreferenciasFolha p)
{
    p.PastaRltrJpg = SemBarraFinal(p.PastaRltrJpg);
    if (!p.Sefip_CnpjFornecedor.trimmed().isEmpty()) {
        const QString cnpj = comum::SomenteNumeros(p.Sefip_CnpjFornecedor);
        comum::TVerificaCnpjCpf verificacao(cnpj);
        if (cnpj.size() != 14 || !verificacao.Verifica())
            return platform::makeError(QStringLiteral("O CNPJ do fornecedor do programa não é um CNPJ válido."),
                                       p.Sefip_CnpjFornecedor);
        p.Sefip_CnpjFornecedor = cnpj;
    } else {
        p.Sefip_CnpjFornecedor.clear();
    }
    if (p.PastaRltrJpg.isEmpty())
        return platform::makeError(QStringLiteral("Informe a pasta para gravação das imagens jpg."));
    const auto nativa = platform::settings::Paths::nativePath(p.PastaRltrJpg);
    if (!nativa)
        return nativa.error();
    if (!platform::settings::makeFolder(*nativa))
        return platform::makeError(QStringLiteral("Não foi possível criar a pasta."), p.PastaRltrJpg);
    if (!p.CfgFTPProxy) {
        p.CfgFTPProxyServer.clear();
        p.CfgFTPProxyPort.clear();
    }
    const platform::Status passos[] = {
        comum::GravarContaEmail(cfg, p.conta),
        gravarSN(cfg, u"DtPgtoFolhaProlaboreServicos", p.DtPgtoFolhaProlaboreServicos),
        gravarSN(cfg, u"IncluirAssinaturaEmpresaRPA", p.IncluirAssinaturaEmpresaRPA),
        gravarSN(cfg, u"PrivateDir", p.PrivateDir),
        gravarSN(cfg, u"ImprTotlGpsRsmoFolh", p.ImprTotlGpsRsmoFolh),
        gravarSN(cfg, u"MostrarDscrMenu_Shift", p.MostrarDscrMenu_Shift),
        gravarSN(cfg, u"SalvarRltrEmJpg", p.SalvarRltrEmJpg),
        cfg.writeString(kSecao, u"PastaRltrJpg", p.PastaRltrJpg),
        gravarSN(cfg, u"CfgFTPProxy", p.CfgFTPProxy),
        cfg.writeString(kSecao, u"CfgFTPProxyServer", p.CfgFTPProxyServer),
        cfg.writeString(kSecao, u"CfgFTPProxyPort", p.CfgFTPProxyPort),
        cfg.writeString(kSecao, u"Sefip_CnpjFornecedor", p.Sefip_CnpjFornecedor),
        cfg.writeString(kSecao, u"Sefip_Programa", p.Sefip_Programa.trimmed()),
        cfg.writeString(kSecao, u"Conectividade_Programa", p.Conectividade_Programa.trimmed()),
    };
    for (const platform::Status &s : passos)
        if (!s)
            return s;
    return {};
}

} // namespace folha::shell
