#include "engine/text/date_time_format.hpp"

#include "engine/text/date_time_names.hpp"
#include "engine/text/local_time_zone.hpp"

#include <array>

namespace engine {

namespace {

// A tick is 100 ns, so a second holds 10,000,000 of them and seven decimal digits show a fraction
// completely.
constexpr int kMaxFractionDigits = 7;

size_t RepeatCount(std::string_view pattern, size_t index) {
    size_t count = 1;
    while (index + count < pattern.size() && pattern[index + count] == pattern[index]) {
        ++count;
    }
    return count;
}

// minDigits is a minimum width, not a cut: 5 with width 2 gives "05", 2024 with width 2 stays
// "2024". Pass non-negative values, since the zeros would land before a minus sign.
void AppendDigits(std::string& out, int64_t value, size_t minDigits) {
    std::string digits = std::to_string(value);
    if (digits.size() < minDigits) {
        out.append(minDigits - digits.size(), '0');
    }
    out += digits;
}

// Holds the value by reference and the pattern as a view, so both must outlive the writer; Format
// uses it as a temporary within one statement. The daylight flag is passed in because it is
// private to DateTime, which befriends DateTimeFormat but not this class.
class PatternWriter {
public:
    PatternWriter(const DateTime& value, bool ambiguousDaylight, std::string_view pattern, std::string* error)
        : value(value), ambiguousDaylight(ambiguousDaylight), pattern(pattern), error(error) {}

    bool Write(std::string& out);

private:
    bool WriteToken(std::string& out, size_t& index);
    bool WriteFraction(std::string& out, char letter, size_t count);
    bool WriteQuoted(std::string& out, size_t& index);
    void WriteOffset(std::string& out, size_t count) const;
    void WriteRoundTripZone(std::string& out) const;
    int64_t LocalOffsetTicks() const;
    // Returning false lets callers report and leave in one statement; with a null error pointer
    // the reason is dropped.
    bool Fail(std::string reason, size_t index) {
        if (error != nullptr) {
            *error = std::move(reason) + " at offset " + std::to_string(index) + " of date pattern \"" +
                     std::string(pattern) + "\"";
        }
        return false;
    }

    const DateTime& value;
    bool ambiguousDaylight;
    std::string_view pattern;
    std::string* error;
};

// Local minus UTC, so zones ahead of UTC come out positive: 10:00 local for 09:00 UTC gives one
// hour. In a repeated hour the flag tells which of the two possible instants is meant.
int64_t PatternWriter::LocalOffsetTicks() const {
    return value.Ticks() - LocalTimeZone::FromLocal(value.Ticks(), ambiguousDaylight).utcTicks;
}

// One 'z' gives unpadded hours, two pad them, three or more add minutes: an offset of minus three
// and a half hours appears as "-3", "-03" or "-03:30".
void PatternWriter::WriteOffset(std::string& out, size_t count) const {
    int64_t offset = LocalOffsetTicks();
    out.push_back(offset >= 0 ? '+' : '-');
    // The sign is already written, so the divisions below need the magnitude; a negative offset
    // would yield negative hours and minutes.
    offset = offset < 0 ? -offset : offset;
    const int64_t hours = offset / TimeSpan::TicksPerHour;
    const int64_t minutes = (offset / TimeSpan::TicksPerMinute) % 60;
    AppendDigits(out, hours, count <= 1 ? 1 : 2);
    if (count >= 3) {
        out.push_back(':');
        AppendDigits(out, minutes, 2);
    }
}

void PatternWriter::WriteRoundTripZone(std::string& out) const {
    switch (value.Kind()) {
        case DateTime::DateTimeKind::Utc:
            out.push_back('Z');
            break;
        case DateTime::DateTimeKind::Local:
            WriteOffset(out, 3);
            break;
        case DateTime::DateTimeKind::Unspecified:
            break;
    }
}

bool PatternWriter::WriteFraction(std::string& out, char letter, size_t count) {
    if (count > static_cast<size_t>(kMaxFractionDigits)) {
        return false;
    }
    int64_t fraction = value.Ticks() % TimeSpan::TicksPerSecond;
    // Drops the digits beyond the requested count by truncation, not rounding: 1234567 ticks with
    // count 3 become 123.
    for (size_t i = count; i < static_cast<size_t>(kMaxFractionDigits); ++i) {
        fraction /= 10;
    }
    size_t digits = count;
    if (letter == 'F') {
        // Strips trailing zeros and narrows the width in step, so leading zeros survive: 0.050 s
        // under "FFF" goes from 50 with width 3 to 5 with width 2 and prints "05".
        while (digits > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        if (digits == 0) {
            // No fraction to show: a decimal point written just before goes too.
            if (!out.empty() && out.back() == '.') {
                out.pop_back();
            }
            return true;
        }
    }
    AppendDigits(out, fraction, digits);
    return true;
}

// Enters on the opening quote and leaves index just past the closing one. The other quote
// character is plain text inside, and a backslash takes the next character literally, even the
// quote itself.
bool PatternWriter::WriteQuoted(std::string& out, size_t& index) {
    const char quote = pattern[index++];
    while (index < pattern.size()) {
        const char ch = pattern[index++];
        if (ch == quote) {
            return true;
        }
        if (ch == '\\') {
            if (index >= pattern.size()) {
                return Fail("escape at the end of a quoted literal", index - 1);
            }
            out.push_back(pattern[index++]);
        } else {
            out.push_back(ch);
        }
    }
    return Fail("unclosed quote", index);
}

bool PatternWriter::WriteToken(std::string& out, size_t& index) {
    const char ch = pattern[index];
    const size_t count = RepeatCount(pattern, index);
    const int hour = value.Hour();
    switch (ch) {
        case 'y':
            // One or two letters show the year modulo 100: 2005 gives "5" for "y", "05" for "yy"
            // and "02005" for "yyyyy".
            AppendDigits(out, count <= 2 ? value.Year() % 100 : value.Year(), count);
            break;
        case 'M':
            if (count <= 2) {
                AppendDigits(out, value.Month(), count);
            } else {
                out += DateTimeNames::Month(value.Month(), count == 3);
            }
            break;
        case 'd':
            if (count <= 2) {
                AppendDigits(out, value.Day(), count);
            } else {
                out += DateTimeNames::Day(static_cast<int>(value.DayOfWeek()), count == 3);
            }
            break;
        case 'h':
            // Hours 0 and 12 both show as 12, and 13 as 1; runs longer than two letters are
            // written like two.
            AppendDigits(out, hour % 12 == 0 ? 12 : hour % 12, std::min<size_t>(count, 2));
            break;
        case 'H':
            AppendDigits(out, hour, std::min<size_t>(count, 2));
            break;
        case 'm':
            AppendDigits(out, value.Minute(), std::min<size_t>(count, 2));
            break;
        case 's':
            AppendDigits(out, value.Second(), std::min<size_t>(count, 2));
            break;
        case 'f':
        case 'F':
            if (!WriteFraction(out, ch, count)) {
                return Fail("more than 7 fraction digits", index);
            }
            break;
        case 't': {
            const std::string_view designator = hour < 12 ? "AM" : "PM";
            out += count == 1 ? designator.substr(0, 1) : designator;
            break;
        }
        case 'g':
            out += "A.D.";
            break;
        case 'z':
            WriteOffset(out, count);
            break;
        case 'K':
            WriteRoundTripZone(out);
            break;
        default:
            // Returns before the shared advance below: just one character was written, so a
            // repeated literal such as "--" takes one pass per character.
            out.push_back(ch);
            ++index;
            return true;
    }
    index += count;
    return true;
}

bool PatternWriter::Write(std::string& out) {
    size_t index = 0;
    while (index < pattern.size()) {
        const char ch = pattern[index];
        if (ch == '\'' || ch == '"') {
            if (!WriteQuoted(out, index)) {
                return false;
            }
        } else if (ch == '\\') {
            if (index + 1 >= pattern.size()) {
                return Fail("escape at the end of the pattern", index);
            }
            out.push_back(pattern[index + 1]);
            index += 2;
        } else if (ch == '%') {
            if (index + 1 >= pattern.size() || pattern[index + 1] == '%') {
                return Fail("'%' without a pattern letter after it", index);
            }
            // Cutting out one letter stops it from joining a run: "%dd" on the 5th writes "5" and
            // then "5" again.
            const std::string_view single = pattern.substr(index + 1, 1);
            PatternWriter inner(value, ambiguousDaylight, single, error);
            size_t innerIndex = 0;
            if (!inner.WriteToken(out, innerIndex)) {
                return false;
            }
            index += 2;
        } else if (!WriteToken(out, index)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> DateTimeFormat::Format(const DateTime& value, std::string_view pattern,
                                                  std::string* error) {
    DateTime shown = value;
    std::string_view custom = pattern.empty() ? std::string_view("G") : pattern;
    // Length alone separates the two kinds of pattern, so "d" is the short date while "%d", two
    // characters long, is the day number.
    if (custom.size() == 1) {
        const std::optional<std::string_view> expanded = DateTimeNames::StandardPattern(custom[0]);
        if (!expanded) {
            if (error != nullptr) {
                *error = "unknown standard date format \"" + std::string(custom) + "\"";
            }
            return std::nullopt;
        }
        if (custom[0] == 'U') {
            // 'U' is the one letter that changes the value itself; the others print its fields as
            // they stand.
            shown = value.ToUniversalTime();
        }
        custom = *expanded;
    }
    std::string out;
    if (!PatternWriter(shown, shown.ambiguousDaylight, custom, error).Write(out)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
