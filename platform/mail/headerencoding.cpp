// Header encodings for mail: RFC 2047 encoded words, RFC 2822 phrases and quoted
// strings, RFC 2231 parameters.
#include "platform/mail/headerencoding.h"

#include <QList>

#include <optional>

namespace platform::mail {

namespace {

constexpr int kLineLimit = 76;               // soft limit, leaves room for CR LF
constexpr QByteArrayView kWordPrefix = "=?UTF-8?B?";
constexpr QByteArrayView kWordSuffix = "?=";
constexpr int kWordOverhead = 12;            // prefix + suffix
constexpr int kMaxWordBytes = 45;            // 60 base64 characters, a 72-character word

bool isPrintableAscii(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// atext of RFC 5322 plus the blank between words.
bool isAtomText(QStringView text)
{
    static constexpr QStringView specials = u"()<>[]:;@\\,.\"";
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || specials.contains(c))
            return false;
    }
    return true;
}

// The UTF-8 bytes of each character, so that a word never ends inside one.
QList<QByteArray> utf8Characters(QStringView text)
{
    QList<QByteArray> out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype len = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            len = 2;
        out.append(text.mid(i, len).toUtf8());
        i += len - 1;
    }
    return out;
}

// Plain ASCII folded before blanks so that no line passes the limit; nothing
// when a single word is too long for a line of its own.
std::optional<QByteArray> foldAtBlanks(const QByteArray &text, int used)
{
    QByteArray out;
    qsizetype lineLength = used;
    qsizetype start = 0;
    while (start < text.size()) {
        // A run is the blanks and the word after it (the first may have no blanks).
        qsizetype end = start;
        while (end < text.size() && text[end] == ' ')
            ++end;
        while (end < text.size() && text[end] != ' ')
            ++end;
        const QByteArray run = text.mid(start, end - start);
        if (lineLength + run.size() > kLineLimit && run.startsWith(' ') && !out.isEmpty()) {
            out += "\r\n";
            lineLength = 0;
        }
        if (lineLength + run.size() > kLineLimit)
            return std::nullopt;
        out += run;
        lineLength += run.size();
        start = end;
    }
    return out;
}

} // namespace

QString singleLine(QStringView text)
{
    QString out = text.toString();
    for (QChar &c : out) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    }
    return out;
}

QByteArray encodedWords(QStringView text, int used)
{
    const QList<QByteArray> chars = utf8Characters(singleLine(text));
    QByteArray out;
    QByteArray chunk;
    auto maxBytes = [&] {
        // Base64 takes 4 characters per 3 bytes; the first line may already hold
        // the header's name, every later one starts with a blank.
        const int lineUsed = out.isEmpty() ? used : 1;
        const int room = (kLineLimit - lineUsed - kWordOverhead) / 4 * 3;
        return qBound(3, room, kMaxWordBytes);
    };
    auto flush = [&] {
        if (!out.isEmpty())
            out += "\r\n ";
        out += kWordPrefix.toByteArray() + chunk.toBase64() + kWordSuffix.toByteArray();
        chunk.clear();
    };
    for (const QByteArray &c : chars) {
        if (!chunk.isEmpty() && chunk.size() + c.size() > maxBytes())
            flush();
        chunk += c;
    }
    if (!chunk.isEmpty() || out.isEmpty())
        flush();
    return out;
}

QByteArray encodeUnstructured(QStringView text, int used)
{
    const QString line = singleLine(text);
    if (line.isEmpty())
        return {};
    // "=?" in plain text would be read back as the start of an encoded word.
    if (isPrintableAscii(line) && !line.contains(u"=?")) {
        if (const auto folded = foldAtBlanks(line.toLatin1(), used))
            return *folded;
    }
    return encodedWords(line, used);
}

QByteArray encodePhrase(QStringView name)
{
    const QString line = singleLine(name).trimmed();
    if (isAtomText(line) && !line.contains(u"=?"))
        return line.toLatin1();
    if (isPrintableAscii(line) && !line.contains(u"=?")) {
        QByteArray out = "\"";
        for (QChar c : line) {
            if (c == u'"' || c == u'\\')
                out += '\\';
            out += char(c.unicode());
        }
        return out + '"';
    }
    return encodedWords(line, 0);
}

QByteArray encodeParameter(const QByteArray &name, QStringView value)
{
    const QString line = singleLine(value);
    if (isPrintableAscii(line)) {
        QByteArray out = name + "=\"";
        for (QChar c : line) {
            if (c == u'"' || c == u'\\')
                out += '\\';
            out += char(c.unicode());
        }
        return out + '"';
    }
    // attribute-char of RFC 2231: letters, digits and a few marks; the rest as %XX.
    static constexpr QByteArrayView unreserved = "!#$&+-.^_`|~";
    QByteArray out = name + "*=UTF-8''";
    for (char ch : line.toUtf8()) {
        const auto b = static_cast<unsigned char>(ch);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || unreserved.contains(ch))
            out += ch;
        else
            out += '%' + QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
    }
    return out;
}

} // namespace platform::mail
