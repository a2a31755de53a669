/*
 * Works out how a label's text lies on its card: the ink width of each line, whether a
 * shrink-to-fit text must be drawn smaller, and whether the drawn text crosses the card's edge.
 * placeText does the work from an already built TextLayout; fitText builds the layout from the
 * label and keeps only the fit.
 */
#include "designer/render/TextFit.h"

#include "platform/core/Units.h"

#include <QFontMetricsF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace tessaly {
namespace {

// Trailing blanks leave no ink: a text is measured without them, so that the page's one
// trailing space fits a text exactly as the canvas does.
double inkWidthOf(const TextLayout::Line &line, const QFontMetricsF &fm)
{
    // Only the last run is trimmed. A line whose only run is all blanks gives 0; otherwise the
    // trailing blanks' advance in the layout font is subtracted, never going below zero.
    if (line.runs.isEmpty())
        return 0;
    const QString &last = line.runs.last().text;
    qsizetype end = last.size();
    while (end > 0 && last[end - 1].isSpace())
        --end;
    if (end == last.size())
        return line.width;
    if (end == 0 && line.runs.size() == 1)
        return 0;
    return std::max(0.0, line.width - fm.horizontalAdvance(last.mid(end)));
}

// The span a shrinking text is laid out against: the box its bound field was laid out from
// while the element has not been placed anew, otherwise its box.
void anchorSpan(const TKLabel &label, double *left, double *width)
{
    const TKLabel::Anchor &a = label.anchor;
    // The recorded anchor counts only while the label's rectangle and alignment are still those it
    // was recorded with.
    if (a.set && a.laid == label.rect() && a.alignment == label.alignment) {
        *left = a.left;
        *width = a.width;
    } else {
        *left = label.left;
        *width = label.width;
    }
}

double placeAlong(double box, double size, TAlignment a)
{
    return a == taLeftJustify ? 0.0 : a == taRightJustify ? box - size : (box - size) / 2;
}

}  // namespace

double safeMarginPx() { return 3.0 * units::S / 25.4; }

TextPlacement placeText(QSize canvas, const TKLabel &label, const TextLayout &layout)
{
    TextPlacement out;
    const QFontMetricsF fm(layout.font);
    for (const TextLayout::Line &line : layout.lines) {
        out.lineInk.append(inkWidthOf(line, fm));
        out.inkWidth = std::max(out.inkWidth, out.lineInk.last());
    }
    const double nominal = label.font().size();
    out.fit.pointSize = nominal;
    const QSize block = layout.size();
    const bool upright = label.angle % 360 == 0;

    // Rotated texts, a zero nominal size and an empty canvas skip shrinking and go to the edge
    // check below.
    if (label.shrinkToFit() && upright && nominal > 0 && !canvas.isEmpty()) {
        double aLeft = 0, aWidth = 0;
        anchorSpan(label, &aLeft, &aWidth);
        const double safe = safeMarginPx();
        const double lo = safe, hi = canvas.width() - safe;
        double room = 0;
        // Room is how wide the ink may be from its anchored edge to the safe margin; for centred
        // text twice the distance to the nearer margin, e.g. margins 20 and 580 with centre 500
        // give 160. An alignment outside these cases leaves room 0.
        switch (label.alignment) {
        case taLeftJustify: room = hi - aLeft; break;
        case taRightJustify: room = aLeft + aWidth - lo; break;
        case taCenter: {
            const double c = aLeft + aWidth / 2;
            room = 2 * std::min(c - lo, hi - c);
            break;
        }
        }
        room = std::max(0.0, room);
        const double minimum = label.shrinkMinPoints();
        // Ink width is taken to scale linearly with point size.
        const auto widthAt = [&](double pt) { return out.inkWidth * pt / nominal; };
        if (widthAt(nominal) > room + 1e-9 && nominal > minimum) {
            double size = nominal;
            // Steps down by kShrinkStepPt until the ink fits, never below the minimum: ink 200 at
            // 10 pt in a room of 160 stops at 8 pt, scale 0.8.
            while (size > minimum) {
                size = std::max(minimum, size - kShrinkStepPt);
                if (widthAt(size) <= room + 1e-9)
                    break;
            }
            out.fit.pointSize = size;
            out.fit.shrunk = true;
            out.scale = size / nominal;
        }
        // Cut if even the final size is too wide; 1e-9 absorbs rounding in the comparison.
        out.fit.cut = widthAt(out.fit.pointSize) > room + 1e-9;
        if (out.fit.shrunk) {
            const double ink = out.inkWidth * out.scale;
            const double start = label.alignment == taLeftJustify    ? aLeft
                                 : label.alignment == taRightJustify ? aLeft + aWidth - ink
                                                                     : aLeft + aWidth / 2 - ink / 2;
            // Stored relative to the label's own left, keeping the anchored edge or centre where
            // it was at full size.
            out.left = start - label.left;
        }
        // The shrink path returns here, so its cut means too wide for the room rather than
        // crossing the card.
        return out;
    }

    // Where the drawing lies on the card, as the card drawing places it.
    const TVerticalAlignment va = label.verticalAlignment;
    // One vertical start for the whole block; lines without ink are left out of the union below,
    // so blank lines cannot cause a cut.
    const double top = va == vaTop ? 0.0 : va == vaBottom ? label.height - block.height() : (label.height - block.height()) / 2.0;
    QRectF ink;
    if (upright) {
        for (int i = 0; i < layout.lines.size(); ++i) {
            const double x = placeAlong(label.width, layout.lines[i].width, label.alignment);
            const QRectF line(x, top + i * layout.lineHeight, out.lineInk[i], layout.lineHeight);
            if (out.lineInk[i] > 0)
                ink = ink.isNull() ? line : ink.united(line);
        }
    } else {
        QTransform rot;
        rot.rotate(-label.angle);
        // A rotated text is checked by the bounding box of its whole rotated block, not by its
        // ink.
        const QRectF extent = rot.mapRect(QRectF(0, 0, block.width(), block.height()));
        const double vTop = va == vaTop ? 0.0 : va == vaBottom ? label.height - extent.height()
                                                                : (label.height - extent.height()) / 2.0;
        ink = QRectF(placeAlong(label.width, extent.width(), label.alignment), vTop, extent.width(), extent.height());
    }
    if (!ink.isNull()) {
        // Moves the rectangle from label coordinates to card coordinates, including the label's
        // drawing offset.
        ink.translate(label.left + label.offsetX, label.top + label.offsetY);
        // Half a pixel of anti-aliasing is not a cut.
        const QRectF card = QRectF(QPointF(0, 0), QSizeF(canvas)).adjusted(-0.5, -0.5, 0.5, 0.5);
        out.fit.cut = !canvas.isEmpty() && !card.contains(ink);
    }
    return out;
}

TextFit fitText(const Card &card, const TKLabel &label)
{
    const TextLayout layout =
        TextLayout::make(label.layoutText(), label.font(), label.wordWrap(), label.width, label.showAccelChar);
    return placeText(card.size(), label, layout).fit;
}

}  // namespace tessaly
