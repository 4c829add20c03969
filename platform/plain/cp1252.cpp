// Windows-1252 by table: bytes 0x00..0x7F and 0xA0..0xFF are the same code
// points as Latin-1; only 0x80..0x9F need the table below.
#include "platform/plain/cp1252.h"

#include <array>

namespace platform::text {

namespace {

// 0x80..0x9F; the undefined bytes map to the C1 control of the same value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Decodes one UTF-8 sequence at `pos`; returns U+FFFD and length 1 when the
// sequence is malformed (overlong, surrogate, truncated, out of range).
char32_t decodeUtf8(std::string_view s, std::size_t pos, std::size_t &length, bool &malformed)
{
    const auto b0 = static_cast<unsigned char>(s[pos]);
    malformed = false;
    length = 1;
    if (b0 < 0x80)
        return b0;
    std::size_t need;
    char32_t cp;
    char32_t minimum;
    if ((b0 & 0xE0) == 0xC0) { need = 1; cp = b0 & 0x1F; minimum = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { need = 2; cp = b0 & 0x0F; minimum = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { need = 3; cp = b0 & 0x07; minimum = 0x10000; }
    else { malformed = true; return 0xFFFD; }
    if (s.size() - pos <= need) {
        malformed = true;
        return 0xFFFD;
    }
    for (std::size_t i = 1; i <= need; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80) {
            malformed = true;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        malformed = true;
        return 0xFFFD;
    }
    length = need + 1;
    return cp;
}

void appendUtf8(std::string &out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

char32_t cp1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh[byte - 0x80];
    return byte;
}

int unicodeToCp1252(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == codePoint)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

Cp1252Encoding utf8ToCp1252(std::string_view utf8)
{
    Cp1252Encoding result;
    result.bytes.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t length;
        bool malformed;
        const char32_t cp = decodeUtf8(utf8, pos, length, malformed);
        const int byte = malformed ? -1 : unicodeToCp1252(cp);
        if (byte < 0) {
            result.badOffset = pos;
            result.badChar = cp;
            return result;
        }
        result.bytes += static_cast<char>(byte);
        pos += length;
    }
    return result;
}

std::string utf8ToCp1252Replacing(std::string_view utf8, char replacement)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t length;
        bool malformed;
        const char32_t cp = decodeUtf8(utf8, pos, length, malformed);
        const int byte = malformed ? -1 : unicodeToCp1252(cp);
        out += byte < 0 ? replacement : static_cast<char>(byte);
        pos += length;
    }
    return out;
}

std::string cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes)
        appendUtf8(out, cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

} // namespace platform::text
