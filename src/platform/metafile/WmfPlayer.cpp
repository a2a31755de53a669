/*
 * Reads Windows Metafile (WMF) streams, with or without a placeable header, and plays their
 * records onto a QPainter through a GdiPlayer. readWmfHeader checks the META_HEADER and records
 * where the records start; for a plain WMF it also scans the records for a window, or else the
 * bounds of drawn points. wmfDefaultSize turns that into a size at 96 dpi. playWmf maps the window
 * onto the target rectangle and hands each record to WmfRun::record, which reads the record's
 * 16-bit parameters through Rec and forwards them to the shared GdiPlayer, where drawing state and
 * the object table live. A Fault thrown while reading a record, or a record that does not fit the
 * stream, ends the play at that record.
 */
#include "platform/metafile/Dib.h"
#include "platform/metafile/GdiPlayer.h"
#include "platform/metafile/Players.h"

#include <QPainter>
#include <QRegion>

namespace tessaly::metafile {
using namespace gdi;

namespace {

// Red is in the low byte, then green, then blue, and the top byte is ignored; for example
// 0x00FF8000 gives red 0x00, green 0x80, blue 0xFF.
QColor colorRef(uint32_t v)
{
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Parameters of a WMF record are 16-bit words after the size and function fields.
struct Rec {
    // The whole record, starting at its 32-bit size field, so parameters begin at byte 6.
    ByteView r;
    // Parameter i is read as a signed word at byte 6 + 2i; for example p(2) reads bytes 10 and 11.
    int16_t p(size_t i) const { return r.i16(6 + 2 * i); }
    uint16_t u(size_t i) const { return r.u16(6 + 2 * i); }
    // Two consecutive parameter words read as one 32-bit value, the way colours and raster
    // operations are stored.
    uint32_t u32(size_t i) const { return r.u32(6 + 2 * i); }
    // WMF stores coordinate pairs in reverse order, so the word at i is y and the word at i + 1 is
    // x.
    QPointF yx(size_t i) const { return QPointF(p(i + 1), p(i)); }  // y first, then x
    // bottom, right, top, left
    QRectF rect(size_t i) const { return QRectF(QPointF(p(i + 3), p(i + 2)), QPointF(p(i + 1), p(i))); }
    // Record length in 16-bit words, counting the three words of the size and function fields.
    size_t words() const { return r.size() / 2; }
};

// Reads count x/y pairs of signed 16-bit values starting at byte o. It throws Fault before reading
// anything when fewer than count four-byte pairs remain after o; qMin keeps an o past the end from
// wrapping the unsigned subtraction.
QPolygonF points(ByteView r, size_t o, uint32_t count)
{
    if (count > (r.size() - qMin(r.size(), o)) / 4)
        throw Fault{};
    QPolygonF p;
    p.reserve(int(count));
    for (uint32_t i = 0; i < count; ++i)
        p.append(QPointF(r.i16(o + 4 * i), r.i16(o + 4 * i + 2)));
    return p;
}

// Decodes the byte run with decodeAnsi under the given charset; callers pass the charset of the
// font currently selected.
QString decodeText(ByteView b, int charset)
{
    return decodeAnsi(QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size())), charset);
}

// The region object of CREATEREGION: scans of rectangles, logical units.
QPainterPath regionObject(ByteView r)
{
    // The scan count sits at byte 16, and the scans begin 22 bytes into the parameters, at byte
    // 28.
    const int scans = r.i16(6 + 10);
    size_t at = 6 + 22;
    QVector<QRect> rects;
    for (int s = 0; s < scans; ++s) {
        // Each scan holds a word count of the x values that follow, then top and bottom, then the
        // x values as left/right pairs, then one trailing word; the step at the end of the loop
        // skips all of these.
        const int count = r.u16(at);
        const int top = r.i16(at + 2), bottom = r.i16(at + 4);
        // Rejects a count that would run past the record's end, measured in words from the scan's
        // start.
        if (count > int((r.size() - qMin(r.size(), at)) / 2))
            throw Fault{};
        // Pairs are taken two words at a time, so an odd trailing word is left out. No more than
        // 10000 rectangles are collected across all scans, but later scans are still walked.
        for (int i = 0; i + 1 < count && rects.size() < 10000; i += 2) {
            const int left = r.i16(at + 6 + 2 * i), right = r.i16(at + 8 + 2 * i);
            // Right and bottom are exclusive in the scan, so they are reduced by one to make an
            // inclusive QRect; for example left 10 and right 20 give x 10..19, a width of 10.
            // Empty or inverted spans fail isValid and are dropped.
            const QRect rc(QPoint(left, top), QPoint(right - 1, bottom - 1));
            if (rc.isValid())
                rects.append(rc);
        }
        at += 6 + 2 * size_t(count) + 2;
    }
    // The rectangles are merged into a QRegion and returned as a path in logical units; users of
    // the region map it to device units when it is drawn.
    QRegion reg;
    reg.setRects(rects.constData(), int(rects.size()));
    QPainterPath p;
    p.addRegion(reg);
    return p;
}

// Turns one WMF record at a time into calls on the shared GdiPlayer. It keeps no state beyond the
// player reference, so everything carried between records lives in the player.
class WmfRun {
public:
    explicit WmfRun(GdiPlayer &gdi) : g(gdi) {}
    bool record(uint16_t fn, Rec r);

private:
    // Looks up an object table slot and returns it only when it holds a region; an empty slot or
    // one holding any other kind of object yields null.
    const GdiRegion *region(uint16_t index) const
    {
        const GdiObject *o = g.object(index);
        return o ? std::get_if<GdiRegion>(o) : nullptr;
    }
    // Regions are stored in logical units; this maps them with the player's current
    // logical-to-device transform, so the mapping in force when the region is used applies, not
    // the one at its creation.
    QPainterPath deviceRegion(const GdiRegion &reg) const { return g.logicalToDevice().map(reg.path); }
    void dibBlit(Rec r, size_t dibAt, QRectF dest, double xSrc, double ySrc, double cxSrc, double cySrc, uint32_t rop, bool pal);
    GdiPlayer &g;
};

// Decodes the packed DIB found dibAt bytes into the record and blits the given source rectangle of
// it to dest with the raster operation. If the bitmap fails to decode, the blit still runs with a
// null image, so the raster operation is applied without a source.
void WmfRun::dibBlit(Rec r, size_t dibAt, QRectF dest, double xSrc, double ySrc, double cxSrc, double cySrc, uint32_t rop, bool pal)
{
    const ByteView dib = r.r.tail(dibAt);
    const QImage img = decodePackedDib(dib, pal);
    if (img.isNull()) {
        g.blit(dest, QImage(), QRectF(), rop);
        return;
    }
    // For bottom-up DIBs the source y counts from the bottom row, so it is flipped into QImage's
    // top-down rows; for example height 100, ySrc 10 and cySrc 20 give a top of 70.
    const double top = dibIsBottomUp(dib) ? img.height() - ySrc - cySrc : ySrc;
    g.blit(dest, img, QRectF(xSrc, top, cxSrc, cySrc), rop);
}

// Dispatches on the record's function number and returns false only for META_EOF, which stops the
// play; unknown functions are ignored. The parameter indices below follow each record's reversed
// layout, as Rec::yx and Rec::rect read it.
bool WmfRun::record(uint16_t fn, Rec r)
{
    switch (fn) {
    case META_EOF: return false;
    case META_SAVEDC: g.saveDc(); break;
    case META_RESTOREDC: g.restoreDc(r.p(0)); break;
    case META_SETBKMODE: g.s.bkMode = r.u(0); break;
    case META_SETMAPMODE: g.setMapMode(r.u(0)); break;
    case META_SETROP2: g.s.rop2 = r.u(0); break;
    case META_SETPOLYFILLMODE: g.s.polyFillMode = r.u(0); break;
    case META_SETTEXTALIGN: g.s.textAlign = r.u(0); break;
    case META_SETTEXTCHAREXTRA: g.s.textCharExtra = r.p(0); break;
    case META_SETBKCOLOR: g.s.bkColor = colorRef(r.u32(0)); break;
    case META_SETTEXTCOLOR: g.s.textColor = colorRef(r.u32(0)); break;
    case META_SETWINDOWORG: g.setWindowOrg(r.yx(0)); break;
    // The extent is stored height first, then width.
    case META_SETWINDOWEXT: g.setWindowExt(QSizeF(r.p(1), r.p(0))); break;
    case META_OFFSETWINDOWORG: g.setWindowOrg(g.s.winOrg + r.yx(0)); break;
    case META_SCALEWINDOWEXT: {
        // The parameters run y denominator, y numerator, x denominator, x numerator, and a zero
        // denominator leaves the extent unchanged; for example a width of 1000 with xn 1 and xd 2
        // becomes 500.
        const int yd = r.p(0), yn = r.p(1), xd = r.p(2), xn = r.p(3);
        if (xd && yd)
            g.setWindowExt(QSizeF(g.s.winExt.width() * xn / xd, g.s.winExt.height() * yn / yd));
        break;
    }
    case META_SETVIEWPORTORG: case META_SETVIEWPORTEXT: case META_OFFSETVIEWPORTORG: case META_SCALEVIEWPORTEXT:
        // The viewport is the target rectangle we were given.
        break;
    case META_MOVETO: g.moveTo(r.yx(0)); break;
    case META_LINETO: g.lineTo(r.yx(0)); break;
    case META_RECTANGLE: g.rectangle(r.rect(0)); break;
    case META_ELLIPSE: g.ellipse(r.rect(0)); break;
    // ROUNDRECT carries the corner ellipse's height and width in words 0 and 1, before the
    // rectangle at word 2.
    case META_ROUNDRECT: g.roundRect(r.rect(2), QSizeF(r.p(1), r.p(0))); break;
    // WMF stores the end point before the start point, so the pair at words 2-3 is passed before
    // the pair at words 0-1; the bounding rectangle starts at word 4.
    case META_ARC: g.arc(r.rect(4), r.yx(2), r.yx(0), GdiPlayer::ArcKind::Arc); break;
    case META_PIE: g.arc(r.rect(4), r.yx(2), r.yx(0), GdiPlayer::ArcKind::Pie); break;
    case META_CHORD: g.arc(r.rect(4), r.yx(2), r.yx(0), GdiPlayer::ArcKind::Chord); break;
    // The point count is word 0 and the x/y pairs follow at byte 8.
    case META_POLYGON: g.polygon(points(r.r, 8, r.u(0))); break;
    case META_POLYLINE: g.polyline(points(r.r, 8, r.u(0))); break;
    case META_POLYPOLYGON: {
        // Word 0 is the polygon count, then one point count per polygon, then all the points in
        // order. The count is checked against the record's length before the count table is read,
        // so a huge n fails at once; for example n 2 with counts 4 and 3 puts the points at bytes
        // 12 and 28.
        const uint32_t n = r.u(0);
        if (n > r.words())
            throw Fault{};
        size_t at = 8 + 2 * size_t(n);
        QVector<QPolygonF> polys;
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t c = r.u(1 + i);
            polys.append(points(r.r, at, c));
            at += 4 * size_t(c);
        }
        g.polyPolygon(polys);
        break;
    }
    // SETPIXEL holds the colour in words 0-1 and the point after it.
    case META_SETPIXEL: g.setPixel(r.yx(2), colorRef(r.u32(0))); break;
    case META_INTERSECTCLIPRECT: g.intersectClipRect(r.rect(0)); break;
    case META_EXCLUDECLIPRECT: g.excludeClipRect(r.rect(0)); break;
    case META_OFFSETCLIPRGN: g.offsetClip(r.yx(0)); break;
    case META_SELECTOBJECT: g.selectObject(r.u(0)); break;
    case META_DELETEOBJECT: g.deleteObject(r.u(0)); break;
    case META_SELECTCLIPREGION: {
        // When the index holds no region, selectClipDevice is given a null path with RGN_COPY;
        // otherwise it gets the region mapped to device units.
        const GdiRegion *reg = region(r.u(0));
        if (reg) {
            const QPainterPath p = deviceRegion(*reg);
            g.selectClipDevice(&p, RGN_COPY);
        } else {
            g.selectClipDevice(nullptr, RGN_COPY);
        }
        break;
    }
    case META_CREATEPENINDIRECT: {
        // The pen's style is word 0 and its width is word 1, while word 2 is skipped and the
        // colour takes words 3-4. Widths of 1 or less are marked cosmetic.
        GdiPen p;
        p.style = r.u(0);
        p.width = r.p(1);
        p.color = colorRef(r.u32(3));
        p.null = (p.style & PS_STYLE_MASK) == PS_NULL;
        p.cosmetic = p.width <= 1;
        g.addObject(p);
        break;
    }
    case META_CREATEBRUSHINDIRECT: {
        // The hatch index is read at word 3, after the two colour words. Only solid, null and
        // hatched styles are kept; any other style is drawn as solid in its colour.
        GdiBrush b;
        b.style = r.u(0);
        b.color = colorRef(r.u32(1));
        b.hatch = r.u(3);
        if (b.style != BS_SOLID && b.style != BS_NULL && b.style != BS_HATCHED)
            b.style = BS_SOLID;
        g.addObject(b);
        break;
    }
    case META_DIBCREATEPATTERNBRUSH: {
        GdiBrush b;
        b.style = BS_DIBPATTERNPT;
        // The packed DIB starts at byte 10, after the style and colour-usage words; word 1 tells
        // whether its colour table holds palette indices. When the DIB fails to decode, the brush
        // is given a middle grey colour.
        b.pattern = decodePackedDib(r.r.tail(10), r.u(1) == DIB_PAL_COLORS);
        if (b.pattern.isNull())
            b.color = QColor(128, 128, 128);
        g.addObject(b);
        break;
    }
    case META_CREATEPATTERNBRUSH: {
        // A device-dependent bitmap pattern: shown as a middle grey.
        GdiBrush b;
        b.color = QColor(128, 128, 128);
        g.addObject(b);
        break;
    }
    case META_CREATEFONTINDIRECT: {
        // The height, width, escapement and weight are words, with word 3 skipped; italic,
        // underline, strike-out and charset are single bytes at 16 to 19, and the face name starts
        // at byte 24.
        GdiFont f;
        f.height = r.p(0);
        f.width = r.p(1);
        f.escapement = r.p(2);
        f.weight = r.p(4);
        f.italic = r.r.u8(16);
        f.underline = r.r.u8(17);
        f.strikeOut = r.r.u8(18);
        f.charset = r.r.u8(19);
        QByteArray face;
        // The face name is read up to 32 bytes or its first zero byte, stopping early if the
        // record ends, and is then decoded with the font's own charset.
        for (size_t i = 24; i < 24 + 32 && r.r.has(i, 1); ++i) {
            if (!r.r.u8(i))
                break;
            face.append(char(r.r.u8(i)));
        }
        f.face = decodeAnsi(face, f.charset);
        g.addObject(f);
        break;
    }
    // An empty palette object still takes a table slot, which keeps later object indices aligned
    // with the file's; the palette's entries are not read.
    case META_CREATEPALETTE: g.addObject(GdiPalette{}); break;
    // A malformed region throws Fault here, which ends the play at this record.
    case META_CREATEREGION: g.addObject(GdiRegion{regionObject(r.r)}); break;
    case META_FILLREGION: {
        const GdiRegion *reg = region(r.u(0));
        // Word 0 is the region index and word 1 the brush index; nothing is drawn unless both
        // slots hold the right kind of object.
        const GdiBrush *b = g.brushObject(r.u(1));
        if (reg && b)
            g.fillRegion(deviceRegion(*reg), *b);
        break;
    }
    case META_FRAMEREGION: {
        const GdiRegion *reg = region(r.u(0));
        const GdiBrush *b = g.brushObject(r.u(1));
        if (reg && b)
            g.frameRegion(deviceRegion(*reg), *b, QSizeF(r.p(3), r.p(2)));
        break;
    }
    case META_PAINTREGION: {
        const GdiRegion *reg = region(r.u(0));
        // PAINTREGION fills with whatever brush is currently selected.
        if (reg)
            g.fillRegion(deviceRegion(*reg), g.s.brush);
        break;
    }
    case META_INVERTREGION: {
        const GdiRegion *reg = region(r.u(0));
        if (reg)
            g.invertRegion(deviceRegion(*reg));
        break;
    }
    case META_TEXTOUT: {
        // TEXTOUT holds the byte count at word 0, the string from byte 8 padded to an even length,
        // and then y and x; for example n 5 pads to 6, so y is at byte 14 and x at byte 16.
        const uint32_t n = r.u(0);
        const size_t pad = (n + 1) & ~1u;
        const QString s = decodeText(r.r.sub(8, n), g.s.font.charset);
        const QPointF at(r.r.i16(8 + pad + 2), r.r.i16(8 + pad));
        g.textOut(at, s, {}, 0, nullptr, false);
        break;
    }
    case META_EXTTEXTOUT: {
        // EXTTEXTOUT holds y and x at words 0-1, the count at word 2 and the options at word 3. A
        // rectangle of four words follows only when ETO_OPAQUE or ETO_CLIPPED is set, which moves
        // the string from byte 14 to byte 22.
        const QPointF at = r.yx(0);
        const uint32_t n = r.u(2), options = r.u(3);
        size_t pos = 14;
        QRectF rect;
        const bool hasRect = options & (ETO_OPAQUE | ETO_CLIPPED);
        if (hasRect) {
            rect = QRectF(QPointF(r.r.i16(14), r.r.i16(16)), QPointF(r.r.i16(18), r.r.i16(20)));
            pos = 22;
        }
        const QString s = decodeText(r.r.sub(pos, n), g.s.font.charset);
        // The advances start after the string padded to an even byte count. They are used only
        // when present for every byte and equal in number to the decoded characters; otherwise the
        // text is laid out without them.
        pos += (n + 1) & ~1u;
        QVector<QPointF> adv;
        if (r.r.has(pos, size_t(n) * 2)) {
            // Advances are per byte; a multi-byte character set would need a map, so this
            // holds for the single-byte sets we decode.
            for (uint32_t i = 0; i < n && int(i) < s.size(); ++i)
                adv.append(QPointF(r.r.i16(pos + 2 * i), 0));
            if (adv.size() != s.size())
                adv.clear();
        }
        g.textOut(at, s, adv, options, hasRect ? &rect : nullptr, false);
        break;
    }
    // PATBLT holds the raster operation at words 0-1, then height, width, y and x.
    case META_PATBLT: g.blit(QRectF(QPointF(r.p(5), r.p(4)), QSizeF(r.p(3), r.p(2))), QImage(), QRectF(), r.u32(0)); break;
    case META_STRETCHDIB:
        // STRETCHDIB holds the raster operation at words 0-1 and the colour usage at word 2.
        // Source height, width, y and x follow at words 3-6, and destination height, width, y and
        // x at words 7-10; the DIB starts at byte 28.
        dibBlit(r, 28, QRectF(QPointF(r.p(10), r.p(9)), QSizeF(r.p(8), r.p(7))), r.p(6), r.p(5), r.p(4), r.p(3),
                r.u32(0), r.u(2) == DIB_PAL_COLORS);
        break;
    case META_DIBSTRETCHBLT: case META_STRETCHBLT:
        // A 14-word record carries no bitmap and is passed to blit with no image. Otherwise
        // DIBSTRETCHBLT has a DIB at byte 26, and STRETCHBLT's bitmap is not drawn.
        if (r.words() == 14)  // no source bitmap
            g.blit(QRectF(QPointF(r.p(10), r.p(9)), QSizeF(r.p(8), r.p(7))), QImage(), QRectF(), r.u32(0));
        else if (fn == META_DIBSTRETCHBLT)
            dibBlit(r, 26, QRectF(QPointF(r.p(9), r.p(8)), QSizeF(r.p(7), r.p(6))), r.p(5), r.p(4), r.p(3), r.p(2),
                    r.u32(0), false);
        break;
    case META_DIBBITBLT: case META_BITBLT:
        // The bit blits lack a source size: 12 words means no bitmap, and for DIBBITBLT the
        // destination size at words 4-5 is reused as the source size.
        if (r.words() == 12)
            g.blit(QRectF(QPointF(r.p(8), r.p(7)), QSizeF(r.p(6), r.p(5))), QImage(), QRectF(), r.u32(0));
        else if (fn == META_DIBBITBLT)
            dibBlit(r, 22, QRectF(QPointF(r.p(7), r.p(6)), QSizeF(r.p(5), r.p(4))), r.p(3), r.p(2), r.p(5), r.p(4),
                    r.u32(0), false);
        break;
    case META_SETDIBTODEV: {
        // The destination size doubles as the source size, and the copy always uses SRCCOPY.
        const QSizeF size(r.p(6), r.p(5));
        dibBlit(r, 24, QRectF(QPointF(r.p(8), r.p(7)), size), r.p(4), r.p(3), size.width(), size.height(), SRCCOPY,
                r.u(0) == DIB_PAL_COLORS);
        break;
    }
    default:
        break;
    }
    return true;
}

}  // namespace

// Resets h and then fills it from the stream. It returns false when any Fault is raised while
// reading, or when the META_HEADER's type, header size or version is not one accepted here.
bool readWmfHeader(ByteView v, WmfHeader &h)
{
    try {
        h = WmfHeader();
        // A placeable header puts its bounding box at bytes 6-13 and its units per inch at byte
        // 14, and pushes the META_HEADER to byte 22.
        if (v.u32(0) == kPlaceableKey) {
            h.placeable = true;
            h.bbox = QRect(QPoint(v.i16(6), v.i16(8)), QPoint(v.i16(10), v.i16(12)));
            h.unitsPerInch = v.u16(14);
            h.start = 22;
        }
        const size_t s = h.start;
        const uint16_t type = v.u16(s), hsize = v.u16(s + 2), version = v.u16(s + 4);
        if ((type != 1 && type != 2) || hsize != 9 || (version != 0x100 && version != 0x300))
            return false;
        // The object count at byte 10 of the META_HEADER is handed to the player by playWmf; the
        // records follow the 18-byte header.
        h.objects = v.u16(s + 10);
        h.recordsStart = s + 18;
        if (!h.placeable) {
            // A plain WMF tells its extent only through its records: take the window it sets,
            // or else the bounds of the points it draws.
            QPointF org;
            QSizeF ext;
            bool haveOrg = false, haveExt = false;
            QRectF pts;
            size_t at = h.recordsStart;
            // The scan stops after 100000 records, at META_EOF, or at a record shorter than three
            // words or running past the stream.
            for (int n = 0; n < 100000 && v.has(at, 6); ++n) {
                const size_t words = v.u32(at);
                const uint16_t fn = v.u16(at + 4);
                if (words < 3 || !v.has(at, words * 2) || fn == META_EOF)
                    break;
                const ByteView r = v.sub(at, words * 2);
                auto addPt = [&](double x, double y) { pts = pts.isNull() ? QRectF(x, y, 0, 0) : pts.united(QRectF(x, y, 0, 0)); };
                // Only the first SETWINDOWORG counts, and only the first extent that is nonzero in
                // both dimensions; a zero extent is passed over, so a later one can still be
                // taken.
                if (fn == META_SETWINDOWORG && !haveOrg && words >= 5) {
                    org = QPointF(r.i16(8), r.i16(6));
                    haveOrg = true;
                } else if (fn == META_SETWINDOWEXT && !haveExt && words >= 5) {
                    ext = QSizeF(r.i16(8), r.i16(6));
                    haveExt = ext.width() != 0 && ext.height() != 0;
                } else if ((fn == META_POLYGON || fn == META_POLYLINE) && words >= 4) {
                    const int c = r.u16(6);
                    for (int i = 0; i < c && r.has(8 + 4 * size_t(i), 4); ++i)
                        addPt(r.i16(8 + 4 * i), r.i16(10 + 4 * i));
                } else if ((fn == META_RECTANGLE || fn == META_ELLIPSE || fn == META_ROUNDRECT) && words >= 7) {
                    // ROUNDRECT's rectangle sits two words later, after the corner size; its
                    // corners are read in the file's reversed order.
                    const size_t o = fn == META_ROUNDRECT ? 10 : 6;
                    if (r.has(o, 8)) {
                        addPt(r.i16(o + 6), r.i16(o + 4));
                        addPt(r.i16(o + 2), r.i16(o));
                    }
                } else if ((fn == META_LINETO || fn == META_MOVETO) && words >= 5) {
                    addPt(r.i16(8), r.i16(6));
                }
                at += words * 2;
            }
            // Without an extent, the window origin is ignored. The bounds of the points serve only
            // if they have both width and height; otherwise a 1000 by 1000 window is assumed.
            if (haveExt)
                h.window = QRectF(org, ext);
            else if (pts.width() > 0 && pts.height() > 0)
                h.window = pts;
            else
                h.window = QRectF(0, 0, 1000, 1000);
        }
        return true;
    } catch (const Fault &) {
        return false;
    }
}

QSize wmfDefaultSize(const WmfHeader &h)
{
    if (h.placeable) {
        // Placeable files convert the bounding box from units per inch to 96 dpi with rounding,
        // using 1440 units per inch when none is given; for example a width of 2880 gives (2880 *
        // 96 + 720) / 1440 = 192 pixels. Widening to qint64 keeps the product from overflowing,
        // and each side is at least 1.
        const int inch = h.unitsPerInch > 0 ? h.unitsPerInch : 1440;
        const qint64 w = qAbs(qint64(h.bbox.right()) - h.bbox.left()), hh = qAbs(qint64(h.bbox.bottom()) - h.bbox.top());
        return QSize(qMax<qint64>(1, (w * 96 + inch / 2) / inch), qMax<qint64>(1, (hh * 96 + inch / 2) / inch));
    }
    // Plain WMF: the window's units taken as pixels, brought within a screenful.
    double w = qAbs(h.window.width()), hh = qAbs(h.window.height());
    const double m = qMax(w, hh);
    // A plain file larger than 2048 on its long side is scaled, keeping its aspect, so that the
    // long side becomes 1024; for example 4000 by 3000 becomes 1024 by 768.
    if (m > 2048) {
        w = w * 1024 / m;
        hh = hh * 1024 / m;
    }
    return QSize(qMax(1, qRound(w)), qMax(1, qRound(hh)));
}

void playWmf(ByteView v, const WmfHeader &h, QPainter *painter, const QRectF &target)
{
    // Nothing is drawn into an empty target. Otherwise the header's window is mapped onto the
    // target as the viewport, so the file's logical coordinates fill the target; viewport records
    // are ignored in WmfRun.
    if (target.isEmpty())
        return;
    GdiPlayer gdi(painter, GdiPlayer::Kind::Wmf, QTransform(), h.objects, QSizeF(96 / 25.4, 96 / 25.4));
    if (h.placeable) {
        gdi.setWindowOrg(h.bbox.topLeft());
        gdi.setWindowExt(QSizeF(h.bbox.right() - h.bbox.left(), h.bbox.bottom() - h.bbox.top()));
    } else {
        gdi.setWindowOrg(h.window.topLeft());
        gdi.setWindowExt(h.window.size());
    }
    gdi.setViewportOrg(target.topLeft());
    gdi.setViewportExt(target.size());
    WmfRun run(gdi);
    size_t at = h.recordsStart;
    // Each record starts with its size in words and its function number. A record shorter than its
    // own three header words, larger than the stream, or not fitting in it ends the play, as do
    // META_EOF and a Fault from any record.
    while (v.has(at, 6)) {
        const size_t words = v.u32(at);
        const uint16_t fn = v.u16(at + 4);
        // The words > size / 2 test comes before the has check, so words * 2 cannot wrap around.
        if (words < 3 || words > v.size() / 2 || !v.has(at, words * 2))
            break;
        try {
            if (!run.record(fn, Rec{v.sub(at, words * 2)}))
                break;
        } catch (const Fault &) {
            break;
        }
        at += words * 2;
    }
}

}  // namespace tessaly::metafile
