#pragma once
#include <QByteArray>
#include <QImage>

namespace tessaly {
// A 24-bit RGB TIFF of the picture, LZW-compressed with horizontal differencing, recording
// `dotsPerMetre` both ways (as whole dots per inch). It carries the tags FreeImage writes for
// such a picture but groups many rows into each strip, which keeps the compressor's table
// warm and the file smaller. Any picture format is taken; alpha is dropped.
QByteArray encodeTiffLzw(const QImage &picture, int dotsPerMetre);
}  // namespace tessaly
