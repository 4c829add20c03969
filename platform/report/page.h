// The laid-out page: what a report becomes once it has been run through its
// bands. A page is a list of positioned items (text with font and alignment,
// lines, rectangles, images) in points (1/72 inch) from the paper's top-left
// corner. Preview, printer, PDF, JPEG images and the text/CSV/HTML exports all
// draw or read these pages; none of them runs the report again.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <variant>
#include <vector>

namespace platform::report {

/// Lengths: the page model works in points; these convert from the units
/// layouts are written in.
constexpr double kPointsPerInch = 72.0;
constexpr double mm(double millimetres) { return millimetres * kPointsPerInch / 25.4; }
/// Screen pixels at 96 per inch, the unit of layouts drawn on a form at 100 % zoom.
constexpr double px(double pixels96) { return pixels96 * kPointsPerInch / 96.0; }
constexpr double toMm(double points) { return points * 25.4 / kPointsPerInch; }
inline QRectF mmRect(double left, double top, double width, double height)
{
    return QRectF(mm(left), mm(top), mm(width), mm(height));
}
inline QRectF pxRect(double left, double top, double width, double height)
{
    return QRectF(px(left), px(top), px(width), px(height));
}

enum class Align { Left, Center, Right, Justify };

/// The kind of band an item was printed by (used by the exports).
enum class BandKind {
    Title, PageHeader, ColumnHeader, GroupHeader, Detail, SubDetail, GroupFooter,
    Summary, PageFooter, Child, Overlay
};

/// One line of text. `origin` is the start of the baseline as laid out; `box` is
/// the element's box, which a justified line fills from edge to edge.
struct TextItem {
    QRectF box;
    QPointF origin;
    QString text;
    QFont font;        ///< Sized in points.
    Align align = Align::Left;
    QColor color = Qt::black;
    int band = -1;     ///< Index into Page::bands, -1 when the item belongs to no band.
    /// Horizontal scale of the glyphs from the origin: 2 draws double-width
    /// letters. Applied by the painter, so it holds at every resolution.
    double widthScale = 1.0;
};

struct LineItem {
    QLineF line;
    double width = 0.75;   ///< Pen width in points.
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
};

struct RectItem {
    QRectF rect;
    double penWidth = 0.75;   ///< 0 draws no outline.
    QColor pen = Qt::black;
    QColor fill = Qt::transparent;
};

struct ImageItem {
    QRectF rect;
    QImage image;
    bool keepAspect = false;
};

using PageItem = std::variant<TextItem, LineItem, RectItem, ImageItem>;

/// The value of one text element of a printed band, whole (as formatted,
/// before it was wrapped or cut to its box), at its box's left edge and top.
/// A blank value or a hidden element is an empty cell: the CSV export keeps
/// its column.
struct BandCell {
    QPointF position;
    QString text;
};

/// A band as it was printed on the page: its kind, its area and its cells.
struct PrintedBand {
    BandKind kind = BandKind::Detail;
    QString name;
    QRectF rect;
    std::vector<BandCell> cells;  ///< One per text element, in the band's order.
};

struct Page {
    QSizeF size;                     ///< Paper size in points, as oriented.
    std::vector<PageItem> items;     ///< In drawing order.
    std::vector<PrintedBand> bands;  ///< In printing order.
};

/// The pages of one run (or of several reports put one after another).
struct Document {
    QString title;
    std::vector<Page> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
    /// Appends the pages of another document.
    void append(const Document &other);
};

/// Text measurement shared by layout and drawing, independent of any screen:
/// widths are in points, measured without hinting at a fixed high resolution.
/// Needs a QGuiApplication (fonts come from the platform).
class TextMetrics {
public:
    /// Dots per inch fonts are resolved at for measuring; drawing resolves
    /// them at the same size, so that drawn advances are the measured ones
    /// on every device.
    static constexpr double kResolution = 720.0;

    static double width(const QFont &font, const QString &text);
    static double ascent(const QFont &font);
    static double descent(const QFont &font);
    /// Distance between two baselines.
    static double lineSpacing(const QFont &font);
};

/// The font a layout gets when it names none: a sans face (Arial where
/// installed, else its metric-compatible substitute) at `points`.
QFont defaultFont(double points = 8.0);

} // namespace platform::report
