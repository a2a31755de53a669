/*
 * Turns device-independent bitmap data into a QImage. readInfo parses the header (the 12-byte core
 * form or the 40 to 256 byte info forms), the channel masks and the colour table into a DibInfo.
 * decodeDib then takes one of three paths: embedded JPEG or PNG, run-length decoding, or
 * row-by-row unpacking of 1 to 32 bits per pixel. decodePackedDib parses the header once to learn
 * where the bits start, then passes both views to decodeDib, which parses the header again. Each
 * public entry catches Fault, so damaged input gives a null image, or true from dibIsBottomUp.
 */
#include "platform/metafile/Dib.h"

#include "platform/metafile/GdiConstants.h"
#include "platform/metafile/PictureRaster.h"

#include <QVector>

namespace tessaly::metafile {
using namespace gdi;

namespace {

// Header fields collected by readInfo. The masks are filled only for bit-field bitmaps. The colour
// list always holds exactly as many entries as the header calls for, padded with black when the
// table is cut short.
struct DibInfo {
    int width = 0;
    int height = 0;  // negative: top-down
    int bitCount = 0;
    uint32_t compression = BI_RGB;
    uint32_t masks[4] = {0, 0, 0, 0};
    QVector<QRgb> colors;
    size_t headerBytes = 0;  // header + masks + colour table
};

// Returns false for an unknown header size, a non-positive width, a zero height, or an INT32_MIN
// height, which qAbs could not negate. The first 32-bit value picks the layout: 12 means the core
// header with 16-bit sizes and 3-byte table entries, and 40 to 256 means the info family with
// 32-bit sizes and 4-byte entries. With paletteIndices, each table entry is a 16-bit index instead
// of a colour.
bool readInfo(ByteView h, bool paletteIndices, DibInfo &info)
{
    const uint32_t hsize = h.u32(0);
    size_t pos = 0;
    int clrUsed = 0;
    if (hsize == 12) {
        info.width = h.u16(4);
        info.height = h.i16(6);
        info.bitCount = h.u16(10);
        pos = 12;
    } else if (hsize >= 40 && hsize <= 256) {
        info.width = h.i32(4);
        info.height = h.i32(8);
        info.bitCount = h.u16(14);
        info.compression = h.u32(16);
        // biClrUsed is capped at 256, so a damaged count cannot make the table loop run long. Zero
        // means the default table size for the depth.
        clrUsed = int(qMin<uint32_t>(h.u32(32), 256u));
        pos = hsize;
        if (info.compression == BI_BITFIELDS || info.compression == 6 /* BI_ALPHABITFIELDS */) {
            const int n = info.compression == 6 ? 4 : 3;
            // A header of 52 bytes or more holds the masks itself, starting at offset 40, so pos
            // stays at hsize. A bare 40-byte header is followed by separate masks, which move pos
            // past them. The loop stops at masks the header is too short to hold: hsize 52 with
            // four masks reads three.
            if (hsize >= 52) {
                for (int i = 0; i < n && hsize >= 40 + 4u * (i + 1); ++i)
                    info.masks[i] = h.u32(40 + 4 * i);
            } else {
                for (int i = 0; i < n; ++i)
                    info.masks[i] = h.u32(pos + 4 * i);
                pos += 4 * n;
            }
            // Both bit-field forms are handled alike from here on. A fourth mask is kept, but
            // decodeDib reads only the first three.
            info.compression = BI_BITFIELDS;
        }
    } else {
        return false;
    }
    if (info.width <= 0 || info.height == 0 || info.height == INT32_MIN)
        return false;
    const int entrySize = hsize == 12 ? 3 : 4;
    int nColors = 0;
    // Paletted depths get clrUsed entries, or 2^bitCount when clrUsed is zero (256 for 8 bits, 2
    // for 1 bit). A true-colour bitmap may still carry a table, which is skipped here and not
    // used.
    if (info.bitCount <= 8 && info.compression != BI_JPEG && info.compression != BI_PNG)
        nColors = clrUsed ? clrUsed : (1 << info.bitCount);
    else if (clrUsed)
        pos += size_t(clrUsed) * entrySize;  // optimisation palette of a true-colour bitmap
    info.colors.reserve(nColors);
    for (int i = 0; i < nColors; ++i) {
        if (paletteIndices) {
            // Indexes into a palette we do not keep: spread them as greys so shapes stay visible.
            if (!h.has(pos + 2 * size_t(i), 2))
                break;
            // Only the low byte is kept, so index 300 becomes grey 44.
            const int v = h.u16(pos + 2 * i) & 0xFF;
            info.colors.append(qRgb(v, v, v));
        } else {
            const size_t o = pos + size_t(i) * entrySize;
            if (!h.has(o, 3))
                break;
            // Table entries are stored blue, green, red, followed by a reserved byte in the 4-byte
            // form.
            info.colors.append(qRgb(h.u8(o + 2), h.u8(o + 1), h.u8(o)));
        }
    }
    // Missing entries (damaged table) read as black, like an unset palette.
    while (info.colors.size() < nColors)
        info.colors.append(qRgb(0, 0, 0));
    // pos moves past the full table even when the entry loop stopped early, so headerBytes still
    // points where the bits should begin.
    pos += size_t(nColors) * (paletteIndices ? 2 : entrySize);
    info.headerBytes = pos;
    return true;
}

// Counts the zero bits below the lowest set bit, e.g. 0x03E0 gives 5. A zero mask gives 0.
int maskShift(uint32_t m)
{
    int s = 0;
    while (m && !(m & 1)) {
        m >>= 1;
        ++s;
    }
    return s;
}

// Length of the run of ones starting at the lowest set bit: 0x03E0 shifts down to 0x1F and gives
// 5. Only that first contiguous run is counted.
int maskBits(uint32_t m)
{
    m >>= maskShift(m);
    int n = 0;
    while (m & 1) {
        m >>= 1;
        ++n;
    }
    return n;
}

// Scales one masked channel to 0..255. Channels of 8 bits or more keep their top 8 bits. Narrower
// channels are stretched with rounding, so a 5-bit 31 gives (31*255+15)/31 = 255 and 16 gives
// 4095/31 = 132.
inline int channel(uint32_t v, uint32_t mask, int shift, int bits)
{
    if (!mask || bits == 0)
        return 0;
    const uint32_t c = (v & mask) >> shift;
    if (bits >= 8)
        return int(c >> (bits - 8));
    const uint32_t max = (1u << bits) - 1;
    return int((c * 255 + max / 2) / max);
}

// Expands RLE8 or RLE4 data into an 8-bit indexed image, with row 0 of the data at the bottom scan
// line. A non-zero count is a run of one colour. A zero count starts an escape: 0 ends the line, 1
// ends the bitmap, 2 moves by the next two bytes, and a larger value starts that many literal
// indices. Truncated input stops decoding quietly, and unwritten pixels keep index 0.
QImage decodeRle(const DibInfo &info, ByteView bits)
{
    const int w = info.width;
    const int h = qAbs(info.height);
    QImage img(w, h, QImage::Format_Indexed8);
    if (img.isNull())
        return {};
    // An empty table still gets one black entry, so index 0 has a colour.
    img.setColorTable(info.colors.isEmpty() ? QVector<QRgb>{qRgb(0, 0, 0)} : info.colors);
    img.fill(0);
    const bool four = info.compression == BI_RLE4;
    const int maxIndex = int(img.colorCount()) - 1;
    // Pixels outside the image are dropped and indices are clamped to the table. Runs past a line
    // end, or deltas that leave the image, therefore write nothing out of bounds.
    auto put = [&](int x, int y, int v) {
        if (x >= 0 && x < w && y >= 0 && y < h)
            img.scanLine(h - 1 - y)[x] = uchar(qMin(v, maxIndex));
    };
    size_t p = 0;
    int x = 0, y = 0;
    while (p + 1 < bits.size() && y < h) {
        const int n = bits.u8(p), c = bits.u8(p + 1);
        p += 2;
        if (n > 0) {
            // In RLE4 a run alternates the high and low nibble of c: n=3 with c=0x12 gives 1, 2,
            // 1.
            for (int i = 0; i < n; ++i)
                put(x++, y, four ? ((i & 1) ? (c & 15) : (c >> 4)) : c);
        } else if (c == 0) {
            x = 0;
            ++y;
        } else if (c == 1) {
            break;
        } else if (c == 2) {
            if (p + 1 >= bits.size())
                break;
            x += bits.u8(p);
            y += bits.u8(p + 1);
            p += 2;
        } else {
            const int bytes = four ? (c + 1) / 2 : c;
            if (!bits.has(p, bytes))
                break;
            for (int i = 0; i < c; ++i) {
                const int b = bits.u8(p + (four ? i / 2 : i));
                put(x++, y, four ? ((i & 1) ? (b & 15) : (b >> 4)) : b);
            }
            // Literal data is padded to an even byte count. Three RLE8 bytes consume 4, and five
            // RLE4 nibbles (3 bytes) consume 4.
            p += (bytes + 1) & ~1;
        }
    }
    return img;
}

}  // namespace

// Parses the header from its own view only. The bits view must begin at the first stored row;
// decodePackedDib sets this up for packed data.
QImage decodeDib(ByteView header, ByteView bits, bool paletteIndices, bool alpha)
{
    try {
        DibInfo info;
        if (!readInfo(header, paletteIndices, info))
            return {};
        if (info.compression == BI_JPEG || info.compression == BI_PNG) {
            // Read by their signature only, whatever the header claims.
            const QByteArray embedded = QByteArray::fromRawData(reinterpret_cast<const char *>(bits.data()),
                                                                qsizetype(qMin<size_t>(bits.size(), INT_MAX)));
            if (rasterFormatOf(embedded) != (info.compression == BI_JPEG ? "jpeg" : "png"))
                return {};
            return readRasterImage(embedded);
        }
        const qint64 w = info.width, h = qAbs(qint64(info.height));
        // Width times height is computed in 64 bits, so 70000 x 70000 is rejected instead of
        // wrapping around.
        if (w * h > kMaxDibPixels)
            return {};
        if (info.compression == BI_RLE8 || info.compression == BI_RLE4) {
            if ((info.compression == BI_RLE8) != (info.bitCount == 8) && info.bitCount != 4)
                return {};
            return decodeRle(info, bits);
        }
        const int bpp = info.bitCount;
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
            return {};
        if (info.compression != BI_RGB && info.compression != BI_BITFIELDS)
            return {};
        // Rows are padded to 32 bits: 10 pixels at 24 bits take 30 bytes and are stored in 32.
        const qint64 stride = ((w * bpp + 31) / 32) * 4;
        // A short bits buffer decodes only its complete rows. The remaining rows keep the fill
        // value.
        const qint64 rows = qMin<qint64>(h, qint64(bits.size()) / stride);
        if (rows <= 0)
            return {};
        const bool topDown = info.height < 0;
        QImage img;
        if (bpp <= 8) {
            img = QImage(int(w), int(h), QImage::Format_Indexed8);
            if (img.isNull())
                return {};
            img.setColorTable(info.colors);
            img.fill(0);
        } else {
            // True-colour images start white, or transparent when 32-bit alpha is read, so rows
            // that are missing show as background.
            img = QImage(int(w), int(h), alpha && bpp == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
            if (img.isNull())
                return {};
            img.fill(alpha && bpp == 32 ? Qt::transparent : Qt::white);
        }
        uint32_t masks[3] = {info.masks[0], info.masks[1], info.masks[2]};
        // Without usable masks the standard layouts apply: 5-5-5 for 16 bits, and 8-8-8 for 24 and
        // 32 bits.
        if (info.compression != BI_BITFIELDS || (!masks[0] && !masks[1] && !masks[2])) {
            if (bpp == 16) {
                masks[0] = 0x7C00;
                masks[1] = 0x03E0;
                masks[2] = 0x001F;
            } else {
                masks[0] = 0xFF0000;
                masks[1] = 0x00FF00;
                masks[2] = 0x0000FF;
            }
        }
        int shifts[3], nbits[3];
        for (int i = 0; i < 3; ++i) {
            shifts[i] = maskShift(masks[i]);
            nbits[i] = maskBits(masks[i]);
        }
        const uchar *src = bits.data();
        // Indices past the table are clamped to its last entry. A paletted image with no table is
        // dropped at the end anyway.
        const int maxIndex = qMax(0, int(info.colors.size()) - 1);
        for (qint64 r = 0; r < rows; ++r) {
            const uchar *row = src + r * stride;
            // Bottom-up data (positive height) fills from the last scan line upward.
            const int y = int(topDown ? r : h - 1 - r);
            uchar *out = img.scanLine(y);
            switch (bpp) {
            case 1:
                // Pixel 0 is the top bit of byte 0, so x=9 reads bit 6 of byte 1.
                for (qint64 x = 0; x < w; ++x)
                    out[x] = uchar(qMin((row[x >> 3] >> (7 - (x & 7))) & 1, maxIndex));
                break;
            case 4:
                // Even pixels take the high nibble, odd pixels the low nibble.
                for (qint64 x = 0; x < w; ++x)
                    out[x] = uchar(qMin((x & 1) ? (row[x >> 1] & 15) : (row[x >> 1] >> 4), maxIndex));
                break;
            case 8:
                for (qint64 x = 0; x < w; ++x)
                    out[x] = uchar(qMin(int(row[x]), maxIndex));
                break;
            case 24: {
                auto *o = reinterpret_cast<QRgb *>(out);
                for (qint64 x = 0; x < w; ++x)
                    o[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            }
            case 32:
                // Premultiplied BGRA: each colour byte is capped at the alpha value so the pixel
                // remains a valid premultiplied value. 32-bit bit-field data goes through the
                // masks instead.
                if (alpha && info.compression == BI_RGB) {
                    auto *o = reinterpret_cast<QRgb *>(out);
                    for (qint64 x = 0; x < w; ++x) {
                        const int a = row[4 * x + 3];
                        o[x] = qRgba(qMin<int>(row[4 * x + 2], a), qMin<int>(row[4 * x + 1], a), qMin<int>(row[4 * x], a), a);
                    }
                    break;
                }
                [[fallthrough]];
            default: {  // 16 and 32 bits through masks
                auto *o = reinterpret_cast<QRgb *>(out);
                for (qint64 x = 0; x < w; ++x) {
                    // Pixel values are assembled little-endian. The default 24/32-bit masks then
                    // select red from the third byte and blue from the first.
                    const uint32_t v = bpp == 16 ? uint32_t(row[2 * x] | (row[2 * x + 1] << 8))
                                                 : uint32_t(row[4 * x] | (row[4 * x + 1] << 8) | (row[4 * x + 2] << 16) | (uint32_t(row[4 * x + 3]) << 24));
                    o[x] = qRgb(channel(v, masks[0], shifts[0], nbits[0]), channel(v, masks[1], shifts[1], nbits[1]),
                                channel(v, masks[2], shifts[2], nbits[2]));
                }
                break;
            }
            }
        }
        // A paletted image without a table has no colours to show, so it counts as a failure.
        if (bpp <= 8 && info.colors.isEmpty())
            return {};
        return img;
    } catch (const Fault &) {
        return {};
    }
}

// Header, table and bits lie back to back. A first parse yields headerBytes, the offset where the
// bits start. Alpha is not requested on this path.
QImage decodePackedDib(ByteView dib, bool paletteIndices)
{
    try {
        DibInfo info;
        if (!readInfo(dib, paletteIndices, info))
            return {};
        return decodeDib(dib, dib.tail(info.headerBytes), paletteIndices);
    } catch (const Fault &) {
        return {};
    }
}

}  // namespace tessaly::metafile

namespace tessaly::metafile {
// Reads only the header size and the sign of the height: the 16-bit field for core headers, the
// 32-bit field otherwise. A header too short to read answers true, as a positive height would.
bool dibIsBottomUp(ByteView header)
{
    try {
        const uint32_t hsize = header.u32(0);
        return hsize == 12 ? header.i16(6) > 0 : header.i32(8) > 0;
    } catch (const Fault &) {
        return true;
    }
}
}  // namespace tessaly::metafile
