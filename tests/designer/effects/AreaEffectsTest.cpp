#include "Fixtures.h"
#include "designer/effects/EffectKind.h"
#include "designer/effects/Effects.h"
#include "designer/effects/PixelBlocks.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace tessaly;
using fx_test::at;
using fx_test::noisy;
using fx_test::Px;
using fx_test::set;

TEST(Mosaic, CellsTakeTheirTopLeftPixel)
{
    const Bitmap24 start = noisy(7, 5);
    for (int p : {0, 1, 2, 3}) {  // cells of 0, 0, 1, 1
        Bitmap24 b = start;
        applyEffect(b, EffectKind::Mosaic, p);
        EXPECT_EQ(b, start) << "p=" << p;
    }
    Bitmap24 b = start;
    applyEffect(b, EffectKind::Mosaic, 4);  // 2 x 2, the last column and row in cells of 1
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(at(b, x, y), at(start, x - x % 2, y - y % 2)) << x << "," << y;
    b = start;
    Effect_Mosaic(b, 1000);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(at(b, x, y), at(start, 0, 0));
}

TEST(Tiles, RepeatTheShrunkPictureAndKeepTheUncoveredStrip)
{
    // 8 x 8 blocks of one colour each: the shrink samples between two pixels of one block,
    // so tile pixel (i, j) is exactly block (i, j).
    auto blocks = [](int w, int h) {
        Bitmap24 b = noisy(w, h);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                set(b, x, y, {x / 8 * 50, y / 8 * 50, 7});
        return b;
    };
    const Bitmap24 start = blocks(40, 40);
    Bitmap24 b = start;
    applyEffect(b, EffectKind::Tile, 80);  // a = 8: 40 / 8 = 5
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(at(b, x, y), (Px{x % 5 * 50, y % 5 * 50, 7})) << x << "," << y;
    b = start;
    applyEffect(b, EffectKind::Tile, 90);  // a = 9: 40 / 9 = 4 < 5
    EXPECT_EQ(b, start);

    const Bitmap24 wide = blocks(47, 43);  // tiles of 5 x 5 cover 40 x 40
    b = wide;
    Effect_Tile(b, 8);
    for (int y = 0; y < 43; ++y)
        for (int x = 0; x < 47; ++x)
            ASSERT_EQ(at(b, x, y), x >= 40 || y >= 40 ? at(wide, x, y) : at(b, x % 5, y % 5)) << x << "," << y;
    for (int a : {0, -3}) {
        b = wide;
        Effect_Tile(b, a);
        EXPECT_EQ(b, wide);
    }
}

TEST(Tiles, ShrinkMixesNeighboursBilinearly)
{
    // Columns alternate 0 and 200; a shrink by 2 samples half way between them.
    Bitmap24 b(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            set(b, x, y, {x % 2 * 200, 0, 0});
    Effect_Tile(b, 2);
    EXPECT_EQ(at(b, 0, 0)[0], 100);
    EXPECT_EQ(at(b, 13, 7)[0], 100);
}

TEST(Trace, PaintsOnePixelOfADifferingPairThenBoth)
{
    // Red left of blue; the 20 / 10 steps fall in one bin of the 256-colour copy and draw nothing.
    Bitmap24 start(6, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            set(start, x, y, x < 3 ? Px{0, 0, 200 + 10 * (x % 2)} : Px{200 + 20 * (y % 2), 0, 0});
    auto blackColumns = [](const Bitmap24 &b) {
        std::string s;
        for (int x = 0; x < b.width(); ++x) {
            bool black = true;
            for (int y = 0; y < b.height(); ++y)
                black &= at(b, x, y) == Px{0, 0, 0};
            s += black ? '#' : '.';
        }
        return s;
    };
    for (auto [a, expected] : {std::pair{0, "......"}, std::pair{1, "..#..."}, std::pair{2, ".###.."}, std::pair{3, "#####."}}) {
        Bitmap24 b = start;
        Effect_Trace(b, a);
        EXPECT_EQ(blackColumns(b), expected) << a << " passes";
    }
}

TEST(SpotLight, LightsTheCircleOfTheDesignersBox)
{
    Bitmap24 white(220, 220);
    std::fill(white.bits(), white.bits() + white.byteCount(), uint8_t(255));
    Bitmap24 b = white;
    applyEffect(b, EffectKind::SpotLight, 50);  // box (50, 50)-(150, 150), darken by 50
    const Px lit{205, 205, 205}, black{0, 0, 0};
    EXPECT_EQ(at(b, 100, 100), lit);
    EXPECT_EQ(at(b, 100, 51), lit);
    EXPECT_EQ(at(b, 100, 50), black);   // inside, but its upper neighbour is not: the outline
    EXPECT_EQ(at(b, 100, 49), black);   // outside
    EXPECT_EQ(at(b, 52, 100), lit);
    EXPECT_EQ(at(b, 54, 70), black);    // in the box, outside the circle
    EXPECT_EQ(at(b, 0, 0), black);
    int litCount = 0;
    for (int y = 0; y < 220; ++y)
        for (int x = 0; x < 220; ++x)
            litCount += at(b, x, y) == lit;
    EXPECT_NEAR(litCount, std::acos(-1.0) * 49 * 49, 200);  // a disc a pixel smaller than r = 50

    b = white;
    applyEffect(b, EffectKind::SpotLight, 0);
    EXPECT_EQ(b, Bitmap24(220, 220));  // empty box: all black
}

TEST(FishEye, MagnifiesTheMiddleAndKeepsWhatLiesPastTheLens)
{
    Bitmap24 ramp(100, 300);  // blue = x, green = y / 2
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 100; ++x)
            set(ramp, x, y, {x, y / 2, 0});
    Bitmap24 b = ramp;
    Effect_FishEye(b, 1);  // R = 100, centre (50, 150)
    EXPECT_EQ(at(b, 50, 150), at(ramp, 50, 150));
    // r = 20: (1 / 0.8 - 1) * 50 = 12.5 -> between columns 62 and 63, mixed half and half.
    EXPECT_EQ(at(b, 70, 150), (Px{63, 75, 0}));
    // r = 120 is past the lens radius: the pixel keeps its colour.
    EXPECT_EQ(at(b, 50, 270), at(ramp, 50, 270));
}

TEST(Twist, TurnsAQuarterAndMoreTowardsTheOutside)
{
    Bitmap24 ramp(61, 41);  // blue = x, green = y; centre (30, 20)
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 61; ++x)
            set(ramp, x, y, {x, y, 0});
    Bitmap24 b = ramp;
    Effect_Twist(b, 1000000);  // no swirl to speak of: just the quarter turn
    EXPECT_EQ(at(b, 35, 20), (Px{30, 25, 0}));  // right of the centre takes from below it
    EXPECT_EQ(at(b, 30, 15), (Px{35, 20, 0}));  // above takes from the right
    EXPECT_EQ(at(b, 30, 20), (Px{30, 20, 0}));
    EXPECT_EQ(at(b, 0, 20), (Px{30, 31, 0}));   // from (30, -10), wrapped round to row 31
    b = ramp;
    Effect_Twist(b, 10);
    // r = 16: the swirl of 1.6 all but cancels the quarter turn: from (45.99, 19.53).
    EXPECT_EQ(at(b, 46, 20), (Px{46, 20, 0}));
    // r = 5: turned by pi/2 - 0.5: from (32.40, 24.39).
    EXPECT_EQ(at(b, 35, 20), (Px{32, 24, 0}));
}

TEST(Twist, BarelyTwistedTurnsEveryPixelAQuarter)
{
    // With a swirl this faint every pixel (cx + dx, cy + dy) takes exactly the colour of
    // (cx - dy, cy + dx), wrapped round: a pixel left out where the picture is cut into rings,
    // rows and their mirrors would keep its own, different colour. Sizes with odd and even
    // sides, several rings, and a side shorter than a vector block.
    for (const auto &[w, h] : {std::pair{301, 201}, {300, 200}, {200, 301}, {5, 260}, {260, 6}}) {
        Bitmap24 picture(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                set(picture, x, y, {x & 255, y & 255, (x >> 8) | (y >> 8) << 4});
        const int cx = (w - 1) / 2, cy = (h - 1) / 2;
        for (const bool vector : {true, false}) {
            for (const int threads : {1, 3}) {
                SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (vector ? " vector" : " plain") +
                             " threads " + std::to_string(threads));
                effects_detail::setVectorKernels(vector);
                Bitmap24 b = picture;
                Effect_Twist(b, 2'000'000'000, threads);
                effects_detail::setVectorKernels(true);
                int wrong = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const int fromX = ((cx - (y - cy)) % w + w) % w, fromY = ((cy + (x - cx)) % h + h) % h;
                        wrong += at(b, x, y) != at(picture, fromX, fromY);
                    }
                EXPECT_EQ(wrong, 0);
            }
        }
    }
}
