// MIME writer for outgoing mail (RFC 5322 headers, RFC 2045-2047 bodies).
#include "platform/mail/mimestream.h"

#include "platform/mail/headerencoding.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <cstring>

namespace platform::mail {

namespace {

constexpr qint64 kBase64LineBytes = 57;                 // 76 characters of base64
constexpr qint64 kFileChunk = kBase64LineBytes * 1024;  // whole lines per read

qint64 base64LinesSize(qint64 bytes)
{
    const qint64 chars = (bytes + 2) / 3 * 4;
    const qint64 lines = (chars + 75) / 76;
    return chars + 2 * lines;
}

QByteArray randomToken(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char &c : raw)
        c = char(QRandomGenerator::global()->bounded(256));
    return raw.toHex();
}

// RFC 5322 date in English whatever the machine's locale: "Sun, 13 Dec 2026 10:32:52 -0300".
QByteArray rfc5322Date(const QDateTime &when)
{
    static constexpr const char *days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = when.date();
    const QTime t = when.time();
    const int offset = when.offsetFromUtc() / 60;
    const int absOffset = offset < 0 ? -offset : offset;
    return QByteArray(days[d.dayOfWeek() - 1]) + ", " + QByteArray::number(d.day()) + ' '
        + months[d.month() - 1] + ' ' + QByteArray::number(d.year()) + ' '
        + t.toString(QStringLiteral("HH:mm:ss")).toLatin1() + ' ' + (offset < 0 ? '-' : '+')
        + QByteArray::number(absOffset / 60).rightJustified(2, '0')
        + QByteArray::number(absOffset % 60).rightJustified(2, '0');
}

// An address list header, folded after a comma when the line grows long.
QByteArray addressHeader(const QByteArray &name, const QList<Address> &list)
{
    QByteArray out = name + ": ";
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QByteArray item = list[i].header();
        if (i > 0) {
            out += ',';
            if (out.size() - lineStart + 1 + item.size() > 76) {
                out += "\r\n";
                lineStart = out.size();
            }
            out += ' ';
        }
        out += item;
    }
    return out + "\r\n";
}

// Line breaks of any kind (CR LF, LF, a lone CR) as CR LF, as SMTP requires.
QByteArray crlfText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += u"\r\n";
        } else if (text[i] == u'\n') {
            out += u"\r\n";
        } else {
            out += text[i];
        }
    }
    return out.toUtf8();
}

QByteArray nameParameter(const QString &fileName)
{
    const QByteArray plain = encodeParameter("name", fileName);
    if (!plain.startsWith("name*="))
        return plain;
    return "name=\"" + encodedWords(fileName, 0).replace("\r\n ", " ") + '"';
}

Error attachmentError(const QString &path, const QString &detail)
{
    return makeError(QStringLiteral("Não foi possível ler o anexo \"%1\": %2").arg(path, detail));
}

} // namespace

QByteArray base64Lines(const QByteArray &bytes)
{
    const QByteArray encoded = bytes.toBase64();
    QByteArray out;
    out.reserve(base64LinesSize(bytes.size()));
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}

Result<std::unique_ptr<MimeStream>> MimeStream::open(const Message &message, const QDateTime &now)
{
    const auto from = message.from.envelope();
    if (message.from.email.trimmed().isEmpty())
        return makeError(QStringLiteral("Remetente do e-mail não informado."));
    if (!from)
        return from.error();
    if (message.recipients().isEmpty())
        return makeError(QStringLiteral("Nenhum destinatário informado para o e-mail."));
    for (const Address &a : message.recipients()) {
        if (const auto checked = a.envelope(); !checked)
            return checked.error();
    }

    std::unique_ptr<MimeStream> s(new MimeStream);
    QByteArray head;
    head += "Date: " + rfc5322Date(now) + "\r\n";
    head += "From: " + message.from.header() + "\r\n";
    if (!message.to.isEmpty())
        head += addressHeader("To", message.to);
    if (!message.cc.isEmpty())
        head += addressHeader("Cc", message.cc);
    const QByteArray domain = from->mid(from->lastIndexOf('@') + 1);
    head += "Message-ID: <" + randomToken(12) + '.' + QByteArray::number(now.toMSecsSinceEpoch()) + '@' + domain + ">\r\n";
    head += "Subject: " + encodeUnstructured(message.subject, 9) + "\r\n";
    if (!message.organization.isEmpty())
        head += "Organization: " + encodeUnstructured(message.organization, 14) + "\r\n";
    if (message.highestPriority)
        head += "X-Priority: 1 (Highest)\r\nImportance: High\r\n";
    head += "MIME-Version: 1.0\r\n";

    const QByteArray textType = message.format == BodyFormat::Html ? "text/html" : "text/plain";
    const QByteArray textPart = "Content-Type: " + textType + "; charset=UTF-8\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\n" + base64Lines(crlfText(message.body));

    if (message.attachments.isEmpty()) {
        s->m_segments.append({head + textPart, {}});
    } else {
        // Base64 never holds "=_"; the random part keeps a file name from matching by chance.
        const QByteArray boundary = "=_" + randomToken(16);
        head += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
        s->m_segments.append({head + "--" + boundary + "\r\n" + textPart, {}});
        for (const Attachment &a : message.attachments) {
            const QString type = a.mimeType.isEmpty() ? guessMimeType(a.fileName) : a.mimeType;
            QByteArray partHead = "--" + boundary + "\r\n";
            partHead += "Content-Type: " + singleLine(type).toLatin1();
            QByteArray disposition = "Content-Disposition: attachment";
            if (!a.fileName.isEmpty()) {
                // Older readers look for the name in Content-Type as encoded words,
                // newer ones take the RFC 2231 file name. Each parameter goes on a
                // folded line of its own to keep the lines short.
                partHead += ";\r\n " + nameParameter(a.fileName);
                disposition += ";\r\n " + encodeParameter("filename", a.fileName);
            }
            partHead += "\r\n" + disposition + "\r\n";
            partHead += "Content-Transfer-Encoding: base64\r\n\r\n";
            if (a.filePath.isEmpty()) {
                s->m_segments.append({partHead + base64Lines(a.data), {}});
            } else {
                QFile probe(a.filePath);
                if (!probe.open(QIODevice::ReadOnly))
                    return attachmentError(a.filePath, probe.errorString());
                s->m_segments.append({partHead, {}});
                s->m_segments.append({{}, a.filePath});
                s->m_size += base64LinesSize(probe.size());
            }
        }
        s->m_segments.append({"--" + boundary + "--\r\n", {}});
    }
    for (const Segment &seg : s->m_segments)
        s->m_size += seg.bytes.size();
    return s;
}

Status MimeStream::fill()
{
    m_pending.clear();
    m_pendingPos = 0;
    while (m_pending.isEmpty() && m_next < m_segments.size()) {
        const Segment &seg = m_segments[m_next];
        if (seg.filePath.isEmpty()) {
            m_pending = seg.bytes;
            ++m_next;
            continue;
        }
        if (!m_file) {
            m_file = std::make_unique<QFile>(seg.filePath);
            if (!m_file->open(QIODevice::ReadOnly))
                return attachmentError(seg.filePath, m_file->errorString());
        }
        // Whole 57-byte groups until the end, so every line but the last is full.
        QByteArray chunk(kFileChunk, Qt::Uninitialized);
        qint64 got = 0;
        while (got < kFileChunk) {
            const qint64 n = m_file->read(chunk.data() + got, kFileChunk - got);
            if (n < 0)
                return attachmentError(seg.filePath, m_file->errorString());
            if (n == 0)
                break;
            got += n;
        }
        chunk.truncate(got);
        if (got > 0)
            m_pending = base64Lines(chunk);
        if (got < kFileChunk) {
            m_file.reset();
            ++m_next;
        }
    }
    return {};
}

Result<qint64> MimeStream::read(char *out, qint64 max)
{
    if (m_pendingPos >= m_pending.size()) {
        if (const Status st = fill(); !st)
            return st.error();
    }
    const qint64 n = qMin<qint64>(max, m_pending.size() - m_pendingPos);
    if (n > 0)
        std::memcpy(out, m_pending.constData() + m_pendingPos, size_t(n));
    m_pendingPos += n;
    m_position += n;
    return n;
}

Result<QByteArray> MimeStream::readAll()
{
    QByteArray out;
    out.reserve(m_size - m_position);
    char buffer[16384];
    for (;;) {
        const auto n = read(buffer, sizeof buffer);
        if (!n)
            return n.error();
        if (*n == 0)
            return out;
        out.append(buffer, *n);
    }
}

Result<QByteArray> composeMime(const Message &message, const QDateTime &now)
{
    auto stream = MimeStream::open(message, now);
    if (!stream)
        return stream.error();
    return (*stream)->readAll();
}

} // namespace platform::mail
