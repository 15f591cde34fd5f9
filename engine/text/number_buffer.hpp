#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// A number as decimal digits, the common input of every number format: value =
/// 0.d1d2d3... x 10^scale, with the sign apart. Finite values hold no leading or trailing zeros;
/// zero holds no digits.
class NumberBuffer {
public:
    /// Which kind of value the buffer holds.
    enum class Kind { Finite, NaN, PositiveInfinity, NegativeInfinity };

    /// Significant digits '0'..'9', most significant first.
    std::string digits;
    /// Decimal exponent of the digit string (see the class comment).
    int scale = 0;
    /// True for values below zero.
    bool negative = false;
    /// Significant digits the source type carries: the default precision of "G".
    int precision = 0;
    /// True when the source is an integer type ("D" and "X" accept only those).
    bool isInteger = false;
    /// Finite, NaN or an infinity.
    Kind kind = Kind::Finite;

    /// The digits of a double rounded to `significantDigits` (1..17), halves away from zero.
    static NumberBuffer FromDouble(double value, int significantDigits);
    /// The exact digits of a signed integer; precision is the digit count of the type's range.
    static NumberBuffer FromSigned(int64_t value, int precision);
    /// The exact digits of an unsigned integer.
    static NumberBuffer FromUnsigned(uint64_t value, int precision);

    /// Keeps the first `position` digits (may be <= 0), rounding the dropped part half away from
    /// zero; a result of zero loses its sign and gets scale 0.
    void Round(int position);
    /// The digit at `index`, '0' past the end.
    char DigitOr0(size_t index) const { return index < digits.size() ? digits[index] : '0'; }
};

}  // namespace engine
