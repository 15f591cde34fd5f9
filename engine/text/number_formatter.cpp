#include "engine/text/number_formatter.hpp"

#include "engine/core/assert.hpp"
#include "engine/text/culture_info.hpp"
#include "engine/text/custom_number_format.hpp"
#include "engine/text/format_arg.hpp"
#include "engine/text/number_buffer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace engine {

namespace {

constexpr int kFloatPrecision = 7;
constexpr int kFloatRoundTripPrecision = 9;
constexpr int kDoublePrecision = 15;
constexpr int kDoubleRoundTripPrecision = 17;

// A standard format is one ASCII letter followed by at most two digits; anything else is custom.
struct StandardFormat {
    char letter = '\0';
    // -1 means that no digits were given, which differs from an explicit 0: "F" writes two
    // decimals, "F0" none.
    int digits = -1;
};

// Returns nullopt for a custom pattern; an empty format counts as "G". The letter is not checked
// here, so "Z" still parses as standard and is refused later.
std::optional<StandardFormat> ParseStandardFormat(std::string_view format) {
    if (format.empty()) {
        return StandardFormat{'G', -1};
    }
    const char letter = format[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) {
        return std::nullopt;
    }
    StandardFormat standard{letter, -1};
    size_t pos = 1;
    if (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') {
        standard.digits = format[pos++] - '0';
        while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') {
            standard.digits = standard.digits * 10 + (format[pos++] - '0');
            // Reading stops once the value reaches 10: "F12" is used up and gives 12, while "F123"
            // leaves a character over and is taken as custom. Leading zeros do not count, so
            // "F005" gives 5.
            if (standard.digits >= 10) {
                break;
            }
        }
    }
    if (pos != format.size()) {
        return std::nullopt;
    }
    return standard;
}

// Writes the digits before the decimal point and leaves in `dig` the index of the first digit not
// yet written. When the value is below 1 it writes a single "0" and leaves `dig` as the caller set
// it.
void AppendIntegerPart(std::string& out, const NumberBuffer& number, size_t& dig, bool grouped,
                       const CultureInfo& culture) {
    if (number.scale <= 0) {
        out.push_back('0');
        return;
    }
    const auto count = static_cast<size_t>(number.scale);
    const auto groupSize = static_cast<size_t>(std::max(culture.numberGroupSize, 0));
    for (size_t i = 0; i < count; ++i) {
        out.push_back(number.DigitOr0(i));
        // Separators are placed by the number of digits still to come: 1200 has three left after
        // the "1", which gives "1,200" with groups of three and a comma. DigitOr0 restores the
        // zeros that the buffer does not store.
        const size_t remaining = count - i - 1;
        if (grouped && groupSize > 0 && remaining > 0 && remaining % groupSize == 0) {
            out += culture.numberGroupSeparator;
        }
    }
    dig = std::min(count, number.digits.size());
}

void AppendFixed(std::string& out, const NumberBuffer& number, int decimals, bool grouped,
                 const CultureInfo& culture) {
    size_t dig = 0;
    AppendIntegerPart(out, number, dig, grouped, culture);
    if (decimals <= 0) {
        return;
    }
    out += culture.numberDecimalSeparator;
    int digPos = number.scale;
    // A negative scale stands for zeros between the point and the first digit. 0.005 is "5" with
    // scale -2, so with three decimals two zeros are written and one decimal is left for the 5.
    // The smaller count keeps the zeros within the requested decimals.
    if (digPos < 0) {
        const int zeros = std::min(-digPos, decimals);
        out.append(static_cast<size_t>(zeros), '0');
        decimals -= zeros;
    }
    for (; decimals > 0; --decimals) {
        out.push_back(number.DigitOr0(dig++));
    }
}

// Writes plain notation while the scale lies within -3..`maxDigits`, and scientific otherwise.
// 0.0001 has scale -3 and stays plain; 0.00001 has scale -4 and is written with an exponent of -5.
// Trailing decimal zeros are not added.
void AppendGeneral(std::string& out, const NumberBuffer& number, int maxDigits, char exponentSymbol,
                   const CultureInfo& culture) {
    int digPos = number.scale;
    bool scientific = false;
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    size_t dig = 0;
    if (digPos > 0) {
        for (; digPos > 0; --digPos) {
            out.push_back(number.DigitOr0(dig++));
        }
    } else {
        out.push_back('0');
    }
    // After an integer part `digPos` has counted down to 0, so no zeros are added; it is negative
    // here only for values below 0.1, where it gives the zeros that follow the point.
    if (dig < number.digits.size() || digPos < 0) {
        out += culture.numberDecimalSeparator;
        out.append(static_cast<size_t>(-digPos), '0');
        out.append(number.digits, std::min(dig, number.digits.size()));
    }
    if (scientific) {
        CustomNumberFormat::AppendExponent(out, culture, number.scale - 1, exponentSymbol, 2, true);
    }
}

// `digits` counts every significant digit, the one before the point included, so 1 means no
// decimals and no separator. 1500 with three digits gives "1.50" and exponent 3.
void AppendScientific(std::string& out, const NumberBuffer& number, int digits, char exponentSymbol,
                      const CultureInfo& culture) {
    out.push_back(number.DigitOr0(0));
    if (digits != 1) {
        out += culture.numberDecimalSeparator;
    }
    for (size_t i = 1; i < static_cast<size_t>(digits); ++i) {
        out.push_back(number.DigitOr0(i));
    }
    // Zero has scale 0, which would otherwise be written as exponent -1.
    const int exponent = number.digits.empty() ? 0 : number.scale - 1;
    CustomNumberFormat::AppendExponent(out, culture, exponent, exponentSymbol, 3, true);
}

// Returns nullopt so that callers can report and leave in one statement; `error` may be null.
std::optional<std::string> InvalidFormatLetter(std::string* error, char letter) {
    if (error != nullptr) {
        *error = std::string("format '") + letter + "' is not valid for this value";
    }
    return std::nullopt;
}

// The standard formats shared by integers and floating-point values.
std::optional<std::string> FormatStandard(NumberBuffer number, StandardFormat standard,
                                          const CultureInfo& culture, std::string* error) {
    // `number` is a copy of the caller's buffer or moved from it, so the cases below can round and
    // rescale it in place.
    std::string out;
    int digits = standard.digits;
    switch (standard.letter) {
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            const bool grouped = standard.letter == 'N' || standard.letter == 'n';
            digits = digits < 0 ? 2 : digits;
            // The position is counted from the first significant digit, so the scale is added to
            // the decimals: 1234.567 has scale 4, and two decimals keep six digits, 1234.57.
            number.Round(number.scale + digits);
            // The sign is tested only after rounding, because Round clears it when nothing is
            // left: -0.001 with "F2" gives "0.00" without a sign.
            if (number.negative) {
                out += culture.negativeSign;
            }
            AppendFixed(out, number, digits, grouped, culture);
            return out;
        }
        case 'E':
        case 'e':
            // One more than the decimals, for the digit before the point: "E" alone means six
            // decimals, hence seven digits.
            digits = (digits < 0 ? 6 : digits) + 1;
            number.Round(digits);
            if (number.negative) {
                out += culture.negativeSign;
            }
            AppendScientific(out, number, digits, standard.letter, culture);
            return out;
        case 'G':
        case 'g':
            // "G" and "G0" both use the type's own precision. For integers that covers every digit
            // the type can have, so they are neither rounded nor written in scientific form.
            digits = digits < 1 ? number.precision : digits;
            number.Round(digits);
            if (number.negative) {
                out += culture.negativeSign;
            }
            AppendGeneral(out, number, digits, standard.letter == 'G' ? 'E' : 'e', culture);
            return out;
        case 'P':
        case 'p':
            digits = digits < 0 ? 2 : digits;
            // Multiplies by 100 without touching the digits: 0.1234 goes from scale 0 to 2 and
            // reads 12.34. For zero, the Round that follows sets the scale back to 0.
            number.scale += 2;
            number.Round(number.scale + digits);
            if (number.negative) {
                out += culture.negativeSign;
            }
            AppendFixed(out, number, digits, true, culture);
            out += culture.percentSpacing;
            out += culture.percentSymbol;
            return out;
        // "D" and "X" arrive here only for floating-point values, since FormatInteger deals with
        // them before calling.
        default:
            return InvalidFormatLetter(error, standard.letter);
    }
}

std::string FormatHex(uint64_t bitsValue, int bits, int minDigits, bool upper) {
    // Negative values arrive sign-extended to 64 bits; the mask cuts them to their own width, so
    // an 8-bit -1 gives "FF" rather than sixteen digits. A 64-bit value skips it because shifting
    // by 64 is undefined.
    if (bits < 64) {
        bitsValue &= (uint64_t{1} << bits) - 1;
    }
    std::array<char, 20> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), bitsValue, 16);
    std::string digits(buffer.data(), result.ptr);
    if (upper) {
        std::transform(digits.begin(), digits.end(), digits.begin(),
                       [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; });
    }
    // An omitted digit count is -1 and never pads; 255 with "X4" gives "00FF".
    if (static_cast<int>(digits.size()) < minDigits) {
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    }
    return digits;
}

std::optional<std::string> FormatInteger(const FormatArg& arg, std::string_view format,
                                         const CultureInfo& culture, std::string* error) {
    const bool isSigned = arg.GetKind() == FormatArg::Kind::Signed;
    // Integers narrower than 64 bits are written through 32-bit arithmetic, as the runtime does.
    const int precision = arg.Bits() < 64 ? 10 : (isSigned ? 19 : 20);
    NumberBuffer number = isSigned ? NumberBuffer::FromSigned(arg.SignedValue(), precision)
                                   : NumberBuffer::FromUnsigned(arg.UnsignedValue(), precision);
    const std::optional<StandardFormat> standard = ParseStandardFormat(format);
    if (!standard) {
        return CustomNumberFormat::Format(std::move(number), format, culture);
    }
    if (standard->letter == 'D' || standard->letter == 'd') {
        std::string out = number.negative ? culture.negativeSign : std::string();
        // Zero has scale 0 but must still show one digit. The requested digits are a minimum that
        // does not include the sign: -5 with "D3" gives "-005".
        const int count = std::max(number.scale, 1);
        for (int i = count; i < standard->digits; ++i) {
            out.push_back('0');
        }
        for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
            out.push_back(number.DigitOr0(i));
        }
        return out;
    }
    if (standard->letter == 'X' || standard->letter == 'x') {
        const uint64_t raw = isSigned ? static_cast<uint64_t>(arg.SignedValue()) : arg.UnsignedValue();
        return FormatHex(raw, arg.Bits(), standard->digits, standard->letter == 'X');
    }
    // Round-trip output applies to floating-point values only, so it is refused before
    // FormatStandard is reached.
    if (standard->letter == 'R' || standard->letter == 'r') {
        return InvalidFormatLetter(error, standard->letter);
    }
    return FormatStandard(std::move(number), *standard, culture, error);
}

// Parses the buffer's digits back and compares them with the source, for a float after narrowing
// to float. If the rounded digits exceed the double range, from_chars leaves `parsed` at 0, the
// comparison fails and the caller takes more digits.
bool RoundTrips(const NumberBuffer& number, double value, bool single) {
    std::string text = "0." + (number.digits.empty() ? std::string("0") : number.digits) + "e" +
                       std::to_string(number.scale);
    double parsed = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (number.negative) {
        parsed = -parsed;
    }
    return single ? static_cast<float>(parsed) == static_cast<float>(value) : parsed == value;
}

std::optional<std::string> FormatFloating(const FormatArg& arg, std::string_view format,
                                          const CultureInfo& culture, std::string* error) {
    const bool single = arg.GetKind() == FormatArg::Kind::Float;
    const double value = single ? static_cast<double>(arg.FloatValue()) : arg.DoubleValue();
    const int precision = single ? kFloatPrecision : kDoublePrecision;
    const int wide = single ? kFloatRoundTripPrecision : kDoubleRoundTripPrecision;
    const std::optional<StandardFormat> standard = ParseStandardFormat(format);
    int digitsWanted = precision;
    // More digits are taken from the value only when the format asks for more than the default
    // precision. "E" counts decimals, so the limit is one lower: for a double "E14" needs 15
    // digits and stays, while "E15" needs 16 and switches to 17.
    if (standard && (standard->letter == 'E' || standard->letter == 'e') &&
        standard->digits > precision - 1) {
        digitsWanted = wide;
    } else if (standard && (standard->letter == 'G' || standard->letter == 'g') &&
               standard->digits > precision) {
        digitsWanted = wide;
    }
    // This is the first of two roundings; the format then rounds these digits again. The double
    // nearest 1.005 lies slightly below it, but at 15 digits it reads 1.005, so "F2" gives 1.01.
    NumberBuffer number = NumberBuffer::FromDouble(value, digitsWanted);
    // NaN and the infinities return their culture symbol before the format is looked at, so even a
    // letter such as "D", refused for finite doubles, succeeds here.
    switch (number.kind) {
        case NumberBuffer::Kind::NaN:
            return culture.nanSymbol;
        case NumberBuffer::Kind::PositiveInfinity:
            return culture.positiveInfinitySymbol;
        case NumberBuffer::Kind::NegativeInfinity:
            return culture.negativeInfinitySymbol;
        case NumberBuffer::Kind::Finite:
            break;
    }
    if (!standard) {
        return CustomNumberFormat::Format(std::move(number), format, culture);
    }
    if (standard->letter == 'R' || standard->letter == 'r') {
        // The default precision is kept if it reads back as the same value, as for 0.1. One third
        // does not at 15 digits, so it is taken again with 17 and gives 0.33333333333333331.
        if (!RoundTrips(number, value, single)) {
            number = NumberBuffer::FromDouble(value, wide);
        }
        // The buffer's own precision is passed on so that "G" does not shorten the digits just
        // chosen.
        const StandardFormat general{'G', number.precision};
        return FormatStandard(std::move(number), general, culture, error);
    }
    return FormatStandard(std::move(number), *standard, culture, error);
}

}  // namespace

std::optional<std::string> NumberFormatter::Format(const FormatArg& arg, std::string_view format,
                                                   const CultureInfo& culture, std::string* error) {
    switch (arg.GetKind()) {
        case FormatArg::Kind::Signed:
        case FormatArg::Kind::Unsigned:
            return FormatInteger(arg, format, culture, error);
        case FormatArg::Kind::Float:
        case FormatArg::Kind::Double:
            return FormatFloating(arg, format, culture, error);
        default:
            SIRENLINE_ASSERT(false, "NumberFormatter::Format called with a non-numeric argument");
            return std::nullopt;
    }
}

}  // namespace engine
