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
        const QStringList words = paragraph.split(u' ', Qt::SkipEmptyParts);
        QString line;
        for (const QString &word : words) {
            const QString candidate = line.isEmpty() ? word : line + u' ' + word;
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
