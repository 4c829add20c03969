// The band engine: walks the rows, prints bands in order and breaks pages.
#include "platform/report/report.h"

#include "platform/report/displayformat.h"
#include "platform/report/textwrap.h"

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

    struct PageCountItem {
        int page;
        size_t item;
        Element *element;
    };

    int pageNumber() const { return m_r.firstPageNumber + m_pageIndex; }
    Page &page() { return m_doc.pages.back(); }
    void newPage();
    void finishPage(bool last);
    bool printBand(Band &band, DataSource *data, Mode mode);
    double layoutBand(Band &band, DataSource *data, std::vector<PageItem> &items,
                      std::vector<std::pair<size_t, Element *>> &countItems);
    QString resolveText(Element &e, DataSource *data);
    void accumulate(Band &band, DataSource *data);
    void collectAggregates(Band *band);
    std::vector<QVariant> groupKeys();
    void closeGroups(size_t level);
    void runSubDetails();
    void fixPageCounts();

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
        return m_doc;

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
    return m_doc;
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
    if (m_pageIndex >= 0)
        finishPage(false);
    Page p;
    p.size = m_r.page.sizePoints();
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
        s = src ? formatValue(src->value(e.field), e.format) : QString();
        if (!e.editMask.isEmpty())
            s = applyEditMask(s, e.editMask);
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
                          std::vector<std::pair<size_t, Element *>> &countItems)
{
    items.clear();
    countItems.clear();
    double height = band.height;
    for (const auto &ep : band.elements()) {
        Element &e = *ep;
        if (!e.visible)
            continue;
        switch (e.kind) {
        case ElementKind::Line:
            items.push_back(LineItem{QLineF(e.rect.topLeft(), e.rect.bottomRight()), e.penWidth, e.color});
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
        const double ascent = TextMetrics::ascent(e.font);
        const double spacing = TextMetrics::lineSpacing(e.font);
        std::vector<WrappedLine> lines;
        if (e.wordWrap)
            lines = wrapText(e.font, s, e.rect.width());
        else if (!s.contains(u'\n'))
            lines.push_back(WrappedLine{s, true});
        else
            for (const QString &l : s.split(u'\n'))
                lines.push_back(WrappedLine{l, true});
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].text.isEmpty())
                continue;
            TextItem t;
            t.box = QRectF(e.rect.left(), e.rect.top() + double(i) * spacing, e.rect.width(), spacing);
            t.text = lines[i].text;
            t.font = e.font;
            t.color = e.color;
            t.align = (e.align == Align::Justify && lines[i].endsParagraph) ? Align::Left : e.align;
            t.origin = QPointF(alignedX(t.box, TextMetrics::width(e.font, t.text), t.align),
                               t.box.top() + ascent);
            if (e.kind == ElementKind::System && e.system == SystemField::PageCount)
                countItems.emplace_back(items.size(), &e);
            items.push_back(std::move(t));
        }
        if (e.stretch)
            height = std::max(height, e.rect.top() + std::max(e.rect.height(), double(lines.size()) * spacing));
    }
    return height;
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

    std::vector<PageItem> items;
    std::vector<std::pair<size_t, Element *>> countItems;
    double height = layoutBand(band, data, items, countItems);
    if (mode == Mode::Body && !m_fresh && m_y + height > m_bottom + 0.01) {
        newPage();
        // Page numbers and other texts may change on the new page.
        height = layoutBand(band, data, items, countItems);
    }

    const QPointF origin = mode == Mode::Overlay ? QPointF(0, 0) : QPointF(m_body.left(), m_y);
    Page &p = page();
    const int bandIndex = static_cast<int>(p.bands.size());
    p.bands.push_back(PrintedBand{band.kind, band.name, QRectF(origin, QSizeF(m_body.width(), height))});
    const size_t base = p.items.size();
    for (auto &item : items) {
        translate(item, origin.x(), origin.y());
        if (auto *t = std::get_if<TextItem>(&item))
            t->band = bandIndex;
        p.items.push_back(std::move(item));
    }
    for (const auto &[index, element] : countItems)
        m_pageCounts.push_back(PageCountItem{m_pageIndex, base + index, element});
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
            e->resetAggregate();
    if (band.afterPrint) {
        ctx.pageNumber = pageNumber();
        ctx.pageIndex = m_pageIndex;
        band.afterPrint(ctx);
    }
    if (Band *child = band.child())
        printBand(*child, data, mode);
    return true;
}

void Runner::accumulate(Band &band, DataSource *data)
{
    Band *detail = m_r.m_detail.get();
    for (Element *e : m_aggregates) {
        Band *on = e->accumulateOn ? e->accumulateOn : detail;
        if (on != &band)
            continue;
        ++e->count;
        if (e->aggregate == AggregateKind::Sum) {
            DataSource *src = e->source ? e->source : data;
            const QVariant v = e->aggregateValue ? e->aggregateValue()
                                                 : (src ? src->value(e->field) : QVariant());
            e->sum += toCurrency(v);
        }
    }
}

void Runner::fixPageCounts()
{
    const QString count = QString::number(m_doc.pageCount());
    for (const PageCountItem &pc : m_pageCounts) {
        auto &t = std::get<TextItem>(m_doc.pages[size_t(pc.page)].items[pc.item]);
        t.text = pc.element->text + count;
        if (pc.element->onPrint)
            pc.element->onPrint(t.text);
        t.origin.setX(alignedX(t.box, TextMetrics::width(t.font, t.text), t.align));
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
