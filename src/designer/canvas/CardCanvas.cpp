#include "designer/canvas/CardCanvas.h"

#include <QPainter>

namespace tessaly {
CardCanvas::CardCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ScrollBox1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(340, 189);
}

void CardCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
}
}  // namespace tessaly
