/*
 * Draws a contact sheet image: a heading and a grid of captioned cells for every shape kind, then
 * two grids showing every gradient layout, once on rectangles and once on ellipses. Each cell
 * draws a freshly made TKShape through drawShape, so the sheet shows what a card shows. All layout
 * is in unscaled pixels and the painter is scaled once, so the image comes out scale times larger.
 */
#include "designer/render/ShapeSheet.h"

#include "designer/model/CardFont.h"
#include "designer/model/Elements.h"
#include "designer/render/CardPainter.h"

#include <QPainter>

namespace tessaly {
namespace {

constexpr int kColumns = 8;
constexpr int kCellW = 124;
constexpr int kCellH = 104;
constexpr int kShapeW = 96;
constexpr int kShapeH = 68;
constexpr int kHeading = 28;

// Centred below the shape box, which sits 8 pixels under the cell top and is kShapeH high.
void caption(QPainter &p, const QRect &cell, const QString &text)
{
    p.setPen(QColor(40, 40, 40));
    p.drawText(QRect(cell.left(), cell.top() + 8 + kShapeH + 4, cell.width(), 18), Qt::AlignHCenter | Qt::AlignTop, text);
}

void heading(QPainter &p, int y, const QString &text)
{
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(15);
    p.save();
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(10, y, kColumns * kCellW, kHeading), Qt::AlignLeft | Qt::AlignVCenter, text);
    p.restore();
}

// Cells needed divided into rows of kColumns, rounding up: 17 cells make 3 rows.
int rowsFor(int n) { return (n + kColumns - 1) / kColumns; }

}  // namespace

QImage renderShapeSheet(qreal scale)
{
    // Card fonts are made available before any text is measured or drawn.
    ensureCardFonts();
    const int shapeRows = rowsFor(kShapeTypeCount);
    const int gradRows = rowsFor(kFillDirectionCount);
    // Three headings, the shape rows, two gradient sections of gradRows each, and a 10-pixel
    // bottom margin.
    const int height = 3 * kHeading + (shapeRows + 2 * gradRows) * kCellH + 10;
    const int width = kColumns * kCellW + 10;
    QImage img(int(width * scale), int(height * scale), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(scale, scale);
    QFont small(QStringLiteral("Tahoma"));
    small.setPixelSize(11);
    p.setFont(small);

    // Cell i of a section starting at top: columns run left to right and wrap every kColumns
    // cells, after a 5-pixel left margin.
    auto cellAt = [](int top, int i) {
        return QRect(5 + (i % kColumns) * kCellW, top + (i / kColumns) * kCellH, kCellW, kCellH);
    };
    auto shapeBox = [](const QRect &cell) {
        return QRect(cell.left() + (cell.width() - kShapeW) / 2, cell.top() + 8, kShapeW, kShapeH);
    };

    int y = 0;
    heading(p, y, QStringLiteral("Shape kinds"));
    y += kHeading;
    for (int i = 0; i < kShapeTypeCount; ++i) {
        const QRect cell = cellAt(y, i);
        TKShape s;
        s.shape = TjvShapeType(i);
        s.setRect(shapeBox(cell));
        s.setBrushColor(rgbColor(90, 150, 220));
        s.setPenWidth(2);
        s.penColor = rgbColor(20, 40, 90);
        drawShape(p, s, s.rect());
        caption(p, cell, enumName(s.shape));
    }
    y += shapeRows * kCellH;

    // Two passes with the same colours, so each layout can be compared on both outlines.
    for (const bool ellipse : {false, true}) {
        heading(p, y, ellipse ? QStringLiteral("Gradient layouts on an ellipse") : QStringLiteral("Gradient layouts on a rectangle"));
        y += kHeading;
        for (int i = 0; i < kFillDirectionCount; ++i) {
            const QRect cell = cellAt(y, i);
            TKShape s;
            s.shape = ellipse ? jstEllipse : jstRectangle;
            s.setRect(shapeBox(cell));
            s.gradient = true;
            s.fillDirection = TjvFillDirection(i);
            s.setBrushColor(rgbColor(230, 40, 30));
            s.gradientColor = rgbColor(255, 235, 60);
            s.setPenWidth(1);
            drawShape(p, s, s.rect());
            caption(p, cell, enumName(s.fillDirection));
        }
        y += gradRows * kCellH;
    }
    return img;
}

}  // namespace tessaly
