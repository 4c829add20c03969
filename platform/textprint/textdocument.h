// Fixed-pitch text pages for dot-matrix printing: texts placed at a line and
// a column of a character grid (80 or more columns, the page length in
// lines), each in its own pitch (10, 12, 17 or 20 characters per inch) and
// style. A document becomes either report pages (for the preview and PDF,
// drawn in a monospaced face at the true pitch) or the raw bytes of a job
// with the printer's control codes, sent to a print queue or to a file.
#pragma once

#include "platform/report/page.h"
#include "platform/errors/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform::textprint {

/// Characters per inch.
enum class Pitch { Cpi10 = 10, Cpi12 = 12, Cpi17 = 17, Cpi20 = 20 };

/// How a text sits on its column: starting there, centred on it, or ending there.
enum class TextAlign { Left, Center, Right };

struct TextStyle {
    Pitch pitch = Pitch::Cpi10;
    bool bold = false;
    bool expanded = false;   ///< Double width.
    bool italic = false;
    bool underline = false;
};

/// The grid of a page. Columns are counted in the grid's pitch whatever the
/// pitch a text is printed in.
struct PageFormat {
    int lines = 66;
    int columns = 80;
    Pitch gridPitch = Pitch::Cpi10;
    int linesPerInch = 6;    ///< 6 or 8.
};

/// One placed text.
struct TextRun {
    int line = 1;            ///< 1-based.
    double x = 0;            ///< Start, inches from the left edge of the grid.
    QString text;
    TextStyle style;
    double width() const;    ///< Inches.
};

/// The printer's control sequences. The defaults are the ESC/P-style codes
/// of the office's dot-matrix model.
struct PrinterCodes {
    QByteArray initialise{"\x1b\x40", 2};
    QByteArray pageLength{"\x1b\x43", 2};       ///< Followed by the lines as one byte.
    QByteArray lineSpacing6{"\x1b\x32", 2};     ///< 1/6 inch.
    QByteArray lineSpacing8{"\x1b\x30", 2};     ///< 1/8 inch.
    QByteArray formFeed{"\x0c", 1};
    QByteArray bold{"\x1b\x45", 2};
    QByteArray italic{"\x1b\x34", 2};
    QByteArray underline{"\x1b\x2d\x31", 3};
    QByteArray expanded{"\x1b\x0e", 2};         ///< ESC SO: double width.
    QByteArray cpi10{"\x12\x1b\x50", 3};
    QByteArray cpi12{"\x12\x1b\x4d", 3};
    QByteArray cpi17{"\x1b\x50\x1b\x0f", 4};
    QByteArray cpi20{"\x1b\x4d\x1b\x0f", 4};
    /// Back to plain 10 cpi text: no condensed, expanded, italic, bold or underline.
    QByteArray reset{"\x1b\x50\x12\x14\x1b\x35\x1b\x46\x1b\x2d\x30", 11};
    /// Letters lose their accents before encoding (ç → c); the printer's own
    /// character table then never matters. Other text goes out in Windows-1252.
    bool removeAccents = true;

    QByteArray pitch(Pitch p) const;
};

class TextDocument {
public:
    explicit TextDocument(PageFormat format = {});

    const PageFormat &format() const { return m_format; }
    void setTitle(const QString &title) { m_title = title; }
    const QString &title() const { return m_title; }

    /// Places `text` on `line` (1-based) at `column` (1-based, in grid
    /// columns): from the column (Left), centred on it (Center) or ending at
    /// it (Right). A line outside the page is an error; a text that would
    /// start left of the grid starts at its edge.
    Status print(int line, int column, const QString &text, TextAlign align = TextAlign::Left,
                 TextStyle style = {});
    /// The grid column for a text that follows, on the same line, `text` printed
    /// from `column` in `style`: `wanted`, or the first column that leaves one blank
    /// (in `style`'s pitch) after `text` when it reaches that far.
    int columnAfter(int column, const QString &text, TextStyle style, int wanted) const;
    /// Starts a new page; the first print needs none.
    void newPage();

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    const std::vector<TextRun> &page(int index) const { return m_pages.at(size_t(index)); }

    /// A page as plain text lines (one per page line, trailing blanks cut):
    /// each text at the grid column of its start, as much as fits, one blank
    /// after a text that reaches further.
    QStringList pageLines(int index) const;

    /// Pages for the preview and PDF: A4 sheets, the grid centred across the sheet
    /// and a quarter inch from its top (less when the grid leaves less room); a grid
    /// wider than A4 gets a sheet a quarter inch wider each side, a longer one a
    /// sheet of its length.
    report::Document toDocument() const;

    /// The job as printer bytes: initialise, page length and line spacing,
    /// then each page line by line (CR LF), texts reached with blanks in their
    /// own pitch, each page ended by a form feed.
    QByteArray toPrinterBytes(const PrinterCodes &codes = {}) const;

    /// Writes the job's bytes to a file (in place of a printer port).
    Status writeToFile(const QString &path, const PrinterCodes &codes = {}) const;

    /// Sends the job's bytes untouched to a print queue: `lp -d <queue> -o raw`,
    /// started with an argument vector. `program` is the spooler command.
    Status sendToQueue(const QString &queue, const PrinterCodes &codes = {},
                       const QString &program = QStringLiteral("lp")) const;

private:
    PageFormat m_format;
    QString m_title;
    std::vector<std::vector<TextRun>> m_pages;
};

/// Text without accents: letters lose their marks (ç → c, Ã → A); other
/// characters stay.
QString withoutAccents(const QString &text);

} // namespace platform::textprint
