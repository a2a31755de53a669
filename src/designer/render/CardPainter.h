#pragma once
#include "designer/model/Card.h"

#include <QRectF>
#include <QSize>

class QPainter;

namespace tessaly {

// Drawing of card elements onto any QPainter. Each routine draws the element as it looks on
// the card at 96 dpi, mapped onto the target rectangle (the element's box on the card, or a
// scaled box on a thumbnail, print page or 300-dpi export): the painter is scaled, nothing is
// measured again, so text looks the same on paper as on screen.
// With the size of the card it lies on, a text that shrinks to fit is drawn at its fitted size
// (see TextFit); without it, at its own size.
void drawLabel(QPainter &painter, const TKLabel &label, const QRectF &target, QSize canvas = QSize());
void drawShape(QPainter &painter, const TKShape &shape, const QRectF &target);
// Honours Stretch, Proportional (the picture's own ratio, centred in the box) and Center; the
// picture's transparency is kept.
void drawImage(QPainter &painter, const TKImage &image, const QRectF &target);
void drawElement(QPainter &painter, const Element &element, const QRectF &target, QSize canvas = QSize());

// The whole card: white, then the visible elements bottom to top, mapped onto the target.
void drawCard(QPainter &painter, const Card &card, const QRectF &target);
// The card at the given scale (1 = screen pixels) as an image.
QImage renderCard(const Card &card, qreal scale = 1.0);

// Where a picture of the given own size lands in a box, the way picture elements place it on
// the canvas and on every page.
QRect pictureDestRect(QSize picture, QSize box, bool stretch, bool proportional, bool center);

}  // namespace tessaly
