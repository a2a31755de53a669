#pragma once
#include "designer/effects/Bitmap24.h"
#include "designer/effects/Effects.h"

#include <QString>
#include <optional>

namespace tessaly {
// The effects by their place in the designer's effect list.
enum class EffectKind : int {
    GaussianBlur = 0,
    SplitBlur,
    AddColorNoise,
    AddMonoNoise,
    AntiAlias,
    Contrast,
    FishEye,
    Lightness,
    Darkness,
    Saturation,
    Mosaic,
    Twist,
    Splitlight,
    Tile,
    SpotLight,
    Trace,
    Emboss,
    Solorize,
    Posterize,
    GrayScale,
    Invert,
};
inline constexpr int kEffectCount = 21;
inline constexpr int kMaxStrength = 100;

// The list text shown when no language file replaces it ("Rozmycie (Gaussian)", ...).
QString effectBuiltInText(EffectKind kind);
// A plain ASCII name for scripts: the operation's name without "Effect_" ("GaussianBlur").
QString effectScriptName(EffectKind kind);
// Finds an effect by its place ("0".."20"), its script name or its built-in text, ignoring case.
std::optional<EffectKind> findEffect(const QString &nameOrPlace);

// Applies an effect at slider strength p (0..100; other values are brought into that range)
// with the values the designer passes to each operation.
void applyEffect(Bitmap24 &bmp, EffectKind kind, int strength, uint64_t noiseSeed = kDefaultNoiseSeed,
                 int threads = 0);
}  // namespace tessaly
