#pragma once
#include "platform/metafile/ByteView.h"

#include <QColor>
#include <QImage>

namespace tessaly::metafile {

// Limit for decoded bitmaps, so a header cannot make us allocate without bound.
constexpr qint64 kMaxDibPixels = qint64(1) << 26;

// Decodes a device-independent bitmap: header (core, info, V4, V5), colour table and bits, in
// the given views. 1, 4, 8, 16, 24 and 32 bits per pixel, BI_RGB, BI_BITFIELDS, RLE4, RLE8, and
// JPEG or PNG bits through Qt. Returns a null image when the bitmap is damaged or too large.
// With paletteIndices the colour table holds 16-bit palette indexes (drawn as greys).
// With alpha, 32-bit bits are read as premultiplied BGRA (as ALPHABLEND gives them).
QImage decodeDib(ByteView header, ByteView bits, bool paletteIndices = false, bool alpha = false);

// The same when header and bits lie one after the other (packed DIB, as in WMF records).
QImage decodePackedDib(ByteView dib, bool paletteIndices = false);

}  // namespace tessaly::metafile

namespace tessaly::metafile {
// True when the DIB header describes rows stored bottom-up (positive height), so that source
// rectangles counted from the bitmap's lower edge can be turned over.
bool dibIsBottomUp(ByteView header);
}  // namespace tessaly::metafile
