#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Number-formatting conventions of one culture: separators and signs used when numbers are
/// written and read. Only the cultures the game displays are built in.
class CultureInfo {
public:
    /// Culture name, lower case ("" for the invariant culture, "es-es", ...).
    std::string name;
    /// Separator between digit groups of the integer part ("," invariant, "." es-es).
    std::string numberGroupSeparator = ",";
    /// Separator between the integer and fractional parts.
    std::string numberDecimalSeparator = ".";
    /// Sign written before negative numbers.
    std::string negativeSign = "-";
    /// Sign accepted before positive numbers and written in positive exponents.
    std::string positiveSign = "+";
    /// Digits per group of the integer part (3 for every built-in culture); 0 disables grouping.
    int numberGroupSize = 3;
    /// Text of a NaN value.
    std::string nanSymbol = "NaN";
    /// Text of positive infinity.
    std::string positiveInfinitySymbol = "Infinity";
    /// Text of negative infinity.
    std::string negativeInfinitySymbol = "-Infinity";
    /// Percent sign written by "P" and '%'.
    std::string percentSymbol = "%";
    /// Per-mille sign written by U+2030 in custom formats.
    std::string perMilleSymbol = "\xE2\x80\xB0";
    /// Text between the number and the percent sign of "P" ("n %" layout when " ").
    std::string percentSpacing = " ";

    /// The culture-independent conventions, used for every persisted text.
    static const CultureInfo& Invariant();
    /// A built-in culture by name, case-insensitive ("", "en-us", "es-es", "pt-br"); nullptr if unknown.
    static const CultureInfo* Find(std::string_view cultureName);
    /// The culture used by formatting calls that do not name one; Invariant until changed.
    static const CultureInfo& Current();
    /// Replaces the current culture with a copy of the given one (main thread only).
    static void SetCurrent(const CultureInfo& culture);
};

}  // namespace engine
