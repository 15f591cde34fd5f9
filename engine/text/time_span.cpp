/*
 * Converts between day-to-millisecond units and a signed count of 100 ns ticks, the only state a
 * span holds. The From methods share Interval, which rounds to whole milliseconds and clamps,
 * while the Total methods scale ticks back to double. Operators go through the saturating helpers,
 * so sums, differences and negation never wrap.
 */
#include "engine/text/time_span.hpp"

#include "engine/core/assert.hpp"

#include <cmath>
#include <limits>

namespace engine {

namespace {

// None of these reciprocals is exact in binary, so multiplying by one can differ in the last bit
// from dividing by the tick count.
constexpr double kMillisecondsPerTick = 1.0 / static_cast<double>(TimeSpan::TicksPerMillisecond);
constexpr double kSecondsPerTick = 1.0 / static_cast<double>(TimeSpan::TicksPerSecond);
constexpr double kMinutesPerTick = 1.0 / static_cast<double>(TimeSpan::TicksPerMinute);
constexpr double kHoursPerTick = 1.0 / static_cast<double>(TimeSpan::TicksPerHour);
constexpr double kDaysPerTick = 1.0 / static_cast<double>(TimeSpan::TicksPerDay);
// Division truncates toward zero, so either limit times TicksPerMillisecond still fits in int64.
constexpr int64_t kMaxMilliseconds = INT64_MAX / TimeSpan::TicksPerMillisecond;
constexpr int64_t kMinMilliseconds = INT64_MIN / TimeSpan::TicksPerMillisecond;

// value x scale milliseconds, rounded half away from zero exactly as the runtime does it: in
// double arithmetic, then truncated.
TimeSpan Interval(double value, double scale) {
    SIRENLINE_ASSERT(!std::isnan(value), "TimeSpan from NaN");
    // NaN fails both range comparisons below and would reach the integer cast, which is undefined
    // for it.
    if (std::isnan(value)) {
        return TimeSpan::Zero;
    }
    // The half takes the sign of value because the later cast truncates toward zero: -2.5 ms
    // becomes -3.0, giving -30000 ticks.
    const double millis = value * scale + (value >= 0 ? 0.5 : -0.5);
    // Both limits are below 2^53 and so exact as doubles; clamping here keeps the cast and the
    // multiplication in range.
    if (millis > static_cast<double>(kMaxMilliseconds)) {
        return TimeSpan::MaxValue;
    }
    if (millis < static_cast<double>(kMinMilliseconds)) {
        return TimeSpan::MinValue;
    }
    return TimeSpan::FromTicks(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        // Addition overflows only when both operands have the same sign, so b alone tells the
        // direction.
        return b > 0 ? INT64_MAX : INT64_MIN;
    }
    return sum;
}

int64_t SaturatingSubtract(int64_t a, int64_t b) {
    int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) {
        // Overflow needs operands on opposite sides of zero; subtracting a negative b can only
        // pass the top, as in 0 - INT64_MIN.
        return b < 0 ? INT64_MAX : INT64_MIN;
    }
    return difference;
}

// Needs value in 0..99; 7 gives "07".
void AppendTwoDigits(std::string& out, int64_t value) {
    out.push_back(static_cast<char>('0' + value / 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // Widening before multiplying keeps extreme int fields from overflowing. Mixed signs simply
    // add up: 1 day and -1 hour make 82800 s.
    const int64_t totalMilliseconds =
        (int64_t{days} * 86400 + int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds) * 1000 +
        milliseconds;
    SIRENLINE_ASSERT(totalMilliseconds <= kMaxMilliseconds && totalMilliseconds >= kMinMilliseconds,
                     "TimeSpan fields out of range");
    ticks = totalMilliseconds * TicksPerMillisecond;
}

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return Interval(seconds, 1000.0);
}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return Interval(milliseconds, 1.0);
}

TimeSpan TimeSpan::FromMinutes(double minutes) {
    return Interval(minutes, 60000.0);
}

TimeSpan TimeSpan::FromHours(double hours) {
    return Interval(hours, 3600000.0);
}

TimeSpan TimeSpan::FromDays(double days) {
    return Interval(days, 86400000.0);
}

double TimeSpan::TotalDays() const {
    return static_cast<double>(ticks) * kDaysPerTick;
}

double TimeSpan::TotalHours() const {
    return static_cast<double>(ticks) * kHoursPerTick;
}

double TimeSpan::TotalMinutes() const {
    return static_cast<double>(ticks) * kMinutesPerTick;
}

double TimeSpan::TotalSeconds() const {
    return static_cast<double>(ticks) * kSecondsPerTick;
}

double TimeSpan::TotalMilliseconds() const {
    const double milliseconds = static_cast<double>(ticks) * kMillisecondsPerTick;
    // MaxValue is about 922337203685477.58 ms, so it is cut to the whole-millisecond limit.
    if (milliseconds > static_cast<double>(kMaxMilliseconds)) {
        return static_cast<double>(kMaxMilliseconds);
    }
    if (milliseconds < static_cast<double>(kMinMilliseconds)) {
        return static_cast<double>(kMinMilliseconds);
    }
    return milliseconds;
}

TimeSpan TimeSpan::Duration() const {
    return ticks < 0 ? -*this : *this;
}

std::string TimeSpan::ToString() const {
    std::string out;
    // Work on the magnitude in unsigned arithmetic so MinValue has one.
    uint64_t magnitude = static_cast<uint64_t>(ticks);
    if (ticks < 0) {
        out.push_back('-');
        magnitude = static_cast<uint64_t>(0) - magnitude;
    }
    const uint64_t days = magnitude / TicksPerDay;
    uint64_t rest = magnitude % TicksPerDay;
    // Days appear only when nonzero, so hours stay below 24: 90061.5 s prints as
    // "1.01:01:01.5000000".
    if (days != 0) {
        out += std::to_string(days);
        out.push_back('.');
    }
    AppendTwoDigits(out, static_cast<int64_t>(rest / TicksPerHour));
    rest %= TicksPerHour;
    out.push_back(':');
    AppendTwoDigits(out, static_cast<int64_t>(rest / TicksPerMinute));
    rest %= TicksPerMinute;
    out.push_back(':');
    AppendTwoDigits(out, static_cast<int64_t>(rest / TicksPerSecond));
    rest %= TicksPerSecond;
    if (rest != 0) {
        std::string fraction = std::to_string(rest);
        out.push_back('.');
        // rest is below 10^7, so it has at most seven digits; 50000 ticks (5 ms) becomes
        // "0050000".
        out.append(7 - fraction.size(), '0');
        out += fraction;
    }
    return out;
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    return FromTicks(SaturatingAdd(ticks, other.ticks));
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    return FromTicks(SaturatingSubtract(ticks, other.ticks));
}

TimeSpan TimeSpan::operator-() const {
    // INT64_MIN has no positive counterpart, so negating MinValue twice ends one tick above it.
    return FromTicks(ticks == INT64_MIN ? INT64_MAX : -ticks);
}

}  // namespace engine
