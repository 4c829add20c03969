// The export filters: a laid-out document as plain text on a character grid,
// as CSV (one line per printed band) or as HTML (each page a block of
// positioned texts and rules).
#pragma once

#include "platform/report/page.h"
#include "platform/errors/result.h"

#include <QStringList>

namespace platform::report {

struct TextExportOptions {
    double columnWidth = 6.0;  ///< Points per character column (6 = 12 characters per inch).
    double lineTolerance = 3.0;///< Baselines closer than this (points) share a line.
};

/// One page as text lines: texts whose baselines meet form a line, ordered
/// top to bottom; each text starts at the column of its left edge, or one
/// blank after the text before it when that one reaches further. Trailing
/// blanks are cut.
QStringList pageTextLines(const Page &page, const TextExportOptions &options = {});

/// The whole document as text: the pages' lines joined with "\n", each page
/// after the first preceded by a form feed line ("\f").
QString exportText(const Document &doc, const TextExportOptions &options = {});

struct CsvExportOptions {
    QChar separator = u',';
    bool detailOnly = false;  ///< Only detail and sub-detail bands.
};

/// One CSV line per printed band that holds text elements: the value of each
/// from left to right, whole (as formatted, before it was cut to its box; the
/// lines of a wrapped text joined by a blank), a blank value as an empty field
/// so that every line keeps its columns; quoted when they hold the separator,
/// a quote or a line break. Bands of pages made without the band engine give
/// their placed texts. Lines end with "\r\n".
QString exportCsv(const Document &doc, const CsvExportOptions &options = {});

/// An HTML page holding every page as a block of absolutely placed texts,
/// lines and boxes (sizes in points), UTF-8.
QString exportHtml(const Document &doc);

/// Write an export to a file, replacing it: text and CSV in Windows-1252 with
/// CR LF line ends (a character the code page lacks becomes '?'), HTML in UTF-8.
Status writeTextExport(const Document &doc, const QString &path, const TextExportOptions &options = {});
Status writeCsvExport(const Document &doc, const QString &path, const CsvExportOptions &options = {});
Status writeHtmlExport(const Document &doc, const QString &path);

} // namespace platform::report
