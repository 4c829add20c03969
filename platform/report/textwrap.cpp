// Greedy word wrap over the shared text measurement.
#include "platform/report/textwrap.h"

#include "platform/report/page.h"

namespace platform::report {

namespace {

// Splits a word wider than `width` into fragments that fit (at least one character each).
void breakWord(const QFont &font, const QString &word, double width, std::vector<WrappedLine> &out,
               QString &rest)
{
    QString fragment;
    for (QChar c : word) {
        if (!fragment.isEmpty() && TextMetrics::width(font, fragment + c) > width) {
            out.push_back(WrappedLine{fragment, false});
            fragment.clear();
        }
        fragment.append(c);
    }
    rest = fragment;
}

} // namespace

std::vector<WrappedLine> wrapText(const QFont &font, const QString &text, double width)
{
    std::vector<WrappedLine> lines;
    if (text.isEmpty())
        return lines;
    const QStringList paragraphs = text.split(u'\n');
    for (QString paragraph : paragraphs) {
        if (paragraph.endsWith(u'\r'))
            paragraph.chop(1);
        // Each word with the blanks written before it: inside a line they print as
        // written ("VINTE E  TRES"); at a break, and before the first word, they go.
        QString line;
        qsizetype i = 0;
        while (i < paragraph.size()) {
            const qsizetype blankStart = i;
            while (i < paragraph.size() && paragraph.at(i) == u' ')
                ++i;
            const qsizetype wordStart = i;
            while (i < paragraph.size() && paragraph.at(i) != u' ')
                ++i;
            if (wordStart == i)
                break;  // only blanks up to the end of the paragraph
            const QString word = paragraph.mid(wordStart, i - wordStart);
            const QString blanks = paragraph.mid(blankStart, wordStart - blankStart);
            const QString candidate = line.isEmpty() ? word : line + blanks + word;
            if (TextMetrics::width(font, candidate) <= width) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines.push_back(WrappedLine{line, false});
            if (TextMetrics::width(font, word) <= width)
                line = word;
            else
                breakWord(font, word, width, lines, line);
        }
        lines.push_back(WrappedLine{line, true});
    }
    return lines;
}

} // namespace platform::report
