#pragma once
#include "designer/model/Colors.h"

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace tessaly {

// What a code element holds: the contact's vCard, a web address or any text.
enum class QrContent { VCard, Url, Text };
// The error-correction levels, from the least (about 7 % of the code restorable) to the most (30 %).
enum class QrLevel { L, M, Q, H };

// Light modules around the symbol that scanners need to find it.
inline constexpr int kQrQuietZone = 4;
// Versions (sizes) the symbol may take: 21 to 177 modules a side.
inline constexpr int kQrMaxVersion = 40;
// The smallest module worth printing for a phone camera, and the smallest code element: at these
// sizes a card printed at 300 dpi still scans.
inline constexpr double kQrMinModuleMm = 0.3;
inline constexpr int kQrMinSideMm = 15;

// The modules of one symbol, without the quiet zone: row after row, true for a dark module.
struct QrModules {
    int width = 0;
    std::vector<unsigned char> dark;
    // The dark modules as few rectangles, in modules from the quiet zone's corner; filled in by
    // encodeQr (on whatever thread encodes), else worked out when drawn.
    std::vector<QRect> rects;

    bool isNull() const { return width <= 0; }
    bool at(int x, int y) const { return dark[size_t(y) * size_t(width) + size_t(x)] != 0; }
    // Modules a side with the quiet zone.
    int sideWithQuietZone() const { return width + 2 * kQrQuietZone; }
    bool operator==(const QrModules &) const = default;
};

// How a code element is set: what it encodes, the level, the colours of the dark modules and
// of the ground (quiet zone included).
struct QrSettings {
    QrContent content = QrContent::VCard;
    // The web address or text typed; a vCard is built from the contact instead.
    QString text;
    QrLevel level = QrLevel::M;
    TColor dark = clBlack;
    TColor light = clWhite;
    bool operator==(const QrSettings &) const = default;
};

// A live code: its settings, the bytes it encodes (UTF-8) and their modules. A blank code has
// neither; `refused` holds the bytes that did not fit its size (empty when there was nothing to
// encode), for the panel and the merge report to say why. Not stored.
struct QrCode {
    QrSettings settings;
    QByteArray payload;
    QrModules modules;
    QByteArray refused;
};

// Why bytes were not encoded.
enum class QrFault { None, Empty, TooLong };

// Encodes the bytes as an 8-bit-mode symbol at the level, of the smallest version that holds
// them, at most maxVersion. Returns the fault; *out is set only without one.
QrFault encodeQr(const QByteArray &payload, QrLevel level, int maxVersion, QrModules *out);

// The largest version whose modules, quiet zone included, keep kQrMinModuleMm on a square
// element of this side (screen pixels); 0 when not even the smallest does.
int maxQrVersionForSide(int sidePixels);
// The smallest side (screen pixels) the designer gives a code element.
int minQrSidePixels();

QString qrLevelName(QrLevel level);  // "L", "M", "Q", "H"
bool qrLevelFromName(const QString &name, QrLevel *out);

// Draws the ground and the dark modules into the box as filled rectangles, the symbol centred.
// With `snap`, on raster devices module edges lie on whole pixels wherever a module is at least
// one: modules of one whole size when that keeps the symbol within a tenth of the box, else each
// edge on the nearest pixel. On other devices (pages, printers, PDF) modules of a whole number of
// 1/300-inch steps, the symbol's corner on that grid, when that keeps the symbol within a tenth
// of the box, else of their exact size. The ground fills the whole box either way.
void drawQrModules(QPainter &painter, const QrModules &modules, const QRectF &box, const QColor &dark,
                   const QColor &light, bool snap = true);

// The symbol with its quiet zone as an enhanced metafile about `side` pixels square, every
// module a whole number of its pixels: the picture that readers of templates who know nothing
// of codes show.
QByteArray qrMetafile(const QrModules &modules, int side, const QColor &dark, const QColor &light);

}  // namespace tessaly
