#include "engine/text/number_buffer.hpp"

#include "engine/core/assert.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace engine {

namespace {

// Digits beyond the target precision asked from the shortest-exact printer; only a tail of
// "5" followed by zeros is ambiguous at this length and sends the value to the exact path.
constexpr int kGuardDigits = 20;
// Enough digits to print any double exactly (the longest exact expansion has 767).
constexpr int kExactDigits = 780;

struct Scientific {
    std::string digits;
    int exponent = 0;
};

Scientific PrintScientific(double magnitude, int fractionDigits) {
    std::array<char, kExactDigits + 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::scientific, fractionDigits);
    SIRENLINE_ASSERT(result.ec == std::errc(), "the digits fit the buffer");
    Scientific out;
    const char* p = buffer.data();
    for (; p != result.ptr && *p != 'e'; ++p) {
        if (*p != '.') {
            out.digits.push_back(*p);
        }
    }
    SIRENLINE_ASSERT(p != result.ptr, "the scientific form has an exponent");
    ++p;
    const bool negativeExponent = *p == '-';
    ++p;
    int exponent = 0;
    std::from_chars(p, result.ptr, exponent);
    out.exponent = negativeExponent ? -exponent : exponent;
    return out;
}

// True when the digits from `position` on are a 5 and then only zeros. Such a tail may be a value
// just below the half that the printer rounded up, so it can't decide the rounding; any other tail
// can.
bool IsAmbiguousHalf(const std::string& digits, size_t position) {
    if (digits[position] != '5') {
        return false;
    }
    for (size_t i = position + 1; i < digits.size(); ++i) {
        if (digits[i] != '0') {
            return false;
        }
    }
    return true;
}

void StripTrailingZeros(std::string& digits) {
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
    }
}

// Zero keeps no digits, scale 0 and no sign; 1200 becomes the digits "12" with scale 4.
NumberBuffer FromMagnitude(uint64_t magnitude, bool negative, int precision) {
    NumberBuffer number;
    number.precision = precision;
    number.isInteger = true;
    number.negative = negative && magnitude != 0;
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude);
    if (magnitude != 0) {
        number.digits.assign(buffer.data(), result.ptr);
        number.scale = static_cast<int>(number.digits.size());
        StripTrailingZeros(number.digits);
    }
    return number;
}

}  // namespace

NumberBuffer NumberBuffer::FromDouble(double value, int significantDigits) {
    SIRENLINE_ASSERT(significantDigits >= 1 && significantDigits <= 17,
                     "significant digits out of range 1..17");
    NumberBuffer number;
    number.precision = significantDigits;
    if (std::isnan(value)) {
        number.kind = Kind::NaN;
        return number;
    }
    if (std::isinf(value)) {
        number.kind = value > 0 ? Kind::PositiveInfinity : Kind::NegativeInfinity;
        return number;
    }
    if (value == 0.0) {
        return number;
    }
    const double magnitude = std::fabs(value);
    const auto position = static_cast<size_t>(significantDigits);
    Scientific printed = PrintScientific(magnitude, significantDigits + kGuardDigits - 1);
    if (IsAmbiguousHalf(printed.digits, position)) {
        printed = PrintScientific(magnitude, kExactDigits);
    }
    number.negative = value < 0;
    number.digits = std::move(printed.digits);
    number.scale = printed.exponent + 1;
    number.Round(significantDigits);
    return number;
}

NumberBuffer NumberBuffer::FromSigned(int64_t value, int precision) {
    // Negating in unsigned arithmetic keeps the smallest int64_t valid, since its magnitude does
    // not fit in the signed type.
    const uint64_t magnitude =
        value < 0 ? static_cast<uint64_t>(0) - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return FromMagnitude(magnitude, value < 0, precision);
}

NumberBuffer NumberBuffer::FromUnsigned(uint64_t value, int precision) {
    return FromMagnitude(value, false, precision);
}

void NumberBuffer::Round(int position) {
    int kept = 0;
    const int available = static_cast<int>(digits.size());
    while (kept < position && kept < available) {
        ++kept;
    }
    // With `position` 0 the first digit alone decides: 0.6 becomes 1 and 0.4 becomes 0. A negative
    // `position` never equals `kept`, so the result is zero.
    if (kept == position && kept < available && digits[static_cast<size_t>(kept)] >= '5') {
        // Nines that take the carry would turn into trailing zeros, so they are dropped instead.
        while (kept > 0 && digits[static_cast<size_t>(kept - 1)] == '9') {
            --kept;
        }
        if (kept > 0) {
            ++digits[static_cast<size_t>(kept - 1)];
        } else {
            // The carry ran past the first digit: 9.99 cut to two digits becomes the digit "1"
            // with scale 2, which is 10.
            ++scale;
            digits[0] = '1';
            kept = 1;
        }
    } else {
        while (kept > 0 && digits[static_cast<size_t>(kept - 1)] == '0') {
            --kept;
        }
    }
    if (kept == 0) {
        scale = 0;
        negative = false;
    }
    digits.resize(static_cast<size_t>(kept));
}

}  // namespace engine
