/*
 * Converts between calendar fields and a single count of 100 ns ticks, and does date arithmetic on
 * that count. Fields go in through TryCreate and DateToTicks and come back out through DatePart;
 * nearly all additions end in AddTicks, while months and years are recomputed from the calendar.
 * Results are clamped to 0..MaxTicks, and each operation returns a new value. Zone lookups,
 * formatting and parsing are handed to LocalTimeZone, DateTimeFormat and DateTimeParser.
 */
#include "engine/text/date_time.hpp"

#include "engine/core/assert.hpp"
#include "engine/text/date_time_format.hpp"
#include "engine/text/date_time_parser.hpp"
#include "engine/text/local_time_zone.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

namespace engine {

namespace {

constexpr int kDaysPerYear = 365;
constexpr int kDaysPer4Years = kDaysPerYear * 4 + 1;
constexpr int kDaysPer100Years = kDaysPer4Years * 25 - 1;
constexpr int kDaysPer400Years = kDaysPer100Years * 4 + 1;
// 3652059 is the number of days in years 1 to 9999: 9999 * 365 plus 2424 leap days.
constexpr int64_t kMaxMillis = int64_t{3652059} * 86400000;

// Days before each month, indexed from zero. The thirteenth entry, the year's length, lets
// DaysInMonth subtract for December and ends DatePart's month search.
constexpr std::array<int, 13> kDaysToMonth365 = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<int, 13> kDaysToMonth366 = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

enum DatePartKind { kPartYear, kPartDayOfYear, kPartMonth, kPartDay };

int64_t ClampTicks(int64_t ticks) {
    return std::clamp<int64_t>(ticks, 0, DateTime::MaxTicks);
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind) {
    // Where the assert does not stop execution, invalid fields give tick 0 with the requested
    // kind.
    const std::optional<DateTime> made = TryCreate(year, month, day, hour, minute, second, millisecond, kind);
    SIRENLINE_ASSERT(made, "DateTime fields out of range");
    *this = made.value_or(DateTime(0, kind, false));
}

std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    // Year and month are tested before DaysInMonth runs, because it indexes its table by month.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999) {
        return std::nullopt;
    }
    const int64_t timeTicks =
        (int64_t{hour} * 3600 + int64_t{minute} * 60 + second) * TimeSpan::TicksPerSecond +
        int64_t{millisecond} * TimeSpan::TicksPerMillisecond;
    return DateTime(DateToTicks(year, month, day) + timeTicks, kind, false);
}

DateTime DateTime::FromTicks(int64_t ticks, DateTimeKind kind) {
    SIRENLINE_ASSERT(ticks >= 0 && ticks <= MaxTicks, "DateTime ticks out of range");
    return DateTime(ClampTicks(ticks), kind, false);
}

DateTime DateTime::UtcNow() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // The ratio 1/10000000 of a second is one tick, so the count adds directly to UnixEpoch.ticks.
    const int64_t units =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(sinceEpoch)
            .count();
    return DateTime(ClampTicks(UnixEpoch.ticks + units), DateTimeKind::Utc, false);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

bool DateTime::IsLeapYear(int year) {
    SIRENLINE_ASSERT(year >= 1 && year <= 9999, "year out of range 1..9999");
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    SIRENLINE_ASSERT(month >= 1 && month <= 12, "month out of range 1..12");
    const auto& days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    return days[static_cast<size_t>(month)] - days[static_cast<size_t>(month - 1)];
}

int64_t DateTime::DateToTicks(int year, int month, int day) {
    const auto& days = IsLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
    const int64_t y = year - 1;
    // Counts whole days before the date: 365 per past year, their leap days, then the days of this
    // year. For 1970-01-01, y = 1969 gives 718685 + 492 - 19 + 4 = 719162 days, which is
    // UnixEpoch.
    const int64_t n = y * 365 + y / 4 - y / 100 + y / 400 + days[static_cast<size_t>(month - 1)] + day - 1;
    return n * TimeSpan::TicksPerDay;
}

// Splits the day count into 400-, 100-, 4- and 1-year cycles (the runtime's algorithm).
int DateTime::DatePart(int part) const {
    int n = static_cast<int>(ticks / TimeSpan::TicksPerDay);
    const int y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    // The last day of a 400-year cycle, n = 146096, divides to 4 because the final century is one
    // day longer; the cap keeps it in that century. The cap on y1 does the same for day 366 of a
    // leap year.
    const int y100 = std::min(n / kDaysPer100Years, 3);
    n -= y100 * kDaysPer100Years;
    const int y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    const int y1 = std::min(n / kDaysPerYear, 3);
    if (part == kPartYear) {
        return y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
    }
    n -= y1 * kDaysPerYear;
    if (part == kPartDayOfYear) {
        return n + 1;
    }
    // y1 == 3 is the fourth year of its cycle. With y4 == 24 it is a century year, which is leap
    // only as the last of the four centuries.
    const bool leapYear = y1 == 3 && (y4 != 24 || y100 == 3);
    const auto& days = leapYear ? kDaysToMonth366 : kDaysToMonth365;
    // Dividing by 32 never overshoots, as no month is longer than 31 days. Day 59 of a common year
    // starts at month 2, and 59 >= days[2] moves it on to March.
    size_t month = static_cast<size_t>(n >> 5) + 1;
    while (n >= days[month]) {
        ++month;
    }
    if (part == kPartMonth) {
        return static_cast<int>(month);
    }
    return n - days[month - 1] + 1;
}

int DateTime::Year() const {
    return DatePart(kPartYear);
}

int DateTime::Month() const {
    return DatePart(kPartMonth);
}

int DateTime::Day() const {
    return DatePart(kPartDay);
}

DateTime::Weekday DateTime::DayOfWeek() const {
    // Day 0, 0001-01-01, was a Monday, hence the + 1 with Sunday as 0.
    return static_cast<Weekday>((ticks / TimeSpan::TicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
    return DatePart(kPartDayOfYear);
}

DateTime DateTime::Date() const {
    return DateTime(ticks - ticks % TimeSpan::TicksPerDay, kind, false);
}

DateTime DateTime::WithKind(DateTimeKind newKind) const {
    return DateTime(ticks, newKind, false);
}

DateTime DateTime::AddTicks(int64_t value) const {
    int64_t sum = 0;
    const bool overflow = __builtin_add_overflow(ticks, value, &sum);
    SIRENLINE_ASSERT(!overflow && sum >= 0 && sum <= MaxTicks, "DateTime arithmetic out of range");
    if (overflow) {
        // An overflowed sum has wrapped to the wrong sign, so it must be replaced before
        // ClampTicks sees it.
        sum = value > 0 ? MaxTicks : 0;
    }
    return DateTime(ClampTicks(sum), kind, false);
}

DateTime DateTime::Add(TimeSpan value) const {
    return AddTicks(value.Ticks());
}

// value x scale milliseconds, rounded half away from zero in double arithmetic like the runtime.
DateTime DateTime::AddScaled(double value, int64_t scale) const {
    // The cast below truncates toward zero, so adding a signed half first rounds: 0.0625 s is 62.5
    // ms and becomes 63, and -0.0625 s becomes -63.
    const double millis = value * static_cast<double>(scale) + (value >= 0 ? 0.5 : -0.5);
    const bool inRange =
        millis > static_cast<double>(-kMaxMillis) && millis < static_cast<double>(kMaxMillis);
    SIRENLINE_ASSERT(inRange, "DateTime addition out of range");
    // Must precede the cast, since converting an out-of-range double to int64_t is undefined. NaN
    // fails both comparisons and ends at tick 0.
    if (!inRange) {
        return DateTime(millis > 0 ? MaxTicks : 0, kind, false);
    }
    return AddTicks(static_cast<int64_t>(millis) * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::AddMilliseconds(double value) const {
    return AddScaled(value, 1);
}

DateTime DateTime::AddSeconds(double value) const {
    return AddScaled(value, 1000);
}

DateTime DateTime::AddMinutes(double value) const {
    return AddScaled(value, 60000);
}

DateTime DateTime::AddHours(double value) const {
    return AddScaled(value, 3600000);
}

// A day here is exactly 24 hours; no daylight-saving change is considered.
DateTime DateTime::AddDays(double value) const {
    return AddScaled(value, 86400000);
}

DateTime DateTime::AddMonths(int months) const {
    SIRENLINE_ASSERT(months >= -120000 && months <= 120000, "AddMonths out of range");
    // Clamping before the sum keeps index from overflowing.
    months = std::clamp(months, -120000, 120000);
    int year = Year();
    int month = Month();
    const int index = month - 1 + months;
    if (index >= 0) {
        month = index % 12 + 1;
        year += index / 12;
    } else {
        // Division truncates toward zero, so negative indexes need their own formula. March minus
        // 5 months has index -3: month 12 + (-2 % 12) = 10, year + (-14 / 12) = -1, so October of
        // the year before.
        month = 12 + (index + 1) % 12;
        year += (index - 11) / 12;
    }
    SIRENLINE_ASSERT(year >= 1 && year <= 9999, "AddMonths result out of range");
    if (year < 1 || year > 9999) {
        return DateTime(year < 1 ? 0 : MaxTicks, kind, false);
    }
    // The day is shortened only after the target month is known: 31 January 2024 plus one month
    // gives 29 February. The time of day carries over.
    const int day = std::min(Day(), DaysInMonth(year, month));
    return DateTime(DateToTicks(year, month, day) + ticks % TimeSpan::TicksPerDay, kind, false);
}

DateTime DateTime::AddYears(int years) const {
    SIRENLINE_ASSERT(years >= -10000 && years <= 10000, "AddYears out of range");
    // Clamped before multiplying, so the product stays within AddMonths's limits.
    return AddMonths(std::clamp(years, -10000, 10000) * 12);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) {
        return *this;
    }
    // Unspecified values are taken as local here, whereas ToLocalTime takes them as UTC.
    const LocalTimeZone::Resolution utc = LocalTimeZone::FromLocal(ticks, ambiguousDaylight);
    return DateTime(ClampTicks(utc.utcTicks), DateTimeKind::Utc, false);
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) {
        return *this;
    }
    const LocalTimeZone::Offset offset = LocalTimeZone::AtUtc(ticks);
    const int64_t local = ClampTicks(ticks + offset.ticks);
    // Two instants share one reading in the repeated hour; the flag records that this one was on
    // the daylight side. Outside daylight time the second lookup is skipped.
    const bool ambiguous = offset.daylight && LocalTimeZone::FromLocal(local, true).ambiguous;
    return DateTime(local, DateTimeKind::Local, ambiguous);
}

std::string DateTime::Format(std::string_view pattern) const {
    std::optional<std::string> text = DateTimeFormat::Format(*this, pattern, nullptr);
    return text ? std::move(*text) : std::string(pattern);
}

std::optional<std::string> DateTime::TryFormat(std::string_view pattern, std::string* error) const {
    return DateTimeFormat::Format(*this, pattern, error);
}

std::string DateTime::ToString() const {
    // Fractions of a second and the kind do not appear in this text.
    return Format("MM/dd/yyyy HH:mm:ss");
}

std::optional<DateTime> DateTime::Parse(std::string_view text, ZoneHandling zones) {
    return DateTimeParser::ParseGeneral(text, zones);
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view pattern,
                                             ZoneHandling zones) {
    return DateTimeParser::ParseExact(text, pattern, zones);
}

}  // namespace engine
