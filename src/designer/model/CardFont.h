#pragma once
#include "designer/model/Colors.h"
#include "designer/model/Enums.h"

#include <QFont>
#include <QString>

#include <optional>

namespace tessaly {

inline constexpr int DEFAULT_CHARSET = 1;

// The font of a card element. The size is held as a pixel height at 96 dpi: negative for a
// character height (a size in points), positive for a cell height.
struct CardFont {
    QString name = QStringLiteral("Tahoma");
    int height = -11;
    TColor color = clWindowText;
    TFontStyles style = 0;
    int charset = DEFAULT_CHARSET;
    TFontPitch pitch = fpDefault;
    int orientation = 0;  // tenths of a degree, kept for templates; drawing uses the label's Angle

    // Size in points, derived from the height: 8 pt is height -11.
    int size() const;
    void setSize(int points);

    bool hasStyle(TFontStyle s) const { return style & fontStyleBit(s); }
    void setStyle(TFontStyle s, bool on) { style = on ? (style | fontStyleBit(s)) : (style & ~fontStyleBit(s)); }

    // The QFont that draws this font in logical pixels (96 per inch), whatever the device.
    QFont toQFont() const;

    bool operator==(const CardFont &) const = default;
};

// Makes the card's default typeface available (Tahoma from the system's font folders when
// present). Called by the model on first use; cheap after the first call. Returns the family
// used for "Tahoma" (a sans fallback when it is missing).
QString ensureCardFonts();

// Character sets as templates spell them ("DEFAULT_CHARSET", "EASTEUROPE_CHARSET", ...).
QString charsetName(int charset);
std::optional<int> charsetFromName(const QString &name);

}  // namespace tessaly
