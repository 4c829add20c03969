// Attachment constructors and the type guess.
#include "platform/mail/message.h"

#include <QFileInfo>
#include <QMimeDatabase>

namespace platform::mail {

Attachment Attachment::fromFile(const QString &path)
{
    Attachment a;
    a.filePath = path;
    a.fileName = QFileInfo(path).fileName();
    a.mimeType = guessMimeType(a.fileName);
    return a;
}

Attachment Attachment::fromData(const QString &fileName, QByteArray data)
{
    Attachment a;
    a.fileName = fileName;
    a.mimeType = guessMimeType(fileName);
    a.data = std::move(data);
    return a;
}

QList<Address> Message::recipients() const
{
    return to + cc + bcc;
}

QString guessMimeType(const QString &fileName)
{
    static const QString fallback = QStringLiteral("application/octet-stream");
    const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return fallback;
    return type.name();
}

} // namespace platform::mail
