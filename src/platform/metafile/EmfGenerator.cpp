/*
 * Records QPainter drawing as an Enhanced Metafile byte stream. EmfGenerator is the paint device
 * and holds the size, resolution, frame and description. EmfPaintEngine turns each painter call
 * into little-endian EMF records appended to m_body. begin reserves zeroed space for the header
 * and sets a mapping in which one logical unit is 1/16 device pixel. end writes EOF and only then
 * fills in the header, which needs the final bounds, record count, handle count and size, and
 * moves the bytes to the device. Pens, brushes and fonts are created only when their key changes.
 * Transparency, gradients and patterns become alpha-blended pixels, GRADIENTFILL, or a rasterised
 * picture.
 */
#include "platform/metafile/EmfGenerator.h"

#include "platform/metafile/GdiConstants.h"

#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QtEndian>
#include <QtMath>

#include <algorithm>

#include <vector>

namespace tessaly {
using namespace gdi;

namespace {

// Logical units per device pixel: coordinates are written in 1/16 pixel so that a page
// recorded at 96 dpi keeps its detail when played at 300 dpi.
constexpr double kSub = 16;

// Every property that decides the GDI pen written. selectPen compares a new key with the current
// one, so an unchanged pen writes nothing. null stands for the stock null pen.
struct PenKey {
    bool null = true;
    uint32_t style = 0;
    uint32_t width = 0;
    QRgb color = 0;
    QVector<uint32_t> dashes;
    bool operator==(const PenKey &o) const
    {
        return null == o.null && style == o.style && width == o.width && color == o.color && dashes == o.dashes;
    }
};

// Only a brush's colour decides its GDI brush; null stands for the stock null brush.
struct BrushKey {
    bool null = true;
    QRgb color = 0;
    bool operator==(const BrushKey &o) const { return null == o.null && color == o.color; }
};

// Fields of the EXTCREATEFONTINDIRECTW record. height is negative (a character height in logical
// units), and escapement is in tenths of a degree.
struct FontKey {
    int height = 0;
    int escapement = 0;
    int weight = 400;
    bool italic = false;
    QString face;
    bool operator==(const FontKey &o) const
    {
        return height == o.height && escapement == o.escapement && weight == o.weight && italic == o.italic && face == o.face;
    }
};

// Packs a colour in COLORREF order with red in the low byte, so QColor(255, 128, 0) gives
// 0x0080FF. Alpha is dropped.
uint32_t colorRef(const QColor &c)
{
    return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

}  // namespace

// The feature flags tell QPainter which operations this engine handles itself. QPainter emulates
// unlisted features before calling in.
class EmfPaintEngine : public QPaintEngine {
public:
    explicit EmfPaintEngine(EmfGenerator *device)
        : QPaintEngine(PrimitiveTransform | PixmapTransform | PainterPaths | Antialiasing | AlphaBlend | ConstantOpacity
                       | LinearGradientFill | RadialGradientFill | ConicalGradientFill | ObjectBoundingModeGradients
                       | PatternBrush | PatternTransform | BrushStroke),
          m_dev(device)
    {
    }

    bool begin(QPaintDevice *) override;
    bool end() override;
    void updateState(const QPaintEngineState &state) override;
    void drawPath(const QPainterPath &path) override;
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override;
    void drawRects(const QRectF *rects, int count) override;
    void drawLines(const QLineF *lines, int count) override;
    void drawEllipse(const QRectF &r) override;
    void drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr) override;
    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags flags) override;
    void drawTextItem(const QPointF &p, const QTextItem &ti) override;
    Type type() const override { return QPaintEngine::User; }

private:
    // Record writing.
    void beginRecord(uint32_t type);
    void endRecord();
    void u32(uint32_t v)
    {
        const uint32_t le = qToLittleEndian(v);
        m_body.append(reinterpret_cast<const char *>(&le), 4);
    }
    void i32(int32_t v) { u32(uint32_t(v)); }
    // Keeps the low 16 bits as written, so a value such as 0xFF00 passed as an int still stores
    // the bytes 00 FF.
    void i16(int v)
    {
        const uint16_t le = qToLittleEndian(uint16_t(int16_t(v)));
        m_body.append(reinterpret_cast<const char *>(&le), 2);
    }
    // Stores the float's IEEE bit pattern unchanged, as the XFORM and scale fields expect.
    void f32(float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        u32(v);
    }
    void rectL(const QRect &r)
    {
        i32(r.left());
        i32(r.top());
        i32(r.right());
        i32(r.bottom());
    }
    // Writes one complete record whose body is only 32-bit values: simple(EMR_SELECTOBJECT, {h})
    // writes 12 bytes.
    void simple(uint32_t type, std::initializer_list<uint32_t> values)
    {
        beginRecord(type);
        for (uint32_t v : values)
            u32(v);
        endRecord();
    }
    // The six XFORM values go out in the same order as QTransform's components, m11 through dy.
    void setWorldTransform(const QTransform &world)
    {
        beginRecord(EMR_SETWORLDTRANSFORM);
        for (double v : {world.m11(), world.m12(), world.m21(), world.m22(), world.dx(), world.dy()})
            f32(float(v));
        endRecord();
    }

    // Device pixel bounds of a logical (1/16 px) rectangle, with a margin for the pen.
    QRect deviceBounds(const QRectF &logical, double margin = 0);
    void addBounds(const QRect &r);
    // NaN becomes 0, and values are clamped just inside int range before the cast, so unusual
    // input cannot overflow it.
    static int lround(double v) { return v == v ? int(qBound(-2147483000.0, std::round(v), 2147483000.0)) : 0; }

    // Objects, created when first needed and deleted when replaced.
    uint32_t newHandle();
    void freeHandle(uint32_t h);
    void selectPen(bool stroke);
    void selectBrush(bool fill);
    void selectFont(const FontKey &key);
    void setFillMode(Qt::FillRule rule);
    void setTextColor(const QColor &c);
    double penMargin() const;

    void emitClip();
    void writePathBracket(const QPainterPath &devicePath);
    void writePoly(uint32_t type16, uint32_t type32, const QPolygonF &pts, const QRect &bounds);
    // Polygons of `pointsEach` points each, one after another in `pts`.
    void writePolyPolygon(const QPolygonF &pts, int pointsEach, const QRect &bounds);
    void writeImage(const QRectF &r, const QImage &image, const QRectF &sr, int constantAlpha = 255);
    // What plain GDI records cannot say: see-through colours, gradients, patterns, opacity.
    bool plainFill() const;
    bool plainStroke() const;
    void fillPathSpecial(const QPainterPath &userPath);
    void strokePathSpecial(const QPainterPath &userPath);
    // A see-through colour over a logical path: the path clips a one-pixel picture blended
    // with a constant alpha.
    void writeAlphaFill(const QPainterPath &logical, const QColor &color);
    // A linear gradient of opaque stops that pads: rectangles of GRADIENTFILL in the
    // gradient's own frame, clipped by the path. False when the brush is not such a gradient.
    bool writeLinearGradient(const QPainterPath &userPath, const QBrush &brush);
    void beginClippedBy(const QPainterPath &logical);
    void endClipped();
    // Anything else is drawn into a picture at the device's resolution.
    void writeAsPixels(const QPainterPath &userPath, bool fill, bool stroke);
    // The most recently converted picture, reused by writeImage while the key matches.
    struct Dib {
        QByteArray bits;
        int width = 0, height = 0;
        bool alpha = false;
    };
    // Identifies one conversion: the image's cache key, the source rectangle and the target pixel
    // size. Equal keys reuse m_dib.
    struct DibKey {
        qint64 image = 0;
        QRect source;
        int wantW = 0, wantH = 0;
        bool operator==(const DibKey &) const = default;
    };
    static Dib makeDib(QImage img);
    QTransform toLogical() const { return m_transform * QTransform::fromScale(kSub, kSub); }

    EmfGenerator *m_dev;
    QByteArray m_body;
    // Offset of the record being written, where endRecord patches in its size.
    int m_recordStart = 0;
    uint32_t m_records = 0;
    // Union of drawn areas in device pixels; end writes it as the header bounds.
    QRect m_bounds;
    std::vector<bool> m_handles{true};  // slot 0 is reserved for the metafile itself

    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    qreal m_opacity = 1;
    QPointF m_brushOrigin;
    struct Clip {
        QPainterPath path;  // logical units
    };
    // Clip paths in logical units, intersected in order when emitted.
    std::vector<Clip> m_clips;
    bool m_clipEnabled = false;
    // True while the clip in the stream matches m_clips. updateState clears it whenever the clip
    // state changes.
    bool m_clipEmitted = false;

    PenKey m_penKey;
    // 0 means the stock null pen is selected and no pen object exists.
    uint32_t m_penHandle = 0;
    BrushKey m_brushKey;
    uint32_t m_brushHandle = 0;
    FontKey m_fontKey;
    uint32_t m_fontHandle = 0;
    bool m_fontSelected = false;
    Qt::FillRule m_fillRule = Qt::OddEvenFill;
    QRgb m_textColor = 0;
    // The value last written with SETMITERLIMIT, which is twice Qt's miter limit.
    int m_miterLimit = 10;
    // How a text is laid out in a font on this device: the caret position before each UTF-16
    // unit (and after the last), and the family whose glyphs Qt draws it with.
    struct TextShape {
        QVector<qreal> xs;
        QString face;
        bool oneFont = true;
    };
    const TextShape &textShape(const QString &text, const QFont &font, bool rightToLeft);
    QHash<QString, TextShape> m_advanceCache;
    // Maps a font key to the family QRawFont resolves it to. It is computed once per font, and
    // begin does not clear it.
    QHash<QString, QString> m_primaryFamily;
    DibKey m_dibKey;
    Dib m_dib;
    // Header bytes reserved by begin: 108 plus the description, rounded up to a multiple of 4.
    int m_headerSize = 108;
};

// ---- records --------------------------------------------------------------------------------

void EmfPaintEngine::beginRecord(uint32_t type)
{
    // Remembers where the record starts and writes a zero size for endRecord to patch.
    m_recordStart = int(m_body.size());
    u32(type);
    u32(0);
}

void EmfPaintEngine::endRecord()
{
    // Records are padded to a multiple of 4 bytes before their size is measured. The header size
    // is also a multiple of 4, so every record starts aligned.
    while (m_body.size() % 4)
        m_body.append('\0');
    const uint32_t size = qToLittleEndian(uint32_t(m_body.size() - m_recordStart));
    std::memcpy(m_body.data() + m_recordStart + 4, &size, 4);
    ++m_records;
    // Passing the device's size limit marks it overflowed. The drawing calls check this flag and
    // add nothing further; the record that crossed the limit stays.
    if (m_dev->m_sizeLimit > 0 && m_body.size() > m_dev->m_sizeLimit)
        m_dev->m_overflowed = true;
}

// Divides by 16 and rounds outward, so logical 0..17 becomes pixels 0..2, with QRect's right edge
// inclusive.
QRect EmfPaintEngine::deviceBounds(const QRectF &logical, double margin)
{
    const QRectF r = logical.adjusted(-margin, -margin, margin, margin);
    // Drawings from outside can place things anywhere: the bounds stay within what an int holds.
    auto toInt = [](double v) { return v == v ? int(qBound(-2147483000.0, v, 2147483000.0)) : 0; };
    return QRect(QPoint(toInt(std::floor(r.left() / kSub)), toInt(std::floor(r.top() / kSub))),
                 QPoint(toInt(std::ceil(r.right() / kSub)), toInt(std::ceil(r.bottom() / kSub))));
}

// Each shape's device rectangle is clipped to ±100000 pixels and merged into the header bounds.
void EmfPaintEngine::addBounds(const QRect &r)
{
    const QRect clipped = r.intersected(QRect(QPoint(-100000, -100000), QPoint(100000, 100000)));
    m_bounds = m_bounds.isNull() ? clipped : m_bounds.united(clipped);
}

// Resets all per-stream state so that each begin starts a fresh stream. It then reserves the
// header and writes the fixed opening records that every drawing relies on.
bool EmfPaintEngine::begin(QPaintDevice *)
{
    m_dev->m_overflowed = false;
    m_body.clear();
    m_records = 0;
    m_bounds = QRect();
    m_handles.assign(1, true);
    m_transform = QTransform();
    m_pen = QPen();
    m_brush = QBrush();
    m_opacity = 1;
    m_brushOrigin = QPointF();
    m_clips.clear();
    m_clipEnabled = false;
    m_clipEmitted = false;
    m_penKey = PenKey();
    m_penHandle = 0;
    m_brushKey = BrushKey();
    m_brushHandle = 0;
    m_fontSelected = false;
    m_fontHandle = 0;
    m_fillRule = Qt::OddEvenFill;
    m_textColor = 0;
    m_miterLimit = 10;
    m_advanceCache.clear();
    m_dibKey = DibKey();
    m_dib = Dib();
    // Room for the header, which is filled in at the end.
    int descUnits = 0;
    // The description is two UTF-16 strings, each ending in a NUL, followed by one more NUL. "App"
    // and "T" take 7 units: 14 bytes, padded to 16, giving a 124-byte header.
    if (!m_dev->m_application.isEmpty() || !m_dev->m_title.isEmpty())
        descUnits = int(m_dev->m_application.size() + m_dev->m_title.size()) + 3;
    m_headerSize = 108 + ((descUnits * 2 + 3) & ~3);
    m_body.reserve(1 << 16);
    // fill resizes the array to headerSize zero bytes, so the first record starts right after the
    // header.
    m_body.fill('\0', m_headerSize);

    const QSize sz = m_dev->m_size;
    // Logical units are 1/16 pixel: window extent 16 times the viewport extent.
    simple(EMR_SETMAPMODE, {MM_ANISOTROPIC});
    // The window extent is 16 times the viewport: an 800-pixel width gives window 12800 over
    // viewport 800.
    simple(EMR_SETWINDOWEXTEX, {uint32_t(lround(sz.width() * kSub)), uint32_t(lround(sz.height() * kSub))});
    simple(EMR_SETVIEWPORTEXTEX, {uint32_t(sz.width()), uint32_t(sz.height())});
    simple(EMR_SETBKMODE, {TRANSPARENT});
    simple(EMR_SETTEXTALIGN, {TA_BASELINE | TA_LEFT | TA_NOUPDATECP});
    simple(EMR_SETPOLYFILLMODE, {ALTERNATE});
    simple(EMR_SETTEXTCOLOR, {0});
    // Start with nothing selected that could paint by accident.
    simple(EMR_SELECTOBJECT, {kStockObject | NULL_BRUSH});
    simple(EMR_SELECTOBJECT, {kStockObject | NULL_PEN});
    setActive(true);
    return true;
}

bool EmfPaintEngine::end()
{
    // Release the objects still selected, then close the stream.
    simple(EMR_SELECTOBJECT, {kStockObject | NULL_PEN});
    simple(EMR_SELECTOBJECT, {kStockObject | NULL_BRUSH});
    simple(EMR_SELECTOBJECT, {kStockObject | SYSTEM_FONT});
    // The objects are deselected by the stock selections above before they are deleted here.
    for (uint32_t h : {m_penHandle, m_brushHandle, m_fontHandle})
        if (h)
            simple(EMR_DELETEOBJECT, {h});
    // EOF with no palette entries. The last two values are the palette offset and this record's
    // own size, 20 bytes.
    simple(EMR_EOF, {0, 16, 20});

    // The header goes in front, now that bounds and counts are known.
    const QSize sz = m_dev->m_size;
    const int dpi = m_dev->m_dpi;
    const QRect frame = m_dev->frame();
    QString desc;
    if (!m_dev->m_application.isEmpty() || !m_dev->m_title.isEmpty())
        desc = m_dev->m_application + QChar(0) + m_dev->m_title + QChar(0) + QChar(0);
    const int headerBase = 108;
    const int headerSize = m_headerSize;
    QByteArray head;
    head.reserve(headerSize);
    auto put = [&head](uint32_t v) {
        const uint32_t le = qToLittleEndian(v);
        head.append(reinterpret_cast<const char *>(&le), 4);
    };
    put(EMR_HEADER);
    put(uint32_t(headerSize));
    // An empty drawing gets an empty rectangle, with right and bottom one below left and top.
    const QRect b = m_bounds.isNull() ? QRect(QPoint(0, 0), QPoint(-1, -1)) : m_bounds;
    put(uint32_t(b.left()));
    put(uint32_t(b.top()));
    put(uint32_t(b.right()));
    put(uint32_t(b.bottom()));
    put(uint32_t(frame.left()));
    put(uint32_t(frame.top()));
    put(uint32_t(frame.x() + frame.width()));  // readers take the width as right - left
    put(uint32_t(frame.y() + frame.height()));
    put(kEmfSignature);
    // Format version 0x10000.
    put(0x10000);
    // Total stream size; it includes the header, whose space has been in m_body since begin.
    put(uint32_t(m_body.size()));
    // The +1 counts the header record, which endRecord never saw.
    put(m_records + 1);
    put(uint32_t(m_handles.size()));  // nHandles (16 bits) and sReserved
    put(uint32_t(desc.size()));
    // The description starts right after the fixed 108-byte header.
    put(desc.isEmpty() ? 0 : uint32_t(headerBase));
    put(0);  // palette entries
    put(uint32_t(sz.width()));
    put(uint32_t(sz.height()));
    // With a frame given (a print page), the reference device is exactly that paper, so a
    // player maps the frame onto the pixels without a rounding drift across the page.
    const bool paperFrame = m_dev->m_frame.isValid();
    // Reference size in micrometres. A frame is in 0.01 mm, so it is multiplied by 10; otherwise
    // pixels are converted at dpi, e.g. 96 px at 96 dpi is 25400 µm. The header stores it first in
    // millimetres, then in micrometres.
    const QSizeF micrometers = paperFrame ? QSizeF(frame.width() * 10.0, frame.height() * 10.0)
                                          : QSizeF(sz.width() * 25400.0 / dpi, sz.height() * 25400.0 / dpi);
    put(uint32_t(qRound(micrometers.width() / 1000)));
    put(uint32_t(qRound(micrometers.height() / 1000)));
    put(0);  // no pixel format
    put(0);
    put(0);  // not OpenGL
    put(uint32_t(qRound(micrometers.width())));
    put(uint32_t(qRound(micrometers.height())));
    for (QChar c : desc) {
        const uint16_t le = qToLittleEndian(c.unicode());
        head.append(reinterpret_cast<const char *>(&le), 2);
    }
    while (head.size() < headerSize)
        head.append('\0');
    // The header overwrites the zeros reserved by begin. It has exactly headerSize bytes because
    // the description was measured the same way there.
    std::memcpy(m_body.data(), head.constData(), size_t(headerSize));
    // The finished stream moves to the device, and the engine keeps no copy.
    m_dev->m_data = std::move(m_body);
    m_body = QByteArray();
    setActive(false);
    return true;
}

// ---- objects -----------------------------------------------------------------------------

uint32_t EmfPaintEngine::newHandle()
{
    for (size_t i = 1; i < m_handles.size(); ++i) {
        if (!m_handles[i]) {
            m_handles[i] = true;
            return uint32_t(i);
        }
    }
    m_handles.push_back(true);
    return uint32_t(m_handles.size() - 1);
}

// Writes DELETEOBJECT and frees the slot. Handle 0 and handles outside the table are ignored.
void EmfPaintEngine::freeHandle(uint32_t h)
{
    if (h && h < m_handles.size()) {
        simple(EMR_DELETEOBJECT, {h});
        m_handles[h] = false;
    }
}

// How far a stroke may reach beyond the path, in logical units. A cosmetic pen gives 16 per pixel
// of width. A geometric pen gives width times the transform's scale, multiplied by the miter limit
// for miter joins: width 2, scale 1 and miter limit 2 give 64.
double EmfPaintEngine::penMargin() const
{
    if (m_pen.style() == Qt::NoPen)
        return 0;
    if (m_pen.isCosmetic() || m_pen.widthF() == 0)
        return kSub * qMax<qreal>(1, m_pen.widthF());
    const double scale = std::sqrt(qAbs(m_transform.determinant()));
    return m_pen.widthF() * scale * kSub * (m_pen.joinStyle() == Qt::MiterJoin ? m_pen.miterLimit() : 1);
}

// Builds the key for the current QPen and writes records only when it differs from the selected
// pen. The new pen is selected before the old one is deleted. A cosmetic pen of up to one pixel
// becomes a one-unit cosmetic pen. Any other pen becomes a geometric pen whose width is in logical
// units: width 1.5 at scale 2 gives 48.
void EmfPaintEngine::selectPen(bool stroke)
{
    PenKey key;
    if (stroke && m_pen.style() != Qt::NoPen) {
        key.null = false;
        key.color = m_pen.color().rgb();
        const bool cosmetic = m_pen.isCosmetic() || m_pen.widthF() == 0;
        // The scale is the square root of the determinant, the factor by which lengths grow under
        // a uniform scale: 3 for scale(3, 3).
        const double scale = cosmetic ? 1 : std::sqrt(qAbs(m_transform.determinant()));
        const double w = qMax<qreal>(m_pen.widthF(), cosmetic ? 1 : 0) * scale * kSub;
        if (cosmetic && m_pen.widthF() <= 1) {
            key.style = PS_COSMETIC;
            key.width = 1;
        } else {
            key.style = PS_GEOMETRIC;
            key.width = uint32_t(qMax(1, lround(w)));
        }
        switch (m_pen.capStyle()) {
        case Qt::FlatCap: key.style |= PS_ENDCAP_FLAT; break;
        case Qt::SquareCap: key.style |= PS_ENDCAP_SQUARE; break;
        default: key.style |= PS_ENDCAP_ROUND; break;
        }
        switch (m_pen.joinStyle()) {
        case Qt::MiterJoin: case Qt::SvgMiterJoin: key.style |= PS_JOIN_MITER; break;
        case Qt::BevelJoin: key.style |= PS_JOIN_BEVEL; break;
        default: key.style |= PS_JOIN_ROUND; break;
        }
        if (m_pen.style() != Qt::SolidLine) {
            // Cosmetic pens only take the stock dash styles, so custom patterns are drawn as plain
            // dashes.
            if ((key.style & PS_TYPE_MASK) == PS_COSMETIC) {
                switch (m_pen.style()) {
                case Qt::DashLine: key.style |= PS_DASH; break;
                case Qt::DotLine: key.style |= PS_DOT; break;
                case Qt::DashDotLine: key.style |= PS_DASHDOT; break;
                case Qt::DashDotDotLine: key.style |= PS_DASHDOTDOT; break;
                default: key.style |= PS_DASH; break;
                }
            } else {
                // Qt's dash lengths are in pen widths; GDI's user style is in logical units.
                key.style |= PS_USERSTYLE;
                const QVector<qreal> pattern = m_pen.dashPattern();
                for (qreal d : pattern)
                    key.dashes.append(uint32_t(qMax(1, lround(d * key.width))));
            }
        }
        if ((key.style & PS_JOIN_MASK) == PS_JOIN_MITER) {
            // Written only when it changes, as twice Qt's value: limit 2 becomes 4.
            const int limit = qMax(1, qRound(m_pen.miterLimit() * 2));
            if (limit != m_miterLimit) {
                simple(EMR_SETMITERLIMIT, {uint32_t(limit)});
                m_miterLimit = limit;
            }
        }
    }
    // Nothing is written when the same pen, or the null pen, is already selected.
    if (key == m_penKey && (m_penHandle || key.null))
        return;
    const uint32_t old = m_penHandle;
    if (key.null) {
        simple(EMR_SELECTOBJECT, {kStockObject | NULL_PEN});
        m_penHandle = 0;
    } else {
        const uint32_t h = newHandle();
        if ((key.style & PS_TYPE_MASK) == PS_COSMETIC && (key.style & PS_STYLE_MASK) != PS_USERSTYLE) {
            // A plain cosmetic pen: the old record every reader knows.
            simple(EMR_CREATEPEN, {h, key.style & PS_STYLE_MASK, 0, 0, colorRef(QColor(key.color))});
        } else {
            beginRecord(EMR_EXTCREATEPEN);
            u32(h);
            u32(0);  // no brush bitmap
            u32(0);
            u32(0);
            u32(0);
            u32(key.style);
            u32(key.width);
            u32(BS_SOLID);
            u32(colorRef(QColor(key.color)));
            u32(0);
            u32(uint32_t(key.dashes.size()));
            for (uint32_t d : key.dashes)
                u32(d);
            endRecord();
        }
        simple(EMR_SELECTOBJECT, {h});
        m_penHandle = h;
    }
    if (old)
        freeHandle(old);
    m_penKey = key;
}

// Only the brush colour enters the key. Callers reach this with plain, opaque solid brushes, and
// the rest go through the special writers.
void EmfPaintEngine::selectBrush(bool fill)
{
    BrushKey key;
    if (fill && m_brush.style() != Qt::NoBrush) {
        key.null = false;
        key.color = m_brush.color().rgb();
    }
    if (key == m_brushKey && (m_brushHandle || key.null))
        return;
    const uint32_t old = m_brushHandle;
    if (key.null) {
        simple(EMR_SELECTOBJECT, {kStockObject | NULL_BRUSH});
        m_brushHandle = 0;
    } else {
        const uint32_t h = newHandle();
        simple(EMR_CREATEBRUSHINDIRECT, {h, BS_SOLID, colorRef(QColor(key.color)), 0});
        simple(EMR_SELECTOBJECT, {h});
        m_brushHandle = h;
    }
    if (old)
        freeHandle(old);
    m_brushKey = key;
}

// Returns early for an identical font. Otherwise it creates the new font, selects it, and only
// then deletes the old one, so a selected font is never deleted.
void EmfPaintEngine::selectFont(const FontKey &key)
{
    if (m_fontSelected && key == m_fontKey)
        return;
    const uint32_t old = m_fontHandle;
    const uint32_t h = newHandle();
    beginRecord(EMR_EXTCREATEFONTINDIRECTW);
    u32(h);
    i32(key.height);
    i32(0);               // width: the font's own
    i32(key.escapement);
    i32(key.escapement);  // orientation follows the baseline
    i32(key.weight);
    m_body.append(char(key.italic ? 1 : 0));
    m_body.append('\0');  // underline and strike-out are drawn as lines by QPainter
    m_body.append('\0');
    m_body.append(char(1));  // DEFAULT_CHARSET
    m_body.append(char(7));  // OUT_TT_ONLY_PRECIS
    m_body.append('\0');     // CLIP_DEFAULT_PRECIS
    m_body.append(char(4));  // ANTIALIASED_QUALITY
    m_body.append('\0');     // DEFAULT_PITCH | FF_DONTCARE
    // The face name field holds 32 UTF-16 units including a terminating NUL, so at most 31
    // characters are copied. drawTextItem already refuses longer names.
    for (int i = 0; i < 32; ++i) {
        const ushort c = i < key.face.size() && i < 31 ? key.face[i].unicode() : 0;
        const uint16_t le = qToLittleEndian(c);
        m_body.append(reinterpret_cast<const char *>(&le), 2);
    }
    endRecord();
    simple(EMR_SELECTOBJECT, {h});
    if (old)
        freeHandle(old);
    m_fontHandle = h;
    m_fontKey = key;
    m_fontSelected = true;
}

// Writes SETPOLYFILLMODE only when the rule changes. m_fillRule mirrors the stream's state and
// starts as ALTERNATE, as begin wrote.
void EmfPaintEngine::setFillMode(Qt::FillRule rule)
{
    if (rule == m_fillRule)
        return;
    simple(EMR_SETPOLYFILLMODE, {rule == Qt::WindingFill ? WINDING : ALTERNATE});
    m_fillRule = rule;
}

// rgb() carries alpha 255, so it never equals the initial 0, and the first text colour is always
// written, even black.
void EmfPaintEngine::setTextColor(const QColor &c)
{
    if (c.rgb() == m_textColor)
        return;
    simple(EMR_SETTEXTCOLOR, {colorRef(c)});
    m_textColor = c.rgb();
}

// ---- state -------------------------------------------------------------------------------

void EmfPaintEngine::updateState(const QPaintEngineState &state)
{
    const DirtyFlags flags = state.state();
    if (flags & DirtyTransform)
        m_transform = state.transform();
    // A pen or brush that paints nothing (no brush, or a fully transparent colour) is none:
    // drawn as it is, it would leave an empty picture of the whole shape (SVG texts carry
    // such a pen for their missing outline).
    auto invisible = [](const QBrush &b) {
        return b.style() == Qt::NoBrush || (b.style() == Qt::SolidPattern && b.color().alpha() == 0);
    };
    if (flags & DirtyPen) {
        m_pen = state.pen();
        if (invisible(m_pen.brush()))
            m_pen.setStyle(Qt::NoPen);
    }
    if (flags & DirtyBrush) {
        m_brush = state.brush();
        if (invisible(m_brush))
            m_brush = QBrush(Qt::NoBrush);
    }
    if (flags & DirtyOpacity)
        m_opacity = qBound<qreal>(0, state.opacity(), 1);
    if (flags & DirtyBrushOrigin)
        m_brushOrigin = state.brushOrigin();
    bool clipChanged = false;
    if (flags & (DirtyClipPath | DirtyClipRegion)) {
        QPainterPath p;
        if (flags & DirtyClipPath) {
            p = state.clipPath();
        } else {
            p.addRegion(state.clipRegion());
        }
        // The clip is mapped with the transform in effect now, so later transform changes do not
        // move it.
        p = p * (state.transform() * QTransform::fromScale(kSub, kSub));
        switch (state.clipOperation()) {
        case Qt::NoClip: m_clips.clear(); m_clipEnabled = false; break;
        case Qt::ReplaceClip: m_clips.assign(1, Clip{p}); m_clipEnabled = true; break;
        case Qt::IntersectClip: m_clips.push_back(Clip{p}); m_clipEnabled = true; break;
        }
        clipChanged = true;
    }
    if (flags & DirtyClipEnabled) {
        // Enabling the clip while no paths are stored leaves it off.
        m_clipEnabled = state.isClipEnabled() && !m_clips.empty();
        clipChanged = true;
    }
    if (clipChanged)
        m_clipEmitted = false;
}

// Resets the stream's clip to none, then adds each stored path in order: the first with RGN_COPY,
// the rest with RGN_AND. It does work only once per clip change.
void EmfPaintEngine::emitClip()
{
    if (m_clipEmitted)
        return;
    m_clipEmitted = true;
    simple(EMR_EXTSELECTCLIPRGN, {0, RGN_COPY});  // back to no clip
    if (!m_clipEnabled)
        return;
    bool first = true;
    for (const Clip &c : m_clips) {
        // Each clip path brings its own fill rule. That rule stays set afterwards, and the next
        // draw changes it when needed.
        setFillMode(c.path.fillRule());
        writePathBracket(c.path);
        simple(EMR_SELECTCLIPPATH, {first ? RGN_COPY : RGN_AND});
        first = false;
    }
}

// ---- geometry ----------------------------------------------------------------------------

void EmfPaintEngine::writePathBracket(const QPainterPath &path)
{
    simple(EMR_BEGINPATH, {});
    QPolygonF run;
    int runType = 0;  // 1 lines, 2 curves
    QPointF start;
    auto flush = [&]() {
        if (run.isEmpty())
            return;
        const QRect bounds = deviceBounds(run.boundingRect());
        writePoly(runType == 2 ? EMR_POLYBEZIERTO16 : EMR_POLYLINETO16, runType == 2 ? EMR_POLYBEZIERTO : EMR_POLYLINETO,
                  run, bounds);
        run.clear();
    };
    const int n = path.elementCount();
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            flush();
            start = e;
            simple(EMR_MOVETOEX, {uint32_t(lround(e.x)), uint32_t(lround(e.y))});
        } else if (e.isLineTo()) {
            if (runType != 1)
                flush();
            runType = 1;
            run.append(e);
            // A line back to the start that ends the subpath closes the figure.
            const bool last = i + 1 == n || path.elementAt(i + 1).isMoveTo();
            // The returning point is dropped because CLOSEFIGURE draws that segment: a square's
            // fifth point, back at the start, becomes three LINETO points and a close.
            if (last && QPointF(e) == start && run.size() >= 1) {
                run.removeLast();
                flush();
                simple(EMR_CLOSEFIGURE, {});
            }
        } else if (e.isCurveTo() && i + 2 < n) {
            if (runType != 2)
                flush();
            runType = 2;
            run.append(e);
            run.append(path.elementAt(i + 1));
            run.append(path.elementAt(i + 2));
            i += 2;
        }
    }
    flush();
    simple(EMR_ENDPATH, {});
}

// Uses the 16-bit record form when every point fits in ±32767, which halves the point data, and
// the 32-bit form otherwise.
void EmfPaintEngine::writePoly(uint32_t type16, uint32_t type32, const QPolygonF &pts, const QRect &bounds)
{
    bool small = true;
    for (const QPointF &p : pts) {
        if (qAbs(p.x()) > 32767 || qAbs(p.y()) > 32767) {
            small = false;
            break;
        }
    }
    beginRecord(small ? type16 : type32);
    rectL(bounds);
    u32(uint32_t(pts.size()));
    for (const QPointF &p : pts) {
        if (small) {
            i16(lround(p.x()));
            i16(lround(p.y()));
        } else {
            i32(lround(p.x()));
            i32(lround(p.y()));
        }
    }
    endRecord();
}

// Takes whole groups of pointsEach points. The integer division leaves out any trailing remainder.
void EmfPaintEngine::writePolyPolygon(const QPolygonF &pts, int pointsEach, const QRect &bounds)
{
    const bool small = std::all_of(pts.begin(), pts.end(),
                                   [](const QPointF &p) { return qAbs(p.x()) <= 32767 && qAbs(p.y()) <= 32767; });
    const int polys = int(pts.size()) / pointsEach;
    beginRecord(small ? EMR_POLYPOLYGON16 : EMR_POLYPOLYGON);
    rectL(bounds);
    u32(uint32_t(polys));
    // Layout: bounds, polygon count, total points, one count per polygon, then the points.
    u32(uint32_t(polys) * uint32_t(pointsEach));
    // Thousands of numbers: gathered first and added at once.
    std::vector<uint32_t> counts(size_t(polys), qToLittleEndian(uint32_t(pointsEach)));
    m_body.append(reinterpret_cast<const char *>(counts.data()), qsizetype(counts.size() * 4));
    const qsizetype n = qsizetype(polys) * pointsEach;
    if (small) {
        std::vector<uint16_t> xy(size_t(n) * 2);
        for (qsizetype i = 0; i < n; ++i) {
            xy[size_t(i) * 2] = qToLittleEndian(uint16_t(int16_t(lround(pts[i].x()))));
            xy[size_t(i) * 2 + 1] = qToLittleEndian(uint16_t(int16_t(lround(pts[i].y()))));
        }
        m_body.append(reinterpret_cast<const char *>(xy.data()), qsizetype(xy.size() * 2));
    } else {
        std::vector<uint32_t> xy(size_t(n) * 2);
        for (qsizetype i = 0; i < n; ++i) {
            xy[size_t(i) * 2] = qToLittleEndian(uint32_t(lround(pts[i].x())));
            xy[size_t(i) * 2 + 1] = qToLittleEndian(uint32_t(lround(pts[i].y())));
        }
        m_body.append(reinterpret_cast<const char *>(xy.data()), qsizetype(xy.size() * 4));
    }
    endRecord();
}

// Plain fills and strokes become GDI path records. Anything else goes wholly to the special
// writers, fill first and then stroke. When both are plain and every subpath is closed, a single
// STROKEANDFILLPATH is written. Otherwise fill and stroke get separate brackets, with the pen or
// the brush set to null for each.
void EmfPaintEngine::drawPath(const QPainterPath &path)
{
    if (m_dev->m_overflowed)
        return;
    const bool fill = m_brush.style() != Qt::NoBrush;
    const bool stroke = m_pen.style() != Qt::NoPen;
    if ((!fill && !stroke) || path.isEmpty())
        return;
    // The clip goes out before any drawing record, including those the special writers add.
    emitClip();
    if ((fill && !plainFill()) || (stroke && !plainStroke())) {
        if (fill)
            fillPathSpecial(path);
        if (stroke)
            strokePathSpecial(path);
        return;
    }
    const QPainterPath logical = path * toLogical();
    // The pen margin widens the bounds for the stroke. The control-point rectangle contains
    // everywhere a curve can reach.
    addBounds(deviceBounds(logical.controlPointRect(), penMargin()));
    setFillMode(path.fillRule());
    // GDI closes open figures before it strokes a filled path; Qt does not.
    bool hasOpen = false;
    for (const QPolygonF &poly : path.toSubpathPolygons())
        if (poly.size() > 1 && poly.first() != poly.last())
            hasOpen = true;
    if (fill && stroke && !hasOpen) {
        selectPen(true);
        selectBrush(true);
        writePathBracket(logical);
        beginRecord(EMR_STROKEANDFILLPATH);
        rectL(deviceBounds(logical.controlPointRect(), penMargin()));
        endRecord();
        return;
    }
    if (fill) {
        selectPen(false);
        selectBrush(true);
        writePathBracket(logical);
        beginRecord(EMR_FILLPATH);
        rectL(deviceBounds(logical.controlPointRect()));
        endRecord();
    }
    if (stroke) {
        selectPen(true);
        selectBrush(false);
        writePathBracket(logical);
        beginRecord(EMR_STROKEPATH);
        rectL(deviceBounds(logical.controlPointRect(), penMargin()));
        endRecord();
    }
}

// ---- what GDI's plain records cannot say -------------------------------------------------

bool EmfPaintEngine::plainFill() const
{
    // Only a fully opaque solid colour at full opacity can be expressed with a GDI brush.
    return m_brush.style() == Qt::SolidPattern && m_brush.color().alpha() == 255 && m_opacity >= 1;
}

bool EmfPaintEngine::plainStroke() const
{
    // Only an opaque solid pen colour at full opacity can be expressed with a GDI pen; no pen
    // needs nothing special.
    return m_pen.style() == Qt::NoPen
        || (m_pen.brush().style() == Qt::SolidPattern && m_pen.color().alpha() == 255 && m_opacity >= 1);
}

// Saves the DC and clips to the path, intersected with the current clip when one is active.
// endClipped's RESTOREDC then brings back the previous clip, so the two calls must be paired.
void EmfPaintEngine::beginClippedBy(const QPainterPath &logical)
{
    setFillMode(logical.fillRule());
    simple(EMR_SAVEDC, {});
    writePathBracket(logical);
    simple(EMR_SELECTCLIPPATH, {m_clipEnabled ? RGN_AND : RGN_COPY});
}

void EmfPaintEngine::endClipped()
{
    simple(EMR_RESTOREDC, {uint32_t(-1)});
}

void EmfPaintEngine::writeAlphaFill(const QPainterPath &logical, const QColor &color)
{
    // Combined alpha: a colour at alpha 0.5 with opacity 0.5 gives 0.25 * 255, which rounds to 64.
    const int a = qRound(color.alphaF() * m_opacity * 255);
    if (a <= 0 || logical.isEmpty())
        return;
    const QRectF box = logical.controlPointRect();
    const QRect bounds = deviceBounds(box);
    addBounds(bounds);
    // A one-pixel opaque picture is stretched over the path's box and blended with the constant
    // alpha, and the clip cuts it to the path's shape.
    beginClippedBy(logical);
    beginRecord(EMR_ALPHABLEND);
    rectL(bounds);
    i32(lround(box.left()));
    i32(lround(box.top()));
    i32(qMax(1, lround(box.width())));
    i32(qMax(1, lround(box.height())));
    u32(uint32_t(a) << 16);  // AC_SRC_OVER with the constant alpha; the pixel itself is opaque
    i32(0);
    i32(0);
    f32(1); f32(0); f32(0); f32(1); f32(0); f32(0);
    u32(0);
    u32(DIB_RGB_COLORS);
    // The fixed ALPHABLEND fields take 108 bytes, so the 40-byte bitmap header sits at 108 and the
    // pixel at 148.
    u32(108);  // offBmiSrc
    u32(40);
    u32(148);  // offBitsSrc
    u32(4);
    i32(1);
    i32(1);
    u32(40);
    i32(1);
    i32(1);
    u32(1 | (24u << 16));
    u32(BI_RGB);
    u32(4);
    i32(3780);
    i32(3780);
    u32(0);
    u32(0);
    // The single 24-bit pixel is stored blue, green, red, with a pad byte completing the 4-byte
    // row.
    m_body.append(char(color.blue()));
    m_body.append(char(color.green()));
    m_body.append(char(color.red()));
    m_body.append('\0');
    endRecord();
    endClipped();
}

bool EmfPaintEngine::writeLinearGradient(const QPainterPath &userPath, const QBrush &brush)
{
    const QGradient *g = brush.gradient();
    if (!g || g->type() != QGradient::LinearGradient || g->spread() != QGradient::PadSpread || m_opacity < 1)
        return false;
    const QGradientStops stops = g->stops();
    if (stops.isEmpty())
        return false;
    for (const QGradientStop &st : stops)
        if (st.second.alpha() != 255)
            return false;
    // Gradient coordinates to the painter's user space, as Qt's own engines take them.
    const QRectF box = userPath.boundingRect();
    // Maps the unit square onto the path's bounding box; the bounding-box coordinate modes use it.
    const QTransform bbox(box.width(), 0, 0, box.height(), box.x(), box.y());
    QTransform toUser;
    switch (g->coordinateMode()) {
    case QGradient::LogicalMode: toUser = brush.transform(); break;
    case QGradient::ObjectBoundingMode: toUser = bbox * brush.transform(); break;
    case QGradient::ObjectMode: toUser = brush.transform() * bbox; break;
    default: return false;
    }
    const auto *lg = static_cast<const QLinearGradient *>(g);
    const QPointF a = lg->start(), d = lg->finalStop() - lg->start();
    if (QPointF::dotProduct(d, d) < 1e-12)
        return false;
    // The gradient's frame: u runs along the axis from 0 to 1, v across it; vertices are
    // whole numbers, so the frame is kept in steps of 1/4096.
    constexpr double kSteps = 4096;
    // frame maps (u, v), counted in 1/4096 steps, into gradient space. u runs from start towards
    // finalStop, and v runs perpendicular with the same length. u = 4096, v = 0 lands on
    // finalStop.
    const QTransform frame = QTransform::fromScale(1 / kSteps, 1 / kSteps) * QTransform(d.x(), d.y(), -d.y(), d.x(), a.x(), a.y());
    // world takes frame coordinates to logical units. back maps the path's box into the frame,
    // which shows how far u and v must reach.
    const QTransform world = frame * toUser * toLogical();
    bool invertible = false;
    const QTransform back = world.inverted(&invertible);
    const QPainterPath logical = userPath * toLogical();
    if (!invertible || !std::isfinite(world.m11()) || !std::isfinite(back.m11()))
        return false;
    const QRectF span = back.mapRect(logical.controlPointRect());
    const double limit = 1e8;
    // The negated test also refuses NaN spans, since every comparison with NaN is false.
    if (!(qAbs(span.left()) < limit && qAbs(span.right()) < limit && qAbs(span.top()) < limit && qAbs(span.bottom()) < limit))
        return false;
    // Pieces along u: the padded ends in the end colours, a gradient between neighbouring stops.
    struct Piece {
        double u0, u1;
        QColor c0, c1;
    };
    std::vector<Piece> pieces;
    // The padding pieces reach one step past the span on each side. Stops at 0 and 1 over a span
    // from -100 to 5000 give pieces -101..0, 0..4096 and 4096..5001.
    const double lo = std::min(span.left(), stops.first().first * kSteps) - 1;
    const double hi = std::max(span.right(), stops.last().first * kSteps) + 1;
    pieces.push_back({lo, stops.first().first * kSteps, stops.first().second, stops.first().second});
    // Two stops at the same offset make no middle piece, so the colour jumps there.
    for (qsizetype i = 0; i + 1 < stops.size(); ++i)
        if (stops[i + 1].first > stops[i].first)
            pieces.push_back({stops[i].first * kSteps, stops[i + 1].first * kSteps, stops[i].second, stops[i + 1].second});
    pieces.push_back({stops.last().first * kSteps, hi, stops.last().second, stops.last().second});
    const QRect bounds = deviceBounds(logical.controlPointRect());
    addBounds(bounds);
    beginClippedBy(logical);
    // A second SAVEDC holds the world transform, so the RESTOREDC after the fill undoes only the
    // transform and endClipped then undoes the clip.
    simple(EMR_SAVEDC, {});
    setWorldTransform(world);
    beginRecord(EMR_GRADIENTFILL);
    rectL(bounds);
    // Two vertices and one rectangle per piece, each shaded horizontally along u.
    u32(uint32_t(pieces.size() * 2));
    u32(uint32_t(pieces.size()));
    u32(0);  // GRADIENT_FILL_RECT_H
    auto vertex = [&](double u, double v, const QColor &c) {
        i32(lround(u));
        i32(lround(v));
        // Vertex colours are 16-bit, with the 8-bit value in the high byte; alpha 0xFF00 is
        // opaque.
        i16(c.red() << 8);
        i16(c.green() << 8);
        i16(c.blue() << 8);
        i16(0xFF00);
    };
    for (const Piece &p : pieces) {
        // Each rectangle spans the whole v range, one step beyond the path on each side, so the
        // transformed rectangles cover it.
        vertex(p.u0, std::floor(span.top()) - 1, p.c0);
        vertex(p.u1, std::ceil(span.bottom()) + 1, p.c1);
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        u32(uint32_t(2 * i));
        u32(uint32_t(2 * i + 1));
    }
    endRecord();
    simple(EMR_RESTOREDC, {uint32_t(-1)});
    endClipped();
    return true;
}

// A see-through solid colour is alpha-blended. A linear gradient that GRADIENTFILL can express is
// written as one. Everything else becomes pixels.
void EmfPaintEngine::fillPathSpecial(const QPainterPath &userPath)
{
    if (m_brush.style() == Qt::SolidPattern) {
        writeAlphaFill(userPath * toLogical(), m_brush.color());
        return;
    }
    if (!writeLinearGradient(userPath, m_brush))
        writeAsPixels(userPath, true, false);
}

// A solid pen colour that is not plain is drawn by filling the stroke outline with alpha. Winding
// fill keeps areas where the outline overlaps itself filled instead of leaving holes.
void EmfPaintEngine::strokePathSpecial(const QPainterPath &userPath)
{
    if (m_pen.brush().style() != Qt::SolidPattern) {
        writeAsPixels(userPath, false, true);
        return;
    }
    // The stroke's outline, filled: in device pixels for a cosmetic pen, else in user space.
    QPainterPathStroker stroker(m_pen);
    QPainterPath outline;
    if (m_pen.isCosmetic() || m_pen.widthF() == 0) {
        stroker.setWidth(qMax<qreal>(1, m_pen.widthF()));
        // A cosmetic outline is built in device pixels, so its width does not follow the
        // transform.
        outline = stroker.createStroke(userPath * m_transform) * QTransform::fromScale(kSub, kSub);
    } else {
        outline = stroker.createStroke(userPath) * toLogical();
    }
    outline.setFillRule(Qt::WindingFill);
    writeAlphaFill(outline, m_pen.color());
}

// Renders the path with QPainter into a transparent picture that covers its device-pixel area, cut
// to the page and to the clip boxes, and writes it as an image in logical units. The clip already
// emitted then trims it to the exact clip shape.
void EmfPaintEngine::writeAsPixels(const QPainterPath &userPath, bool fill, bool stroke)
{
    const QSize devSize = m_dev->m_size;
    QRectF area = (userPath * m_transform).controlPointRect();
    if (stroke) {
        const double m = penMargin() / kSub + 1;
        area.adjust(-m, -m, m, m);
    }
    area = area.intersected(QRectF(QPointF(0, 0), QSizeF(devSize)));
    if (m_clipEnabled)
        for (const Clip &c : m_clips) {
            const QRectF r = c.path.controlPointRect();
            area = area.intersected(QRectF(r.x() / kSub - 1, r.y() / kSub - 1, r.width() / kSub + 2, r.height() / kSub + 2));
        }
    const QRect px = area.toAlignedRect();
    if (px.isEmpty())
        return;
    // As much detail as pictures keep, up to 16 megapixels for one fill.
    double scale = qMax(1.0, double(m_dev->m_imageDpi) / m_dev->m_dpi);
    // Capped at 16 million pixels: an 8000 x 4000 area at scale 3 gets min(3, sqrt(0.5)) ≈ 0.71.
    scale = qMin(scale, std::sqrt(16e6 / (double(px.width()) * px.height())));
    const QSize size(qMax(1, int(std::ceil(px.width() * scale))), qMax(1, int(std::ceil(px.height() * scale))));
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return;
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // Maps the device pixels of px onto the picture, then applies the painter's own transform
        // on top.
        p.scale(double(size.width()) / px.width(), double(size.height()) / px.height());
        p.translate(-px.x(), -px.y());
        p.setTransform(m_transform, true);
        p.setOpacity(m_opacity);
        p.setBrushOrigin(m_brushOrigin);
        p.setPen(stroke ? m_pen : QPen(Qt::NoPen));
        p.setBrush(fill ? m_brush : QBrush(Qt::NoBrush));
        p.drawPath(userPath);
    }
    const QRectF dest(px.x() * kSub, px.y() * kSub, px.width() * kSub, px.height() * kSub);
    writeImage(dest, img, img.rect());
    addBounds(deviceBounds(dest));
}

// A plain shape goes out as one POLYGON or POLYLINE in logical units. Any other shape becomes a
// path for drawPath, with the brush cleared for polylines so an open line is not filled.
void EmfPaintEngine::drawPolygon(const QPointF *points, int count, PolygonDrawMode mode)
{
    if (count < 2 || m_dev->m_overflowed)
        return;
    const QTransform t = toLogical();
    QPolygonF poly;
    poly.reserve(count);
    for (int i = 0; i < count; ++i)
        poly.append(t.map(points[i]));
    const bool polyline = mode == PolylineMode;
    const bool fill = !polyline && m_brush.style() != Qt::NoBrush;
    const bool stroke = m_pen.style() != Qt::NoPen;
    if (!fill && !stroke)
        return;
    if ((fill && !plainFill()) || (stroke && !plainStroke())) {
        QPainterPath path;
        path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        if (!polyline)
            path.closeSubpath();
        if (polyline) {
            const QBrush keep = m_brush;
            // QBrush() has style NoBrush, so drawPath sees no fill.
            m_brush = QBrush();
            drawPath(path);
            m_brush = keep;
        } else {
            drawPath(path);
        }
        return;
    }
    emitClip();
    selectPen(stroke);
    selectBrush(fill);
    if (!polyline)
        setFillMode(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    const QRect bounds = deviceBounds(poly.boundingRect(), stroke ? penMargin() : 0);
    addBounds(bounds);
    writePoly(polyline ? EMR_POLYLINE16 : EMR_POLYGON16, polyline ? EMR_POLYLINE : EMR_POLYGON, poly, bounds);
}

void EmfPaintEngine::drawRects(const QRectF *rects, int count)
{
    // Many plain filled rectangles (a code's modules) go as one record: every record is a
    // drawing call on each device that plays the page. Filled by winding, overlapping
    // rectangles of one orientation fill as their union, as separate fills would.
    if (count > 1 && m_brush.style() != Qt::NoBrush && m_pen.style() == Qt::NoPen && plainFill()) {
        if (m_dev->m_overflowed)
            return;
        // Logical units, never a world transform: readers that stroke a pen-less fill with a
        // hairline would stroke it as thick as the transform's scale.
        const QTransform t = toLogical();
        QPolygonF all;
        all.reserve(qsizetype(count) * 4);
        for (int i = 0; i < count; ++i) {
            // Each rectangle is normalised so all are wound the same way, and empty ones are
            // dropped.
            const QRectF r = rects[i].normalized();
            if (r.isEmpty())
                continue;
            for (const QPointF &p : {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()})
                all.append(t.map(p));
        }
        if (all.isEmpty())
            return;
        emitClip();
        selectPen(false);
        selectBrush(true);
        setFillMode(Qt::WindingFill);
        const QRect bounds = deviceBounds(all.boundingRect());
        addBounds(bounds);
        writePolyPolygon(all, 4, bounds);
        return;
    }
    // Otherwise each rectangle is drawn as a closed four-point polygon.
    for (int i = 0; i < count; ++i) {
        const QRectF &r = rects[i];
        const QPointF pts[4] = {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()};
        drawPolygon(pts, 4, OddEvenMode);
    }
}

// Each line becomes a two-point polyline and follows drawPolygon's plain or special handling.
void EmfPaintEngine::drawLines(const QLineF *lines, int count)
{
    if (m_pen.style() == Qt::NoPen)
        return;
    for (int i = 0; i < count; ++i) {
        const QPointF pts[2] = {lines[i].p1(), lines[i].p2()};
        drawPolygon(pts, 2, PolylineMode);
    }
}

// EMR_ELLIPSE holds only an axis-aligned box. Rotated or sheared transforms, and fills or pens it
// cannot express, go through a path instead.
void EmfPaintEngine::drawEllipse(const QRectF &r)
{
    if (m_dev->m_overflowed)
        return;
    if (m_transform.type() > QTransform::TxScale || !plainFill() || !plainStroke()) {
        QPainterPath p;
        p.addEllipse(r);
        drawPath(p);
        return;
    }
    const bool fill = m_brush.style() != Qt::NoBrush;
    const bool stroke = m_pen.style() != Qt::NoPen;
    if (!fill && !stroke)
        return;
    emitClip();
    selectPen(stroke);
    selectBrush(fill);
    const QRectF box = toLogical().mapRect(r);
    const QRect bounds = deviceBounds(box, stroke ? penMargin() : 0);
    addBounds(bounds);
    simple(EMR_ELLIPSE, {uint32_t(lround(box.left())), uint32_t(lround(box.top())), uint32_t(lround(box.right())),
                         uint32_t(lround(box.bottom()))});
}

// ---- images ------------------------------------------------------------------------------

void EmfPaintEngine::drawPixmap(const QRectF &r, const QPixmap &pm, const QRectF &sr)
{
    drawImage(r, pm.toImage(), sr, Qt::AutoColor);
}

void EmfPaintEngine::drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags)
{
    if (image.isNull() || r.isEmpty() || m_dev->m_overflowed)
        return;
    emitClip();
    const bool axisAligned = m_transform.type() <= QTransform::TxScale;
    // Opacity becomes ALPHABLEND's constant alpha: 0.5 gives 128, and 0 draws nothing.
    const int constantAlpha = qRound(m_opacity * 255);
    if (constantAlpha == 0)
        return;
    if (axisAligned) {
        writeImage(toLogical().mapRect(r), image, sr, constantAlpha);
        addBounds(deviceBounds(toLogical().mapRect(r)));
        return;
    }
    // Rotated or sheared: draw through a world transform, kept between SaveDC and RestoreDC.
    const QTransform world = QTransform::fromScale(1 / kSub, 1 / kSub) * toLogical();
    simple(EMR_SAVEDC, {});
    setWorldTransform(world);
    writeImage(QRectF(r.x() * kSub, r.y() * kSub, r.width() * kSub, r.height() * kSub), image, sr, constantAlpha);
    simple(EMR_RESTOREDC, {uint32_t(-1)});
    addBounds(deviceBounds(toLogical().mapRect(r)));
}

// The bits of a bottom-up DIB, 24-bit unless the picture has real transparency (then 32-bit
// BGRA), rows padded to 4 bytes.
EmfPaintEngine::Dib EmfPaintEngine::makeDib(QImage img)
{
    bool alpha = false;
    // A picture with an alpha channel whose pixels are all opaque still uses 24 bits.
    if (img.hasAlphaChannel()) {
        img = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < img.height() && !alpha; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if (qAlpha(line[x]) != 255) {
                    alpha = true;
                    break;
                }
        }
    } else {
        img = img.convertToFormat(QImage::Format_RGB32);
    }
    const int w = img.width(), h = img.height();
    const int bpp = alpha ? 32 : 24;
    const int stride = ((w * bpp + 31) / 32) * 4;
    Dib dib;
    dib.width = w;
    dib.height = h;
    dib.alpha = alpha;
    dib.bits = QByteArray(qsizetype(stride) * h, '\0');
    uchar *base = reinterpret_cast<uchar *>(dib.bits.data());
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        // Rows are written bottom-up to match the positive height in the bitmap header.
        uchar *out = base + size_t(h - 1 - y) * stride;
        if (alpha) {
            for (int x = 0; x < w; ++x) {
                out[4 * x] = uchar(qBlue(line[x]));
                out[4 * x + 1] = uchar(qGreen(line[x]));
                out[4 * x + 2] = uchar(qRed(line[x]));
                out[4 * x + 3] = uchar(qAlpha(line[x]));
            }
        } else {
            for (int x = 0; x < w; ++x) {
                out[3 * x] = uchar(qBlue(line[x]));
                out[3 * x + 1] = uchar(qGreen(line[x]));
                out[3 * x + 2] = uchar(qRed(line[x]));
            }
        }
    }
    return dib;
}

// Cuts the source to the image and limits its pixels to what m_imageDpi can show at the
// destination size. It converts once per distinct key, then writes STRETCHDIBITS for opaque
// pictures, or ALPHABLEND when the bits carry transparency or the constant alpha is below 255.
void EmfPaintEngine::writeImage(const QRectF &dest, const QImage &image, const QRectF &sr, int constantAlpha)
{
    QRect src = sr.toAlignedRect().intersected(image.rect());
    if (src.isEmpty())
        return;
    // Keep no more detail than a 300 dpi rendering of the page can show.
    const double maxScale = double(m_dev->m_imageDpi) / m_dev->m_dpi;
    // Not a NaN, and no more pixels than any picture holds.
    auto want = [&](double logical) {
        // Pixels wanted for a logical length: 1600 units is 100 device pixels, which at 300 over
        // 96 dpi gives 313.
        const double v = std::ceil(qAbs(logical) / kSub * maxScale);
        return v >= 1 ? int(std::min(v, 1e6)) : 1;
    };
    const int wantW = want(dest.width()), wantH = want(dest.height());
    // A print page draws the same picture in every cell: its bits are converted once.
    const DibKey key{image.cacheKey(), src, wantW, wantH};
    if (!(key == m_dibKey)) {
        QImage img = src == image.rect() ? image : image.copy(src);
        // Scales down only when the picture has more than twice the wanted pixels in some
        // direction; qMin keeps it from ever enlarging.
        if (img.width() > 2 * wantW || img.height() > 2 * wantH)
            img = img.scaled(qMin(img.width(), wantW), qMin(img.height(), wantH), Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
        m_dib = makeDib(img);
        m_dibKey = key;
    }
    const Dib &dib = m_dib;
    const int w = dib.width, h = dib.height;
    const bool alpha = dib.alpha;
    const int bpp = alpha ? 32 : 24;
    const uint32_t bitsSize = uint32_t(dib.bits.size());
    auto writeBits = [&]() { m_body.append(dib.bits); };
    // Pictures make up most of a page: grow the stream by halves, not by each picture.
    const qsizetype need = m_body.size() + qsizetype(bitsSize) + 256;
    if (m_body.capacity() < need)
        m_body.reserve(std::max(need, m_body.capacity() + m_body.capacity() / 2));
    const int xDest = lround(dest.left()), yDest = lround(dest.top());
    // Width and height come from rounded corners, so neighbouring pictures meet without gaps or
    // overlaps.
    const int cxDest = lround(dest.right()) - xDest, cyDest = lround(dest.bottom()) - yDest;
    const QRect bounds = deviceBounds(dest.normalized());
    auto bitmapInfo = [&]() {
        u32(40);
        i32(w);
        i32(h);
        u32(1 | (uint32_t(bpp) << 16));  // planes, bit count
        u32(BI_RGB);
        u32(bitsSize);
        i32(3780);  // 96 dpi in pixels per metre
        i32(3780);
        u32(0);
        u32(0);
    };
    if (!alpha && constantAlpha >= 255) {
        beginRecord(EMR_STRETCHDIBITS);
        rectL(bounds);
        i32(xDest);
        i32(yDest);
        i32(0);
        i32(0);
        i32(w);
        i32(h);
        // The fixed STRETCHDIBITS fields take 80 bytes, so the bitmap header sits at 80 and the
        // bits at 120.
        u32(80);  // offBmiSrc
        u32(40);
        u32(120);  // offBitsSrc
        u32(bitsSize);
        u32(DIB_RGB_COLORS);
        u32(SRCCOPY);
        i32(cxDest);
        i32(cyDest);
        bitmapInfo();
        writeBits();
        endRecord();
    } else {
        beginRecord(EMR_ALPHABLEND);
        rectL(bounds);
        i32(xDest);
        i32(yDest);
        i32(cxDest);
        i32(cyDest);
        // AC_SRC_OVER, the constant alpha, AC_SRC_ALPHA when the bits carry their own.
        u32((uint32_t(qBound(0, constantAlpha, 255)) << 16) | (alpha ? 0x01000000u : 0u));
        i32(0);
        i32(0);
        f32(1); f32(0); f32(0); f32(1); f32(0); f32(0);  // source transform
        u32(0);
        u32(DIB_RGB_COLORS);
        u32(108);  // offBmiSrc
        u32(40);
        u32(148);  // offBitsSrc
        u32(bitsSize);
        i32(w);
        i32(h);
        bitmapInfo();
        writeBits();
        endRecord();
    }
}

// ---- text --------------------------------------------------------------------------------

// A page repeats its texts (the same card in every cell), so shapes are kept per font and text.
const EmfPaintEngine::TextShape &EmfPaintEngine::textShape(const QString &text, const QFont &font, bool rightToLeft)
{
    const QString fontKey = font.key();
    // The key joins the font's key, a direction letter, a NUL and the text.
    const QString cacheKey = fontKey + QChar(rightToLeft ? 'r' : 'l') + QChar(0) + text;
    auto cached = m_advanceCache.constFind(cacheKey);
    if (cached != m_advanceCache.constEnd())
        return *cached;
    auto primary = m_primaryFamily.constFind(fontKey);
    if (primary == m_primaryFamily.constEnd())
        primary = m_primaryFamily.insert(fontKey, QRawFont::fromFont(font).familyName());

    TextShape shape;
    QTextLayout layout(text, font, m_dev);
    QTextOption option;
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A very wide line keeps the whole text on one line, so cursorToX gives positions along a
    // single baseline.
    if (line.isValid())
        line.setLineWidth(1e7);
    layout.endLayout();
    shape.xs.resize(text.size() + 1);
    for (int i = 0; i <= text.size(); ++i)
        shape.xs[i] = line.isValid() ? line.cursorToX(i) : 0;
    // If the glyph runs use more than one family, no single font record can draw the text.
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QString family = run.rawFont().familyName();
        if (shape.face.isEmpty())
            shape.face = family;
        else if (family != shape.face)
            shape.oneFont = false;
    }
    // The chosen font keeps its own name when it draws the run itself.
    if (shape.face.isEmpty() || shape.face == *primary)
        shape.face = font.family();
    // The cache is emptied once it passes 4096 entries, which bounds its memory.
    if (m_advanceCache.size() > 4096)
        m_advanceCache.clear();
    return *m_advanceCache.insert(cacheKey, shape);
}

// Writes EXTTEXTOUTW with explicit advances when one GDI font can reproduce the text. This needs a
// transform that is a rotation with uniform positive scale, an unstretched and uncapitalised font,
// an opaque solid pen at full opacity, and glyphs from one family whose name fits. Otherwise
// QPaintEngine's default draws the outlines as paths.
void EmfPaintEngine::drawTextItem(const QPointF &p, const QTextItem &ti)
{
    if (m_dev->m_overflowed)
        return;
    const QString text = ti.text();
    if (text.isEmpty() || m_dev->m_textOutlines) {
        // Glyphs without characters (QPainter::drawGlyphRun): only their outlines can say it.
        QPaintEngine::drawTextItem(p, ti);
        return;
    }
    const QTransform &t = m_transform;
    // sx and sy are the lengths of the transformed axes. A similarity needs them equal and
    // perpendicular, with a positive determinant ruling out mirroring.
    const double sx = std::hypot(t.m11(), t.m12()), sy = std::hypot(t.m21(), t.m22());
    const bool similarity = t.determinant() > 0 && qAbs(sx - sy) <= 1e-4 * sx
        && qAbs(t.m11() * t.m21() + t.m12() * t.m22()) <= 1e-4 * sx * sy;
    const QFont font = ti.font();
    const bool plainFont = (font.stretch() == 0 || font.stretch() == 100) && font.capitalization() == QFont::MixedCase;
    const QColor color = m_pen.color();
    if (!similarity || !plainFont || m_pen.brush().style() != Qt::SolidPattern || color.alpha() != 255 || m_opacity < 1) {
        // Outlines, through QPainter, keep what EXTTEXTOUTW cannot say.
        QPaintEngine::drawTextItem(p, ti);
        return;
    }
    const bool rtl = ti.renderFlags() & QTextItem::RightToLeft;
    const TextShape &shape = textShape(text, font, rtl);
    if (!shape.oneFont || shape.face.isEmpty() || shape.face.size() > 31) {
        // A run no single font draws, or a family a font record cannot name: outlines.
        QPaintEngine::drawTextItem(p, ti);
        return;
    }
    emitClip();
    const double scale = sx * kSub;
    // Points become pixels at the device dpi: 12 pt at 96 dpi is 16 px, which at scale 1 gives
    // height -256.
    const double pixelSize = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * m_dev->m_dpi / 72.0;
    FontKey key;
    key.height = -qMax(1, lround(pixelSize * scale));
    // Escapement is in tenths of a degree, counterclockwise positive on a y-up page, hence the
    // minus: Qt's rotate(30) gives -300.
    key.escapement = lround(-qRadiansToDegrees(std::atan2(t.m12(), t.m11())) * 10);
    key.weight = font.weight();
    key.italic = font.style() != QFont::StyleNormal;
    // The family that holds the glyphs: characters the chosen font lacks come from a fallback
    // font, and written under the chosen font's name they would be looked up in a font that
    // has none of them.
    key.face = shape.face;
    selectFont(key);
    setTextColor(color);

    // Each character's advance, in text order; a right-to-left run is measured from its right
    // end, so that the advances add up to the run's width either way.
    const QVector<qreal> &xs = shape.xs;
    const int n = int(text.size());
    QVector<int32_t> dx(n, 0);
    int prevRounded = 0;
    for (int i = 0; i < n; ++i) {
        if (i + 1 < n && text[i + 1].isLowSurrogate())
            continue;  // a pair advances once, at its second unit
        const qreal along = rtl ? xs[0] - xs[i + 1] : xs[i + 1] - xs[0];
        // Cumulative positions are rounded and then differenced, so rounding errors do not add up:
        // advances of 5.3 round to 5, 11, 16 and give 5, 6, 5.
        const int rounded = lround(along * scale);
        dx[i] = rounded - prevRounded;
        prevRounded = rounded;
    }
    const QPointF ref = toLogical().map(p);
    const QRectF box = toLogical().mapRect(QRectF(p.x(), p.y() - ti.ascent(), ti.width(), ti.ascent() + ti.descent()));
    const QRect bounds = deviceBounds(box, kSub);
    addBounds(bounds);

    beginRecord(EMR_EXTTEXTOUTW);
    rectL(bounds);
    u32(GM_COMPATIBLE);
    // Factor from logical units to 0.01 mm: 2540 / (96 * 16) ≈ 1.65 at 96 dpi.
    const float unitsToHundredthMm = float(2540.0 / (m_dev->m_dpi * kSub));
    f32(unitsToHundredthMm);
    f32(unitsToHundredthMm);
    i32(lround(ref.x()));
    i32(lround(ref.y()));
    u32(uint32_t(n));
    // The fixed part of this record is 76 bytes. The string follows it, and the advances follow
    // the string padded to 4 bytes: 3 characters give offDx 84.
    u32(76);  // offString
    u32(0);   // options
    i32(0);   // rectangle, unused
    i32(0);
    // Right and bottom of -1 against left and top of 0 make an empty rectangle. With options 0 it
    // neither clips nor fills.
    i32(-1);
    i32(-1);
    const uint32_t offDx = 76 + ((uint32_t(n) * 2 + 3) & ~3u);
    u32(offDx);
    for (QChar c : text) {
        const uint16_t le = qToLittleEndian(c.unicode());
        m_body.append(reinterpret_cast<const char *>(&le), 2);
    }
    while ((m_body.size() - m_recordStart) % 4)
        m_body.append('\0');
    for (int32_t d : dx)
        i32(d);
    endRecord();
}

// ---- the device --------------------------------------------------------------------------

EmfGenerator::EmfGenerator() = default;
EmfGenerator::~EmfGenerator() = default;

void EmfGenerator::setSize(const QSize &pixels)
{
    // At least 1x1, so the header and the dpi conversions never see a zero size.
    m_size = pixels.expandedTo(QSize(1, 1));
}

void EmfGenerator::setResolution(int dpi)
{
    // Clamped to 1..10000, which also keeps every division by m_dpi away from zero.
    m_dpi = qBound(1, dpi, 10000);
}

void EmfGenerator::setImageResolution(int dpi)
{
    m_imageDpi = qBound(1, dpi, 10000);
}

void EmfGenerator::setFrame(const QRect &r)
{
    m_frame = r;
}

// Picture frame in 0.01 mm: the frame given if it is valid, otherwise the page size at m_dpi. 960
// px at 96 dpi gives 25400.
QRect EmfGenerator::frame() const
{
    if (m_frame.isValid())
        return m_frame;
    return QRect(0, 0, qRound(m_size.width() * 2540.0 / m_dpi), qRound(m_size.height() * 2540.0 / m_dpi));
}

void EmfGenerator::setDescription(const QString &application, const QString &title)
{
    m_application = application;
    m_title = title;
}

// Created on first request; the engine keeps a pointer back to this device.
QPaintEngine *EmfGenerator::paintEngine() const
{
    if (!m_engine)
        const_cast<EmfGenerator *>(this)->m_engine = std::make_unique<EmfPaintEngine>(const_cast<EmfGenerator *>(this));
    return m_engine.get();
}

// Reports the page in pixels at m_dpi, with millimetres derived from that: 960 px at 96 dpi is 254
// mm.
int EmfGenerator::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_size.width();
    case PdmHeight: return m_size.height();
    case PdmWidthMM: return qRound(m_size.width() * 25.4 / m_dpi);
    case PdmHeightMM: return qRound(m_size.height() * 25.4 / m_dpi);
    case PdmNumColors: return INT_MAX;
    case PdmDepth: return 32;
    case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return m_dpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
    }
}

}  // namespace tessaly
