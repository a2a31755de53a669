/*
 * Plays an enhanced metafile onto a QPainter by walking its records and turning each one into
 * calls on a GdiPlayer, which keeps the device-context state (g.s) and the object table.
 * readEmfHeader checks and reads the header. emfDefaultSize and playEmf both derive the shown part
 * of the surface from that header through sourceRect and pixelsPerMm, so the size they report and
 * the area they draw agree. playEmf maps that rectangle onto the target and passes each record to
 * an EmfRun, which reads its fields at fixed byte offsets and dispatches by type. EMR_EOF, a
 * malformed record size or a Fault ends playback, and what was already drawn stays.
 */
#include <cstring>
#include "platform/metafile/Dib.h"
#include "platform/metafile/GdiPlayer.h"
#include "platform/metafile/Players.h"

#include <QPainter>
#include <QRegion>

#include <limits>

namespace tessaly::metafile {
using namespace gdi;

namespace {

// A COLORREF holds red in the low byte, then green, then blue; the top byte is ignored. For
// example, 0x00FF8000 gives red 0, green 0x80 and blue 0xFF.
QColor colorRef(uint32_t v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Two signed 32-bit values, x at o and y at o + 4.
QPointF pointL(ByteView r, size_t o)
{
    return QPointF(r.i32(o), r.i32(o + 4));
}

// Left, top, right and bottom as signed 32-bit values, joined corner to corner, so (10, 20, 30,
// 40) becomes a 20 by 20 rectangle at (10, 20).
QRectF rectL(ByteView r, size_t o)
{
    return QRectF(QPointF(r.i32(o), r.i32(o + 4)), QPointF(r.i32(o + 8), r.i32(o + 12)));
}

QTransform xform(ByteView r, size_t o)
{
    // Six floats in the order m11, m12, m21, m22, dx, dy, which is the same order QTransform's
    // constructor takes.
    return QTransform(r.f32(o), r.f32(o + 4), r.f32(o + 8), r.f32(o + 12), r.f32(o + 16), r.f32(o + 20));
}

// count points of 8 (32-bit) or 4 (16-bit) bytes at offset o; the count must fit the record.
QPolygonF points(ByteView r, size_t o, uint32_t count, bool small)
{
    const size_t each = small ? 4 : 8;
    // The remaining bytes are divided rather than count multiplied, so a huge count cannot wrap.
    // qMin makes the remainder zero when o lies past the end. For a 100-byte record, o = 28 and
    // 32-bit points, at most 72 / 8 = 9 points are accepted.
    if (count > (r.size() - qMin(r.size(), o)) / each)
        throw Fault{};
    QPolygonF p;
    p.reserve(int(count));
    for (uint32_t i = 0; i < count; ++i) {
        // The check above keeps o + i * each inside the record, so this offset cannot wrap.
        const size_t at = o + i * each;
        p.append(small ? QPointF(r.i16(at), r.i16(at + 2)) : QPointF(r.i32(at), r.i32(at + 4)));
    }
    return p;
}

QVector<QPolygonF> polyPolys(ByteView r, bool small)
{
    // The polygon count is at 24 and the total point count at 28. The per-polygon counts start at
    // 32, four bytes each, and all points follow them as one run.
    const uint32_t n = r.u32(24), total = r.u32(28);
    if (n > (r.size() - 32) / 4)
        throw Fault{};
    const QPolygonF all = points(r, 32 + size_t(n) * 4, total, small);
    QVector<QPolygonF> out;
    uint32_t at = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t c = r.u32(32 + 4 * i);
        // The check is written as a subtraction, so a large c cannot wrap at + c. Because at never
        // exceeds total, the subtraction never goes below zero. If the counts add up to less than
        // total, the remaining points are ignored.
        if (c > total - at)
            throw Fault{};
        out.append(all.mid(int(at), int(c)));
        at += c;
    }
    return out;
}

// Caps how many rectangles regionData reads from one region, whatever nCount says.
constexpr uint32_t kMaxRegionRects = 10000;

// RGNDATA: a header of 32 bytes and nCount rectangles, device units.
QPainterPath regionData(ByteView r, size_t o, uint32_t cb)
{
    // The view is cut to cb and to what is left of the record, so an oversized cb cannot reach
    // past the record.
    ByteView d = r.sub(o, qMin<size_t>(cb, r.size() - qMin(r.size(), o)));
    // The RGNDATA header's own size (dwSize) is at 0 and nCount at 8. The rectangles start at
    // dwSize, not at a fixed 32.
    const uint32_t hdr = d.u32(0);
    const uint32_t count = d.u32(8);
    // The count is limited to the 16-byte rectangles that fit after the header.
    if (hdr < 32 || count > (d.size() - qMin<size_t>(d.size(), hdr)) / 16)
        throw Fault{};
    QVector<QRect> rects;
    rects.reserve(int(qMin<uint32_t>(count, kMaxRegionRects)));
    // Beyond a few thousand rectangles region arithmetic gets slow; real regions stay well below.
    for (uint32_t i = 0; i < count && i < kMaxRegionRects; ++i) {
        const size_t at = hdr + 16 * size_t(i);
        // Right and bottom are exclusive; at the least int the rectangle is empty.
        const int right = d.i32(at + 8), bottom = d.i32(at + 12);
        if (right == std::numeric_limits<int>::min() || bottom == std::numeric_limits<int>::min())
            continue;
        // Exclusive edges become QRect's inclusive ones: (0, 0, 10, 5) gives QRect (0,0)-(9,4),
        // which is 10 by 5. A right edge at or before the left edge gives an invalid rect, which
        // is dropped.
        const QRect rc(QPoint(d.i32(at), d.i32(at + 4)), QPoint(right - 1, bottom - 1));
        if (rc.isValid())
            rects.append(rc);
    }
    QRegion reg;
    // setRects merges the rectangles into one region, which addRegion then turns into a path in
    // device units.
    reg.setRects(rects.constData(), int(rects.size()));
    QPainterPath p;
    p.addRegion(reg);
    return p;
}

// Returns a null image when the header size is zero or either block lies outside the record.
// DIB_PAL_COLORS marks a colour table of palette indices. The alpha flag is passed to decodeDib.
QImage dibAt(ByteView r, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits, uint32_t cbBits, uint32_t usage, bool alpha = false)
{
    if (cbBmi == 0 || !r.has(offBmi, cbBmi) || !r.has(offBits, cbBits))
        return {};
    return decodeDib(r.sub(offBmi, cbBmi), r.sub(offBits, cbBits), usage == DIB_PAL_COLORS, alpha);
}

// Decodes the records of one playback into calls on the GdiPlayer it holds by reference. That
// player must outlive the EmfRun.
class EmfRun {
public:
    EmfRun(GdiPlayer &gdi) : g(gdi) {}
    bool record(uint32_t type, ByteView r);

private:
    void text(ByteView r, size_t emrText, bool wide);
    void bitmap(uint32_t type, ByteView r);
    QImage dib(ByteView r, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits, uint32_t cbBits, uint32_t usage,
               bool alpha = false);
    GdiPlayer &g;
    // The last bitmap decoded: a print page repeats the same picture in every cell.
    struct {
        ByteView header, bits;
        uint32_t usage = 0;
        bool alpha = false;
        QImage image;
    } m_lastDib;
};

QImage EmfRun::dib(ByteView r, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits, uint32_t cbBits, uint32_t usage,
                   bool alpha)
{
    if (cbBmi == 0 || !r.has(offBmi, cbBmi) || !r.has(offBits, cbBits))
        return {};
    const ByteView header = r.sub(offBmi, cbBmi), bits = r.sub(offBits, cbBits);
    // Two views match when their sizes and bytes are equal; two empty views always match.
    auto same = [](ByteView a, ByteView b) {
        return a.size() == b.size() && (a.size() == 0 || std::memcmp(a.data(), b.data(), a.size()) == 0);
    };
    // A null cached image never counts as a hit, so a DIB that failed to decode is decoded again
    // each time.
    if (!m_lastDib.image.isNull() && m_lastDib.usage == usage && m_lastDib.alpha == alpha
        && same(m_lastDib.header, header) && same(m_lastDib.bits, bits))
        return m_lastDib.image;
    QImage img = dibAt(r, offBmi, cbBmi, offBits, cbBits, usage, alpha);
    // The cache is replaced even when decoding failed, so the next identical request decodes again
    // as well.
    m_lastDib.header = header;
    m_lastDib.bits = bits;
    m_lastDib.usage = usage;
    m_lastDib.alpha = alpha;
    m_lastDib.image = img;
    return img;
}

// e is the offset of an EMRTEXT inside the record. It holds the reference point, the character
// count at +8, the string offset at +12, the options at +16, the rectangle at +20 and the advance
// offset at +36. Both offsets count from the record start.
void EmfRun::text(ByteView r, size_t e, bool wide)
{
    const QPointF ref = pointL(r, e);
    const uint32_t n = r.u32(e + 8), offString = r.u32(e + 12), options = r.u32(e + 16);
    const QRectF rect = rectL(r, e + 20);
    const uint32_t offDx = r.u32(e + 36);
    // No count larger than the record itself can be valid. The exact range check for the string is
    // left to need and sub.
    if (n > r.size())
        throw Fault{};
    QString s;
    if (wide) {
        r.need(offString, size_t(n) * 2);
        s.resize(int(n));
        for (uint32_t i = 0; i < n; ++i)
            s[int(i)] = QChar(r.u16(offString + 2 * i));
    } else {
        ByteView b = r.sub(offString, n);
        const QByteArray bytes(reinterpret_cast<const char *>(b.data()), int(n));
        s = decodeAnsi(bytes, g.s.font.charset);
    }
    QVector<QPointF> adv;
    const bool pdy = options & ETO_PDY;
    // Advances are used only when the offset is non-zero and the whole array fits in the record;
    // otherwise adv stays empty. With ETO_PDY each entry is an x and y pair of 8 bytes, otherwise
    // only an x of 4 bytes.
    if (offDx && r.has(offDx, size_t(n) * (pdy ? 8 : 4))) {
        adv.resize(int(n));
        for (uint32_t i = 0; i < n; ++i)
            adv[int(i)] = pdy ? QPointF(r.i32(offDx + 8 * i), r.i32(offDx + 8 * i + 4)) : QPointF(r.i32(offDx + 4 * i), 0);
    }
    // The clip or opaque rectangle is passed only when the options ask for it and ETO_NO_RECT is
    // clear.
    const bool hasRect = !(options & ETO_NO_RECT) && (options & (ETO_OPAQUE | ETO_CLIPPED));
    g.textOut(ref, s, adv, options, hasRect ? &rect : nullptr, options & ETO_GLYPH_INDEX);
}

void EmfRun::bitmap(uint32_t type, ByteView r)
{
    switch (type) {
    case EMR_STRETCHDIBITS:
    case EMR_SETDIBITSTODEVICE: {
        // EMR_SETDIBITSTODEVICE has neither a raster operation nor destination extents, so SRCCOPY
        // and the source size stand in for them.
        const bool stretch = type == EMR_STRETCHDIBITS;
        const QPointF dst = pointL(r, 24);
        const double xSrc = r.i32(32), ySrc = r.i32(36), cxSrc = r.i32(40), cySrc = r.i32(44);
        const uint32_t offBmi = r.u32(48), cbBmi = r.u32(52), offBits = r.u32(56), cbBits = r.u32(60), usage = r.u32(64);
        const uint32_t rop = stretch ? r.u32(68) : SRCCOPY;
        const QSizeF dsz = stretch ? QSizeF(r.i32(72), r.i32(76)) : QSizeF(cxSrc, cySrc);
        const QImage img = dib(r, offBmi, cbBmi, offBits, cbBits, usage);
        // Even without an image, blit still gets the destination and the raster operation, with an
        // empty image and an empty source rectangle.
        if (img.isNull()) {
            g.blit(QRectF(dst, dsz), QImage(), QRectF(), rop);
            return;
        }
        double top = ySrc;
        // In a bottom-up DIB, ySrc counts from the bottom. With a height of 100, ySrc = 10 and
        // cySrc = 20, the top row in QImage terms is 100 - 10 - 20 = 70.
        if (r.has(offBmi, cbBmi) && dibIsBottomUp(r.sub(offBmi, cbBmi)))
            top = img.height() - ySrc - cySrc;  // source rows counted from the bottom
        g.blit(QRectF(dst, dsz), img, QRectF(xSrc, top, cxSrc, cySrc), rop);
        return;
    }
    case EMR_BITBLT:
    case EMR_STRETCHBLT:
    case EMR_ALPHABLEND:
    case EMR_TRANSPARENTBLT:
    case EMR_MASKBLT: {
        // These records share one layout. The destination is at 24..39, the raster operation at
        // 40, the source origin at 44 and 48, and the usage and bitmap offsets and sizes at
        // 80..99.
        const QRectF dst(pointL(r, 24), QSizeF(r.i32(32), r.i32(36)));
        const uint32_t rop = r.u32(40);
        const double xSrc = r.i32(44), ySrc = r.i32(48);
        const uint32_t usage = r.u32(80), offBmi = r.u32(84), cbBmi = r.u32(88), offBits = r.u32(92), cbBits = r.u32(96);
        // BitBlt and MaskBlt carry no source extents, so the source is as large as the
        // destination.
        const bool hasSrcSize = type != EMR_BITBLT && type != EMR_MASKBLT;
        const QSizeF srcSize = hasSrcSize ? QSizeF(r.i32(100), r.i32(104)) : dst.size();
        // For AlphaBlend the raster operation field holds a BLENDFUNCTION. Its top byte is
        // AlphaFormat, where 1 is AC_SRC_ALPHA (per-pixel alpha), and bits 16..23 hold the
        // constant alpha passed to alphaBlend.
        const bool alpha = type == EMR_ALPHABLEND && ((rop >> 24) & 0xFF) == 1;
        QImage img = dib(r, offBmi, cbBmi, offBits, cbBits, usage, alpha);
        if (img.isNull()) {
            // Only BitBlt and StretchBlt reach blit without an image; the other types draw nothing
            // then.
            if (type == EMR_BITBLT || type == EMR_STRETCHBLT)
                g.blit(dst, QImage(), QRectF(), rop);
            return;
        }
        const QRectF src(xSrc, ySrc, srcSize.width(), srcSize.height());
        if (type == EMR_ALPHABLEND) {
            g.alphaBlend(dst, img, src, int((rop >> 16) & 0xFF));
        } else if (type == EMR_TRANSPARENTBLT) {
            // For TransparentBlt this field holds the transparent colour as a COLORREF. Pixels
            // whose RGB matches it exactly, whatever their alpha, become fully transparent.
            const QRgb key = colorRef(rop).rgb();
            img = img.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < img.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
                for (int x = 0; x < img.width(); ++x)
                    if ((line[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                        line[x] = 0;
            }
            g.blit(dst, img, src, SRCCOPY);
        } else if (type == EMR_MASKBLT) {
            // The mask bitmap's header and bits are at 112..127, and the mask origin is at 100 and
            // 104. The mask is always decoded as RGB colours.
            const uint32_t offBmiM = r.u32(112), cbBmiM = r.u32(116), offBitsM = r.u32(120), cbBitsM = r.u32(124);
            const QImage mask = dibAt(r, offBmiM, cbBmiM, offBitsM, cbBitsM, DIB_RGB_COLORS);
            if (!mask.isNull()) {
                // An image pixel maps to the mask by shifting by the source origin and adding the
                // mask origin. With xSrc = 5 and mx = 0, image column 5 reads mask column 0. Mask
                // pixels darker than mid grey clear the pixel; pixels outside the mask stay.
                const int mx = r.i32(100), my = r.i32(104);
                img = img.convertToFormat(QImage::Format_ARGB32);
                for (int y = 0; y < img.height(); ++y) {
                    auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
                    for (int x = 0; x < img.width(); ++x) {
                        const int sx = x - int(xSrc) + mx, sy = y - int(ySrc) + my;
                        if (sx >= 0 && sy >= 0 && sx < mask.width() && sy < mask.height() && qGray(mask.pixel(sx, sy)) < 128)
                            line[x] = 0;
                    }
                }
            }
            // The mask is already applied to the image, so the record's raster operation is
            // replaced by SRCCOPY.
            g.blit(dst, img, src, SRCCOPY);
        } else {
            g.blit(dst, img, src, rop);
        }
        return;
    }
    case EMR_PLGBLT: {
        const QPointF p0 = pointL(r, 24), p1 = pointL(r, 32), p2 = pointL(r, 40);
        const double xSrc = r.i32(48), ySrc = r.i32(52), cx = r.i32(56), cy = r.i32(60);
        // PlgBlt keeps the usage at 92 and the bitmap header and bits at 96..111.
        const QImage img = dib(r, r.u32(96), r.u32(100), r.u32(104), r.u32(108), r.u32(92));
        if (img.isNull() || cx == 0 || cy == 0)
            return;
        // Map the source rectangle onto the parallelogram p0 (top left), p1 (top right), p2 (bottom left).
        const QTransform m = QTransform::fromTranslate(-xSrc, -ySrc)
            * QTransform((p1.x() - p0.x()) / cx, (p1.y() - p0.y()) / cx, (p2.x() - p0.x()) / cy, (p2.y() - p0.y()) / cy, p0.x(), p0.y());
        // saveDc and restoreDc(-1) bracket the change, so the extra world transform ends with this
        // record.
        g.saveDc();
        // Left-multiplying applies m before the current world transform, so the parallelogram is
        // in the record's logical units.
        g.modifyWorldTransform(m, MWT_LEFTMULTIPLY);
        g.blit(QRectF(xSrc, ySrc, cx, cy), img, QRectF(xSrc, ySrc, cx, cy), SRCCOPY);
        g.restoreDc(-1);
        return;
    }
    default: return;
    }
}

// Returns false only for EMR_EOF, which ends playEmf's loop. Every other type returns true,
// including those that are skipped.
bool EmfRun::record(uint32_t type, ByteView r)
{
    switch (type) {
    case EMR_EOF: return false;
    // The bounds rectangle at 8..23 is not read. The count is at 24 and the points start at 28;
    // the 16-bit variants use 4-byte points.
    case EMR_POLYBEZIER: case EMR_POLYBEZIER16: g.polyBezier(points(r, 28, r.u32(24), type == EMR_POLYBEZIER16)); break;
    case EMR_POLYGON: case EMR_POLYGON16: g.polygon(points(r, 28, r.u32(24), type == EMR_POLYGON16)); break;
    case EMR_POLYLINE: case EMR_POLYLINE16: g.polyline(points(r, 28, r.u32(24), type == EMR_POLYLINE16)); break;
    case EMR_POLYBEZIERTO: case EMR_POLYBEZIERTO16: g.polyBezierTo(points(r, 28, r.u32(24), type == EMR_POLYBEZIERTO16)); break;
    case EMR_POLYLINETO: case EMR_POLYLINETO16: g.polylineTo(points(r, 28, r.u32(24), type == EMR_POLYLINETO16)); break;
    case EMR_POLYPOLYLINE: case EMR_POLYPOLYLINE16: g.polyPolyline(polyPolys(r, type == EMR_POLYPOLYLINE16)); break;
    case EMR_POLYPOLYGON: case EMR_POLYPOLYGON16: g.polyPolygon(polyPolys(r, type == EMR_POLYPOLYGON16)); break;
    case EMR_POLYDRAW: case EMR_POLYDRAW16: {
        const uint32_t n = r.u32(24);
        const bool small = type == EMR_POLYDRAW16;
        const QPolygonF p = points(r, 28, n, small);
        // One type byte per point follows the points.
        const size_t typesAt = 28 + size_t(n) * (small ? 4 : 8);
        r.need(typesAt, n);
        QVector<uint8_t> types(qsizetype(n), uint8_t(0));
        for (uint32_t i = 0; i < n; ++i)
            types[int(i)] = r.u8(typesAt + i);
        g.polyDraw(p, types);
        break;
    }
    case EMR_SETWINDOWEXTEX: g.setWindowExt(QSizeF(r.i32(8), r.i32(12))); break;
    case EMR_SETWINDOWORGEX: g.setWindowOrg(pointL(r, 8)); break;
    case EMR_SETVIEWPORTEXTEX: g.setViewportExt(QSizeF(r.i32(8), r.i32(12))); break;
    case EMR_SETVIEWPORTORGEX: g.setViewportOrg(pointL(r, 8)); break;
    case EMR_SCALEVIEWPORTEXTEX: case EMR_SCALEWINDOWEXTEX: {
        // Each extent is scaled by its numerator over its denominator, so a width of 1000 with 1 /
        // 2 becomes 500. A zero denominator leaves both extents unchanged.
        const int xn = r.i32(8), xd = r.i32(12), yn = r.i32(16), yd = r.i32(20);
        if (xd == 0 || yd == 0)
            break;
        if (type == EMR_SCALEVIEWPORTEXTEX)
            g.setViewportExt(QSizeF(g.s.vpExt.width() * xn / xd, g.s.vpExt.height() * yn / yd));
        else
            g.setWindowExt(QSizeF(g.s.winExt.width() * xn / xd, g.s.winExt.height() * yn / yd));
        break;
    }
    case EMR_SETPIXELV: g.setPixel(pointL(r, 8), colorRef(r.u32(16))); break;
    case EMR_SETMAPMODE: g.setMapMode(r.u32(8)); break;
    case EMR_SETBKMODE: g.s.bkMode = r.u32(8); break;
    case EMR_SETPOLYFILLMODE: g.s.polyFillMode = r.u32(8); break;
    case EMR_SETROP2: g.s.rop2 = r.u32(8); break;
    case EMR_SETTEXTALIGN: g.s.textAlign = r.u32(8); break;
    case EMR_SETTEXTCOLOR: g.s.textColor = colorRef(r.u32(8)); break;
    case EMR_SETBKCOLOR: g.s.bkColor = colorRef(r.u32(8)); break;
    case EMR_SETARCDIRECTION: g.s.arcDirection = r.u32(8); break;
    // The limit is clamped to the range 1..1000.
    case EMR_SETMITERLIMIT: g.s.miterLimit = qBound(1u, r.u32(8), 1000u); break;
    case EMR_OFFSETCLIPRGN: g.offsetClip(pointL(r, 8)); break;
    case EMR_MOVETOEX: g.moveTo(pointL(r, 8)); break;
    case EMR_LINETO: g.lineTo(pointL(r, 8)); break;
    case EMR_EXCLUDECLIPRECT: g.excludeClipRect(rectL(r, 8)); break;
    case EMR_INTERSECTCLIPRECT: g.intersectClipRect(rectL(r, 8)); break;
    case EMR_SAVEDC: g.saveDc(); break;
    case EMR_RESTOREDC: g.restoreDc(r.i32(8)); break;
    case EMR_SETWORLDTRANSFORM: g.setWorldTransform(xform(r, 8)); break;
    case EMR_MODIFYWORLDTRANSFORM: g.modifyWorldTransform(xform(r, 8), r.u32(32)); break;
    case EMR_SELECTOBJECT: g.selectObject(r.u32(8)); break;
    case EMR_DELETEOBJECT: g.deleteObject(r.u32(8)); break;
    // LOGPEN: the style is at 12, the width is the x of a POINT at 16 (its y is not read) and the
    // colour is at 24. Widths of 0 or 1 are treated as cosmetic.
    case EMR_CREATEPEN: {
        GdiPen p;
        p.style = r.u32(12);
        const int w = r.i32(16);
        p.color = colorRef(r.u32(24));
        p.null = (p.style & PS_STYLE_MASK) == PS_NULL;
        p.cosmetic = w <= 1;
        p.width = w;
        g.createObject(r.u32(8), p);
        break;
    }
    // EXTLOGPEN: the style is at 28, the width at 32, the brush style at 36 and the colour at 40.
    // The dash entry count is at 48, with entries from 52. A null pen style or a null brush style
    // gives a null pen.
    case EMR_EXTCREATEPEN: {
        GdiPen p;
        p.style = r.u32(28);
        p.width = r.u32(32);
        const uint32_t brushStyle = r.u32(36);
        p.color = colorRef(r.u32(40));
        p.null = (p.style & PS_STYLE_MASK) == PS_NULL || brushStyle == BS_NULL;
        p.cosmetic = (p.style & PS_TYPE_MASK) != PS_GEOMETRIC;
        const uint32_t n = r.u32(48);
        // At most 64 dash entries are kept, and only when that many fit in the record.
        if ((p.style & PS_STYLE_MASK) == PS_USERSTYLE && r.has(52, size_t(qMin<uint32_t>(n, 64)) * 4))
            for (uint32_t i = 0; i < n && i < 64; ++i)
                p.dashes.append(r.u32(52 + 4 * i));
        g.createObject(r.u32(8), p);
        break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        GdiBrush b;
        b.style = r.u32(12);
        b.color = colorRef(r.u32(16));
        b.hatch = r.u32(20);
        // Brush styles other than solid, null and hatched become solid in the record's colour.
        if (b.style != BS_SOLID && b.style != BS_NULL && b.style != BS_HATCHED)
            b.style = BS_SOLID;
        g.createObject(r.u32(8), b);
        break;
    }
    // The usage is at 12, and the bitmap header and bits at 16..31. When decoding fails, the brush
    // keeps its pattern style with a null image and a mid-grey colour.
    case EMR_CREATEDIBPATTERNBRUSHPT: case EMR_CREATEMONOBRUSH: {
        GdiBrush b;
        b.style = BS_DIBPATTERNPT;
        b.pattern = dibAt(r, r.u32(16), r.u32(20), r.u32(24), r.u32(28), r.u32(12));
        b.monochrome = type == EMR_CREATEMONOBRUSH;
        if (b.pattern.isNull())
            b.color = QColor(128, 128, 128);
        g.createObject(r.u32(8), b);
        break;
    }
    // LOGFONTW starts at 12. The orientation at 24 is not read. The face name is read as up to 32
    // UTF-16 units from 40, stopping at the first zero or at the end of the record.
    case EMR_EXTCREATEFONTINDIRECTW: {
        GdiFont f;
        f.height = r.i32(12);
        f.width = r.i32(16);
        f.escapement = r.i32(20);
        f.weight = r.i32(28);
        f.italic = r.u8(32);
        f.underline = r.u8(33);
        f.strikeOut = r.u8(34);
        f.charset = r.u8(35);
        for (int i = 0; i < 32 && r.has(40 + 2 * i, 2); ++i) {
            const ushort c = r.u16(40 + 2 * i);
            if (!c)
                break;
            f.face.append(QChar(c));
        }
        g.createObject(r.u32(8), f);
        break;
    }
    // Only the handle is registered; no palette entries are read.
    case EMR_CREATEPALETTE: g.createObject(r.u32(8), GdiPalette{}); break;
    // The centre is at 8, the radius as an unsigned value at 16, and the start and sweep angles as
    // floats at 20 and 24.
    case EMR_ANGLEARC: g.angleArc(pointL(r, 8), r.u32(16), r.f32(20), r.f32(24)); break;
    case EMR_ELLIPSE: g.ellipse(rectL(r, 8)); break;
    case EMR_RECTANGLE: g.rectangle(rectL(r, 8)); break;
    case EMR_ROUNDRECT: g.roundRect(rectL(r, 8), QSizeF(r.i32(24), r.i32(28))); break;
    case EMR_ARC: g.arc(rectL(r, 8), pointL(r, 24), pointL(r, 32), GdiPlayer::ArcKind::Arc); break;
    case EMR_ARCTO: g.arc(rectL(r, 8), pointL(r, 24), pointL(r, 32), GdiPlayer::ArcKind::ArcTo); break;
    case EMR_CHORD: g.arc(rectL(r, 8), pointL(r, 24), pointL(r, 32), GdiPlayer::ArcKind::Chord); break;
    case EMR_PIE: g.arc(rectL(r, 8), pointL(r, 24), pointL(r, 32), GdiPlayer::ArcKind::Pie); break;
    case EMR_BEGINPATH: g.beginPath(); break;
    case EMR_ENDPATH: g.endPath(); break;
    case EMR_CLOSEFIGURE: g.closeFigure(); break;
    case EMR_FILLPATH: g.fillPath(); break;
    case EMR_STROKEANDFILLPATH: g.strokeAndFillPath(); break;
    case EMR_STROKEPATH: g.strokePath(); break;
    case EMR_FLATTENPATH: g.flattenPath(); break;
    case EMR_WIDENPATH: g.widenPath(); break;
    case EMR_SELECTCLIPPATH: g.selectClipPath(r.u32(8)); break;
    case EMR_ABORTPATH: g.abortPath(); break;
    case EMR_EXTSELECTCLIPRGN: {
        const uint32_t cb = r.u32(8), mode = r.u32(12);
        // A size below 32 leaves no room for an RGNDATA header, so a null region goes to
        // selectClipDevice with the mode.
        if (cb < 32) {
            g.selectClipDevice(nullptr, mode);
        } else {
            const QPainterPath p = regionData(r, 16, cb);
            g.selectClipDevice(&p, mode);
        }
        break;
    }
    case EMR_FILLRGN: {
        // EMR_FILLRGN keeps the region size at 24, the brush handle at 28 and the region data from
        // 32. A handle that does not name a brush draws nothing.
        const GdiBrush *b = g.brushObject(r.u32(28));
        if (b)
            g.fillRegion(regionData(r, 32, r.u32(24)), *b);
        break;
    }
    case EMR_FRAMERGN: {
        // EMR_FRAMERGN adds the frame width and height at 32 and 36, so its region data starts at
        // 40.
        const GdiBrush *b = g.brushObject(r.u32(28));
        if (b)
            g.frameRegion(regionData(r, 40, r.u32(24)), *b, QSizeF(r.i32(32), r.i32(36)));
        break;
    }
    // EMR_PAINTRGN uses the currently selected brush rather than a handle.
    case EMR_PAINTRGN: g.fillRegion(regionData(r, 28, r.u32(24)), g.s.brush); break;
    case EMR_INVERTRGN: g.invertRegion(regionData(r, 28, r.u32(24))); break;
    // The EMRTEXT starts at 36, after the bounds, the graphics mode and the two scale factors.
    case EMR_EXTTEXTOUTW: case EMR_EXTTEXTOUTA: text(r, 36, type == EMR_EXTTEXTOUTW); break;
    case EMR_POLYTEXTOUTW: case EMR_POLYTEXTOUTA: {
        const uint32_t n = r.u32(36);
        // Each EMRTEXT takes 40 bytes from offset 40. The check rejects counts that could not fit,
        // and each text then reads its string through its own offsets.
        if (n > r.size() / 40)
            throw Fault{};
        for (uint32_t i = 0; i < n; ++i)
            text(r, 40 + 40 * size_t(i), type == EMR_POLYTEXTOUTW);
        break;
    }
    case EMR_SMALLTEXTOUT: {
        // The layout point is at 8, the count at 16 and the options at 20. The rectangle at 36..51
        // is present only when ETO_NO_RECT is clear, and the characters follow it. With
        // ETO_SMALL_CHARS they are 8-bit and decoded with the font's charset, otherwise UTF-16.
        const QPointF ref(r.i32(8), r.i32(12));
        const uint32_t n = r.u32(16), options = r.u32(20);
        const bool hasRect = !(options & ETO_NO_RECT);
        const QRectF rect = hasRect ? rectL(r, 36) : QRectF();
        const size_t at = hasRect ? 52 : 36;
        QString s;
        if (options & ETO_SMALL_CHARS) {
            ByteView b = r.sub(at, n);
            s = decodeAnsi(QByteArray(reinterpret_cast<const char *>(b.data()), int(n)), g.s.font.charset);
        } else {
            r.need(at, size_t(n) * 2);
            for (uint32_t i = 0; i < n; ++i)
                s.append(QChar(r.u16(at + 2 * i)));
        }
        g.textOut(ref, s, {}, options, hasRect && (options & (ETO_OPAQUE | ETO_CLIPPED)) ? &rect : nullptr,
                  options & ETO_GLYPH_INDEX);
        break;
    }
    case EMR_GRADIENTFILL: {
        // Vertices start at 36, 16 bytes each: x and y, then 16-bit red, green, blue and alpha.
        // The colour is in the high byte (0xFF00 gives 255), and alpha is ignored.
        const uint32_t nv = r.u32(24), nt = r.u32(28), mode = r.u32(32);
        if (nv > (r.size() - 36) / 16)
            throw Fault{};
        QPolygonF v;
        QVector<QColor> colors;
        for (uint32_t i = 0; i < nv; ++i) {
            const size_t o = 36 + 16 * size_t(i);
            v.append(pointL(r, o));
            colors.append(QColor(r.u16(o + 8) >> 8, r.u16(o + 10) >> 8, r.u16(o + 12) >> 8));
        }
        // Mode 2 reads three indices per element, the others two. The indices are not checked
        // against nv here; they go unchanged to gradientFill.
        const size_t per = mode == 2 ? 3 : 2;
        const size_t at = 36 + 16 * size_t(nv);
        if (nt > (r.size() - qMin(r.size(), at)) / (4 * per))
            throw Fault{};
        QVector<uint32_t> idx;
        for (size_t i = 0; i < nt * per; ++i)
            idx.append(r.u32(at + 4 * i));
        g.gradientFill(v, colors, idx, mode);
        break;
    }
    case EMR_BITBLT: case EMR_STRETCHBLT: case EMR_MASKBLT: case EMR_PLGBLT: case EMR_SETDIBITSTODEVICE:
    case EMR_STRETCHDIBITS: case EMR_ALPHABLEND: case EMR_TRANSPARENTBLT:
        bitmap(type, r);
        break;
    default:
        // Comments (EMF+ among them: their GDI fallback follows), palettes, colour management
        // and records we do not draw are skipped.
        break;
    }
    return true;
}

}  // namespace

// Returns false for a wrong record type or signature, a header size below 88 or past the data, or
// a Fault while reading; h is then only partly filled. On success, headerSize is where the records
// begin.
bool readEmfHeader(ByteView v, EmfHeader &h)
{
    try {
        if (v.u32(0) != EMR_HEADER || v.u32(40) != kEmfSignature)
            return false;
        h.headerSize = v.u32(4);
        if (h.headerSize < 88 || h.headerSize > v.size())
            return false;
        // Bounds are inclusive device pixels; the frame is in 0.01 mm.
        h.bounds = QRect(QPoint(v.i32(8), v.i32(12)), QPoint(v.i32(16), v.i32(20)));
        h.frame = QRect(QPoint(v.i32(24), v.i32(28)), QPoint(v.i32(32), v.i32(36)));
        // The handle count is a 16-bit field at 56. The reference device size in pixels is at 72
        // and in millimetres at 80.
        h.handles = v.u16(56);
        h.device = QSize(v.i32(72), v.i32(76));
        h.millimeters = QSize(v.i32(80), v.i32(84));
        // Extension 2 (micrometres) when the header is long enough and the description or
        // pixel format does not start inside it.
        const uint32_t offDesc = v.u32(64), nDesc = v.u32(60);
        // With a 108-byte header whose description starts at 88, the extension overlaps the
        // description, so micrometers is left as it was.
        if (h.headerSize >= 108 && (nDesc == 0 || offDesc >= 108))
            h.micrometers = QSize(v.i32(100), v.i32(104));
        return true;
    } catch (const Fault &) {
        return false;
    }
}

namespace {

// Reference device pixels per millimetre, sane even when the header is not.
QSizeF pixelsPerMm(const EmfHeader &h)
{
    // The default is 96 pixels per inch, about 3.78 pixels per millimetre.
    double px = 96 / 25.4, py = 96 / 25.4;
    if (h.device.width() > 0 && h.device.height() > 0) {
        // Micrometres are used first because they are finer. For example, 1920 pixels over 508000
        // µm gives 1920 * 1000 / 508000, about 3.78.
        if (h.micrometers.width() > 0 && h.micrometers.height() > 0) {
            px = h.device.width() * 1000.0 / h.micrometers.width();
            py = h.device.height() * 1000.0 / h.micrometers.height();
        } else if (h.millimeters.width() > 0 && h.millimeters.height() > 0) {
            px = double(h.device.width()) / h.millimeters.width();
            py = double(h.device.height()) / h.millimeters.height();
        }
    }
    // NaN or any value outside 0.01..10000 falls back to 96 dpi on both axes.
    if (!(px > 0.01 && px < 1e4) || !(py > 0.01 && py < 1e4))
        px = py = 96 / 25.4;
    return QSizeF(px, py);
}

}  // namespace

namespace {

// The part of the device surface that the picture shows, in reference device pixels: the
// frame, or the bounds when the frame is unusable or the drawing lies mostly outside it (some
// writers give a frame that does not match where they draw).
QRectF sourceRect(const EmfHeader &h)
{
    const QSizeF ppm = pixelsPerMm(h);
    // The frame is measured as right minus left; the inclusive bounds add 1. qint64 keeps extreme
    // coordinates from wrapping.
    const qint64 fw = qint64(h.frame.right()) - h.frame.left(), fh = qint64(h.frame.bottom()) - h.frame.top();
    const qint64 bw = qint64(h.bounds.right()) - h.bounds.left() + 1, bh = qint64(h.bounds.bottom()) - h.bounds.top() + 1;
    const bool boundsOk = bw > 1 && bh > 1 && bw < 10000000 && bh < 10000000;
    const QRectF bounds = boundsOk ? QRectF(h.bounds.left(), h.bounds.top(), double(bw), double(bh)) : QRectF();
    if (fw > 0 && fh > 0 && fw < 100000000 && fh < 100000000) {
        const QRectF frame(h.frame.left() / 100.0 * ppm.width(), h.frame.top() / 100.0 * ppm.height(),
                           fw / 100.0 * ppm.width(), fh / 100.0 * ppm.height());
        if (!boundsOk)
            return frame;
        const QRectF common = frame.intersected(bounds);
        // The frame is kept when its overlap with the bounds covers at least half of the bounds.
        // For 100 by 100 bounds and a 40 by 100 overlap, 4000 < 5000, so the bounds win.
        if (common.width() * common.height() >= 0.5 * bounds.width() * bounds.height())
            return frame;
    }
    // Returns an empty rectangle when neither the frame nor the bounds is usable.
    return bounds;
}

}  // namespace

// Turns the source rectangle from reference pixels into millimetres, then into 96-dpi pixels. At
// 3.78 pixels per millimetre, a 378-pixel width is 100 mm, which is about 378 pixels. An empty
// source or a size of 1e6 or more gives an empty QSize; otherwise each side is at least 1.
QSize emfDefaultSize(const EmfHeader &h)
{
    const QRectF src = sourceRect(h);
    if (src.isEmpty())
        return {};
    const QSizeF ppm = pixelsPerMm(h);
    const double w = src.width() / ppm.width() * 96 / 25.4, hh = src.height() / ppm.height() * 96 / 25.4;
    if (!(w < 1e6) || !(hh < 1e6))
        return {};
    return QSize(qMax(1, qRound(w)), qMax(1, qRound(hh)));
}

// Draws nothing for an empty target or a source without positive size. The base transform maps the
// source rectangle onto the target: a source of (10, 10, 100, 50) with a target of (0, 0, 200,
// 100) scales by 2, and (10, 10) lands on (0, 0).
void playEmf(ByteView v, const EmfHeader &h, QPainter *painter, const QRectF &target)
{
    const QSizeF ppm = pixelsPerMm(h);
    const QRectF src = sourceRect(h);
    if (!(src.width() > 0) || !(src.height() > 0) || target.isEmpty())
        return;
    QTransform base = QTransform::fromTranslate(-src.x(), -src.y())
        * QTransform::fromScale(target.width() / src.width(), target.height() / src.height())
        * QTransform::fromTranslate(target.x(), target.y());
    // The handle count from the header sizes the object table, and ppm is passed for units that
    // depend on the device.
    GdiPlayer gdi(painter, GdiPlayer::Kind::Emf, base, int(h.handles), ppm);
    EmfRun run(gdi);
    // Records start right after the header, whose size readEmfHeader has checked against the data.
    size_t at = h.headerSize;
    while (v.has(at, 8)) {
        const uint32_t type = v.u32(at), size = v.u32(at + 4);
        // A size below 8 or past the end stops playback, because at could no longer move on
        // reliably.
        if (size < 8 || !v.has(at, size))
            break;
        try {
            if (!run.record(type, v.sub(at, size)))
                break;
        } catch (const Fault &) {
            break;
        }
        at += size;
    }
}

}  // namespace tessaly::metafile
