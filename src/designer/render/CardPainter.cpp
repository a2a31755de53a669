/*
 * Draws card elements onto a QPainter by mapping each element's own box, in card pixels, onto a
 * target rectangle. drawCard clears the card to white, clips to it and passes every visible
 * element in stacking order to drawElement, which dispatches by kind to the label, shape or image
 * routine. renderCard wraps that in an RGB image. Labels and pictures draw through a scaled
 * painter, while shapes work out their geometry in device pixels and reset the transform. Each
 * routine saves and restores the painter around its changes, so the caller's state is left as it
 * was.
 */
#include "designer/render/CardPainter.h"

#include "designer/qrcode/QrCode.h"

#include "designer/model/TextMetrics.h"
#include "designer/render/Gradient.h"
#include "designer/render/ShapeOutline.h"
#include "designer/render/TextFit.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tessaly {
namespace {

constexpr qreal kMiterLimit = 1.5;

// Maps the element's own box (0, 0, width, height) onto the target.
void mapOntoTarget(QPainter &p, const Element &e, const QRectF &target)
{
    p.translate(target.topLeft());
    // The max with 1 guards the division; a box 200 card pixels wide shown in a 600-pixel target
    // scales by 3.
    p.scale(target.width() / std::max(1, e.width), target.height() / std::max(1, e.height));
}

Qt::BrushStyle toQtBrush(TBrushStyle s)
{
    switch (s) {
    case bsSolid: return Qt::SolidPattern;
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    }
    // Reached only for a value outside the listed cases, which then draws as a solid fill.
    return Qt::SolidPattern;
}

Qt::PenStyle toQtPen(TPenStyle s)
{
    switch (s) {
    case psSolid:
    // An inside-frame pen draws as a solid line; where the border lies is settled by
    // shapeDrawingBox from the pen width, not from the style.
    case psInsideFrame: return Qt::SolidLine;
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    }
    return Qt::SolidLine;
}

}  // namespace

void drawLabel(QPainter &p, const TKLabel &label, const QRectF &target, QSize canvas)
{
    // The early return comes before save, so an empty box or target leaves the painter untouched.
    if (label.width <= 0 || label.height <= 0 || target.isEmpty())
        return;
    p.save();
    mapOntoTarget(p, label, target);
    const int w = label.width, h = label.height;
    if (!label.transparent)
        p.fillRect(QRect(0, 0, w, h), toQColor(label.color));

    // The layout wraps at the box width w in card units; the painter's scale alone maps it onto
    // the target.
    const TextLayout layout = TextLayout::make(label.layoutText(), label.font(), label.wordWrap(), w, label.showAccelChar);
    const QSize block = layout.size();
    p.setFont(layout.font);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // Where the text block lies in the box before the offsets.
    auto placeAlong = [](int boxSize, qreal size, int mode /*0 start,1 end,2 middle*/) {
        // For a box of 100 and a block of 40: start gives 0, end 60 and middle 30.
        return mode == 0 ? 0.0 : mode == 1 ? boxSize - size : (boxSize - size) / 2;
    };
    // Any other horizontal alignment counts as centred, and any other vertical one as middle.
    const int hMode = label.alignment == taLeftJustify ? 0 : label.alignment == taRightJustify ? 1 : 2;
    const int vMode = label.verticalAlignment == vaTop ? 0 : label.verticalAlignment == vaBottom ? 1 : 2;
    // A text that shrinks to fit is drawn smaller from its anchor; every line keeps its ink
    // aligned within the widest line's.
    const TextPlacement fit = canvas.isEmpty() || !label.shrinkToFit() ? TextPlacement() : placeText(canvas, label, layout);
    auto lineX = [&](int li) -> qreal {
        if (fit.fit.shrunk)
            return hMode == 0 ? 0.0 : hMode == 1 ? fit.inkWidth - fit.lineInk[li] : (fit.inkWidth - fit.lineInk[li]) / 2;
        // Unrotated text aligns each line in the box width; rotated text aligns within the block,
        // since the block itself is placed by its rotated extent.
        return placeAlong(label.angle % 360 == 0 ? w : block.width(), layout.lines[li].width, hMode);
    };
    if (fit.fit.shrunk) {
        // The offsets are added before the scale, so they stay in card pixels, and the vertical
        // placement uses the block height times the fit scale.
        p.translate(fit.left + label.offsetX, placeAlong(h, block.height() * fit.scale, vMode) + label.offsetY);
        p.scale(fit.scale, fit.scale);
    } else if (label.angle % 360 == 0) {
        p.translate(0, placeAlong(h, block.height(), vMode));
    } else {
        // The rotated extent is placed by the alignments, the text turned about its middle.
        QTransform rot;
        rot.rotate(-label.angle);
        // At 90 degrees a 120 by 20 block needs a 20 by 120 extent, and that bounding box is what
        // the alignments position.
        const QRectF extent = rot.mapRect(QRectF(0, 0, block.width(), block.height()));
        const qreal cx = placeAlong(w, extent.width(), hMode) + extent.width() / 2;
        const qreal cy = placeAlong(h, extent.height(), vMode) + extent.height() / 2;
        // Order matters here. Moves made after the rotate run along the turned axes, so the
        // block's centre lands on cx, cy.
        p.translate(cx, cy);
        p.rotate(-label.angle);
        p.translate(-block.width() / 2.0, -block.height() / 2.0);
    }
    // Applied after any rotation, so for rotated text the offsets move along the turned axes.
    if (!fit.fit.shrunk)
        p.translate(label.offsetX, label.offsetY);

    auto drawAt = [&](int dx, int dy, const QColor &colour) {
        p.setPen(colour);
        for (int li = 0; li < layout.lines.size(); ++li) {
            const TextLayout::Line &line = layout.lines[li];
            const qreal x = lineX(li) + dx;
            // Baselines lie lineHeight apart, the first one an ascent below the block's top.
            const qreal y = li * layout.lineHeight + layout.ascent + dy;
            for (const TextLayout::Run &run : line.runs)
                p.drawText(QPointF(x + run.x, y), run.text);
        }
    };

    if (label.shadowStyle != ssNone && label.shadowSize > 0) {
        const DirectionStep step = directionStep(label.shadowDirection);
        // Limits the number of drawing passes to 1280 however large shadowSize is.
        const int copies = std::min(label.shadowSize, 1280);
        const QColor shadow = toQColor(label.shadowColor);
        // Farthest first, so nearer copies lie on top.
        for (int k = copies - 1; k >= 0; --k) {
            // With shadowDepth 2 and shadowSize 3, copies land 4, then 3, then 2 steps along the
            // direction.
            const int d = label.shadowDepth + k;
            drawAt(d * step.dx, d * step.dy, shadow);
        }
    }
    // The outline is four black copies, each one card pixel off diagonally, under the text itself.
    if (label.outline != 0) {
        const QColor black(0, 0, 0);
        drawAt(1, 1, black);
        drawAt(-1, -1, black);
        drawAt(-1, 1, black);
        drawAt(1, -1, black);
    }
    // The text in its own colour goes last, so it lies above shadow and outline.
    drawAt(0, 0, toQColor(label.font().color));
    p.restore();
}

void drawShape(QPainter &p, const TKShape &shape, const QRectF &target)
{
    if (shape.width <= 0 || shape.height <= 0 || target.isEmpty())
        return;
    // Work in device pixels, so gradients and merged outlines are computed at the resolution
    // they are shown at.
    const QTransform toDevice = p.worldTransform();
    const QRectF deviceTarget = toDevice.mapRect(target);
    // Device pixels per card pixel on each axis, used both to place the box and to scale the pen.
    const qreal sx = deviceTarget.width() / shape.width;
    const qreal sy = deviceTarget.height() / shape.height;
    // A clear pen gives width 0, which skips the border and leaves no room for it in the drawing
    // box; a negative width also counts as 0.
    const int penWidth = shape.penStyle == psClear ? 0 : std::max(0, shape.penWidth);

    const QRectF local = shapeDrawingBox(shape.shape, QRectF(0, 0, shape.width, shape.height), penWidth);
    QRectF box(deviceTarget.left() + local.left() * sx, deviceTarget.top() + local.top() * sy,
               local.width() * sx, local.height() * sy);
    // These shapes are kept square: a 100 by 60 box gives a 60 by 60 square at its centre.
    if (shape.shape == jstSquare || shape.shape == jstRoundSquare || shape.shape == jstCircle) {
        const qreal s = std::min(box.width(), box.height());
        box = QRectF(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    }
    const ShapeOutline outline = shapeOutline(shape.shape, box);

    p.save();
    // The outline is already in device coordinates, so the world transform is dropped for the
    // fills.
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing, true);
    if (shape.gradient) {
        const QRect area = box.toAlignedRect();
        const QImage blend = gradientImage(shape.fillDirection, toQColor(shape.brushColor), toQColor(shape.gradientColor),
                                           area.size());
        QBrush brush(blend);
        // Moving the brush to the aligned rectangle's corner makes the gradient start at the shape
        // rather than at the device origin.
        brush.setTransform(QTransform::fromTranslate(area.left(), area.top()));
        p.fillPath(outline.fill, brush);
    } else if (shape.brushStyle != bsClear) {
        p.fillPath(outline.fill, QBrush(toQColor(shape.brushColor), toQtBrush(shape.brushStyle)));
    }
    if (penWidth > 0) {
        // The border is filled as an outline of its own: proper joins at every width (thin
        // pens would otherwise take the cosmetic path with its half-covered corners).
        QPainterPathStroker stroker;
        // The pen width is scaled by the mean of both axis scales, so a stretched target still
        // gets a single border width.
        stroker.setWidth(penWidth * (sx + sy) / 2);
        stroker.setCapStyle(Qt::SquareCap);
        stroker.setJoinStyle(Qt::SvgMiterJoin);
        // Square corners stay square; sharper points are bevelled so the border keeps inside
        // the element's box.
        stroker.setMiterLimit(kMiterLimit);
        if (shape.penStyle != psSolid && shape.penStyle != psInsideFrame)
            stroker.setDashPattern(toQtPen(shape.penStyle));
        p.fillPath(stroker.createStroke(outline.stroke), toQColor(shape.penColor));
    }
    p.restore();
}

QRect pictureDestRect(QSize picture, QSize box, bool stretch, bool proportional, bool center)
{
    int w = picture.width(), h = picture.height();
    const int cw = box.width(), ch = box.height();
    // A picture is resized when stretch is on, or when it is proportional and larger than the box
    // on either side; a smaller proportional picture keeps its own size.
    if (stretch || (proportional && (w > cw || h > ch))) {
        if (proportional && w > 0 && h > 0) {
            const double aspect = double(w) / h;
            // A wide picture first takes the box width, and a tall or square one the box height,
            // the other side following the ratio. If that overflows, the other side is bound
            // instead. A 400 by 200 picture in a 100 by 100 box becomes 100 by 50.
            if (w > h) {
                w = cw;
                h = int(cw / aspect);
                if (h > ch) {
                    h = ch;
                    w = int(ch * aspect);
                }
            } else {
                h = ch;
                w = int(ch * aspect);
                if (w > cw) {
                    w = cw;
                    h = int(cw / aspect);
                }
            }
        } else {
            // Stretching without proportion, or a picture with a zero side, fills the box exactly.
            w = cw;
            h = ch;
        }
    }
    QRect r(0, 0, w, h);
    // A proportional picture sits in the middle of a box of another ratio, on every output.
    if (center || proportional)
        r.moveTo((cw - w) / 2, (ch - h) / 2);
    return r;
}

// A code is drawn from its modules, so that on every output they keep the device's grid.
static void drawCodeElement(QPainter &p, const TKImage &image, const QRectF &target)
{
    if (image.width <= 0 || image.height <= 0 || target.isEmpty())
        return;
    p.save();
    mapOntoTarget(p, image, target);
    // The symbol stays square, taking the shorter side and centred along the longer one.
    const int side = std::min(image.width, image.height);
    const QRectF box((image.width - side) / 2.0, (image.height - side) / 2.0, side, side);
    drawQrModules(p, image.code->modules, box, toQColor(image.code->settings.dark), toQColor(image.code->settings.light));
    p.restore();
}

void drawImage(QPainter &p, const TKImage &image, const QRectF &target)
{
    // An element holding a code never shows its picture here.
    if (image.code) {
        drawCodeElement(p, image, target);
        return;
    }
    if (image.picture.isNull() || image.width <= 0 || image.height <= 0 || target.isEmpty())
        return;
    const QRect dest = pictureDestRect(image.picture.size(), QSize(image.width, image.height), image.stretch,
                                       image.proportional, image.center);
    p.save();
    mapOntoTarget(p, image, target);
    // The clip keeps a picture that is larger than its box, or placed at a negative corner, inside
    // the element.
    p.setClipRect(QRect(0, 0, image.width, image.height), Qt::IntersectClip);
    image.picture.draw(p, dest);
    p.restore();
}

void drawElement(QPainter &p, const Element &e, const QRectF &target, QSize canvas)
{
    switch (e.kind()) {
    case ElementKind::Label: drawLabel(p, static_cast<const TKLabel &>(e), target, canvas); break;
    case ElementKind::Shape: drawShape(p, static_cast<const TKShape &>(e), target); break;
    case ElementKind::Image:
    // Background elements are pictures too and share the same placement.
    case ElementKind::Background: drawImage(p, static_cast<const TKImage &>(e), target); break;
    }
}

void drawCard(QPainter &p, const Card &card, const QRectF &target)
{
    if (card.width() <= 0 || card.height() <= 0)
        return;
    p.save();
    p.translate(target.topLeft());
    // Card pixels map onto the target; a card 200 wide in a 600-pixel target scales by 3.
    p.scale(target.width() / card.width(), target.height() / card.height());
    p.setClipRect(QRect(0, 0, card.width(), card.height()), Qt::IntersectClip);
    p.fillRect(QRect(0, 0, card.width(), card.height()), Qt::white);
    // Later elements in stacking() cover earlier ones. Each uses its own rect as target and the
    // card size for shrink-to-fit.
    for (const Element *e : card.stacking())
        if (e->visible)
            drawElement(p, *e, e->rect(), card.size());
    p.restore();
}

QImage renderCard(const Card &card, qreal scale)
{
    // Card size times scale, rounded: at scale 3.125 a card 336 pixels wide becomes 1050.
    const QSize size(int(std::lround(card.width() * scale)), int(std::lround(card.height() * scale)));
    // expandedTo keeps the image at least 1 by 1 when the card or scale gives zero, and the white
    // fill covers it even when drawCard returns early.
    QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    drawCard(p, card, QRectF(QPointF(0, 0), QSizeF(size)));
    return img;
}

}  // namespace tessaly
