// Blur, smoothing and relief against plain pixel-by-pixel versions of their rules.
#include "Fixtures.h"
#include "designer/effects/Effects.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace tessaly;
using fx_test::at;
using fx_test::noisy;
using fx_test::Px;
using fx_test::set;

namespace {
// In place, rows from the top, pixels from the left, every read from the picture as it is.
void plainSplitBlur(Bitmap24 &b, int d)
{
    const int w = b.width(), h = b.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int xl = x - d < 0 ? x : x - d, yu = y - d < 0 ? y : y - d;
            // Edge rules; a picture smaller than the distance falls back to its last pixel.
            const int xr = std::min(x + d >= w ? w - x : x + d, w - 1);
            const int yd = std::min(y + d >= h ? h - y : y + d, h - 1);
            Px v;
            for (int c = 0; c < 3; ++c)
                v[size_t(c)] = (at(b, xl, yu)[size_t(c)] + at(b, xl, yd)[size_t(c)] + at(b, xr, yu)[size_t(c)] +
                                at(b, xr, yd)[size_t(c)]) / 4;
            set(b, x, y, v);
        }
}

void plainSmoothing(Bitmap24 &b)
{
    for (int y = 1; y < b.height() - 1; ++y)
        for (int x = 1; x < b.width() - 1; ++x) {
            Px v;
            for (size_t c = 0; c < 3; ++c)
                v[c] = (at(b, x, y - 1)[c] + at(b, x, y + 1)[c] + at(b, x - 1, y)[c] + at(b, x + 1, y)[c]) / 4;
            set(b, x, y, v);
        }
}

void plainRelief(Bitmap24 &b)
{
    for (int y = 0; y < b.height() - 1; ++y)
        for (int x = 0; x <= b.width() - 4; ++x) {
            Px v;
            for (size_t c = 0; c < 3; ++c)
                v[c] = ((255 - at(b, x + 3, y + 1)[c]) + at(b, x, y)[c]) / 2;
            set(b, x, y, v);
        }
}
}  // namespace

TEST(SplitBlur, FollowsTheInPlaceRuleAtEveryDistance)
{
    struct Size {
        int w, h;
    };
    for (Size s : {Size{37, 29}, Size{300, 40}, Size{5, 90}, Size{1, 1}, Size{2, 3}, Size{7, 7}}) {
        for (int d : {1, 2, 3, 6, 10}) {
            SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " d=" + std::to_string(d));
            const Bitmap24 start = noisy(s.w, s.h, uint32_t(d));
            Bitmap24 expected = start;
            plainSplitBlur(expected, d);
            Bitmap24 b = start;
            Effect_SplitBlur(b, d);
            EXPECT_EQ(b, expected);
        }
    }
    Bitmap24 b = noisy(20, 20);
    const Bitmap24 start = b;
    Effect_SplitBlur(b, 0);
    EXPECT_EQ(b, start);
}

TEST(SplitBlur, RowsAboveAreReadWithTheirNewValues)
{
    // One column of 4: row 2 reads rows 1 (already blurred) and 3, with d = 1 and x - 1 -> x.
    Bitmap24 b(1, 4);
    for (int y = 0; y < 4; ++y)
        set(b, 0, y, {y * 40, 0, 0});  // 0, 40, 80, 120
    Effect_SplitBlur(b, 1);
    // Row 0 reads itself and row 1: (0+40)/2 = 20; row 1: rows 0 (new 20) and 2: 50;
    // row 2: rows 1 (new 50) and 3: 85; row 3: row 2 (new 85) and, past the bottom,
    // row 4 - 3 = 1 (new 50): 67.
    EXPECT_EQ(at(b, 0, 0)[0], 20);
    EXPECT_EQ(at(b, 0, 1)[0], 50);
    EXPECT_EQ(at(b, 0, 2)[0], 85);
    EXPECT_EQ(at(b, 0, 3)[0], 67);
}

TEST(Smoothing, AveragesFourNeighboursInPlace)
{
    Bitmap24 small(3, 3);
    set(small, 1, 0, {10, 0, 0});
    set(small, 0, 1, {20, 0, 0});
    set(small, 2, 1, {31, 0, 0});
    set(small, 1, 2, {40, 0, 0});
    set(small, 1, 1, {255, 255, 255});
    Effect_AntiAlias(small);
    EXPECT_EQ(at(small, 1, 1), (Px{25, 0, 0}));  // 101 / 4; the centre's own value plays no part
    EXPECT_EQ(at(small, 1, 0), (Px{10, 0, 0}));  // the border stays

    for (auto [w, h] : {std::pair{300, 50}, std::pair{70, 17}, std::pair{1000, 20}, std::pair{2, 9}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Bitmap24 start = noisy(w, h);
        Bitmap24 expected = start;
        for (int runs = 1; runs <= 3; ++runs) {
            plainSmoothing(expected);
            for (int threads : {1, 2, 3}) {
                Bitmap24 b = start;
                Effect_AntiAliasRuns(b, runs, threads);
                EXPECT_EQ(b, expected) << runs << " runs, " << threads << " threads";
            }
        }
    }
}

TEST(Relief, MixesEachPixelWithTheNegativeBelowRight)
{
    Bitmap24 b(5, 2);
    set(b, 0, 0, {100, 0, 255});
    set(b, 3, 1, {50, 255, 0});
    set(b, 2, 0, {9, 9, 9});
    Effect_Emboss(b);
    EXPECT_EQ(at(b, 0, 0), (Px{152, 0, 255}));  // ((255 - 50) + 100) / 2 = 152 (cut)
    EXPECT_EQ(at(b, 1, 0), (Px{127, 127, 127}));
    EXPECT_EQ(at(b, 2, 0), (Px{9, 9, 9}));  // x past width - 4 stays
    EXPECT_EQ(at(b, 0, 1), (Px{0, 0, 0}));  // the last row stays

    // Many passes on thin bands: the bands' private copies must reach far enough below them.
    struct Case {
        int w, h, runs;
    };
    for (Case c : {Case{301, 77, 5}, Case{40, 70, 75}, Case{4, 40, 3}, Case{3, 40, 3}, Case{50, 1, 3}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " runs " + std::to_string(c.runs));
        const Bitmap24 start = noisy(c.w, c.h);
        Bitmap24 expected = start;
        for (int i = 0; i < c.runs; ++i)
            plainRelief(expected);
        for (int threads : {1, 2, 3, 7}) {
            Bitmap24 r = start;
            Effect_EmbossRuns(r, c.runs, threads);
            EXPECT_EQ(r, expected) << threads << " threads";
        }
    }
}
