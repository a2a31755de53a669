// Effects that move pixels: every output pixel takes the colour of a point of the unchanged
// picture, mixed bilinearly from the four pixels round it.
//
// A row is done in two loops: the first works out where each pixel takes its colour from (a
// whole pixel and a weight in 1/256ths each way), the second mixes the colours, 16 pixels at a
// time with gathers where the processor has them, fetching the rows of later blocks ahead.
// Both loops have a vector form that does the same operations in the same order, so the vector
// and the plain code give the same bytes.
#include "designer/effects/Effects.h"
#include "designer/effects/Parallel.h"
#include "designer/effects/PixelBlocks.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include <sys/mman.h>

#if defined(__x86_64__)
#include <immintrin.h>
// GCC 12 warns about the deliberately undefined registers inside its own AVX-512 headers.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace tessaly {
using namespace effects_detail;

namespace {
// The unchanged picture, with a spare byte after the last pixel for 4-byte gathers.
struct Source {
    const uint8_t *bits;
    int w, h;
    qsizetype stride;
    const uint8_t *pixel(int x, int y) const { return bits + qsizetype(y) * stride + qsizetype(x) * 3; }
};

// Where one row's pixels take their colour from; x0 < 0 keeps the pixel's own colour.
struct RowMap {
    explicit RowMap(int w)
        : x0(size_t(w)), y0(size_t(w)), wx(size_t(w)), wy(size_t(w))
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

// Pixels [from, w) of row y of the fish-eye lens into m. The far points are redone
// afterwards, one at a time.
void fishEyeRow(RowMap &m, int y, int w, int h, double radius, double *sx, double *sy, int from)
{
    const int cx = w / 2, cy = h / 2;
    const double dy = y - cy, invW = 1.0 / w, invH = 1.0 / h;
    int32_t *x0 = m.x0.data(), *y0 = m.y0.data(), *wx = m.wx.data(), *wy = m.wy.data();
    for (int x = from; x < w; ++x) {
        const double dx = x - cx, r = std::sqrt(dx * dx + dy * dy);
        // (1 / (1 - r/R) - 1) * R/2 along the unit direction (dx, dy) / r, which is
        // R / (2 (R - r)) times (dx, dy).
        const double scale = radius / (2 * (radius - r));
        // The centre stays; past the lens edge there is no image: both keep their colour
        // (scale 0 puts them at the centre, out of harm's way, and x0 = -1 marks them).
        const bool keep = r == 0 || r >= radius;
        const double px = keep ? cx : cx + dx * scale, py = keep ? cy : cy + dy * scale;
        sx[x] = px;
        sy[x] = py;
        const bool near = std::abs(px) < kNear && std::abs(py) < kNear;
        pointNear(near ? px : 0, w, invW, &x0[x], &wx[x]);
        pointNear(near ? py : 0, h, invH, &y0[x], &wy[x]);
        x0[x] = keep ? -1 : near ? x0[x] : -2;
    }
}

// 1/k for the series of sin and cos: multiplications, where divisions would cost the swirl a
// quarter of its time.
constexpr auto kInv = [] {
    std::array<double, 57> inv{};
    for (int k = 1; k < 57; ++k)
        inv[size_t(k)] = 1.0 / k;
    return inv;
}();

// Pixels [from, w) of row y of the swirl: the quarter turn and r / a by the turn table.
void twistRow(RowMap &m, int y, int w, int h, const double *sinT, const double *cosT, double step, double a,
              double *sx, double *sy, int from)
{
    const int cx = (w - 1) / 2, cy = (h - 1) / 2;
    const double dy = y - cy, invW = 1.0 / w, invH = 1.0 / h, invStep = 1 / step, invA = 1 / a;
    int32_t *x0 = m.x0.data(), *y0 = m.y0.data(), *wx = m.wx.data(), *wy = m.wy.data();
    for (int x = from; x < w; ++x) {
        const double dx = x - cx, r = std::sqrt(dx * dx + dy * dy);
        // sin and cos of r / a: the table's value at the step below r, turned on by the rest,
        // at most 1/16 radian, by short series. step is a power of two, so r - i step is exact.
        const int64_t i = int64_t(r * invStep);
        const double d = (r - double(i) * step) * invA, d2 = d * d;
        const double sd = d * (1 - d2 * kInv[6] * (1 - d2 * kInv[20] * (1 - d2 * kInv[42])));
        const double cd = 1 - d2 * kInv[2] * (1 - d2 * kInv[12] * (1 - d2 * kInv[30] * (1 - d2 * kInv[56])));
        const double s = sinT[i] * cd + cosT[i] * sd, c = cosT[i] * cd - sinT[i] * sd;
        // Angle theta + pi/2 - r/a: (dx, dy) turned by pi/2 - r/a.
        const double px = cx + (dx * s - dy * c), py = cy + (dx * c + dy * s);
        sx[x] = px;
        sy[x] = py;
        const bool near = std::abs(px) < kNear && std::abs(py) < kNear;
        pointNear(near ? px : 0, w, invW, &x0[x], &wx[x]);
        pointNear(near ? py : 0, h, invH, &y0[x], &wy[x]);
        x0[x] = near ? x0[x] : -2;
    }
}

// Redoes the far points of a row (x0 = -2) the careful way.
void fixFarPoints(RowMap &m, int w, int h, const double *sx, const double *sy)
{
    for (int x = 0; x < w; ++x) {
        if (m.x0[size_t(x)] != -2)
            continue;
        if (!pointFar(sx[x], w, &m.x0[size_t(x)], &m.wx[size_t(x)]) || !pointFar(sy[x], h, &m.y0[size_t(x)], &m.wy[size_t(x)]))
            m.x0[size_t(x)] = -1;
    }
}

// Mixes pixels [from, w) of a row; whole-number weights keep it the same on every thread.
void mixRow(const Source &src, const RowMap &m, int from, uint8_t *out)
{
    const int w = src.w, h = src.h;
    for (int x = from; x < w; ++x) {
        const int x0 = m.x0[size_t(x)], y0 = m.y0[size_t(x)];
        if (x0 < 0)
            continue;
        const int wx = m.wx[size_t(x)], wy = m.wy[size_t(x)];
        const int x1 = x0 + 1 == w ? 0 : x0 + 1, y1 = y0 + 1 == h ? 0 : y0 + 1;
        const uint8_t *p00 = src.pixel(x0, y0), *p10 = src.pixel(x1, y0);
        const uint8_t *p01 = src.pixel(x0, y1), *p11 = src.pixel(x1, y1);
        uint8_t *o = out + 3 * qsizetype(x);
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

// Mixes whole blocks of 16 pixels; returns how many pixels it did.
TESSALY_GATHER int mixRowGather(const Source &src, const RowMap &m, uint8_t *out)
{
    constexpr int kAhead = 64;
    const int w = src.w, h = src.h;
    const __m512i wv = _mm512_set1_epi32(w), hv = _mm512_set1_epi32(h), one = _mm512_set1_epi32(1);
    const __m512i zero = _mm512_setzero_si512(), stride = _mm512_set1_epi32(int(src.stride));
    const __m512i three = _mm512_set1_epi32(3), full = _mm512_set1_epi32(256), half = _mm512_set1_epi32(32768);
    alignas(64) uint8_t packIdx[64];
    for (int i = 0; i < 64; ++i)
        packIdx[i] = uint8_t(i < 48 ? (i / 3) * 4 + i % 3 : 0);
    const __m512i pack = _mm512_load_si512(packIdx);
    int x = 0;
    for (; x + 16 <= w; x += 16) {
        // Scattered points (a strong swirl) wait on memory: ask for the rows of a later block now.
        if (x + kAhead + 16 <= w) {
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
        const __m512i x0 = _mm512_loadu_si512(m.x0.data() + x), y0 = _mm512_loadu_si512(m.y0.data() + x);
        const __m512i wx = _mm512_loadu_si512(m.wx.data() + x), wy = _mm512_loadu_si512(m.wy.data() + x);
        const __mmask16 live = _mm512_cmpge_epi32_mask(x0, zero);
        if (!live)
            continue;
        const __m512i xa = _mm512_mask_blend_epi32(live, zero, x0);
        __m512i x1 = _mm512_add_epi32(xa, one), y1 = _mm512_add_epi32(y0, one);
        x1 = _mm512_mask_blend_epi32(_mm512_cmpeq_epi32_mask(x1, wv), x1, zero);
        y1 = _mm512_mask_blend_epi32(_mm512_cmpeq_epi32_mask(y1, hv), y1, zero);
        const __m512i ya = _mm512_mask_blend_epi32(live, zero, y0);
        const __m512i r0 = _mm512_mullo_epi32(ya, stride), r1 = _mm512_mullo_epi32(y1, stride);
        const __m512i c0 = _mm512_mullo_epi32(xa, three), c1 = _mm512_mullo_epi32(x1, three);
        const __m512i g00 = _mm512_i32gather_epi32(_mm512_add_epi32(r0, c0), src.bits, 1);
        const __m512i g10 = _mm512_i32gather_epi32(_mm512_add_epi32(r0, c1), src.bits, 1);
        const __m512i g01 = _mm512_i32gather_epi32(_mm512_add_epi32(r1, c0), src.bits, 1);
        const __m512i g11 = _mm512_i32gather_epi32(_mm512_add_epi32(r1, c1), src.bits, 1);
        __m512i colour = mixChannel(g00, g10, g01, g11, 0, wx, wy, full, half);
        colour = _mm512_or_si512(colour, _mm512_slli_epi32(mixChannel(g00, g10, g01, g11, 8, wx, wy, full, half), 8));
        colour = _mm512_or_si512(colour, _mm512_slli_epi32(mixChannel(g00, g10, g01, g11, 16, wx, wy, full, half), 16));
        // Each live pixel's bit stands for its three bytes.
        const __mmask64 bytes = _pdep_u64(live, 0x249249249249ull) * 7;
        _mm512_mask_storeu_epi8(out + 3 * qsizetype(x), bytes, _mm512_permutexvar_epi8(pack, colour));
    }
    return x;
}

// The row loops above, eight pixels at a time, with the same operations in the same order, so
// the points come out bit for bit the same. Each returns how many pixels it did.
#define TESSALY_AVX512_ROW __attribute__((target("avx512f,avx512dq,avx512vl")))

TESSALY_AVX512_ROW inline __m512d floorVec(__m512d v)
{
    return _mm512_roundscale_pd(v, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
}

// pointNear for eight coordinates; stores eight wholes and weights.
TESSALY_AVX512_ROW inline void pointNearVec(__m512d s, int n, double invN, int32_t *whole, int32_t *weight)
{
    const __m512d nd = _mm512_set1_pd(n);
    const __m512d k = floorVec(_mm512_mul_pd(s, _mm512_set1_pd(invN)));
    const __m512d t = _mm512_add_pd(_mm512_mul_pd(_mm512_sub_pd(s, _mm512_mul_pd(k, nd)), _mm512_set1_pd(256)),
                                    _mm512_set1_pd(0.5));
    __m512i f = _mm512_cvttpd_epi64(floorVec(t));
    const __m512i span = _mm512_set1_epi64(int64_t(n) * 256), zero = _mm512_setzero_si512();
    f = _mm512_mask_add_epi64(f, _mm512_cmplt_epi64_mask(f, zero), f, span);
    f = _mm512_mask_sub_epi64(f, _mm512_cmpge_epi64_mask(f, span), f, span);
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(whole), _mm512_cvtepi64_epi32(_mm512_srai_epi64(f, 8)));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(weight),
                        _mm512_cvtepi64_epi32(_mm512_and_si512(f, _mm512_set1_epi64(255))));
}

// Stores the points and their wholes and weights; far points get x0 = -2, kept ones -1.
TESSALY_AVX512_ROW inline void storePoints(RowMap &m, int x, __m512d px, __m512d py, __mmask8 keep, int w, int h,
                                           double *sx, double *sy)
{
    _mm512_storeu_pd(sx + x, px);
    _mm512_storeu_pd(sy + x, py);
    const __m512d limit = _mm512_set1_pd(kNear), zero = _mm512_setzero_pd();
    const __mmask8 near = _mm512_cmp_pd_mask(_mm512_abs_pd(px), limit, _CMP_LT_OQ) &
                          _mm512_cmp_pd_mask(_mm512_abs_pd(py), limit, _CMP_LT_OQ);
    pointNearVec(_mm512_mask_blend_pd(near, zero, px), w, 1.0 / w, m.x0.data() + x, m.wx.data() + x);
    pointNearVec(_mm512_mask_blend_pd(near, zero, py), h, 1.0 / h, m.y0.data() + x, m.wy.data() + x);
    __m256i x0 = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(m.x0.data() + x));
    x0 = _mm256_mask_blend_epi32(__mmask8(~near), x0, _mm256_set1_epi32(-2));
    x0 = _mm256_mask_blend_epi32(keep, x0, _mm256_set1_epi32(-1));
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(m.x0.data() + x), x0);
}

TESSALY_AVX512_ROW inline __m512d columnsFrom(int x, int cx)
{
    return _mm512_sub_pd(_mm512_add_pd(_mm512_set1_pd(x), _mm512_setr_pd(0, 1, 2, 3, 4, 5, 6, 7)), _mm512_set1_pd(cx));
}

TESSALY_AVX512_ROW int fishEyeRowVec(RowMap &m, int y, int w, int h, double radius, double *sx, double *sy)
{
    const int cx = w / 2, cy = h / 2;
    const __m512d dy = _mm512_set1_pd(y - cy), R = _mm512_set1_pd(radius), two = _mm512_set1_pd(2);
    const __m512d cxv = _mm512_set1_pd(cx), cyv = _mm512_set1_pd(cy), zero = _mm512_setzero_pd();
    const __m512d dy2 = _mm512_mul_pd(dy, dy);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m512d dx = columnsFrom(x, cx);
        const __m512d r = _mm512_sqrt_pd(_mm512_add_pd(_mm512_mul_pd(dx, dx), dy2));
        const __m512d scale = _mm512_div_pd(R, _mm512_mul_pd(two, _mm512_sub_pd(R, r)));
        const __mmask8 keep = _mm512_cmp_pd_mask(r, zero, _CMP_EQ_OQ) | _mm512_cmp_pd_mask(r, R, _CMP_GE_OQ);
        const __m512d px = _mm512_mask_blend_pd(keep, _mm512_add_pd(cxv, _mm512_mul_pd(dx, scale)), cxv);
        const __m512d py = _mm512_mask_blend_pd(keep, _mm512_add_pd(cyv, _mm512_mul_pd(dy, scale)), cyv);
        storePoints(m, x, px, py, keep, w, h, sx, sy);
    }
    return x;
}

TESSALY_AVX512_ROW int twistRowVec(RowMap &m, int y, int w, int h, const double *sinT, const double *cosT, double step,
                                   double a, double *sx, double *sy)
{
    const int cx = (w - 1) / 2, cy = (h - 1) / 2;
    const __m512d dy = _mm512_set1_pd(y - cy), dy2 = _mm512_mul_pd(dy, dy);
    const __m512d invStep = _mm512_set1_pd(1 / step), stepV = _mm512_set1_pd(step), invA = _mm512_set1_pd(1 / a);
    const __m512d one = _mm512_set1_pd(1), cxv = _mm512_set1_pd(cx), cyv = _mm512_set1_pd(cy);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m512d dx = columnsFrom(x, cx);
        const __m512d r = _mm512_sqrt_pd(_mm512_add_pd(_mm512_mul_pd(dx, dx), dy2));
        const __m512i i = _mm512_cvttpd_epi64(_mm512_mul_pd(r, invStep));
        const __m512d d = _mm512_mul_pd(_mm512_sub_pd(r, _mm512_mul_pd(_mm512_cvtepi64_pd(i), stepV)), invA);
        const __m512d d2 = _mm512_mul_pd(d, d);
        // d (1 - d2/6 (1 - d2/20 (1 - d2/42))) and 1 - d2/2 (1 - d2/12 (1 - d2/30 (1 - d2/56))),
        // each 1/k a rounded constant as in twistRow.
        __m512d sd = _mm512_sub_pd(one, _mm512_mul_pd(d2, _mm512_set1_pd(kInv[42])));
        sd = _mm512_sub_pd(one, _mm512_mul_pd(_mm512_mul_pd(d2, _mm512_set1_pd(kInv[20])), sd));
        sd = _mm512_mul_pd(d, _mm512_sub_pd(one, _mm512_mul_pd(_mm512_mul_pd(d2, _mm512_set1_pd(kInv[6])), sd)));
        __m512d cd = _mm512_sub_pd(one, _mm512_mul_pd(d2, _mm512_set1_pd(kInv[56])));
        cd = _mm512_sub_pd(one, _mm512_mul_pd(_mm512_mul_pd(d2, _mm512_set1_pd(kInv[30])), cd));
        cd = _mm512_sub_pd(one, _mm512_mul_pd(_mm512_mul_pd(d2, _mm512_set1_pd(kInv[12])), cd));
        cd = _mm512_sub_pd(one, _mm512_mul_pd(_mm512_mul_pd(d2, _mm512_set1_pd(kInv[2])), cd));
        const __m512d st = _mm512_i64gather_pd(i, sinT, 8), ct = _mm512_i64gather_pd(i, cosT, 8);
        const __m512d sn = _mm512_add_pd(_mm512_mul_pd(st, cd), _mm512_mul_pd(ct, sd));
        const __m512d cs = _mm512_sub_pd(_mm512_mul_pd(ct, cd), _mm512_mul_pd(st, sd));
        const __m512d px = _mm512_add_pd(cxv, _mm512_sub_pd(_mm512_mul_pd(dx, sn), _mm512_mul_pd(dy, cs)));
        const __m512d py = _mm512_add_pd(cyv, _mm512_add_pd(_mm512_mul_pd(dx, cs), _mm512_mul_pd(dy, sn)));
        storePoints(m, x, px, py, 0, w, h, sx, sy);
    }
    return x;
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

// map(y, rowMap, sx, sy, vector) says where row y's pixels take their colour from (sx, sy:
// the points themselves, for the far ones), with the vector code when `vector`; rows in bands
// on the threads.
template <typename Map>
void remap(Bitmap24 &bmp, int threads, Map &&map)
{
    const qsizetype bytes = bmp.byteCount();
    const ScratchBuffer copy(size_t(bytes) + 4);
    std::copy_n(bmp.bits(), bytes, copy.get());
    std::fill_n(copy.get() + bytes, 4, uint8_t(0));
    const Source src{copy.get(), bmp.width(), bmp.height(), bmp.stride()};
    bool gather = false;
#if defined(__x86_64__)
    gather = vectorKernels() && bytes + 4 < (qsizetype(1) << 31);  // 32-bit offsets reach every byte
#endif
    parallelBands(bmp.height(), resolveThreads(threads), [&](int y0, int y1) {
        RowMap m(bmp.width());
        std::vector<double> sx(size_t(bmp.width())), sy(size_t(bmp.width()));
        for (int y = y0; y < y1; ++y) {
            map(y, m, sx.data(), sy.data(), gather);
            fixFarPoints(m, bmp.width(), bmp.height(), sx.data(), sy.data());
            int done = 0;
#if defined(__x86_64__)
            if (gather)
                done = mixRowGather(src, m, bmp.row(y));
#endif
            mixRow(src, m, done, bmp.row(y));
        }
    });
}

// sin and cos of r / a every `step` pixels of radius, step a power of two small enough that
// the rest of a radius is at most 1/16 radian.
struct TurnTable {
    TurnTable(double maxRadius, int a)
    {
        while (step > std::abs(double(a)) / 16)
            step /= 2;
        const size_t n = size_t(maxRadius / step) + 2;
        sinT.resize(n);
        cosT.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const double t = (double(i) * step) / a;
            sinT[i] = std::sin(t);
            cosT[i] = std::cos(t);
        }
    }
    double step = 1;
    std::vector<double> sinT, cosT;
};
}  // namespace

void Effect_FishEye(Bitmap24 &bmp, int a, int threads)
{
    if (a <= 0 || bmp.isEmpty())
        return;
    const int w = bmp.width(), h = bmp.height();
    const double radius = double(a) * w;
    remap(bmp, threads, [&](int y, RowMap &m, double *sx, double *sy, bool vector) {
        int done = 0;
#if defined(__x86_64__)
        if (vector)
            done = fishEyeRowVec(m, y, w, h, radius, sx, sy);
#endif
        fishEyeRow(m, y, w, h, radius, sx, sy, done);
    });
}

void Effect_Twist(Bitmap24 &bmp, int a, int threads)
{
    if (a == 0 || bmp.isEmpty())
        return;
    const int w = bmp.width(), h = bmp.height(), cx = (w - 1) / 2, cy = (h - 1) / 2;
    const double farX = std::max(cx, w - 1 - cx), farY = std::max(cy, h - 1 - cy);
    const TurnTable table(std::sqrt(farX * farX + farY * farY), a);
    remap(bmp, threads, [&](int y, RowMap &m, double *sx, double *sy, bool vector) {
        int done = 0;
#if defined(__x86_64__)
        if (vector)
            done = twistRowVec(m, y, w, h, table.sinT.data(), table.cosT.data(), table.step, a, sx, sy);
#endif
        twistRow(m, y, w, h, table.sinT.data(), table.cosT.data(), table.step, a, sx, sy, done);
    });
}

}  // namespace tessaly
