// Drawing laid-out pages: on any QPainter (a preview widget at a zoom, a
// printer, a PDF writer, an image), as JPEG page images, as a PDF file and on
// any paged device. Needs Qt Gui only; the printer is platform/print's.
#pragma once

#include "platform/report/page.h"
#include "platform/errors/result.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <functional>

namespace platform::report {

/// Draws `page` with its top-left corner at the painter's origin, `scale`
/// device units per point (a widget at 96 dpi and zoom z: 96.0 / 72.0 * z).
/// The painter's state is restored afterwards.
void drawPage(QPainter &painter, const Page &page, double scale);

/// The page as an image on white paper at `dpi` dots per inch.
QImage pageImage(const Page &page, double dpi = 96.0);

/// Saves page `index` (0-based) of `doc` as a JPEG file; quality 0..100.
Status savePageJpeg(const Document &doc, int index, const QString &path, int quality = 50,
                    double dpi = 96.0);

/// Saves every page as a JPEG file named by `pathForPage` from the 1-based
/// page number (for example prefix + "-" + five digits + ".jpg"). Stops at the
/// first failure.
Status savePagesJpeg(const Document &doc, const std::function<QString(int page)> &pathForPage,
                     int quality = 50, double dpi = 96.0);

/// From now on the process keeps the heap memory it frees for reuse instead of
/// handing it back to the system at each free (glibc). A program calls it at its
/// start; the first PDF written calls it too.
void keepFreedMemoryForReuse();

/// Writes every page to a PDF file, each page with its own paper size.
Status writePdf(const Document &doc, const QString &path);

/// Draws pages `from`..`to` (1-based, inclusive; 0 for `to` means the last)
/// on a paged device (a PDF writer, a printer), each page with its own paper
/// size and orientation, at the device's resolution. `what` names the output
/// in errors. Printing on a printer is platform/print's printDocument.
Status drawPages(QPagedPaintDevice &device, const Document &doc, int from = 1, int to = 0,
                 const QString &what = {});

} // namespace platform::report
