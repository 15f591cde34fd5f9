#pragma once

#include "engine/text/date_time.hpp"

#include <optional>
#include <string_view>

namespace engine {

/// Reads invariant-culture date-time texts: exact custom patterns and the general layouts.
class DateTimeParser {
public:
    /// `text` read with a custom pattern it must match entirely; with `strictFraction`, a decimal
    /// point before an 'F' run must be followed by at least one digit.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view pattern,
                                              DateTime::ZoneHandling zones, bool strictFraction = false);
    /// `text` read in any of the layouts DateTime::Parse documents.
    static std::optional<DateTime> ParseGeneral(std::string_view text, DateTime::ZoneHandling zones);
};

}  // namespace engine
