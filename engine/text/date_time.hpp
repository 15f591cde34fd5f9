#pragma once

#include "engine/text/time_span.hpp"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A calendar date and time of day in ticks of 100 ns since 0001-01-01T00:00:00 (Gregorian),
/// up to 9999-12-31T23:59:59.9999999, with a kind telling whether it is UTC, local or unknown.
/// Comparisons look at the ticks only. Arithmetic that leaves the range is a programming error:
/// it asserts and clamps to MinValue/MaxValue.
class DateTime {
public:
    /// What the wall-clock value refers to.
    enum class DateTimeKind { Unspecified, Utc, Local };
    /// Days of the week, Sunday first.
    enum class Weekday { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
    /// How Parse treats a text that names its zone ("Z", "+01:00").
    enum class ZoneHandling {
        /// Converted to local time, kind Local (the runtime's DateTime.Parse).
        ToLocal,
        /// "Z" stays UTC with kind Utc; an explicit offset converts to local time.
        RoundtripKind,
        /// Converted to UTC, kind Utc.
        AdjustToUniversal,
    };

    /// Ticks of MaxValue, the last tick of 9999-12-31.
    static constexpr int64_t MaxTicks = 3155378975999999999;
    /// 0001-01-01T00:00:00.
    static const DateTime MinValue;
    /// 9999-12-31T23:59:59.9999999.
    static const DateTime MaxValue;
    /// 1970-01-01T00:00:00 UTC.
    static const DateTime UnixEpoch;

    /// MinValue, kind Unspecified.
    constexpr DateTime() = default;
    /// A validated calendar time: year 1..9999, month 1..12, day 1..days in month, hour 0..23,
    /// minute and second 0..59, millisecond 0..999; invalid fields assert (use TryCreate for data).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    /// The calendar time, or nullopt when a field is out of range.
    static std::optional<DateTime> TryCreate(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Unspecified);
    /// `ticks` in 0..MaxTicks (asserted, clamped).
    static DateTime FromTicks(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    /// The current local time (system clock and time zone), kind Local.
    static DateTime Now();
    /// The current UTC time, kind Utc.
    static DateTime UtcNow();
    /// True for Gregorian leap years; year 1..9999.
    static bool IsLeapYear(int year);
    /// Days in `month` (1..12) of `year` (1..9999).
    static int DaysInMonth(int year, int month);

    /// Calendar year, 1..9999.
    int Year() const;
    /// Month, 1..12.
    int Month() const;
    /// Day of the month, 1..31.
    int Day() const;
    /// Hour, 0..23.
    int Hour() const { return static_cast<int>((ticks / TimeSpan::TicksPerHour) % 24); }
    /// Minute, 0..59.
    int Minute() const { return static_cast<int>((ticks / TimeSpan::TicksPerMinute) % 60); }
    /// Second, 0..59.
    int Second() const { return static_cast<int>((ticks / TimeSpan::TicksPerSecond) % 60); }
    /// Millisecond, 0..999.
    int Millisecond() const { return static_cast<int>((ticks / TimeSpan::TicksPerMillisecond) % 1000); }
    /// Day of the week.
    Weekday DayOfWeek() const;
    /// Day of the year, 1..366.
    int DayOfYear() const;
    /// Midnight of the same day, same kind.
    DateTime Date() const;
    /// Time elapsed since midnight.
    TimeSpan TimeOfDay() const { return TimeSpan::FromTicks(ticks % TimeSpan::TicksPerDay); }
    /// Ticks of 100 ns since 0001-01-01.
    constexpr int64_t Ticks() const { return ticks; }
    /// UTC, local or unspecified.
    constexpr DateTimeKind Kind() const { return kind; }
    /// The same ticks with another kind.
    DateTime WithKind(DateTimeKind newKind) const;

    /// Adds an interval.
    DateTime Add(TimeSpan value) const;
    /// Adds ticks of 100 ns.
    DateTime AddTicks(int64_t value) const;
    /// Adds milliseconds rounded to the nearest whole millisecond (halves away from zero).
    DateTime AddMilliseconds(double value) const;
    /// Adds seconds rounded to the nearest millisecond.
    DateTime AddSeconds(double value) const;
    /// Adds minutes rounded to the nearest millisecond.
    DateTime AddMinutes(double value) const;
    /// Adds hours rounded to the nearest millisecond.
    DateTime AddHours(double value) const;
    /// Adds days rounded to the nearest millisecond.
    DateTime AddDays(double value) const;
    /// Adds calendar months (-120000..120000); the day is clamped to the new month's length.
    DateTime AddMonths(int months) const;
    /// Adds calendar years (-10000..10000); 29 February becomes 28 February in common years.
    DateTime AddYears(int years) const;

    /// This local (or unspecified) time in UTC, kind Utc; a Utc value is returned unchanged.
    DateTime ToUniversalTime() const;
    /// This UTC (or unspecified) time in local time, kind Local; a Local value is returned unchanged.
    DateTime ToLocalTime() const;

    /// Custom pattern (yyyy, yy, y, MMMM, MMM, MM, M, dddd, ddd, dd, d, HH, H, hh, h, mm, m, ss, s,
    /// f..fffffff, F..FFFFFFF, tt, t, K, z, zz, zzz, g, ':', '/', '...' and "..." literals, '\'
    /// escapes, '%' before a lone pattern letter) or one-letter standard format ("d", "G", "o", "s", "u"...),
    /// invariant culture. A malformed pattern yields the pattern itself.
    std::string Format(std::string_view pattern) const;
    /// Like Format, nullopt with the reason in *error on a malformed pattern.
    std::optional<std::string> TryFormat(std::string_view pattern, std::string* error = nullptr) const;
    /// Invariant general form "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;

    /// Reads "yyyy-MM-ddTHH:mm:ss[.f{1,7}]" with an optional zone ("Z", "+01:00", "+0100"), the
    /// same with a space for 'T' or without seconds, a date alone ("2024-03-05"), and the invariant
    /// "MM/dd/yyyy[ HH:mm[:ss[.f{1,7}]]]"; surrounding whitespace is ignored, one-digit month, day
    /// and time fields are accepted. Without a zone the kind is Unspecified; zones follow `zones`.
    static std::optional<DateTime> Parse(std::string_view text, ZoneHandling zones = ZoneHandling::ToLocal);
    /// Reads `text` that must match the custom `pattern` exactly (see Format); missing date parts
    /// default like the runtime's (today when the pattern holds no date at all).
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern,
                                              ZoneHandling zones = ZoneHandling::ToLocal);

    /// The interval between two times (kinds ignored).
    TimeSpan operator-(const DateTime& other) const { return TimeSpan::FromTicks(ticks - other.ticks); }
    /// This time moved by an interval.
    DateTime operator+(TimeSpan value) const { return Add(value); }
    /// This time moved back by an interval.
    DateTime operator-(TimeSpan value) const { return Add(-value); }
    /// Equal ticks (kinds ignored, like the runtime).
    bool operator==(const DateTime& other) const { return ticks == other.ticks; }
    /// Ordered by ticks (kinds ignored).
    std::strong_ordering operator<=>(const DateTime& other) const { return ticks <=> other.ticks; }

private:
    friend class DateTimeFormat;

    constexpr DateTime(int64_t ticks, DateTimeKind kind, bool ambiguousDaylight)
        : ticks(ticks), kind(kind), ambiguousDaylight(ambiguousDaylight) {}
    static int64_t DateToTicks(int year, int month, int day);
    DateTime AddScaled(double value, int64_t scale) const;
    int DatePart(int part) const;

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
    // A local time in the repeated hour that came from the daylight-saving side, so converting
    // it back to UTC returns the instant it came from.
    bool ambiguousDaylight = false;
};

inline constexpr DateTime DateTime::MinValue = DateTime(0, DateTimeKind::Unspecified, false);
inline constexpr DateTime DateTime::MaxValue = DateTime(MaxTicks, DateTimeKind::Unspecified, false);
inline constexpr DateTime DateTime::UnixEpoch = DateTime(621355968000000000, DateTimeKind::Utc, false);

}  // namespace engine
