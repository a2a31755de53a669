// Effects that change each pixel from its own value alone.
#include "designer/effects/Effects.h"
#include "designer/effects/Kernels.h"
#include "designer/effects/Parallel.h"

#include <array>
#include <cmath>
#include <cstring>

namespace tessaly {
using namespace effects_detail;

namespace {
using Lut = std::array<uint8_t, 256>;

// Every channel byte through one table; rows are contiguous, so each band is one run. Eight
// lookups are gathered into one store: stores, not lookups, limit a byte-at-a-time loop.
void applyLut(Bitmap24 &bmp, const Lut &lut, int threads)
{
    if (bmp.isEmpty())
        return;
    parallelBands(bmp.height(), resolveThreads(threads), [&](int y0, int y1) {
        uint8_t *p = bmp.row(y0);
        const qsizetype n = qsizetype(y1 - y0) * bmp.stride();
        qsizetype i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t word;
            std::memcpy(&word, p + i, 8);
            uint64_t out = 0;
            for (int k = 0; k < 8; ++k)
                out |= uint64_t(lut[(word >> (8 * k)) & 0xFF]) << (8 * k);
            std::memcpy(p + i, &out, 8);
        }
        for (; i < n; ++i)
            p[i] = lut[p[i]];
    });
}

// Runs kernel(run, length) over each band's bytes, for kernels written for the vectoriser.
template <typename Kernel>
void forEachRun(Bitmap24 &bmp, int threads, Kernel &&kernel)
{
    if (bmp.isEmpty())
        return;
    parallelBands(bmp.height(), resolveThreads(threads),
                  [&](int y0, int y1) { kernel(bmp.row(y0), qsizetype(y1 - y0) * bmp.stride()); });
}

// x / 255, cut, for 0 <= x <= 65534, without a division.
inline uint16_t div255(uint16_t x)
{
    return uint16_t((x + 1 + (x >> 8)) >> 8);
}

template <typename F>
void forEachPixel(Bitmap24 &bmp, int threads, F &&f)
{
    if (bmp.isEmpty())
        return;
    parallelBands(bmp.height(), resolveThreads(threads), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            uint8_t *p = bmp.row(y);
            for (int x = 0; x < bmp.width(); ++x, p += 3)
                f(p);
        }
    });
}

template <typename F>
Lut makeLut(F &&f)
{
    Lut lut{};
    for (int v = 0; v < 256; ++v)
        lut[size_t(v)] = clampByte(f(int64_t(v)));
    return lut;
}
}  // namespace

void Effect_Invert(Bitmap24 &bmp, int threads)
{
    forEachRun(bmp, threads, [](uint8_t *__restrict p, qsizetype n) {
        for (qsizetype i = 0; i < n; ++i)
            p[i] = uint8_t(255 - p[i]);
    });
}

void Effect_GrayScale(Bitmap24 &bmp, int threads)
{
    forEachPixel(bmp, threads, [](uint8_t *p) {
        const uint8_t g = uint8_t((11 * p[0] + 59 * p[1] + 30 * p[2] + 50) / 100);
        p[0] = p[1] = p[2] = g;
    });
}

void Effect_Lightness(Bitmap24 &bmp, int a, int threads)
{
    if (a < 0 || a > 255) {
        applyLut(bmp, makeLut([a](int64_t v) { return v + a * (255 - v) / 255; }), threads);
        return;
    }
    // a (255 - v) <= 65025 and the result never passes 255.
    const uint16_t k = uint16_t(a);
    forEachRun(bmp, threads, [k](uint8_t *__restrict p, qsizetype n) {
        for (qsizetype i = 0; i < n; ++i)
            p[i] = uint8_t(p[i] + div255(uint16_t(k * uint16_t(255 - p[i]))));
    });
}

void Effect_Darkness(Bitmap24 &bmp, int a, int threads)
{
    if (a < 0 || a > 255) {
        applyLut(bmp, makeLut([a](int64_t v) { return v - a * v / 255; }), threads);
        return;
    }
    const uint16_t k = uint16_t(a);
    forEachRun(bmp, threads, [k](uint8_t *__restrict p, qsizetype n) {
        for (qsizetype i = 0; i < n; ++i)
            p[i] = uint8_t(p[i] - div255(uint16_t(k * uint16_t(p[i]))));
    });
}

void Effect_Contrast(Bitmap24 &bmp, int a, int threads)
{
    if (a < 0 || a > 500) {
        applyLut(bmp, makeLut([a](int64_t v) {
                     const int64_t d = a * std::abs(127 - v) / 255;
                     return v > 127 ? v + d : v - d;
                 }),
                 threads);
        return;
    }
    // a |127 - v| <= 500 * 128 keeps the division exact in 16 bits.
    const uint16_t k = uint16_t(a);
    forEachRun(bmp, threads, [k](uint8_t *__restrict p, qsizetype n) {
        for (qsizetype i = 0; i < n; ++i) {
            const int16_t v = p[i];
            const int16_t d = int16_t(div255(uint16_t(k * uint16_t(v > 127 ? v - 127 : 127 - v))));
            const int16_t r = int16_t(v > 127 ? v + d : v - d);
            p[i] = uint8_t(r < 0 ? 0 : r > 255 ? 255 : r);
        }
    });
}

void Effect_Saturation(Bitmap24 &bmp, int a, int threads)
{
    // a * (v - m) / 255 for every difference -255..255. Beyond 255 * 256 in size every
    // non-zero difference already saturates, so the clamp changes no result.
    const int64_t k = std::clamp<int64_t>(a, -255 * 256, 255 * 256);
    std::array<int16_t, 511> spread{};
    for (int d = -255; d <= 255; ++d)
        spread[size_t(d + 255)] = int16_t(std::clamp<int64_t>(k * d / 255, -512, 512));
    forEachPixel(bmp, threads, [&](uint8_t *p) {
        const int m = kMean.mean[p[0] + p[1] + p[2]];
        const int16_t *s = spread.data() + 255 - m;
        for (int c = 0; c < 3; ++c) {
            const int r = m + s[p[c]];
            p[c] = uint8_t(r < 0 ? 0 : r > 255 ? 255 : r);
        }
    });
}

namespace {
// Each row draws from its own stream, so the noise does not depend on the bands.
template <typename F>
void forEachRowWithNoise(Bitmap24 &bmp, uint64_t seed, int threads, F &&f)
{
    if (bmp.isEmpty())
        return;
    parallelBands(bmp.height(), resolveThreads(threads), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            NoiseRng rng(seed, uint64_t(y));
            uint8_t *p = bmp.row(y);
            for (int x = 0; x < bmp.width(); ++x, p += 3)
                f(p, rng.next());
        }
    });
}
}  // namespace

void Effect_AddColorNoise(Bitmap24 &bmp, int a, uint64_t seed, int threads)
{
    if (a <= 0)
        return;
    const int64_t half = a / 2;
    const uint64_t range = uint64_t(a);
    forEachRowWithNoise(bmp, seed, threads, [&](uint8_t *p, uint64_t bits) {
        for (int c = 0; c < 3; ++c) {
            const int64_t r = int64_t((((bits >> (21 * c)) & 0x1FFFFF) * range) >> 21);
            p[c] = clampByte(p[c] + r - half);
        }
    });
}

void Effect_AddMonoNoise(Bitmap24 &bmp, int a, uint64_t seed, int threads)
{
    if (a <= 0)
        return;
    const int64_t half = a / 2;
    const uint64_t range = uint64_t(a);
    forEachRowWithNoise(bmp, seed, threads, [&](uint8_t *p, uint64_t bits) {
        const int64_t offset = int64_t(((bits >> 32) * range) >> 32) - half;
        for (int c = 0; c < 3; ++c)
            p[c] = clampByte(p[c] + offset);
    });
}

void Effect_Solorize(Bitmap24 &bmp, int a, int threads)
{
    forEachPixel(bmp, threads, [a](uint8_t *p) {
        if (kMean.mean[p[0] + p[1] + p[2]] > a) {
            p[0] = uint8_t(255 - p[0]);
            p[1] = uint8_t(255 - p[1]);
            p[2] = uint8_t(255 - p[2]);
        }
    });
}

void Effect_Posterize(Bitmap24 &bmp, int a, int threads)
{
    if (a <= 1)
        return;
    applyLut(bmp, makeLut([a](int64_t v) {
                 int64_t q = v / a;
                 const int64_t twice = 2 * (v % a);
                 if (twice > a || (twice == a && (q & 1)))  // nearest multiple, halves to even
                     ++q;
                 return std::min<int64_t>(q * a, 255);
             }),
             threads);
}

void Effect_Splitlight(Bitmap24 &bmp, int a, int threads)
{
    if (a <= 0)
        return;
    const double pi = std::acos(-1.0);
    Lut once{};
    for (int v = 0; v < 256; ++v) {
        double x = 255.0 * std::sin(v / 255.0 * pi / 2);
        // The curve hits an exact half at v = 85 (sin 30 degrees = 1/2), which binary floating
        // point misses by an ulp; snap it so the half goes to the even neighbour.
        if (std::abs(x - std::floor(x) - 0.5) < 1e-9)
            x = std::floor(x) + 0.5;
        once[size_t(v)] = uint8_t(std::nearbyint(x));  // ties to even
    }
    Lut lut{};
    for (int v = 0; v < 256; ++v) {
        uint8_t x = uint8_t(v);
        // The curve reaches its fixed points within 255 passes; more change nothing.
        for (int i = 0; i < std::min(a, 256); ++i)
            x = once[x];
        lut[size_t(v)] = x;
    }
    applyLut(bmp, lut, threads);
}

}  // namespace tessaly
