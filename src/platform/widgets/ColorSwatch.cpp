/*
 * Paints a colour sample framed by a border and turns each mouse press into the pressed signal
 * with its button. Each setter stores its value and calls update().
 */
#include "platform/widgets/ColorSwatch.h"

#include <QMouseEvent>
#include <QPainter>

namespace tessaly {
ColorSwatch::ColorSwatch(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ColorSwatch::setColor(const QColor &color)
{
    color_ = color;
    update();
}

void ColorSwatch::setBorder(const QColor &color, int width)
{
    borderColor_ = color;
    // A negative width becomes 0, so the inner fill never spreads beyond the widget.
    borderWidth_ = qMax(0, width);
    update();
}

void ColorSwatch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), borderColor_);
    p.fillRect(rect().adjusted(borderWidth_, borderWidth_, -borderWidth_, -borderWidth_), color_);
}

void ColorSwatch::mousePressEvent(QMouseEvent *event)
{
    emit pressed(event->button());
}
}  // namespace tessaly
