// The noise effects. Every draw comes from a 64-bit mix of the seed, the row and a column
// counter, so any part of the picture gets its noise on its own, whatever thread makes it, and
// the vector and the plain code give the same bytes.
#include "designer/effects/Effects.h"
#include "designer/effects/Parallel.h"
#include "designer/effects/PixelBlocks.h"

#if defined(__x86_64__)
#include <immintrin.h>
// GCC 12 warns about the deliberately undefined registers inside its own AVX-512 headers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace tessaly {
using namespace effects_detail;

namespace {
constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kMix1 = 0xBF58476D1CE4E5B9ull, kMix2 = 0x94D049BB133111EBull;

// Four 16-bit draws: draw d of a row is bits 16 (d % 4) of mix(rowKey, d / 4). Colour noise
// draws once per byte, grey noise once per pixel.
inline uint64_t mix(uint64_t rowKey, uint64_t column)
{
    uint64_t z = rowKey + column * kGolden;
    z = (z ^ (z >> 30)) * kMix1;
    z = (z ^ (z >> 27)) * kMix2;
    return z ^ (z >> 31);
}

inline uint64_t rowKey(uint64_t seed, int y)
{
    return mix(seed, uint64_t(y) + 0x632BE59BD9B4E019ull);
}

inline int64_t draw(uint64_t rowKey, int64_t d, int64_t range, int64_t half)
{
    const uint64_t bits = (mix(rowKey, uint64_t(d / 4)) >> (16 * (d % 4))) & 0xFFFF;
    return int64_t((bits * uint64_t(range)) >> 16) - half;  // r in 0..range-1, less half
}

inline uint8_t addClamped(uint8_t v, int64_t off)
{
    const int64_t r = v + off;
    return uint8_t(r < 0 ? 0 : r > 255 ? 255 : r);
}

// Bytes [from, n) of a row, one byte at a time.
void noiseTail(uint8_t *p, qsizetype from, qsizetype n, uint64_t key, int64_t range, bool mono)
{
    const int64_t half = range / 2;
    for (qsizetype j = from; j < n; ++j)
        p[j] = addClamped(p[j], draw(key, mono ? j / 3 : j, range, half));
}

#if defined(__x86_64__)
#define TESSALY_AVX512 __attribute__((target("avx512f,avx512bw,avx512dq")))

// Eight columns' mixes at once.
TESSALY_AVX512 inline __m512i mixVector(__m512i z)
{
    z = _mm512_mullo_epi64(_mm512_xor_si512(z, _mm512_srli_epi64(z, 30)), _mm512_set1_epi64(int64_t(kMix1)));
    z = _mm512_mullo_epi64(_mm512_xor_si512(z, _mm512_srli_epi64(z, 27)), _mm512_set1_epi64(int64_t(kMix2)));
    return _mm512_xor_si512(z, _mm512_srli_epi64(z, 31));
}

// The offsets of the next 32 draws; moves z on by eight columns.
TESSALY_AVX512 inline __m512i nextOffsets(__m512i &z, __m512i step, __m512i range, __m512i half)
{
    const __m512i d = _mm512_sub_epi16(_mm512_mulhi_epu16(mixVector(z), range), half);
    z = _mm512_add_epi64(z, step);
    return d;
}

// v + offset for 32 bytes, clamped to 0..255.
TESSALY_AVX512 inline void addOffsets(uint8_t *p, __m512i offsets)
{
    const __m512i v = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(p)));
    const __m512i sum = _mm512_max_epi16(_mm512_add_epi16(v, offsets), _mm512_setzero_si512());
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), _mm512_cvtusepi16_epi8(sum));
}

// Returns how many bytes of the row it did: whole blocks of 64 draws. range < 2048.
TESSALY_AVX512 qsizetype noiseAvx512(uint8_t *p, qsizetype n, uint64_t key, uint32_t range, bool mono)
{
    const __m512i r16 = _mm512_set1_epi16(int16_t(range)), half = _mm512_set1_epi16(int16_t(range / 2));
    const __m512i lanes = _mm512_setr_epi64(0, 1, 2, 3, 4, 5, 6, 7);
    const __m512i step = _mm512_set1_epi64(int64_t(8 * kGolden));
    // Column c starts at key + c * golden; 16 columns (64 draws) per block.
    __m512i z = _mm512_add_epi64(_mm512_set1_epi64(int64_t(key)),
                                 _mm512_mullo_epi64(lanes, _mm512_set1_epi64(int64_t(kGolden))));
    const qsizetype perBlock = mono ? 192 : 64;  // bytes served by 64 draws
    qsizetype j = 0;
    if (!mono) {
        for (; j + perBlock <= n; j += perBlock) {
            addOffsets(p + j, nextOffsets(z, step, r16, half));
            addOffsets(p + j + 32, nextOffsets(z, step, r16, half));
        }
        return j;
    }
    // Pixel i of the block takes draw i: word t of output group b is draw (32 b + t) / 3.
    __m512i spread[6];
    for (int b = 0; b < 6; ++b) {
        alignas(64) int16_t idx[32];
        for (int t = 0; t < 32; ++t)
            idx[t] = int16_t((32 * b + t) / 3);
        spread[b] = _mm512_load_si512(idx);
    }
    for (; j + perBlock <= n; j += perBlock) {
        const __m512i d0 = nextOffsets(z, step, r16, half), d1 = nextOffsets(z, step, r16, half);
        for (int b = 0; b < 6; ++b)
            addOffsets(p + j + 32 * b, _mm512_permutex2var_epi16(d0, spread[b], d1));
    }
    return j;
}

#endif

void addNoise(Bitmap24 &bmp, int a, uint64_t seed, int threads, bool mono)
{
    if (a <= 0 || bmp.isEmpty())
        return;
    parallelBands(bmp.height(), resolveThreads(threads), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const uint64_t key = rowKey(seed, y);
            qsizetype done = 0;
#if defined(__x86_64__)
            // 16-bit lanes hold v + r - half while range < 2048.
            if (a < 2048 && vectorKernels())
                done = noiseAvx512(bmp.row(y), bmp.stride(), key, uint32_t(a), mono);
#endif
            noiseTail(bmp.row(y), done, bmp.stride(), key, a, mono);
        }
    });
}
}  // namespace

void Effect_AddColorNoise(Bitmap24 &bmp, int a, uint64_t seed, int threads)
{
    addNoise(bmp, a, seed, threads, false);
}

void Effect_AddMonoNoise(Bitmap24 &bmp, int a, uint64_t seed, int threads)
{
    addNoise(bmp, a, seed, threads, true);
}

}  // namespace tessaly
