#include "Fixtures.h"
#include "designer/effects/EffectKind.h"
#include "designer/effects/Effects.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace tessaly;
using fx_test::at;
using fx_test::Px;
using fx_test::rowOf;

namespace {
const auto kFixture = {Px{0, 0, 0}, Px{255, 255, 255}, Px{200, 100, 50}, Px{128, 127, 129}};

struct PointCase {
    const char *name;
    std::function<void(Bitmap24 &)> op;
    std::array<Px, 4> expected;
};
}  // namespace

TEST(PointEffects, ChannelArithmetic)
{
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
    EXPECT_EQ(at(b, 0, 0)[0], 128);
}

TEST(PointEffects, StrengthEndsOfTheSlider)
{
    const Bitmap24 start = rowOf({{0, 0, 0}, {0, 1, 1}, {1, 1, 1}, {127, 128, 129}, {128, 128, 128}, {200, 10, 255}});
    struct Case {
        EffectKind kind;
        int p;
        std::vector<Px> expected;  // empty: unchanged
    };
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
                channelsDiffer |= p[0] != p[1] || p[1] != p[2];
            }
        // r - a / 2 with r in 0..8: offsets -4..4, each of them drawn.
        EXPECT_EQ(offsets, (std::set<int>{-4, -3, -2, -1, 0, 1, 2, 3, 4}));
        EXPECT_EQ(channelsDiffer, !mono);
        EXPECT_EQ(noise(kDefaultNoiseSeed), b);
        EXPECT_NE(noise(42), b);
    }
    // Offsets past the channel range are cut.
    Bitmap24 ends = rowOf({{0, 255, 0}, {255, 0, 255}});
    Effect_AddColorNoise(ends, 300);
    for (int x = 0; x < 2; ++x)
        for (int v : at(ends, x, 0))
            EXPECT_TRUE(v >= 0 && v <= 255);
}
