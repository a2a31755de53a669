/*
 * Checks how effects are named and how a slider strength becomes the call actually made.
 * findEffect accepts a place number, a script name or a list text and returns nothing for anything
 * else. applyEffect must match a direct call of the matching Effect_ function with the mapped
 * value, or a repeat of it. Each case runs both paths on copies of one noisy picture and compares
 * them.
 */
#include "Fixtures.h"
#include "designer/effects/EffectKind.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tessaly;

TEST(EffectKind, FoundByPlaceScriptNameOrListText)
{
    // Numbers give the place in the list, so 21 and -1 fall outside it.
    EXPECT_EQ(findEffect("0"), EffectKind::GaussianBlur);
    EXPECT_EQ(findEffect("20"), EffectKind::Invert);
    EXPECT_EQ(findEffect("fisheye"), EffectKind::FishEye);
    EXPECT_EQ(findEffect(QString::fromUtf8("rozjaśnianie")), EffectKind::Lightness);
    EXPECT_EQ(findEffect("Split Light"), EffectKind::Splitlight);
    // Empty text, a name that is not in the list and a function name all find nothing.
    for (const char *bad : {"21", "-1", "", "blur", "Effect_Invert"})
        EXPECT_FALSE(findEffect(bad)) << bad;
    EXPECT_EQ(effectBuiltInText(EffectKind::Emboss), QString::fromUtf8("Rzeźba"));
}

// The slider value becomes the operation's value, or its number of runs, as the list says.
TEST(EffectKind, StrengthBecomesTheValuePassed)
{
    struct Case {
        EffectKind kind;
        int p;
        std::function<void(Bitmap24 &)> same;
    };
    // For GaussianBlur and AntiAlias a slider value of 9 runs the effect once and 10 runs it
    // twice, while Emboss runs once per unit, so 0 does nothing. Other effects scale the value: 7
    // becomes 21 for noise and contrast, 14 for lightness and darkness, and FishEye goes from 1 at
    // 0 to 11 at 100.
    const Case cases[] = {
        {EffectKind::GaussianBlur, 9, [](Bitmap24 &b) { Effect_SplitBlur(b, 3); }},
        {EffectKind::GaussianBlur, 10, [](Bitmap24 &b) { Effect_SplitBlur(b, 3), Effect_SplitBlur(b, 3); }},
        {EffectKind::SplitBlur, 29, [](Bitmap24 &b) { Effect_SplitBlur(b, 2); }},
        {EffectKind::AntiAlias, 9, [](Bitmap24 &b) { Effect_AntiAlias(b); }},
        {EffectKind::AntiAlias, 10, [](Bitmap24 &b) { Effect_AntiAlias(b), Effect_AntiAlias(b); }},
        {EffectKind::Emboss, 3, [](Bitmap24 &b) { Effect_Emboss(b), Effect_Emboss(b), Effect_Emboss(b); }},
        {EffectKind::Emboss, 0, [](Bitmap24 &) {}},
        {EffectKind::AddColorNoise, 7, [](Bitmap24 &b) { Effect_AddColorNoise(b, 21); }},
        {EffectKind::AddMonoNoise, 7, [](Bitmap24 &b) { Effect_AddMonoNoise(b, 21); }},
        {EffectKind::Contrast, 7, [](Bitmap24 &b) { Effect_Contrast(b, 21); }},
        {EffectKind::FishEye, 0, [](Bitmap24 &b) { Effect_FishEye(b, 1); }},
        {EffectKind::FishEye, 100, [](Bitmap24 &b) { Effect_FishEye(b, 11); }},
        {EffectKind::Lightness, 7, [](Bitmap24 &b) { Effect_Lightness(b, 14); }},
        {EffectKind::Darkness, 7, [](Bitmap24 &b) { Effect_Darkness(b, 14); }},
        {EffectKind::Saturation, 33, [](Bitmap24 &b) { Effect_Saturation(b, 171); }},  // 255 - 8415 / 100
        {EffectKind::Twist, 100, [](Bitmap24 &b) { Effect_Twist(b, 1); }},
        {EffectKind::Twist, 0, [](Bitmap24 &b) { Effect_Twist(b, 201); }},
        {EffectKind::Splitlight, 59, [](Bitmap24 &b) { Effect_Splitlight(b, 2); }},
        {EffectKind::Tile, 39, [](Bitmap24 &b) { Effect_Tile(b, 3); }},
        {EffectKind::SpotLight, 7, [](Bitmap24 &b) { Effect_SpotLight(b, 7, 7, 7, 21, 21); }},
        {EffectKind::Trace, 29, [](Bitmap24 &b) { Effect_Trace(b, 2); }},
        {EffectKind::Solorize, 33, [](Bitmap24 &b) { Effect_Solorize(b, 171); }},
        {EffectKind::Posterize, 33, [](Bitmap24 &b) { Effect_Posterize(b, 85); }},  // 8415 / 100 + 1
        {EffectKind::Posterize, 150, [](Bitmap24 &b) { Effect_Posterize(b, 256); }},  // slider range
    };
    const Bitmap24 start = fx_test::noisy(40, 30);
    for (const Case &c : cases) {
        SCOPED_TRACE(effectScriptName(c.kind).toStdString() + " p=" + std::to_string(c.p));
        // Both copies start from the same picture, so any difference can only come from the
        // mapping.
        Bitmap24 viaSlider = start, direct = start;
        applyEffect(viaSlider, c.kind, c.p);
        c.same(direct);
        EXPECT_TRUE(viaSlider == direct);
    }
}
