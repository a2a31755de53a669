#include "platform/widgets/Panel.h"

#include <QPainter>

namespace tessaly {
Panel::Panel(QWidget *parent) : QFrame(parent)
{
    setAutoFillBackground(true);
    // Lets a skin's style sheet paint the panel's background.
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::ClickFocus);
}

void Panel::setCaption(const QString &caption)
{
    caption_ = caption;
    update();
}

void Panel::paintEvent(QPaintEvent *event)
{
    // A style sheet that gives the panel a border draws the whole frame itself.
    if (frameShape() != QFrame::NoFrame) {
        QFrame::paintEvent(event);
    } else {
        QPainter p(this);
        const QRect r = rect().adjusted(0, 0, -1, -1);
        const QColor light = palette().color(QPalette::Light);
        const QColor dark = palette().color(QPalette::Dark);
        p.setPen(raised_ ? light : dark);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(raised_ ? dark : light);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    if (!caption_.isEmpty()) {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(rect(), Qt::AlignCenter, caption_);
    }
}
}  // namespace tessaly
