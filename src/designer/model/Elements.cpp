/*
 * Implements the behaviour that element classes declare: class names by kind, box updates, label
 * re-measuring, the shape brush and pen rules, image defaults, cloning, and creation from a class
 * name. Each label setter that affects the text's size calls adjustBounds. The box only changes
 * when autoSize is on, no template is loading, and a GUI application exists to measure fonts.
 * createElement and className map the same four names, with the Background kind spelled
 * "TKImage2".
 */
#include "designer/model/Elements.h"

#include "designer/model/TextMetrics.h"

#include <QGuiApplication>

namespace tessaly {

QString Element::className() const
{
    // A kind value outside the four enumerators falls through to an empty name.
    switch (kind_) {
    case ElementKind::Label: return QStringLiteral("TKLabel");
    case ElementKind::Shape: return QStringLiteral("TKShape");
    case ElementKind::Image: return QStringLiteral("TKImage");
    case ElementKind::Background: return QStringLiteral("TKImage2");
    }
    return QString();
}

void Element::setRect(const QRect &r)
{
    left = r.left();
    top = r.top();
    // QRect's width and height already count both edges, so a rect from (10,10) to (19,19) stores
    // width 10.
    width = r.width();
    height = r.height();
}

TKLabel::TKLabel() : Element(ElementKind::Label)
{
    // With a GUI application, this replaces the 65x65 default box with the measured box of the
    // empty caption and default font.
    adjustBounds();
}

void TKLabel::setCaption(const QString &text)
{
    caption_ = text;
    adjustBounds();
}

void TKLabel::setFont(const CardFont &font)
{
    font_ = font;
    // An explicit font stops the label from inheriting its parent's font.
    parentFont = false;
    adjustBounds();
}

void TKLabel::setWordWrap(bool on)
{
    wordWrap_ = on;
    adjustBounds();
}

void TKLabel::setAutoSize(bool on)
{
    autoSize_ = on;
    adjustBounds();
}

QString TKLabel::layoutText() const
{
    return caption_.isEmpty() ? QStringLiteral(" ") : caption_;
}

void TKLabel::adjustBounds()
{
    // Without a GUI application there are no fonts to measure with (command-line readers).
    if (!autoSize_ || loading_ || !QGuiApplication::instance())
        return;
    // The width is read before it is overwritten, so word-wrapped text is measured against the
    // current box width.
    const QSize s = measureText(caption_, font_, wordWrap_, width, showAccelChar);
    // Keeps the right edge: with left 100, width 80 and a measured width of 50, left becomes 130,
    // and the right edge stays at 180. A centred label keeps its left edge.
    if (alignment == taRightJustify)
        left += width - s.width();
    width = s.width();
    height = s.height();
}

TKShape::TKShape() : Element(ElementKind::Shape) {}

void TKShape::setBrushColor(TColor c)
{
    brushColor = c;
    // Only a clear brush is switched back; hatched styles keep their pattern.
    if (brushStyle == bsClear)
        brushStyle = bsSolid;
}

void TKShape::setPenWidth(int w)
{
    // A negative width becomes 0. A positive width also resets any dashed style to psSolid.
    penWidth = qMax(0, w);
    penStyle = penWidth == 0 ? psClear : psSolid;
}

TKImage::TKImage() : Element(ElementKind::Image)
{
    // Images start as 105x105 instead of the 65x65 default that Element gives.
    width = 105;
    height = 105;
}

TKImage2::TKImage2() : TKImage(ElementKind::Background)
{
    name = QStringLiteral("KItlo1");
    width = 105;
    height = 105;
}

// Each clone uses the protected copy constructor, so the copy also carries the loading flag, the
// anchor and the extra properties.
std::unique_ptr<Element> TKLabel::clone() const { return std::unique_ptr<Element>(new TKLabel(*this)); }
std::unique_ptr<Element> TKShape::clone() const { return std::unique_ptr<Element>(new TKShape(*this)); }
std::unique_ptr<Element> TKImage::clone() const { return std::unique_ptr<Element>(new TKImage(*this)); }
std::unique_ptr<Element> TKImage2::clone() const { return std::unique_ptr<Element>(new TKImage2(*this)); }

std::unique_ptr<Element> createElement(const QString &className)
{
    // Comparison is case-sensitive, so "tklabel" returns null.
    if (className == QLatin1String("TKLabel"))
        return std::make_unique<TKLabel>();
    if (className == QLatin1String("TKShape"))
        return std::make_unique<TKShape>();
    if (className == QLatin1String("TKImage"))
        return std::make_unique<TKImage>();
    if (className == QLatin1String("TKImage2"))
        return std::make_unique<TKImage2>();
    return nullptr;
}

}  // namespace tessaly
