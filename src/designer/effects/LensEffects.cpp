// Effects that move pixels: every output pixel takes the colour of a point of the unchanged
// picture, mixed bilinearly from the four pixels round it.
//
// The pixels go in runs (a row, or the part of a row inside a ring about the centre), and the
// runs in batches. For each run the offsets of its points from the centre are worked out, and
// from them where each pixel takes its colour from (a whole pixel and a weight in 1/256ths
// each way); once a batch is full its colours are mixed, 16 pixels at a time with gathers where
// the processor has them, fetching the pixels of later blocks ahead. Each step has a vector
// form that does the same operations in the same order, so the vector and the plain code give
// the same bytes.
#include "designer/effects/Effects.h"
#include "designer/effects/Parallel.h"
#include "designer/effects/PixelBlocks.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <vector>

#include <sys/mman.h>

#if defined(__x86_64__)
#include <immintrin.h>
// GCC 12 warns about the deliberately undefined registers inside its own AVX-512 headers.
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#endif

namespace tessaly {
using namespace effects_detail;

namespace {
// The unchanged picture, with spare bytes after the last pixel for the 4- and 8-byte gathers.
struct Source {
    const uint8_t *bits;
    int w, h;
    qsizetype stride;
    const uint8_t *pixel(int x, int y) const { return bits + qsizetype(y) * stride + qsizetype(x) * 3; }
};

// Where a batch of pixels take their colour from; x0 < 0 keeps the pixel's own colour.
struct SampleMap {
    // Slack after the batch for whole blocks of 16 that reach past its end.
    explicit SampleMap(int capacity)
        : x0(size_t(capacity) + 16), y0(size_t(capacity) + 16), wx(size_t(capacity) + 16), wy(size_t(capacity) + 16)
    {
    }
    std::vector<int32_t> x0, y0, wx, wy;
};

// std::floor is a library call without SSE4.1; inside the int64 range a cast is enough.
inline double floorOf(double v)
{
    const double t = double(int64_t(v));
    return t > v ? t - 1 : t;
}

// Sample points far out (or not numbers) are left to pointFar; below this size the plain
// arithmetic of pointNear is exact.
constexpr double kNear = 0x1p40;

// The source coordinate s rounded to 1/256 of a pixel and wrapped round into 0..n-1 (points
// outside the picture take the colour from the other side): the whole pixel and the weight.
// s - k n is exact, and a k that is one off is put right by the last two lines. The vector
// rows below do the same with masks.
inline void pointNear(double s, int n, double invN, int32_t *whole, int32_t *weight)
{
    const double k = floorOf(s * invN);
    int64_t f = int64_t(floorOf((s - k * n) * 256 + 0.5));
    const int64_t span = int64_t(n) * 256;
    f += f < 0 ? span : 0;
    f -= f >= span ? span : 0;
    *whole = int32_t(f >> 8);
    *weight = int32_t(f & 255);
}

// The same for any point: a whole number of turns moves no colour. Returns false for a point
// that is not a number.
inline bool pointFar(double s, int n, int32_t *whole, int32_t *weight)
{
    if (!std::isfinite(s))
        return false;
    pointNear(std::fmod(s, double(n)), n, 1.0 / n, whole, weight);
    return true;
}

// The lenses are symmetric about their centre (cx, cy): the pixel (cx - dx, cy - dy) takes its
// colour from the centre less the offset that (cx + dx, cy + dy) adds to it, and the negated
// products come out bit for bit the same. So the costly part, the offsets, is worked out once
// for a run of row y and for its mirror in row 2 cy - y. NaN marks a pixel that keeps its
// colour.
constexpr double kKeep = std::numeric_limits<double>::quiet_NaN();

// The fish-eye's offsets for columns dx = d0 .. d0 + n - 1 of row dy.
void fishEyeOffsets(int dy, int d0, int n, double radius, double *ox, double *oy)
{
    for (int i = 0; i < n; ++i) {
        const double dx = d0 + i, r = std::sqrt(dx * dx + double(dy) * dy);
        // (1 / (1 - r/R) - 1) * R/2 along the unit direction (dx, dy) / r, which is
        // R / (2 (R - r)) times (dx, dy).
        const double scale = radius / (2 * (radius - r));
        // The centre stays; past the lens edge there is no image.
        const bool keep = r == 0 || r >= radius;
        ox[i] = keep ? kKeep : dx * scale;
        oy[i] = keep ? kKeep : dy * scale;
    }
}

// 1/k for the series of sin and cos: multiplications, where divisions would cost the swirl a
// quarter of its time.
constexpr auto kInv = [] {
    std::array<double, 241> inv{};
    for (int k = 1; k < 241; ++k)
        inv[size_t(k)] = 1.0 / k;
    return inv;
}();

// pi/2 in three parts, each with enough trailing zero bits that q times it is exact for the
// quarter turns q of any swirl a picture can hold.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050650619224932e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
constexpr double kTwoByPi = 6.36619772367581382433e-01;

// sin and cos of t: t less the nearest whole number q of quarter turns leaves u within pi/4,
// where short series are exact to the last bits; q mod 4 then says which of them, and with
// which sign, is the sine and which the cosine. No table: the swirl's rows would gather from it.
inline void sinCos(double t, double *sinOut, double *cosOut)
{
    const double q = std::nearbyint(t * kTwoByPi);
    const double u = ((t - q * kHalfPi1) - q * kHalfPi2) - q * kHalfPi3, u2 = u * u;
    double sn = 1 - u2 * kInv[210];
    for (const int k : {156, 110, 72, 42, 20, 6})
        sn = 1 - u2 * kInv[size_t(k)] * sn;
    sn = u * sn;
    double cs = 1 - u2 * kInv[240];
    for (const int k : {182, 132, 90, 56, 30, 12, 2})
        cs = 1 - u2 * kInv[size_t(k)] * cs;
    const int quarter = int(int64_t(q) & 3);
    const double s = quarter & 1 ? cs : sn, c = quarter & 1 ? sn : cs;
    *sinOut = quarter & 2 ? -s : s;
    *cosOut = (quarter + 1) & 2 ? -c : c;
}

// The same for the swirl: the quarter turn less r / a.
void twistOffsets(int dy, int d0, int n, double a, double *ox, double *oy)
{
    const double invA = 1 / a;
    for (int i = 0; i < n; ++i) {
        const double dx = d0 + i, r = std::sqrt(dx * dx + double(dy) * dy);
        double s, c;
        sinCos(r * invA, &s, &c);
        // Angle theta + pi/2 - r/a: (dx, dy) turned by pi/2 - r/a.
        ox[i] = dx * s - dy * c;
        oy[i] = dx * c + dy * s;
    }
}

// The columns [x0, x1) of row y, whose points lie at [at, at + x1 - x0) of a batch.
struct Run {
    int y, x0, x1, at;
    int size() const { return x1 - x0; }
};

// A run's points, the centre plus the offsets (ox[i] for column run.x0 + i), into m; returns
// whether any lies far out (x0 = -2). A point that is not a number counts as far, and
// fixFarPoints then keeps the pixel's colour.
bool storePointsFrom(SampleMap &m, const Run &run, const double *ox, const double *oy, int cx, int cy, int w, int h,
                     double *sx, double *sy)
{
    const double invW = 1.0 / w, invH = 1.0 / h;
    int32_t *x0 = m.x0.data() + run.at, *y0 = m.y0.data() + run.at;
    int32_t *wx = m.wx.data() + run.at, *wy = m.wy.data() + run.at;
    sx += run.at;
    sy += run.at;
    bool far = false;
    for (int i = 0; i < run.size(); ++i) {
        const double px = cx + ox[i], py = cy + oy[i];
        sx[i] = px;
        sy[i] = py;
        const bool near = std::abs(px) < kNear && std::abs(py) < kNear;
        pointNear(near ? px : 0, w, invW, &x0[i], &wx[i]);
        pointNear(near ? py : 0, h, invH, &y0[i], &wy[i]);
        x0[i] = near ? x0[i] : -2;
        far |= !near;
    }
    return far;
}

// Redoes the far points of a run (x0 = -2) the careful way.
void fixFarPoints(SampleMap &m, const Run &run, int w, int h, const double *sx, const double *sy)
{
    for (int p = run.at; p < run.at + run.size(); ++p) {
        if (m.x0[size_t(p)] != -2)
            continue;
        if (!pointFar(sx[p], w, &m.x0[size_t(p)], &m.wx[size_t(p)]) || !pointFar(sy[p], h, &m.y0[size_t(p)], &m.wy[size_t(p)]))
            m.x0[size_t(p)] = -1;
    }
}

// Mixes the pixels of a run into its row `out`; whole-number weights keep it the same on every
// thread.
void mixRun(const Source &src, const SampleMap &m, const Run &run, uint8_t *out)
{
    const int w = src.w, h = src.h;
    for (int i = 0; i < run.size(); ++i) {
        const size_t p = size_t(run.at + i);
        const int x0 = m.x0[p], y0 = m.y0[p];
        if (x0 < 0)
            continue;
        const int wx = m.wx[p], wy = m.wy[p];
        const int x1 = x0 + 1 == w ? 0 : x0 + 1, y1 = y0 + 1 == h ? 0 : y0 + 1;
        const uint8_t *p00 = src.pixel(x0, y0), *p10 = src.pixel(x1, y0);
        const uint8_t *p01 = src.pixel(x0, y1), *p11 = src.pixel(x1, y1);
        uint8_t *o = out + 3 * qsizetype(run.x0 + i);
        for (int c = 0; c < 3; ++c) {
            const int top = p00[c] * (256 - wx) + p10[c] * wx;
            const int bottom = p01[c] * (256 - wx) + p11[c] * wx;
            o[c] = uint8_t((top * (256 - wy) + bottom * wy + 32768) >> 16);
        }
    }
}

#if defined(__x86_64__)
#define TESSALY_GATHER __attribute__((target("avx512f,avx512bw,avx512vbmi,bmi2")))

// One channel (shift 0, 8, 16) of 16 pixels, mixed.
TESSALY_GATHER inline __m512i mixChannel(__m512i g00, __m512i g10, __m512i g01, __m512i g11, int shift, __m512i wx,
                                         __m512i wy, __m512i full, __m512i half)
{
    const __m512i byte = _mm512_set1_epi32(0xFF);
    const __m512i c00 = _mm512_and_si512(_mm512_srli_epi32(g00, unsigned(shift)), byte);
    const __m512i c10 = _mm512_and_si512(_mm512_srli_epi32(g10, unsigned(shift)), byte);
    const __m512i c01 = _mm512_and_si512(_mm512_srli_epi32(g01, unsigned(shift)), byte);
    const __m512i c11 = _mm512_and_si512(_mm512_srli_epi32(g11, unsigned(shift)), byte);
    const __m512i wx0 = _mm512_sub_epi32(full, wx), wy0 = _mm512_sub_epi32(full, wy);
    const __m512i top = _mm512_add_epi32(_mm512_mullo_epi32(c00, wx0), _mm512_mullo_epi32(c10, wx));
    const __m512i bottom = _mm512_add_epi32(_mm512_mullo_epi32(c01, wx0), _mm512_mullo_epi32(c11, wx));
    const __m512i sum = _mm512_add_epi32(_mm512_add_epi32(_mm512_mullo_epi32(top, wy0), _mm512_mullo_epi32(bottom, wy)), half);
    return _mm512_srli_epi32(sum, 16);
}

// Lane k of pixel `which` of a pair: bytes 3 which .. 3 which + 2 of 8-byte element k, from
// the first vector of eight (bytes 0-63) or the second (64-127).
alignas(64) constexpr auto kPairIndex = [] {
    std::array<std::array<uint8_t, 64>, 2> index{};
    for (int which = 0; which < 2; ++which)
        for (int i = 0; i < 64; ++i)
            index[size_t(which)][size_t(i)] = uint8_t((i / 4) * 8 + 3 * which + std::min(i % 4, 2));
    return index;
}();

// The three colour bytes of each of 16 four-byte lanes, packed together.
alignas(64) constexpr auto kPackIndex = [] {
    std::array<uint8_t, 64> index{};
    for (int i = 0; i < 48; ++i)
        index[size_t(i)] = uint8_t((i / 3) * 4 + i % 3);
    return index;
}();

// The 8 bytes at each of 16 offsets, as the first pixel (bytes 0-2) and the second (3-5) in
// 32-bit lanes.
TESSALY_GATHER inline void pairsOf(const uint8_t *bits, __mmask16 live, __m512i offsets, __m512i *first,
                                   __m512i *second)
{
    const __m512i zero = _mm512_setzero_si512();
    const __m512i low = _mm512_mask_i32gather_epi64(zero, __mmask8(live), _mm512_castsi512_si256(offsets), bits, 1);
    const __m512i high =
        _mm512_mask_i32gather_epi64(zero, __mmask8(live >> 8), _mm512_extracti64x4_epi64(offsets, 1), bits, 1);
    *first = _mm512_permutex2var_epi8(low, _mm512_load_si512(kPairIndex[0].data()), high);
    *second = _mm512_permutex2var_epi8(low, _mm512_load_si512(kPairIndex[1].data()), high);
}

// mixRun in blocks of 16, the last one masked. The batch's points up to `filled` are known:
// the prefetches reach into the runs that follow.
TESSALY_GATHER void mixRunGather(const Source &src, const SampleMap &m, const Run &run, int filled, uint8_t *out)
{
    constexpr int kAhead = 64;
    const int w = src.w, h = src.h;
    const __m512i wv = _mm512_set1_epi32(w), hv = _mm512_set1_epi32(h), one = _mm512_set1_epi32(1);
    const __m512i zero = _mm512_setzero_si512(), stride = _mm512_set1_epi32(int(src.stride));
    const __m512i three = _mm512_set1_epi32(3), full = _mm512_set1_epi32(256), half = _mm512_set1_epi32(32768);
    const __m512i pack = _mm512_load_si512(kPackIndex.data());
    out += 3 * qsizetype(run.x0);
    const int to = run.at + run.size();
    for (int x = run.at; x < to; x += 16, out += 48) {
        const __mmask16 lanes = to - x >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (to - x)) - 1);
        // Scattered points (a strong swirl) wait on memory: ask for the rows of a later block now.
        if (x + kAhead + 16 <= filled) {
            const __m512i fx = _mm512_max_epi32(_mm512_loadu_si512(m.x0.data() + x + kAhead), zero);
            const __m512i fy = _mm512_loadu_si512(m.y0.data() + x + kAhead);
            alignas(64) int32_t ahead[16];
            _mm512_store_si512(ahead, _mm512_add_epi32(_mm512_mullo_epi32(fy, stride), _mm512_mullo_epi32(fx, three)));
            // Addresses as numbers: the row below the last one lies outside the picture, and a
            // prefetch of it is only an unheeded hint.
            const uintptr_t base = reinterpret_cast<uintptr_t>(src.bits);
            for (int k = 0; k < 16; ++k) {
                __builtin_prefetch(reinterpret_cast<const void *>(base + uintptr_t(ahead[k])));
                __builtin_prefetch(reinterpret_cast<const void *>(base + uintptr_t(ahead[k]) + uintptr_t(src.stride)));
            }
        }
        const __m512i x0 = _mm512_loadu_si512(m.x0.data() + x);
        const __m512i y0 = _mm512_loadu_si512(m.y0.data() + x);
        const __m512i wx = _mm512_loadu_si512(m.wx.data() + x);
        const __m512i wy = _mm512_loadu_si512(m.wy.data() + x);
        const __mmask16 live = lanes & _mm512_cmpge_epi32_mask(x0, zero);
        if (!live)
            continue;
        // Lanes that are not live (kept pixels, the slack past the run) may hold anything: they
        // read nothing and are stored nowhere.
        const __m512i xa = _mm512_mask_blend_epi32(live, zero, x0), ya = _mm512_mask_blend_epi32(live, zero, y0);
        __m512i x1 = _mm512_add_epi32(xa, one), y1 = _mm512_add_epi32(ya, one);
        x1 = _mm512_mask_blend_epi32(_mm512_cmpeq_epi32_mask(x1, wv), x1, zero);
        y1 = _mm512_mask_blend_epi32(_mm512_cmpeq_epi32_mask(y1, hv), y1, zero);
        const __m512i r0 = _mm512_mullo_epi32(ya, stride), r1 = _mm512_mullo_epi32(y1, stride);
        const __m512i c0 = _mm512_mullo_epi32(xa, three), c1 = _mm512_mullo_epi32(x1, three);
        // The two pixels of a row side by side lie in one 8-byte read, unless the right one
        // wraps round to column 0.
        __m512i g00, g10, g01, g11;
        pairsOf(src.bits, live, _mm512_add_epi32(r0, c0), &g00, &g10);
        pairsOf(src.bits, live, _mm512_add_epi32(r1, c0), &g01, &g11);
        const __mmask16 wrapped = live & _mm512_cmpeq_epi32_mask(x1, zero);
        if (wrapped) {
            g10 = _mm512_mask_i32gather_epi32(g10, wrapped, _mm512_add_epi32(r0, c1), src.bits, 1);
            g11 = _mm512_mask_i32gather_epi32(g11, wrapped, _mm512_add_epi32(r1, c1), src.bits, 1);
        }
        __m512i colour = mixChannel(g00, g10, g01, g11, 0, wx, wy, full, half);
        colour = _mm512_or_si512(colour, _mm512_slli_epi32(mixChannel(g00, g10, g01, g11, 8, wx, wy, full, half), 8));
        colour = _mm512_or_si512(colour, _mm512_slli_epi32(mixChannel(g00, g10, g01, g11, 16, wx, wy, full, half), 16));
        // Each live pixel's bit stands for its three bytes.
        const __mmask64 bytes = _pdep_u64(live, 0x249249249249ull) * 7;
        _mm512_mask_storeu_epi8(out, bytes, _mm512_permutexvar_epi8(pack, colour));
    }
}

// The loops of the offsets and the points above, eight pixels at a time, with the same
// operations in the same order, so the points come out bit for bit the same.
#define TESSALY_AVX512_ROW __attribute__((target("avx512f,avx512dq,avx512vl")))

TESSALY_AVX512_ROW inline __m512d floorVec(__m512d v)
{
    return _mm512_roundscale_pd(v, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
}

// The lanes of a block of eight that lie before `end`, counting from x.
inline __mmask8 lanesBefore(int x, int end)
{
    return end - x >= 8 ? __mmask8(0xFF) : __mmask8((1u << (end - x)) - 1);
}

// pointNear for eight coordinates: the wholes and the weights.
TESSALY_AVX512_ROW inline void pointNearVec(__m512d s, int n, double invN, __m256i *whole, __m256i *weight)
{
    const __m512d nd = _mm512_set1_pd(n);
    const __m512d k = floorVec(_mm512_mul_pd(s, _mm512_set1_pd(invN)));
    const __m512d t = _mm512_add_pd(_mm512_mul_pd(_mm512_sub_pd(s, _mm512_mul_pd(k, nd)), _mm512_set1_pd(256)),
                                    _mm512_set1_pd(0.5));
    __m512i f = _mm512_cvttpd_epi64(floorVec(t));
    const __m512i span = _mm512_set1_epi64(int64_t(n) * 256), zero = _mm512_setzero_si512();
    f = _mm512_mask_add_epi64(f, _mm512_cmplt_epi64_mask(f, zero), f, span);
    f = _mm512_mask_sub_epi64(f, _mm512_cmpge_epi64_mask(f, span), f, span);
    *whole = _mm512_cvtepi64_epi32(_mm512_srai_epi64(f, 8));
    *weight = _mm512_cvtepi64_epi32(_mm512_and_si512(f, _mm512_set1_epi64(255)));
}

// Stores eight points and their wholes and weights; far points get x0 = -2. Returns the far
// ones among `lanes`. The lanes past a run's end are worked out and stored too, into the
// slack after it, which nothing reads: plain stores pass their values on to the loads that
// follow at once, where masked ones would make those loads wait.
TESSALY_AVX512_ROW inline __mmask8 storePoints(SampleMap &m, int x, __m512d px, __m512d py, __mmask8 lanes, int w,
                                               int h, double *sx, double *sy)
{
    _mm512_storeu_pd(sx + x, px);
    _mm512_storeu_pd(sy + x, py);
    const __m512d limit = _mm512_set1_pd(kNear), zero = _mm512_setzero_pd();
    const __mmask8 near = _mm512_cmp_pd_mask(_mm512_abs_pd(px), limit, _CMP_LT_OQ) &
                          _mm512_cmp_pd_mask(_mm512_abs_pd(py), limit, _CMP_LT_OQ);
    __m256i x0, wx, y0, wy;
    pointNearVec(_mm512_mask_blend_pd(near, zero, px), w, 1.0 / w, &x0, &wx);
    pointNearVec(_mm512_mask_blend_pd(near, zero, py), h, 1.0 / h, &y0, &wy);
    x0 = _mm256_mask_blend_epi32(__mmask8(~near), x0, _mm256_set1_epi32(-2));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(m.x0.data() + x), x0);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(m.wx.data() + x), wx);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(m.y0.data() + x), y0);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(m.wy.data() + x), wy);
    return lanes & __mmask8(~near);
}

// storePointsFrom in blocks of eight, the last one masked; says whether any point is far.
TESSALY_AVX512_ROW bool storePointsVec(SampleMap &m, const Run &run, const double *ox, const double *oy, int cx,
                                       int cy, int w, int h, double *sx, double *sy)
{
    const __m512d cxv = _mm512_set1_pd(cx), cyv = _mm512_set1_pd(cy);
    bool far = false;
    for (int i = 0; i < run.size(); i += 8) {
        const __m512d px = _mm512_add_pd(cxv, _mm512_loadu_pd(ox + i));
        const __m512d py = _mm512_add_pd(cyv, _mm512_loadu_pd(oy + i));
        far |= storePoints(m, run.at + i, px, py, lanesBefore(i, run.size()), w, h, sx, sy) != 0;
    }
    return far;
}

// Columns d0 + i .. d0 + i + 7.
TESSALY_AVX512_ROW inline __m512d columnsFrom(int d0, int i)
{
    return _mm512_add_pd(_mm512_set1_pd(d0 + i), _mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7));
}

TESSALY_AVX512_ROW void fishEyeOffsetsVec(int dyInt, int d0, int n, double radius, double *ox, double *oy)
{
    const __m512d dy = _mm512_set1_pd(dyInt), R = _mm512_set1_pd(radius), two = _mm512_set1_pd(2);
    const __m512d zero = _mm512_setzero_pd(), keepValue = _mm512_set1_pd(kKeep);
    const __m512d dy2 = _mm512_mul_pd(dy, dy);
    for (int i = 0; i < n; i += 8) {
        const __m512d dx = columnsFrom(d0, i);
        const __m512d r = _mm512_sqrt_pd(_mm512_add_pd(_mm512_mul_pd(dx, dx), dy2));
        const __m512d scale = _mm512_div_pd(R, _mm512_mul_pd(two, _mm512_sub_pd(R, r)));
        const __mmask8 keep = _mm512_cmp_pd_mask(r, zero, _CMP_EQ_OQ) | _mm512_cmp_pd_mask(r, R, _CMP_GE_OQ);
        _mm512_storeu_pd(ox + i, _mm512_mask_blend_pd(keep, _mm512_mul_pd(dx, scale), keepValue));
        _mm512_storeu_pd(oy + i, _mm512_mask_blend_pd(keep, _mm512_mul_pd(dy, scale), keepValue));
    }
}

// sinCos for eight values, the same operations in the same order.
TESSALY_AVX512_ROW inline void sinCosVec(__m512d t, __m512d *sinOut, __m512d *cosOut)
{
    const __m512d one = _mm512_set1_pd(1);
    const __m512d q = _mm512_roundscale_pd(_mm512_mul_pd(t, _mm512_set1_pd(kTwoByPi)),
                                           _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    __m512d u = _mm512_sub_pd(t, _mm512_mul_pd(q, _mm512_set1_pd(kHalfPi1)));
    u = _mm512_sub_pd(u, _mm512_mul_pd(q, _mm512_set1_pd(kHalfPi2)));
    u = _mm512_sub_pd(u, _mm512_mul_pd(q, _mm512_set1_pd(kHalfPi3)));
    const __m512d u2 = _mm512_mul_pd(u, u);
    __m512d sn = _mm512_sub_pd(one, _mm512_mul_pd(u2, _mm512_set1_pd(kInv[210])));
    for (const int k : {156, 110, 72, 42, 20, 6})
        sn = _mm512_sub_pd(one, _mm512_mul_pd(_mm512_mul_pd(u2, _mm512_set1_pd(kInv[size_t(k)])), sn));
    sn = _mm512_mul_pd(u, sn);
    __m512d cs = _mm512_sub_pd(one, _mm512_mul_pd(u2, _mm512_set1_pd(kInv[240])));
    for (const int k : {182, 132, 90, 56, 30, 12, 2})
        cs = _mm512_sub_pd(one, _mm512_mul_pd(_mm512_mul_pd(u2, _mm512_set1_pd(kInv[size_t(k)])), cs));
    const __m512i quarter = _mm512_and_si512(_mm512_cvtpd_epi64(q), _mm512_set1_epi64(3));
    const __mmask8 odd = _mm512_test_epi64_mask(quarter, _mm512_set1_epi64(1));
    const __mmask8 negS = _mm512_test_epi64_mask(quarter, _mm512_set1_epi64(2));
    const __mmask8 negC = _mm512_test_epi64_mask(_mm512_add_epi64(quarter, _mm512_set1_epi64(1)), _mm512_set1_epi64(2));
    const __m512d s = _mm512_mask_blend_pd(odd, sn, cs), c = _mm512_mask_blend_pd(odd, cs, sn);
    const __m512d zero = _mm512_setzero_pd();
    *sinOut = _mm512_mask_sub_pd(s, negS, zero, s);
    *cosOut = _mm512_mask_sub_pd(c, negC, zero, c);
}

TESSALY_AVX512_ROW void twistOffsetsVec(int dyInt, int d0, int n, double a, double *ox, double *oy)
{
    const __m512d dy = _mm512_set1_pd(dyInt), dy2 = _mm512_mul_pd(dy, dy), invA = _mm512_set1_pd(1 / a);
    for (int i = 0; i < n; i += 8) {
        const __m512d dx = columnsFrom(d0, i);
        const __m512d r = _mm512_sqrt_pd(_mm512_add_pd(_mm512_mul_pd(dx, dx), dy2));
        __m512d sn, cs;
        sinCosVec(_mm512_mul_pd(r, invA), &sn, &cs);
        _mm512_storeu_pd(ox + i, _mm512_sub_pd(_mm512_mul_pd(dx, sn), _mm512_mul_pd(dy, cs)));
        _mm512_storeu_pd(oy + i, _mm512_add_pd(_mm512_mul_pd(dx, cs), _mm512_mul_pd(dy, sn)));
    }
}

#endif

// A large buffer for one effect, in 2 MB pages where the system gives them: a fresh picture-sized
// buffer in 4 KB pages costs thousands of page faults, and a swirl's scattered reads miss the
// address cache on every pixel.
class ScratchBuffer {
public:
    explicit ScratchBuffer(size_t bytes)
    {
        constexpr size_t kHuge = size_t(2) << 20;
        if (bytes >= kHuge) {
            const size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
            p_ = static_cast<uint8_t *>(std::aligned_alloc(kHuge, rounded));
#if defined(MADV_HUGEPAGE)
            if (p_)
                madvise(p_, rounded, MADV_HUGEPAGE);
#endif
        } else {
            p_ = static_cast<uint8_t *>(std::malloc(bytes));
        }
        if (!p_)
            throw std::bad_alloc();
    }
    ~ScratchBuffer() { std::free(p_); }
    ScratchBuffer(const ScratchBuffer &) = delete;
    ScratchBuffer &operator=(const ScratchBuffer &) = delete;
    uint8_t *get() const { return p_; }

private:
    uint8_t *p_ = nullptr;
};

// The pixels whose dx * dx + dy * dy lies in [lo, hi): a ring about the centre.
struct Ring {
    int64_t lo, hi;
};
constexpr int64_t kEverywhere = int64_t(1) << 60;

// The least r with r * r >= v.
int64_t ceilSqrt(int64_t v)
{
    if (v <= 0)
        return 0;
    auto r = int64_t(std::sqrt(double(v)));
    while (r * r < v)
        ++r;
    while (r > 0 && (r - 1) * (r - 1) >= v)
        --r;
    return r;
}

// offsets(dy, d0, n, ox, oy, vector) works out the offsets from the centre (cx, cy) of columns
// dx = d0 .. d0 + n - 1 of row dy, with the vector code when `vector`. Rows go in pairs, y and
// its mirror, on the threads. ringWidth 0 does the picture row by row; otherwise ring by ring,
// which keeps a strong swirl's reads in the cache: it takes every pixel's colour from its own
// ring, from far round it.
template <typename Offsets>
void remap(Bitmap24 &bmp, int threads, int cx, int cy, int ringWidth, Offsets &&offsets)
{
    const int w = bmp.width(), h = bmp.height();
    const qsizetype bytes = bmp.byteCount();
    const ScratchBuffer copy(size_t(bytes) + 8);
    const int tasks = bandCount(h, resolveThreads(threads));
    // The copy, and the system's clearing of its fresh pages, on every thread too.
    parallelBands(h, tasks, [&](int y0, int y1) {
        std::copy_n(bmp.row(y0), qsizetype(y1 - y0) * bmp.stride(), copy.get() + qsizetype(y0) * bmp.stride());
    });
    std::fill_n(copy.get() + bytes, 8, uint8_t(0));
    const Source src{copy.get(), w, h, bmp.stride()};
    bool vector = false;
#if defined(__x86_64__)
    vector = vectorKernels() && bytes + 8 < (qsizetype(1) << 31);  // 32-bit offsets reach every byte
#endif
    // Rows up to cy, each with its mirror where that lies in the picture, then the rows past
    // the last mirror.
    const int mirrored = cy + 1, primaries = mirrored + std::max(0, h - 1 - 2 * cy);
    // The columns of a row and of its mirror, as dx.
    const int dxLo = std::min(-cx, cx - w + 1), dxHi = std::max(w - 1 - cx, cx) + 1;
    struct Job {
        Ring ring;
        int j0, j1;
    };
    std::vector<Job> jobs;
    if (ringWidth <= 0) {
        for (int t = 0; t < tasks; ++t)
            jobs.push_back({{0, kEverywhere}, bandStart(primaries, tasks, t), bandStart(primaries, tasks, t + 1)});
    } else {
        const auto square = [](int64_t d) { return d * d; };
        const int64_t reach = std::max(square(cx), square(w - 1 - cx)) + std::max(square(cy), square(h - 1 - cy));
        // Each ring in a few parts, so that the threads end together.
        constexpr int kParts = 4;
        for (int64_t k = 0; square(k * ringWidth) <= reach; ++k) {
            const Ring ring{square(k * ringWidth), square((k + 1) * ringWidth)};
            // The rows before `first` lie beyond the ring.
            const int first = int(std::max<int64_t>(0, cy - ceilSqrt(ring.hi) + 1)), rows = primaries - first;
            for (int part = 0; part < kParts; ++part)
                jobs.push_back({ring, first + bandStart(rows, kParts, part), first + bandStart(rows, kParts, part + 1)});
        }
    }
    std::atomic<size_t> next{0};
    parallelTasks(tasks, [&](int) {
        // Runs are gathered into batches of a few thousand pixels: their points are all known
        // before any is mixed, so the reads of a short run are asked for during the one before.
        const int capacity = std::max(w, 4096);
        SampleMap m(capacity);
        const size_t span = size_t(dxHi - dxLo), points = size_t(capacity) + 8, offsetCount = span + 8;
        // With slack for whole blocks of eight.
        std::vector<double> ox(offsetCount), oy(offsetCount), mx(offsetCount), my(offsetCount), sx(points), sy(points);
        std::vector<Run> runs;
        int filled = 0;
        const auto mixBatch = [&] {
            for (const Run &run : runs) {
#if defined(__x86_64__)
                if (vector) {
                    mixRunGather(src, m, run, filled, bmp.row(run.y));
                    continue;
                }
#endif
                mixRun(src, m, run, bmp.row(run.y));
            }
            runs.clear();
            filled = 0;
        };
        const auto addRun = [&](Run run, const double *runX, const double *runY) {
            if (filled + run.size() > capacity)
                mixBatch();
            run.at = filled;
            bool far = false;
#if defined(__x86_64__)
            if (vector)
                far = storePointsVec(m, run, runX, runY, cx, cy, w, h, sx.data(), sy.data());
            else
#endif
                far = storePointsFrom(m, run, runX, runY, cx, cy, w, h, sx.data(), sy.data());
            if (far)
                fixFarPoints(m, run, w, h, sx.data(), sy.data());
            runs.push_back(run);
            filled += run.size();
        };
        // The columns [d0, d1) of row y and their mirror.
        const auto doColumns = [&](int y, int d0, int d1) {
            d0 = std::max(d0, dxLo);
            d1 = std::min(d1, dxHi);
            if (d0 >= d1)
                return;
            offsets(y - cy, d0, d1 - d0, ox.data(), oy.data(), vector);
            const Run run{y, std::max(0, cx + d0), std::min(w, cx + d1), 0};
            if (run.x0 < run.x1)
                addRun(run, ox.data() + (run.x0 - cx - d0), oy.data() + (run.x0 - cx - d0));
            const int mirror = 2 * cy - y;
            if (mirror == y || mirror < 0 || mirror >= h)
                return;
            const Run back{mirror, std::max(0, cx - d1 + 1), std::min(w, cx - d0 + 1), 0};
            for (int x = back.x0; x < back.x1; ++x) {
                mx[size_t(x - back.x0)] = -ox[size_t(cx - x - d0)];
                my[size_t(x - back.x0)] = -oy[size_t(cx - x - d0)];
            }
            if (back.x0 < back.x1)
                addRun(back, mx.data(), my.data());
        };
        for (size_t i = next++; i < jobs.size(); i = next++) {
            const Job &job = jobs[i];
            for (int j = job.j0; j < job.j1; ++j) {
                const int y = j < mirrored ? j : j - mirrored + 2 * cy + 1;
                // Where the row crosses the ring: |dx| in [a, b).
                const int64_t dy2 = int64_t(y - cy) * (y - cy);
                const int64_t a = ceilSqrt(job.ring.lo - dy2), b = ceilSqrt(job.ring.hi - dy2);
                if (b <= a)
                    continue;
                const int reachB = int(std::min<int64_t>(b, dxHi - dxLo + 1)), reachA = int(a);
                if (a == 0) {
                    doColumns(y, 1 - reachB, reachB);
                } else if (reachA < reachB) {
                    doColumns(y, 1 - reachB, 1 - reachA);
                    doColumns(y, reachA, reachB);
                }
            }
        }
        mixBatch();
    });
}

}  // namespace

void Effect_FishEye(Bitmap24 &bmp, int a, int threads)
{
    if (a <= 0 || bmp.isEmpty())
        return;
    const int w = bmp.width(), h = bmp.height();
    const double radius = double(a) * w;
    remap(bmp, threads, w / 2, h / 2, 0, [&](int dy, int d0, int n, double *ox, double *oy, bool vector) {
#if defined(__x86_64__)
        if (vector)
            return fishEyeOffsetsVec(dy, d0, n, radius, ox, oy);
#endif
        fishEyeOffsets(dy, d0, n, radius, ox, oy);
    });
}

void Effect_Twist(Bitmap24 &bmp, int a, int threads)
{
    if (a == 0 || bmp.isEmpty())
        return;
    const int w = bmp.width(), h = bmp.height();
    // Rings 64 pixels wide: a ring of a large picture and the pieces of it that wrap round take a
    // few megabytes, and the runs are long enough for the vector code.
    remap(bmp, threads, (w - 1) / 2, (h - 1) / 2, 64, [&](int dy, int d0, int n, double *ox, double *oy, bool vector) {
#if defined(__x86_64__)
        if (vector)
            return twistOffsetsVec(dy, d0, n, a, ox, oy);
#endif
        twistOffsets(dy, d0, n, a, ox, oy);
    });
}

}  // namespace tessaly
