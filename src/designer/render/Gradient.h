#pragma once
#include "designer/model/Enums.h"

#include <QColor>
#include <QImage>
#include <QSize>

namespace tessaly {

// The two-colour blend of a shape as an image of the drawing box's size (in device pixels).
// 256 bands, band i having start + (end - start) * i / 255 per channel, rounded; start is the
// brush colour and end the gradient colour, swapped for the layouts that blend outwards or
// the other way (jgdDown, jgdRight, jgdRectOut, jgdCircOut).
QImage gradientImage(TjvFillDirection layout, const QColor &brush, const QColor &gradient, QSize size);

// The colour of band i (0..255) of a blend from start to end.
QRgb gradientBand(const QColor &start, const QColor &end, int i);

}  // namespace tessaly
