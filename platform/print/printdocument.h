// Printing laid-out report pages on a printer. Kept apart from the report
// layer, which needs Qt Gui only: this is the one place that takes Qt Print
// Support (and so Qt Widgets) in.
#pragma once

#include "platform/report/page.h"
#include "platform/errors/result.h"

class QPrinter;

namespace platform::print {

/// Prints pages `from`..`to` (1-based, inclusive; 0 for `to` means the last)
/// on a configured printer, each page with its paper size and orientation,
/// the whole paper addressable (the layout holds the margins).
Status printDocument(const report::Document &doc, QPrinter &printer, int from = 1, int to = 0);

/// The document name a printer gets for `title`: the print dialog proposes it as
/// the file name when printing to a file, so every character a file name cannot
/// hold on any system (path separators, ":*?"<>|", control characters) becomes
/// "-", runs of blanks shrink to one and the ends are trimmed. An empty result
/// becomes "relatorio".
QString documentNameForFile(const QString &title);

} // namespace platform::print
