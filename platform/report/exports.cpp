// Text, CSV and HTML export of laid-out pages.
#include "platform/report/exports.h"

#include "platform/text/codepage.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace platform::report {

namespace {

struct Placed {
    double y;
    double x;
    const TextItem *item;
};

Status saveBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return makeError(QStringLiteral("Não foi possível criar o arquivo: ") + file.errorString(), path);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return makeError(QStringLiteral("Erro ao gravar o arquivo: ") + file.errorString(), path);
    return {};
}

QByteArray windowsText(QString text)
{
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text::toCp1252Replacing(text);
}

QString csvField(const QString &s, QChar sep)
{
    if (!s.contains(sep) && !s.contains(u'"') && !s.contains(u'\n') && !s.contains(u'\r'))
        return s;
    QString q = s;
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString pt(double v) { return QString::number(v, 'f', 2) + QStringLiteral("pt"); }

} // namespace

QStringList pageTextLines(const Page &page, const TextExportOptions &options)
{
    std::vector<Placed> texts;
    for (const PageItem &item : page.items)
        if (const auto *t = std::get_if<TextItem>(&item); t && !t->text.isEmpty())
            texts.push_back(Placed{t->origin.y(), t->origin.x(), t});
    std::stable_sort(texts.begin(), texts.end(), [](const Placed &a, const Placed &b) { return a.y < b.y; });

    QStringList lines;
    size_t i = 0;
    while (i < texts.size()) {
        const double lineY = texts[i].y;
        size_t j = i;
        while (j < texts.size() && texts[j].y - lineY <= options.lineTolerance)
            ++j;
        std::stable_sort(texts.begin() + long(i), texts.begin() + long(j),
                         [](const Placed &a, const Placed &b) { return a.x < b.x; });
        QString line;
        for (size_t k = i; k < j; ++k) {
            const int column = std::max(0, int(std::lround(texts[k].x / options.columnWidth)));
            if (line.size() < column)
                line += QString(column - line.size(), u' ');
            else if (!line.isEmpty())
                line += u' ';
            line += texts[k].item->text;
        }
        while (line.endsWith(u' '))
            line.chop(1);
        lines.append(line);
        i = j;
    }
    return lines;
}

QString exportText(const Document &doc, const TextExportOptions &options)
{
    QString out;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        if (p > 0)
            out += QStringLiteral("\f\n");
        for (const QString &line : pageTextLines(doc.pages[p], options))
            out += line + u'\n';
    }
    return out;
}

namespace {

// The fields of a band laid out with its cells: every text element, blank or
// not, in order of its left edge (then its top); the lines of a text joined
// by a blank.
QStringList cellFields(const PrintedBand &band)
{
    std::vector<const BandCell *> cells;
    for (const BandCell &c : band.cells)
        cells.push_back(&c);
    std::stable_sort(cells.begin(), cells.end(), [](const BandCell *a, const BandCell *b) {
        if (a->position.x() != b->position.x())
            return a->position.x() < b->position.x();
        return a->position.y() < b->position.y();
    });
    QStringList fields;
    for (const BandCell *c : cells) {
        QString text = c->text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(u'\n', u' ');
        fields.append(text);
    }
    return fields;
}

} // namespace

QString exportCsv(const Document &doc, const CsvExportOptions &options)
{
    QString out;
    for (const Page &page : doc.pages) {
        std::vector<std::vector<const TextItem *>> perBand(page.bands.size());
        for (const PageItem &item : page.items)
            if (const auto *t = std::get_if<TextItem>(&item); t && t->band >= 0)
                perBand[size_t(t->band)].push_back(t);
        for (size_t b = 0; b < page.bands.size(); ++b) {
            const BandKind kind = page.bands[b].kind;
            if (options.detailOnly && kind != BandKind::Detail && kind != BandKind::SubDetail)
                continue;
            if (!page.bands[b].cells.empty()) {
                QStringList fields = cellFields(page.bands[b]);
                for (QString &f : fields)
                    f = csvField(f, options.separator);
                out += fields.join(options.separator) + QStringLiteral("\r\n");
                continue;
            }
            // Pages put together without the band engine: their texts, as placed.
            auto &items = perBand[b];
            if (items.empty())
                continue;
            std::stable_sort(items.begin(), items.end(), [](const TextItem *a, const TextItem *c) {
                if (a->box.left() != c->box.left())
                    return a->box.left() < c->box.left();
                return a->box.top() < c->box.top();
            });
            QStringList fields;
            for (size_t k = 0; k < items.size(); ++k) {
                // Lines of one wrapped element sit one under the other in the same column.
                if (k > 0 && items[k]->box.left() == items[k - 1]->box.left()
                    && items[k]->box.width() == items[k - 1]->box.width()
                    && items[k]->box.top() > items[k - 1]->box.top()
                    && std::abs(items[k]->box.top() - items[k - 1]->box.bottom()) < 0.01) {
                    fields.back() += u' ' + items[k]->text;
                    continue;
                }
                fields.append(items[k]->text);
            }
            for (QString &f : fields)
                f = csvField(f, options.separator);
            out += fields.join(options.separator) + QStringLiteral("\r\n");
        }
    }
    return out;
}

QString exportHtml(const Document &doc)
{
    QString out = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>")
        + doc.title.toHtmlEscaped()
        + QStringLiteral("</title>\n<style>.page{position:relative;background:#fff;margin:0 auto 12pt auto;"
                         "border:1px solid #999;overflow:hidden}.page div{position:absolute;white-space:pre}"
                         "</style></head><body>\n");
    for (const Page &page : doc.pages) {
        out += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                   .arg(pt(page.size.width()), pt(page.size.height()));
        for (const PageItem &item : page.items) {
            if (const auto *t = std::get_if<TextItem>(&item)) {
                const double top = t->origin.y() - TextMetrics::ascent(t->font);
                const QString scale = t->widthScale != 1.0
                    ? QStringLiteral("transform:scaleX(%1);transform-origin:0 0;").arg(t->widthScale)
                    : QString();
                out += QStringLiteral("<div style=\"left:%1;top:%2;font-family:'%3';font-size:%4;%5%6%7\">%8</div>\n")
                           .arg(pt(t->origin.x()), pt(top), t->font.family().toHtmlEscaped(),
                                pt(t->font.pointSizeF()),
                                t->font.bold() ? QStringLiteral("font-weight:bold;") : QString(),
                                t->font.italic() ? QStringLiteral("font-style:italic;") : QString(), scale,
                                t->text.toHtmlEscaped());
            } else if (const auto *l = std::get_if<LineItem>(&item)) {
                const QRectF r = QRectF(l->line.p1(), l->line.p2()).normalized();
                out += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:%4;border-%5:%6 solid %7\"></div>\n")
                           .arg(pt(r.left()), pt(r.top()), pt(r.width()), pt(r.height()),
                                r.height() > r.width() ? QStringLiteral("left") : QStringLiteral("top"),
                                pt(l->width), l->color.name());
            } else if (const auto *b = std::get_if<RectItem>(&item)) {
                out += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:%4;border:%5 solid %6;background:%7\"></div>\n")
                           .arg(pt(b->rect.left()), pt(b->rect.top()), pt(b->rect.width()), pt(b->rect.height()),
                                pt(b->penWidth), b->pen.name(),
                                b->fill.alpha() ? b->fill.name() : QStringLiteral("transparent"));
            } else if (const auto *im = std::get_if<ImageItem>(&item)) {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                im->image.save(&buffer, "PNG");
                out += QStringLiteral("<div style=\"left:%1;top:%2\"><img style=\"width:%3;height:%4\" src=\"data:image/png;base64,%5\"></div>\n")
                           .arg(pt(im->rect.left()), pt(im->rect.top()), pt(im->rect.width()),
                                pt(im->rect.height()), QString::fromLatin1(png.toBase64()));
            }
        }
        out += QStringLiteral("</div>\n");
    }
    return out + QStringLiteral("</body></html>\n");
}

Status writeTextExport(const Document &doc, const QString &path, const TextExportOptions &options)
{
    return saveBytes(path, windowsText(exportText(doc, options)));
}

Status writeCsvExport(const Document &doc, const QString &path, const CsvExportOptions &options)
{
    QString csv = exportCsv(doc, options);
    return saveBytes(path, text::toCp1252Replacing(csv));
}

Status writeHtmlExport(const Document &doc, const QString &path)
{
    return saveBytes(path, exportHtml(doc).toUtf8());
}

} // namespace platform::report
