#pragma once

#include "engine/text/culture_info.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Number parsing with the runtime's default styles. Whitespace is ' ' and '\t'..'\r'; signs and
// separators come from the culture.

/// int.Parse: optional surrounding whitespace, an optional leading sign and decimal digits only;
/// nullopt on anything else or outside [-2147483648, 2147483647].
std::optional<int32_t> ParseInt(std::string_view text, const CultureInfo& culture);
/// float.Parse: ParseDouble's syntax, rounded through double to float; nullopt when the value
/// overflows float. The culture's NaN and infinity texts are accepted too.
std::optional<float> ParseFloat(std::string_view text, const CultureInfo& culture);
/// double.Parse: whitespace, leading sign, digits with group separators before the decimal
/// separator, fraction, exponent ("1e-3"); nullopt on anything else or on overflow.
std::optional<double> ParseDouble(std::string_view text, const CultureInfo& culture);

}  // namespace engine
