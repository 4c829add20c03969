// QString <-> Windows-1252 over the shared table in cp1252.cpp.
#include "platform/text/codepage.h"

#include "platform/plain/cp1252.h"

namespace platform::text {

namespace {

// Reads the code point at `i` and its length in UTF-16 units; a lone surrogate
// is returned as itself so that the caller rejects it.
char32_t codePointAt(QStringView text, qsizetype i, qsizetype &length)
{
    const char16_t u = text[i].unicode();
    length = 1;
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
        length = 2;
        return QChar::surrogateToUcs4(u, text[i + 1].unicode());
    }
    return u;
}

int byteFor(char32_t cp)
{
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return -1;
    return unicodeToCp1252(cp);
}

} // namespace

Cp1252Bytes toCp1252(QStringView text)
{
    Cp1252Bytes result;
    result.bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length;
        const char32_t cp = codePointAt(text, i, length);
        const int byte = byteFor(cp);
        if (byte < 0) {
            result.badPosition = i;
            result.badChar = cp;
            return result;
        }
        result.bytes.append(static_cast<char>(byte));
        i += length;
    }
    return result;
}

QByteArray toCp1252Replacing(QStringView text, char replacement)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length;
        const int byte = byteFor(codePointAt(text, i, length));
        out.append(byte < 0 ? replacement : static_cast<char>(byte));
        i += length;
    }
    return out;
}

QString fromCp1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        dst[i] = QChar(static_cast<char16_t>(cp1252ToUnicode(static_cast<unsigned char>(bytes[i]))));
    return out;
}

} // namespace platform::text
