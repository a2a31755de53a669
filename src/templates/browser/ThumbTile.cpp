/*
 * Draws one thumbnail tile and reports a left click on it as clicked(number); setPicture and
 * setTwoSided store their value and ask for a repaint, which paintEvent draws from.
 */
#include "templates/browser/ThumbTile.h"

#include <QMouseEvent>
#include <QPainter>

namespace tessaly {
ThumbTile::ThumbTile(int number, const QImage &picture, QWidget *parent)
    : QWidget(parent), number_(number), pic_(picture)
{
    setObjectName(QStringLiteral("at%1").arg(number));
    // Each paint covers every pixel, by the fill or the stretched picture, so no background erase
    // is needed.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
}

void ThumbTile::setPicture(const QImage &picture)
{
    pic_ = picture;
    update();
}

void ThumbTile::setTwoSided(bool twoSided, const QString &toolTip)
{
    twoSided_ = twoSided;
    setToolTip(twoSided ? toolTip : QString());
    update();
}

void ThumbTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (pic_.isNull())
        p.fillRect(rect(), QColor(236, 234, 228));
    else
        p.drawImage(rect(), pic_);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (twoSided_) {
        // Two cards, one behind the other, in the lower right corner: readable on any picture.
        const QRect back(width() - 22, height() - 17, 15, 10);
        p.setBrush(QColor(96, 96, 96));
        p.drawRect(back);
        p.setBrush(Qt::white);
        p.drawRect(back.translated(3, 3));
    }
}

void ThumbTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release still inside the tile counts, so a press dragged off and released elsewhere
    // emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(number_);
}
}  // namespace tessaly
