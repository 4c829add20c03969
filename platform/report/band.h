// Bands and the elements placed on them. A band is a horizontal strip of a
// report (title, page header, detail, group footer...) holding elements at
// positions in points from the band's top-left corner; use mm()/px() or
// mmRect()/pxRect() to write them in millimetres or 1/96 inch. A band's
// height follows its content when an element stretches (a memo that wraps).
// Hooks run just before a band prints: they may change element texts and
// visibility, the band's height, or cancel the band for this print.
#pragma once

#include "platform/report/datasource.h"
#include "platform/report/page.h"
#include "platform/plain/currency.h"

#include <functional>
#include <memory>
#include <vector>

namespace platform::report {

class Band;
class Report;

enum class ElementKind { Label, Field, Expression, System, Aggregate, Line, Box, Image };

/// What a system-data element prints (after its prefix text).
enum class SystemField {
    PageNumber,  ///< The report's first page number + page index.
    PageCount,   ///< Pages of this report's run.
    Date,        ///< dd/mm/yyyy of the run.
    Time,        ///< hh:nn:ss of the run.
    DateTime,    ///< both, blank between.
    Title,       ///< The report's title.
    RowNumber    ///< Number of detail rows printed so far (1 for the first).
};

enum class AggregateKind { Sum, Count };

/// One element of a band. Fields that do not apply to a kind are ignored.
///
/// A text never leaves its box. With `wordWrap` it breaks into lines at the
/// box width; with `stretch` the box (and its band) grows to all its lines,
/// otherwise the lines below the box are left out (the first always prints).
/// A line wider than the box is fitted: a number (a text with digits and no
/// letter: amounts, dates, codes, CNPJ) is never cut, it prints whole in a
/// smaller face down to half size, or else as '#' marks across the box; any
/// other text is cut after its last whole character that fits.
struct Element {
    ElementKind kind = ElementKind::Label;
    QRectF rect;                  ///< Points from the band's top-left corner.
    QFont font = defaultFont();
    Align align = Align::Left;
    QColor color = Qt::black;
    bool visible = true;
    bool wordWrap = false;        ///< Break the text into lines at the box width.
    bool stretch = false;         ///< The box, and so the band, grows to the lines of text.

    QString text;                 ///< Label caption, memo text; prefix of system data.
    QString field;                ///< Data field printed, summed or counted.
    QString format;               ///< Display format (see displayformat.h); empty: the field's own.
    QString editMask;             ///< Edit mask applied to a field's text; empty: the field's own.
    DataSource *source = nullptr; ///< Data read by the element; null: the band's.
    std::function<QString()> expression;   ///< Text of an Expression element.
    SystemField system = SystemField::PageNumber;

    AggregateKind aggregate = AggregateKind::Sum;
    std::function<QVariant()> aggregateValue;  ///< Value added per print; empty: `field`.
    Band *accumulateOn = nullptr;  ///< Band whose prints add up; null: the report's detail.
    bool resetAfterPrint = true;   ///< Restart after the band holding it prints.

    /// Last word on the printed text, after formatting (for example a substring).
    std::function<void(QString &text)> onPrint;

    double penWidth = 0.75;        ///< Lines and boxes, in points.
    Qt::PenStyle lineStyle = Qt::SolidLine;  ///< Lines: solid, dotted...
    QColor fill = Qt::transparent; ///< Box fill.
    QImage image;
    bool keepAspect = true;

    /// Running state of an aggregate.
    text::Currency sum;
    qint64 count = 0;
    void resetAggregate() { sum = text::Currency(); count = 0; }
    /// The aggregate's printed value.
    QString aggregateText() const;
};

/// Lines drawn along the band's edges.
struct BandFrame {
    bool top = false, bottom = false, left = false, right = false;
    double width = 0.75;
};

/// What a hook sees and may change while a band prints.
struct PrintContext {
    Report &report;
    Band &band;
    DataSource *data = nullptr;   ///< The rows the band prints (null when none).
    int pageNumber = 1;           ///< First page number + page index.
    int pageIndex = 0;            ///< 0-based page of this report's run.
    int rowNumber = 0;            ///< Detail rows printed so far.
    bool print = true;            ///< Set false to leave the band out this time.
};

class Band {
public:
    explicit Band(BandKind kind, double height = 0.0)
        : kind(kind), height(height), keepWithNext(kind == BandKind::GroupHeader),
          keepWithPrevious(kind == BandKind::GroupFooter || kind == BandKind::Child)
    {
    }
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    BandKind kind;
    QString name;
    double height;              ///< Points; may grow with stretching elements.
    bool enabled = true;
    bool forceNewPage = false;  ///< Start a new page before printing (unless the page is still empty).
    /// Never the last band of a page: when the band after it starts a new
    /// page, this one goes along (group headers keep with their first row).
    bool keepWithNext;
    /// Never the first band of a page: when it starts a new page, the row
    /// before it goes along, with the headers kept with that row (group
    /// footers keep with their group's last row, child bands with their parent).
    bool keepWithPrevious;
    BandFrame frame;
    std::function<void(PrintContext &)> beforePrint;
    std::function<void(PrintContext &)> afterPrint;

    Element &addLabel(const QRectF &rect, const QString &text, Align align = Align::Left);
    Element &addField(const QRectF &rect, const QString &field, const QString &format = {},
                      Align align = Align::Left);
    Element &addExpression(const QRectF &rect, std::function<QString()> expression,
                           Align align = Align::Left);
    Element &addSystem(const QRectF &rect, SystemField what, const QString &prefix = {},
                       Align align = Align::Left);
    /// A memo: word-wrapped text whose box grows with its lines.
    Element &addMemo(const QRectF &rect, const QString &text, Align align = Align::Left);
    /// Sum of `field` (or of `value` when given) over the prints of the detail band.
    Element &addSum(const QRectF &rect, const QString &field, const QString &format = {},
                    Align align = Align::Right);
    Element &addCount(const QRectF &rect, const QString &format = {}, Align align = Align::Right);
    /// A line from the rect's top-left to its bottom-right (a zero height is horizontal).
    Element &addLine(const QRectF &rect, double penWidth = 0.75);
    Element &addBox(const QRectF &rect, double penWidth = 0.75);
    Element &addImage(const QRectF &rect, const QImage &image, bool keepAspect = true);

    /// A child band printed right after this one whenever this one prints.
    Band &addChild(double height);
    Band *child() const { return m_child.get(); }

    const std::vector<std::unique_ptr<Element>> &elements() const { return m_elements; }
    bool isEmpty() const { return m_elements.empty() && height <= 0.0 && !m_child; }

private:
    Element &add(ElementKind kind, const QRectF &rect);
    std::vector<std::unique_ptr<Element>> m_elements;
    std::unique_ptr<Band> m_child;
};

} // namespace platform::report
