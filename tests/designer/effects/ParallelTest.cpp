// The threaded effects must give exactly the bytes of the single-threaded pass, and the vector
// kernels exactly the bytes of the plain code.
#include "Fixtures.h"
#include "designer/effects/EffectKind.h"
#include "designer/effects/PixelBlocks.h"

#include <gtest/gtest.h>

using namespace tessaly;

namespace {
// A photo-like picture with noise over it, large enough to be cut into bands, its rows not a
// whole number of vector blocks.
Bitmap24 start()
{
    Bitmap24 b = fx_test::scene(203, 157);
    Effect_AddColorNoise(b, 40, 7, 1);
    return b;
}
}  // namespace

TEST(Parallel, EveryEffectGivesTheSameBytesOnAnyNumberOfThreads)
{
    const Bitmap24 picture = start();
    for (int i = 0; i < kEffectCount; ++i) {
        const auto kind = EffectKind(i);
        for (int p : {37, 100}) {
            SCOPED_TRACE(effectScriptName(kind).toStdString() + " p=" + std::to_string(p));
            Bitmap24 reference = picture;
            applyEffect(reference, kind, p, kDefaultNoiseSeed, 1);
            for (int threads : {2, 3, 5}) {
                Bitmap24 b = picture;
                applyEffect(b, kind, p, kDefaultNoiseSeed, threads);
                EXPECT_TRUE(b == reference) << threads << " threads";
            }
        }
    }
}

TEST(Parallel, VectorKernelsGiveTheBytesOfThePlainCode)
{
    if (!effects_detail::vectorKernels())
        GTEST_SKIP() << "this processor has no 512-bit kernels";
    const Bitmap24 picture = start();
    for (int i = 0; i < kEffectCount; ++i) {
        const auto kind = EffectKind(i);
        for (int p : {1, 37, 63, 100}) {
            SCOPED_TRACE(effectScriptName(kind).toStdString() + " p=" + std::to_string(p));
            Bitmap24 vector = picture, plain = picture;
            applyEffect(vector, kind, p);
            effects_detail::setVectorKernels(false);
            applyEffect(plain, kind, p);
            effects_detail::setVectorKernels(true);
            EXPECT_TRUE(vector == plain);
        }
    }
    // The lens far outside the picture and a swirl the other way round.
    for (auto op : {+[](Bitmap24 &b) { Effect_FishEye(b, 1); }, +[](Bitmap24 &b) { Effect_Twist(b, -3); }}) {
        Bitmap24 vector = picture, plain = picture;
        op(vector);
        effects_detail::setVectorKernels(false);
        op(plain);
        effects_detail::setVectorKernels(true);
        EXPECT_TRUE(vector == plain);
    }
}
