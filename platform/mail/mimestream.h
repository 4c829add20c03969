// The MIME text of a message, produced bit by bit so that a large attachment
// (a backup archive, say) is read and encoded as it is sent instead of being held
// whole in memory. The same stream gives the full text at once for tests and for
// callers that want it.
//
// Layout: a single text part when there are no attachments, otherwise
// multipart/mixed with the text first and one base64 part per attachment. The
// body is UTF-8 in base64, header text ASCII with encoded words where needed.
#pragma once

#include "platform/mail/message.h"
#include "platform/errors/result.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <memory>

namespace platform::mail {

class MimeStream {
public:
    /// Checks the message (sender, at least one recipient, every address, every
    /// attachment file readable) and lays out the parts. `now` stamps the Date header.
    static Result<std::unique_ptr<MimeStream>> open(const Message &message,
                                                    const QDateTime &now = QDateTime::currentDateTime());

    /// Total bytes the stream will give, for progress (exact unless an attachment
    /// file changes size while it is being sent).
    qint64 size() const { return m_size; }
    /// Bytes given so far.
    qint64 position() const { return m_position; }

    /// Copies up to `max` next bytes into `out`; 0 at the end. Fails when an
    /// attachment file cannot be read any more.
    Result<qint64> read(char *out, qint64 max);

    /// The whole remaining text.
    Result<QByteArray> readAll();

private:
    struct Segment {
        QByteArray bytes;   // written as is
        QString filePath;   // or: this file, in base64 lines
    };

    MimeStream() = default;
    Status fill();

    QList<Segment> m_segments;
    qsizetype m_next = 0;
    QByteArray m_pending;
    qsizetype m_pendingPos = 0;
    std::unique_ptr<QFile> m_file;
    qint64 m_size = 0;
    qint64 m_position = 0;
};

/// The whole MIME text of a message (see MimeStream::open for the checks).
Result<QByteArray> composeMime(const Message &message, const QDateTime &now = QDateTime::currentDateTime());

/// Base64 in lines of 76 characters, each ended by CR LF.
QByteArray base64Lines(const QByteArray &bytes);

} // namespace platform::mail
