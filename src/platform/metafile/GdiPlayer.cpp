/*
 * Replays recorded Windows GDI drawing calls from EMF and WMF streams onto a QPainter; decodeAnsi
 * also turns record byte strings into text by charset. A GdiPlayer keeps a GDI-style device
 * context in s (pen, brush, font, mapping, clip, current position, modes) with a bounded save
 * stack, plus a handle table whose objects are copied into s when selected. Each drawing call maps
 * logical coordinates through the mapping mode, window and viewport and world transform into
 * metafile device units, then through m_base into the painter's own space. Open paths and clip
 * regions are held in device units. Text is laid out from cached raw fonts and recorded advances,
 * with Qt shaping as a fallback, and raster operations become QPainter composition modes where the
 * engine has them. The constructor saves the painter and the destructor restores it, so every
 * painter change made during playback is undone when the player goes away.
 */
#include "platform/metafile/GdiPlayer.h"
#include "platform/metafile/GlyphRuns.h"

#include "platform/core/Cp1250.h"

#include <QFontMetricsF>
#include <QStringDecoder>
#include <QGlyphRun>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <limits>
#include <optional>

namespace tessaly::metafile {
using namespace gdi;

namespace {

// Limits that keep a hostile stream from turning into unbounded work.
constexpr int kMaxSaveDepth = 4096;
// Upper bound on the handle table, both for the size the caller passes in and for growth in
// createObject and addObject.
constexpr int kMaxObjects = 65536;
// Text whose em would exceed this many device pixels is skipped, and font pixel sizes are clamped
// to it.
constexpr double kMaxGlyphPixels = 8000;

// A rectangle far larger than any page: "no clip" when a region must be subtracted from it.
QPainterPath everything()
{
    QPainterPath p;
    // combineClip starts from this when no clip is set, so RGN_XOR and RGN_DIFF against "no clip"
    // leave everything except the given region.
    p.addRect(QRectF(-1e7, -1e7, 2e7, 2e7));
    return p;
}

// Rejects transforms with NaN or infinite entries, or with a translation of a billion units or
// more; drawing entry points check this first, so a broken mapping draws nothing instead of
// handing absurd coordinates to Qt.
bool finite(const QTransform &t)
{
    return qIsFinite(t.m11()) && qIsFinite(t.m12()) && qIsFinite(t.m21()) && qIsFinite(t.m22())
        && qIsFinite(t.dx()) && qIsFinite(t.dy()) && qAbs(t.dx()) < 1e9 && qAbs(t.dy()) < 1e9;
}

// The rectangle four corners outline (a fifth closing the figure allowed) when its sides run
// along the axes.
bool axisRectangle(const QPolygonF &p, QRectF *rect)
{
    // Four corners, or five when the last repeats the first; any other count, or a fifth point
    // that differs, is not a rectangle.
    const qsizetype n = p.size();
    if ((n != 4 && n != 5) || (n == 5 && p[4] != p[0]))
        return false;
    // The first edge sets the pattern: if it is horizontal, edges 0 and 2 must be horizontal and
    // edges 1 and 3 vertical, otherwise the reverse. For (0,0),(4,0),(4,2),(0,2) the first edge is
    // horizontal and each edge passes, giving the rectangle (0,0) 4×2.
    const bool horizontalFirst = p[0].y() == p[1].y();
    for (int i = 0; i < 4; ++i) {
        const QPointF a = p[i], b = p[(i + 1) % 4];
        if ((i % 2 == 0) == horizontalFirst ? a.y() != b.y() : a.x() != b.x())
            return false;
    }
    *rect = QRectF(p[0], p[2]).normalized();
    // A degenerate outline, with all corners on one line, has zero width or height and is refused.
    return rect->width() > 0 && rect->height() > 0;
}

// The same for a path that is one closed figure of straight lines (as rectangles, four-point
// polygons and rectangular path brackets come out).
bool axisRectangle(const QPainterPath &path, QRectF *rect)
{
    // QPainterPath::addRect yields five elements (a move and four lines back to the start), a bare
    // four-point polygon yields four. A curve, or a second move, fails the element check below, so
    // ellipses and paths with several figures are never taken for rectangles.
    const int n = path.elementCount();
    if (n != 4 && n != 5)
        return false;
    QPolygonF p;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (i == 0 ? !e.isMoveTo() : !e.isLineTo())
            return false;
        p.append(e);
    }
    return axisRectangle(p, rect);
}

// A device rectangle on whole pixels, as GDI places fills and bitmaps: rectangles that meet
// leave no half-covered seam between them. Null when it would vanish.
QRectF onWholePixels(const QRectF &device)
{
    // Each edge is rounded on its own, not the origin and size. For example (0.4,0.6)–(10.5,3.2)
    // becomes (0,1)–(11,3), an 11×2 rectangle; one that rounds to less than a pixel on either side
    // comes back null.
    const QRectF r(QPointF(std::round(device.left()), std::round(device.top())),
                   QPointF(std::round(device.right()), std::round(device.bottom())));
    return r.width() >= 1 && r.height() >= 1 ? r : QRectF();
}

}  // namespace

// Charsets without a listed code page, including a failed decoder, fall through to the
// Windows-1252 table below.
QString decodeAnsi(const QByteArray &bytes, int charset)
{
    // Charset 238 goes through the project's own fromCp1250 rather than QStringDecoder.
    if (charset == 238)
        return fromCp1250(bytes);
    const char *name = nullptr;
    switch (charset) {
    case 204: name = "windows-1251"; break;
    case 161: name = "windows-1253"; break;
    case 162: name = "windows-1254"; break;
    case 177: name = "windows-1255"; break;
    case 178: name = "windows-1256"; break;
    case 186: name = "windows-1257"; break;
    default: break;
    }
    // QStringDecoder may not know a name on some builds; isValid guards that, and the text then
    // falls back to the 1252 mapping.
    if (name) {
        QStringDecoder dec(name);
        if (dec.isValid())
            return dec.decode(bytes);
    }
    // Windows-1252: Latin-1 with printable characters in 0x80..0x9F.
    static const char16_t k80[32] = {0x20AC, 0x81, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                     0x2039, 0x0152, 0x8D, 0x017D, 0x8F, 0x90, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                     0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D, 0x017E, 0x0178};
    // One QChar per byte: the 1252 fallback never needs surrogates, so the string is sized to the
    // byte count up front.
    QString s(bytes.size(), Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes[i]);
        // With charset 2 the bytes 0x80..0x9F keep their own code points; for other charsets they
        // go through k80, indexed from 0x80.
        s[i] = (charset != 2 && c >= 0x80 && c < 0xA0) ? QChar(k80[c - 0x80]) : QChar(c);
    }
    return s;
}

// Pairs with the destructor: the painter is saved here and restored there. Everything else is set
// up before any record is played.
GdiPlayer::GdiPlayer(QPainter *painter, Kind kind, const QTransform &deviceToPainter, int objectCount,
                     QSizeF devicePixelsPerMm)
    : m_painter(painter), m_kind(kind), m_pxPerMm(devicePixelsPerMm)
{
    m_painter->save();
    m_painterTransform = m_painter->transform();
    // m_base takes metafile device units to the painter's device, through the caller's mapping and
    // the transform the painter already had. Every later transform is built on top of it.
    m_base = deviceToPainter * m_painterTransform;
    // A clip the caller already set is kept, so applyClip can intersect the metafile's clip with
    // it instead of replacing it.
    m_hadClip = m_painter->hasClipping();
    if (m_hadClip)
        m_initialClip = m_painter->clipPath();
    // A negative count gives an empty table, and anything above kMaxObjects is capped;
    // createObject and addObject can still grow it up to the cap.
    m_objects.resize(size_t(qBound(0, objectCount, kMaxObjects)));
    // Only engines that support raster operations get the XOR, NOT and similar modes; other paths
    // check m_rasterOps and fall back or skip.
    m_rasterOps = m_painter->paintEngine() && m_painter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    m_painter->setRenderHint(QPainter::Antialiasing, true);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    // WMF playback starts with an opaque background mode, so text and hatches are backed by
    // bkColor until the stream changes it.
    if (kind == Kind::Wmf)
        s.bkMode = OPAQUE;
}

GdiPlayer::~GdiPlayer()
{
    // Undoes transforms, clips, composition modes and render hints set during playback, as well as
    // the constructor's hints.
    m_painter->restore();
}

// ---- objects -----------------------------------------------------------------------------

void GdiPlayer::createObject(uint32_t index, GdiObject obj)
{
    // EMF records name their own handle slot. An index past the table grows it, and any index at
    // or above kMaxObjects is dropped.
    if (index >= m_objects.size()) {
        // Some writers count handles wrongly; grow within the limit rather than drop objects.
        if (index >= uint32_t(kMaxObjects))
            return;
        m_objects.resize(index + 1);
    }
    // An existing object in the slot is replaced without notice.
    m_objects[index] = std::move(obj);
}

// Used where the record gives no slot (WMF style): the object goes into the lowest empty slot, or
// is appended. Once the table is full at kMaxObjects the object is discarded.
void GdiPlayer::addObject(GdiObject obj)
{
    // The lowest free slot; no slot below m_freeHint is free, so a long run of creations
    // does not rescan the table each time.
    for (size_t i = m_freeHint; i < m_objects.size(); ++i) {
        if (std::holds_alternative<std::monostate>(m_objects[i])) {
            m_objects[i] = std::move(obj);
            m_freeHint = i + 1;
            return;
        }
    }
    // No free slot was found, so every slot below the end is taken; the hint moves to the end even
    // when the push is refused.
    m_freeHint = m_objects.size();
    if (m_objects.size() < size_t(kMaxObjects)) {
        m_objects.push_back(std::move(obj));
        m_freeHint = m_objects.size();
    }
}

const GdiObject *GdiPlayer::object(uint32_t index) const
{
    // Out-of-range handles give null. An index inside the table may still point at an empty
    // std::monostate slot.
    return index < m_objects.size() ? &m_objects[index] : nullptr;
}

const GdiBrush *GdiPlayer::brushObject(uint32_t index) const
{
    // Null when the handle is out of range or holds anything other than a brush.
    const GdiObject *o = object(index);
    return o ? std::get_if<GdiBrush>(o) : nullptr;
}

void GdiPlayer::selectObject(uint32_t index)
{
    // Stock handles exist only in EMF, marked by the kStockObject bit. They are built here from
    // fixed values and never touch the table. Unknown stock numbers are ignored.
    if (m_kind == Kind::Emf && (index & kStockObject)) {
        switch (index & ~kStockObject) {
        case WHITE_BRUSH: s.brush = GdiBrush{BS_SOLID, Qt::white, 0, {}, false}; break;
        case LTGRAY_BRUSH: s.brush = GdiBrush{BS_SOLID, QColor(192, 192, 192), 0, {}, false}; break;
        case GRAY_BRUSH: s.brush = GdiBrush{BS_SOLID, QColor(128, 128, 128), 0, {}, false}; break;
        case DKGRAY_BRUSH: s.brush = GdiBrush{BS_SOLID, QColor(64, 64, 64), 0, {}, false}; break;
        case BLACK_BRUSH: s.brush = GdiBrush{BS_SOLID, Qt::black, 0, {}, false}; break;
        case NULL_BRUSH: s.brush = GdiBrush{BS_NULL, Qt::white, 0, {}, false}; break;
        // The DC brush and DC pen select their default white brush and default pen; the record
        // that changes a DC colour is not handled here.
        case DC_BRUSH: s.brush = GdiBrush{BS_SOLID, Qt::white, 0, {}, false}; break;
        case WHITE_PEN: s.pen = GdiPen{}; s.pen.color = Qt::white; break;
        case BLACK_PEN: case DC_PEN: s.pen = GdiPen{}; break;
        case NULL_PEN: s.pen = GdiPen{}; s.pen.null = true; break;
        case OEM_FIXED_FONT: case ANSI_FIXED_FONT: case SYSTEM_FIXED_FONT:
            s.font = GdiFont{}; s.font.face = QStringLiteral("Courier New"); break;
        case ANSI_VAR_FONT: case SYSTEM_FONT: case DEVICE_DEFAULT_FONT: case DEFAULT_GUI_FONT:
            s.font = GdiFont{}; s.font.face = QStringLiteral("Arial"); break;
        default: break;
        }
        return;
    }
    // Selecting a missing or deleted handle leaves the state unchanged.
    const GdiObject *o = object(index);
    if (!o)
        return;
    if (auto *p = std::get_if<GdiPen>(o))
        s.pen = *p;
    else if (auto *b = std::get_if<GdiBrush>(o))
        s.brush = *b;
    else if (auto *f = std::get_if<GdiFont>(o))
        s.font = *f;
    else if (auto *r = std::get_if<GdiRegion>(o)) {
        // Selecting a region makes it the clip region.
        const QPainterPath dev = m_kind == Kind::Wmf ? logicalToDevice().map(r->path) : r->path;
        // WMF regions are stored in logical units and are mapped with the mapping in force when
        // selected; EMF regions are already in device units.
        selectClipDevice(&dev, RGN_COPY);
    }
}

void GdiPlayer::deleteObject(uint32_t index)
{
    if (index < m_objects.size()) {
        // The slot becomes empty and the free hint is lowered, so the next addObject can reuse it.
        m_objects[index] = std::monostate{};
        m_freeHint = qMin(m_freeHint, size_t(index));
    }
}

// ---- state -------------------------------------------------------------------------------

void GdiPlayer::saveDc()
{
    // Saves beyond kMaxSaveDepth are dropped without notice; a later relative restore then lands
    // on an older saved state.
    if (m_stack.size() < size_t(kMaxSaveDepth))
        m_stack.push_back(s);
}

void GdiPlayer::restoreDc(int relative)
{
    int n = int(m_stack.size());
    // A negative value counts back from the top, a positive one names a saved instance counting
    // from one. With three saved states, -1 selects index 2 and 2 selects index 1. Out-of-range
    // values do nothing.
    int target = relative < 0 ? n + relative : relative - 1;  // positive: absolute instance
    if (target < 0 || target >= n)
        return;
    // Decided before s is overwritten, so the painter's clip is only redone when the restored
    // state actually differs.
    const bool clipChanged = s.hasClip != m_stack[target].hasClip || s.clip != m_stack[target].clip;
    s = m_stack[target];
    // The restored entry and everything above it are popped, as in GDI.
    m_stack.resize(size_t(target));
    dirty();
    if (clipChanged)
        applyClip();
}

void GdiPlayer::setMapMode(uint32_t mode)
{
    // Values outside the range of GDI mapping modes are ignored, and the previous mode stays.
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return;
    s.mapMode = mode;
    dirty();
}

void GdiPlayer::setWindowExt(QSizeF e)
{
    // A zero extent would divide by zero in logicalToDevice, so it is ignored. Negative extents
    // are kept, because they flip an axis.
    if (e.width() == 0 || e.height() == 0)
        return;
    s.winExt = e;
    dirty();
}

void GdiPlayer::setViewportExt(QSizeF e)
{
    if (e.width() == 0 || e.height() == 0)
        return;
    s.vpExt = e;
    dirty();
}

void GdiPlayer::modifyWorldTransform(const QTransform &t, uint32_t mode)
{
    switch (mode) {
    case MWT_IDENTITY: s.world = QTransform(); break;
    // QTransform multiplies row vectors, so t * world applies t before the existing world
    // transform and world * t applies it after.
    case MWT_LEFTMULTIPLY: s.world = t * s.world; break;
    case MWT_RIGHTMULTIPLY: s.world = s.world * t; break;
    case MWT_SET: s.world = t; break;
    default: return;
    }
    dirty();
}

QTransform GdiPlayer::logicalToDevice() const
{
    double sx = 1, sy = 1;
    // WMF has no world transform and treats every mode except isotropic as anisotropic, so only
    // the window and viewport decide its scale.
    const uint32_t mode = m_kind == Kind::Wmf ? (s.mapMode == MM_ISOTROPIC ? MM_ISOTROPIC : MM_ANISOTROPIC) : s.mapMode;
    switch (mode) {
    case MM_TEXT: break;
    // The fixed modes are metric or imperial units, with y pointing up. MM_LOMETRIC is 0.1 mm per
    // unit, so at 4 pixels per mm sx is 0.4 and sy is −0.4.
    case MM_LOMETRIC: sx = m_pxPerMm.width() / 10; sy = -m_pxPerMm.height() / 10; break;
    case MM_HIMETRIC: sx = m_pxPerMm.width() / 100; sy = -m_pxPerMm.height() / 100; break;
    case MM_LOENGLISH: sx = m_pxPerMm.width() * 0.254; sy = -m_pxPerMm.height() * 0.254; break;
    case MM_HIENGLISH: sx = m_pxPerMm.width() * 0.0254; sy = -m_pxPerMm.height() * 0.0254; break;
    case MM_TWIPS: sx = m_pxPerMm.width() * 25.4 / 1440; sy = -m_pxPerMm.height() * 25.4 / 1440; break;
    default:
        // Anisotropic scale is viewport extent over window extent on each axis. For example a
        // 100×50 viewport over a 10×10 window gives sx 10 and sy 5.
        sx = s.vpExt.width() / s.winExt.width();
        sy = s.vpExt.height() / s.winExt.height();
        // Isotropic keeps one scale on both axes, the smaller magnitude, but keeps each axis's
        // sign. In the example above both become 5.
        if (mode == MM_ISOTROPIC) {
            const double m = qMin(qAbs(sx), qAbs(sy));
            sx = sx < 0 ? -m : m;
            sy = sy < 0 ? -m : m;
        }
        break;
    }
    // Maps the window origin onto the viewport origin. With winOrg x 100, vpOrg x 0 and sx 2,
    // logical x 100 lands on device x 0.
    QTransform page(sx, 0, 0, sy, s.vpOrg.x() - s.winOrg.x() * sx, s.vpOrg.y() - s.winOrg.y() * sy);
    // World first, then page: a logical point goes through s.world before the window-to-viewport
    // mapping.
    return s.world * page;
}

const QTransform &GdiPlayer::fullTransform()
{
    // The cached product stays in use until m_transformValid is cleared, so calls in between reuse
    // one computed transform.
    if (!m_transformValid) {
        m_full = logicalToDevice() * m_base;
        m_transformValid = true;
    }
    return m_full;
}

void GdiPlayer::useTransform(const QTransform &t)
{
    m_painter->setTransform(t);
}

double GdiPlayer::deviceScaleY()
{
    const QTransform &f = fullTransform();
    // Length of the transformed y axis: how many painter units one logical unit of height becomes,
    // rotation and shear included.
    return std::hypot(f.m21(), f.m22());
}

// ---- clipping ----------------------------------------------------------------------------

void GdiPlayer::applyClip()
{
    // The caller's clip was set under the painter's original transform, so it is restored under
    // that transform first. The metafile clip, in device units, is then intersected under m_base.
    if (m_hadClip) {
        useTransform(m_painterTransform);
        m_painter->setClipPath(m_initialClip);
        if (s.hasClip) {
            useTransform(m_base);
            m_painter->setClipPath(s.clip, Qt::IntersectClip);
        }
    } else if (s.hasClip) {
        useTransform(m_base);
        m_painter->setClipPath(s.clip);
    } else {
        // With no clip from either side, clipping is switched off rather than set to an empty
        // path, which would hide everything.
        m_painter->setClipping(false);
    }
}

void GdiPlayer::combineClip(const QPainterPath &p, uint32_t mode)
{
    // A region from a broken mapping (infinite or absurd coordinates) would only stall the
    // path operations; such a clip is ignored.
    const QRectF b = p.controlPointRect();
    // Checked on the control-point box, so it runs before any path boolean is attempted.
    if (!qIsFinite(b.left()) || !qIsFinite(b.top()) || !qIsFinite(b.right()) || !qIsFinite(b.bottom())
        || qAbs(b.left()) > 1e9 || qAbs(b.top()) > 1e9 || qAbs(b.right()) > 1e9 || qAbs(b.bottom()) > 1e9)
        return;
    QPainterPath cur = s.hasClip ? s.clip : everything();
    switch (mode) {
    // With no clip set, AND takes the region itself, since everything intersected with p is p.
    case RGN_AND: cur = s.hasClip ? cur.intersected(p) : p; break;
    // OR with no clip leaves the page unclipped, because everything united with p is everything.
    // The line below keeps hasClip false in that case.
    case RGN_OR: cur = s.hasClip ? cur.united(p) : cur; break;
    // Symmetric difference built from union minus intersection; starting from "no clip" this
    // leaves the whole area except p.
    case RGN_XOR: cur = cur.united(p).subtracted(cur.intersected(p)); break;
    case RGN_DIFF: cur = cur.subtracted(p); break;
    case RGN_COPY: cur = p; break;
    default: return;
    }
    // Every mode except OR on an unclipped state leaves a clip in force, even if the result is an
    // empty path.
    s.hasClip = !(mode == RGN_OR && !s.hasClip);
    s.clip = cur;
    applyClip();
}

void GdiPlayer::selectClipDevice(const QPainterPath *devicePath, uint32_t mode)
{
    // A null region matters only for RGN_COPY, where it removes the clip; every other mode with a
    // null region does nothing.
    if (!devicePath) {
        if (mode == RGN_COPY) {
            s.hasClip = false;
            s.clip = QPainterPath();
            applyClip();
        }
        return;
    }
    combineClip(*devicePath, mode);
}

void GdiPlayer::intersectClipRect(const QRectF &r)
{
    QPainterPath p;
    p.addRect(r.normalized());
    // The rectangle is given in logical units, so it is mapped to device units with the current
    // mapping before it joins the clip.
    combineClip(logicalToDevice().map(p), RGN_AND);
}

void GdiPlayer::excludeClipRect(const QRectF &r)
{
    QPainterPath p;
    p.addRect(r.normalized());
    // Subtracts from the whole area when no clip is set, as combineClip starts from everything.
    combineClip(logicalToDevice().map(p), RGN_DIFF);
}

void GdiPlayer::offsetClip(QPointF off)
{
    if (!s.hasClip)
        return;
    const QTransform l = logicalToDevice();
    // Only the displacement is mapped, not the point itself. Under a scale of 2 an offset of (3,0)
    // moves the clip by (6,0), whatever the window origin.
    const QPointF d = l.map(off) - l.map(QPointF(0, 0));
    s.clip.translate(d);
    applyClip();
}

// ---- pens and brushes --------------------------------------------------------------------

QPen GdiPlayer::qpen(const GdiPen &pen) const
{
    // Low bits choose the dash style, and separate bits choose end caps and joins, so each part is
    // masked out on its own below.
    const uint32_t style = pen.style & PS_STYLE_MASK;
    if (pen.null || style == PS_NULL)
        return QPen(Qt::NoPen);
    QColor c = pen.color;
    // R2_BLACK and R2_WHITE are done by swapping the colour, and beginRop then draws normally; the
    // brush does the same in qbrush.
    if (s.rop2 == R2_BLACK)
        c = Qt::black;
    else if (s.rop2 == R2_WHITE)
        c = Qt::white;
    QPen p(c);
    // A zero-width or cosmetic GDI pen is one device pixel wide whatever the scale; Qt's cosmetic
    // width 0 gives the same.
    if (pen.cosmetic || pen.width <= 0) {
        p.setWidth(0);
        p.setCosmetic(true);
    } else {
        p.setWidthF(pen.width);
    }
    switch (pen.style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE: p.setCapStyle(Qt::SquareCap); break;
    case PS_ENDCAP_FLAT: p.setCapStyle(Qt::FlatCap); break;
    default: p.setCapStyle(Qt::RoundCap); break;
    }
    switch (pen.style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL: p.setJoinStyle(Qt::BevelJoin); break;
    case PS_JOIN_MITER: p.setJoinStyle(Qt::MiterJoin); break;
    default: p.setJoinStyle(Qt::RoundJoin); break;
    }
    p.setMiterLimit(s.miterLimit / 2);  // GDI measures the whole miter, Qt half of it
    switch (style) {
    case PS_DASH: p.setStyle(Qt::DashLine); break;
    case PS_DOT: case PS_ALTERNATE: p.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: p.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: p.setStyle(Qt::DashDotDotLine); break;
    case PS_USERSTYLE: {
        QVector<qreal> d;
        // Qt dash lengths are in multiples of the pen width while GDI's are in logical units, so
        // each entry is divided by the width. Width 2 with dashes {6,2,4} gives {3,1,2} and then
        // {3,1,2,2}.
        const double w = p.widthF() > 0 ? p.widthF() : 1;
        for (qreal v : pen.dashes)
            d.append(qMax<qreal>(v / w, 0.01));
        // Qt needs dash and gap pairs; an odd list gets its last entry repeated.
        if (d.size() % 2)
            d.append(d.last());
        if (!d.isEmpty())
            p.setDashPattern(d);
        break;
    }
    default: break;
    }
    return p;
}

QBrush GdiPlayer::qbrush(const GdiBrush &b)
{
    QBrush q;
    QColor c = b.color;
    if (s.rop2 == R2_BLACK)
        c = Qt::black;
    else if (s.rop2 == R2_WHITE)
        c = Qt::white;
    switch (b.style) {
    case BS_NULL: return QBrush(Qt::NoBrush);
    case BS_HATCHED: {
        static const Qt::BrushStyle kHatch[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern,
                                                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        // Hatch numbers past the six known patterns become a solid fill in the brush colour.
        q = QBrush(c, b.hatch < 6 ? kHatch[b.hatch] : Qt::SolidPattern);
        break;
    }
    case BS_PATTERN: case BS_DIBPATTERN: case BS_DIBPATTERNPT:
        if (b.pattern.isNull())
            return QBrush(c);
        // Two-colour patterns take their colours from the DC at draw time: index 0 gets the text
        // colour and index 1 the background colour.
        if (b.monochrome && b.pattern.format() == QImage::Format_Indexed8 && b.pattern.colorCount() >= 2) {
            QImage img = b.pattern;
            img.setColor(0, s.textColor.rgb());
            img.setColor(1, s.bkColor.rgb());
            q = QBrush(img);
        } else {
            q = QBrush(b.pattern);
        }
        break;
    default: return QBrush(c);
    }
    // Patterns and hatches are laid out in device pixels, not stretched with the drawing.
    bool inv = false;
    // Shapes are drawn under the full logical transform. Giving the brush the inverse of the
    // logical part keeps pattern cells and origin in metafile device pixels (then scaled by
    // m_base). A singular mapping leaves the brush untransformed.
    const QTransform toLogical = logicalToDevice().inverted(&inv);
    if (inv)
        q.setTransform(toLogical);
    return q;
}

bool GdiPlayer::beginRop()
{
    // False means "draw nothing": R2_NOP leaves the destination as it is.
    if (s.rop2 == R2_NOP)
        return false;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (s.rop2) {
    case R2_XORPEN: mode = QPainter::RasterOp_SourceXorDestination; break;
    case R2_NOTXORPEN: mode = QPainter::RasterOp_NotSourceXorDestination; break;
    case R2_MASKPEN: mode = QPainter::RasterOp_SourceAndDestination; break;
    case R2_MERGEPEN: mode = QPainter::RasterOp_SourceOrDestination; break;
    case R2_NOT: mode = QPainter::RasterOp_NotDestination; break;
    case R2_NOTCOPYPEN: mode = QPainter::RasterOp_NotSource; break;
    case R2_MASKPENNOT: mode = QPainter::RasterOp_SourceAndNotDestination; break;
    case R2_MASKNOTPEN: mode = QPainter::RasterOp_NotSourceAndDestination; break;
    case R2_NOTMASKPEN: mode = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case R2_NOTMERGEPEN: mode = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case R2_MERGENOTPEN: mode = QPainter::RasterOp_NotSourceOrDestination; break;
    default: break;
    }
    // Modes with no composition mode, such as R2_COPYPEN and the colour swaps of R2_BLACK and
    // R2_WHITE, draw with normal source-over.
    if (mode != QPainter::CompositionMode_SourceOver) {
        if (!m_rasterOps)
            return mode != QPainter::RasterOp_SourceXorDestination && mode != QPainter::RasterOp_NotDestination;
        m_painter->setCompositionMode(mode);
        m_ropActive = true;
    }
    return true;
}

void GdiPlayer::endRop()
{
    // Only resets what beginRop set, so callers can pair the two calls without knowing which mode
    // was chosen.
    if (m_ropActive) {
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        m_ropActive = false;
    }
}

// ---- shapes ------------------------------------------------------------------------------

void GdiPlayer::drawShape(const QPainterPath &logical, bool fill, bool stroke)
{
    // While a path bracket is open, shapes only add to the path; they are drawn later by fillPath,
    // strokePath or strokeAndFillPath.
    if (m_pathOpen) {
        addToPath(logical, false);
        return;
    }
    const QTransform &f = fullTransform();
    if (!finite(f))
        return;
    // beginRop has to come before any painting, and endRop at the end restores source-over on
    // every path that passed it.
    if (!beginRop())
        return;
    QPainterPath path = logical;
    path.setFillRule(s.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    QRectF box;
    // A solid fill of an upright rectangle under a scale-only transform is filled on whole device
    // pixels, so neighbouring rectangles leave no antialiased seam. The stroke below is still
    // drawn under the full transform.
    if (fill && s.brush.style == BS_SOLID && f.type() <= QTransform::TxScale && axisRectangle(path, &box)) {
        const QRectF device = onWholePixels(f.mapRect(box));
        if (!device.isNull()) {
            // f.mapRect already gave painter-device coordinates, so the painter transform is reset
            // to identity for that fill.
            useTransform(QTransform());
            m_painter->fillRect(device, qbrush(s.brush));
            fill = false;
        }
    }
    useTransform(f);
    if (fill && s.brush.style != BS_NULL) {
        // An opaque background shows behind a hatch: bkColor first, then the hatch lines over it.
        if (s.brush.style == BS_HATCHED && s.bkMode == OPAQUE)
            m_painter->fillPath(path, s.bkColor);
        m_painter->fillPath(path, qbrush(s.brush));
    }
    if (stroke) {
        const QPen pen = qpen(s.pen);
        if (pen.style() != Qt::NoPen) {
            m_painter->strokePath(path, pen);
        }
    }
    endRop();
}

void GdiPlayer::addToPath(const QPainterPath &logical, bool continueFigure)
{
    const QPainterPath dev = logicalToDevice().map(logical);
    // Continuing applies only inside an open figure that has no pending move; lineTo, polylineTo
    // and arcs then extend the last figure, so closeFigure closes the whole run of segments.
    if (continueFigure && !m_pendingMove && m_path.elementCount() > 0) {
        // Continue the open figure: skip the shape's own starting move.
        for (int i = 0; i < dev.elementCount(); ++i) {
            const QPainterPath::Element e = dev.elementAt(i);
            if (e.isMoveTo())
                continue;
            if (e.isLineTo())
                m_path.lineTo(e);
            else if (e.isCurveTo() && i + 2 < dev.elementCount()) {
                m_path.cubicTo(e, dev.elementAt(i + 1), dev.elementAt(i + 2));
                i += 2;
            }
        }
    } else {
        // Starts a new figure; for shapes such as rectangles this keeps each one closed on its
        // own.
        m_path.addPath(dev);
    }
    // After any addition, later continuing calls join the figure just added.
    m_pendingMove = false;
}

void GdiPlayer::drawDevicePath(const QPainterPath &device, bool fill, bool stroke)
{
    // Paths are kept in device units but the pen is given in logical ones: draw the path
    // mapped back to logical units so that the pen width keeps its meaning.
    bool inv = false;
    // A singular mapping cannot be inverted, so the path is not drawn; callers still discard it.
    const QTransform back = logicalToDevice().inverted(&inv);
    if (!inv)
        return;
    // Cleared only around the drawShape call, so the shape is painted rather than sent back into
    // the path, and then restored.
    const bool open = m_pathOpen;
    m_pathOpen = false;
    drawShape(back.map(device), fill, stroke);
    m_pathOpen = open;
}

void GdiPlayer::moveTo(QPointF p)
{
    s.cur = p;
    // Only records the point; the next continuing addition to the path starts a new figure there.
    m_pendingMove = true;
}

void GdiPlayer::lineTo(QPointF p)
{
    QPainterPath path(s.cur);
    path.lineTo(p);
    if (m_pathOpen)
        addToPath(path, true);
    else
        strokeShape(path);
    // The current position moves even when the segment went into a path.
    s.cur = p;
}

void GdiPlayer::polyline(const QPolygonF &pts)
{
    // A single point draws nothing and, unlike polylineTo, polyline never moves the current
    // position.
    if (pts.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(pts);
    if (m_pathOpen)
        addToPath(path, false);
    else
        strokeShape(path);
}

void GdiPlayer::polylineTo(const QPolygonF &pts)
{
    if (pts.isEmpty())
        return;
    QPainterPath path(s.cur);
    for (const QPointF &p : pts)
        path.lineTo(p);
    if (m_pathOpen)
        addToPath(path, true);
    else
        strokeShape(path);
    // The current position ends at the last point, matching the segment just drawn from it.
    s.cur = pts.last();
}

void GdiPlayer::polygon(const QPolygonF &pts)
{
    // Two points still make a closed, zero-area figure whose outline is stroked.
    if (pts.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(pts);
    path.closeSubpath();
    drawShape(path, true, true);
}

namespace {
// Twice the area the closed polygon encloses, positive when it turns one way, negative the other.
double signedArea(const QPolygonF &p)
{
    // Shoelace sum over each edge, wrapping from the last point to the first. For the unit square
    // (0,0),(1,0),(1,1),(0,1) the terms are 0, 1, 1, 0, giving 2.
    double a = 0;
    for (qsizetype i = 0, n = p.size(); i < n; ++i) {
        const QPointF &u = p[i], &v = p[(i + 1) % n];
        a += u.x() * v.y() - v.x() * u.y();
    }
    return a;
}
}  // namespace

// Many filled rectangles in one record (a code's modules) are filled in one call: on a PDF page
// or a printer that is one operator per rectangle in whole numbers instead of a path each. On
// pixels each rectangle lies on whole device pixels, as a single rectangle does. False (nothing
// drawn) when the record is not that.
bool GdiPlayer::fillRectangles(const QVector<QPolygonF> &polys)
{
    // Only a solid, winding-rule fill with no outline qualifies: the rectangles are drawn without
    // a pen, and the direction check below relies on the winding rule. Inside a path bracket the
    // rectangles belong to the path instead.
    if (m_pathOpen || polys.size() < 2 || s.brush.style != BS_SOLID || s.polyFillMode != WINDING ||
        qpen(s.pen).style() != Qt::NoPen)
        return false;
    const QTransform &f = fullTransform();
    if (!finite(f) || f.type() > QTransform::TxScale)
        return false;
    // The raster engine gets rectangles snapped to device pixels; other engines (PDF, printers)
    // keep logical coordinates under the transform.
    const bool pixels = m_painter->paintEngine() && m_painter->paintEngine()->type() == QPaintEngine::Raster;
    QVector<QRectF> rects;
    rects.reserve(polys.size());
    // Starts at the largest double, so the first rectangle's corner always replaces it.
    QPointF origin(std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    // By the winding rule a rectangle drawn the other way round cuts a hole where it overlaps
    // the others (a frame is drawn so): filled one by one, they would cover the hole.
    int turn = 0;
    for (const QPolygonF &p : polys) {
        QRectF box;
        if (!axisRectangle(p, &box))
            return false;
        // All rectangles must turn the same way; mixing directions makes holes under the winding
        // rule, which separate fills would paint over.
        const int side = signedArea(p) > 0 ? 1 : -1;
        if (turn && side != turn)
            return false;
        turn = side;
        if (pixels) {
            // One rectangle that rounds away on pixels sends the whole record back to the general
            // path fill.
            box = onWholePixels(f.mapRect(box));
            if (box.isNull())
                return false;
        } else {
            // Tracks the smallest left and top edges over the group, used as the shared origin
            // below.
            origin = QPointF(std::min(origin.x(), box.left()), std::min(origin.y(), box.top()));
        }
        rects.append(box);
    }
    // Returning true even when beginRop refuses keeps polyPolygon from drawing the same record
    // again through drawShape.
    if (!beginRop())
        return true;
    if (pixels) {
        useTransform(QTransform());
    } else {
        // Coordinates from the group's corner keep the numbers short.
        for (QRectF &r : rects)
            r.translate(-origin);
        // The origin is added back in the transform, so the rectangles land where they would
        // without the shift.
        useTransform(QTransform::fromTranslate(origin.x(), origin.y()) * f);
    }
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(qbrush(s.brush));
    // One call for the whole record, with the pen and brush set just before it.
    m_painter->drawRects(rects.constData(), int(rects.size()));
    endRop();
    return true;
}

void GdiPlayer::polyPolygon(const QVector<QPolygonF> &polys)
{
    if (fillRectangles(polys))
        return;
    QPainterPath path;
    for (const QPolygonF &p : polys) {
        // Figures of fewer than two points are skipped; the rest are closed and filled together,
        // so the fill rule decides overlaps between them.
        if (p.size() < 2)
            continue;
        path.addPolygon(p);
        path.closeSubpath();
    }
    drawShape(path, true, true);
}

// Figures are added with addPolygon and not closed; each one starts a new figure in an open path.
void GdiPlayer::polyPolyline(const QVector<QPolygonF> &polys)
{
    QPainterPath path;
    for (const QPolygonF &p : polys)
        if (p.size() >= 2)
            path.addPolygon(p);
    if (m_pathOpen)
        addToPath(path, false);
    else
        strokeShape(path);
}

void GdiPlayer::polyBezier(const QPolygonF &pts)
{
    if (pts.size() < 4)
        return;
    QPainterPath path(pts[0]);
    // Needs a start point and then groups of three points. Leftover points at the end that do not
    // make a full group are ignored.
    for (int i = 1; i + 2 < pts.size(); i += 3)
        path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    if (m_pathOpen)
        addToPath(path, false);
    else
        strokeShape(path);
}

// The current position serves as the first point, so every group of three points makes one curve.
void GdiPlayer::polyBezierTo(const QPolygonF &pts)
{
    if (pts.size() < 3)
        return;
    QPainterPath path(s.cur);
    int i = 0;
    for (; i + 2 < pts.size(); i += 3)
        path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
    if (m_pathOpen)
        addToPath(path, true);
    else
        strokeShape(path);
    // i stops on the first index after the last full group, so pts[i-1] is that group's end point.
    // With five points one curve is drawn and the current position becomes pts[2].
    s.cur = pts[i - 1];
}

void GdiPlayer::polyDraw(const QPolygonF &pts, const QVector<uint8_t> &types)
{
    QPainterPath path(s.cur);
    QPointF start = s.cur;
    for (int i = 0; i < pts.size() && i < types.size(); ++i) {
        // The low bit is masked off here and read below as "close the figure". A value of 6 starts
        // a new figure, 2 adds a line, and 4 takes this point and the next two as one Bézier
        // curve.
        const int t = types[i] & ~1;
        if (t == 6) {
            path.moveTo(pts[i]);
            start = pts[i];
        } else if (t == 2) {
            path.lineTo(pts[i]);
        } else if (t == 4 && i + 2 < pts.size()) {
            path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
            i += 2;
        }
        // i already points at the last point used, so a close flag on a curve's last point closes
        // after the whole curve; the figure then restarts at its own start point.
        if (i < types.size() && (types[i] & 1)) {
            path.closeSubpath();
            path.moveTo(start);
        }
        // Clamped to the last point, so the current position always names a real point even after
        // a curve.
        s.cur = pts[qMin(i, int(pts.size()) - 1)];
    }
    if (m_pathOpen)
        addToPath(path, true);
    else
        strokeShape(path);
}

void GdiPlayer::rectangle(const QRectF &box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    drawShape(path, true, true);
}

void GdiPlayer::roundRect(const QRectF &box, QSizeF corner)
{
    QPainterPath path;
    // GDI gives the full width and height of the corner ellipse; Qt takes radii, so each is
    // halved.
    path.addRoundedRect(box.normalized(), qAbs(corner.width()) / 2, qAbs(corner.height()) / 2);
    drawShape(path, true, true);
}

void GdiPlayer::ellipse(const QRectF &box)
{
    QPainterPath path;
    path.addEllipse(box.normalized());
    drawShape(path, true, true);
}

void GdiPlayer::arc(const QRectF &boxIn, QPointF start, QPointF end, ArcKind kind)
{
    const QRectF box = boxIn.normalized();
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const QPointF c = box.center();
    const double rx = box.width() / 2, ry = box.height() / 2;
    // The radial lines through the start and end points, as parametric angles (counter-
    // clockwise, y down).
    auto angle = [&](QPointF p) { return qRadiansToDegrees(std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx)); };
    const double a0 = angle(start), a1 = angle(end);
    // Clockwise arcs get a sweep in (−360, 0] and counter-clockwise ones in (0, 360]. From 0° to
    // 90° that is 90 counter-clockwise and −270 clockwise. Equal start and end give a full turn
    // counter-clockwise and no arc clockwise.
    double sweep = a1 - a0;
    if (s.arcDirection == AD_CLOCKWISE) {
        while (sweep >= 0)
            sweep -= 360;
    } else {
        while (sweep <= 0)
            sweep += 360;
    }
    QPainterPath path;
    // A pie runs from the centre along the arc and closes back to the centre, and is filled and
    // stroked.
    if (kind == ArcKind::Pie) {
        path.moveTo(c);
        path.arcTo(box, a0, sweep);
        path.closeSubpath();
        drawShape(path, true, true);
        return;
    }
    // The path only serves to find the arc's start point for ArcTo; the plain Arc and Chord cases
    // draw from there.
    path.arcMoveTo(box, a0);
    if (kind == ArcKind::ArcTo) {
        // ArcTo draws a line from the current position to the arc's start, then the arc, and
        // leaves the current position at the arc's end.
        QPainterPath p2(s.cur);
        p2.lineTo(path.currentPosition());
        p2.arcTo(box, a0, sweep);
        if (m_pathOpen)
            addToPath(p2, true);
        else
            strokeShape(p2);
        s.cur = p2.currentPosition();
        return;
    }
    path.arcTo(box, a0, sweep);
    if (kind == ArcKind::Chord) {
        path.closeSubpath();
        drawShape(path, true, true);
    } else if (m_pathOpen) {
        addToPath(path, false);
    } else {
        strokeShape(path);
    }
}

void GdiPlayer::angleArc(QPointF center, double radius, double startDeg, double sweepDeg)
{
    if (!qIsFinite(startDeg) || !qIsFinite(sweepDeg) || radius <= 0)
        return;
    // Limited to ten full turns either way, so a huge sweep cannot produce an endless run of curve
    // segments.
    sweepDeg = qBound(-3600.0, sweepDeg, 3600.0);
    const QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path(s.cur);
    QPainterPath probe;
    // The probe path finds the point at the start angle; the main path then draws a line from the
    // current position to it before the arc.
    probe.arcMoveTo(box, startDeg);
    path.lineTo(probe.currentPosition());
    path.arcTo(box, startDeg, sweepDeg);
    if (m_pathOpen)
        addToPath(path, true);
    else
        strokeShape(path);
    s.cur = path.currentPosition();
}

void GdiPlayer::setPixel(QPointF p, const QColor &c)
{
    const QTransform &f = fullTransform();
    if (!finite(f))
        return;
    // The pixel is placed in device units under m_base, and is always one device pixel regardless
    // of the mapping's scale.
    useTransform(m_base);
    const QPointF d = logicalToDevice().map(p);
    m_painter->fillRect(QRectF(std::floor(d.x()), std::floor(d.y()), 1, 1), c);
}

// ---- paths -------------------------------------------------------------------------------

void GdiPlayer::beginPath()
{
    m_path = QPainterPath();
    m_pathOpen = true;
    // The first addition starts a fresh figure even if the current position is elsewhere.
    m_pendingMove = true;
}

void GdiPlayer::abortPath()
{
    m_path = QPainterPath();
    // Also used by the path drawing and selectClipPath calls to discard the path after use.
    m_pathOpen = false;
}

void GdiPlayer::closeFigure()
{
    if (m_pathOpen && m_path.elementCount() > 0) {
        m_path.closeSubpath();
        // The next addition starts a new figure instead of extending the closed one.
        m_pendingMove = true;
    }
}

void GdiPlayer::fillPath()
{
    // The path is drawn and then discarded, whether or not drawDevicePath could invert the
    // mapping.
    drawDevicePath(m_path, true, false);
    abortPath();
}

void GdiPlayer::strokePath()
{
    drawDevicePath(m_path, false, true);
    abortPath();
}

void GdiPlayer::strokeAndFillPath()
{
    drawDevicePath(m_path, true, true);
    abortPath();
}

void GdiPlayer::flattenPath()
{
    QPainterPath flat;
    // Curves are replaced by their polygon approximations, and each subpath becomes its own
    // polygon figure.
    for (const QPolygonF &poly : m_path.toSubpathPolygons())
        flat.addPolygon(poly);
    m_path = flat;
}

void GdiPlayer::widenPath()
{
    const QPen pen = qpen(s.pen);
    if (pen.style() == Qt::NoPen)
        return;
    QPainterPathStroker stroker(pen);
    // The path is in device units but the pen width is logical, so the width is scaled by the
    // square root of the mapping's determinant. A mapping that scales both axes by 2 turns a
    // 3-unit pen into 6. A cosmetic or zero pen widens by 1.
    const double w = pen.widthF() > 0 ? pen.widthF() * std::sqrt(qAbs(logicalToDevice().determinant())) : 1;
    stroker.setWidth(w);
    // The outline of the stroke replaces the path, so a later fill paints the pen's shape.
    m_path = stroker.createStroke(m_path);
}

void GdiPlayer::selectClipPath(uint32_t mode)
{
    QPainterPath p = m_path;
    // The fill rule in force when the clip is selected decides which parts of overlapping figures
    // are inside.
    p.setFillRule(s.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    combineClip(p, mode);
    abortPath();
}

// ---- regions -----------------------------------------------------------------------------

void GdiPlayer::fillRegion(const QPainterPath &device, const GdiBrush &brush)
{
    const GdiBrush keep = s.brush;
    const GdiPen keepPen = s.pen;
    s.brush = brush;
    // The fill goes through drawShape with the pen switched off; pen and brush are put back
    // afterwards.
    s.pen.null = true;
    drawDevicePath(device, true, false);
    s.brush = keep;
    s.pen = keepPen;
}

void GdiPlayer::frameRegion(const QPainterPath &device, const GdiBrush &brush, QSizeF stroke)
{
    // The frame lies inside the region: the region minus the region shrunk by the stroke.
    QPainterPathStroker st;
    // The stroke reaches half its width on each side of the outline, so a width of twice the
    // larger stroke size cuts a band of that size inside. For a stroke of (3,1) the width is 6 and
    // the band 3 units.
    st.setWidth(2 * qMax(1.0, qMax(qAbs(stroke.width()), qAbs(stroke.height()))));
    const QPainterPath inner = device.subtracted(st.createStroke(device));
    // The region minus its shrunk interior leaves only the frame band, which is filled with the
    // given brush.
    fillRegion(device.subtracted(inner), brush);
}

void GdiPlayer::invertRegion(const QPainterPath &device)
{
    // Without raster operations inversion cannot be shown, so nothing is drawn.
    if (!m_rasterOps)
        return;
    useTransform(m_base);
    m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
    m_painter->fillPath(device, Qt::black);
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// ---- text --------------------------------------------------------------------------------

QFont GdiPlayer::qfont(const GdiFont &font, int pixelSize)
{
    // An empty face name falls back to Arial.
    QFont f(font.face.isEmpty() ? QStringLiteral("Arial") : font.face);
    f.setPixelSize(pixelSize);
    // A zero or negative weight means normal (400); others are clamped to Qt's 100–900 range.
    f.setWeight(QFont::Weight(qBound(100, font.weight <= 0 ? 400 : font.weight, 900)));
    f.setItalic(font.italic);
    // Outline fonts are preferred, so glyphs scale cleanly and pathForGlyph has outlines to
    // return.
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

QRawFont GdiPlayer::rawFont(const GdiFont &font, int pixelSize)
{
    // Cached per face, weight, italic and pixel size; all other font fields do not change the raw
    // font.
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(font.face).arg(font.weight).arg(font.italic).arg(pixelSize);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end())
        return *it;
    QRawFont raw = QRawFont::fromFont(qfont(font, pixelSize));
    // Past 256 entries the whole cache is dropped rather than evicting single fonts.
    if (m_fonts.size() > 256)
        m_fonts.clear();
    m_fonts.insert(key, raw);
    return raw;
}

bool GdiPlayer::needsShaping(const QString &text, const QRawFont &raw, const QVector<quint32> &glyphs, const QFont &font)
{
    for (quint32 g : glyphs)
        if (g == 0)
            return true;  // a character the font lacks: Qt's fallback finds a font that has it
    for (QChar c : text) {
        const QChar::Direction d = c.direction();
        // Any right-to-left character, or an explicit right-to-left embedding, override or
        // isolate, needs Qt's bidirectional layout.
        if (d == QChar::DirR || d == QChar::DirAL || d == QChar::DirRLE || d == QChar::DirRLO || d == QChar::DirRLI)
            return true;
    }
    // Whether the font's own shaping (joining forms, marks placed on their letters, reordering,
    // ligatures) gives anything else than one glyph per character.
    const QString key = raw.familyName() + QLatin1Char('|') + QString::number(font.weight()) + QLatin1Char('|')
        + QString::number(font.italic()) + QLatin1Char('|') + text;
    auto it = m_shaping.constFind(key);
    if (it != m_shaping.constEnd())
        return *it;
    // Shaping is needed when Qt uses more than one run, a different family (fallback), or glyph
    // ids other than the raw per-character lookup.
    const QList<QGlyphRun> runs = lineGlyphRuns(text, font);
    const bool shaped = runs.size() != 1 || runs.front().rawFont().familyName() != raw.familyName()
        || runs.front().glyphIndexes() != QList<quint32>(glyphs.begin(), glyphs.end());
    // The result cache is emptied completely once it passes 4096 entries.
    if (m_shaping.size() > 4096)
        m_shaping.clear();
    m_shaping.insert(key, shaped);
    return shaped;
}

double GdiPlayer::fontEmHeight(const GdiFont &font, double deviceScale)
{
    // A negative height is the em height itself, in logical units.
    if (font.height < 0)
        return -double(font.height);
    // Height zero asks for a default of 16 units, scaled from the y scale of m_base and divided by
    // the text's own scale to give logical units.
    if (font.height == 0)
        return deviceScale > 0 ? 16.0 * (m_base.m22() != 0 ? std::hypot(m_base.m21(), m_base.m22()) : 1) / deviceScale : 16;
    // A positive height is the cell height (ascent + descent); scale it to the em.
    const QString key = font.face + QLatin1Char('|') + QString::number(font.weight) + QLatin1Char('|') + QString::number(font.italic);
    auto it = m_emRatio.find(key);
    if (it == m_emRatio.end()) {
        // The ratio is measured once per face, weight and italic at 100 pixels. With ascent 90 and
        // descent 25 the cell is 115, the ratio about 0.87, and a cell height of 23 gives an em of
        // about 20.
        const QRawFont r = rawFont(font, 100);
        const double cell = r.isValid() ? r.ascent() + r.descent() : 0;
        // An invalid font or a cell of one pixel or less uses 0.87 as the ratio.
        it = m_emRatio.insert(key, cell > 1 ? 100.0 / cell : 0.87);
    }
    return font.height * *it;
}

namespace {
// Qt's glyph cache cannot rasterise glyphs that come out under a pixel on one axis, huge, or
// stretched far out of shape (it copies from a bitmap it never got); such runs are filled as
// outlines instead.
bool glyphsAsOutlines(const QTransform &device, double pixelSize)
{
    // The most and least a glyph is stretched in any direction (the singular values), so that
    // a shear that flattens it onto a line counts as well as a scale.
    const double a = device.m11() * device.m11() + device.m12() * device.m12() + device.m21() * device.m21() +
                     device.m22() * device.m22();
    // a is the sum of the squared matrix entries and det the absolute area scale; together they
    // give the largest stretch hi and the smallest lo = det / hi, both multiplied by the pixel
    // size.
    const double det = std::abs(device.m11() * device.m22() - device.m12() * device.m21());
    const double root = std::sqrt(std::max(0.0, a * a - 4 * det * det));
    const double hi = std::sqrt((a + root) / 2) * pixelSize;
    const double lo = hi > 0 ? det * pixelSize * pixelSize / hi : 0;
    // Outlines are used when the thinner side is under two pixels (or NaN), the larger over 2048,
    // or the aspect beyond 32. A plain scale of 0.5 at 12 pixels gives 6 on both sides and uses
    // the glyph cache; a scale of 0.1 gives 1.2 and uses outlines.
    return !(lo >= 2) || hi > 2048 || hi > 32 * lo;
}
}  // namespace

void GdiPlayer::textOut(QPointF ref, const QString &text, const QVector<QPointF> &advances, uint32_t options,
                        const QRectF *rect, bool glyphIndexes)
{
    const QTransform f = fullTransform();
    if (!finite(f))
        return;
    // The opaque rectangle is filled even for empty text, and before everything else, so the text
    // lands on top.
    if ((options & ETO_OPAQUE) && rect) {
        useTransform(f);
        m_painter->fillRect(rect->normalized(), s.bkColor);
    }
    if (text.isEmpty())
        return;
    // With TA_UPDATECP the record's reference point is ignored and the text starts at the current
    // position, which is moved to the text's end afterwards.
    const bool updateCp = s.textAlign & TA_UPDATECP;
    const QPointF origin = updateCp ? s.cur : ref;

    // The text's own frame: x along the baseline, y down, in logical units. GDI keeps text
    // upright when the mapping turns the y axis over.
    QTransform lin(f.m11(), f.m12(), f.m21(), f.m22(), 0, 0);
    const double det = lin.determinant();
    if (qFuzzyIsNull(det) || !qIsFinite(det))
        return;
    // Flipping the text's y axis undoes an upward y mapping, so glyphs are never mirrored upside
    // down.
    if (det < 0)
        lin = QTransform(1, 0, 0, -1, 0, 0) * lin;
    QTransform rot;
    // Escapement is in tenths of a degree counter-clockwise; with y pointing down in the text
    // frame that is a negative Qt rotation.
    rot.rotate(-s.font.escapement / 10.0);
    const QPointF d = f.map(origin);
    // t takes the text frame (origin at the reference point, x along the baseline) to painter
    // coordinates.
    const QTransform t = rot * lin * QTransform::fromTranslate(d.x(), d.y());
    const double scaleY = std::hypot(t.m21(), t.m22());
    const double em = fontEmHeight(s.font, scaleY);
    // The em in device pixels decides the raw font size; under 0.05 pixel nothing is visible, so
    // the text is dropped.
    const double devEm = em * scaleY;
    if (!(devEm > 0.05) || devEm > kMaxGlyphPixels)
        return;
    const int px = qBound(1, qRound(devEm), int(kMaxGlyphPixels));
    // For example an em of 12 logical units at scaleY 2 gives devEm 24, px 24 and k 0.5.
    const double k = em / px;  // logical units per font pixel
    const QRawFont raw = rawFont(s.font, px);
    if (!raw.isValid())
        return;

    QVector<quint32> glyphs;
    QVector<int> firstUnit;  // UTF-16 index of each glyph
    // Glyph-index text carries glyph ids in its UTF-16 units, one glyph per unit.
    if (glyphIndexes) {
        for (int i = 0; i < text.size(); ++i) {
            glyphs.append(text[i].unicode());
            firstUnit.append(i);
        }
    } else {
        glyphs = raw.glyphIndexesForString(text);
        for (int i = 0; i < text.size(); ++i) {
            firstUnit.append(i);
            // A surrogate pair is one character and one glyph, so firstUnit records the unit each
            // glyph starts at.
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
        }
        // A mismatch would break the link between glyphs and advance units, so the text is not
        // drawn.
        if (glyphs.size() != firstUnit.size())
            return;
    }
    // Horizontal stretch of a font with a given average width.
    double xs = 1;
    if (s.font.width > 0) {
        // The font's average width is converted to logical units; a width of 3 against an average
        // of 6 gives xs 0.5, kept within 0.05 to 20.
        const double avg = raw.averageCharWidth() * k;
        if (avg > 0)
            xs = qBound(0.05, s.font.width / avg, 20.0);
    }
    QVector<QPointF> pos(glyphs.size());
    QPointF pen(0, 0);
    // The font's own advances are fetched only when the record gave none.
    const QVector<QPointF> own = advances.isEmpty() ? raw.advancesForGlyphIndexes(glyphs) : QVector<QPointF>();
    for (int g = 0; g < glyphs.size(); ++g) {
        pos[g] = pen;
        if (!advances.isEmpty()) {
            const int end = g + 1 < glyphs.size() ? firstUnit[g + 1] : int(text.size());
            // Recorded advances are per UTF-16 unit, so a glyph from a surrogate pair takes the
            // sum of both units. Their y is negated into the text frame's downward y.
            for (int u = firstUnit[g]; u < end && u < advances.size(); ++u)
                pen += QPointF(advances[u].x(), -advances[u].y());
        } else {
            // Without recorded advances the font's advance is scaled to logical units and
            // stretched, and the DC's character extra spacing is added after each glyph.
            pen += QPointF(own[g].x() * k * xs + s.textCharExtra, 0);
        }
    }
    // Text that needs the font's shaping, or a fallback font, is laid out by Qt as a whole and
    // fitted to the advances it was recorded with.
    const QFont shapingFont = glyphIndexes ? QFont() : qfont(s.font, px);
    // Glyph-index text is never reshaped; its ids already are glyphs.
    const bool shaped = !glyphIndexes && needsShaping(text, raw, glyphs, shapingFont);
    std::optional<QTextLayout> layout;
    double stretch = 1;
    double width = pen.x();
    if (shaped) {
        QFont font = shapingFont;
        font.setUnderline(s.font.underline);
        font.setStrikeOut(s.font.strikeOut);
        layout.emplace(text, font);
        // Absolute left alignment keeps right-to-left lines from being moved to the right edge of
        // the huge line width set below.
        layout->setTextOption(QTextOption(Qt::AlignLeft | Qt::AlignAbsolute));
        layout->beginLayout();
        QTextLine line = layout->createLine();
        // A very wide line keeps the text on one line, which the fitting below assumes.
        if (line.isValid())
            line.setLineWidth(1e6);
        layout->endLayout();
        // The natural width is converted into logical units. With recorded advances the drawing is
        // stretched to their total, within half to double; without them the natural width replaces
        // the glyph-advance sum.
        const double natural = line.isValid() ? line.naturalTextWidth() * k * xs : 0;
        if (advances.isEmpty())
            width = natural;
        else if (natural > 0 && width > 0)
            stretch = qBound(0.5, width / natural, 2.0);
    }
    // Font metrics are in font pixels; k converts them into logical units for alignment.
    const double ascent = raw.ascent() * k, descent = raw.descent() * k;
    double x0 = 0, y0 = 0;
    // Right and centre alignment move the start back by all or half the width, so the reference
    // point ends up at the right end or the middle.
    switch (s.textAlign & TA_HMASK) {
    case TA_RIGHT: x0 = -width; break;
    case TA_CENTER: x0 = -width / 2; break;
    default: break;
    }
    // GDI's top alignment is the default: the baseline moves down by the ascent so the top of the
    // text sits on the reference point.
    switch (s.textAlign & TA_VMASK) {
    case TA_BASELINE: break;
    case TA_BOTTOM: y0 = -descent; break;
    default: y0 = ascent; break;
    }
    const bool clipped = (options & ETO_CLIPPED) && rect;
    // Saved and restored around the clip, so the rectangle limits this text only and the player's
    // clip state stays untouched.
    if (clipped) {
        m_painter->save();
        useTransform(f);
        m_painter->setClipRect(rect->normalized(), Qt::IntersectClip);
    }
    useTransform(t);
    // The background box runs from the ascent to the descent across the text's width, in the text
    // frame, and is skipped when the opaque rectangle already covered it.
    if (s.bkMode == OPAQUE && !(options & ETO_OPAQUE))
        m_painter->fillRect(QRectF(x0, y0 - ascent, width, ascent + descent), s.bkColor);
    // g maps font pixels to the painter: scale by k (and stretch on x), shift to the aligned
    // start, then through t.
    const QTransform g = QTransform::fromScale(k * xs * stretch, k) * QTransform::fromTranslate(x0, y0) * t;
    if (finite(g) && beginRop()) {
        useTransform(g);
        m_painter->setPen(s.textColor);
        // Decided from the combined transform actually in use, including the caller's painter
        // transform.
        const bool outlines = glyphsAsOutlines(m_painter->combinedTransform(), raw.pixelSize());
        if (shaped) {
            // Drawn as text, so that a PDF gets the characters with their glyphs.
            const double baseline = layout->lineCount() ? layout->lineAt(0).ascent() : 0;
            if (outlines) {
                QPainterPath outline;
                for (const QGlyphRun &run : layout->glyphRuns()) {
                    const QRawFont font = run.rawFont();
                    const QList<quint32> ids = run.glyphIndexes();
                    const QList<QPointF> at = run.positions();
                    for (qsizetype i = 0; i < ids.size() && i < at.size(); ++i)
                        outline.addPath(font.pathForGlyph(ids[i]).translated(at[i] - QPointF(0, baseline)));
                }
                m_painter->fillPath(outline, s.textColor);
            } else {
                // QTextLayout draws from the line's top, so it is moved up by the ascent to sit on
                // the baseline at y 0.
                layout->draw(m_painter, QPointF(0, -baseline));
            }
        } else {
            // Positions were built in logical units; dividing by the same factors as g turns them
            // back into font pixels.
            for (QPointF &p : pos)
                p = QPointF(p.x() / (k * xs), p.y() / k);
            if (outlines) {
                QPainterPath outline;
                for (int i = 0; i < glyphs.size(); ++i)
                    outline.addPath(raw.pathForGlyph(glyphs[i]).translated(pos[i]));
                m_painter->fillPath(outline, s.textColor);
            } else {
                QGlyphRun run;
                run.setRawFont(raw);
                run.setGlyphIndexes(glyphs);
                run.setPositions(pos);
                run.setUnderline(s.font.underline);
                run.setStrikeOut(s.font.strikeOut);
                // All glyph positions are absolute, so the run is drawn at the frame origin.
                m_painter->drawGlyphRun(QPointF(0, 0), run);
            }
        }
        endRop();
    }
    if (clipped)
        m_painter->restore();
    if (updateCp) {
        bool inv = false;
        const QTransform back = f.inverted(&inv);
        if (inv) {
            // Right-aligned text leaves the current position at its left end, centred text leaves
            // it where it was, and other text moves it to the right end. The point is mapped back
            // through t and the inverse of the full transform into logical units.
            const double endX = (s.textAlign & TA_HMASK) == TA_RIGHT ? x0 : (s.textAlign & TA_HMASK) == TA_CENTER ? 0 : x0 + width;
            s.cur = back.map(t.map(QPointF(endX, 0)));
        }
    }
}

// ---- bitmaps -----------------------------------------------------------------------------

void GdiPlayer::blit(const QRectF &dest, const QImage &image, const QRectF &source, uint32_t rop)
{
    const QTransform &f = fullTransform();
    if (!finite(f) || dest.width() == 0 || dest.height() == 0)
        return;
    // Operations without a source: fill with the brush, black, white or invert.
    const uint32_t r = rop & 0x00FF0000;
    // The operation's high byte is a truth table over pattern, source and destination bits.
    // Comparing it with itself shifted by two bits tells whether flipping the source ever changes
    // the result; if not, no image is read.
    const bool usesSource = ((r >> 2) ^ r) & 0x00330000;
    if (image.isNull() || !usesSource) {
        useTransform(f);
        const QRectF d = dest.normalized();
        // Without a source image the exact operation code picks a solid fill, an inversion or a
        // brush fill.
        switch (rop) {
        case BLACKNESS: m_painter->fillRect(d, Qt::black); break;
        case WHITENESS: m_painter->fillRect(d, Qt::white); break;
        case DSTINVERT:
            if (m_rasterOps) {
                m_painter->setCompositionMode(QPainter::RasterOp_NotDestination);
                m_painter->fillRect(d, Qt::black);
                m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
            }
            break;
        case PATINVERT:
            if (m_rasterOps) {
                m_painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                m_painter->fillRect(d, qbrush(s.brush));
                m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
            }
            break;
        case 0x00AA0029:  // destination unchanged
            break;
        default:
            // Other operations without a source are drawn as a plain brush fill.
            if (s.brush.style != BS_NULL)
                m_painter->fillRect(d, qbrush(s.brush));
            break;
        }
        return;
    }
    QRectF src = source;
    // An empty or negative source rectangle means the whole image.
    if (src.width() <= 0 || src.height() <= 0)
        src = QRectF(image.rect());
    QImage img = image;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    switch (rop) {
    case SRCCOPY: break;
    // Inverting the copy gives the result of NOTSRCCOPY with a normal paint; the caller's image is
    // left unchanged.
    case NOTSRCCOPY: img.invertPixels(); break;
    case SRCAND: mode = QPainter::RasterOp_SourceAndDestination; break;
    case SRCPAINT: mode = QPainter::RasterOp_SourceOrDestination; break;
    case SRCINVERT: mode = QPainter::RasterOp_SourceXorDestination; break;
    case SRCERASE: mode = QPainter::RasterOp_SourceAndNotDestination; break;
    case NOTSRCERASE: mode = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case MERGEPAINT: mode = QPainter::RasterOp_NotSourceOrDestination; break;
    default: break;
    }
    if (mode != QPainter::CompositionMode_SourceOver && !m_rasterOps) {
        // Without raster operations only the masking step of a mask pair can be shown.
        if (rop != SRCAND)
            return;
        // SRCAND on its own is drawn as a plain copy, so the mask's shape shows; every other
        // raster operation draws nothing here.
        mode = QPainter::CompositionMode_SourceOver;
    }
    // Maps the source rectangle onto the destination. With destination (10,10,20,20) and source
    // (0,0,10,10) the scale is 2, so source point (5,5) lands at (20,20).
    QTransform m;
    m.translate(dest.x(), dest.y());
    m.scale(dest.width() / src.width(), dest.height() / src.height());
    m.translate(-src.x(), -src.y());
    const QTransform all = m * f;
    // An upright bitmap covers whole device pixels, as GDI places it: the pixels whose centres
    // it covers, so bitmaps that meet share no half-covered seam. Its pixels are sampled as
    // before.
    const bool wholePixels = all.type() <= QTransform::TxScale && onWholePixels(all.mapRect(src)).isValid();
    // Checked on the combined transform, as a zero-sized source can make the scale infinite.
    if (!finite(all))
        return;
    useTransform(all);
    if (mode != QPainter::CompositionMode_SourceOver)
        m_painter->setCompositionMode(mode);
    // Antialiasing is off only for this one draw, so edges fall on whole pixels, and it is turned
    // back on afterwards.
    if (wholePixels)
        m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->drawImage(src.topLeft(), img, src);
    if (wholePixels)
        m_painter->setRenderHint(QPainter::Antialiasing, true);
    if (mode != QPainter::CompositionMode_SourceOver)
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void GdiPlayer::alphaBlend(const QRectF &dest, const QImage &image, const QRectF &source, int constantAlpha)
{
    // The pixel's own alpha is multiplied by the constant alpha; with 128 and an opaque pixel the
    // fill ends up at about half opacity.
    if (image.width() == 1 && image.height() == 1) {
        // A one-pixel picture is a colour: filled as one, it stays a vector fill on vector
        // outputs (a see-through area clipped by a shape).
        const QTransform &f = fullTransform();
        if (!finite(f))
            return;
        useTransform(f);
        QColor c = image.pixelColor(0, 0);
        c.setAlphaF(c.alphaF() * qBound(0, constantAlpha, 255) / 255.0);
        m_painter->fillRect(dest.normalized(), c);
        return;
    }
    const double keep = m_painter->opacity();
    // The painter's opacity is scaled by the constant alpha for the blit and then put back, so any
    // opacity from the caller still applies.
    m_painter->setOpacity(keep * qBound(0, constantAlpha, 255) / 255.0);
    blit(dest, image, source, SRCCOPY);
    m_painter->setOpacity(keep);
}

void GdiPlayer::gradientFill(const QPolygonF &v, const QVector<QColor> &colors, const QVector<uint32_t> &idx,
                             uint32_t mode)
{
    const QTransform &f = fullTransform();
    if (!finite(f))
        return;
    useTransform(f);
    // Vertex indices beyond the vertex list skip the rectangle or triangle that uses them. Colours
    // are read at the same index as their vertex.
    auto valid = [&](uint32_t i) { return i < uint32_t(v.size()); };
    // Modes 0 and 1 take index pairs as opposite rectangle corners, with the gradient running
    // horizontally in mode 0 and vertically in mode 1.
    if (mode == 0 || mode == 1) {
        for (int i = 0; i + 1 < idx.size(); i += 2) {
            if (!valid(idx[i]) || !valid(idx[i + 1]))
                continue;
            const QPointF a = v[idx[i]], b = v[idx[i + 1]];
            const QRectF r = QRectF(a, b).normalized();
            QLinearGradient g(a, mode == 0 ? QPointF(b.x(), a.y()) : QPointF(a.x(), b.y()));
            g.setColorAt(0, colors[idx[i]]);
            g.setColorAt(1, colors[idx[i + 1]]);
            m_painter->fillRect(r, g);
        }
    } else if (mode == 2) {
        // Mode 2 takes index triples as triangles; any other mode draws nothing.
        for (int i = 0; i + 2 < idx.size(); i += 3) {
            if (!valid(idx[i]) || !valid(idx[i + 1]) || !valid(idx[i + 2]))
                continue;
            // A flat fill in the mean colour stands in for Gouraud shading.
            const QColor c0 = colors[idx[i]], c1 = colors[idx[i + 1]], c2 = colors[idx[i + 2]];
            // Integer mean of each channel; alpha is left at fully opaque.
            const QColor mean((c0.red() + c1.red() + c2.red()) / 3, (c0.green() + c1.green() + c2.green()) / 3,
                              (c0.blue() + c1.blue() + c2.blue()) / 3);
            QPainterPath p;
            p.addPolygon(QPolygonF{v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]});
            p.closeSubpath();
            m_painter->fillPath(p, mean);
        }
    }
}

}  // namespace tessaly::metafile
