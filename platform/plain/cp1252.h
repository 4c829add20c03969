// The Windows-1252 code page for code with no Qt: the data files, exchange
// files and declarations this system reads and writes are Windows-1252 bytes,
// while text inside the programs is UTF-8 (or QString, see codepage.h).
//
// The five byte values the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) decode to the C1 controls of the same value, as Windows does, so that
// any byte string survives a decode and encode round trip unchanged.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

/// The Unicode code point of a Windows-1252 byte (every byte has one).
char32_t cp1252ToUnicode(unsigned char byte);

/// The Windows-1252 byte of a code point, or -1 when the code page lacks it.
int unicodeToCp1252(char32_t codePoint);

/// Outcome of encoding UTF-8 text to Windows-1252.
struct Cp1252Encoding {
    static constexpr std::size_t npos = std::string::npos;
    /// The encoded bytes; complete only when ok(), otherwise the bytes before the fault.
    std::string bytes;
    /// Byte offset in the UTF-8 input of the first character the code page lacks
    /// (or of the first malformed UTF-8 sequence); npos when every character fitted.
    std::size_t badOffset = npos;
    /// That character (U+FFFD for a malformed sequence); 0 when ok().
    char32_t badChar = 0;

    bool ok() const { return badOffset == npos; }
};

/// Encodes UTF-8 text to Windows-1252, stopping at the first character the code
/// page lacks or at malformed UTF-8, which the result reports.
Cp1252Encoding utf8ToCp1252(std::string_view utf8);

/// Encodes UTF-8 text to Windows-1252, writing `replacement` for every character
/// the code page lacks and for every malformed UTF-8 sequence.
std::string utf8ToCp1252Replacing(std::string_view utf8, char replacement = '?');

/// Decodes Windows-1252 bytes to UTF-8; never fails.
std::string cp1252ToUtf8(std::string_view bytes);

} // namespace platform::text
