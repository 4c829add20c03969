// O estado do programa da folha.
#include "folha/shell/estadofolha.h"

#include "folha/shell/competencia.h"
#include "platform/settings/folders.h"
#include "platform/settings/paths.h"
#include "platform/settings/registry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace folha::shell {

Competencias13 Competencias13De(const QDateTime &agora)
{
    const QDateTime virada(QDate(agora.date().year(), 2, 10), QTime(0, 0));
    const QDate base = agora > virada ? agora.date() : agora.date().addDays(-365);
    const QString aa = base.toString(QStringLiteral("yy"));
    return {QStringLiteral("11/") + aa, QStringLiteral("12/") + aa};
}

platform::Result<QString> CaminhoVornComp()
{
    const auto windows = platform::settings::Paths::windowsFolder();
    if (!windows)
        return windows.error();
    return QDir(*windows).filePath(QStringLiteral("VornComp.txt"));
}

platform::Result<QString> LerOuCriarVornComp(const QString &caminho, const QDate &hoje)
{
    QFile arquivo(caminho);
    if (arquivo.exists()) {
        if (!arquivo.open(QIODevice::ReadOnly))
            return platform::makeError(QStringLiteral("Não foi possível ler a competência atual."), caminho);
        const QByteArray linha = arquivo.readLine();
        return QString::fromLatin1(linha).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    }
    const QString competencia = QStringLiteral("11/") + hoje.toString(QStringLiteral("yy"));
    if (const auto gravou = GravarVornComp(caminho, competencia); !gravou)
        return gravou.error();
    return competencia;
}

platform::Status GravarVornComp(const QString &caminho, const QString &competencia)
{
    (void)platform::settings::makeFolder(QFileInfo(caminho).absolutePath());
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return platform::makeError(QStringLiteral("Não foi possível gravar a competência atual."), caminho);
    arquivo.write(competencia.toLatin1() + "\r\n");
    if (!arquivo.commit())
        return platform::makeError(QStringLiteral("Não foi possível gravar a competência atual."), caminho);
    return {};
}

EstadoFolha EstadoFolha::criar(const platform::settings::RegistryIni &configuracao, const QString &pastaDados,
                               const QString &pastaDadosEF, const QString &competenciaAtual, const QDateTime &agora)
{
    EstadoFolha e;
    e.PastaDados = pastaDados;
    e.PastaDadosEF = pastaDadosEF;
    e.CompetenciaAtual = competenciaAtual;
    const Competencias13 c13 = Competencias13De(agora);
    e.Competencia13Parcela1 = c13.parcela1;
    e.Competencia13Parcela2 = c13.parcela2;
    e.ExemploCompetencia = QString::fromUtf16(kExemploCompetencia);
    e.MostrarNoticias = configuracao.readString(u"Config", u"MostrarNoticias", QStringLiteral("N")) == u"S";
    e.MostrarDscrMenuShift =
        configuracao.readString(u"Outros1", u"MostrarDscrMenu_Shift", QStringLiteral("N")) == u"S";
    e.PastaPrivada = configuracao.readString(u"Outros1", u"PrivateDir", QStringLiteral("N")) == u"S";
    return e;
}

} // namespace folha::shell
