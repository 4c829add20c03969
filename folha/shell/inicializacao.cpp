// Passos da partida do programa da folha que não dependem de janela.
#include "folha/shell/inicializacao.h"

#include "platform/db/session.h"
#include "platform/settings/folders.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"

#include <QDir>
#include <QLocale>

namespace folha::shell {

using platform::settings::Hive;
using platform::settings::Paths;
using platform::settings::RegistryKey;

namespace {

const QString kPastaInstalacao = QStringLiteral("C:\\Jub\\Vezav");
const QString kPastaDadosPadrao = QStringLiteral("C:\\Jub\\Vezav\\Dados");

QString unidadeDadosFolha()
{
    const auto key =
        RegistryKey::open(Hive::LocalMachine, u"Software\\Vorn\\VornEscrita", RegistryKey::Mode::Create);
    const QString unidade = key ? key->readString(u"UnidadeDados").trimmed() : QString();
    return unidade.isEmpty() ? QStringLiteral("C:") : unidade;
}

} // namespace

QString PastaTemp()
{
    return QStringLiteral("C:\\Jub\\Vezav\\Temp\\");
}

platform::Status CriarPastaTemp()
{
    const auto nativa = Paths::nativePath(PastaTemp());
    if (!nativa)
        return nativa.error();
    if (!platform::settings::makeFolder(*nativa))
        return platform::makeError(QStringLiteral("Não foi possível criar a pasta."), *nativa);
    return {};
}

PastasWindows PastasDoRegistro()
{
    return {kPastaInstalacao, unidadeDadosFolha() + QStringLiteral("\\Jub\\Vezav\\Dados")};
}

PastasWindows RegistrarAliases(platform::db::Session &sessao)
{
    PastasWindows pastas{kPastaInstalacao, kPastaDadosPadrao};
    const QString instalacao = QString::fromUtf16(kApelidoInstalacao);
    const QString dados = QString::fromUtf16(kApelidoDados);
    if (!sessao.hasAlias(instalacao)) {
        if (const auto nativa = Paths::nativePath(pastas.instalacao))
            sessao.setAlias(instalacao, *nativa);
    }
    // A pasta de dados segue o registro, também quando o apelido já existia.
    pastas.dados = PastasDoRegistro().dados;
    if (!sessao.hasAlias(dados)) {
        if (const auto nativa = Paths::nativePath(pastas.dados))
            sessao.setAlias(dados, *nativa);
    }
    return pastas;
}

QString DiretorioDados(const PastasWindows &pastas)
{
    return pastas.dados.isEmpty() ? kPastaDadosPadrao : pastas.dados;
}

common::backup::RetomadaNaPartida RetomarRestauracaoInterrompida(const PastasWindows &pastas)
{
    QStringList nativas;
    if (const auto dados = Paths::nativePath(DiretorioDados(pastas)))
        nativas << *dados;
    return common::backup::RetomarTrocasNaPartida(nativas);
}

QString PastaFixaGrrf()
{
    return kPastaDadosPadrao;
}

QString DiretorioDadosEF()
{
    return QStringLiteral("C:\\Jub\\DuroDazu\\Dados");
}

platform::Result<tabelas::PastasFolha> PastasDasTabelas(const PastasWindows &pastas)
{
    const auto instalacao = Paths::nativePath(pastas.instalacao);
    if (!instalacao)
        return instalacao.error();
    const auto dados = Paths::nativePath(DiretorioDados(pastas));
    if (!dados)
        return dados.error();
    // As tabelas de trabalho da GRRF são da estação: ficam na pasta fixa, mesmo com os
    // dados noutra unidade.
    const auto fixa = Paths::nativePath(PastaFixaGrrf());
    if (!fixa)
        return fixa.error();
    return tabelas::PastasFolha{*instalacao, *dados, *fixa};
}

void AplicarFormatosBrasileiros()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

QString ParametroInicialDe(const QStringList &argumentos)
{
    return argumentos.size() > 1 ? argumentos.at(1) : QString();
}

QString MensagemErroConfiguracao(const QString &mensagemBanco)
{
    return QStringLiteral("Erro de configuração do sistema. Favor\r entrar em contato com o Suporte Vorn.\r")
           + QStringLiteral("Suporte: consulte o contato do seu revendedor.")
           + QStringLiteral("\r\rMensagem para suporte: \r") + mensagemBanco;
}

} // namespace folha::shell
