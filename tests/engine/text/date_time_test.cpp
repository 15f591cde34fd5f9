/*
 * Exercises DateTime from raw ticks and calendar fields through arithmetic, parsing and formatting
 * to conversions between local time and UTC. The fixture pins the process's TZ variable for each
 * test, because local conversions, offsets in formatted text and the reading of zoned text all
 * depend on it. Equality between dates compares ticks and ignores the kind, so tests that care
 * about Unspecified, Utc or Local check Kind separately. Most cases are tables whose rows pair an
 * input with its exact expected value, an empty optional standing for a refused input.
 */
#include "engine/text/date_time.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace engine {
namespace {

using Kind = DateTime::DateTimeKind;
using Zones = DateTime::ZoneHandling;

// The quoted parts are literal text, so the separators must match exactly when parsing. Three f
// letters keep milliseconds only; anything finer would be lost in a round trip.
constexpr const char* kSavePattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fff";

// Runs each test in Central European time (UTC+1, summer UTC+2 from the last Sunday of March
// 02:00 to the last Sunday of October 03:00) and restores the process's zone afterwards.
class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* previous = std::getenv("TZ");
        // The text is copied before setenv runs, because the pointer from getenv may no longer be
        // valid once the environment changes.
        savedZone = previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
        // POSIX zone strings count westwards, so CET-1 means one hour ahead of UTC. The final 1
        // makes setenv replace an existing value.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        // The C library picks up the changed variable here; without it, later conversions could go
        // on using the previous zone.
        tzset();
    }

    void TearDown() override {
        // A variable that was unset is removed again instead of being set to empty text, since the
        // two can mean different zones.
        if (savedZone) {
            setenv("TZ", savedZone->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Empty when TZ was not set before the test, which differs from a TZ set to an empty string.
    std::optional<std::string> savedZone;
};

TEST_F(DateTimeTest, TicksAndCalendarFields) {
    const DateTime date(2024, 3, 5, 14, 7, 9, 123);
    // A tick is 100 ns, so a day has 864,000,000,000 of them; this value is exactly 738,949 days
    // counted from 1 January of year 1.
    EXPECT_EQ(DateTime(2024, 3, 5).Ticks(), 638451936000000000);
    EXPECT_EQ(date.Year(), 2024);
    EXPECT_EQ(date.Month(), 3);
    EXPECT_EQ(date.Day(), 5);
    EXPECT_EQ(date.Hour(), 14);
    EXPECT_EQ(date.Minute(), 7);
    EXPECT_EQ(date.Second(), 9);
    EXPECT_EQ(date.Millisecond(), 123);
    EXPECT_EQ(date.DayOfWeek(), DateTime::Weekday::Tuesday);
    // 31 days of January, 29 of February in a leap year, and 5 of March.
    EXPECT_EQ(date.DayOfYear(), 65);
    EXPECT_EQ(date.Date(), DateTime(2024, 3, 5));
    EXPECT_EQ(date.TimeOfDay(), TimeSpan(0, 14, 7, 9, 123));

    EXPECT_EQ(DateTime::UnixEpoch.Ticks(), 621355968000000000);
    EXPECT_EQ(DateTime::UnixEpoch.Kind(), Kind::Utc);
    EXPECT_EQ(DateTime::MinValue.DayOfWeek(), DateTime::Weekday::Monday);
    const DateTime max = DateTime::MaxValue;
    // The last tick before year 10000, one short of 3,652,059 whole days, which is why all seven
    // fraction digits print as 9.
    EXPECT_EQ(max.Ticks(), 3155378975999999999);
    EXPECT_EQ(max.Format("yyyy-MM-dd HH:mm:ss.fffffff"), "9999-12-31 23:59:59.9999999");
    EXPECT_EQ(max.DayOfWeek(), DateTime::Weekday::Friday);
    EXPECT_EQ(max.DayOfYear(), 365);
    EXPECT_EQ(DateTime(2024, 12, 31).DayOfYear(), 366);
}

TEST_F(DateTimeTest, TryCreateRejectsInvalidFields) {
    struct Fields {
        int year, month, day, hour, minute, second, millisecond;
    };
    // Each row breaks one field and leaves the others valid, so a failure points at one range
    // check. The year 1900 is no leap year because centuries need to divide by 400, while 2000
    // below is one. Hour 24 and second 60 are refused too, so neither end-of-day midnight nor leap
    // seconds can be expressed.
    const Fields invalid[] = {
        {2023, 2, 29, 0, 0, 0, 0}, {1900, 2, 29, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0},
        {10000, 1, 1, 0, 0, 0, 0}, {2024, 0, 1, 0, 0, 0, 0},  {2024, 13, 1, 0, 0, 0, 0},
        {2024, 4, 31, 0, 0, 0, 0}, {2024, 1, 0, 0, 0, 0, 0},  {2024, 1, 1, 24, 0, 0, 0},
        {2024, 1, 1, 0, 60, 0, 0}, {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 1000},
        {2024, 1, 1, -1, 0, 0, 0},
    };
    for (const Fields& f : invalid) {
        EXPECT_FALSE(DateTime::TryCreate(f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond))
            << f.year << "-" << f.month << "-" << f.day << " " << f.hour << ":" << f.minute << ":"
            << f.second;
    }
    EXPECT_TRUE(DateTime::TryCreate(2024, 2, 29, 23, 59, 59, 999));
    EXPECT_TRUE(DateTime::TryCreate(2000, 2, 29));
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_FALSE(DateTime::IsLeapYear(2100));
}

TEST_F(DateTimeTest, ArithmeticRoundsLikeTheRuntime) {
    const DateTime start(2024, 3, 5, 12, 0, 0);
    // The fractional Add methods round to whole milliseconds, halves away from zero: 1.0005 s is
    // 1000.5 ms and becomes 1001, while -0.0004 s is -0.4 ms and becomes nothing.
    EXPECT_EQ(start.AddSeconds(1.0005) - start, TimeSpan::FromMilliseconds(1001));
    EXPECT_EQ(start.AddSeconds(-0.0004), start);
    EXPECT_EQ(start.AddMilliseconds(0.5) - start, TimeSpan::FromMilliseconds(1));
    EXPECT_EQ(start.AddMinutes(-1.5) - start, TimeSpan::FromSeconds(-90));
    // Noon on the 5th plus 36 hours is midnight at the start of the 7th.
    EXPECT_EQ(start.AddHours(36), DateTime(2024, 3, 7));
    EXPECT_EQ(start.AddDays(0.5), DateTime(2024, 3, 6));
    // 5 March is day 65 of 2024, so going back 65 days reaches noon on 31 December, and 12 hours
    // more its midnight.
    EXPECT_EQ(start.AddDays(-65).AddHours(-12), DateTime(2023, 12, 31));
    EXPECT_EQ(start.AddTicks(1).Ticks(), start.Ticks() + 1);
    EXPECT_EQ(start + TimeSpan::FromHours(12), DateTime(2024, 3, 6));
    EXPECT_EQ(start - TimeSpan::FromHours(12), DateTime(2024, 3, 5));
    // The same span is 6 days in 2024 and 5 in 2023, the difference being 29 February.
    EXPECT_EQ((DateTime(2024, 3, 5) - DateTime(2024, 2, 28)).Days(), 6);
    EXPECT_EQ((DateTime(2023, 3, 5) - DateTime(2023, 2, 28)).Days(), 5);
    // Arithmetic carries the kind of its starting value along.
    EXPECT_EQ(start.AddDays(1).Kind(), Kind::Unspecified);

    // Comparisons look at ticks only, whatever the kind.
    const DateTime utc(2024, 3, 5, 12, 0, 0, 0, Kind::Utc);
    EXPECT_EQ(utc, start);
    EXPECT_LT(start, start.AddTicks(1));
    EXPECT_GT(utc.AddTicks(1), start);
}

TEST_F(DateTimeTest, AddMonthsClampsToEndOfMonth) {
    struct Case {
        DateTime from;
        int months;
        DateTime expected;
    };
    // The day is kept when the target month has it and otherwise cut to that month's last day; the
    // time of day is untouched. Month counts may cross years either way: 13 back from January 2024
    // is December 2022. The last row goes 119,987 = 9998 * 12 + 11 months from January of year 1
    // to December 9999, the last month that exists.
    const Case cases[] = {
        {DateTime(2024, 1, 31), 1, DateTime(2024, 2, 29)},
        {DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
        {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
        {DateTime(2024, 5, 31), 1, DateTime(2024, 6, 30)},
        {DateTime(2024, 12, 15), 1, DateTime(2025, 1, 15)},
        {DateTime(2024, 1, 15), -1, DateTime(2023, 12, 15)},
        {DateTime(2024, 1, 31), -13, DateTime(2022, 12, 31)},
        {DateTime(2024, 1, 31), 25, DateTime(2026, 2, 28)},
        {DateTime(2024, 8, 31, 23, 59, 59, 999), 1, DateTime(2024, 9, 30, 23, 59, 59, 999)},
        {DateTime(1, 1, 1), 119987, DateTime(9999, 12, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.from.AddMonths(c.months), c.expected) << c.from.ToString() << " + " << c.months;
    }
    // Years follow the same rule: 29 February becomes the 28th unless the target year is a leap
    // year.
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(4), DateTime(2028, 2, 29));
}

TEST_F(DateTimeTest, SavePatternRoundTrips) {
    EXPECT_EQ(DateTime(2024, 3, 5, 14, 7, 9, 123).Format(kSavePattern), "2024-03-05T14:07:09.123");
    const DateTime dates[] = {
        DateTime::MinValue,
        DateTime(1970, 1, 1),
        DateTime(2024, 2, 29, 23, 59, 59, 999),
        DateTime(9999, 12, 31, 23, 59, 59, 999),
    };
    for (const DateTime& date : dates) {
        const std::string text = date.Format(kSavePattern);
        const std::optional<DateTime> parsed = DateTime::ParseExact(text, kSavePattern);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(parsed->Ticks(), date.Ticks()) << text;
        // The pattern has no zone letter, so the parsed value cannot claim to be UTC or local.
        EXPECT_EQ(parsed->Kind(), Kind::Unspecified);
        EXPECT_EQ(DateTime::Parse(text), date) << text;
        // ToString stops at whole seconds, so the fraction is taken off the expected value:
        // 23:59:59.999 comes back as 23:59:59.
        EXPECT_EQ(DateTime::Parse(date.ToString()),
                  date.AddTicks(-(date.Ticks() % TimeSpan::TicksPerSecond)));
    }
    // ParseExact allows no slack: a missing fraction digit, a one-digit month under MM, a trailing
    // space and a blank in place of the T are each refused.
    EXPECT_FALSE(DateTime::ParseExact("2024-03-05T14:07:09.12", kSavePattern));
    EXPECT_FALSE(DateTime::ParseExact("2024-3-05T14:07:09.123", kSavePattern));
    EXPECT_FALSE(DateTime::ParseExact("2024-03-05T14:07:09.123 ", kSavePattern));
    EXPECT_FALSE(DateTime::ParseExact("2024-03-05 14:07:09.123", kSavePattern));
}

TEST_F(DateTimeTest, ParseTable) {
    struct Case {
        const char* text;
        Zones zones;
        std::optional<DateTime> expected;
    };
    // Builds an expected value from whole seconds plus a fraction in ticks, because the
    // constructor only goes down to milliseconds: .5 is 5,000,000 ticks and .1234567 is 1,234,567.
    const auto at = [](int year, int month, int day, int hour, int minute, int second, int64_t fractionTicks,
                       Kind kind) {
        return DateTime(year, month, day, hour, minute, second, 0, kind).AddTicks(fractionTicks);
    };
    const Kind none = Kind::Unspecified;
    // Text without a zone stays Unspecified and is not shifted. With ToLocal, 14:07:09+05:30 is
    // 08:37:09 UTC and so 09:37:09 local. RoundtripKind keeps Z as UTC but still turns an explicit
    // offset into local time. Slash dates are read month first, so 13/05/2024 fails, and they
    // accept no zone. The last row would fall an hour before the earliest representable date, so
    // it is refused rather than clamped.
    const Case cases[] = {
        {"2024-03-05T14:07:09.123", Zones::ToLocal, at(2024, 3, 5, 14, 7, 9, 1230000, none)},
        {"2024-03-05T14:07:09", Zones::ToLocal, at(2024, 3, 5, 14, 7, 9, 0, none)},
        {"2024-03-05T14:07", Zones::ToLocal, at(2024, 3, 5, 14, 7, 0, 0, none)},
        {"2024-03-05 14:07:09", Zones::ToLocal, at(2024, 3, 5, 14, 7, 9, 0, none)},
        {"2024-03-05", Zones::ToLocal, at(2024, 3, 5, 0, 0, 0, 0, none)},
        {"2024-3-5", Zones::ToLocal, at(2024, 3, 5, 0, 0, 0, 0, none)},
        {"  2024-03-05T14:07:09  ", Zones::ToLocal, at(2024, 3, 5, 14, 7, 9, 0, none)},
        {"2024-03-05T14:07:09.5", Zones::ToLocal, at(2024, 3, 5, 14, 7, 9, 5000000, none)},
        {"2024-03-05T14:07:09.1234567", Zones::ToLocal, at(2024, 3, 5, 14, 7, 9, 1234567, none)},
        {"03/05/2024 14:07:09", Zones::ToLocal, at(2024, 3, 5, 14, 7, 9, 0, none)},
        {"03/05/2024 14:07", Zones::ToLocal, at(2024, 3, 5, 14, 7, 0, 0, none)},
        {"3/5/2024", Zones::ToLocal, at(2024, 3, 5, 0, 0, 0, 0, none)},
        // Zoned texts: to local time (UTC+1 in March, UTC+2 in July), kept UTC, or adjusted to UTC.
        {"2024-03-05T14:07:09Z", Zones::ToLocal, at(2024, 3, 5, 15, 7, 9, 0, Kind::Local)},
        {"2024-07-01T12:00:00Z", Zones::ToLocal, at(2024, 7, 1, 14, 0, 0, 0, Kind::Local)},
        {"2024-03-05T14:07:09+05:30", Zones::ToLocal, at(2024, 3, 5, 9, 37, 9, 0, Kind::Local)},
        {"2024-03-05T14:07:09Z", Zones::RoundtripKind, at(2024, 3, 5, 14, 7, 9, 0, Kind::Utc)},
        {"2024-03-05T14:07:09+02:00", Zones::RoundtripKind, at(2024, 3, 5, 13, 7, 9, 0, Kind::Local)},
        {"2024-03-05T14:07:09Z", Zones::AdjustToUniversal, at(2024, 3, 5, 14, 7, 9, 0, Kind::Utc)},
        {"2024-03-05T14:07:09+01:00", Zones::AdjustToUniversal, at(2024, 3, 5, 13, 7, 9, 0, Kind::Utc)},
        {"2024-03-05T14:07:09-0230", Zones::AdjustToUniversal, at(2024, 3, 5, 16, 37, 9, 0, Kind::Utc)},
        {"2024-03-05T14:07:09.5+05", Zones::AdjustToUniversal, at(2024, 3, 5, 9, 7, 9, 5000000, Kind::Utc)},
        {"2024-03-05 23:30Z", Zones::AdjustToUniversal, at(2024, 3, 5, 23, 30, 0, 0, Kind::Utc)},
        {"", Zones::ToLocal, std::nullopt},
        {"garbage", Zones::ToLocal, std::nullopt},
        {"2024-02-30", Zones::ToLocal, std::nullopt},
        {"2024-13-01", Zones::ToLocal, std::nullopt},
        {"2024-03-05T24:00:00", Zones::ToLocal, std::nullopt},
        {"2024-03-05T14:60", Zones::ToLocal, std::nullopt},
        {"2024-03-05T14:07:09.12345678", Zones::ToLocal, std::nullopt},
        {"2024-03-05T14:07:09.", Zones::ToLocal, std::nullopt},
        {"2024/03/05", Zones::ToLocal, std::nullopt},
        {"24-03-05", Zones::ToLocal, std::nullopt},
        {"2024-03-05T", Zones::ToLocal, std::nullopt},
        {"2024-03-05T14", Zones::ToLocal, std::nullopt},
        {"2024-03-05X14:07", Zones::ToLocal, std::nullopt},
        {"2024-03-05T14:07:09+15:00", Zones::ToLocal, std::nullopt},
        {"2024-03-05T14:07:09+01:60", Zones::ToLocal, std::nullopt},
        {"2024-03-05T14:07:09+", Zones::ToLocal, std::nullopt},
        {"13/05/2024", Zones::ToLocal, std::nullopt},
        {"03/05/2024 14:07:09Z", Zones::ToLocal, std::nullopt},
        {"0001-01-01T00:00:00+01:00", Zones::ToLocal, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<DateTime> parsed = DateTime::Parse(c.text, c.zones);
        // An assertion and not an expectation, because the lines below dereference both optionals;
        // a mismatch has to stop the test here.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << "'" << c.text << "'";
        if (parsed) {
            // Ticks and kind are compared separately, since comparing the dates directly would let
            // a wrong kind pass.
            EXPECT_EQ(parsed->Ticks(), c.expected->Ticks()) << c.text << " read as " << parsed->Format("o");
            EXPECT_EQ(parsed->Kind(), c.expected->Kind()) << c.text;
        }
    }
}

TEST_F(DateTimeTest, FormatPatternLetters) {
    const DateTime date(2024, 3, 5, 14, 7, 9, 120);
    const DateTime early(2005, 1, 2, 3, 4, 5);
    const DateTime utc(2024, 7, 1, 8, 0, 0, 0, Kind::Utc);
    const DateTime local(2024, 7, 1, 8, 0, 0, 0, Kind::Local);
    struct Case {
        // A reference, so rows can share the dates above. The temporary used in the midnight row
        // lives as long as the array, because brace initialisation of an aggregate extends it.
        const DateTime& value;
        const char* pattern;
        const char* expected;
    };
    // A pattern of one letter is a standard format, so "d" gives the whole date, and a leading %
    // is needed to get the single field, as in "%d". Capital F drops trailing zeros, and the dot
    // as well when nothing follows it, so early prints "05". Letters without a meaning, such as T,
    // are copied. An Unspecified date prints nothing for K but the local offset for zzz. U
    // converts to UTC first, turning 08:00 into 06:00, whereas u and R append their suffix without
    // shifting the time.
    const Case cases[] = {
        {date, "yyyy yy y", "2024 24 24"},
        {early, "y M d H h m s", "5 1 2 3 3 4 5"},
        {early, "yy MM dd HH hh mm ss", "05 01 02 03 03 04 05"},
        {date, "MMM MMMM ddd dddd", "Mar March Tue Tuesday"},
        {date, "hh:mm tt|h t", "02:07 PM|2 P"},
        {early, "tt", "AM"},
        {DateTime(2024, 1, 1), "h tt", "12 AM"},
        {date, "HH:mm:ss.fff", "14:07:09.120"},
        {date, "ss.ff|ss.f|ffffff|fffffff", "09.12|09.1|120000|1200000"},
        {date, "ss.FFF|ss.FFFFFFF", "09.12|09.12"},
        {early, "ss.FFF", "05"},
        {date, "%d|%M", "5|3"},
        {date, "'Day' d\\'\\s \"q\"", "Day 5's q"},
        {date, "'it''s'", "its"},
        {date, "%g", "A.D."},
        {date, "%K", ""},
        {utc, "%K", "Z"},
        {local, "K|zzz|zz|z", "+02:00|+02:00|+02|+2"},
        {date, "zzz", "+01:00"},
        {date, "", "03/05/2024 14:07:09"},
        {date, "G", "03/05/2024 14:07:09"},
        {date, "d", "03/05/2024"},
        {date, "D", "Tuesday, 05 March 2024"},
        {date, "s", "2024-03-05T14:07:09"},
        {date, "o", "2024-03-05T14:07:09.1200000"},
        {utc, "o", "2024-07-01T08:00:00.0000000Z"},
        {local, "o", "2024-07-01T08:00:00.0000000+02:00"},
        {date, "u", "2024-03-05 14:07:09Z"},
        {date, "R", "Tue, 05 Mar 2024 14:07:09 GMT"},
        {local, "U", "Monday, 01 July 2024 06:00:00"},
        {date, "t|T", "P|T"},
        {date, "g", "03/05/2024 14:07"},
        {date, "t", "14:07"},
        {date, "y", "2024 March"},
        {date, "M", "March 05"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.Format(c.pattern), c.expected) << "'" << c.pattern << "'";
    }
    EXPECT_EQ(date.ToString(), "03/05/2024 14:07:09");
}

TEST_F(DateTimeTest, MalformedPatternsReport) {
    const DateTime date(2024, 3, 5);
    // The failures are more than seven fraction digits, an unclosed quote, a % or backslash with
    // nothing valid after it, and single letters that name no standard format. K belongs to the
    // last group: it works as "%K" or inside a longer pattern, but not alone.
    const char* patterns[] = {"ffffffff", "'abc", "%%", "%", "ss\\", "Q", "K", "'a\\"};
    for (const char* pattern : patterns) {
        std::string error;
        EXPECT_FALSE(date.TryFormat(pattern, &error).has_value()) << pattern;
        EXPECT_FALSE(error.empty()) << pattern;
        // Format has no way to report an error, so it hands back the pattern unchanged; callers
        // who need to know use TryFormat.
        EXPECT_EQ(date.Format(pattern), pattern);
    }
}

TEST_F(DateTimeTest, ParseExactWithNamesAndTwoDigitYears) {
    // Month names and the AM/PM mark are matched without regard to case, and a single h accepts a
    // one-digit hour.
    EXPECT_EQ(DateTime::ParseExact("05 mar 2024 2:07 pm", "dd MMM yyyy h:mm tt"),
              DateTime(2024, 3, 5, 14, 7, 0));
    EXPECT_EQ(DateTime::ParseExact("Tuesday, 05 March 2024", "dddd, dd MMMM yyyy"), DateTime(2024, 3, 5));
    // A weekday name is checked against the date and not skipped: 5 March 2024 was a Tuesday.
    EXPECT_FALSE(DateTime::ParseExact("Monday, 05 March 2024", "dddd, dd MMMM yyyy"));
    EXPECT_EQ(DateTime::ParseExact("12:30 AM 1/2/99", "hh:mm tt M/d/yy"), DateTime(1999, 1, 2, 0, 30, 0));
    // Two-digit years fall in the range 1930 to 2029, so 29 and 30 land a century apart. Month and
    // day, absent from the pattern, default to 1.
    EXPECT_EQ(DateTime::ParseExact("29", "yy"), DateTime(2029, 1, 1));
    EXPECT_EQ(DateTime::ParseExact("30", "yy"), DateTime(1930, 1, 1));
    // With capital F the fraction is optional, and so is the dot before it, as the next line
    // shows.
    EXPECT_EQ(DateTime::ParseExact("09.5", "ss.FFF")->Millisecond(), 500);
    EXPECT_EQ(DateTime::ParseExact("09", "ss.FFF")->Second(), 9);
    const std::optional<DateTime> utc =
        DateTime::ParseExact("2024-03-05T14:07:09.1230000Z", "o", Zones::RoundtripKind);
    ASSERT_TRUE(utc.has_value());
    EXPECT_EQ(utc->Kind(), Kind::Utc);
    EXPECT_EQ(utc->Format("o"), "2024-03-05T14:07:09.1230000Z");
    EXPECT_EQ(DateTime::ParseExact("03/05/2024 14:07:09", "G"), DateTime(2024, 3, 5, 14, 7, 9));
    EXPECT_FALSE(DateTime::ParseExact("x", "Q"));
    EXPECT_FALSE(DateTime::ParseExact("", ""));

    // A pattern without a date reads today's date (either side of midnight).
    const DateTime before = DateTime::Now().Date();
    const std::optional<DateTime> timeOnly = DateTime::ParseExact("07:45", "HH:mm");
    const DateTime after = DateTime::Now().Date();
    ASSERT_TRUE(timeOnly.has_value());
    // Today's date is read before and after the parse, so a run that crosses midnight matches one
    // of the two.
    EXPECT_TRUE(timeOnly->Date() == before || timeOnly->Date() == after);
    EXPECT_EQ(timeOnly->TimeOfDay(), TimeSpan(0, 7, 45, 0));
}

TEST_F(DateTimeTest, ConversionsThroughLocalZone) {
    const DateTime winter(2024, 1, 15, 12, 0, 0);
    // ToUniversalTime takes an Unspecified value as local, so 12:00 in winter becomes 11:00, the
    // opposite of what ToLocalTime assumes below.
    EXPECT_EQ(winter.ToUniversalTime(), DateTime(2024, 1, 15, 11, 0, 0));
    EXPECT_EQ(winter.ToUniversalTime().Kind(), Kind::Utc);
    EXPECT_EQ(DateTime(2024, 7, 15, 12, 0, 0, 0, Kind::Local).ToUniversalTime(),
              DateTime(2024, 7, 15, 10, 0, 0));
    // Unspecified counts as UTC for ToLocalTime.
    EXPECT_EQ(winter.ToLocalTime(), DateTime(2024, 1, 15, 13, 0, 0));
    EXPECT_EQ(winter.ToLocalTime().Kind(), Kind::Local);
    const DateTime utc(2024, 1, 15, 12, 0, 0, 0, Kind::Utc);
    // A value that is already UTC is not shifted a second time.
    EXPECT_EQ(utc.ToUniversalTime(), utc);
    EXPECT_EQ(utc.ToLocalTime().ToUniversalTime(), utc);
    EXPECT_EQ(DateTime::UnixEpoch.ToLocalTime().Format("o"), "1970-01-01T01:00:00.0000000+01:00");

    // The repeated hour maps to standard time, unless it came from the daylight side.
    EXPECT_EQ(DateTime(2024, 10, 27, 2, 30, 0).ToUniversalTime(), DateTime(2024, 10, 27, 1, 30, 0));
    // Clocks go back at 03:00 on this day, so 00:30 UTC at +2 and 01:30 UTC at +1 both read 02:30
    // locally.
    const DateTime fromDaylight = DateTime(2024, 10, 27, 0, 30, 0, 0, Kind::Utc).ToLocalTime();
    const DateTime fromStandard = DateTime(2024, 10, 27, 1, 30, 0, 0, Kind::Utc).ToLocalTime();
    EXPECT_EQ(fromDaylight, DateTime(2024, 10, 27, 2, 30, 0));
    EXPECT_EQ(fromStandard, DateTime(2024, 10, 27, 2, 30, 0));
    // The two values compare equal, yet each returns to its own UTC instant, so a local value
    // remembers which side of the change it came from in something other than its ticks.
    EXPECT_EQ(fromDaylight.ToUniversalTime(), DateTime(2024, 10, 27, 0, 30, 0));
    EXPECT_EQ(fromStandard.ToUniversalTime(), DateTime(2024, 10, 27, 1, 30, 0));
    EXPECT_EQ(fromDaylight.Format("zzz"), "+02:00");
    EXPECT_EQ(fromStandard.Format("zzz"), "+01:00");
    // The skipped hour uses the offset after the jump.
    EXPECT_EQ(DateTime(2024, 3, 31, 2, 30, 0).ToUniversalTime(), DateTime(2024, 3, 31, 0, 30, 0));

    // Clamped at the ends of the range rather than wrapping.
    EXPECT_EQ(DateTime::MaxValue.WithKind(Kind::Utc).ToLocalTime(), DateTime::MaxValue);
    // The smallest date counts as local here, and taking off an hour would go below zero ticks, so
    // it stays where it is.
    EXPECT_EQ(DateTime::MinValue.ToUniversalTime(), DateTime::MinValue);

    const DateTime now = DateTime::Now();
    const DateTime utcNow = DateTime::UtcNow();
    EXPECT_EQ(now.Kind(), Kind::Local);
    EXPECT_EQ(utcNow.Kind(), Kind::Utc);
    // Subtraction ignores the kinds, so the difference is the zone offset itself: one hour in
    // winter or two in summer. The margin of 0.01 hours, 36 seconds, covers the time between the
    // two clock reads.
    const double offsetHours = (now - utcNow).TotalHours();
    EXPECT_TRUE(std::abs(offsetHours - 1.0) < 0.01 || std::abs(offsetHours - 2.0) < 0.01) << offsetHours;
}

}  // namespace
}  // namespace engine
