// Fixed-pitch text pages: placement, preview pages and printer bytes.
#include "platform/textprint/textdocument.h"

#include "platform/report/report.h"
#include "platform/text/codepage.h"

#include <QProcess>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace platform::textprint {

namespace {

double cpi(Pitch p) { return static_cast<double>(static_cast<int>(p)); }

// Advance of one character in inches.
double advance(const TextStyle &style) { return (style.expanded ? 2.0 : 1.0) / cpi(style.pitch); }

// Also caps the grid's distance from the top of the sheet.
constexpr double kSideMargin = 0.25;  // inches of paper around the grid in the preview, at most

QFont monospaceFor(const TextStyle &style)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    // A size whose advance is one character of the pitch (as near as the
    // font engine's sizes allow; the pages scale the rest away).
    font.setPointSizeF(10.0);
    // Averages ten letters at 10 points, then scales the size linearly to the wanted advance, e.g.
    // 6 points for Cpi12 at 72 points per inch.
    const double at10 = report::TextMetrics::width(font, QStringLiteral("MMMMMMMMMM")) / 10.0;
    const double wanted = report::kPointsPerInch / cpi(style.pitch);
    font.setPointSizeF(10.0 * wanted / at10);
    return font;
}

} // namespace

// Each UTF-16 unit counts as one cell: ten characters at Cpi10 take 1 inch, or 2 inches when
// expanded.
double TextRun::width() const { return double(text.size()) * advance(style); }

QByteArray PrinterCodes::pitch(Pitch p) const
{
    switch (p) {
    case Pitch::Cpi12: return cpi12;
    case Pitch::Cpi17: return cpi17;
    case Pitch::Cpi20: return cpi20;
    // Leaves the switch for the final return, which also serves any value outside the enumerators.
    case Pitch::Cpi10: break;
    }
    return cpi10;
}

QString withoutAccents(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            out.append(c);
            continue;
        }
        // Canonical decomposition splits ç into c and a combining mark, which is then dropped. A
        // character whose base is not ASCII, or that does not decompose, is kept whole. One unit
        // in gives one unit out, so run widths still hold for the stripped text.
        const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
        if (decomposed.size() > 1 && decomposed.at(0).unicode() < 0x80) {
            for (QChar d : decomposed)
                if (d.category() != QChar::Mark_NonSpacing)
                    out.append(d);
        } else {
            out.append(c);
        }
    }
    return out;
}

TextDocument::TextDocument(PageFormat format) : m_format(format) {}

int TextDocument::columnAfter(int column, const QString &text, TextStyle style, int wanted) const
{
    TextRun run;
    // The appended blank is measured in the text's own pitch. On a Cpi10 grid, 17 characters of
    // Cpi17 from column 1 span 18/17 inch with it, about 10.6 columns, so the result is 12 unless
    // `wanted` is larger.
    run.text = text + u' ';
    run.style = style;
    const double columns = run.width() * cpi(m_format.gridPitch);
    return std::max(wanted, int(std::ceil(double(column) + columns)));
}

Status TextDocument::print(int line, int column, const QString &text, TextAlign align, TextStyle style)
{
    if (line < 1 || line > m_format.lines)
        return makeError(QStringLiteral("Linha %1 fora da página de %2 linhas.").arg(line).arg(m_format.lines),
                         m_title);
    // Created only after the line check, so a refused text does not add a page.
    if (m_pages.empty())
        m_pages.emplace_back();
    TextRun run;
    run.line = line;
    run.text = text;
    run.style = style;
    const double grid = 1.0 / cpi(m_format.gridPitch);
    // Column c covers (c - 1) to c cells. Ten Cpi10 characters on a Cpi10 grid start at 3.45
    // inches when centred on column 40, and at 7.0 when right-aligned to column 80.
    switch (align) {
    case TextAlign::Left: run.x = double(column - 1) * grid; break;
    case TextAlign::Center: run.x = (double(column) - 0.5) * grid - run.width() / 2.0; break;
    case TextAlign::Right: run.x = double(column) * grid - run.width(); break;
    }
    run.x = std::max(0.0, run.x);
    m_pages.back().push_back(std::move(run));
    return {};
}

void TextDocument::newPage()
{
    // On an empty document this makes two pages, so the first stays blank instead of the call
    // being lost.
    if (m_pages.empty())
        m_pages.emplace_back();
    m_pages.emplace_back();
}

QStringList TextDocument::pageLines(int index) const
{
    std::vector<const TextRun *> runs;
    for (const TextRun &r : page(index))
        runs.push_back(&r);
    // The lines below are built left to right, so runs must come in order of position. Stability
    // keeps print order for runs at the same spot.
    std::stable_sort(runs.begin(), runs.end(), [](const TextRun *a, const TextRun *b) {
        return a->line != b->line ? a->line < b->line : a->x < b->x;
    });
    QStringList lines(m_format.lines);
    const double perColumn = cpi(m_format.gridPitch);
    for (const TextRun *r : runs) {
        QString &line = lines[r->line - 1];
        // Zero-based target: x = 1.0 inch on a Cpi10 grid gives 10. If the line already holds 17
        // characters there, one blank is added and the text starts at index 18.
        const int column = int(std::lround(r->x * perColumn));
        if (line.size() < column)
            line += QString(column - line.size(), u' ');
        else if (!line.isEmpty() && line.size() > column)
            line += u' ';
        line += r->text;
    }
    for (QString &line : lines)
        while (line.endsWith(u' '))
            line.chop(1);
    // The list can therefore be shorter than the page, and is empty for a blank page.
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

report::Document TextDocument::toDocument() const
{
    report::Document doc;
    doc.title = m_title;
    const double pt = report::kPointsPerInch;
    const double lineHeight = pt / double(m_format.linesPerInch);
    // The grid on an A4 sheet, centred across it and a quarter inch from the top;
    // a grid larger than the sheet gets a sheet of its own size.
    const QSizeF grid(double(m_format.columns) / cpi(m_format.gridPitch) * pt, double(m_format.lines) * lineHeight);
    const QSizeF a4 = report::PageSetup{}.sizePoints();
    // A 132-column Cpi10 grid is 13.2 inches wide, so its sheet becomes 13.7 inches; an 80-column
    // one, 8 inches wide, stays on A4.
    const QSizeF size(grid.width() <= a4.width() ? a4.width() : grid.width() + 2 * kSideMargin * pt,
                      std::max(a4.height(), grid.height()));
    const double left = (size.width() - grid.width()) / 2.0;
    const double top = std::min(kSideMargin * pt, (size.height() - grid.height()) / 2.0);
    for (const auto &runs : m_pages) {
        report::Page page;
        page.size = size;
        for (const TextRun &r : runs) {
            report::TextItem t;
            t.font = monospaceFor(r.style);
            t.text = r.text;
            // Each character advances exactly one cell of its pitch: the font
            // engine sizes faces in whole pixels at the measuring resolution,
            // so the face's own advance is scaled to the cell. Expanded letters
            // are the pitch's glyphs drawn twice as wide, as the printer prints
            // them. The painter applies the scale at any resolution.
            const double cell = pt / cpi(r.style.pitch);
            const double drawn = report::TextMetrics::width(t.font, QStringLiteral("M"));
            // A 6-point cell with an M drawn 6.25 points wide scales by 0.96, or 1.92 when
            // expanded. A zero measurement falls back to no correction.
            t.widthScale = (r.style.expanded ? 2.0 : 1.0) * (drawn > 0 ? cell / drawn : 1.0);
            t.box = QRectF(left + r.x * pt, top + double(r.line - 1) * lineHeight, r.width() * pt, lineHeight);
            // Baseline where a printer's would be: the glyphs sit in the line's cell.
            const double ascent = report::TextMetrics::ascent(t.font);
            const double descent = report::TextMetrics::descent(t.font);
            // The height left over by ascent and descent is split evenly above and below the
            // glyphs.
            t.origin = QPointF(t.box.left(), t.box.top() + (lineHeight - ascent - descent) / 2.0 + ascent);
            page.items.emplace_back(std::move(t));
        }
        doc.pages.push_back(std::move(page));
    }
    return doc;
}

QByteArray TextDocument::toPrinterBytes(const PrinterCodes &codes) const
{
    QByteArray out = codes.initialise;
    out += codes.pageLength;
    // The length travels as a single byte, hence the clamp.
    out += char(std::clamp(m_format.lines, 1, 127));
    out += m_format.linesPerInch == 8 ? codes.lineSpacing8 : codes.lineSpacing6;
    const auto encode = [&](const QString &text) {
        return text::toCp1252Replacing(codes.removeAccents ? withoutAccents(text) : text);
    };
    for (const auto &runs : m_pages) {
        std::vector<const TextRun *> sorted;
        for (const TextRun &r : runs)
            sorted.push_back(&r);
        std::stable_sort(sorted.begin(), sorted.end(), [](const TextRun *a, const TextRun *b) {
            return a->line != b->line ? a->line < b->line : a->x < b->x;
        });
        // Lines after the last text are not sent; the form feed covers them. A blank page is a
        // form feed alone.
        const int lastLine = sorted.empty() ? 0 : sorted.back()->line;
        // Advances across all lines of the page, which works only because the runs are sorted.
        size_t next = 0;
        for (int line = 1; line <= lastLine; ++line) {
            double head = 0;  // print head position, inches from the grid's left edge
            for (; next < sorted.size() && sorted[next]->line == line; ++next) {
                const TextRun &r = *sorted[next];
                // Sent for each run, ahead of its blanks, because the blanks are counted in this
                // pitch and a preceding reset may have changed it.
                out += codes.pitch(r.style.pitch);
                // Blanks in the text's own pitch move the head to its start.
                const double blank = 1.0 / cpi(r.style.pitch);
                // Cpi17 text at 0.3 inch needs 5.1 blanks, so 5 are sent and the head is at about
                // 0.294. Tracking the real head position keeps rounding from adding up along the
                // line. A run starting left of the head gets no blanks.
                const int blanks = std::max(0, int(std::lround((r.x - head) / blank)));
                out += QByteArray(blanks, ' ');
                head += blanks * blank;
                const bool styled = r.style.bold || r.style.expanded || r.style.italic || r.style.underline;
                // Styles follow the blanks, so the gap is neither underlined nor doubled in width.
                if (r.style.bold) out += codes.bold;
                if (r.style.italic) out += codes.italic;
                if (r.style.underline) out += codes.underline;
                if (r.style.expanded) out += codes.expanded;
                out += encode(r.text);
                head += r.width();
                if (styled)
                    out += codes.reset;
            }
            out += "\r\n";
        }
        out += codes.formFeed;
    }
    return out;
}

Status TextDocument::writeToFile(const QString &path, const PrinterCodes &codes) const
{
    QSaveFile file(path);
    const QByteArray bytes = toPrinterBytes(codes);
    if (!file.open(QIODevice::WriteOnly))
        return makeError(QStringLiteral("Não foi possível criar o arquivo: ") + file.errorString(), path);
    // QSaveFile replaces the target only on commit, so a short write or failed commit leaves an
    // existing file as it was.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return makeError(QStringLiteral("Erro ao gravar o arquivo: ") + file.errorString(), path);
    return {};
}

Status TextDocument::sendToQueue(const QString &queue, const PrinterCodes &codes, const QString &program) const
{
    // The queue name is one argument; one that looks like an option is refused.
    if (queue.isEmpty() || queue.startsWith(u'-')
        || std::any_of(queue.begin(), queue.end(), [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; }))
        return makeError(QStringLiteral("Nome de impressora inválido."), queue);
    QProcess lp;
    lp.start(program, {QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw")});
    if (!lp.waitForStarted(10000))
        return makeError(QStringLiteral("Não foi possível iniciar o serviço de impressão: ") + lp.errorString(),
                         program);
    lp.write(toPrinterBytes(codes));
    // Signals end of input; a spooler reading the job from standard input would otherwise keep
    // waiting for more.
    lp.closeWriteChannel();
    if (!lp.waitForFinished(60000)) {
        lp.kill();
        // Gives the killed process a moment to end before the QProcess object is destroyed.
        lp.waitForFinished(1000);
        return makeError(QStringLiteral("O serviço de impressão não respondeu."), program);
    }
    // The exit code is meaningful only after a normal exit, so a crash is tested first.
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        const QString detail = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        return makeError(QStringLiteral("A impressora recusou o trabalho")
                             + (detail.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + detail),
                         queue, lp.exitCode());
    }
    return {};
}

} // namespace platform::textprint
