/*
 * Turns culture-dependent text into numbers in two stages: one left-to-right scan reduces the text
 * to significant digits, a power-of-ten scale and a sign, and a conversion step then builds the
 * result. The integer path runs the scan without separators or exponents and accumulates in 64
 * bits before its range check. The double path rebuilds a plain decimal string for
 * std::from_chars, and tries the culture's infinity and NaN texts when the scan fails. The float
 * path narrows the double result after its own overflow check.
 */
#include "engine/text/number_parse.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace engine {

namespace {

// An exponent past this limit is replaced by the clamp below and its other digits are skipped, so
// the int accumulator can't overflow: "1e1001" scans as exponent 9999.
constexpr int kExponentLimit = 1000;
constexpr int kExponentClamp = 9999;
// Doubles at or above 2^128 - 2^103 (FLT_MAX plus half an ulp) round to float infinity.
constexpr double kFloatOverflow = 0x1.ffffffp+127;

bool IsWhite(char ch) {
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// The digits of a parsed number without leading zeros: value = 0.digits x 10^scale.
struct ParsedNumber {
    // "120.50" becomes digits "1205" with scale 3, and "0.05" becomes "5" with scale -1. Zero is
    // an empty string with scale 0.
    std::string digits;
    int scale = 0;
    bool negative = false;
    bool hasDecimalPoint = false;
};

class NumberScanner {
public:
    NumberScanner(std::string_view text, const CultureInfo& culture, bool allowFloat)
        : text(text), culture(culture), allowFloat(allowFloat) {}

    std::optional<ParsedNumber> Scan();

private:
    // An empty token must not match: it would succeed without advancing pos, and the group
    // separator branch in ScanDigits would then loop forever.
    bool Match(std::string_view token) {
        if (!token.empty() && text.substr(pos, token.size()) == token) {
            pos += token.size();
            return true;
        }
        return false;
    }
    // The end of the text and an embedded NUL both read as '\0', so code that accepts NULs must
    // also compare pos with the size.
    char Peek() const { return pos < text.size() ? text[pos] : '\0'; }
    void ScanLeading(ParsedNumber& number);
    bool ScanDigits(ParsedNumber& number);
    void ScanExponent(ParsedNumber& number);

    std::string_view text;
    const CultureInfo& culture;
    bool allowFloat;
    size_t pos = 0;
};

void NumberScanner::ScanLeading(ParsedNumber& number) {
    while (IsWhite(Peek())) {
        ++pos;
    }
    // At most one sign is taken, and whitespace after it is not skipped, so "- 5" fails in
    // ScanDigits.
    if (Match(culture.positiveSign)) {
        return;
    }
    if (Match(culture.negativeSign)) {
        number.negative = true;
    }
}

// Returns true when at least one digit was read.
bool NumberScanner::ScanDigits(ParsedNumber& number) {
    // Tracked apart from number.digits, which stays empty for "0" even though that is a valid
    // number.
    bool anyDigit = false;
    while (true) {
        const char ch = Peek();
        if (IsDigit(ch)) {
            anyDigit = true;
            ++pos;
            // Leading zeros are not stored. Before the decimal separator they change nothing;
            // after it each one lowers the scale, which keeps 0.05 distinct from 0.5.
            if (ch != '0' || !number.digits.empty()) {
                number.digits.push_back(ch);
                if (!number.hasDecimalPoint) {
                    ++number.scale;
                }
            } else if (number.hasDecimalPoint) {
                --number.scale;
            }
        } else if (allowFloat && !number.hasDecimalPoint && Match(culture.numberDecimalSeparator)) {
            number.hasDecimalPoint = true;
        } else if (allowFloat && anyDigit && !number.hasDecimalPoint && Match(culture.numberGroupSeparator)) {
            // Group sizes are not checked: with ',' as the group separator, "1,2,3" reads as 123.
            continue;
        } else {
            return anyDigit;
        }
    }
}

void NumberScanner::ScanExponent(ParsedNumber& number) {
    if (!allowFloat || (Peek() != 'e' && Peek() != 'E')) {
        return;
    }
    const size_t start = pos;
    ++pos;
    bool negativeExponent = false;
    if (!Match(culture.positiveSign) && Match(culture.negativeSign)) {
        negativeExponent = true;
    }
    if (!IsDigit(Peek())) {
        // Without exponent digits the 'e' is handed back, so Scan finds unread text and rejects
        // input such as "1e".
        pos = start;
        return;
    }
    int exponent = 0;
    while (IsDigit(Peek())) {
        exponent = exponent * 10 + (text[pos++] - '0');
        if (exponent > kExponentLimit) {
            exponent = kExponentClamp;
            while (IsDigit(Peek())) {
                ++pos;
            }
        }
    }
    // The exponent just shifts the scale: "12e-3" has scale 2 - 3 = -1, that is 0.12 x 10^-1 =
    // 0.012.
    number.scale += negativeExponent ? -exponent : exponent;
}

std::optional<ParsedNumber> NumberScanner::Scan() {
    ParsedNumber number;
    ScanLeading(number);
    if (!ScanDigits(number)) {
        return std::nullopt;
    }
    ScanExponent(number);
    while (IsWhite(Peek())) {
        ++pos;
    }
    // The runtime ignores trailing NUL characters.
    while (Peek() == '\0' && pos < text.size()) {
        ++pos;
    }
    if (pos != text.size()) {
        return std::nullopt;
    }
    // The scale still holds the magnitude, so dropping trailing zeros loses nothing: "1200"
    // becomes "12" with scale 4.
    while (!number.digits.empty() && number.digits.back() == '0') {
        number.digits.pop_back();
    }
    if (number.digits.empty()) {
        number.scale = 0;
    }
    return number;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhite(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The comparison is exact and case-sensitive after trimming.
std::optional<double> ParseNamedValue(std::string_view text, const CultureInfo& culture) {
    const std::string_view trimmed = Trim(text);
    if (trimmed == culture.positiveInfinitySymbol) {
        return std::numeric_limits<double>::infinity();
    }
    if (trimmed == culture.negativeInfinitySymbol) {
        return -std::numeric_limits<double>::infinity();
    }
    if (trimmed == culture.nanSymbol) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return std::nullopt;
}

std::optional<double> ToDouble(const ParsedNumber& number) {
    // The sign survives on zero, so "-0" gives -0.0.
    if (number.digits.empty()) {
        return number.negative ? -0.0 : 0.0;
    }
    const std::string text = "0." + number.digits + "e" + std::to_string(number.scale);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // A scale of zero or less means a magnitude below 1, so a range error there can only be
    // underflow: "1e400" has scale 401 and fails, while "1e-400" has scale -399 and gives zero.
    if (result.ec == std::errc::result_out_of_range) {
        // Overflow fails like the runtime; underflow reads as zero.
        if (number.scale > 0) {
            return std::nullopt;
        }
        value = 0.0;
    } else if (std::isinf(value)) {
        return std::nullopt;
    }
    return number.negative ? -value : value;
}

}  // namespace

std::optional<int32_t> ParseInt(std::string_view text, const CultureInfo& culture) {
    const std::optional<ParsedNumber> number = NumberScanner(text, culture, false).Scan();
    // Ten digits are enough for any int32 and fit easily in int64. Leading zeros don't count
    // towards the scale, so long zero-padded input still passes.
    if (!number || number->scale > 10) {
        return std::nullopt;
    }
    int64_t magnitude = 0;
    // Runs over the scale, not the stored digits, to put back the trailing zeros Scan removed:
    // "12" with scale 4 gives 1, 12, 120, 1200.
    for (int i = 0; i < number->scale; ++i) {
        const auto index = static_cast<size_t>(i);
        magnitude = magnitude * 10 + (index < number->digits.size() ? number->digits[index] - '0' : 0);
    }
    // Negating in 64 bits lets -2147483648 through, whose magnitude doesn't fit in int32.
    const int64_t value = number->negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

std::optional<double> ParseDouble(std::string_view text, const CultureInfo& culture) {
    const std::optional<ParsedNumber> number = NumberScanner(text, culture, true).Scan();
    if (!number) {
        return ParseNamedValue(text, culture);
    }
    return ToDouble(*number);
}

std::optional<float> ParseFloat(std::string_view text, const CultureInfo& culture) {
    const std::optional<double> value = ParseDouble(text, culture);
    if (!value) {
        return std::nullopt;
    }
    // Infinities and NaN come from the culture's texts and pass through; a finite value must be
    // rejected before the cast would turn it into infinity.
    if (std::isfinite(*value) && std::fabs(*value) >= kFloatOverflow) {
        return std::nullopt;
    }
    return static_cast<float>(*value);
}

}  // namespace engine
