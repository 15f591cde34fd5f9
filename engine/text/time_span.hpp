#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace engine {

/// A signed time interval in ticks of 100 ns. Arithmetic that leaves the int64 range saturates
/// at MinValue/MaxValue (the runtime would throw).
class TimeSpan {
public:
    /// Ticks of 100 ns in one millisecond.
    static constexpr int64_t TicksPerMillisecond = 10000;
    /// Ticks in one second.
    static constexpr int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    /// Ticks in one minute.
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    /// Ticks in one hour.
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    /// Ticks in one day.
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;

    /// The zero interval.
    static const TimeSpan Zero;
    /// The longest positive interval (about 10675199 days).
    static const TimeSpan MaxValue;
    /// The longest negative interval.
    static const TimeSpan MinValue;

    /// The zero interval.
    constexpr TimeSpan() = default;
    /// days + hours + minutes + seconds + milliseconds, each may be negative or exceed its unit.
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    /// An interval of exactly `ticks` x 100 ns.
    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks, 0); }
    /// Seconds rounded to the nearest millisecond, halves away from zero (1.0005 -> 1.001 s).
    static TimeSpan FromSeconds(double seconds);
    /// Milliseconds rounded to the nearest whole millisecond, halves away from zero.
    static TimeSpan FromMilliseconds(double milliseconds);
    /// Minutes rounded to the nearest millisecond.
    static TimeSpan FromMinutes(double minutes);
    /// Hours rounded to the nearest millisecond.
    static TimeSpan FromHours(double hours);
    /// Days rounded to the nearest millisecond.
    static TimeSpan FromDays(double days);

    /// The interval in ticks of 100 ns.
    constexpr int64_t Ticks() const { return ticks; }
    /// Whole days, truncated toward zero.
    int Days() const { return static_cast<int>(ticks / TicksPerDay); }
    /// Hours component, -23..23 (negative for negative spans).
    int Hours() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
    /// Minutes component, -59..59.
    int Minutes() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
    /// Seconds component, -59..59.
    int Seconds() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
    /// Milliseconds component, -999..999.
    int Milliseconds() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }
    /// The whole interval in days.
    double TotalDays() const;
    /// The whole interval in hours.
    double TotalHours() const;
    /// The whole interval in minutes.
    double TotalMinutes() const;
    /// The whole interval in seconds.
    double TotalSeconds() const;
    /// The whole interval in milliseconds.
    double TotalMilliseconds() const;
    /// The absolute value (MinValue saturates to MaxValue).
    TimeSpan Duration() const;

    /// The interval as "[-][d.]hh:mm:ss[.fffffff]", the runtime's constant format.
    std::string ToString() const;

    /// Sum, saturating at MinValue/MaxValue.
    TimeSpan operator+(TimeSpan other) const;
    /// Difference, saturating at MinValue/MaxValue.
    TimeSpan operator-(TimeSpan other) const;
    /// Negation; -MinValue saturates to MaxValue.
    TimeSpan operator-() const;
    /// Adds in place, saturating.
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    /// Subtracts in place, saturating.
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    /// Ordered by ticks.
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    constexpr TimeSpan(int64_t ticks, int) : ticks(ticks) {}
    int64_t ticks = 0;
};

inline constexpr TimeSpan TimeSpan::Zero = TimeSpan::FromTicks(0);
inline constexpr TimeSpan TimeSpan::MaxValue = TimeSpan::FromTicks(INT64_MAX);
inline constexpr TimeSpan TimeSpan::MinValue = TimeSpan::FromTicks(INT64_MIN);

}  // namespace engine
