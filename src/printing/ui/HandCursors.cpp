#include "printing/ui/HandCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tessaly {
namespace {
// A hand seen from the back, 32 x 32: a palm with four fingers above it and a thumb on the
// left; closed, the fingers are folded down to knuckles.
QPixmap drawHand(bool closed)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(8.5, 14.5, 16, 12), 4, 4);  // palm
    const qreal fingerTop = closed ? 11.5 : 5.5;
    const qreal fingerX[] = {8.5, 12.5, 16.5, 20.5};
    const qreal fingerLift[] = {2, 0, 0.5, 2.5};
    for (int i = 0; i < 4; ++i)
        hand.addRoundedRect(QRectF(fingerX[i], fingerTop + (closed ? 0 : fingerLift[i]), 4, 10), 2, 2);
    if (closed)
        hand.addRoundedRect(QRectF(5.5, 15.5, 6, 4), 2, 2);  // thumb folded across
    else
        hand.addRoundedRect(QRectF(3.5, 14.5, 7, 4), 2, 2);  // thumb out to the side
    hand.setFillRule(Qt::WindingFill);
    const QPainterPath outline = hand.simplified();
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(outline);
    // The gaps between the fingers.
    p.setPen(QPen(Qt::black, 1));
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(fingerX[i], fingerTop + (closed ? 2 : 4)), QPointF(fingerX[i], closed ? 16 : 15));
    return pm;
}
}  // namespace

const QCursor &handCursor()
{
    static const QCursor cursor(drawHand(false), 16, 16);
    return cursor;
}

const QCursor &grabCursor()
{
    static const QCursor cursor(drawHand(true), 16, 16);
    return cursor;
}
}  // namespace tessaly
