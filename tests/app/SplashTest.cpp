/*
 * Checks the splash window Tspls: its fixed layout, and a progress bar pgb1 with a maximum of 150
 * that start-up fills in ramps of 20. A 10 ms timer then runs the bar from 100 on to 150, emits
 * done and hides the window.
 */
#include "app/Tspls.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace tessaly;

TEST(Tspls, LooksAsLaidOut)
{
    Tspls splash;
    EXPECT_EQ(splash.objectName(), "spls");
    EXPECT_EQ(splash.size(), QSize(400, 275));
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(splash.pgb1->geometry(), QRect(24, 160, 345, 25));
    EXPECT_EQ(splash.pgb1->maximum(), 150);
    EXPECT_EQ(splash.pgb1->value(), 0);
    EXPECT_EQ(splash.Label1->text(), "2.1");
    EXPECT_EQ(splash.Label1->pos(), QPoint(350, 20));
    EXPECT_EQ(splash.Timer1->interval(), 10);
    EXPECT_TRUE(splash.Timer1->isActive());
}

TEST(Tspls, RampValuesRoundHalvesToEven)
{
    // rampValue adds step/10000 rounded half to even, so 5000 gives 0.5 and thus 0, 15000 gives
    // 1.5 and thus 2, and 25000 gives 2.5 and thus 2.
    struct Case {
        int from, step, value;
    } cases[] = {{0, 0, 0},      {0, 4999, 0},      {0, 5000, 0},  {0, 5001, 1},   {0, 15000, 2},
                 {0, 25000, 2},  {0, 200000, 20},   {20, 5000, 20}, {20, 15000, 22}, {80, 200000, 100}};
    for (const Case &c : cases)
        EXPECT_EQ(Tspls::rampValue(c.from, c.step), c.value) << c.from << "+" << c.step;
}

TEST(Tspls, EachRampCostsAtMostTwentyOneRedraws)
{
    Tspls splash;
    splash.show();
    int last = splash.pgb1->redrawCount();
    // Five ramps bring the bar to 100 of 150, which is shown as 67%.
    for (int from : {0, 20, 40, 60, 80}) {
        splash.ramp(from);
        EXPECT_EQ(splash.pgb1->value(), from + 20);
        EXPECT_LE(splash.pgb1->redrawCount() - last, 21) << from;
        last = splash.pgb1->redrawCount();
    }
    EXPECT_EQ(splash.pgb1->text(), "67%");
}

TEST(Tspls, TimerFinishesFromHundredAndHides)
{
    Tspls splash;
    splash.show();
    // Below 100 the timer waits for start-up to fill the bar.
    QTest::qWait(50);
    EXPECT_EQ(splash.pgb1->value(), 0);
    splash.pgb1->setValue(100);
    QSignalSpy done(splash.pgb1, &ProgressBar::done);
    // From 100 the timer alone finishes the bar, emits done once and stops.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !splash.isVisible(); }, 5000));
    EXPECT_EQ(splash.pgb1->value(), 150);
    EXPECT_EQ(splash.pgb1->text(), "100%");
    EXPECT_EQ(done.count(), 1);
    EXPECT_FALSE(splash.Timer1->isActive());
}
