#include "printing/ui/SheetPicture.h"

#include <QPainter>

namespace tessaly {
SheetPicture::SheetPicture(const Sheet &sheet, QWidget *parent) : QWidget(parent), sheet_(sheet) {}

void SheetPicture::paintSheet(QPainter &p, const QRect &rect, const Sheet &s)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(rect, Qt::white);
    // Paper edge.
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect.adjusted(0, 0, -1, -1));

    // Cards, rounded to whole pixels from their edges so neighbours without a gap share a line.
    const double sx = double(rect.width() - 1) / s.paperWidth;
    const double sy = double(rect.height() - 1) / s.paperHeight;
    auto px = [&](int mm, double scale, int origin) { return origin + int(mm * scale + 0.5); };
    p.setPen(QColor(92, 112, 140));
    p.setBrush(QColor(222, 232, 246));
    for (int c = 0; c < s.columns; ++c) {
        const int x0 = s.left + c * (s.cardWidth + s.columnGap);
        for (int r = 0; r < s.rows; ++r) {
            const int y0 = s.top + r * (s.cardHeight + s.rowGap);
            const int l = px(x0, sx, rect.left()), t = px(y0, sy, rect.top());
            const int rr = px(x0 + s.cardWidth, sx, rect.left()), b = px(y0 + s.cardHeight, sy, rect.top());
            p.drawRect(l, t, rr - l, b - t);
            // A few grey strokes hint at the card's print.
            p.save();
            p.setPen(QColor(150, 160, 176));
            const int w = rr - l, h = b - t;
            if (w > 16 && h > 12) {
                p.drawLine(l + 4, t + h / 3, l + w / 2, t + h / 3);
                p.drawLine(l + 4, t + h / 3 + 3, l + w / 3, t + h / 3 + 3);
                p.drawLine(l + w / 2, b - 5, rr - 4, b - 5);
            }
            p.restore();
        }
    }
    p.restore();
}

void SheetPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintSheet(p, rect(), sheet_);
}
}  // namespace tessaly
