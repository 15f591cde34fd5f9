#pragma once

#include "engine/text/culture_info.hpp"
#include "engine/text/format_arg.hpp"
#include "engine/text/number_format.hpp"
#include "engine/text/number_parse.hpp"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Composite formatting: items "{index[,alignment][:formatString]}" are replaced by the argument
// written with its format (see number_format.hpp); "{{" and "}}" are literal braces. A positive
// alignment pads on the left, a negative one on the right, counted in UTF-16 code units.

/// `format` with its items replaced; nullopt with the reason (and offset) in *error when the
/// format is malformed, names a missing argument or gives an argument an unsuitable format.
std::optional<std::string> TryFormatArgs(const CultureInfo& culture, std::string_view format,
                                         std::span<const FormatArg> args, std::string* error = nullptr);

/// Like TryFormatArgs, but a bad format yields the format string itself so texts never crash.
std::string FormatArgs(const CultureInfo& culture, std::string_view format, std::span<const FormatArg> args);

/// Composite format in `culture`; a malformed format or missing argument returns `format` unchanged.
template <class... A>
std::string Format(const CultureInfo& culture, std::string_view format, const A&... args) {
    const std::array<FormatArg, sizeof...(A)> erased{FormatArg(args)...};
    return FormatArgs(culture, format, erased);
}

/// Composite format in the current culture (CultureInfo::Current()).
template <class... A>
std::string Format(std::string_view format, const A&... args) {
    return Format(CultureInfo::Current(), format, args...);
}

/// Composite format in `culture`; nullopt with the reason in *error (may be nullptr) on a bad format.
template <class... A>
std::optional<std::string> TryFormat(std::string* error, const CultureInfo& culture, std::string_view format,
                                     const A&... args) {
    const std::array<FormatArg, sizeof...(A)> erased{FormatArg(args)...};
    return TryFormatArgs(culture, format, erased, error);
}

}  // namespace engine
