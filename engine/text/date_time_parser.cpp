/*
 * Reads dates by walking a text and a pattern in step. ParseGeneral trims the text and tries a
 * fixed list of layouts through ParseExact, which expands a one-letter format, lets ExactReader
 * collect the parts into a Fields record, and hands that record to Build. Build fills in missing
 * date parts, checks the calendar and applies the zone. A mismatch at any stage gives nullopt, and
 * a new Fields for each attempt keeps values of a failed layout out of the next.
 */
#include "engine/text/date_time_parser.hpp"

#include "engine/text/date_time_names.hpp"

#include <algorithm>
#include <array>

namespace engine {

namespace {

constexpr size_t kMaxFractionDigits = 7;
// Offsets from -14:00 to +14:00 are accepted, both ends included.
constexpr int kMaxOffsetHours = 14;
// Two-digit years up to this value (of the century 2000) read as 20yy, the rest as 19yy.
constexpr int kTwoDigitYearMax = 29;

// The layouts of DateTime::Parse: ISO-8601 with 'T' or a space, then the invariant culture's.
constexpr std::array<std::string_view, 8> kGeneralPatterns = {
    "yyyy-M-d'T'H:m:s.FFFFFFFK",
    "yyyy-M-d'T'H:mK",
    "yyyy-M-d H:m:s.FFFFFFFK",
    "yyyy-M-d H:mK",
    "yyyy-M-d",
    "M/d/yyyy H:m:s.FFFFFFF",
    "M/d/yyyy H:m",
    "M/d/yyyy",
};

// The raw parts as read, before they are checked against each other. Date parts, meridiem and
// weekday use -1 for "not in the pattern"; the time parts start at 0, so an absent time means
// midnight.
struct Fields {
    int year = -1;
    int month = -1;
    int day = -1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int64_t fractionTicks = 0;
    // 0 for AM, 1 for PM.
    int meridiem = -1;
    int weekday = -1;
    bool hasZone = false;
    // Set for a literal "Z" but not for "+00:00", a difference that RoundtripKind depends on.
    bool utcDesignator = false;
    int64_t offsetTicks = 0;
};

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

bool IsWhite(char ch) {
    // The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage
    // return.
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

size_t RepeatCount(std::string_view pattern, size_t index) {
    size_t count = 1;
    while (index + count < pattern.size() && pattern[index + count] == pattern[index]) {
        ++count;
    }
    return count;
}

// Matches one text against one pattern, once: the positions t and p only move forward, and nothing
// is restored after a failed step. Both views must stay valid while it reads.
class ExactReader {
public:
    ExactReader(std::string_view text, std::string_view pattern, bool strictFraction)
        : text(text), pattern(pattern), strictFraction(strictFraction) {}

    bool Read(Fields& fields);

private:
    bool ReadToken(Fields& fields);
    bool ReadLiteralChar(char ch);
    bool ReadQuoted();
    bool ReadDecimalPoint();
    bool ReadNumber(size_t minDigits, size_t maxDigits, int& value);
    bool ReadField(size_t count, int minimum, int maximum, int& value);
    bool ReadFraction(char letter, size_t count, Fields& fields);
    bool ReadMeridiem(size_t count, Fields& fields);
    bool ReadOffset(bool optional, size_t count, Fields& fields);
    bool ReadName(bool month, size_t count, Fields& fields);

    std::string_view text;
    std::string_view pattern;
    // Demands at least one digit after a decimal point that was read, so "10:20:30." is refused;
    // without it an 'F' run accepts zero digits there.
    bool strictFraction;
    size_t t = 0;
    size_t p = 0;
    // True only while the element right after an unquoted point is read.
    bool pointJustRead = false;
};

// Stops at maxDigits even if more digits follow, which lets adjoining fields such as "yyyyMMdd"
// split "20240305" correctly. On failure value and t are already changed, so the caller must give
// up.
bool ExactReader::ReadNumber(size_t minDigits, size_t maxDigits, int& value) {
    size_t digits = 0;
    value = 0;
    while (digits < maxDigits && t < text.size() && IsDigit(text[t])) {
        value = value * 10 + (text[t++] - '0');
        ++digits;
    }
    return digits >= minDigits;
}

// A single pattern letter reads one or two digits; a doubled one reads exactly two.
bool ExactReader::ReadField(size_t count, int minimum, int maximum, int& value) {
    const size_t digits = std::min<size_t>(count, 2);
    return ReadNumber(digits == 1 ? 1 : 2, 2, value) && value >= minimum && value <= maximum;
}

bool ExactReader::ReadLiteralChar(char ch) {
    if (t < text.size() && text[t] == ch) {
        ++t;
        return true;
    }
    return false;
}

// Compares the quoted pattern text with the input character by character, case-sensitively. False
// means either a mismatch or a literal that is never closed.
bool ExactReader::ReadQuoted() {
    const char quote = pattern[p++];
    while (p < pattern.size()) {
        char ch = pattern[p++];
        if (ch == quote) {
            return true;
        }
        if (ch == '\\') {
            if (p >= pattern.size()) {
                return false;
            }
            ch = pattern[p++];
        }
        if (!ReadLiteralChar(ch)) {
            return false;
        }
    }
    return false;
}

// An unquoted '.' before an 'F' run is optional in the text, like the fraction itself.
bool ExactReader::ReadDecimalPoint() {
    ++p;
    if (ReadLiteralChar('.')) {
        pointJustRead = true;
        return true;
    }
    if (p < pattern.size() && pattern[p] == 'F') {
        // Skips the 'F' run along with the missing point: for "10:20:30Z" under "s.FFFFFFFK" the
        // pattern moves straight on to 'K', which then reads the "Z".
        p += RepeatCount(pattern, p);
        return true;
    }
    return false;
}

bool ExactReader::ReadFraction(char letter, size_t count, Fields& fields) {
    if (count > kMaxFractionDigits) {
        return false;
    }
    const size_t start = t;
    int value = 0;
    // 'f' needs exactly count digits, 'F' takes up to count.
    const size_t minDigits = letter == 'f' ? count : (strictFraction && pointJustRead ? 1 : 0);
    if (!ReadNumber(minDigits, count, value)) {
        return false;
    }
    int64_t ticks = value;
    // Scales to ticks by the digits actually read: "5" is multiplied by ten six times and gives
    // 5,000,000 ticks, half a second.
    for (size_t digits = t - start; digits < kMaxFractionDigits; ++digits) {
        ticks *= 10;
    }
    fields.fractionTicks = ticks;
    return true;
}

bool ExactReader::ReadMeridiem(size_t count, Fields& fields) {
    const std::string_view rest = text.substr(t);
    for (int meridiem = 0; meridiem < 2; ++meridiem) {
        const std::string_view designator = meridiem == 0 ? "AM" : "PM";
        const std::string_view wanted = count == 1 ? designator.substr(0, 1) : designator;
        if (DateTimeNames::StartsWithIgnoreCase(rest, wanted)) {
            t += wanted.size();
            fields.meridiem = meridiem;
            return true;
        }
    }
    return false;
}

// Reads "+hh:mm", "+hhmm" or "+hh" ('z' and 'zz' take hours only; 'K' also takes "Z" or nothing).
bool ExactReader::ReadOffset(bool optional, size_t count, Fields& fields) {
    // Here optional means the pattern letter is 'K'; 'z' runs don't accept "Z".
    if (optional && ReadLiteralChar('Z')) {
        fields.hasZone = true;
        fields.utcDesignator = true;
        return true;
    }
    // Must be noted before the next line consumes the sign.
    const bool negative = t < text.size() && text[t] == '-';
    if (!ReadLiteralChar('+') && !ReadLiteralChar('-')) {
        return optional;
    }
    int hours = 0;
    int minutes = 0;
    const bool hoursOnly = !optional && count < 3;
    // Just a lone 'z' takes a one-digit hour, as in "+5".
    if (!ReadNumber((optional || count >= 2) ? 2 : 1, 2, hours)) {
        return false;
    }
    if (!hoursOnly) {
        const bool colon = ReadLiteralChar(':');
        const bool anyMinutes = t < text.size() && IsDigit(text[t]);
        // Under 'K' minutes may be left out, so "+01" passes, but a colon makes them required;
        // "zzz" requires them in either case.
        if ((colon || !optional || anyMinutes) && !ReadNumber(2, 2, minutes)) {
            return false;
        }
    }
    // 14:00 itself passes, 14:01 does not.
    if (hours > kMaxOffsetHours || minutes > 59 || (hours == kMaxOffsetHours && minutes > 0)) {
        return false;
    }
    const int64_t ticks = hours * TimeSpan::TicksPerHour + minutes * TimeSpan::TicksPerMinute;
    fields.hasZone = true;
    fields.offsetTicks = negative ? -ticks : ticks;
    return true;
}

// Three letters match the short name and longer runs the full one. A weekday is stored just for
// the check in Build.
bool ExactReader::ReadName(bool month, size_t count, Fields& fields) {
    size_t length = 0;
    const std::string_view rest = text.substr(t);
    const std::optional<int> found = month ? DateTimeNames::MatchMonth(rest, count == 3, &length)
                                           : DateTimeNames::MatchDay(rest, count == 3, &length);
    if (!found) {
        return false;
    }
    t += length;
    (month ? fields.month : fields.weekday) = *found;
    return true;
}

bool ExactReader::ReadToken(Fields& fields) {
    const char ch = pattern[p];
    // Characters that are no pattern letter must appear in the text as they are, one at a time.
    if (std::string_view("yMdhHmsfFtzKg").find(ch) == std::string_view::npos) {
        ++p;
        return ReadLiteralChar(ch);
    }
    const size_t count = RepeatCount(pattern, p);
    p += count;
    switch (ch) {
        case 'y': {
            if (count > 2) {
                // Three or more letters demand exactly that many digits, so "yyyy" refuses "124".
                return ReadNumber(count, count, fields.year);
            }
            int year = 0;
            if (!ReadNumber(count, 2, year)) {
                return false;
            }
            // "29" becomes 2029 and "30" becomes 1930.
            fields.year = year + (year <= kTwoDigitYearMax ? 2000 : 1900);
            return true;
        }
        case 'M':
            return count <= 2 ? ReadField(count, 1, 12, fields.month) : ReadName(true, count, fields);
        case 'd':
            return count <= 2 ? ReadField(count, 1, 31, fields.day) : ReadName(false, count, fields);
        case 'h':
            return ReadField(count, 0, 12, fields.hour);
        case 'H':
            return ReadField(count, 0, 23, fields.hour);
        case 'm':
            return ReadField(count, 0, 59, fields.minute);
        case 's':
            return ReadField(count, 0, 59, fields.second);
        case 'f':
        case 'F':
            return ReadFraction(ch, count, fields);
        case 't':
            return ReadMeridiem(count, fields);
        case 'z':
            return ReadOffset(false, count, fields);
        case 'K':
            return ReadOffset(true, count, fields);
        case 'g':
            if (!DateTimeNames::StartsWithIgnoreCase(text.substr(t), "A.D.")) {
                return false;
            }
            t += 4;
            return true;
        default:
            return false;
    }
}

bool ExactReader::Read(Fields& fields) {
    while (p < pattern.size()) {
        const char ch = pattern[p];
        // Sampled before the element is read, so the pass that sets the flag leaves it on for the
        // next pass, which then clears it.
        const bool wasPoint = pointJustRead;
        bool ok = false;
        if (ch == '\'' || ch == '"') {
            ok = ReadQuoted();
        } else if (ch == '\\' || ch == '%') {
            if (p + 1 >= pattern.size() || (ch == '%' && pattern[p + 1] == '%')) {
                return false;
            }
            if (ch == '\\') {
                p += 2;
                ok = ReadLiteralChar(pattern[p - 1]);
            } else {
                // A separate reader over one letter keeps "%d" from merging with a following 'd'.
                // It counts from the start of the remaining text, so its position is added to t.
                ExactReader single(text.substr(t), pattern.substr(p + 1, 1), strictFraction);
                ok = single.ReadToken(fields);
                t += single.t;
                p += 2;
            }
        } else if (ch == '.') {
            ok = ReadDecimalPoint();
        } else {
            ok = ReadToken(fields);
        }
        if (!ok) {
            return false;
        }
        if (wasPoint) {
            pointJustRead = false;
        }
    }
    // Leftover text is a mismatch; this is what lets the layouts be told apart when they are tried
    // in turn.
    return t == text.size();
}

// With no date at all today is used; with a year alone, 1 January of it. Otherwise a missing year
// is the current one and a missing month or day is 1. Results for patterns without a year thus
// depend on the clock: "02/29" under "MM/dd" parses only in a leap year.
void ApplyDefaultDate(Fields& fields) {
    if (fields.year != -1 && fields.month != -1 && fields.day != -1) {
        return;
    }
    const DateTime now = DateTime::Now();
    if (fields.month == -1 && fields.day == -1) {
        if (fields.year == -1) {
            fields.year = now.Year();
            fields.month = now.Month();
            fields.day = now.Day();
        } else {
            fields.month = 1;
            fields.day = 1;
        }
        return;
    }
    fields.year = fields.year == -1 ? now.Year() : fields.year;
    fields.month = fields.month == -1 ? 1 : fields.month;
    fields.day = fields.day == -1 ? 1 : fields.day;
}

std::optional<DateTime> Build(Fields fields, DateTime::ZoneHandling zones) {
    ApplyDefaultDate(fields);
    // 12 AM is hour 0, 12 PM stays 12, and 3 PM becomes 15.
    if (fields.meridiem == 0 && fields.hour == 12) {
        fields.hour = 0;
    } else if (fields.meridiem == 1 && fields.hour < 12) {
        fields.hour += 12;
    }
    const std::optional<DateTime> wallClock =
        DateTime::TryCreate(fields.year, fields.month, fields.day, fields.hour, fields.minute, fields.second);
    // TryCreate rejects impossible dates such as 30 February, which the 1 to 31 range check lets
    // through. A weekday that was read must fit the date.
    if (!wallClock || (fields.weekday >= 0 && static_cast<int>(wallClock->DayOfWeek()) != fields.weekday)) {
        return std::nullopt;
    }
    // Added separately because TryCreate takes whole milliseconds. The fraction is below one
    // second, so the sum can't pass MaxTicks.
    const int64_t ticks = wallClock->Ticks() + fields.fractionTicks;
    if (!fields.hasZone) {
        return DateTime::FromTicks(ticks);
    }
    // The offset is local minus UTC, hence the subtraction: 10:00 with "+01:00" is 09:00 UTC. Near
    // either end of the calendar this can leave the range, and returning nullopt avoids the assert
    // in FromTicks.
    const int64_t utcTicks = ticks - fields.offsetTicks;
    if (utcTicks < 0 || utcTicks > DateTime::MaxTicks) {
        return std::nullopt;
    }
    const DateTime utc = DateTime::FromTicks(utcTicks, DateTime::DateTimeKind::Utc);
    switch (zones) {
        case DateTime::ZoneHandling::AdjustToUniversal:
            return utc;
        case DateTime::ZoneHandling::RoundtripKind:
            return fields.utcDesignator ? utc : utc.ToLocalTime();
        case DateTime::ZoneHandling::ToLocal:
            break;
    }
    return utc.ToLocalTime();
}

}  // namespace

std::optional<DateTime> DateTimeParser::ParseExact(std::string_view text, std::string_view pattern,
                                                   DateTime::ZoneHandling zones, bool strictFraction) {
    if (pattern.size() == 1) {
        const std::optional<std::string_view> expanded = DateTimeNames::StandardPattern(pattern[0]);
        if (!expanded) {
            return std::nullopt;
        }
        pattern = *expanded;
    }
    // An empty pattern is refused here, unlike in DateTimeFormat::Format, where it means "G".
    Fields fields;
    if (pattern.empty() || !ExactReader(text, pattern, strictFraction).Read(fields)) {
        return std::nullopt;
    }
    return Build(fields, zones);
}

std::optional<DateTime> DateTimeParser::ParseGeneral(std::string_view text, DateTime::ZoneHandling zones) {
    while (!text.empty() && IsWhite(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhite(text.back())) {
        text.remove_suffix(1);
    }
    // The first layout that fits the whole text wins. "2024-03-05 10:20" fails the third one for
    // lack of seconds and matches the fourth. The listed layouts all hold year, month and day, so
    // today's date is never filled in here.
    for (const std::string_view pattern : kGeneralPatterns) {
        if (std::optional<DateTime> parsed = ParseExact(text, pattern, zones, true)) {
            return parsed;
        }
    }
    return std::nullopt;
}

}  // namespace engine
