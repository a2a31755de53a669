/*
 * Turns each shape kind into a fill path and a stroke path inside a drawing box. Figures are
 * described in unit coordinates, and a Builder maps every unit point through an orientation
 * function and then onto the box, so one drawing serves the rotated and mirrored kinds. The
 * helpers single, parts and merged decide whether fill and stroke coincide, overlap under a
 * winding rule, or become one united border. shapeOutline computes the plain kinds directly in the
 * box and builds every other kind once in a 1024-unit square, then rescales the stored paths for
 * each box.
 */
#include "designer/render/ShapeOutline.h"

#include <QPolygonF>
#include <QTransform>

#include <functional>
#include <initializer_list>
#include <mutex>

namespace tessaly {
namespace {

using Pts = std::initializer_list<QPointF>;
using Map = std::function<QPointF(QPointF)>;

// Orientations of a figure drawn once in unit coordinates (x right, y down, 0..1).
QPointF same(QPointF p) { return p; }
// Each map sends the unit square onto itself; rightToUp and rightToDown turn a figure drawn
// pointing right so that it points up or down, e.g. rightToUp sends the tip (1, 0.5) to (0.5, 0).
QPointF mirrorX(QPointF p) { return {1 - p.x(), p.y()}; }
QPointF mirrorY(QPointF p) { return {p.x(), 1 - p.y()}; }
QPointF mirrorXY(QPointF p) { return {1 - p.x(), 1 - p.y()}; }
QPointF transpose(QPointF p) { return {p.y(), p.x()}; }
QPointF rightToUp(QPointF p) { return {p.y(), 1 - p.x()}; }
QPointF rightToDown(QPointF p) { return {1 - p.y(), p.x()}; }

// Maps unit-square figures onto a box; every path helper goes through at(), so the orientation
// applies to all points alike.
class Builder {
public:
    Builder(const QRectF &box, Map orient = same) : box_(box), orient_(std::move(orient)) {}

    QPointF at(QPointF unit) const
    {
        // Orientation first, then scaling: the map works inside the unit square, so a flip such as
        // mirrorX stays inside the box. For box (10, 20, 100, 50), unit (0.5, 1) gives (60, 70).
        const QPointF p = orient_(unit);
        return {box_.left() + p.x() * box_.width(), box_.top() + p.y() * box_.height()};
    }
    // normalized() because an orientation can swap corners: under mirrorX the first corner lands
    // to the right of the second.
    QRectF rect(qreal x, qreal y, qreal w, qreal h) const { return QRectF(at({x, y}), at({x + w, y + h})).normalized(); }

    QPainterPath polygon(Pts pts) const
    {
        QPolygonF poly;
        for (const QPointF &p : pts)
            poly << at(p);
        QPainterPath path;
        path.addPolygon(poly);
        path.closeSubpath();
        return path;
    }
    // Same as the initializer-list overload, for point lists built at run time such as matta's
    // fringe.
    QPainterPath polygon(const QList<QPointF> &pts) const
    {
        QPolygonF poly;
        for (const QPointF &p : pts)
            poly << at(p);
        QPainterPath path;
        path.addPolygon(poly);
        path.closeSubpath();
        return path;
    }
    QPainterPath ellipse(qreal x, qreal y, qreal w, qreal h) const
    {
        QPainterPath path;
        path.addEllipse(rect(x, y, w, h));
        return path;
    }
    QPainterPath line(QPointF a, QPointF b) const
    {
        QPainterPath path;
        path.moveTo(at(a));
        path.lineTo(at(b));
        return path;
    }

private:
    QRectF box_;
    Map orient_;
};

// Fill and stroke are the same path, so the pen draws exactly the border of the filled region.
ShapeOutline single(const QPainterPath &p)
{
    return {p, p};
}

// Several overlapping parts: filled as one region, the pen draws every part's own outline.
ShapeOutline parts(std::initializer_list<QPainterPath> list, const QPainterPath &extraLines = QPainterPath())
{
    ShapeOutline o;
    // Winding fill instead of Qt's default odd-even, under which the overlap of two parts would be
    // left unfilled.
    o.fill.setFillRule(Qt::WindingFill);
    for (const QPainterPath &p : list) {
        o.fill.addPath(p);
        o.stroke.addPath(p);
    }
    // Extra lines go only into the stroke: they are drawn but do not change the filled region, and
    // the default empty path adds nothing.
    o.stroke.addPath(extraLines);
    return o;
}

// Overlapping parts that read as one figure: only the outer border is drawn.
ShapeOutline merged(std::initializer_list<QPainterPath> list)
{
    // The first part seeds the union and the rest are united in turn; simplified() then drops the
    // inner edges, so only the outer border remains in both fill and stroke.
    QPainterPath u;
    for (const QPainterPath &p : list)
        u = u.isEmpty() ? p : u.united(p);
    return single(u.simplified());
}

// Drawn pointing right with its apex at (1, 0.5); the map turns or mirrors it.
ShapeOutline triangle(const QRectF &b, Map m) { return single(Builder(b, m).polygon({{1, 0.5}, {0, 0}, {0, 1}})); }

ShapeOutline arrow(const QRectF &b, Map m)
{
    // A shaft 0.4 of the height thick from x 0 to 0.55, then a head widening to the full height
    // and ending at the tip (1, 0.5).
    return single(Builder(b, m).polygon({{0, 0.3}, {0.55, 0.3}, {0.55, 0}, {1, 0.5}, {0.55, 1}, {0.55, 0.7}, {0, 0.7}}));
}

ShapeOutline uBar(const QRectF &b, Map m)
{
    // Bars a third of the box thick: two uprights joined by a base along the bottom, leaving a
    // notch from t to 1 - t wide and 1 - t deep, open at the top in unit space.
    const qreal t = 1.0 / 3;
    return single(Builder(b, m).polygon({{0, 0}, {t, 0}, {t, 1 - t}, {1 - t, 1 - t}, {1 - t, 0}, {1, 0}, {1, 1}, {0, 1}}));
}

ShapeOutline chair(const QRectF &b, Map m)
{
    // A back along the left edge, a seat from y 0.5 to 0.6875 reaching to the right edge, and a
    // front leg from x 0.8125 down to the bottom.
    return single(Builder(b, m).polygon({{0, 0}, {0.25, 0}, {0.25, 0.5}, {1, 0.5}, {1, 1}, {0.8125, 1},
                                         {0.8125, 0.6875}, {0.25, 0.6875}, {0.25, 1}, {0, 1}}));
}

ShapeOutline lBar(const QRectF &b, Map m)
{
    const qreal t = 1.0 / 3;
    // An upright a third wide on the left and a foot a third high along the bottom; the mirror
    // maps move the corner to the right or to the top.
    return single(Builder(b, m).polygon({{0, 0}, {t, 0}, {t, 1 - t}, {1, 1 - t}, {1, 1}, {0, 1}}));
}

// The round side of a half ellipse: start angle and the ellipse's rectangle in unit space.
ShapeOutline bowl(const QRectF &b, QRectF ellipseUnit, qreal startAngle)
{
    // Uses the map-free Builder: each case picks its half by moving the ellipse rectangle and the
    // start angle instead. For jstBowlLeft the ellipse is twice the box width, the 180-degree arc
    // from 90 through 180 to 270 degrees is its left half, and the chord closing it lies on the
    // box's right edge.
    const Builder k(b);
    const QRectF e = k.rect(ellipseUnit.x(), ellipseUnit.y(), ellipseUnit.width(), ellipseUnit.height());
    QPainterPath p;
    p.arcMoveTo(e, startAngle);
    p.arcTo(e, startAngle, 180);
    p.closeSubpath();
    return single(p);
}

ShapeOutline cube(const QRectF &b, Map m)
{
    // d is the depth offset: the front face is the square from (0, d) to (1 - d, 1), the second
    // part holds the top and side faces around it, and the extra line marks the edge where those
    // two faces meet.
    const qreal d = 0.25;
    const Builder k(b, m);
    return parts({k.polygon({{0, d}, {1 - d, d}, {1 - d, 1}, {0, 1}}),
                  k.polygon({{0, d}, {d, 0}, {1, 0}, {1, 1 - d}, {1 - d, 1}, {1 - d, d}})},
                 k.line({1 - d, d}, {1, 0}));
}

ShapeOutline roofSide(const QRectF &b, Map m)
{
    const Builder k(b, m);
    // A slanted front face and a triangle at the right end, kept as two parts so their shared edge
    // is drawn.
    return parts({k.polygon({{0, 1}, {0.25, 0}, {0.75, 0}, {0.5, 1}}), k.polygon({{0.5, 1}, {0.75, 0}, {1, 1}})});
}

ShapeOutline roofEnd(const QRectF &b, Map m)
{
    const Builder k(b, m);
    // A triangular gable and a sloping roof face leaning on it, sharing the edge from (0.35, 0.35)
    // to (0.7, 1).
    return parts({k.polygon({{0, 1}, {0.35, 0.35}, {0.7, 1}}), k.polygon({{0.35, 0.35}, {0.65, 0}, {1, 0.65}, {0.7, 1}})});
}

ShapeOutline cloud(const QRectF &b, Map m)
{
    const Builder k(b, m);
    // Puffs as unit rectangles; the mirror map flips the whole cloud.
    auto puff = [&](qreal x, qreal y, qreal w, qreal h) {
        const QRectF r = QRectF(k.at({x, y}), k.at({x + w, y + h})).normalized();
        QPainterPath p;
        p.addEllipse(r);
        return p;
    };
    // Five overlapping ellipses merged into one border; jstCloudRight uses them as given and
    // jstCloudLeft through mirrorX.
    return merged({puff(0.0, 0.40, 0.34, 0.46), puff(0.14, 0.16, 0.40, 0.56), puff(0.38, 0.0, 0.42, 0.62),
                   puff(0.64, 0.26, 0.36, 0.50), puff(0.18, 0.46, 0.66, 0.54)});
}

ShapeOutline pistache(const QRectF &b, Map m)
{
    const Builder k(b, m);
    // The full-box ellipse united with the lower-half rectangle: one round end and square corners
    // at the other, turned to the wanted side by the map.
    const QRectF full(k.at({0, 0}), k.at({1, 1}));
    QPainterPath e;
    e.addEllipse(full.normalized());
    return merged({e, k.polygon({{0, 0.5}, {1, 0.5}, {1, 1}, {0, 1}})});
}

ShapeOutline matta(const QRectF &b)
{
    // A mat with a zigzag fringe along both short sides.
    QList<QPointF> pts;
    const qreal in = 0.125;
    // The right edge runs down in sixteenths with x alternating between 0.875 on even steps and 1
    // on odd ones; the left edge comes back up the same way at 0.125 and 0, giving 17 points per
    // side and eight teeth on each.
    for (int i = 0; i <= 16; ++i)
        pts << QPointF(i % 2 ? 1.0 : 1 - in, i / 16.0);
    for (int i = 16; i >= 0; --i)
        pts << QPointF(i % 2 ? 0.0 : in, i / 16.0);
    return single(Builder(b).polygon(pts));
}

ShapeOutline waggle(const QRectF &b)
{
    const Builder k(b);
    // The top edge is an S curve from (0, 0.18) to (1, 0.18); the bottom repeats it reflected
    // through the centre, from (1, 0.82) back to (0, 0.82), so the figure looks the same turned
    // half round.
    QPainterPath p;
    p.moveTo(k.at({0, 0.18}));
    p.cubicTo(k.at({0.33, -0.14}), k.at({0.67, 0.50}), k.at({1, 0.18}));
    p.lineTo(k.at({1, 0.82}));
    p.cubicTo(k.at({0.67, 1.14}), k.at({0.33, 0.50}), k.at({0, 0.82}));
    p.closeSubpath();
    return single(p);
}

}  // namespace

// Insets by half the pen on each side, since a stroke is centred on its path, and clamps a box too
// small for the pen to zero width or height. For a 100 x 60 box and pen 4 this gives 96 x 56, and
// for a square kind the centred 56 x 56 square.
QRectF shapeDrawingBox(TjvShapeType kind, const QRectF &elementBox, int penWidth)
{
    const qreal inset = penWidth > 0 ? penWidth / 2.0 : 0;
    QRectF r = elementBox.adjusted(inset, inset, -inset, -inset);
    if (r.width() < 0)
        r.setWidth(0);
    if (r.height() < 0)
        r.setHeight(0);
    if (kind == jstSquare || kind == jstRoundSquare || kind == jstCircle) {
        const qreal s = qMin(r.width(), r.height());
        r = QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
    }
    return r;
}

namespace {

// Builds the outline directly in box b; shapeOutline calls it either with the real box or with its
// 1024-unit square.
ShapeOutline computeOutline(TjvShapeType kind, const QRectF &b)
{
    const Builder k(b);
    // A value that matches no case falls out of the switch to the plain rectangle at the end.
    switch (kind) {
    case jstRectangle:
    case jstSquare: {
        QPainterPath p;
        p.addRect(b);
        return single(p);
    }
    case jstRoundRect:
    case jstRoundSquare: {
        // The corner ellipse is a quarter of the smaller side across.
        const qreal r = qMin(b.width(), b.height()) / 8;
        QPainterPath p;
        p.addRoundedRect(b, r, r);
        return single(p);
    }
    case jstEllipse:
    case jstCircle: {
        QPainterPath p;
        p.addEllipse(b);
        return single(p);
    }
    case jstValve:
        // Two triangles meeting tip to tip at the centre, drawn as two parts.
        return parts({k.polygon({{0, 0}, {0.5, 0.5}, {0, 1}}), k.polygon({{1, 0}, {1, 1}, {0.5, 0.5}})});
    case jstValveUp:
        return parts({k.polygon({{0, 0}, {1, 0}, {0.5, 0.5}}), k.polygon({{0.5, 0.5}, {1, 1}, {0, 1}})});
    case jstHouse:
        return single(k.polygon({{0.5, 0}, {1, 0.45}, {0.875, 0.45}, {0.875, 1}, {0.125, 1}, {0.125, 0.45}, {0, 0.45}}));
    case jstTriangleRight: return triangle(b, same);
    case jstTriangleUp: return triangle(b, rightToUp);
    case jstTriangleLeft: return triangle(b, mirrorX);
    case jstTriangleDown: return triangle(b, rightToDown);
    case jstArrowRight: return arrow(b, same);
    case jstArrowUp: return arrow(b, rightToUp);
    case jstArrowLeft: return arrow(b, mirrorX);
    case jstArrowDown: return arrow(b, rightToDown);
    case jstDiamond: return single(k.polygon({{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}}));
    case jstOctagon: {
        const qreal c = 0.29;
        return single(k.polygon({{c, 0}, {1 - c, 0}, {1, c}, {1, 1 - c}, {1 - c, 1}, {c, 1}, {0, 1 - c}, {0, c}}));
    }
    case jstHexagon: return single(k.polygon({{0.5, 0}, {1, 0.25}, {1, 0.75}, {0.5, 1}, {0, 0.75}, {0, 0.25}}));
    case jstHexagonFlat: return single(k.polygon({{0.25, 0}, {0.75, 0}, {1, 0.5}, {0.75, 1}, {0.25, 1}, {0, 0.5}}));
    case jstUBarUp: return uBar(b, same);
    case jstUBarLeft: return uBar(b, transpose);
    case jstUBarDown: return uBar(b, mirrorY);
    // The notch that opens at the top in unit space comes to open on the right.
    case jstUBarRight: return uBar(b, [](QPointF p) { return QPointF(1 - p.y(), p.x()); });
    case jstChairLeft: return chair(b, same);
    case jstChairRight: return chair(b, mirrorX);
    case jstBowlLeft: return bowl(b, QRectF(0, 0, 2, 1), 90);
    case jstBowlRight: return bowl(b, QRectF(-1, 0, 2, 1), -90);
    case jstBowlDown: return bowl(b, QRectF(0, -1, 1, 2), 180);
    case jstBowlUp: return bowl(b, QRectF(0, 0, 1, 2), 0);
    case jstIBar:
        return single(k.polygon({{0, 0}, {1, 0}, {1, 0.2}, {0.65, 0.2}, {0.65, 0.8}, {1, 0.8}, {1, 1}, {0, 1},
                                 {0, 0.8}, {0.35, 0.8}, {0.35, 0.2}, {0, 0.2}}));
    case jstHBar:
        return single(k.polygon({{0, 0}, {0.3, 0}, {0.3, 0.4}, {0.7, 0.4}, {0.7, 0}, {1, 0}, {1, 1}, {0.7, 1},
                                 {0.7, 0.6}, {0.3, 0.6}, {0.3, 1}, {0, 1}}));
    case jst4Point:
        return single(k.polygon({{0.5, 0}, {0.6, 0.4}, {1, 0.5}, {0.6, 0.6}, {0.5, 1}, {0.4, 0.6}, {0, 0.5}, {0.4, 0.4}}));
    case jstWaggle: return waggle(b);
    case jstCloudLeft: return cloud(b, mirrorX);
    case jstCloudRight: return cloud(b, same);
    // Two ellipses, each 0.62 of the width, overlapping by 0.24, filled as one region with both
    // rings drawn.
    case jstDoubleOval: return parts({k.ellipse(0, 0, 0.62, 1), k.ellipse(0.38, 0, 0.62, 1)});
    case jstDoubleOvalV: return parts({k.ellipse(0, 0, 1, 0.62), k.ellipse(0, 0.38, 1, 0.62)});
    case jstLBarUpLeft: return lBar(b, mirrorY);
    case jstLBarUpRight: return lBar(b, mirrorXY);
    case jstLBarLeft: return lBar(b, same);
    case jstLBarRight: return lBar(b, mirrorX);
    case jstCubeUpRight: return cube(b, same);
    case jstCubeUpLeft: return cube(b, mirrorX);
    case jstCubeDownRight: return cube(b, mirrorY);
    case jstCubeDownLeft: return cube(b, mirrorXY);
    case jstCubeHalf:
        return parts({k.polygon({{0, 0.25}, {1, 0.25}, {1, 1}, {0, 1}}), k.polygon({{0, 0.25}, {0.2, 0}, {0.8, 0}, {1, 0.25}})});
    case jstRoofRight: return roofSide(b, same);
    case jstRoofLeft: return roofSide(b, mirrorX);
    case jstRoofFront: return roofEnd(b, same);
    case jstRoofBack: return roofEnd(b, mirrorX);
    case jstPyramid: {
        // The pen also draws the ridge from the apex to the front corner, inside the filled
        // region.
        ShapeOutline o = single(k.polygon({{0.45, 0}, {1, 0.8}, {0.6, 1}, {0, 0.75}}));
        o.stroke.addPath(k.line({0.45, 0}, {0.6, 1}));
        return o;
    }
    case jstMoret:
        return single(k.polygon({{0, 0}, {0.2, 0}, {0.2, 0.25}, {0.4, 0.25}, {0.4, 0}, {0.6, 0}, {0.6, 0.25},
                                 {0.8, 0.25}, {0.8, 0}, {1, 0}, {1, 1}, {0, 1}}));
    case jstZ:
        return single(k.polygon({{0, 0}, {1, 0}, {1, 0.22}, {0.34, 0.78}, {1, 0.78}, {1, 1}, {0, 1}, {0, 0.78},
                                 {0.66, 0.22}, {0, 0.22}}));
    case jstN:
        return single(k.polygon({{0, 0}, {0.25, 0}, {0.75, 0.6}, {0.75, 0}, {1, 0}, {1, 1}, {0.75, 1}, {0.25, 0.4},
                                 {0.25, 1}, {0, 1}}));
    case jstMatta: return matta(b);
    case jstPistacheTop: return pistache(b, same);
    case jstPistacheBottom: return pistache(b, mirrorY);
    case jstPistacheLeft: return pistache(b, transpose);
    case jstPistacheRight: return pistache(b, [](QPointF p) { return QPointF(1 - p.y(), p.x()); });
    }
    QPainterPath p;
    p.addRect(b);
    return single(p);
}

}  // namespace

// Every non-plain kind is stored once per kind for the rest of the run, so a repeated draw costs
// only one mapping of two paths.
ShapeOutline shapeOutline(TjvShapeType kind, const QRectF &box)
{
    switch (kind) {
    case jstRectangle:
    case jstSquare:
    case jstRoundRect:
    case jstRoundSquare:
    case jstEllipse:
    case jstCircle:
        // Cheap, and the corner radius depends on the box's smaller side.
        return computeOutline(kind, box);
    default:
        break;
    }
    // The other kinds scale with their box: each is built once in a large unit square
    // (merging overlapping parts is costly) and mapped onto the box.
    constexpr qreal kUnit = 1024;
    // Indexed by kind; built[k] records whether cache[k] has been filled, so a kind is computed at
    // most once.
    static ShapeOutline cache[kShapeTypeCount];
    static bool built[kShapeTypeCount] = {};
    static std::mutex lock;  // thumbnails or exports may draw off the GUI thread
    const int k = int(kind);
    // A value outside the enum range cannot index the cache and gets the box's rectangle.
    if (k < 0 || k >= kShapeTypeCount)
        return computeOutline(jstRectangle, box);
    // The lock covers both the lazy build and the read of cache[k].
    std::lock_guard<std::mutex> guard(lock);
    if (!built[k]) {
        cache[k] = computeOutline(kind, QRectF(0, 0, kUnit, kUnit));
        built[k] = true;
    }
    // Scales the 1024 square to the box and moves it to the box's corner: for box (10, 20, 200,
    // 100) a stored point (512, 1024) lands at (110, 120).
    const QTransform t(box.width() / kUnit, 0, 0, box.height() / kUnit, box.left(), box.top());
    ShapeOutline o{t.map(cache[k].fill), t.map(cache[k].stroke)};
    // The fill rule is set again on the mapped path so that kinds built by parts() keep winding
    // fill.
    o.fill.setFillRule(cache[k].fill.fillRule());
    return o;
}

}  // namespace tessaly
