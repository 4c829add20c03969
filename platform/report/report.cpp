// The band engine: walks the rows, prints bands in order and breaks pages.
#include "platform/report/report.h"

#include "platform/report/displayformat.h"
#include "platform/report/textwrap.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform::report {

QSizeF PageSetup::sizePoints() const
{
    QSizeF mmSize;
    switch (paper) {
    case Paper::A4: mmSize = QSizeF(210.0, 297.0); break;
    case Paper::Letter: mmSize = QSizeF(215.9, 279.4); break;
    case Paper::Legal: mmSize = QSizeF(215.9, 355.6); break;
    case Paper::Custom: mmSize = customMm; break;
    }
    if (orientation == Orientation::Landscape)
        mmSize.transpose();
    return QSizeF(mm(mmSize.width()), mm(mmSize.height()));
}

QRectF PageSetup::bodyPoints() const
{
    const QSizeF size = sizePoints();
    return QRectF(QPointF(mm(leftMm), mm(topMm)),
                  QPointF(size.width() - mm(rightMm), size.height() - mm(bottomMm)));
}

Report::Report() = default;
Report::~Report() = default;

namespace {
Band &lazy(std::unique_ptr<Band> &band, BandKind kind)
{
    if (!band)
        band = std::make_unique<Band>(kind);
    return *band;
}
} // namespace

Band &Report::titleBand() { return lazy(m_title, BandKind::Title); }
Band &Report::pageHeader() { return lazy(m_pageHeader, BandKind::PageHeader); }
Band &Report::columnHeader() { return lazy(m_columnHeader, BandKind::ColumnHeader); }
Band &Report::detail() { return lazy(m_detail, BandKind::Detail); }
Band &Report::summary() { return lazy(m_summary, BandKind::Summary); }
Band &Report::pageFooter() { return lazy(m_pageFooter, BandKind::PageFooter); }
Band &Report::overlay() { return lazy(m_overlay, BandKind::Overlay); }

Group &Report::addGroup(const QString &field)
{
    m_groups.push_back(std::make_unique<Group>());
    m_groups.back()->field = field;
    return *m_groups.back();
}

Group &Report::addGroup(std::function<QVariant()> key)
{
    m_groups.push_back(std::make_unique<Group>());
    m_groups.back()->key = std::move(key);
    return *m_groups.back();
}

SubDetail &Report::addSubDetail(DataSource *source)
{
    m_subDetails.push_back(std::make_unique<SubDetail>());
    m_subDetails.back()->source = source;
    return *m_subDetails.back();
}

// Lays one run of a report out into pages.
class Runner {
public:
    explicit Runner(Report &report) : m_r(report) {}
    Document run();

private:
    // Header bands never break a page; overlay bands take no room.
    enum class Mode { Body, Header, Footer, Overlay };

    // A page-count text, fixed once the run knows its pages.
    struct PageCountItem {
        int page;
        size_t item;
        size_t band;
        size_t cell;
        Element *element;
    };
    struct CountRef {
        size_t item;
        size_t cell;
        Element *element;
    };

    // A change of an aggregate while a band printed: a value added, or a
    // restart (with the values it dropped).
    struct Change {
        Element *element;
        bool reset;
        text::Currency sum;
        qint64 count;
    };

    // Where a run of bands that must stay together starts on its page.
    struct Mark {
        int page = -1;
        size_t item = 0;
        size_t band = 0;
        size_t pageCount = 0;      // first entry of m_pageCounts after the mark
        double y = 0;
        std::vector<bool> groupOpen;
        bool bodyBefore = false;   // other body bands stand above it on the page
    };

    int pageNumber() const { return m_r.firstPageNumber + m_pageIndex; }
    Page &page() { return m_doc.pages.back(); }
    void newPage();
    void finishPage(bool last);
    bool printBand(Band &band, DataSource *data, Mode mode);
    double layoutBand(Band &band, DataSource *data, std::vector<PageItem> &items, std::vector<BandCell> &cells,
                      std::vector<CountRef> &countItems);
    QString resolveText(Element &e, DataSource *data);
    void accumulate(Band &band, DataSource *data);
    void resetAggregate(Element &e);
    void collectAggregates(Band *band);
    std::vector<QVariant> groupKeys();
    void closeGroups(size_t level);
    void runSubDetails();
    void fixPageCounts();
    /// A mark before the band being printed, whose items start at `items`.
    Mark markHere(size_t items) const;
    bool canMove(const Mark &mark) const { return mark.page == m_pageIndex && mark.bodyBefore; }
    Mark moveToNewPage(const Mark &mark);
    void forgetMarks();

    Report &m_r;
    Document m_doc;
    int m_pageIndex = -1;
    double m_y = 0, m_bottom = 0;
    QRectF m_body;
    bool m_fresh = true;
    int m_rowNumber = 0;
    QDateTime m_now;
    std::vector<Element *> m_aggregates;
    std::vector<bool> m_groupOpen;
    std::vector<PageCountItem> m_pageCounts;
    size_t m_itemsPerPage = 0, m_bandsPerPage = 0;
    // Keeping bands together: the group headers waiting for their first row,
    // the last row (with the headers kept with it), and the aggregate changes
    // made since the older of the two, to be taken back when they move.
    std::optional<Mark> m_headers;
    std::optional<Mark> m_lastRow;
    std::vector<Change> m_changes;
};

namespace {

void translate(PageItem &item, double dx, double dy)
{
    const QPointF d(dx, dy);
    std::visit([&](auto &it) {
        using T = std::decay_t<decltype(it)>;
        if constexpr (std::is_same_v<T, TextItem>) {
            it.box.translate(d);
            it.origin += d;
        } else if constexpr (std::is_same_v<T, LineItem>) {
            it.line.translate(d);
        } else {
            it.rect.translate(d);
        }
    }, item);
}

double alignedX(const QRectF &box, double width, Align align)
{
    switch (align) {
    case Align::Right: return box.right() - width;
    case Align::Center: return box.left() + (box.width() - width) / 2.0;
    case Align::Left:
    case Align::Justify: break;
    }
    return box.left();
}

// A text with digits and no letter: an amount, a date, a code, a CNPJ.
bool readsAsNumber(const QString &text)
{
    bool digit = false;
    for (QChar c : text) {
        if (c.isLetter())
            return false;
        digit = digit || c.isDigit();
    }
    return digit;
}

QFont scaledFont(const QFont &font, double factor)
{
    QFont f = font;
    f.setPointSizeF(font.pointSizeF() * factor);
    return f;
}

struct Fitted {
    QString text;
    std::optional<QFont> font;  ///< a smaller face; none: the element's own
    double width;
};

// The text and face a line prints in so that it is no wider than `width`
// (see Element): as it is when it fits; a number whole in a smaller face, at
// least half the size, or else '#' marks; other text cut after its last whole
// character that fits.
Fitted fitText(const QString &text, const QFont &font, double width)
{
    const double full = TextMetrics::width(font, text);
    if (full <= width + 1e-9)
        return {text, std::nullopt, full};
    const auto fits = [&](const QFont &f, const QString &s) {
        const double w = TextMetrics::width(f, s);
        return w <= width + 1e-9 ? std::optional<Fitted>(Fitted{s, f, w}) : std::nullopt;
    };
    if (readsAsNumber(text)) {
        if (font.pointSizeF() > 0) {
            double factor = width / full;
            for (int tries = 0; tries < 20 && factor >= 0.5; ++tries, factor *= 0.98)
                if (auto f = fits(scaledFont(font, factor), text))
                    return *f;
        }
        const QString mark(1, u'#');
        const double markWidth = TextMetrics::width(font, mark);
        const int marks = markWidth > 0 ? int(std::floor((width + 1e-9) / markWidth)) : 0;
        if (marks >= 1)
            return {QString(marks, u'#'), std::nullopt, marks * markWidth};
        if (font.pointSizeF() > 0 && markWidth > 0)
            for (double factor = width / markWidth; factor > 0.01; factor *= 0.95)
                if (auto f = fits(scaledFont(font, factor), mark))
                    return *f;
        return {QString(), std::nullopt, 0.0};
    }
    // The longest start that fits.
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (TextMetrics::width(font, text.left(mid)) <= width + 1e-9)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo > 0 && text.at(lo - 1).isHighSurrogate())
        --lo;
    QString cut = text.left(lo);
    while (cut.endsWith(u' '))
        cut.chop(1);
    return {cut, std::nullopt, TextMetrics::width(font, cut)};
}

// One line of an element's text, fitted to the element's box and aligned in it.
TextItem lineItem(const Element &e, const QString &text, double top, double height, Align align)
{
    Fitted fitted = fitText(text, e.font, e.rect.width());
    const QRectF box(e.rect.left(), top, e.rect.width(), height);
    const QPointF origin(alignedX(box, fitted.width, align), top + TextMetrics::ascent(e.font));
    // Built whole: a default font would be looked up from the application first.
    return TextItem{box, origin, std::move(fitted.text), fitted.font ? *std::move(fitted.font) : e.font, align, e.color};
}

bool isText(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Label:
    case ElementKind::Field:
    case ElementKind::Expression:
    case ElementKind::System:
    case ElementKind::Aggregate:
        return true;
    case ElementKind::Line:
    case ElementKind::Box:
    case ElementKind::Image:
        break;
    }
    return false;
}

text::Currency toCurrency(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<text::Currency>())
        return v.value<text::Currency>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
        return text::Currency::fromUnits(v.toLongLong());
    case QMetaType::QString:
        return text::Currency::parse(v.toString().trimmed().toStdString()).value_or(text::Currency());
    default:
        return text::Currency::fromDouble(v.toDouble());
    }
}

} // namespace

void Runner::collectAggregates(Band *band)
{
    for (; band; band = band->child()) {
        for (const auto &e : band->elements()) {
            if (e->kind != ElementKind::Aggregate)
                continue;
            e->resetAggregate();
            m_aggregates.push_back(e.get());
        }
    }
}

Document Runner::run()
{
    m_doc.title = m_r.title;
    m_now = m_r.m_now.isValid() ? m_r.m_now : QDateTime::currentDateTime();
    for (auto *b : {&m_r.m_title, &m_r.m_pageHeader, &m_r.m_columnHeader, &m_r.m_detail,
                    &m_r.m_summary, &m_r.m_pageFooter, &m_r.m_overlay})
        collectAggregates(b->get());
    for (auto &g : m_r.m_groups) {
        collectAggregates(&g->header);
        collectAggregates(&g->footer);
    }
    for (auto &s : m_r.m_subDetails) {
        collectAggregates(&s->header);
        collectAggregates(&s->detail);
        collectAggregates(&s->footer);
    }
    m_groupOpen.assign(m_r.m_groups.size(), false);

    DataSource *data = m_r.data;
    const bool hasRows = data && data->first();
    if (data && !hasRows && !m_r.printIfEmpty)
        return std::move(m_doc);

    m_body = m_r.page.bodyPoints();
    newPage();
    if (!data) {
        if (m_r.m_detail) {
            ++m_rowNumber;
            printBand(*m_r.m_detail, nullptr, Mode::Body);
            runSubDetails();
        }
    } else if (hasRows) {
        const size_t groups = m_r.m_groups.size();
        std::vector<QVariant> keys = groupKeys();
        size_t level = 0;
        bool firstRow = true;
        for (;;) {
            for (size_t g = level; g < groups; ++g) {
                Group &group = *m_r.m_groups[g];
                if (group.newPage && !firstRow && !m_fresh)
                    newPage();
                printBand(group.header, data, Mode::Body);
                m_groupOpen[g] = true;
            }
            if (m_r.m_detail) {
                ++m_rowNumber;
                if (!printBand(*m_r.m_detail, data, Mode::Body))
                    --m_rowNumber;
            }
            runSubDetails();
            if (!data->next()) {
                closeGroups(0);
                break;
            }
            std::vector<QVariant> next = groupKeys();
            level = groups;
            for (size_t g = 0; g < groups; ++g) {
                if (next[g] != keys[g]) {
                    level = g;
                    break;
                }
            }
            if (level < groups) {
                // Footers show the last row of their group, as the reader expects.
                const bool back = data->prior();
                closeGroups(level);
                if (back)
                    data->next();
            }
            keys = std::move(next);
            firstRow = false;
        }
    }
    if (m_r.m_summary)
        printBand(*m_r.m_summary, data, Mode::Body);
    finishPage(true);
    fixPageCounts();
    return std::move(m_doc);
}

std::vector<QVariant> Runner::groupKeys()
{
    std::vector<QVariant> keys;
    keys.reserve(m_r.m_groups.size());
    for (auto &g : m_r.m_groups)
        keys.push_back(g->key ? g->key() : m_r.data->value(g->field));
    return keys;
}

void Runner::closeGroups(size_t level)
{
    for (size_t g = m_r.m_groups.size(); g-- > level;) {
        printBand(m_r.m_groups[g]->footer, m_r.data, Mode::Body);
        m_groupOpen[g] = false;
    }
}

void Runner::runSubDetails()
{
    for (auto &sd : m_r.m_subDetails) {
        if (sd->prepare)
            sd->prepare();
        if (!sd->source || !sd->source->first())
            continue;
        printBand(sd->header, sd->source, Mode::Body);
        do {
            printBand(sd->detail, sd->source, Mode::Body);
        } while (sd->source->next());
        printBand(sd->footer, sd->source, Mode::Body);
    }
}

void Runner::newPage()
{
    if (m_pageIndex >= 0) {
        finishPage(false);
        m_itemsPerPage = std::max(m_itemsPerPage, page().items.size());
        m_bandsPerPage = std::max(m_bandsPerPage, page().bands.size());
    }
    Page p;
    p.size = m_r.page.sizePoints();
    // Pages of one report hold about as much as the fullest one before: room made
    // once, since growing moves every item (a font cannot move without copying).
    p.items.reserve(m_itemsPerPage);
    p.bands.reserve(m_bandsPerPage);
    m_doc.pages.push_back(std::move(p));
    ++m_pageIndex;
    m_y = m_body.top();
    m_bottom = m_body.bottom();
    if (m_r.m_pageFooter && m_r.m_pageFooter->enabled)
        m_bottom -= m_r.m_pageFooter->height;
    m_fresh = true;
    if (m_r.m_overlay)
        printBand(*m_r.m_overlay, m_r.data, Mode::Overlay);
    if (m_r.m_pageHeader && (m_pageIndex > 0 || m_r.firstPageHeader))
        printBand(*m_r.m_pageHeader, m_r.data, Mode::Header);
    if (m_pageIndex == 0 && m_r.m_title) {
        if (printBand(*m_r.m_title, m_r.data, Mode::Header))
            m_fresh = false;
    }
    if (m_r.m_columnHeader)
        printBand(*m_r.m_columnHeader, m_r.data, Mode::Header);
    for (size_t g = 0; g < m_r.m_groups.size(); ++g) {
        if (m_groupOpen[g] && m_r.m_groups[g]->repeatHeader)
            printBand(m_r.m_groups[g]->header, m_r.data, Mode::Header);
    }
    // Nothing printed before the page break moves any more.
    forgetMarks();
}

void Runner::finishPage(bool last)
{
    Band *footer = m_r.m_pageFooter.get();
    if (!footer || (last && !m_r.lastPageFooter))
        return;
    m_y = m_body.bottom() - footer->height;
    printBand(*footer, m_r.data, Mode::Footer);
}

QString Runner::resolveText(Element &e, DataSource *data)
{
    QString s;
    switch (e.kind) {
    case ElementKind::Label:
        s = e.text;
        break;
    case ElementKind::Field: {
        DataSource *src = e.source ? e.source : data;
        // Without a format or mask of its own, the element prints as its field declares.
        const QString format = e.format.isEmpty() && src ? src->displayFormat(e.field) : e.format;
        const QString mask = e.editMask.isEmpty() && src ? src->editMask(e.field) : e.editMask;
        s = src ? formatValue(src->value(e.field), format) : QString();
        if (!mask.isEmpty() && !s.isEmpty())
            s = applyEditMask(s, mask);
        break;
    }
    case ElementKind::Expression:
        s = e.expression ? e.expression() : QString();
        break;
    case ElementKind::System:
        switch (e.system) {
        case SystemField::PageNumber: s = e.text + QString::number(pageNumber()); break;
        case SystemField::PageCount: s = e.text + QStringLiteral("0"); break;  // set once the run ends
        case SystemField::Date: s = e.text + m_now.toString(QStringLiteral("dd/MM/yyyy")); break;
        case SystemField::Time: s = e.text + m_now.toString(QStringLiteral("hh:mm:ss")); break;
        case SystemField::DateTime: s = e.text + m_now.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")); break;
        case SystemField::Title: s = e.text + m_r.title; break;
        case SystemField::RowNumber: s = e.text + QString::number(m_rowNumber); break;
        }
        break;
    case ElementKind::Aggregate:
        s = e.aggregateText();
        break;
    default:
        return {};
    }
    if (e.onPrint && !(e.kind == ElementKind::System && e.system == SystemField::PageCount))
        e.onPrint(s);
    return s;
}

double Runner::layoutBand(Band &band, DataSource *data, std::vector<PageItem> &items,
                          std::vector<BandCell> &cells, std::vector<CountRef> &countItems)
{
    // The items go straight after those already on `items` (the page's).
    cells.clear();
    countItems.clear();
    cells.reserve(band.elements().size());
    double height = band.height;
    for (const auto &ep : band.elements()) {
        Element &e = *ep;
        if (!e.visible) {
            if (isText(e.kind))
                cells.push_back(BandCell{e.rect.topLeft(), QString()});
            continue;
        }
        switch (e.kind) {
        case ElementKind::Line:
            items.push_back(LineItem{QLineF(e.rect.topLeft(), e.rect.bottomRight()), e.penWidth, e.color, e.lineStyle});
            continue;
        case ElementKind::Box:
            items.push_back(RectItem{e.rect, e.penWidth, e.color, e.fill});
            continue;
        case ElementKind::Image:
            items.push_back(ImageItem{e.rect, e.image, e.keepAspect});
            continue;
        default:
            break;
        }
        const QString s = resolveText(e, data);
        const bool pageCount = e.kind == ElementKind::System && e.system == SystemField::PageCount;
        const double spacing = TextMetrics::lineSpacing(e.font);
        // Most texts are one line: they are laid out without a list of lines.
        std::vector<WrappedLine> lines;
        const bool single = !e.wordWrap && !s.contains(u'\n');
        if (e.wordWrap)
            lines = wrapText(e.font, s, e.rect.width());
        else if (!single)
            for (const QString &l : s.split(u'\n'))
                lines.push_back(WrappedLine{l, true});
        const size_t count = single ? 1 : lines.size();
        // Lines below a box that does not stretch are left out; the first always prints.
        size_t shown = count;
        if (!e.stretch && spacing > 0)
            shown = std::min(shown, std::max<size_t>(1, size_t(std::floor((e.rect.height() + 0.01) / spacing))));
        if (pageCount) {
            // One text, replaced once the run knows its pages.
            countItems.push_back(CountRef{items.size(), cells.size(), &e});
            items.push_back(lineItem(e, s, e.rect.top(), spacing, e.align == Align::Justify ? Align::Left : e.align));
        } else {
            for (size_t i = 0; i < shown; ++i) {
                const QString &text = single ? s : lines[i].text;
                if (text.isEmpty())
                    continue;
                const bool endsParagraph = single || lines[i].endsParagraph;
                const Align align = (e.align == Align::Justify && endsParagraph) ? Align::Left : e.align;
                items.push_back(lineItem(e, text, e.rect.top() + double(i) * spacing, spacing, align));
            }
        }
        cells.push_back(BandCell{e.rect.topLeft(), s});
        if (e.stretch)
            height = std::max(height, e.rect.top() + std::max(e.rect.height(), double(count) * spacing));
    }
    return height;
}

Runner::Mark Runner::markHere(size_t items) const
{
    const Page &p = m_doc.pages.back();
    return Mark{m_pageIndex, items, p.bands.size(), m_pageCounts.size(), m_y, m_groupOpen, !m_fresh};
}

void Runner::forgetMarks()
{
    m_headers.reset();
    m_lastRow.reset();
    m_changes.clear();
}

// Takes the bands printed since `mark` off this page, ends the page and puts
// them at the top of the next one, with their totals counted there: the page
// footer and the next page's header see the aggregates as they stood at the mark.
Runner::Mark Runner::moveToNewPage(const Mark &mark)
{
    Page &old = page();
    std::vector<PageItem> items(std::make_move_iterator(old.items.begin() + long(mark.item)),
                                std::make_move_iterator(old.items.end()));
    old.items.erase(old.items.begin() + long(mark.item), old.items.end());
    std::vector<PrintedBand> bands(std::make_move_iterator(old.bands.begin() + long(mark.band)),
                                   std::make_move_iterator(old.bands.end()));
    old.bands.erase(old.bands.begin() + long(mark.band), old.bands.end());
    std::vector<PageCountItem> counts(m_pageCounts.begin() + long(mark.pageCount), m_pageCounts.end());
    m_pageCounts.erase(m_pageCounts.begin() + long(mark.pageCount), m_pageCounts.end());
    std::vector<Change> changes = std::move(m_changes);
    m_changes.clear();
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        Element &e = *it->element;
        if (it->reset) {
            e.sum = it->sum;
            e.count = it->count;
        } else {
            e.sum -= it->sum;
            e.count -= it->count;
        }
    }
    const double blockHeight = m_y - mark.y;
    m_y = mark.y;
    // The groups the block opens are not open yet for the next page's repeated headers.
    std::vector<bool> open = std::move(m_groupOpen);
    m_groupOpen = mark.groupOpen;
    newPage();
    m_groupOpen = std::move(open);

    Page &p = page();
    const double dy = m_y - mark.y;
    const size_t itemBase = p.items.size(), bandBase = p.bands.size();
    for (PrintedBand &b : bands) {
        b.rect.translate(0, dy);
        for (BandCell &c : b.cells)
            c.position += QPointF(0, dy);
        p.bands.push_back(std::move(b));
    }
    for (PageItem &item : items) {
        translate(item, 0, dy);
        if (auto *t = std::get_if<TextItem>(&item); t && t->band >= 0)
            t->band = int(size_t(t->band) - mark.band + bandBase);
        p.items.push_back(std::move(item));
    }
    const size_t countBase = m_pageCounts.size();
    for (PageCountItem c : counts) {
        c.page = m_pageIndex;
        c.item = c.item - mark.item + itemBase;
        c.band = c.band - mark.band + bandBase;
        m_pageCounts.push_back(c);
    }
    for (Change &c : changes) {
        Element &e = *c.element;
        if (c.reset) {
            c.sum = e.sum;
            c.count = e.count;
            e.resetAggregate();
        } else {
            e.sum += c.sum;
            e.count += c.count;
        }
    }
    m_changes = std::move(changes);
    Mark moved{m_pageIndex, itemBase, bandBase, countBase, m_y, mark.groupOpen, false};
    m_y += blockHeight;
    m_fresh = false;
    return moved;
}

bool Runner::printBand(Band &band, DataSource *data, Mode mode)
{
    // A band with nothing on it and no hooks is not part of the layout.
    if (!band.enabled || (band.isEmpty() && !band.beforePrint && !band.afterPrint))
        return false;
    PrintContext ctx{m_r, band, data, pageNumber(), m_pageIndex, m_rowNumber};
    if (band.beforePrint)
        band.beforePrint(ctx);
    if (!ctx.print)
        return false;
    if (mode == Mode::Body && band.forceNewPage && !m_fresh)
        newPage();

    // The band is laid out on the page itself, from `base` on; taken off again when
    // it does not fit.
    std::vector<BandCell> cells;
    std::vector<CountRef> countItems;
    size_t base = page().items.size();
    double height = layoutBand(band, data, page().items, cells, countItems);
    // The most a page held at any time, bands taken off again included: the room
    // the next pages are given, so that they do not grow.
    m_itemsPerPage = std::max(m_itemsPerPage, page().items.size());
    if (mode == Mode::Body && !m_fresh && m_y + height > m_bottom + 0.01) {
        page().items.resize(base);
        // Headers waiting for their first row go along to the next page; a
        // band kept with the one before takes that row (and its headers) along.
        if (m_headers && canMove(*m_headers)) {
            m_headers = moveToNewPage(*m_headers);
        } else if (!m_headers && band.keepWithPrevious && m_lastRow && canMove(*m_lastRow)) {
            m_lastRow = moveToNewPage(*m_lastRow);
        } else {
            newPage();
        }
        // Page numbers and other texts may change on the new page.
        base = page().items.size();
        height = layoutBand(band, data, page().items, cells, countItems);
    }

    if (mode == Mode::Body && band.kind != BandKind::Child) {
        if (band.keepWithNext) {
            if (!m_headers) {
                forgetMarks();
                m_headers = markHere(base);
            }
        } else if (band.keepWithPrevious) {
            if (m_headers) {
                m_lastRow = std::move(m_headers);
                m_headers.reset();
            }
        } else if (band.kind == BandKind::Summary) {
            forgetMarks();
        } else if (m_headers) {
            m_lastRow = std::move(m_headers);
            m_headers.reset();
        } else {
            forgetMarks();
            m_lastRow = markHere(base);
        }
    }

    const QPointF origin = mode == Mode::Overlay ? QPointF(0, 0) : QPointF(m_body.left(), m_y);
    Page &p = page();
    const size_t bandIndex = p.bands.size();
    for (BandCell &c : cells)
        c.position += origin;
    p.bands.push_back(PrintedBand{band.kind, band.name, QRectF(origin, QSizeF(m_body.width(), height)), std::move(cells)});
    for (size_t i = base; i < p.items.size(); ++i) {
        PageItem &item = p.items[i];
        translate(item, origin.x(), origin.y());
        if (auto *t = std::get_if<TextItem>(&item))
            t->band = int(bandIndex);
    }
    for (const CountRef &c : countItems)
        m_pageCounts.push_back(PageCountItem{m_pageIndex, c.item, bandIndex, c.cell, c.element});
    const QRectF r(origin, QSizeF(m_body.width(), height));
    const auto frameLine = [&](QPointF a, QPointF b) {
        p.items.push_back(LineItem{QLineF(a, b), band.frame.width});
    };
    if (band.frame.top) frameLine(r.topLeft(), r.topRight());
    if (band.frame.bottom) frameLine(r.bottomLeft(), r.bottomRight());
    if (band.frame.left) frameLine(r.topLeft(), r.bottomLeft());
    if (band.frame.right) frameLine(r.topRight(), r.bottomRight());

    if (mode != Mode::Overlay)
        m_y += height;
    if (mode == Mode::Body)
        m_fresh = false;

    accumulate(band, data);
    for (const auto &e : band.elements())
        if (e->kind == ElementKind::Aggregate && e->resetAfterPrint)
            resetAggregate(*e);
    if (band.afterPrint) {
        ctx.pageNumber = pageNumber();
        ctx.pageIndex = m_pageIndex;
        band.afterPrint(ctx);
    }
    if (Band *child = band.child())
        printBand(*child, data, mode);
    return true;
}

void Runner::resetAggregate(Element &e)
{
    m_changes.push_back(Change{&e, true, e.sum, e.count});
    e.resetAggregate();
}

void Runner::accumulate(Band &band, DataSource *data)
{
    Band *detail = m_r.m_detail.get();
    for (Element *e : m_aggregates) {
        Band *on = e->accumulateOn ? e->accumulateOn : detail;
        if (on != &band)
            continue;
        text::Currency value;
        if (e->aggregate == AggregateKind::Sum) {
            DataSource *src = e->source ? e->source : data;
            const QVariant v = e->aggregateValue ? e->aggregateValue()
                                                 : (src ? src->value(e->field) : QVariant());
            value = toCurrency(v);
        }
        ++e->count;
        e->sum += value;
        m_changes.push_back(Change{e, false, value, 1});
    }
}

void Runner::fixPageCounts()
{
    const QString count = QString::number(m_doc.pageCount());
    for (const PageCountItem &pc : m_pageCounts) {
        Page &page = m_doc.pages[size_t(pc.page)];
        auto &t = std::get<TextItem>(page.items[pc.item]);
        QString text = pc.element->text + count;
        if (pc.element->onPrint)
            pc.element->onPrint(text);
        const int band = t.band;
        t = lineItem(*pc.element, text, t.box.top(), t.box.height(), t.align);
        t.band = band;
        page.bands[pc.band].cells[pc.cell].text = text;
    }
}

Document Report::run()
{
    return Runner(*this).run();
}

Document runComposite(std::initializer_list<Report *> reports)
{
    Document doc;
    for (Report *r : reports) {
        Document part = r->run();
        if (doc.title.isEmpty())
            doc.title = part.title;
        doc.append(part);
    }
    return doc;
}

} // namespace platform::report
