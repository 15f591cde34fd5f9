/*
 * Gives callers one function per value type on top of FormatArg::TryToString. The FormatValue
 * overloads always return a text, while TryFormatValue passes the failure and its reason on to the
 * caller.
 */
#include "engine/text/number_format.hpp"

namespace engine {

namespace {

// Falls back to the format string when the value can't be written with it, so 1.5 with "D2" gives
// "D2". No error pointer is passed, so the reason is dropped.
std::string FormatOrEcho(const FormatArg& arg, std::string_view formatString, const CultureInfo& culture) {
    const std::optional<std::string> text = arg.TryToString(formatString, culture);
    return text ? *text : std::string(formatString);
}

}  // namespace

std::string FormatValue(double value, std::string_view formatString, const CultureInfo& culture) {
    return FormatOrEcho(FormatArg(value), formatString, culture);
}

std::string FormatValue(float value, std::string_view formatString, const CultureInfo& culture) {
    return FormatOrEcho(FormatArg(value), formatString, culture);
}

std::string FormatValue(int64_t value, std::string_view formatString, const CultureInfo& culture) {
    return FormatOrEcho(FormatArg(value), formatString, culture);
}

std::string FormatValue(uint64_t value, std::string_view formatString, const CultureInfo& culture) {
    return FormatOrEcho(FormatArg(value), formatString, culture);
}

std::optional<std::string> TryFormatValue(const FormatArg& arg, std::string_view formatString,
                                          const CultureInfo& culture, std::string* error) {
    return arg.TryToString(formatString, culture, error);
}

}  // namespace engine
