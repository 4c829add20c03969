// Reading back the MIME text the mail layer writes, for the tests: headers
// unfolded, encoded words and RFC 2231 names decoded, multipart bodies split.
// Independent of the writer's code so that a fault there shows here.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform::mail::fixtures {

struct MimeEntity {
    QList<std::pair<QByteArray, QByteArray>> headers;  ///< Names as written, values unfolded.
    QByteArray body;

    /// The value of the first header of that name (any case); empty when absent.
    QByteArray header(const QByteArray &name) const;
    int headerCount(const QByteArray &name) const;
};

/// Headers and body of one entity (CR LF line ends).
MimeEntity parseEntity(const QByteArray &text);

/// The parts of a multipart entity, by the boundary of its Content-Type.
QList<MimeEntity> splitMultipart(const MimeEntity &entity);

/// A header value with its RFC 2047 words decoded (blanks between words dropped).
QString decodeWords(const QByteArray &value);

/// A parameter of a header value (`name` of a Content-Type), in plain, quoted or
/// RFC 2231 form, decoded.
QString parameter(const QByteArray &value, const QByteArray &name);

/// The decoded body of a base64 part.
QByteArray decodeBase64Body(const MimeEntity &part);

/// Whether every line is at most `limit` characters before its CR LF and no bare CR or LF occurs.
bool wellFormedLines(const QByteArray &text, int limit);

} // namespace platform::mail::fixtures
