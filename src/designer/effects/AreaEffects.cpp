// Effects that work on cells, tiles, outlines and regions of the picture.
#include "designer/effects/Effects.h"
#include "designer/effects/Kernels.h"
#include "designer/effects/Parallel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace tessaly {
using namespace effects_detail;

void Effect_Mosaic(Bitmap24 &bmp, int a, int threads)
{
    if (a <= 1 || bmp.isEmpty())
        return;
    const int w = bmp.width();
    const int cell = std::min(a, std::max(w, bmp.height()));  // larger cells cover the same
    // A cell's top-left pixel keeps its colour, so rows may be filled in any order.
    parallelBands(bmp.height(), resolveThreads(threads), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const uint8_t *top = bmp.row(y - y % cell);
            uint8_t *out = bmp.row(y);
            for (int x0 = 0; x0 < w; x0 += cell) {
                const uint8_t b = top[3 * x0], g = top[3 * x0 + 1], r = top[3 * x0 + 2];
                for (int x = x0, end = std::min(x0 + cell, w); x < end; ++x) {
                    out[3 * x] = b;
                    out[3 * x + 1] = g;
                    out[3 * x + 2] = r;
                }
            }
        }
    });
}

namespace {
// Bilinear shrink: each target pixel samples the source at the point its centre maps to,
// in 1/256ths of a pixel, from the four nearest pixels.
Bitmap24 shrinkBilinear(const Bitmap24 &src, int tw, int th, int threads)
{
    Bitmap24 out(tw, th);
    const int w = src.width(), h = src.height();
    auto position = [](int i, int from, int to) {
        const int64_t p = (int64_t(2 * i + 1) * from * 256) / (2 * int64_t(to)) - 128;
        return std::clamp<int64_t>(p, 0, int64_t(from - 1) * 256);
    };
    std::vector<int> x0(static_cast<size_t>(tw)), x1(static_cast<size_t>(tw)), fx(static_cast<size_t>(tw));
    for (int i = 0; i < tw; ++i) {
        const int64_t p = position(i, w, tw);
        x0[size_t(i)] = int(p >> 8);
        x1[size_t(i)] = std::min(x0[size_t(i)] + 1, w - 1);
        fx[size_t(i)] = int(p & 255);
    }
    parallelBands(th, threads, [&](int j0, int j1) {
        for (int j = j0; j < j1; ++j) {
            const int64_t p = position(j, h, th);
            const int fy = int(p & 255);
            const uint8_t *r0 = src.row(int(p >> 8));
            const uint8_t *r1 = src.row(std::min(int(p >> 8) + 1, h - 1));
            uint8_t *o = out.row(j);
            for (int i = 0; i < tw; ++i) {
                const int a0 = 3 * x0[size_t(i)], a1 = 3 * x1[size_t(i)], f = fx[size_t(i)];
                for (int c = 0; c < 3; ++c) {
                    const int top = r0[a0 + c] * (256 - f) + r0[a1 + c] * f;
                    const int bottom = r1[a0 + c] * (256 - f) + r1[a1 + c] * f;
                    o[3 * i + c] = uint8_t((top * (256 - fy) + bottom * fy + 32768) >> 16);
                }
            }
        }
    });
    return out;
}
}  // namespace

void Effect_Tile(Bitmap24 &bmp, int a, int threads)
{
    if (a <= 0 || bmp.width() / a < 5 || bmp.height() / a < 5)
        return;
    const int n = resolveThreads(threads);
    const int tw = bmp.width() / a, th = bmp.height() / a;
    const Bitmap24 tile = shrinkBilinear(bmp, tw, th, n);
    // Rows and columns past a tiles keep what they had.
    parallelBands(a * th, n, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            uint8_t *out = bmp.row(y);
            for (int i = 0; i < a; ++i)
                std::memcpy(out + i * tile.stride(), tile.row(y % th), size_t(tile.stride()));
        }
    });
}

void Effect_Trace(Bitmap24 &bmp, int a, int threads)
{
    const int w = bmp.width(), h = bmp.height();
    if (a <= 0 || bmp.isEmpty())
        return;
    const int n = resolveThreads(threads);
    // Lines grow by a pixel a pass, so beyond w + h passes nothing can change.
    const int passes = int(std::min<int64_t>(a, int64_t(w) + h + 2));
    std::vector<uint8_t> q(size_t(w) * size_t(h));
    for (int pass = 1; pass <= passes; ++pass) {
        parallelBands(h, n, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const uint8_t *p = bmp.row(y);
                uint8_t *o = q.data() + size_t(y) * size_t(w);
                for (int x = 0; x < w; ++x, p += 3)
                    o[x] = uint8_t((p[2] & 0xE0) | ((p[1] & 0xE0) >> 3) | (p[0] >> 6));
            }
        });
        const bool backward = pass >= 2;
        parallelBands(h, n, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const uint8_t *row = q.data() + size_t(y) * size_t(w);
                const uint8_t *below = y + 1 < h ? row + w : nullptr;
                const uint8_t *above = y > 0 ? row - w : nullptr;
                uint8_t *out = bmp.row(y);
                for (int x = 0; x < w; ++x) {
                    const uint8_t v = row[x];
                    bool edge = (x + 1 < w && row[x + 1] != v) || (below && below[x] != v);
                    if (backward && !edge)
                        edge = (x > 0 && row[x - 1] != v) || (above && above[x] != v);
                    if (edge)
                        out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = 0;
                }
            }
        });
    }
}

namespace {
// The pixels of one row whose centres lie strictly inside the ellipse inscribed in the box:
// the columns [first, last], empty when first > last. Exact in whole numbers: with
// X = 2x + 1 - (left + right) and Y likewise, inside means X^2 H^2 + Y^2 W^2 < W^2 H^2.
struct Span {
    int64_t first = 1, last = 0;
};

class Ellipse {
public:
    Ellipse(int64_t left, int64_t top, int64_t right, int64_t bottom)
        : l_(left), t_(top), r_(right), b_(bottom), w_(right - left), h_(bottom - top)
    {
    }
    Span row(int64_t y) const
    {
        if (w_ <= 0 || h_ <= 0)
            return {};
        // |X| is smallest at the middle column.
        const int64_t mid = floorDiv(l_ + r_ - 1, 2);
        if (!inside(mid, y))
            return {};
        int64_t lo = l_ - 1, hi = mid;  // inside(hi), !inside(lo)
        while (hi - lo > 1) {
            const int64_t m = lo + (hi - lo) / 2;
            (inside(m, y) ? hi : lo) = m;
        }
        Span s;
        s.first = hi;
        lo = mid, hi = r_ + 1;  // inside(lo), !inside(hi)
        while (hi - lo > 1) {
            const int64_t m = lo + (hi - lo) / 2;
            (inside(m, y) ? lo : hi) = m;
        }
        s.last = lo;
        return s;
    }

private:
    static int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
    bool inside(int64_t x, int64_t y) const
    {
        using Wide = __int128;
        const Wide X = 2 * x + 1 - (l_ + r_), Y = 2 * y + 1 - (t_ + b_);
        const Wide W = w_, H = h_;
        return X * X * H * H + Y * Y * W * W < W * W * H * H;
    }
    int64_t l_, t_, r_, b_, w_, h_;
};
}  // namespace

void Effect_SpotLight(Bitmap24 &bmp, int a, int left, int top, int right, int bottom, int threads)
{
    if (bmp.isEmpty())
        return;
    std::array<uint8_t, 256> dark{};
    for (int v = 0; v < 256; ++v)
        dark[size_t(v)] = clampByte(v - int64_t(a) * v / 255);
    // Far beyond any picture the box only needs to stay far beyond it; the limit keeps the
    // exact test inside 128 bits.
    static constexpr int kFar = 1 << 24;
    const auto far = [](int v) -> int64_t { return int64_t(std::clamp(v, -kFar, kFar)); };
    const Ellipse ellipse(far(left), far(top), far(right), far(bottom));
    const int w = bmp.width();
    parallelBands(bmp.height(), resolveThreads(threads), [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            // Lit: inside, and so are the four neighbours (otherwise the pixel is outline).
            const Span here = ellipse.row(y), up = ellipse.row(y - 1), down = ellipse.row(y + 1);
            const int64_t first = std::max({here.first + 1, up.first, down.first, int64_t(0)});
            const int64_t last = std::min({here.last - 1, up.last, down.last, int64_t(w) - 1});
            uint8_t *p = bmp.row(y);
            for (int x = 0; x < w; ++x, p += 3) {
                if (x >= first && x <= last) {
                    p[0] = dark[p[0]];
                    p[1] = dark[p[1]];
                    p[2] = dark[p[2]];
                } else {
                    p[0] = p[1] = p[2] = 0;
                }
            }
        }
    });
}

}  // namespace tessaly
