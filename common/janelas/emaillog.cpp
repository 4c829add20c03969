// O registro dos relatórios enviados por email.
#include "common/janelas/emaillog.h"

#include "platform/settings/folders.h"
#include "platform/text/brdate.h"
#include "platform/text/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace comum {

namespace {

QString numaLinha(QString texto)
{
    texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    texto.replace(u'\r', u' ');
    texto.replace(u'\n', u' ');
    return texto;
}

} // namespace

QStringList LinhasEmailLog(const QString &titulo, const QString &destinatarios, const QDateTime &quando)
{
    using platform::text::BrDate;
    return {QString(74, u'*'),
            QStringLiteral("Relatório: ") + numaLinha(titulo),
            QStringLiteral("Email: ") + numaLinha(destinatarios),
            QStringLiteral("Enviado em: ") + BrDate::formatDate(quando.date()) + QStringLiteral(" às ") +
                BrDate::formatTime(quando.time()) + QStringLiteral(" hs.")};
}

platform::Status AcrescentarEmailLog(const QString &arquivo, const QStringList &linhas)
{
    if (!platform::settings::makeFolder(QFileInfo(arquivo).absolutePath()))
        return platform::makeError(QStringLiteral("Não foi possível criar a pasta do registro de emails."), arquivo);
    QFile file(arquivo);
    const bool novo = !file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return platform::makeError(QStringLiteral("Não foi possível abrir o registro de emails: ") + file.errorString(),
                                   arquivo);
    // Cada usuário do grupo acrescenta ao mesmo registro.
    if (novo)
        platform::settings::takeFolderPermissions(arquivo);
    QByteArray bytes;
    for (const QString &linha : linhas)
        bytes += platform::text::toCp1252Replacing(linha) + QByteArrayLiteral("\r\n");
    if (file.write(bytes) != bytes.size() || !file.flush())
        return platform::makeError(QStringLiteral("Não foi possível gravar o registro de emails: ") + file.errorString(),
                                   arquivo);
    return {};
}

} // namespace comum
