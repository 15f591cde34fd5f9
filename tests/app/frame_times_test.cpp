#include <gtest/gtest.h>

#include "app/frame_times.hpp"

namespace {

using app::FrameTimes;

TEST(FrameTimesTest, PercentilesOfATypicalSessionAndItsEdges) {
    FrameTimes none;
    EXPECT_EQ(none.Percentile(0.5), 0.0);

    // 98 frames of 10 ms, one of 30 ms, one hitch of 400 ms past the histogram's range.
    FrameTimes times;
    for (int i = 0; i < 98; ++i) {
        times.Add(10.0);
    }
    times.Add(30.0);
    times.Add(400.0);
    EXPECT_EQ(times.count(), 100u);
    EXPECT_NEAR(times.Percentile(0.5), 10.0, FrameTimes::kBucketMs + 1e-9);
    EXPECT_NEAR(times.Percentile(0.98), 10.0, FrameTimes::kBucketMs + 1e-9);
    EXPECT_NEAR(times.Percentile(0.99), 30.0, FrameTimes::kBucketMs + 1e-9);
    EXPECT_DOUBLE_EQ(times.Percentile(1.0), 400.0) << "the longest frame is kept exactly";
    EXPECT_NEAR(times.Percentile(0.0), 10.0, FrameTimes::kBucketMs + 1e-9);

    // Headless frames can take no measurable time; a negative reading (a clock step) counts as 0.
    FrameTimes instant;
    instant.Add(0.0);
    instant.Add(-3.0);
    EXPECT_EQ(instant.Percentile(0.5), 0.0);
    EXPECT_EQ(instant.Percentile(1.0), 0.0);
}

}  // namespace
