#pragma once

#include "engine/text/number_buffer.hpp"

#include <string>
#include <string_view>

namespace engine {

class CultureInfo;

/// Custom numeric format strings built from '0', '#', '.', ',', '%', U+2030, exponent parts
/// ("E+0"), quoted literals, backslash escapes and up to three ';'-separated sections
/// (positive; negative; zero). Any text is a valid custom format: unknown characters are copied.
class CustomNumberFormat {
public:
    /// Writes `number` with the custom `format`; the last placeholder rounds half away from zero.
    static std::string Format(NumberBuffer number, std::string_view format, const CultureInfo& culture);
    /// Appends an exponent: `symbol`, its sign, then at least `minDigits` digits.
    static void AppendExponent(std::string& out, const CultureInfo& culture, int value, char symbol,
                               int minDigits, bool positiveSign);
};

}  // namespace engine
