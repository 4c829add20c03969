// Windows-1252 for Qt text: QString to the bytes kept in data and exchange
// files and back. Same table and same lossless handling of the undefined bytes
// as cp1252.h, which serves code with no Qt.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace platform::text {

/// Outcome of encoding a QString to Windows-1252.
struct Cp1252Bytes {
    /// The encoded bytes; complete only when ok(), otherwise the bytes before the fault.
    QByteArray bytes;
    /// Index (in UTF-16 units of the input) of the first character the code page
    /// lacks, or of a lone surrogate; -1 when every character fitted.
    qsizetype badPosition = -1;
    /// That character as a code point; 0 when ok().
    char32_t badChar = 0;

    bool ok() const { return badPosition < 0; }
};

/// Encodes to Windows-1252, stopping at the first character the code page lacks.
Cp1252Bytes toCp1252(QStringView text);

/// Encodes to Windows-1252, writing `replacement` for each character the code
/// page lacks (a pair of surrogates is one character, one replacement).
QByteArray toCp1252Replacing(QStringView text, char replacement = '?');

/// Decodes Windows-1252 bytes; never fails.
QString fromCp1252(QByteArrayView bytes);

} // namespace platform::text
