// What a reader sees wrong on a laid-out page, found from the page's items: a text
// cut inside a word by its box, two texts of one heading line that run together,
// and a text that touches a frame line. Tests of printed forms run every page
// through layoutFaults() and expect no fault.
#pragma once

#include "platform/report/page.h"
#include "platform/report/render.h"

#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <variant>

namespace platform::report::checks {

/// Where the ink of a text lies, in points from the paper's corner.
struct InkExtent {
    double left, right, top, bottom;
};

inline InkExtent inkOf(const TextItem &t)
{
    const double width = TextMetrics::width(t.font, t.text) * t.widthScale;
    InkExtent e{t.origin.x(), t.origin.x() + width, t.origin.y() - TextMetrics::ascent(t.font),
                t.origin.y() + TextMetrics::descent(t.font)};
    if (t.align == Align::Justify) {
        e.left = t.box.left();
        e.right = t.box.right();
    }
    return e;
}

/// The faults of `page`, one line each ("cortado: ...", "juntos: ...",
/// "na moldura: ..."). Texts run together only count in the bands of
/// `headingKinds` (values in a row may sit close); `minGapMm` is the least gap
/// between two texts of a line and between a text and a frame line.
inline QStringList layoutFaults(const Page &page, double minGapMm = 0.8,
                                std::initializer_list<BandKind> headingKinds = {BandKind::Title, BandKind::PageHeader,
                                                                                BandKind::ColumnHeader,
                                                                                BandKind::GroupHeader})
{
    const double gap = mm(minGapMm);
    QStringList faults;
    std::vector<const TextItem *> texts;
    std::vector<QLineF> verticals;
    for (const PageItem &item : page.items) {
        if (const auto *t = std::get_if<TextItem>(&item)) {
            if (!t->text.trimmed().isEmpty())
                texts.push_back(t);
        } else if (const auto *l = std::get_if<LineItem>(&item)) {
            if (qFuzzyCompare(l->line.x1() + 1, l->line.x2() + 1))
                verticals.push_back(l->line);
        } else if (const auto *r = std::get_if<RectItem>(&item)) {
            if (r->penWidth > 0) {
                verticals.emplace_back(r->rect.topLeft(), r->rect.bottomLeft());
                verticals.emplace_back(r->rect.topRight(), r->rect.bottomRight());
            }
        }
    }
    const auto kindOf = [&page](const TextItem &t) {
        return t.band >= 0 && size_t(t.band) < page.bands.size() ? page.bands[size_t(t.band)].kind : BandKind::Overlay;
    };
    const auto isHeading = [&](const TextItem &t) {
        return std::find(headingKinds.begin(), headingKinds.end(), kindOf(t)) != headingKinds.end();
    };
    // A text cut inside a word: its band printed the whole value at the same place.
    for (const TextItem *t : texts) {
        if (t->band < 0 || size_t(t->band) >= page.bands.size())
            continue;
        for (const BandCell &cell : page.bands[size_t(t->band)].cells) {
            if (std::abs(cell.position.x() - t->box.left()) > 0.1 || std::abs(cell.position.y() - t->box.top()) > 0.1)
                continue;
            const QString &whole = cell.text;
            const qsizetype n = t->text.size();
            if (n < whole.size() && whole.startsWith(t->text) && !t->text.endsWith(u' ') && !whole.at(n).isSpace())
                faults << QStringLiteral("cortado: \"%1\" de \"%2\"").arg(t->text, whole);
        }
    }
    // Two texts of a heading line that touch or overlap.
    for (size_t i = 0; i < texts.size(); ++i) {
        if (!isHeading(*texts[i]))
            continue;
        const InkExtent a = inkOf(*texts[i]);
        for (size_t j = i + 1; j < texts.size(); ++j) {
            if (!isHeading(*texts[j]) || std::abs(texts[i]->origin.y() - texts[j]->origin.y()) > 1.0)
                continue;
            const InkExtent b = inkOf(*texts[j]);
            if (a.left < b.right + gap && b.left < a.right + gap)
                faults << QStringLiteral("juntos: \"%1\" e \"%2\"").arg(texts[i]->text, texts[j]->text);
        }
    }
    // A text that touches or crosses a vertical frame line beside it.
    for (const TextItem *t : texts) {
        const InkExtent e = inkOf(*t);
        for (const QLineF &v : verticals) {
            const double top = std::min(v.y1(), v.y2()), bottom = std::max(v.y1(), v.y2());
            if (bottom <= e.top || top >= e.bottom)
                continue;
            if (v.x1() > e.left - gap && v.x1() < e.right + gap)
                faults << QStringLiteral("na moldura: \"%1\"").arg(t->text);
        }
    }
    return faults;
}

/// The faults of every page of `doc`, each line headed by its page number. To look
/// at the pages, VORN_CAPTURA=<folder> writes the document to <folder>/<name>.pdf.
inline QStringList documentFaults(const Document &doc, const QString &name)
{
    const QString folder = qEnvironmentVariable("VORN_CAPTURA");
    if (!folder.isEmpty())
        (void)writePdf(doc, folder + u'/' + name + QStringLiteral(".pdf")).ok();
    QStringList faults;
    for (int i = 0; i < doc.pageCount(); ++i)
        for (const QString &f : layoutFaults(doc.pages[size_t(i)]))
            faults << name + QStringLiteral(", página %1: ").arg(i + 1) + f;
    return faults;
}

} // namespace platform::report::checks
