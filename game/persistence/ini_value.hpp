#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/date_time.hpp"

namespace game {

/// The text forms of the typed values of INI documents, all in the invariant culture. Each
/// `To` reader gives nullopt for a text that does not parse, so the caller can use its default.
class IniValue {
public:
    /// "1" or "0".
    [[nodiscard]] static std::string FromBool(bool value);
    /// A text that parses as a 32-bit integer (optional blanks and leading sign, decimal digits):
    /// true when non-zero.
    [[nodiscard]] static std::optional<bool> ToBool(std::string_view text);
    /// Decimal digits with a leading "-" when negative.
    [[nodiscard]] static std::string FromInteger(std::int64_t value);
    /// Any number style: blanks around, a leading or trailing sign or parentheses for negative,
    /// "," group separators, a "." fraction of zeros and an exponent ("1.2e3" is 1200);
    /// nullopt outside [min, max] or for a non-zero fraction.
    [[nodiscard]] static std::optional<std::int64_t> ToInteger(std::string_view text, std::int64_t min,
                                                               std::int64_t max);
    /// The shortest text that reads back as the same double; "NaN", "Infinity", "-Infinity".
    [[nodiscard]] static std::string FromDouble(double value);
    /// The number styles of ToInteger with any fraction, plus the three symbols of FromDouble;
    /// nullopt when the value overflows a double.
    [[nodiscard]] static std::optional<double> ToDouble(std::string_view text);
    /// Two lower-case hexadecimal digits per byte, no separators.
    [[nodiscard]] static std::string FromBytes(std::span<const std::uint8_t> bytes);
    /// Each pair of characters read as a hexadecimal byte: a text shorter than 2 characters is
    /// an empty array, an odd last character is ignored, a pair that is not hexadecimal is nullopt.
    [[nodiscard]] static std::optional<std::vector<std::uint8_t>> ToBytes(std::string_view text);
    /// The invariant general form "MM/dd/yyyy HH:mm:ss" (milliseconds are not kept).
    [[nodiscard]] static std::string FromDateTime(const engine::DateTime& value);
    /// A date-time in the layouts engine::DateTime::Parse reads, with runs of blanks anywhere
    /// counted as one; no zone means local time, a zone is converted to local time.
    [[nodiscard]] static std::optional<engine::DateTime> ToDateTime(std::string_view text);
};

}  // namespace game
