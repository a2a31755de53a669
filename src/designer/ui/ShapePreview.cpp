/*
 * Paints one shape preview: through the renderer_ callback when one is set, otherwise as a plain
 * filled and bordered rectangle, and emits drawn() after every paint.
 */
#include "designer/ui/ShapePreview.h"

#include <QPainter>

namespace tessaly {
ShapePreview::ShapePreview(QWidget *parent) : QWidget(parent) {}

void ShapePreview::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (renderer_) {
        renderer_(p, *this, rect());
    } else {
        QRect box = rect();
        if (kind_ == kSquare) {
            // A square kind is centred: in a 106 by 45 area the side is 45 and the left edge moves
            // (106 - 45) / 2 = 30.
            const int side = qMin(box.width(), box.height());
            box = QRect(box.left() + (box.width() - side) / 2, box.top() + (box.height() - side) / 2, side, side);
        }
        if (!brushClear_) {
            if (gradient_) {
                QLinearGradient g(box.topLeft(), box.bottomLeft());
                g.setColorAt(0, fillDirection_ == kFillDown ? gradientColor_ : brush_);
                g.setColorAt(1, fillDirection_ == kFillDown ? brush_ : gradientColor_);
                p.fillRect(box, g);
            } else {
                p.fillRect(box, brush_);
            }
        }
        if (penWidth_ > 0) {
            p.setPen(QPen(penColor_, penWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.setBrush(Qt::NoBrush);
            const int half = penWidth_ / 2;
            // A border width of 3 gives half 1 and an inset of 1,1,-2,-2, which keeps the stroke
            // inside the box.
            p.drawRect(box.adjusted(half, half, -half - (penWidth_ % 2 ? 1 : 0), -half - (penWidth_ % 2 ? 1 : 0)));
        }
    }
    emit drawn();
}
}  // namespace tessaly
