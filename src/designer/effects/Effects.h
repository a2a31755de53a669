#pragma once
#include "designer/effects/Bitmap24.h"

#include <cstdint>

// The picture effects. Each works in place on a whole Bitmap24 at full size. `a` is the value
// the designer passes (see applyEffect in EffectKind.h for how it follows from the slider).
// Every division of whole numbers cuts the fraction towards zero and every channel result is
// clamped to 0..255. `threads` is the number of threads to use (0: one per core); the result
// is byte for byte the same for every thread count. Any value of `a` is safe; values outside
// the designer's range behave as the formulas say, with the guards noted below.
namespace tessaly {

// The seed the noise effects use unless told otherwise, so a run can be repeated exactly.
inline constexpr uint64_t kDefaultNoiseSeed = 0x7E55A1F0C0FFEEull;

// Pointwise effects.
void Effect_Invert(Bitmap24 &bmp, int threads = 0);
// Grey 0.30 R + 0.59 G + 0.11 B, rounded to nearest, halves up.
void Effect_GrayScale(Bitmap24 &bmp, int threads = 0);
void Effect_Lightness(Bitmap24 &bmp, int a, int threads = 0);
void Effect_Darkness(Bitmap24 &bmp, int a, int threads = 0);
void Effect_Saturation(Bitmap24 &bmp, int a, int threads = 0);
void Effect_Contrast(Bitmap24 &bmp, int a, int threads = 0);
// Noise of range a: offsets r - a/2 with r uniform in 0..a-1, drawn from a mix of `seed`, the
// row and the column, so each pixel's noise is the same however rows are shared among threads.
// a <= 0 adds nothing.
void Effect_AddColorNoise(Bitmap24 &bmp, int a, uint64_t seed = kDefaultNoiseSeed, int threads = 0);
void Effect_AddMonoNoise(Bitmap24 &bmp, int a, uint64_t seed = kDefaultNoiseSeed, int threads = 0);
void Effect_Solorize(Bitmap24 &bmp, int a, int threads = 0);
// a <= 1 leaves the picture unchanged.
void Effect_Posterize(Bitmap24 &bmp, int a, int threads = 0);
// a passes of the sine tone curve; a <= 0 leaves the picture unchanged.
void Effect_Splitlight(Bitmap24 &bmp, int a, int threads = 0);

// Neighbourhood effects, in place with rows from the top.
// Split blur with distance a (a <= 0 leaves the picture unchanged). Samples that the edge
// rules would still put outside a picture smaller than the distance are taken from the
// nearest edge pixel. One thread: the rows of a pass form one chain.
void Effect_SplitBlur(Bitmap24 &bmp, int a);
// a + 1 passes of the split blur with distance 3 (a < 0 does nothing).
void Effect_GaussianBlur(Bitmap24 &bmp, int a);
// One smoothing pass. A pass is a chain from row to row and runs on one thread.
void Effect_AntiAlias(Bitmap24 &bmp);
// `runs` smoothing passes, the same as calling Effect_AntiAlias that often; two threads work on
// two passes at once.
void Effect_AntiAliasRuns(Bitmap24 &bmp, int runs, int threads = 0);
// One relief pass.
void Effect_Emboss(Bitmap24 &bmp);
// `runs` relief passes, the same as calling Effect_Emboss that often, on bands of rows.
void Effect_EmbossRuns(Bitmap24 &bmp, int runs, int threads = 0);
// a <= 1 leaves the picture unchanged.
void Effect_Mosaic(Bitmap24 &bmp, int a, int threads = 0);
void Effect_Tile(Bitmap24 &bmp, int a, int threads = 0);
// a passes of contour tracing against a 3-3-2 (red, green, blue bits) 256-colour copy; the
// forward comparison paints the left or upper pixel of a differing pair, the backward one
// (second pass on) the right or lower pixel.
void Effect_Trace(Bitmap24 &bmp, int a, int threads = 0);

// Geometric effects, sampled bilinearly with wrapping (8-bit fixed-point weights).
// Lens of radius R = a * width; pixels at or beyond R from the centre, where the lens formula
// has no value, keep their colour. a <= 0 leaves the picture unchanged.
void Effect_FishEye(Bitmap24 &bmp, int a, int threads = 0);
// Swirl of strength 1/a with the extra quarter turn; a = 0 leaves the picture unchanged.
void Effect_Twist(Bitmap24 &bmp, int a, int threads = 0);

// Darken by a, then paint black every pixel outside the ellipse inscribed in the box from
// (left, top) to (right, bottom), right and bottom exclusive, and the pixels of the ellipse
// that touch the outside (its one-pixel outline). A pixel is inside when its centre lies
// strictly inside the ellipse; an empty box leaves nothing lit.
void Effect_SpotLight(Bitmap24 &bmp, int a, int left, int top, int right, int bottom, int threads = 0);
}  // namespace tessaly
