// An e-mail to send: sender, recipients, subject, one text body (plain or HTML)
// and attachments taken from files or from bytes in memory. A plain value: the
// MIME text is written by MimeStream, delivery is SmtpClient's.
#pragma once

#include "platform/mail/address.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform::mail {

enum class BodyFormat { PlainText, Html };

struct Attachment {
    QString fileName;   ///< Name the recipient sees; any script.
    QString mimeType;   ///< "image/jpeg"; guessed from fileName's extension when empty.
    QString filePath;   ///< File read when the message is sent, or empty to send `data`.
    QByteArray data;    ///< The bytes themselves when filePath is empty.

    /// A file on disk, named as the file, its type guessed from the extension.
    /// The file is read only when the message is written out.
    static Attachment fromFile(const QString &path);
    /// Bytes held in memory under the given name, the type guessed from it.
    static Attachment fromData(const QString &fileName, QByteArray data);
};

struct Message {
    Address from;
    QList<Address> to;
    QList<Address> cc;
    QList<Address> bcc;        ///< In the envelope only, never in a header.
    QString subject;
    QString body;              ///< UTF-8 text; line breaks of any kind are sent as CR LF.
    BodyFormat format = BodyFormat::PlainText;
    QList<Attachment> attachments;
    QString organization;      ///< Organization header; left out when empty.
    bool highestPriority = false;  ///< Marks the message as of the highest priority.

    /// Every recipient, To then Cc then Bcc, for the envelope.
    QList<Address> recipients() const;
};

/// The MIME type of a file name judged by its extension alone, so that a name
/// without a readable file still gets one; "application/octet-stream" when unknown.
QString guessMimeType(const QString &fileName);

} // namespace platform::mail
