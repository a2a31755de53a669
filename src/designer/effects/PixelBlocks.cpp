#include "designer/effects/PixelBlocks.h"

#include <atomic>

#if defined(__x86_64__)
#include <immintrin.h>
// GCC 12 warns about the deliberately undefined registers inside its own AVX-512 headers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace tessaly::effects_detail {

namespace {
bool processorHasKernels()
{
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("bmi2");
#else
    return false;
#endif
}
std::atomic<bool> g_vectorKernels{processorHasKernels()};
}  // namespace

bool vectorKernels()
{
    return g_vectorKernels.load(std::memory_order_relaxed);
}

void setVectorKernels(bool on)
{
    g_vectorKernels.store(on && processorHasKernels(), std::memory_order_relaxed);
}

#if defined(__x86_64__)
#define TESSALY_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

namespace {
// The index vectors of the permutes, made once.
struct Indices {
    // Plane c: from (v0, v1) for lanes whose byte lies below 128, else from (v1, v2).
    alignas(64) uint8_t planeLow[3][64];
    alignas(64) uint8_t planeHigh[3][64];
    uint64_t planeFromHigh[3];
    // Output register k: byte j belongs to pixel (64 k + j) / 3.
    alignas(64) uint8_t spread[3][64];
    // Output register k from the planes: byte j is plane (64 k + j) % 3 at that pixel.
    alignas(64) uint8_t mergeLow[3][64];   // blue and green: from (B, G) by 0..127
    alignas(64) uint8_t mergeRed[3][64];   // red: from R
    uint64_t mergeIsRed[3];

    Indices()
    {
        for (int c = 0; c < 3; ++c) {
            planeFromHigh[c] = 0;
            for (int i = 0; i < 64; ++i) {
                const int at = 3 * i + c;
                planeLow[c][i] = uint8_t(at < 128 ? at : 0);
                planeHigh[c][i] = uint8_t(at >= 128 ? at - 64 : 0);
                if (at >= 128)
                    planeFromHigh[c] |= uint64_t(1) << i;
            }
        }
        for (int k = 0; k < 3; ++k) {
            mergeIsRed[k] = 0;
            for (int j = 0; j < 64; ++j) {
                const int at = 64 * k + j, pixel = at / 3, channel = at % 3;
                spread[k][j] = uint8_t(pixel);
                mergeLow[k][j] = uint8_t(channel == 0 ? pixel : 64 + pixel);
                mergeRed[k][j] = uint8_t(pixel);
                if (channel == 2)
                    mergeIsRed[k] |= uint64_t(1) << j;
            }
        }
    }
};
const Indices &indices()
{
    static const Indices ix;
    return ix;
}

struct Block {
    __m512i v[3];
};

TESSALY_VBMI inline Block load(const uint8_t *p)
{
    return {{_mm512_loadu_si512(p), _mm512_loadu_si512(p + 64), _mm512_loadu_si512(p + 128)}};
}

TESSALY_VBMI inline void store(uint8_t *p, const Block &b)
{
    for (int k = 0; k < 3; ++k)
        _mm512_storeu_si512(p + 64 * k, b.v[k]);
}

TESSALY_VBMI inline __m512i plane(const Block &b, int c)
{
    const Indices &ix = indices();
    const __m512i low = _mm512_permutex2var_epi8(b.v[0], _mm512_load_si512(ix.planeLow[c]), b.v[1]);
    const __m512i high = _mm512_permutex2var_epi8(b.v[1], _mm512_load_si512(ix.planeHigh[c]), b.v[2]);
    return _mm512_mask_blend_epi8(ix.planeFromHigh[c], low, high);
}

// The per-pixel bytes of a plane, each repeated over its pixel's three bytes.
TESSALY_VBMI inline Block spread(__m512i perPixel)
{
    const Indices &ix = indices();
    Block b;
    for (int k = 0; k < 3; ++k)
        b.v[k] = _mm512_permutexvar_epi8(_mm512_load_si512(ix.spread[k]), perPixel);
    return b;
}

// Bytes 0..31 (h = 0) or 32..63 (h = 1) widened to words.
TESSALY_VBMI inline __m512i widen(__m512i x, int h)
{
    return _mm512_cvtepu8_epi16(h == 0 ? _mm512_castsi512_si256(x) : _mm512_extracti64x4_epi64(x, 1));
}

// The sum of each pixel's three channels as two registers of 32 words (pixels 0..31, 32..63).
struct Sums {
    __m512i low, high;
};
TESSALY_VBMI inline Sums channelSums(const Block &b)
{
    const __m512i planes[3] = {plane(b, 0), plane(b, 1), plane(b, 2)};
    Sums s{_mm512_setzero_si512(), _mm512_setzero_si512()};
    for (const __m512i &pl : planes) {
        s.low = _mm512_add_epi16(s.low, widen(pl, 0));
        s.high = _mm512_add_epi16(s.high, widen(pl, 1));
    }
    return s;
}

// Two registers of 32 words (each below 256) back to 64 bytes.
TESSALY_VBMI inline __m512i packWords(__m512i low, __m512i high)
{
    return _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvtepi16_epi8(low)), _mm512_cvtepi16_epi8(high), 1);
}

// The mean (r + g + b) / 3 of each pixel: sum * 21846 >> 16 is exact for sums up to 765.
TESSALY_VBMI inline __m512i means(const Block &b)
{
    const Sums s = channelSums(b);
    const __m512i third = _mm512_set1_epi16(21846);
    return packWords(_mm512_mulhi_epu16(s.low, third), _mm512_mulhi_epu16(s.high, third));
}
}  // namespace


TESSALY_VBMI qsizetype grayBlocks(uint8_t *p, qsizetype pixels)
{
    const qsizetype whole = pixels - pixels % 64;
    const __m512i wb = _mm512_set1_epi16(11), wg = _mm512_set1_epi16(59), wr = _mm512_set1_epi16(30);
    const __m512i fifty = _mm512_set1_epi16(50), magic = _mm512_set1_epi16(5243);
    for (qsizetype i = 0; i < whole; i += 64) {
        uint8_t *q = p + 3 * i;
        const Block b = load(q);
        const __m512i planes[3] = {plane(b, 0), plane(b, 1), plane(b, 2)};
        __m512i half[2];
        for (int h = 0; h < 2; ++h) {
            // 11 b + 59 g + 30 r + 50 <= 25550; x / 100 is x * 5243 >> 19 for x below 43690.
            __m512i sum = _mm512_add_epi16(_mm512_mullo_epi16(widen(planes[0], h), wb), fifty);
            sum = _mm512_add_epi16(sum, _mm512_mullo_epi16(widen(planes[1], h), wg));
            sum = _mm512_add_epi16(sum, _mm512_mullo_epi16(widen(planes[2], h), wr));
            half[h] = _mm512_srli_epi16(_mm512_mulhi_epu16(sum, magic), 3);
        }
        store(q, spread(packWords(half[0], half[1])));
    }
    return whole;
}

TESSALY_VBMI qsizetype solarizeBlocks(uint8_t *p, qsizetype pixels, unsigned a)
{
    const qsizetype whole = pixels - pixels % 64;
    const __m512i threshold = _mm512_set1_epi8(char(a));
    for (qsizetype i = 0; i < whole; i += 64) {
        uint8_t *q = p + 3 * i;
        Block b = load(q);
        // 255 - v is v with every bit flipped.
        const __mmask64 above = _mm512_cmpgt_epu8_mask(means(b), threshold);
        const Block flip = spread(_mm512_movm_epi8(above));
        for (int k = 0; k < 3; ++k)
            b.v[k] = _mm512_xor_si512(b.v[k], flip.v[k]);
        store(q, b);
    }
    return whole;
}

TESSALY_VBMI qsizetype saturationBlocks(uint8_t *p, qsizetype pixels, unsigned k)
{
    const qsizetype whole = pixels - pixels % 64;
    const __m512i k16 = _mm512_set1_epi16(int16_t(k)), one = _mm512_set1_epi16(1);
    for (qsizetype i = 0; i < whole; i += 64) {
        uint8_t *q = p + 3 * i;
        Block b = load(q);
        const Block m = spread(means(b));
        for (int r = 0; r < 3; ++r) {
            __m512i out[2];
            for (int h = 0; h < 2; ++h) {
                const __m512i v = widen(b.v[r], h), mean = widen(m.v[r], h);
                const __mmask32 below = _mm512_cmplt_epu16_mask(v, mean);
                const __m512i d = _mm512_abs_epi16(_mm512_sub_epi16(v, mean));
                // k |v - m| / 255, cut: (x + 1 + (x >> 8)) >> 8 for x <= 65025.
                const __m512i x = _mm512_mullo_epi16(d, k16);
                const __m512i cut = _mm512_srli_epi16(_mm512_add_epi16(_mm512_add_epi16(x, one), _mm512_srli_epi16(x, 8)), 8);
                out[h] = _mm512_mask_sub_epi16(_mm512_add_epi16(mean, cut), below, mean, cut);
            }
            b.v[r] = packWords(out[0], out[1]);
        }
        store(q, b);
    }
    return whole;
}

#else
qsizetype grayBlocks(uint8_t *, qsizetype) { return 0; }
qsizetype solarizeBlocks(uint8_t *, qsizetype, unsigned) { return 0; }
qsizetype saturationBlocks(uint8_t *, qsizetype, unsigned) { return 0; }
#endif

}  // namespace tessaly::effects_detail
