#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// English (invariant culture) month and weekday names and standard date patterns.
class DateTimeNames {
public:
    /// "January".."December" or "Jan".."Dec"; month 1..12.
    static std::string_view Month(int month, bool abbreviated);
    /// "Sunday".."Saturday" or "Sun".."Sat"; dayOfWeek 0 (Sunday)..6.
    static std::string_view Day(int dayOfWeek, bool abbreviated);
    /// The month (1..12) whose name starts `text`, case-insensitive; sets *length to its size.
    static std::optional<int> MatchMonth(std::string_view text, bool abbreviated, size_t* length);
    /// The weekday (0..6) whose name starts `text`, case-insensitive; sets *length to its size.
    static std::optional<int> MatchDay(std::string_view text, bool abbreviated, size_t* length);
    /// The custom pattern of a one-letter standard format ("d", "G", "o", "s", "u", ...);
    /// nullopt for letters that are not standard formats.
    static std::optional<std::string_view> StandardPattern(char letter);
    /// True when `text` starts with `word`, ignoring ASCII case.
    static bool StartsWithIgnoreCase(std::string_view text, std::string_view word);
};

}  // namespace engine
