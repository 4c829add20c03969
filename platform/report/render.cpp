// QPainter output of laid-out pages.
#include "platform/report/render.h"

#include "platform/report/page.h"

#include <QFile>
#include <QImageWriter>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>

namespace platform::report {

namespace {

// Spreads the free room of a justified line over its blanks.
void drawJustified(QPainter &painter, const TextItem &t)
{
    const QStringList words = t.text.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2) {
        painter.drawText(t.origin, t.text);
        return;
    }
    double used = 0;
    std::vector<double> widths;
    widths.reserve(size_t(words.size()));
    for (const QString &w : words) {
        widths.push_back(TextMetrics::width(t.font, w));
        used += widths.back();
    }
    const double gap = (t.box.width() - used) / double(words.size() - 1);
    double x = t.box.left();
    for (qsizetype i = 0; i < words.size(); ++i) {
        painter.drawText(QPointF(x, t.origin.y()), words.at(i));
        x += widths[size_t(i)] + gap;
    }
}

QPageLayout layoutFor(const Page &page)
{
    const QSizeF size = page.size;
    const bool landscape = size.width() > size.height();
    const QSizeF portrait = landscape ? size.transposed() : size;
    return QPageLayout(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

Status drawAll(QPagedPaintDevice &device, const Document &doc, int from, int to, const QString &what)
{
    if (doc.pages.empty())
        return makeError(QStringLiteral("O relatório não tem páginas."), what);
    from = std::max(from, 1);
    to = (to <= 0 || to > doc.pageCount()) ? doc.pageCount() : to;
    if (from > to)
        return makeError(QStringLiteral("Intervalo de páginas inválido."), what);
    device.setPageLayout(layoutFor(doc.pages[size_t(from - 1)]));
    QPainter painter;
    if (!painter.begin(&device))
        return makeError(QStringLiteral("Não foi possível iniciar a impressão."), what);
    const double scale = device.logicalDpiX() / kPointsPerInch;
    for (int i = from; i <= to; ++i) {
        const Page &page = doc.pages[size_t(i - 1)];
        if (i > from) {
            device.setPageLayout(layoutFor(page));
            if (!device.newPage()) {
                painter.end();
                return makeError(QStringLiteral("Falha ao começar nova página."), what);
            }
        }
        drawPage(painter, page, scale);
    }
    if (!painter.end())
        return makeError(QStringLiteral("Falha ao concluir a impressão."), what);
    return {};
}

} // namespace

void drawPage(QPainter &painter, const Page &page, double scale)
{
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Fonts are sized in points; the painter's scale already maps points to
    // the device, so each font is resolved as if the device had 72 dpi.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : kPointsPerInch;
    const double fontFactor = kPointsPerInch / dpi;
    const QFont *lastFont = nullptr;
    QColor lastColor = Qt::black;
    painter.setPen(lastColor);
    for (const PageItem &item : page.items) {
        if (const auto *t = std::get_if<TextItem>(&item)) {
            if (!lastFont || !(*lastFont == t->font)) {
                QFont f = t->font;
                f.setPointSizeF(t->font.pointSizeF() * fontFactor);
                f.setHintingPreference(QFont::PreferNoHinting);
                painter.setFont(f);
                lastFont = &t->font;
            }
            if (t->color != lastColor) {
                lastColor = t->color;
                painter.setPen(lastColor);
            }
            if (t->align == Align::Justify)
                drawJustified(painter, *t);
            else
                painter.drawText(t->origin, t->text);
        } else if (const auto *l = std::get_if<LineItem>(&item)) {
            painter.setPen(QPen(l->color, l->width, l->style));
            painter.drawLine(l->line);
            painter.setPen(lastColor);
        } else if (const auto *r = std::get_if<RectItem>(&item)) {
            painter.setPen(r->penWidth > 0 ? QPen(r->pen, r->penWidth) : QPen(Qt::NoPen));
            painter.setBrush(r->fill.alpha() ? QBrush(r->fill) : QBrush(Qt::NoBrush));
            painter.drawRect(r->rect);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(lastColor);
        } else if (const auto *im = std::get_if<ImageItem>(&item)) {
            QRectF target = im->rect;
            if (im->keepAspect && !im->image.isNull()) {
                QSizeF s = QSizeF(im->image.size()).scaled(target.size(), Qt::KeepAspectRatio);
                target = QRectF(target.topLeft(), s);
            }
            painter.drawImage(target, im->image);
        }
    }
    painter.restore();
}

QImage pageImage(const Page &page, double dpi)
{
    const double scale = dpi / kPointsPerInch;
    QImage image(std::max(1, qRound(page.size.width() * scale)), std::max(1, qRound(page.size.height() * scale)),
                 QImage::Format_RGB32);
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawPage(painter, page, scale);
    painter.end();
    return image;
}

Status savePageJpeg(const Document &doc, int index, const QString &path, int quality, double dpi)
{
    if (index < 0 || index >= doc.pageCount())
        return makeError(QStringLiteral("Página inexistente."), path);
    QImageWriter writer(path, "jpeg");
    writer.setQuality(std::clamp(quality, 0, 100));
    if (!writer.write(pageImage(doc.pages[size_t(index)], dpi)))
        return makeError(QStringLiteral("Erro ao gravar a imagem: ") + writer.errorString(), path);
    return {};
}

Status savePagesJpeg(const Document &doc, const std::function<QString(int page)> &pathForPage, int quality,
                     double dpi)
{
    for (int i = 0; i < doc.pageCount(); ++i)
        if (Status st = savePageJpeg(doc, i, pathForPage(i + 1), quality, dpi); !st)
            return st;
    return {};
}

Status writePdf(const Document &doc, const QString &path)
{
    QPdfWriter writer(path);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Vorn"));
    Status st = drawAll(writer, doc, 1, 0, path);
    if (!st)
        QFile::remove(path);
    return st;
}

Status printDocument(const Document &doc, QPrinter &printer, int from, int to)
{
    printer.setFullPage(true);
    if (!doc.title.isEmpty())
        printer.setDocName(doc.title);
    return drawAll(printer, doc, from, to, printer.printerName());
}

} // namespace platform::report
