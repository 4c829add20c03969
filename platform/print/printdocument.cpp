// Report pages on a printer, through the report layer's paged drawing.
#include "platform/print/printdocument.h"

#include "platform/report/render.h"

#include <QPrinter>

namespace platform::print {

QString documentNameForFile(const QString &title)
{
    QString nome;
    nome.reserve(title.size());
    for (const QChar c : title) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringView(u"/\\:*?\"<>|").contains(c))
            nome += u'-';
        else
            nome += c;
    }
    nome = nome.simplified();
    // Trailing dots and blanks are dropped by some file systems.
    while (nome.endsWith(u'.'))
        nome.chop(1);
    nome = nome.trimmed();
    return nome.isEmpty() ? QStringLiteral("relatorio") : nome;
}

Status printDocument(const report::Document &doc, QPrinter &printer, int from, int to)
{
    printer.setFullPage(true);
    if (!doc.title.isEmpty())
        printer.setDocName(documentNameForFile(doc.title));
    return report::drawPages(printer, doc, from, to, printer.printerName());
}

} // namespace platform::print
