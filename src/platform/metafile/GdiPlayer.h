#pragma once
#include "platform/metafile/GdiConstants.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>
#include <QTransform>
#include <QVector>

#include <variant>
#include <vector>

class QPainter;

namespace tessaly::metafile {

struct GdiPen {
    bool null = false;
    uint32_t style = gdi::PS_SOLID;  // with cap, join and type bits
    double width = 0;                // logical units; 0 = one pixel
    bool cosmetic = true;
    QColor color = Qt::black;
    QVector<qreal> dashes;  // user style, logical units
};

struct GdiBrush {
    uint32_t style = gdi::BS_SOLID;
    QColor color = Qt::white;
    uint32_t hatch = 0;
    QImage pattern;
    bool monochrome = false;  // pattern takes text and background colours
};

struct GdiFont {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;
    QString face;
};

struct GdiRegion {
    QPainterPath path;  // EMF: device units; WMF: logical units
};

struct GdiPalette {};

using GdiObject = std::variant<std::monostate, GdiPen, GdiBrush, GdiFont, GdiRegion, GdiPalette>;

// 8-bit text of a record in the character set its font names (Windows code pages).
QString decodeAnsi(const QByteArray &bytes, int charset);

// The device-context state that SaveDC/RestoreDC keep.
struct DcState {
    GdiPen pen;
    GdiBrush brush;
    GdiFont font;
    QColor textColor = Qt::black;
    QColor bkColor = Qt::white;
    uint32_t bkMode = gdi::OPAQUE;
    uint32_t textAlign = 0;
    uint32_t polyFillMode = gdi::ALTERNATE;
    uint32_t rop2 = gdi::R2_COPYPEN;
    uint32_t mapMode = gdi::MM_TEXT;
    uint32_t arcDirection = gdi::AD_COUNTERCLOCKWISE;
    double miterLimit = 10;
    int textCharExtra = 0;
    QPointF winOrg, vpOrg;
    QSizeF winExt{1, 1}, vpExt{1, 1};
    QTransform world;
    QPointF cur;  // current position, logical
    bool hasClip = false;
    QPainterPath clip;  // device units
};

// Emulates a GDI device context on top of a QPainter: the EMF and WMF players feed it records
// and it draws them. Logical coordinates go through the world transform and the window/
// viewport mapping to device units, and device units through `deviceToPainter` to the painter.
class GdiPlayer {
public:
    enum class Kind { Emf, Wmf };
    GdiPlayer(QPainter *painter, Kind kind, const QTransform &deviceToPainter, int objectCount,
              QSizeF devicePixelsPerMm);
    ~GdiPlayer();
    GdiPlayer(const GdiPlayer &) = delete;
    GdiPlayer &operator=(const GdiPlayer &) = delete;

    DcState s;

    // Object table. EMF names the slot; WMF takes the lowest free one.
    void createObject(uint32_t index, GdiObject obj);
    void addObject(GdiObject obj);
    void selectObject(uint32_t index);
    void deleteObject(uint32_t index);
    const GdiObject *object(uint32_t index) const;
    const GdiBrush *brushObject(uint32_t index) const;

    void saveDc();
    void restoreDc(int relative);

    void setMapMode(uint32_t mode);
    void setWindowOrg(QPointF p) { s.winOrg = p; dirty(); }
    void setWindowExt(QSizeF e);
    void setViewportOrg(QPointF p) { s.vpOrg = p; dirty(); }
    void setViewportExt(QSizeF e);
    void setWorldTransform(const QTransform &t) { s.world = t; dirty(); }
    void modifyWorldTransform(const QTransform &t, uint32_t mode);
    // Logical to device units, as the mapping stands now.
    QTransform logicalToDevice() const;

    // Drawing, in logical coordinates.
    void moveTo(QPointF p);
    void lineTo(QPointF p);
    void polyline(const QPolygonF &pts);
    void polylineTo(const QPolygonF &pts);
    void polygon(const QPolygonF &pts);
    void polyPolygon(const QVector<QPolygonF> &polys);
    void polyPolyline(const QVector<QPolygonF> &polys);
    void polyBezier(const QPolygonF &pts);
    void polyBezierTo(const QPolygonF &pts);
    void polyDraw(const QPolygonF &pts, const QVector<uint8_t> &types);
    void rectangle(const QRectF &box);
    void roundRect(const QRectF &box, QSizeF corner);
    void ellipse(const QRectF &box);
    enum class ArcKind { Arc, ArcTo, Chord, Pie };
    void arc(const QRectF &box, QPointF start, QPointF end, ArcKind kind);
    void angleArc(QPointF center, double radius, double startDeg, double sweepDeg);
    void setPixel(QPointF p, const QColor &c);

    void beginPath();
    void endPath() { m_pathOpen = false; }
    void abortPath();
    void closeFigure();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();
    void flattenPath();
    void widenPath();
    void selectClipPath(uint32_t mode);

    // Clipping. A null path resets the clip (with RGN_COPY).
    void selectClipDevice(const QPainterPath *devicePath, uint32_t mode);
    void intersectClipRect(const QRectF &logical);
    void excludeClipRect(const QRectF &logical);
    void offsetClip(QPointF logicalOffset);

    // Regions, in device units.
    void fillRegion(const QPainterPath &device, const GdiBrush &brush);
    void frameRegion(const QPainterPath &device, const GdiBrush &brush, QSizeF stroke);
    void invertRegion(const QPainterPath &device);

    // Text. `advances` holds per UTF-16 unit the step to the next one (x, y) in logical units,
    // or is empty for the font's own advances.
    void textOut(QPointF ref, const QString &text, const QVector<QPointF> &advances, uint32_t options,
                 const QRectF *rect, bool glyphIndexes);

    // Bitmaps. A null image means a raster operation without source (pattern and destination).
    void blit(const QRectF &dest, const QImage &image, const QRectF &source, uint32_t rop);
    void alphaBlend(const QRectF &dest, const QImage &image, const QRectF &source, int constantAlpha);
    void gradientFill(const QPolygonF &vertices, const QVector<QColor> &colors, const QVector<uint32_t> &indexes,
                      uint32_t mode);

private:
    void dirty() { m_transformValid = false; }
    const QTransform &fullTransform();
    void useTransform(const QTransform &t);
    void applyClip();
    void combineClip(const QPainterPath &devicePath, uint32_t mode);
    QPen qpen(const GdiPen &pen) const;
    QBrush qbrush(const GdiBrush &brush);
    bool beginRop();
    void endRop();
    void drawShape(const QPainterPath &logical, bool fill, bool stroke);
    bool fillRectangles(const QVector<QPolygonF> &polys);
    void strokeShape(const QPainterPath &logical) { drawShape(logical, false, true); }
    void addToPath(const QPainterPath &logical, bool continueFigure);
    void drawDevicePath(const QPainterPath &device, bool fill, bool stroke);
    static QFont qfont(const GdiFont &font, int pixelSize);
    QRawFont rawFont(const GdiFont &font, int pixelSize);
    bool needsShaping(const QString &text, const QRawFont &raw, const QVector<quint32> &glyphs, const QFont &font);
    double fontEmHeight(const GdiFont &font, double deviceScale);
    double deviceScaleY();

    QPainter *m_painter;
    Kind m_kind;
    QTransform m_base;
    QTransform m_painterTransform;
    bool m_hadClip = false;
    QPainterPath m_initialClip;
    QSizeF m_pxPerMm;
    std::vector<GdiObject> m_objects;
    size_t m_freeHint = 0;
    std::vector<DcState> m_stack;
    QTransform m_full;
    bool m_transformValid = false;
    bool m_rasterOps = false;
    bool m_ropActive = false;

    // Path bracket, in device units.
    bool m_pathOpen = false;
    bool m_pendingMove = true;
    QPainterPath m_path;

    QHash<QString, QRawFont> m_fonts;
    QHash<QString, double> m_emRatio;
    QHash<QString, bool> m_shaping;
};

}  // namespace tessaly::metafile
