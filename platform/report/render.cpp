// QPainter output of laid-out pages.
#include "platform/report/render.h"

#include "platform/report/page.h"

#include <QFile>
#include <QGlyphRun>
#include <QHash>
#include <QImageWriter>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QTextLayout>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <memory>
#include <optional>
#include <vector>

namespace platform::report {

namespace {

// Texts are drawn with their fonts resolved at the measuring resolution (a
// font of p points is p * kTextUnits units high) and scaled back to points:
// the advances on any device, 96 dpi preview or 1200 dpi PDF, are then the
// advances the layout measured, and no rounding of a small pixel size piles
// up along a line.
constexpr double kTextUnits = TextMetrics::kResolution / kPointsPerInch;

// The texts of one document shaped once each, for a device (PDF) that receives
// every text as its glyphs and their positions. Drawing a text with QPainter
// shapes it anew every time; a report repeats the same captions, company data
// and codes on every page. The glyphs of each text, with their positions from
// the start of its baseline in the 64ths of a unit the painter places glyphs
// at, are kept and handed to the painter as they are: the device receives the
// glyphs and positions it would have received from drawText, item for item.
// A text that could take another path there (more than one script item or
// font, right-to-left, tabs or control characters) is drawn with drawText.
// Shaping a text to keep it costs more than drawing it once, and most texts of a
// long listing (codes, names, amounts) are printed once: a text is drawn with
// drawText the first time it is met and shaped to be kept the next time.
class ShapedTexts {
public:
    /// The painter's font is the one texts are drawn in from now on.
    void useFont(const QPainter &painter)
    {
        const QFont &font = painter.font();
        const int dpi = painter.device() ? painter.device()->logicalDpiY() : 0;
        if (m_last && m_last->dpi == dpi && m_last->font == font)
            return;
        m_last = nullptr;
        for (auto &f : m_fonts)
            if (f->dpi == dpi && f->font == font)
                m_last = f.get();
        if (!m_last) {
            m_fonts.push_back(std::make_unique<ForFont>(ForFont{font, dpi, {}, m_fonts.size()}));
            m_last = m_fonts.back().get();
        }
    }

    /// Draws `text` with its baseline starting at `origin` (painter units) in
    /// the painter's font (the last one given to useFont), as
    /// QPainter::drawText(origin, text) would.
    void draw(QPainter &painter, QPointF origin, const QString &text)
    {
        if (!m_last)
            useFont(painter);
        if (firstTime(text)) {
            painter.drawText(origin, text);
            return;
        }
        const Shaped &shaped = find(painter, text);
        if (!shaped.run) {
            painter.drawText(origin, text);
            return;
        }
        if (painter.pen().style() == Qt::NoPen)
            return;
        // Where drawText starts: the origin in 64ths, cut toward zero.
        const qint64 x0 = qint64(origin.x() * 64.0), y0 = qint64(origin.y() * 64.0);
        m_positions.resize(shaped.x64.size());
        for (qsizetype i = 0; i < shaped.x64.size(); ++i)
            m_positions[i] = QPointF(double(x0 + shaped.x64[i]) / 64.0, double(y0 + shaped.y64[i]) / 64.0);
        QGlyphRun run = *shaped.run;
        run.setPositions(m_positions);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }

private:
    struct Shaped {
        std::optional<QGlyphRun> run;  ///< None: drawn with drawText.
        QList<qint64> x64, y64;        ///< Glyph positions from the origin, in 64ths.
    };
    struct ForFont {
        QFont font;
        int dpi = 0;
        QHash<QString, Shaped> texts;
        size_t index = 0;  ///< Order of the font in the document.
    };

    static bool simpleText(const QString &text)
    {
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (!((u >= 0x20 && u < 0x7f) || (u >= 0xa0 && u <= 0x24f && u != 0xad)))
                return false;
        }
        return true;
    }

    // Whether `text`, in the current font, is met for the first time. A table of
    // the hashes of the texts met, one per slot: a text whose slot holds its hash
    // was met before. Another text may take the slot (the text is then drawn with
    // drawText once more) or, rarely, have the same hash (a text met once is then
    // shaped): either way the same glyphs are drawn at the same places.
    bool firstTime(const QString &text)
    {
        const quint64 hash = qHash(text, m_last->index);
        quint32 &slot = m_met[size_t(hash & (kMetSlots - 1))];
        const quint32 tag = quint32(hash >> kMetBits) | 1u;
        if (slot == tag)
            return false;
        slot = tag;
        return true;
    }

    const Shaped &find(QPainter &painter, const QString &text)
    {
        auto it = m_last->texts.find(text);
        if (it != m_last->texts.end())
            return it.value();
        // A document of many distinct texts does not keep them all.
        if (m_last->texts.size() >= kMaxTexts)
            m_last->texts.clear();
        return m_last->texts.insert(text, shape(m_last->font, text, painter.layoutDirection())).value();
    }

    static Shaped shape(const QFont &font, const QString &text, Qt::LayoutDirection direction)
    {
        Shaped r;
        if (direction == Qt::RightToLeft || !simpleText(text))
            return r;
        QTextLayout layout(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(direction);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (!line.isValid())
            return r;
        line.setLineWidth(1e6);
        layout.endLayout();
        if (layout.lineCount() != 1 || line.textLength() != text.size())
            return r;
        const QList<QGlyphRun> runs = line.glyphRuns();
        if (runs.size() != 1)
            return r;
        const QGlyphRun &run = runs.front();
        const QList<QPointF> positions = run.positions();
        if (positions.size() != run.glyphIndexes().size() || positions.isEmpty())
            return r;
        const QPointF start(line.x(), line.y() + line.ascent());
        for (const QPointF &p : positions) {
            r.x64.append(qRound64((p.x() - start.x()) * 64.0));
            r.y64.append(qRound64((p.y() - start.y()) * 64.0));
        }
        r.run = run;
        return r;
    }

    static constexpr qsizetype kMaxTexts = 20000;
    static constexpr int kMetBits = 14;
    static constexpr quint64 kMetSlots = quint64(1) << kMetBits;
    std::vector<quint32> m_met = std::vector<quint32>(kMetSlots, 0);
    std::vector<std::unique_ptr<ForFont>> m_fonts;
    ForFont *m_last = nullptr;
    QList<QPointF> m_positions;
};

// The painter's transform while texts are drawn: `base` (points to the
// device) scaled down by kTextUnits, so that text is placed in measuring units.
class TextTransform {
public:
    TextTransform(QPainter &painter, const QTransform &base, ShapedTexts *shaped = nullptr)
        : m_painter(painter), m_base(base), m_shaped(shaped)
    {
        m_text = base;
        m_text.scale(1.0 / kTextUnits, 1.0 / kTextUnits);
    }

    void restore()
    {
        if (m_state != State::Base)
            m_painter.setTransform(m_base);
        m_state = State::Base;
    }

    // Draws `text` with its baseline starting at `origin` (points).
    void draw(QPointF origin, const QString &text, double widthScale = 1.0)
    {
        if (widthScale == 1.0) {
            if (m_state != State::Text)
                m_painter.setTransform(m_text);
            m_state = State::Text;
            drawText(origin * kTextUnits, text);
            return;
        }
        QTransform t = m_base;
        t.translate(origin.x(), origin.y());
        t.scale(widthScale / kTextUnits, 1.0 / kTextUnits);
        m_painter.setTransform(t);
        m_state = State::Other;
        drawText(QPointF(0, 0), text);
    }

private:
    void drawText(QPointF at, const QString &text)
    {
        if (m_shaped)
            m_shaped->draw(m_painter, at, text);
        else
            m_painter.drawText(at, text);
    }

    enum class State { Base, Text, Other };
    QPainter &m_painter;
    QTransform m_base, m_text;
    ShapedTexts *m_shaped;
    State m_state = State::Base;
};

// Spreads the free room of a justified line over its blanks.
void drawJustified(TextTransform &out, const TextItem &t)
{
    const QStringList words = t.text.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2) {
        out.draw(t.origin, t.text);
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
        out.draw(QPointF(x, t.origin.y()), words.at(i));
        x += widths[size_t(i)] + gap;
    }
}

} // namespace

// Two kinds of work buffers are freed and taken again over and over: the PDF
// engine compresses each page through two buffers of several megabytes, and the
// tables read their rows in windows of a few hundred kilobytes (a window of
// employees of one company) that the next read replaces. With the C library's
// adaptive defaults the heap grows by them and is handed back to the system at
// each free once its top is large enough, and the next page or window faults the
// same memory in again: most of the time of a document of many pages, and a cost
// that grows with the office (the larger heap of many companies is trimmed where a
// small one is not). Freed memory is kept for reuse instead (up to 64 MB at the top
// of the heap, and blocks under 32 MB taken from the heap). Set once; the bytes
// written do not change.
void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    static const bool set = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    (void)set;
#endif
}

namespace {

QPageLayout layoutFor(const Page &page)
{
    const QSizeF size = page.size;
    const bool landscape = size.width() > size.height();
    const QSizeF portrait = landscape ? size.transposed() : size;
    return QPageLayout(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

void drawPageWith(QPainter &painter, const Page &page, double scale, ShapedTexts *shaped);

} // namespace

Status drawPages(QPagedPaintDevice &device, const Document &doc, int from, int to, const QString &what)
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
    // A PDF takes each text as its glyphs: the document's texts are shaped once.
    std::optional<ShapedTexts> shaped;
    if (painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf)
        shaped.emplace();
    for (int i = from; i <= to; ++i) {
        const Page &page = doc.pages[size_t(i - 1)];
        if (i > from) {
            device.setPageLayout(layoutFor(page));
            if (!device.newPage()) {
                painter.end();
                return makeError(QStringLiteral("Falha ao começar nova página."), what);
            }
        }
        drawPageWith(painter, page, scale, shaped ? &*shaped : nullptr);
    }
    if (!painter.end())
        return makeError(QStringLiteral("Falha ao concluir a impressão."), what);
    return {};
}

void drawPage(QPainter &painter, const Page &page, double scale) { drawPageWith(painter, page, scale, nullptr); }

namespace {

void drawPageWith(QPainter &painter, const Page &page, double scale, ShapedTexts *shaped)
{
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Fonts are sized in points and drawn kTextUnits times larger under a
    // transform that scales them back: resolved for the device's resolution,
    // each is given the size that makes it kTextUnits units per point.
    const double dpi = painter.device() ? painter.device()->logicalDpiY() : kPointsPerInch;
    const double fontFactor = kPointsPerInch / dpi * kTextUnits;
    TextTransform text(painter, painter.transform(), shaped);
    const QFont *lastFont = nullptr;
    QColor lastColor = Qt::black;
    painter.setPen(lastColor);
    for (const PageItem &item : page.items) {
        if (!std::holds_alternative<TextItem>(item))
            text.restore();
        if (const auto *t = std::get_if<TextItem>(&item)) {
            if (t->text.isEmpty())
                continue;
            if (!lastFont || !(*lastFont == t->font)) {
                QFont f = t->font;
                f.setPointSizeF(t->font.pointSizeF() * fontFactor);
                f.setHintingPreference(QFont::PreferNoHinting);
                painter.setFont(f);
                if (shaped)
                    shaped->useFont(painter);
                lastFont = &t->font;
            }
            if (t->color != lastColor) {
                lastColor = t->color;
                painter.setPen(lastColor);
            }
            if (t->align == Align::Justify && t->widthScale == 1.0)
                drawJustified(text, *t);
            else
                text.draw(t->origin, t->text, t->widthScale);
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

} // namespace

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
    keepFreedMemoryForReuse();
    QPdfWriter writer(path);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Vorn"));
    Status st = drawPages(writer, doc, 1, 0, path);
    if (!st)
        QFile::remove(path);
    return st;
}

} // namespace platform::report
