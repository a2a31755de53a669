#include "printing/ui/SheetPicture.h"
#include "platform/core/MulDiv.h"

#include <QPainter>

namespace tessaly {
namespace {
// A layout file may ask for any number of cards; more than this never fit a sheet picture.
constexpr int kMaxDrawnPerLine = 200;
}

SheetPicture::SheetPicture(QWidget *parent) : QWidget(parent) {}

void SheetPicture::setSheet(const Sheet &sheet)
{
    sheet_ = sheet;
    update();
}

bool SheetPicture::sheetOf(const SheetLayout &raw, Sheet *sheet)
{
    const QSize paper = paperSize(raw);
    if (paper.isEmpty())
        return false;
    *sheet = {paper.width(),  paper.height(),   raw.columns,    raw.rows,      raw.cardWidth,
              raw.cardHeight, raw.leftMargin,   raw.topMargin,  raw.columnGap, raw.rowGap};
    return true;
}

QSize SheetPicture::pictureSize(const Sheet &sheet)
{
    return {std::max(1, mulDiv(sheet.paperWidth, 59, 10000)), std::max(1, mulDiv(sheet.paperHeight, 59, 10000))};
}

void SheetPicture::paintSheet(QPainter &p, const QRect &rect, const Sheet &s)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(rect, Qt::white);
    // Paper edge.
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    if (s.paperWidth <= 0 || s.paperHeight <= 0 || s.cardWidth <= 0 || s.cardHeight <= 0) {
        p.restore();
        return;
    }
    // Cards off the paper are cut at its edge, as the printer would.
    p.setClipRect(rect);

    // Cards, rounded to whole pixels from their edges so neighbours without a gap share a line.
    const double sx = double(rect.width() - 1) / s.paperWidth;
    const double sy = double(rect.height() - 1) / s.paperHeight;
    auto px = [&](qint64 hundredths, double scale, int origin) { return origin + int(std::lround(hundredths * scale)); };
    const qint64 pitchX = qint64(s.cardWidth) + s.columnGap, pitchY = qint64(s.cardHeight) + s.rowGap;
    p.setPen(QColor(92, 112, 140));
    p.setBrush(QColor(222, 232, 246));
    for (int c = 0; c < std::min(s.columns, kMaxDrawnPerLine); ++c) {
        const qint64 x0 = s.left + c * pitchX;
        if (x0 >= s.paperWidth && pitchX > 0)
            break;
        for (int r = 0; r < std::min(s.rows, kMaxDrawnPerLine); ++r) {
            const qint64 y0 = s.top + r * pitchY;
            if (y0 >= s.paperHeight && pitchY > 0)
                break;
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
