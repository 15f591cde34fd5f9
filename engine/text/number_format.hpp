#pragma once

#include "engine/text/culture_info.hpp"
#include "engine/text/format_arg.hpp"

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Single values written like the runtime's ToString(format, culture): "" is the general format
// (7 significant digits for float, 15 for double), standard formats are a letter with up to two
// digits ("N0", "F2", "D3", "G", "E", "P", "R", "X"), anything else is a custom format
// ("0.00", "#,##0", "0.##"). Halves round away from zero after the 7/15-digit step.

/// `value` written with `formatString`; on a format that does not suit the type (e.g. "D2" on a
/// double) returns the format string unchanged.
std::string FormatValue(double value, std::string_view formatString, const CultureInfo& culture);
/// Float overload of FormatValue: 7 significant digits before the format's own rounding.
std::string FormatValue(float value, std::string_view formatString, const CultureInfo& culture);
/// Signed 64-bit overload of FormatValue.
std::string FormatValue(int64_t value, std::string_view formatString, const CultureInfo& culture);
/// Unsigned 64-bit overload of FormatValue.
std::string FormatValue(uint64_t value, std::string_view formatString, const CultureInfo& culture);

/// Any other integer type (int, short, uint8_t, ...): its width matters for "X" of negatives.
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, int64_t> &&
         !std::same_as<T, uint64_t>) std::string
    FormatValue(T value, std::string_view formatString, const CultureInfo& culture) {
    const std::optional<std::string> text = FormatArg(value).TryToString(formatString, culture);
    return text ? *text : std::string(formatString);
}

/// `arg` written with `formatString`; nullopt with the reason in *error when the format does not
/// suit the value.
std::optional<std::string> TryFormatValue(const FormatArg& arg, std::string_view formatString,
                                          const CultureInfo& culture, std::string* error = nullptr);

}  // namespace engine
