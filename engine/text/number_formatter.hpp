#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class CultureInfo;
class FormatArg;

/// Writes numeric FormatArgs with standard ("N0", "D2", "F3", "G", "E", "P", "R", "X") or custom
/// format strings, the way the .NET Framework runtime writes them.
class NumberFormatter {
public:
    /// The numeric argument `arg` written with `format` ("" = general); nullopt with the reason in
    /// *error when the format letter is unknown or does not suit the type.
    static std::optional<std::string> Format(const FormatArg& arg, std::string_view format,
                                             const CultureInfo& culture, std::string* error);
};

}  // namespace engine
