// MIME reader for the tests.
#include "mimetestutil.h"

#include <QRegularExpression>
#include <QUrl>

namespace platform::mail::fixtures {

QByteArray MimeEntity::header(const QByteArray &name) const
{
    for (const auto &[n, v] : headers) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

// Tells an absent header from one with an empty value, which header() returns alike.
int MimeEntity::headerCount(const QByteArray &name) const
{
    int count = 0;
    for (const auto &h : headers)
        count += h.first.compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
    return count;
}

MimeEntity parseEntity(const QByteArray &text)
{
    MimeEntity e;
    // The first empty line ends the headers, and `end + 4` skips its CR LF CR LF. Without one, the
    // whole text is read as headers and the body stays empty.
    const qsizetype end = text.indexOf("\r\n\r\n");
    const QByteArray head = end < 0 ? text : text.left(end);
    e.body = end < 0 ? QByteArray() : text.mid(end + 4);
    for (const QByteArray &line : head.split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        if (l.isEmpty())
            continue;
        // A line that starts with a blank continues the header above it. On the first line there
        // is no header to continue, so it is read as a header itself.
        if ((l.startsWith(' ') || l.startsWith('\t')) && !e.headers.isEmpty()) {
            e.headers.last().second += l;  // unfolding keeps the blank
            continue;
        }
        const qsizetype colon = l.indexOf(':');
        e.headers.append({l.left(colon), l.mid(colon + 1).trimmed()});
    }
    return e;
}

QList<MimeEntity> splitMultipart(const MimeEntity &entity)
{
    const QString boundary = parameter(entity.header("Content-Type"), "boundary");
    QList<MimeEntity> parts;
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary.toLatin1();
    const QList<QByteArray> lines = QByteArray("\r\n" + entity.body).split('\n');
    QByteArray current;
    bool inPart = false;
    for (const QByteArray &raw : lines) {
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        // Only a whole line equal to the delimiter counts; content that merely starts with it
        // stays in the part.
        if (line == delimiter || line == delimiter + "--") {
            if (inPart) {
                current.chop(2);  // the CR LF before the delimiter belongs to it
                parts.append(parseEntity(current));
            }
            current.clear();
            // After the closing delimiter nothing more is collected, so an epilogue is dropped
            // like the preamble. A part with no delimiter after it is never appended, and a
            // truncated message yields fewer parts.
            inPart = line == delimiter;
            continue;
        }
        if (inPart)
            current += line + "\r\n";
    }
    return parts;
}

QString decodeWords(const QByteArray &value)
{
    // The optional tail takes the blanks after a word only when another `=?` follows:
    // `=?UTF-8?B?YQ==?= =?UTF-8?B?Yg==?=` gives "ab".
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?([BQ])\\?([^?]*)\\?=(\\s+(?==\\?))?"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Bytes are joined first and read as UTF-8 once at the end, so a character split between two
    // words survives.
    QByteArray bytes;
    const QString text = QString::fromLatin1(value);
    qsizetype pos = 0;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        bytes += text.mid(pos, m.capturedStart() - pos).toLatin1();
        bytes += QByteArray::fromBase64(m.captured(2).toLatin1());
        pos = m.capturedEnd();
    }
    bytes += text.mid(pos).toLatin1();
    return QString::fromUtf8(bytes);
}

QString parameter(const QByteArray &value, const QByteArray &name)
{
    // The first item that matches wins, whichever form it has.
    for (QByteArray item : value.split(';')) {
        item = item.trimmed();
        if (item.startsWith(QByteArray(name + "*="))) {
            QByteArray v = item.mid(name.size() + 2);
            // Skips the charset and language, up to the second apostrophe: `UTF-8''P%C3%A1gina`
            // leaves `P%C3%A1gina`, read as "Página".
            v = v.mid(v.indexOf('\'', v.indexOf('\'') + 1) + 1);
            return QString::fromUtf8(QByteArray::fromPercentEncoding(v));
        }
        if (item.startsWith(QByteArray(name + '='))) {
            QByteArray v = item.mid(name.size() + 1);
            if (v.startsWith('"') && v.endsWith('"')) {
                v = v.mid(1, v.size() - 2);
                QByteArray unescaped;
                for (qsizetype i = 0; i < v.size(); ++i) {
                    // A backslash gives way to the character after it; one at the very end is
                    // kept.
                    if (v[i] == '\\' && i + 1 < v.size())
                        ++i;
                    unescaped += v[i];
                }
                v = unescaped;
            }
            return decodeWords(v);
        }
    }
    return {};
}

QByteArray decodeBase64Body(const MimeEntity &part)
{
    QByteArray compact = part.body;
    compact.replace("\r\n", "");
    // Strict decoding would fail on line breaks, hence their removal above. A bad body yields the
    // marker text instead of partial data, so a comparison with the expected bytes fails visibly.
    const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray("<base64 inválido>");
}

bool wellFormedLines(const QByteArray &text, int limit)
{
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n')
                return false;
            if (i - lineStart > limit)
                return false;
            // Steps over the LF of a valid pair, so the branch below meets only bare ones.
            ++i;
            lineStart = i + 1;
        } else if (text[i] == '\n') {
            return false;
        }
    }
    // The last line needs no CR LF but must keep to the limit too; empty text passes.
    return text.size() - lineStart <= limit;
}

} // namespace platform::mail::fixtures
