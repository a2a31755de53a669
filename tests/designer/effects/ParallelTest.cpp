// The threaded effects must give exactly the bytes of the single-threaded pass.
#include "Fixtures.h"
#include "designer/effects/EffectKind.h"

#include <gtest/gtest.h>

using namespace tessaly;

TEST(Parallel, EveryEffectGivesTheSameBytesOnAnyNumberOfThreads)
{
    // A photo-like picture with noise over it, large enough to be cut into bands.
    Bitmap24 start = fx_test::scene(203, 157);
    Effect_AddColorNoise(start, 40, 7, 1);
    for (int i = 0; i < kEffectCount; ++i) {
        const auto kind = EffectKind(i);
        for (int p : {37, 100}) {
            SCOPED_TRACE(effectScriptName(kind).toStdString() + " p=" + std::to_string(p));
            Bitmap24 reference = start;
            applyEffect(reference, kind, p, kDefaultNoiseSeed, 1);
            for (int threads : {2, 3, 5}) {
                Bitmap24 b = start;
                applyEffect(b, kind, p, kDefaultNoiseSeed, threads);
                EXPECT_TRUE(b == reference) << threads << " threads";
            }
        }
    }
}
