#pragma once
#include "designer/model/Enums.h"

#include <QPainterPath>
#include <QRectF>

namespace tessaly {

// The outline of a shape kind in a drawing box: the region that is filled (and clips a
// gradient) and the lines that the pen draws. They differ for kinds drawn from several parts
// (a cube's visible edges, the two rings of a double oval).
struct ShapeOutline {
    QPainterPath fill;
    QPainterPath stroke;
};

ShapeOutline shapeOutline(TjvShapeType kind, const QRectF &box);

// The drawing box of a shape in its element box: inset so that a pen of the given width
// stays inside, then the largest centred square for the square kinds.
QRectF shapeDrawingBox(TjvShapeType kind, const QRectF &elementBox, int penWidth);

}  // namespace tessaly
