// Effects that change each pixel from its own value alone.
#include "designer/effects/Effects.h"
#include "designer/effects/Kernels.h"
#include "designer/effects/Parallel.h"
#include "designer/effects/PixelBlocks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tessaly {
using namespace effects_detail;

namespace {
using Lut = std::array<uint8_t, 256>;

// Every channel byte through one table, eight lookups gathered into one store: stores, not
// lookups, limit a byte-at-a-time loop.
void lutRunScalar(uint8_t *p, qsizetype n, const Lut &lut)
{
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
}

#if defined(__x86_64__)
// With byte permutes a 256-entry table is four registers: two two-register permutes and a
// select on the top bit handle 64 bytes.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void lutRunVbmi(uint8_t *p, qsizetype n, const Lut &lut)
{
    const __m512i t0 = _mm512_loadu_si512(lut.data()), t1 = _mm512_loadu_si512(lut.data() + 64);
    const __m512i t2 = _mm512_loadu_si512(lut.data() + 128), t3 = _mm512_loadu_si512(lut.data() + 192);
    for (qsizetype i = 0; i < n; i += 64) {
        const __mmask64 live = n - i >= 64 ? ~__mmask64(0) : (__mmask64(1) << (n - i)) - 1;
        const __m512i v = _mm512_maskz_loadu_epi8(live, p + i);
        const __m512i low = _mm512_permutex2var_epi8(t0, v, t1), high = _mm512_permutex2var_epi8(t2, v, t3);
        _mm512_mask_storeu_epi8(p + i, live, _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high));
    }
}

#endif

// Whether a table beats arithmetic even for the simplest effects.
bool lutIsFast()
{
#if defined(__x86_64__)
    return vectorKernels();
#else
    return false;
#endif
}

void applyLut(Bitmap24 &bmp, const Lut &lut, int threads)
{
    if (bmp.isEmpty())
        return;
    parallelBands(bmp.height(), resolveThreads(threads), [&](int y0, int y1) {
        uint8_t *p = bmp.row(y0);
        const qsizetype n = qsizetype(y1 - y0) * bmp.stride();
#if defined(__x86_64__)
        if (vectorKernels())
            return lutRunVbmi(p, n, lut);
#endif
        lutRunScalar(p, n, lut);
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

// Whole-pixel kernels. Their loads go three bytes at a time, which the vectoriser can only
// shuffle with AVX2; a second, plain copy serves processors without it. Both give the same bytes.
#define TESSALY_PIXEL_KERNEL __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))

// The kernels below work on chunks of pixels: a first loop spreads what belongs to a pixel
// (its mean, its noise) over its three bytes, a second runs over the chunk's bytes in a row.
// Both loops vectorise; one loop over pixels with three channels each does not.
constexpr int kChunk = 64;

TESSALY_PIXEL_KERNEL void grayRun(uint8_t *__restrict p, qsizetype pixels)
{
    for (qsizetype i = 0; i < pixels; ++i) {
        const unsigned g = (11u * p[3 * i] + 59u * p[3 * i + 1] + 30u * p[3 * i + 2] + 50u) / 100u;
        p[3 * i] = p[3 * i + 1] = p[3 * i + 2] = uint8_t(g);
    }
}

// Negates the pixels whose channel mean is above a (0 <= a <= 255).
TESSALY_PIXEL_KERNEL void solarizeRun(uint8_t *__restrict p, qsizetype pixels, unsigned a)
{
    for (qsizetype i = 0; i < pixels; ++i) {
        const unsigned mean = ((p[3 * i] + p[3 * i + 1] + p[3 * i + 2]) * 21846u) >> 16;  // sum / 3
        const uint8_t flip = mean > a ? 0xFF : 0;  // 255 - v is v with every bit flipped
        p[3 * i] ^= flip;
        p[3 * i + 1] ^= flip;
        p[3 * i + 2] ^= flip;
    }
}

// Saturation for 0 <= k <= 255: |k (v - m)| <= 65025 stays exact in the 16-bit division, and
// the result lies between the mean and v, so it needs no clamp. 16-bit types throughout keep
// the vectoriser on 16-bit lanes.
TESSALY_PIXEL_KERNEL void saturationRun(uint8_t *__restrict p, qsizetype pixels, int k)
{
    const uint16_t k16 = uint16_t(k);
    uint8_t mean[3 * kChunk];
    for (qsizetype i0 = 0; i0 < pixels; i0 += kChunk) {
        const int n = int(std::min<qsizetype>(kChunk, pixels - i0));
        uint8_t *__restrict q = p + 3 * i0;
        for (int i = 0; i < n; ++i)
            mean[3 * i] = mean[3 * i + 1] = mean[3 * i + 2] =
                uint8_t(((q[3 * i] + q[3 * i + 1] + q[3 * i + 2]) * 21846u) >> 16);  // sum / 3
        for (int j = 0; j < 3 * n; ++j) {
            const uint8_t v = q[j], m = mean[j];
            const bool below = v < m;
            const uint16_t d = below ? uint16_t(m - v) : uint16_t(v - m);
            const uint16_t cut = div255(uint16_t(k16 * d));
            q[j] = uint8_t(below ? m - cut : m + cut);
        }
    }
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
void forEachRow(Bitmap24 &bmp, int threads, F &&f)
{
    parallelBands(bmp.height(), resolveThreads(threads), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            f(y);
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
    forEachRun(bmp, threads, [](uint8_t *p, qsizetype n) {
        const qsizetype done = hasPixelBlocks() ? grayBlocks(p, n / 3) : 0;
        grayRun(p + 3 * done, n / 3 - done);
    });
}

void Effect_Lightness(Bitmap24 &bmp, int a, int threads)
{
    if (a < 0 || a > 255 || lutIsFast()) {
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
    if (a < 0 || a > 255 || lutIsFast()) {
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
    // A table beats the vectorised arithmetic here: the two-sided clamp costs more than a lookup.
    applyLut(bmp, makeLut([a](int64_t v) {
                 const int64_t d = a * std::abs(127 - v) / 255;
                 return v > 127 ? v + d : v - d;
             }),
             threads);
}

void Effect_Saturation(Bitmap24 &bmp, int a, int threads)
{
    if (a >= 0 && a <= 255) {
        forEachRun(bmp, threads, [a](uint8_t *p, qsizetype n) {
            const qsizetype done = hasPixelBlocks() ? saturationBlocks(p, n / 3, unsigned(a)) : 0;
            saturationRun(p + 3 * done, n / 3 - done, a);
        });
        return;
    }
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

void Effect_Solorize(Bitmap24 &bmp, int a, int threads)
{
    if (a >= 255)  // no mean is above it
        return;
    if (a < 0) {
        Effect_Invert(bmp, threads);
        return;
    }
    forEachRun(bmp, threads, [a](uint8_t *p, qsizetype n) {
        const qsizetype done = hasPixelBlocks() ? solarizeBlocks(p, n / 3, unsigned(a)) : 0;
        solarizeRun(p + 3 * done, n / 3 - done, unsigned(a));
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
