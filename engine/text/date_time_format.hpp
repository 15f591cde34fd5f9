#pragma once

#include "engine/text/date_time.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Invariant-culture date-time patterns: the writer behind DateTime::Format.
class DateTimeFormat {
public:
    /// `value` written with a custom pattern or one-letter standard format; nullopt with the
    /// reason in *error on a malformed pattern (unclosed quote, "ffffffff", "%%", unknown letter).
    static std::optional<std::string> Format(const DateTime& value, std::string_view pattern,
                                             std::string* error);
};

}  // namespace engine
