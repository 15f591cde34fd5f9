/*
 * Checks that a virtual clock moves by its frame step or an explicit advance and refuses negative,
 * NaN and infinite values, and that a wall clock starts near zero and does not run backwards.
 */
#include "engine/core/clock.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(VirtualClockTest, StepsByItsFrameStepAndAdvances) {
    VirtualClock clock;
    EXPECT_EQ(clock.Now(), 0.0);
    for (int i = 0; i < 60; ++i) {
        clock.FrameEnded();
    }
    // Sixty default steps must add up to one second; the tolerance absorbs the rounding of
    // repeated addition.
    EXPECT_NEAR(clock.Now(), 1.0, 1e-12);

    ASSERT_TRUE(clock.SetFrameStep(0.25));
    clock.FrameEnded();
    EXPECT_NEAR(clock.Now(), 1.25, 1e-12);
    ASSERT_TRUE(clock.Advance(2.0));
    EXPECT_NEAR(clock.Now(), 3.25, 1e-12);

    ASSERT_TRUE(clock.SetFrameStep(0.0));  // frozen, as a paused headless run
    clock.FrameEnded();
    EXPECT_NEAR(clock.Now(), 3.25, 1e-12);
}

TEST(VirtualClockTest, RefusesValuesThatWouldBreakMonotonicTime) {
    const double bad[] = {-0.5, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
    for (const double value : bad) {
        SCOPED_TRACE(value);
        VirtualClock clock;
        // One frame runs first so that the time is not zero; a refused call that reset the clock
        // would then be noticed.
        clock.FrameEnded();
        EXPECT_FALSE(clock.SetFrameStep(value));
        EXPECT_FALSE(clock.Advance(value));
        EXPECT_EQ(clock.FrameStep(), VirtualClock::kDefaultFrameStep);
        EXPECT_EQ(clock.Now(), VirtualClock::kDefaultFrameStep);
    }
}

TEST(WallClockTest, StartsNearZeroAndNeverGoesBack) {
    WallClock clock;
    const double first = clock.Now();
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 60.0);
    EXPECT_GE(clock.Now(), first);
}

}  // namespace
}  // namespace engine
