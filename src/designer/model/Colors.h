#pragma once
#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>

namespace tessaly {

// A colour as cards store it: 0x00BBGGRR for an RGB colour, 0xFF0000nn for system colour nn.
// Signed, because templates write values that are not named as signed decimals.
using TColor = std::int32_t;

inline constexpr TColor rgbColor(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }
inline constexpr TColor systemColor(int n) { return TColor(std::uint32_t(0xFF000000u) | std::uint32_t(n)); }

inline constexpr TColor clBlack = rgbColor(0, 0, 0);
inline constexpr TColor clMaroon = rgbColor(128, 0, 0);
inline constexpr TColor clGreen = rgbColor(0, 128, 0);
inline constexpr TColor clOlive = rgbColor(128, 128, 0);
inline constexpr TColor clNavy = rgbColor(0, 0, 128);
inline constexpr TColor clPurple = rgbColor(128, 0, 128);
inline constexpr TColor clTeal = rgbColor(0, 128, 128);
inline constexpr TColor clGray = rgbColor(128, 128, 128);
inline constexpr TColor clSilver = rgbColor(192, 192, 192);
inline constexpr TColor clRed = rgbColor(255, 0, 0);
inline constexpr TColor clLime = rgbColor(0, 255, 0);
inline constexpr TColor clYellow = rgbColor(255, 255, 0);
inline constexpr TColor clBlue = rgbColor(0, 0, 255);
inline constexpr TColor clFuchsia = rgbColor(255, 0, 255);
inline constexpr TColor clAqua = rgbColor(0, 255, 255);
inline constexpr TColor clWhite = rgbColor(255, 255, 255);
inline constexpr TColor clMoneyGreen = rgbColor(192, 220, 192);
inline constexpr TColor clSkyBlue = rgbColor(166, 202, 240);
inline constexpr TColor clCream = rgbColor(255, 251, 240);
inline constexpr TColor clMedGray = rgbColor(160, 160, 164);

inline constexpr TColor clScrollBar = systemColor(0);
inline constexpr TColor clBackground = systemColor(1);
inline constexpr TColor clActiveCaption = systemColor(2);
inline constexpr TColor clInactiveCaption = systemColor(3);
inline constexpr TColor clMenu = systemColor(4);
inline constexpr TColor clWindow = systemColor(5);
inline constexpr TColor clWindowFrame = systemColor(6);
inline constexpr TColor clMenuText = systemColor(7);
inline constexpr TColor clWindowText = systemColor(8);
inline constexpr TColor clCaptionText = systemColor(9);
inline constexpr TColor clActiveBorder = systemColor(10);
inline constexpr TColor clInactiveBorder = systemColor(11);
inline constexpr TColor clAppWorkSpace = systemColor(12);
inline constexpr TColor clHighlight = systemColor(13);
inline constexpr TColor clHighlightText = systemColor(14);
inline constexpr TColor clBtnFace = systemColor(15);
inline constexpr TColor clBtnShadow = systemColor(16);
inline constexpr TColor clGrayText = systemColor(17);
inline constexpr TColor clBtnText = systemColor(18);
inline constexpr TColor clInactiveCaptionText = systemColor(19);
inline constexpr TColor clBtnHighlight = systemColor(20);
inline constexpr TColor cl3DDkShadow = systemColor(21);
inline constexpr TColor cl3DLight = systemColor(22);
inline constexpr TColor clInfoText = systemColor(23);
inline constexpr TColor clInfoBk = systemColor(24);
inline constexpr TColor clHotLight = systemColor(26);
inline constexpr TColor clGradientActiveCaption = systemColor(27);
inline constexpr TColor clGradientInactiveCaption = systemColor(28);
inline constexpr TColor clMenuHighlight = systemColor(29);
inline constexpr TColor clMenuBar = systemColor(30);
inline constexpr TColor clNone = 536870911;
inline constexpr TColor clDefault = 536870912;

inline constexpr bool isSystemColor(TColor c) { return (std::uint32_t(c) & 0xFF000000u) == 0xFF000000u; }

// The RGB a colour is drawn with. System colours take the classic desktop scheme, so a card
// looks the same on every machine; clNone and clDefault draw as black.
QColor toQColor(TColor c);
// The RGB colour of a QColor (alpha dropped).
TColor fromQColor(const QColor &c);

// Named colours as templates spell them ("clRed", "clWindowText", ...): the name of a value
// (empty when it has none) and the value of a name (matched without regard to case).
QString colorName(TColor c);
std::optional<TColor> colorFromName(const QString &name);

}  // namespace tessaly
