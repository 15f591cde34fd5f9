/*
 * Checks a signed duration held as a 64-bit count of ticks, from its construction to its printed
 * form. Doubles given in larger units are first rounded to whole milliseconds, whereas FromTicks
 * and the five-part constructor are exact. Arithmetic and conversions clamp at MinValue and
 * MaxValue instead of wrapping. Most checks compare Ticks() or whole spans, so they see the stored
 * count and not a rounded view of it.
 */
#include "engine/text/time_span.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr int64_t kTicksPerMs = TimeSpan::TicksPerMillisecond;

TEST(TimeSpanTest, FromSecondsRoundsToNearestMillisecondAwayFromZero) {
    struct Case {
        double seconds;
        int64_t milliseconds;
    };
    // 1.0005 s is 1000.5 ms and goes to 1001, its negative to -1001; 0.0014999 s is 1.4999 ms and
    // stays at 1. In 59.9995 the rounding carries into a full minute.
    const Case cases[] = {
        {1.0005, 1001},        {-1.0005, -1001}, {0.0004, 0},      {-0.0004, 0}, {0.0005, 1}, {-0.0005, -1},
        {0.0014999, 1},        {0.1, 100},       {59.9995, 60000}, {2.5e-4, 0},  {1.0, 1000}, {0.0, 0},
        {-86400.0, -86400000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeSpan::FromSeconds(c.seconds).Ticks(), c.milliseconds * kTicksPerMs) << c.seconds;
    }
}

TEST(TimeSpanTest, OtherUnitsRoundTheSameWay) {
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.5).Ticks(), 2 * kTicksPerMs);
    EXPECT_EQ(TimeSpan::FromMilliseconds(-1.5).Ticks(), -2 * kTicksPerMs);
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.49).Ticks(), 0);
    EXPECT_EQ(TimeSpan::FromMinutes(0.5), TimeSpan::FromSeconds(30));
    EXPECT_EQ(TimeSpan::FromHours(1.5), TimeSpan::FromMinutes(90));
    EXPECT_EQ(TimeSpan::FromDays(0.5), TimeSpan::FromHours(12));
    // 1/60000 of a minute is one millisecond, so this is 0.4 ms and rounds to nothing.
    EXPECT_EQ(TimeSpan::FromMinutes(1.0 / 60000.0 * 0.4).Ticks(), 0);
    // Ticks skip the millisecond rounding; 7 of them would otherwise become 0.
    EXPECT_EQ(TimeSpan::FromTicks(7).Ticks(), 7);
    EXPECT_EQ(TimeSpan(1, 2, 3, 4, 5).Ticks(), TimeSpan::TicksPerDay + 2 * TimeSpan::TicksPerHour +
                                                   3 * TimeSpan::TicksPerMinute +
                                                   4 * TimeSpan::TicksPerSecond + 5 * kTicksPerMs);
}

// Components are the parts left after the larger units are taken out, and in a negative span each
// carries the sign. Totals express the whole span in one unit: 90 minutes is 1.5 hours.
TEST(TimeSpanTest, ComponentsAndTotals) {
    const TimeSpan positive(1, 2, 3, 4, 5);
    const TimeSpan negative = -positive;
    EXPECT_EQ(positive.Days(), 1);
    EXPECT_EQ(positive.Hours(), 2);
    EXPECT_EQ(positive.Minutes(), 3);
    EXPECT_EQ(positive.Seconds(), 4);
    EXPECT_EQ(positive.Milliseconds(), 5);
    EXPECT_EQ(negative.Days(), -1);
    EXPECT_EQ(negative.Hours(), -2);
    EXPECT_EQ(negative.Minutes(), -3);
    EXPECT_EQ(negative.Seconds(), -4);
    EXPECT_EQ(negative.Milliseconds(), -5);
    const TimeSpan ninetyMinutes = TimeSpan::FromMinutes(90);
    EXPECT_DOUBLE_EQ(ninetyMinutes.TotalHours(), 1.5);
    EXPECT_DOUBLE_EQ(ninetyMinutes.TotalMinutes(), 90.0);
    EXPECT_DOUBLE_EQ(ninetyMinutes.TotalSeconds(), 5400.0);
    EXPECT_DOUBLE_EQ(ninetyMinutes.TotalMilliseconds(), 5400000.0);
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
    EXPECT_EQ(negative.Duration(), positive);
}

TEST(TimeSpanTest, ArithmeticSaturatesAndPrints) {
    const TimeSpan one = TimeSpan::FromTicks(1);
    EXPECT_EQ(TimeSpan::MaxValue + one, TimeSpan::MaxValue);
    EXPECT_EQ(TimeSpan::MinValue - one, TimeSpan::MinValue);
    // The lowest int64_t has no positive counterpart, so negating it clamps to MaxValue, one tick
    // short of its magnitude.
    EXPECT_EQ(-TimeSpan::MinValue, TimeSpan::MaxValue);
    EXPECT_EQ(TimeSpan::FromSeconds(1e300), TimeSpan::MaxValue);
    EXPECT_EQ(TimeSpan::FromDays(-1e300), TimeSpan::MinValue);
    TimeSpan total = TimeSpan::Zero;
    total += TimeSpan::FromSeconds(2);
    total -= TimeSpan::FromMilliseconds(500);
    EXPECT_EQ(total, TimeSpan::FromSeconds(1.5));
    EXPECT_LT(TimeSpan::FromSeconds(-1), TimeSpan::Zero);

    // Days and the seven-digit fraction appear just when they are not zero; 5 ms prints as
    // .0050000.
    EXPECT_EQ(TimeSpan::Zero.ToString(), "00:00:00");
    EXPECT_EQ(TimeSpan(1, 2, 3, 4, 5).ToString(), "1.02:03:04.0050000");
    EXPECT_EQ((-TimeSpan::FromSeconds(61)).ToString(), "-00:01:01");
    EXPECT_EQ(TimeSpan::MaxValue.ToString(), "10675199.02:48:05.4775807");
    // This magnitude is one tick above MaxValue, so printing cannot rely on negating the span
    // first.
    EXPECT_EQ(TimeSpan::MinValue.ToString(), "-10675199.02:48:05.4775808");
}

}  // namespace
}  // namespace engine
