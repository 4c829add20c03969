// Report pages on a printer, through the report layer's paged drawing.
#include "platform/print/printdocument.h"

#include "platform/report/render.h"

#include <QPrinter>

namespace platform::print {

Status printDocument(const report::Document &doc, QPrinter &printer, int from, int to)
{
    printer.setFullPage(true);
    if (!doc.title.isEmpty())
        printer.setDocName(doc.title);
    return report::drawPages(printer, doc, from, to, printer.printerName());
}

} // namespace platform::print
