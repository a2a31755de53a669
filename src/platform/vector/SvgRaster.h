#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>

namespace tessaly {

// Whether a drawing uses what Qt's SVG renderer leaves out (masks and filter effects): Qt
// draws such a logo wrongly, so it is drawn into pixels by librsvg instead.
bool svgNeedsRaster(const QByteArray &svg);

// The drawing fitted into `size` pixels on a transparent ground; null when it cannot be drawn.
// Only the given bytes are read: with no base file, references to other files lead nowhere.
QImage rasterSvg(const QByteArray &svg, QSize size);

}  // namespace tessaly
