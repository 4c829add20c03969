// Building bands out of elements.
#include "platform/report/band.h"

#include "platform/report/displayformat.h"

namespace platform::report {

QString Element::aggregateText() const
{
    if (aggregate == AggregateKind::Count)
        return format.isEmpty() ? QString::number(count) : formatCurrency(text::Currency::fromUnits(count), format);
    return formatCurrency(sum, format);
}

Element &Band::add(ElementKind kind, const QRectF &rect)
{
    m_elements.push_back(std::make_unique<Element>());
    Element &e = *m_elements.back();
    e.kind = kind;
    e.rect = rect;
    return e;
}

Element &Band::addLabel(const QRectF &rect, const QString &text, Align align)
{
    Element &e = add(ElementKind::Label, rect);
    e.text = text;
    e.align = align;
    return e;
}

Element &Band::addField(const QRectF &rect, const QString &field, const QString &format, Align align)
{
    Element &e = add(ElementKind::Field, rect);
    e.field = field;
    e.format = format;
    e.align = align;
    return e;
}

Element &Band::addExpression(const QRectF &rect, std::function<QString()> expression, Align align)
{
    Element &e = add(ElementKind::Expression, rect);
    e.expression = std::move(expression);
    e.align = align;
    return e;
}

Element &Band::addSystem(const QRectF &rect, SystemField what, const QString &prefix, Align align)
{
    Element &e = add(ElementKind::System, rect);
    e.system = what;
    e.text = prefix;
    e.align = align;
    return e;
}

Element &Band::addMemo(const QRectF &rect, const QString &text, Align align)
{
    Element &e = add(ElementKind::Label, rect);
    e.text = text;
    e.align = align;
    e.wordWrap = true;
    e.stretch = true;
    return e;
}

Element &Band::addSum(const QRectF &rect, const QString &field, const QString &format, Align align)
{
    Element &e = add(ElementKind::Aggregate, rect);
    e.aggregate = AggregateKind::Sum;
    e.field = field;
    e.format = format;
    e.align = align;
    return e;
}

Element &Band::addCount(const QRectF &rect, const QString &format, Align align)
{
    Element &e = add(ElementKind::Aggregate, rect);
    e.aggregate = AggregateKind::Count;
    e.format = format;
    e.align = align;
    return e;
}

Element &Band::addLine(const QRectF &rect, double penWidth)
{
    Element &e = add(ElementKind::Line, rect);
    e.penWidth = penWidth;
    return e;
}

Element &Band::addBox(const QRectF &rect, double penWidth)
{
    Element &e = add(ElementKind::Box, rect);
    e.penWidth = penWidth;
    return e;
}

Element &Band::addImage(const QRectF &rect, const QImage &image, bool keepAspect)
{
    Element &e = add(ElementKind::Image, rect);
    e.image = image;
    e.keepAspect = keepAspect;
    return e;
}

Band &Band::addChild(double height)
{
    m_child = std::make_unique<Band>(BandKind::Child, height);
    return *m_child;
}

} // namespace platform::report
