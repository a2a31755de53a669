/*
 * Converts stored colour values to and from QColor, and named colours to and from their values. A
 * value whose top byte is 0xFF is a system colour: its low byte picks an entry in a fixed 31-entry
 * table, so system colours never depend on the running platform's palette. Any other value is
 * unpacked with red in the lowest byte. Both name lookups scan the same kNamed table in a linear
 * search.
 */
#include "designer/model/Colors.h"

#include <utility>

namespace tessaly {
namespace {
// The classic desktop scheme; system colours never depend on the machine that draws.
constexpr std::uint32_t kSystemRgb[31] = {
    0xC8C8C8, 0x3A6EA5, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x3399FF, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x434E54, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xFFFFE1, 0x000000, 0x0066CC, 0xB9D1EA, 0xD7E4F2, 0x3399FF, 0xF0F0F0};

// Pairs a template spelling with its value; colorName returns the first entry whose value matches,
// so table order decides which name a shared value gets.
struct Named {
    const char *name;
    TColor value;
};
constexpr Named kNamed[] = {
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
    {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
    {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
    {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen}, {"clSkyBlue", clSkyBlue}, {"clCream", clCream},
    {"clMedGray", clMedGray}, {"clActiveBorder", clActiveBorder},
    {"clActiveCaption", clActiveCaption}, {"clAppWorkSpace", clAppWorkSpace},
    {"clBackground", clBackground}, {"clBtnFace", clBtnFace}, {"clBtnHighlight", clBtnHighlight},
    {"clBtnShadow", clBtnShadow}, {"clBtnText", clBtnText}, {"clCaptionText", clCaptionText},
    {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption}, {"clGrayText", clGrayText},
    {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText}, {"clHotLight", clHotLight},
    {"clInactiveBorder", clInactiveBorder}, {"clInactiveCaption", clInactiveCaption},
    {"clInactiveCaptionText", clInactiveCaptionText}, {"clInfoBk", clInfoBk},
    {"clInfoText", clInfoText}, {"clMenu", clMenu}, {"clMenuBar", clMenuBar},
    {"clMenuHighlight", clMenuHighlight}, {"clMenuText", clMenuText}, {"clScrollBar", clScrollBar},
    {"cl3DDkShadow", cl3DDkShadow}, {"cl3DLight", cl3DLight}, {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame}, {"clWindowText", clWindowText}, {"clDefault", clDefault},
    {"clNone", clNone}};
}  // namespace

QColor toQColor(TColor c)
{
    std::uint32_t v = std::uint32_t(c);
    if (isSystemColor(c)) {
        // Only the low byte selects the entry; bits 8..23 of a system value are ignored, so
        // 0xFF00010F draws like clBtnFace (entry 15).
        const std::uint32_t n = v & 0xFFu;
        // The table stores 0xRRGGBB, the opposite byte order to TColor; an index of 31 or more
        // draws black.
        const std::uint32_t rgb = n < 31 ? kSystemRgb[n] : 0;
        return QColor(int(rgb >> 16), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
    }
    // Neither sentinel has 0xFF in its top byte. Without this check clNone (0x1FFFFFFF) would
    // unpack to white, while clDefault (0x20000000) would unpack to black.
    if (c == clNone || c == clDefault)
        return QColor(0, 0, 0);
    // Bits above 23 are dropped here; for example, 0x000080FF unpacks to red 255, green 128, blue
    // 0.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

TColor fromQColor(const QColor &c)
{
    // toRgb first turns an HSV or CMYK colour into RGB components; the alpha value is not used.
    // For example, QColor(255, 0, 0) gives 0x0000FF, which is clRed.
    const QColor rgb = c.toRgb();
    return rgbColor(rgb.red(), rgb.green(), rgb.blue());
}

QString colorName(TColor c)
{
    // Exact value match; any value not in the table, such as rgbColor(1, 2, 3), yields an empty
    // string.
    for (const Named &n : kNamed)
        if (n.value == c)
            return QString::fromLatin1(n.name);
    return QString();
}

std::optional<TColor> colorFromName(const QString &name)
{
    // Every table spelling is non-empty, so an empty name yields nullopt; "CLRED" yields clRed.
    for (const Named &n : kNamed)
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.value;
    return std::nullopt;
}

}  // namespace tessaly
