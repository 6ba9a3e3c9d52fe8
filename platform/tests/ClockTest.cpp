/*
 * Tests that FixedStepClock advances exactly 1/60 s per tick, that MonotonicClock ticks are never
 * negative and add up to its elapsed time, and that FramePacer spaces its waits by the interval.
 */
#include "platform/Clock.h"
#include "platform/FramePacer.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(FixedStepClock, EveryFrameIsExactlyOneStep) {
    platform::FixedStepClock clock;
    platform::Clock& c = clock;
    // ASSERT_EQ rather than a tolerance: every tick must be exactly the double 1.0 / 60.0.
    for (int i = 0; i < 600; ++i) ASSERT_EQ(c.tick(), 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(c.now(), 10.0);
}

TEST(MonotonicClock, TicksAddUpToTheTimePassed) {
    platform::MonotonicClock c;
    double sum = 0.0, last = 0.0;
    for (int i = 0; i < 1000; ++i) {
        double delta = c.tick();
        ASSERT_GE(delta, 0.0);
        sum += delta;
        ASSERT_GE(c.now(), last);
        last = c.now();
    }
    EXPECT_LE(sum, c.now());
    EXPECT_NEAR(sum, c.now(), 0.05);
}

TEST(FramePacer, SpacesFramesByTheInterval) {
    platform::FramePacer pacer(0.01);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) pacer.waitForNextFrame();
    // Four waits with a 0.01 s interval must together take at least three intervals.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}
