/*
 * Maps each EffectKind to its display text and script name, finds a kind by place or by either
 * name, and runs an effect from one common strength scale. Each effect gets the strength converted
 * into its own parameter. kNames is indexed by the kind's numeric value.
 */
#include "designer/effects/EffectKind.h"

#include <algorithm>

namespace tessaly {

namespace {
struct EffectNames {
    const char *text;  // UTF-8
    const char *script;
};
// Entries must follow EffectKind's numeric order, because lookups index this table by int(kind).
constexpr EffectNames kNames[kEffectCount] = {
    {"Rozmycie (Gaussian)", "GaussianBlur"},
    {"Rozmycie (Split)", "SplitBlur"},
    {"Szum kolor", "AddColorNoise"},
    {"Szum mono", "AddMonoNoise"},
    {"Wygładzanie (antialias)", "AntiAlias"},
    {"Kontrast", "Contrast"},
    {"Rybie oko (Fisheye)", "FishEye"},
    {"Rozjaśnianie", "Lightness"},
    {"Ściemnianie", "Darkness"},
    {"Nasycenie", "Saturation"},
    {"Mozaika", "Mosaic"},
    {"Twist", "Twist"},
    {"Split Light", "Splitlight"},
    {"Kafelka", "Tile"},
    {"Spot Light", "SpotLight"},
    {"Kontury", "Trace"},
    {"Rzeźba", "Emboss"},
    {"Solarize", "Solorize"},
    {"Posteryzacja", "Posterize"},
    {"Skala szarości", "GrayScale"},
    {"Negatyw", "Invert"},
};
}  // namespace

QString effectBuiltInText(EffectKind kind)
{
    return QString::fromUtf8(kNames[int(kind)].text);
}

QString effectScriptName(EffectKind kind)
{
    // Script names are plain ASCII, so Latin-1 decoding is enough.
    return QString::fromLatin1(kNames[int(kind)].script);
}

std::optional<EffectKind> findEffect(const QString &nameOrPlace)
{
    bool isNumber = false;
    // Text that parses as an integer is taken as a place: "10" gives Mosaic. An out-of-range
    // number returns nothing without trying the names.
    const int place = nameOrPlace.toInt(&isNumber);
    if (isNumber)
        return place >= 0 && place < kEffectCount ? std::optional(EffectKind(place)) : std::nullopt;
    for (int i = 0; i < kEffectCount; ++i) {
        const auto kind = EffectKind(i);
        // Either name matches, ignoring case, and the first kind in table order wins.
        if (nameOrPlace.compare(effectScriptName(kind), Qt::CaseInsensitive) == 0 ||
            nameOrPlace.compare(effectBuiltInText(kind), Qt::CaseInsensitive) == 0)
            return kind;
    }
    return std::nullopt;
}

void applyEffect(Bitmap24 &bmp, EffectKind kind, int strength, uint64_t noiseSeed, int threads)
{
    // For example, strength 50 gives: GaussianBlur 5, Saturation 255 - 12750/100 = 128, Posterize
    // 128, Twist 101.
    const int p = std::clamp(strength, 0, kMaxStrength);
    switch (kind) {
    case EffectKind::GaussianBlur: return Effect_GaussianBlur(bmp, p / 10);
    case EffectKind::SplitBlur: return Effect_SplitBlur(bmp, p / 10);
    case EffectKind::AddColorNoise: return Effect_AddColorNoise(bmp, p * 3, noiseSeed, threads);
    case EffectKind::AddMonoNoise: return Effect_AddMonoNoise(bmp, p * 3, noiseSeed, threads);
    // The + 1 keeps the argument at 1 or more even at strength 0.
    case EffectKind::AntiAlias: return Effect_AntiAliasRuns(bmp, p / 10 + 1, threads);
    case EffectKind::Contrast: return Effect_Contrast(bmp, p * 3, threads);
    case EffectKind::FishEye: return Effect_FishEye(bmp, p / 10 + 1, threads);
    case EffectKind::Lightness: return Effect_Lightness(bmp, p * 2, threads);
    case EffectKind::Darkness: return Effect_Darkness(bmp, p * 2, threads);
    // The mapping is inverted, so a higher strength passes a lower value.
    case EffectKind::Saturation: return Effect_Saturation(bmp, 255 - p * 255 / 100, threads);
    // Effect_Mosaic returns early for a <= 1, so strengths 0 to 3 leave the picture unchanged.
    case EffectKind::Mosaic: return Effect_Mosaic(bmp, p / 2, threads);
    case EffectKind::Twist: return Effect_Twist(bmp, 201 - p * 2, threads);
    case EffectKind::Splitlight: return Effect_Splitlight(bmp, p / 20, threads);
    // Effect_Tile returns when a is 0 or the picture is under 5a on a side, so strengths below 10
    // do nothing.
    case EffectKind::Tile: return Effect_Tile(bmp, p / 10, threads);
    // Strength serves as both the darkening and the box corners (p, p) to (3p, 3p); strength 50
    // gives a box from 50 to 150.
    case EffectKind::SpotLight: return Effect_SpotLight(bmp, p, p, p, 3 * p, 3 * p, threads);
    case EffectKind::Trace: return Effect_Trace(bmp, p / 10, threads);
    case EffectKind::Emboss: return Effect_EmbossRuns(bmp, p, threads);
    case EffectKind::Solorize: return Effect_Solorize(bmp, 255 - p * 255 / 100, threads);
    case EffectKind::Posterize: return Effect_Posterize(bmp, p * 255 / 100 + 1, threads);
    case EffectKind::GrayScale: return Effect_GrayScale(bmp, threads);
    case EffectKind::Invert: return Effect_Invert(bmp, threads);
    }
}

}  // namespace tessaly
