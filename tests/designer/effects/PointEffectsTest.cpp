/*
 * Checks the per-pixel colour effects against worked values and formulas. A four-pixel row of
 * fixed colours goes through each effect and is compared byte for byte. The ends of each strength
 * slider are checked through applyEffect for no-ops and limits, and the noise effects for their
 * range and for repeating with their seed. Wide noisy pictures, whose rows mix vector blocks with
 * trailing plain pixels, are checked so that every column follows one formula. Pixels are blue,
 * green, red triples throughout.
 */
#include "Fixtures.h"
#include "designer/effects/EffectKind.h"
#include "designer/effects/Effects.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace tessaly;
using fx_test::at;
using fx_test::Px;
using fx_test::rowOf;

namespace {
// Black, white, a pixel with three distinct channels, and a near-grey pixel whose channels sit on
// either side of 128, so that rounding and threshold choices show in the results.
const auto kFixture = {Px{0, 0, 0}, Px{255, 255, 255}, Px{200, 100, 50}, Px{128, 127, 129}};

// One effect, named for the trace and run on the fixture row, with the four pixels it must give in
// order.
struct PointCase {
    const char *name;
    std::function<void(Bitmap24 &)> op;
    std::array<Px, 4> expected;
};
}  // namespace

TEST(PointEffects, ChannelArithmetic)
{
    // Lighten moves each channel towards 255 by p/255 of the gap and darken moves it towards 0,
    // both cut towards zero: at p = 200, a channel of 200 becomes 200 + 200·55/255 = 243 when
    // lightened and 200 − 200·200/255 = 44 when darkened.
    const PointCase cases[] = {
        {"negative", [](Bitmap24 &b) { Effect_Invert(b); }, {{{255, 255, 255}, {0, 0, 0}, {55, 155, 205}, {127, 128, 126}}}},
        // 0.30 R + 0.59 G + 0.11 B: 96 exactly, and 127.71 rounds to 128.
        {"grey", [](Bitmap24 &b) { Effect_GrayScale(b); }, {{{0, 0, 0}, {255, 255, 255}, {96, 96, 96}, {128, 128, 128}}}},
        {"lighten 200", [](Bitmap24 &b) { Effect_Lightness(b, 200); },
         {{{200, 200, 200}, {255, 255, 255}, {243, 221, 210}, {227, 227, 227}}}},
        {"darken 200", [](Bitmap24 &b) { Effect_Darkness(b, 200); }, {{{0, 0, 0}, {55, 55, 55}, {44, 22, 11}, {28, 28, 28}}}},
        // Mean 116; a negative difference is cut towards zero: -1600 / 255 = -6.
        {"saturation 100", [](Bitmap24 &b) { Effect_Saturation(b, 100); },
         {{{0, 0, 0}, {255, 255, 255}, {148, 110, 91}, {128, 128, 128}}}},
        {"saturation 400", [](Bitmap24 &b) { Effect_Saturation(b, 400); },
         {{{0, 0, 0}, {255, 255, 255}, {247, 91, 13}, {128, 127, 129}}}},
        {"contrast 300", [](Bitmap24 &b) { Effect_Contrast(b, 300); },
         {{{0, 0, 0}, {255, 255, 255}, {255, 69, 0}, {129, 127, 131}}}},
        {"contrast 150", [](Bitmap24 &b) { Effect_Contrast(b, 150); },
         {{{0, 0, 0}, {255, 255, 255}, {242, 85, 5}, {128, 127, 130}}}},
        {"solarize 100", [](Bitmap24 &b) { Effect_Solorize(b, 100); },
         {{{0, 0, 0}, {0, 0, 0}, {55, 155, 205}, {127, 128, 126}}}},
        // 128 / 52 and 129 / 52 round down to 2; 200 / 52 up to 4.
        {"posterize 52", [](Bitmap24 &b) { Effect_Posterize(b, 52); },
         {{{0, 0, 0}, {255, 255, 255}, {208, 104, 52}, {104, 104, 104}}}},
        {"sine curve once", [](Bitmap24 &b) { Effect_Splitlight(b, 1); },
         {{{0, 0, 0}, {255, 255, 255}, {241, 147, 77}, {181, 180, 182}}}},
        {"sine curve 5 times", [](Bitmap24 &b) { Effect_Splitlight(b, 5); },
         {{{0, 0, 0}, {255, 255, 255}, {255, 255, 248}, {255, 255, 255}}}},
    };
    // Each case starts from a fresh copy of the fixture row, so no effect sees another's output.
    for (const PointCase &c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap24 b = rowOf(kFixture);
        c.op(b);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(at(b, x, 0), c.expected[size_t(x)]) << "pixel " << x;
    }
}

TEST(PointEffects, SineCurveSendsTheExactHalfToEven)
{
    Bitmap24 b = rowOf({{85, 84, 86}});  // 255 sin(30 degrees) = 127.5
    Effect_Splitlight(b, 1);
    // 127.5 lies halfway between 127 and 128, and the even one, 128, is expected, so plain
    // truncation would fail this check.
    EXPECT_EQ(at(b, 0, 0)[0], 128);
}

TEST(PointEffects, StrengthEndsOfTheSlider)
{
    // The pixels sit near the thresholds: channel sums of 0, 2 and 3, values just either side of
    // 128, and a strongly mixed pixel.
    const Bitmap24 start = rowOf({{0, 0, 0}, {0, 1, 1}, {1, 1, 1}, {127, 128, 129}, {128, 128, 128}, {200, 10, 255}});
    struct Case {
        EffectKind kind;
        int p;
        std::vector<Px> expected;  // empty: unchanged
    };
    // Through applyEffect, Saturation at 100 turns each pixel into its integer channel mean, for
    // example (200+10+255)/3 = 155, while at 0 it changes nothing.
    const Case cases[] = {
        {EffectKind::Solorize, 0, {}},  // threshold 255: no mean is above it
        // threshold 0: a channel sum of 3 or more has mean above 0; a sum of 2 has mean 0
        {EffectKind::Solorize, 100, {{0, 0, 0}, {0, 1, 1}, {254, 254, 254}, {128, 127, 126}, {127, 127, 127}, {55, 245, 0}}},
        {EffectKind::Saturation, 0, {}},
        {EffectKind::Saturation, 100, {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {128, 128, 128}, {128, 128, 128}, {155, 155, 155}}},
        // step 256: below 128 to 0, 128 is a half and goes to the even 0, above to 255
        {EffectKind::Posterize, 100, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 255}, {0, 0, 0}, {255, 0, 255}}},
        {EffectKind::Posterize, 0, {}},
        {EffectKind::Lightness, 0, {}},
        {EffectKind::Darkness, 0, {}},
        {EffectKind::Contrast, 0, {}},
        {EffectKind::Splitlight, 19, {}},  // 19 / 20 = 0 passes
        {EffectKind::AddColorNoise, 0, {}},
        {EffectKind::AddMonoNoise, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(effectScriptName(c.kind).toStdString() + " p=" + std::to_string(c.p));
        Bitmap24 b = start;
        applyEffect(b, c.kind, c.p);
        // An empty expectation means the whole row must equal the start byte for byte.
        if (c.expected.empty()) {
            EXPECT_EQ(b, start);
            continue;
        }
        for (int x = 0; x < b.width(); ++x)
            EXPECT_EQ(at(b, x, 0), c.expected[size_t(x)]) << "pixel " << x;
    }
}

TEST(PointEffects, NoiseStaysInRangeAndRepeatsWithItsSeed)
{
    // Every byte starts at 128, so each byte's difference from 128 is exactly the noise added to
    // it.
    Bitmap24 grey(200, 100);
    std::fill(grey.bits(), grey.bits() + grey.byteCount(), uint8_t(128));
    for (bool mono : {false, true}) {
        SCOPED_TRACE(mono ? "mono" : "colour");
        auto noise = [&](uint64_t seed) {
            Bitmap24 b = grey;
            mono ? Effect_AddMonoNoise(b, 9, seed) : Effect_AddColorNoise(b, 9, seed);
            return b;
        };
        const Bitmap24 b = noise(kDefaultNoiseSeed);
        std::set<int> offsets;
        bool channelsDiffer = false;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) {
                const Px p = at(b, x, y);
                for (int v : p)
                    offsets.insert(v - 128);
                // Colour noise must leave some pixel with unequal channels, while mono noise must
                // leave all three channels of every pixel equal.
                channelsDiffer |= p[0] != p[1] || p[1] != p[2];
            }
        // r - a / 2 with r in 0..8: offsets -4..4, each of them drawn.
        EXPECT_EQ(offsets, (std::set<int>{-4, -3, -2, -1, 0, 1, 2, 3, 4}));
        EXPECT_EQ(channelsDiffer, !mono);
        // The same seed must repeat the picture exactly, and another seed must give a different
        // one.
        EXPECT_EQ(noise(kDefaultNoiseSeed), b);
        EXPECT_NE(noise(42), b);
    }
    // Offsets past the channel range are cut.
    Bitmap24 ends = rowOf({{0, 255, 0}, {255, 0, 255}});
    // With range 300 on channels already at 0 and 255, offsets can go past the channel range; only
    // the 0..255 bounds are checked.
    Effect_AddColorNoise(ends, 300);
    for (int x = 0; x < 2; ++x)
        for (int v : at(ends, x, 0))
            EXPECT_TRUE(v >= 0 && v <= 255);
}

// Wide rows go through the vector kernels in blocks and their last pixels through the plain
// code: every column must follow the same formula.
TEST(PointEffects, EveryColumnFollowsTheFormulaOnWideRows)
{
    using Formula = std::function<Px(Px)>;  // blue, green, red in and out
    // The integer channel mean, cut towards zero, which both solarize and saturation compare
    // against.
    auto mean = [](Px p) { return (p[0] + p[1] + p[2]) / 3; };
    auto perChannel = [](std::function<int(int)> f) {
        return [f](Px p) { return Px{f(p[0]), f(p[1]), f(p[2])}; };
    };
    // Each channel moves towards the mean by k/255 of its distance, cut towards zero and then
    // clamped. At k = 0 this gives the mean; at k = 255 it gives the pixel itself, since 255·d/255
    // = d.
    auto saturation = [mean](int k) {
        return [mean, k](Px p) {
            const int m = mean(p);
            Px out;
            for (int c = 0; c < 3; ++c)
                out[size_t(c)] = std::clamp(m + k * (p[size_t(c)] - m) / 255, 0, 255);
            return out;
        };
    };
    struct Case {
        const char *name;
        std::function<void(Bitmap24 &)> op;
        Formula expected;
    };
    const Case cases[] = {
        {"grey", [](Bitmap24 &b) { Effect_GrayScale(b); },
         [](Px p) {
             // Weights 11, 59 and 30 on blue, green and red; the +50 before dividing by 100 rounds
             // to the nearest value.
             const int g = (11 * p[0] + 59 * p[1] + 30 * p[2] + 50) / 100;
             return Px{g, g, g};
         }},
        {"solarize 100", [](Bitmap24 &b) { Effect_Solorize(b, 100); },
         [mean](Px p) { return mean(p) > 100 ? Px{255 - p[0], 255 - p[1], 255 - p[2]} : p; }},
        {"saturation 0", [](Bitmap24 &b) { Effect_Saturation(b, 0); }, saturation(0)},
        {"saturation 171", [](Bitmap24 &b) { Effect_Saturation(b, 171); }, saturation(171)},
        {"saturation 255", [](Bitmap24 &b) { Effect_Saturation(b, 255); }, saturation(255)},
        {"lighten 200", [](Bitmap24 &b) { Effect_Lightness(b, 200); },
         perChannel([](int v) { return v + 200 * (255 - v) / 255; })},
        {"darken 37", [](Bitmap24 &b) { Effect_Darkness(b, 37); }, perChannel([](int v) { return v - 37 * v / 255; })},
        {"contrast 300", [](Bitmap24 &b) { Effect_Contrast(b, 300); }, perChannel([](int v) {
             // The channel is pushed away from 127 by p/255 of its distance, so a channel of 127
             // never moves.
             const int d = 300 * std::abs(127 - v) / 255;
             return std::clamp(v > 127 ? v + d : v - d, 0, 255);
         })},
    };
    // Each row has two 64-pixel blocks for the vector path and 29 pixels left over for the plain
    // code.
    const Bitmap24 start = fx_test::noisy(157, 4, 3);  // 157 = 2 x 64 + 29
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap24 b = start;
        c.op(b);
        // Every mismatch is counted, but only the first three positions are reported, which keeps
        // a wholesale failure readable.
        int wrong = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if (at(b, x, y) != c.expected(at(start, x, y)) && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y;
        EXPECT_EQ(wrong, 0);
    }
}

// A pixel's noise depends on the seed, its row and its column only: the left part of a wide
// picture (vector blocks) gets the same noise as a narrow picture (plain code), on any number
// of threads.
TEST(PointEffects, NoiseOfAPixelDependsOnlyOnSeedRowAndColumn)
{
    const Bitmap24 wide = fx_test::noisy(200, 40, 5);
    for (bool mono : {false, true}) {
        SCOPED_TRACE(mono ? "mono" : "colour");
        // Widths below one vector block send every pixel of the narrow picture through the plain
        // code.
        const int narrowWidth = mono ? 63 : 21;  // less than one vector block
        Bitmap24 narrow(narrowWidth, wide.height());
        for (int y = 0; y < wide.height(); ++y)
            std::copy_n(wide.row(y), narrow.stride(), narrow.row(y));
        // The ranges run from 1, which adds nothing, to 5000, far past the channel range.
        for (int range : {1, 2, 300, 2047, 5000}) {
            SCOPED_TRACE(range);
            Bitmap24 w = wide, n = narrow;
            // The wide picture runs on two threads and the narrow one on one, both with seed 77.
            // Equal left parts show that the noise depends on neither width, path nor thread
            // count.
            mono ? Effect_AddMonoNoise(w, range, 77, 2) : Effect_AddColorNoise(w, range, 77, 2);
            mono ? Effect_AddMonoNoise(n, range, 77, 1) : Effect_AddColorNoise(n, range, 77, 1);
            bool same = true;
            for (int y = 0; y < n.height(); ++y)
                same &= std::equal(n.row(y), n.row(y) + n.stride(), w.row(y));
            EXPECT_TRUE(same);
            if (range == 1) {
                EXPECT_EQ(w, wide);  // r - 1/2 with r = 0 adds nothing
            }
        }
    }
}
