#include "engine/text/date_time_names.hpp"

#include "engine/core/assert.hpp"

#include <array>

namespace engine {

namespace {

constexpr std::array<std::string_view, 12> kMonths = {"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};
constexpr size_t kAbbreviationLength = 3;

// Changes A to Z only, independent of the C locale.
char ToLower(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// Returns the zero-based position of the first name that starts the text; *length is written only
// on a match. The text may run on: abbreviated matching of "January" finds "Jan" with length 3 and
// leaves "uary" to the caller.
template <size_t N>
std::optional<int> MatchName(const std::array<std::string_view, N>& names, std::string_view text,
                             bool abbreviated, size_t* length) {
    for (size_t i = 0; i < N; ++i) {
        const std::string_view name = abbreviated ? names[i].substr(0, kAbbreviationLength) : names[i];
        if (DateTimeNames::StartsWithIgnoreCase(text, name)) {
            *length = name.size();
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

}  // namespace

std::string_view DateTimeNames::Month(int month, bool abbreviated) {
    SIRENLINE_ASSERT(month >= 1 && month <= 12, "month out of range 1..12");
    const std::string_view name = kMonths[static_cast<size_t>(month - 1)];
    return abbreviated ? name.substr(0, kAbbreviationLength) : name;
}

std::string_view DateTimeNames::Day(int dayOfWeek, bool abbreviated) {
    SIRENLINE_ASSERT(dayOfWeek >= 0 && dayOfWeek <= 6, "day of week out of range 0..6");
    const std::string_view name = kDays[static_cast<size_t>(dayOfWeek)];
    return abbreviated ? name.substr(0, kAbbreviationLength) : name;
}

std::optional<int> DateTimeNames::MatchMonth(std::string_view text, bool abbreviated, size_t* length) {
    const std::optional<int> index = MatchName(kMonths, text, abbreviated, length);
    // Table positions count from 0 but months from 1, so "Mar" at position 2 becomes 3.
    return index ? std::optional<int>(*index + 1) : std::nullopt;
}

std::optional<int> DateTimeNames::MatchDay(std::string_view text, bool abbreviated, size_t* length) {
    return MatchName(kDays, text, abbreviated, length);
}

// Case matters for some letters: 'd' and 'D' differ, while 'm' and 'M' share a pattern.
std::optional<std::string_view> DateTimeNames::StandardPattern(char letter) {
    switch (letter) {
        case 'd':
            return "MM/dd/yyyy";
        case 'D':
            return "dddd, dd MMMM yyyy";
        case 'f':
            return "dddd, dd MMMM yyyy HH:mm";
        case 'F':
        case 'U':
            return "dddd, dd MMMM yyyy HH:mm:ss";
        case 'g':
            return "MM/dd/yyyy HH:mm";
        case 'G':
            return "MM/dd/yyyy HH:mm:ss";
        case 'm':
        case 'M':
            return "MMMM dd";
        case 'o':
        case 'O':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
        case 'r':
        case 'R':
            // The quotes around GMT keep its 'M' from being taken as the month.
            return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        case 's':
            return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        case 't':
            return "HH:mm";
        case 'T':
            return "HH:mm:ss";
        case 'u':
            return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        case 'y':
        case 'Y':
            return "yyyy MMMM";
        default:
            return std::nullopt;
    }
}

bool DateTimeNames::StartsWithIgnoreCase(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) {
        return false;
    }
    for (size_t i = 0; i < word.size(); ++i) {
        if (ToLower(text[i]) != ToLower(word[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
