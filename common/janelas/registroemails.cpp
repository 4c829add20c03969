// O registro dos e-mails enviados, lido e gravado pela janela do histórico.
#include "common/janelas/registroemails.h"

#include "platform/settings/folders.h"
#include "platform/text/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace comum {

platform::Result<QString> LerHistoricoEmails(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.exists())
        return QString();
    if (!f.open(QIODevice::ReadOnly))
        return platform::makeError(QStringLiteral("Não foi possível ler o histórico de emails: ") + f.errorString(),
                                   arquivo);
    QString texto = platform::text::fromCp1252(f.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return texto;
}

platform::Status GravarHistoricoEmails(const QString &arquivo, const QString &texto)
{
    if (!platform::settings::makeFolder(QFileInfo(arquivo).absolutePath()))
        return platform::makeError(QStringLiteral("Não foi possível criar a pasta."), QFileInfo(arquivo).absolutePath());
    QString normal = texto;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QByteArray bytes;
    if (!normal.isEmpty()) {
        const QStringList linhas = normal.endsWith(u'\n') ? normal.chopped(1).split(u'\n') : normal.split(u'\n');
        for (const QString &linha : linhas)
            bytes += platform::text::toCp1252Replacing(linha) + QByteArrayLiteral("\r\n");
    }
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        return platform::makeError(QStringLiteral("Não foi possível gravar o histórico de emails: ") + f.errorString(),
                                   arquivo);
    return {};
}

int LinhasDoTexto(const QString &texto)
{
    if (texto.isEmpty())
        return 0;
    return static_cast<int>(texto.count(u'\n')) + (texto.endsWith(u'\n') ? 0 : 1);
}

} // namespace comum
