// Header text for Internet mail: header lines carry 7-bit ASCII only, so text in
// other scripts goes as RFC 2047 encoded words (UTF-8, base64) and attachment
// names as RFC 2231 parameters. Every function here returns bytes ready to be
// written into a header, with no CR or LF the caller did not ask for.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace platform::mail {

/// The text on one line: CR, LF, tabs and other control characters become blanks,
/// so that a value cannot start a header of its own.
QString singleLine(QStringView text);

/// An unstructured header value such as the subject. Plain printable ASCII goes
/// as is, folded before blanks when long; anything else (or a word too long for
/// a line) becomes UTF-8 encoded words of at most 75 characters, folded with
/// CR LF and a blank, never splitting a character. Lines stay within 76
/// characters. `used` is the length already on the first line ("Subject: " is 9).
QByteArray encodeUnstructured(QStringView text, int used);

/// A display name before an address: an atom run as is, a quoted string when it
/// holds specials (a comma, a dot, quotes), encoded words when not ASCII.
QByteArray encodePhrase(QStringView name);

/// A MIME parameter such as `filename="nota.pdf"`. ASCII values are quoted;
/// others take the RFC 2231 form `filename*=UTF-8''%C3%A7...`.
QByteArray encodeParameter(const QByteArray &name, QStringView value);

/// Encoded words only (no plain form), used where older readers expect them:
/// the `name` parameter of a Content-Type, for example.
QByteArray encodedWords(QStringView text, int used);

} // namespace platform::mail
