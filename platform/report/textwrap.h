// Word wrap of printed text: breaks a text into lines that fit a width, at
// blanks where it can and inside a word only when the word alone is too wide.
#pragma once

#include <QFont>
#include <QString>
#include <vector>

namespace platform::report {

struct WrappedLine {
    QString text;
    bool endsParagraph = false;  ///< Last line of a paragraph (never justified).
};

/// Lines of `text` no wider than `width` points in `font`. A newline starts a
/// new paragraph; blanks at a break, at the start and at the end of a paragraph
/// are dropped, blanks between two words of a line print as written. An empty
/// text gives no line.
std::vector<WrappedLine> wrapText(const QFont &font, const QString &text, double width);

} // namespace platform::report
