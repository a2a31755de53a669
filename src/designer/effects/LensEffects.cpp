// Effects that move pixels: every output pixel takes the colour of a point of the unchanged
// picture, mixed bilinearly from the four pixels round it.
#include "designer/effects/Effects.h"
#include "designer/effects/Parallel.h"

#include <cmath>

namespace tessaly {
using namespace effects_detail;

namespace {
// Points outside the picture wrap round to the other side.
int wrapIndex(double whole, int n)
{
    if (whole >= 0 && whole < n)
        return int(whole);
    double m = std::fmod(whole, double(n));
    if (m < 0)
        m += n;
    const int i = int(m);
    return i >= n ? 0 : i;
}

// std::floor is a library call without SSE4.1; inside the int64 range a cast is enough.
double floorOf(double v)
{
    if (!(std::abs(v) < 9.0e18))
        return std::floor(v);
    const double t = double(int64_t(v));
    return t > v ? t - 1 : t;
}

// Mixes the colour at (sx, sy) into out; 8-bit fractional weights keep it exact and the
// same on every thread. Returns false for a point that is not a number.
bool sampleWrapped(const Bitmap24 &src, double sx, double sy, uint8_t *out)
{
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return false;
    const double fx = floorOf(sx), fy = floorOf(sy);
    const int wx = int((sx - fx) * 256 + 0.5), wy = int((sy - fy) * 256 + 0.5);
    const int w = src.width(), h = src.height();
    const int x0 = wrapIndex(fx, w), y0 = wrapIndex(fy, h);
    const int x1 = x0 + 1 == w ? 0 : x0 + 1, y1 = y0 + 1 == h ? 0 : y0 + 1;
    const uint8_t *p00 = src.pixel(x0, y0), *p10 = src.pixel(x1, y0);
    const uint8_t *p01 = src.pixel(x0, y1), *p11 = src.pixel(x1, y1);
    for (int c = 0; c < 3; ++c) {
        const int top = p00[c] * (256 - wx) + p10[c] * wx;
        const int bottom = p01[c] * (256 - wx) + p11[c] * wx;
        out[c] = uint8_t((top * (256 - wy) + bottom * wy + 32768) >> 16);
    }
    return true;
}

// Runs map(dx, dy, &sx, &sy) for each pixel relative to the centre; map returns false to keep
// the pixel as it is.
template <typename Map>
void remap(Bitmap24 &bmp, int cx, int cy, int threads, Map &&map)
{
    const Bitmap24 src = bmp;
    parallelBands(bmp.height(), resolveThreads(threads), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            uint8_t *out = bmp.row(y);
            for (int x = 0; x < bmp.width(); ++x, out += 3) {
                double sx, sy;
                if (map(double(x - cx), double(y - cy), &sx, &sy))
                    sampleWrapped(src, cx + sx, cy + sy, out);
            }
        }
    });
}
}  // namespace

void Effect_FishEye(Bitmap24 &bmp, int a, int threads)
{
    if (a <= 0 || bmp.isEmpty())
        return;
    const double radius = double(a) * bmp.width();
    remap(bmp, bmp.width() / 2, bmp.height() / 2, threads, [radius](double dx, double dy, double *sx, double *sy) {
        const double r = std::sqrt(dx * dx + dy * dy);
        if (r == 0 || r >= radius)  // the centre stays; past the lens edge there is no image
            return false;
        // (1 / (1 - r/R) - 1) * R/2 along the unit direction (dx, dy) / r, which is R / (2 (R - r))
        // times (dx, dy): one division instead of three.
        const double scale = radius / (2 * (radius - r));
        *sx = dx * scale;
        *sy = dy * scale;
        return true;
    });
}

void Effect_Twist(Bitmap24 &bmp, int a, int threads)
{
    if (a == 0 || bmp.isEmpty())
        return;
    // Angle theta + pi/2 - r/a: rotating (dx, dy) by pi/2 - r/a needs only sin and cos of r/a.
    remap(bmp, (bmp.width() - 1) / 2, (bmp.height() - 1) / 2, threads, [a](double dx, double dy, double *sx, double *sy) {
        const double t = std::sqrt(dx * dx + dy * dy) / a;
        const double s = std::sin(t), c = std::cos(t);
        *sx = dx * s - dy * c;
        *sy = dx * c + dy * s;
        return true;
    });
}

}  // namespace tessaly
