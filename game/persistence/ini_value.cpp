#include "game/persistence/ini_value.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/text/culture_info.hpp"
#include "engine/text/number_parse.hpp"

namespace game {
namespace {

// Exponents are saturated here while scanning: anything larger already over- or underflows.
constexpr std::int64_t kExponentLimit = 100000;
// Digits of the largest 64-bit magnitude (18446744073709551615).
constexpr std::size_t kMaxIntegerDigits = 20;

// Space and the control characters from tab to carriage return count as blanks. NUL does not, so
// Scan skips trailing NULs in a step of its own.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number written in any of the invariant culture's number styles, split into its parts.
struct ScannedNumber {
    bool negative = false;
    // Leading zeros are kept and group separators dropped; empty for a text such as ".5".
    std::string integerDigits;
    std::string fractionDigits;
    // Power of ten applied to the digits as written; ScanExponent keeps it within plus or minus
    // kExponentLimit.
    std::int64_t exponent = 0;
};

// Walks the text once from left to right. The position never moves back, so an instance serves a
// single Scan. It holds only a view, so the text must outlive the scanner, while the returned
// ScannedNumber owns its digits.
class NumberScanner {
public:
    explicit NumberScanner(std::string_view text) : text_(text) {}

    // Blanks are skipped only at the two ends, so "5 -" and "( 5)" fail. "(5)" and "5-" both give
    // -5, but "(-5)" fails because no sign is looked for after the parenthesis.
    std::optional<ScannedNumber> Scan() {
        ScannedNumber number;
        SkipBlanks();
        const bool parenthesis = Take('(');
        const bool leadingSign = !parenthesis && TakeSign(number.negative);
        if (!ScanDigits(number) || !ScanExponent(number)) {
            return std::nullopt;
        }
        if (parenthesis) {
            if (!Take(')')) {
                return std::nullopt;
            }
            number.negative = true;
        } else if (!leadingSign) {
            // A trailing sign is taken only when there was no leading one; in "-5-" the last
            // character stays unread and the end check below rejects the text.
            TakeSign(number.negative);
        }
        SkipBlanks();
        while (at_ < text_.size() && text_[at_] == '\0') {
            ++at_;
        }
        if (at_ != text_.size()) {
            return std::nullopt;
        }
        return number;
    }

private:
    void SkipBlanks() {
        while (at_ < text_.size() && IsBlank(text_[at_])) {
            ++at_;
        }
    }
    bool Take(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Returns whether a sign was consumed, not whether it was a minus; a plus leaves `negative` as
    // it was.
    bool TakeSign(bool& negative) {
        if (Take('-')) {
            negative = true;
            return true;
        }
        return Take('+');
    }
    // Integer digits with group separators after the first digit, then an optional fraction.
    bool ScanDigits(ScannedNumber& number) {
        // Group sizes are not checked: "1,234" gives "1234", and "1,,2" gives "12". A leading
        // comma ends the loop before any digit is stored.
        while (at_ < text_.size() && (IsDigit(text_[at_]) || (text_[at_] == ',' && !number.integerDigits.empty()))) {
            if (text_[at_] != ',') {
                number.integerDigits += text_[at_];
            }
            ++at_;
        }
        if (Take('.')) {
            while (at_ < text_.size() && IsDigit(text_[at_])) {
                number.fractionDigits += text_[at_++];
            }
        }
        // One digit on either side of the point is enough, so "5." and ".5" pass and "." fails.
        return !number.integerDigits.empty() || !number.fractionDigits.empty();
    }
    bool ScanExponent(ScannedNumber& number) {
        if (at_ >= text_.size() || (text_[at_] != 'e' && text_[at_] != 'E')) {
            return true;
        }
        ++at_;
        bool negative = false;
        TakeSign(negative);
        // The "e" is already consumed, so an exponent without digits, as in "5e", rejects the
        // whole text.
        if (at_ >= text_.size() || !IsDigit(text_[at_])) {
            return false;
        }
        std::int64_t value = 0;
        while (at_ < text_.size() && IsDigit(text_[at_])) {
            // Clamping at each step keeps the product small, so no length of exponent can overflow
            // the 64-bit value.
            value = std::min(value * 10 + (text_[at_++] - '0'), kExponentLimit);
        }
        number.exponent = negative ? -value : value;
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// The exact integer a scanned number stands for; nullopt for a non-zero fraction or a
// magnitude beyond 64 bits.
std::optional<std::pair<bool, std::uint64_t>> IntegerValue(const ScannedNumber& number) {
    // The digits are joined into one whole number and the exponent is corrected for the fraction:
    // "1.2e3" becomes "12" with shift 3 - 1 = 2, which is then padded to "1200".
    std::string digits = number.integerDigits + number.fractionDigits;
    std::int64_t shift = number.exponent - static_cast<std::int64_t>(number.fractionDigits.size());
    const std::size_t firstNonZero = digits.find_first_not_of('0');
    digits.erase(0, firstNonZero == std::string::npos ? digits.size() : firstNonZero);
    if (shift < 0) {
        const std::size_t dropped = std::min<std::size_t>(static_cast<std::size_t>(-shift), digits.size());
        // A negative shift cuts digits off the end, which is exact only when they are zeros:
        // "12.00" becomes "12", while "1.50" would lose "50" and is refused.
        if (digits.find_first_not_of('0', digits.size() - dropped) != std::string::npos) {
            return std::nullopt;
        }
        digits.resize(digits.size() - dropped);
        shift = 0;
    }
    // Zero is settled before the size check; otherwise "0e5000" would be refused for its exponent
    // alone.
    if (digits.empty()) {
        return std::make_pair(number.negative, std::uint64_t{0});
    }
    // Checked before padding, so a huge exponent cannot build a huge string. A 20-digit number may
    // still exceed 64 bits; std::from_chars reports that below.
    if (digits.size() + static_cast<std::size_t>(shift) > kMaxIntegerDigits) {
        return std::nullopt;
    }
    digits.append(static_cast<std::size_t>(shift), '0');
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return std::make_pair(number.negative, value);
}

// Position of the first significant digit relative to the decimal point (1 for 1..9, 0 for
// 0.1..0.9, negative for smaller numbers).
std::int64_t DecimalMagnitude(const ScannedNumber& number) {
    const std::size_t integerStart = number.integerDigits.find_first_not_of('0');
    if (integerStart != std::string::npos) {
        return static_cast<std::int64_t>(number.integerDigits.size() - integerStart) + number.exponent;
    }
    const std::size_t fractionStart = number.fractionDigits.find_first_not_of('0');
    const auto leadingZeros = static_cast<std::int64_t>(
        fractionStart == std::string::npos ? number.fractionDigits.size() : fractionStart);
    return number.exponent - leadingZeros;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

int HexDigit(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::string IniValue::FromBool(bool value) { return value ? "1" : "0"; }

// Reads more than FromBool writes: "2" and "-3" are true as well.
std::optional<bool> IniValue::ToBool(std::string_view text) {
    const std::optional<std::int32_t> value = engine::ParseInt(text, engine::CultureInfo::Invariant());
    if (!value) {
        return std::nullopt;
    }
    return *value != 0;
}

std::string IniValue::FromInteger(std::int64_t value) { return std::to_string(value); }

// Narrows in three steps: the scanned text, its exact magnitude, then the signed 64-bit range and
// the caller's bounds.
std::optional<std::int64_t> IniValue::ToInteger(std::string_view text, std::int64_t min, std::int64_t max) {
    const std::optional<ScannedNumber> number = NumberScanner(text).Scan();
    if (!number) {
        return std::nullopt;
    }
    const auto parts = IntegerValue(*number);
    if (!parts) {
        return std::nullopt;
    }
    const auto [negative, magnitude] = *parts;
    // The negative side reaches one further than the positive one, so 9223372036854775808 is
    // accepted only with a minus.
    constexpr std::uint64_t kMinMagnitude = std::uint64_t{1} << 63U;
    if ((negative && magnitude > kMinMagnitude) ||
        (!negative && magnitude > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))) {
        return std::nullopt;
    }
    // The negation is done unsigned, where wrapping is defined; for a magnitude of 2^63 it yields
    // the bit pattern of the smallest int64.
    const std::int64_t value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    if (value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

std::string IniValue::FromDouble(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char buffer[32];
    // Without a precision, std::to_chars writes the shortest text that reads back exactly, and the
    // buffer has room for the longest such double.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::optional<double> IniValue::ToDouble(std::string_view text) {
    const std::string_view trimmed = Trimmed(text);
    if (trimmed == "NaN") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (trimmed == "Infinity") {
        return std::numeric_limits<double>::infinity();
    }
    if (trimmed == "-Infinity") {
        return -std::numeric_limits<double>::infinity();
    }
    const std::optional<ScannedNumber> number = NumberScanner(text).Scan();
    if (!number) {
        return std::nullopt;
    }
    // Rebuilds the number without signs, separators or parentheses, which std::from_chars would
    // not accept: "(1,234.5)" becomes "1234.5e0". The sign is applied at the end.
    std::string canonical = number->integerDigits.empty() ? "0" : number->integerDigits;
    canonical += '.';
    canonical += number->fractionDigits.empty() ? "0" : number->fractionDigits;
    canonical += 'e';
    canonical += std::to_string(number->exponent);
    double value = 0.0;
    const auto [end, error] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    if (end != canonical.data() + canonical.size()) {
        return std::nullopt;
    }
    // On this error std::from_chars leaves `value` unchanged and does not say which limit was
    // passed, so the scanned digits decide: "1e400" gives nullopt and "1e-400" gives zero.
    if (error == std::errc::result_out_of_range) {
        // Too small rounds to zero, as the runtime does; too large is an overflow.
        if (DecimalMagnitude(*number) > 0) {
            return std::nullopt;
        }
        value = 0.0;
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    return number->negative ? -value : value;
}

std::string IniValue::FromBytes(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4U];
        text += kDigits[byte & 0x0FU];
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> IniValue::ToBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    // The bound i + 1 leaves out an unpaired last character: "a5f" gives the single byte 10 * 16 +
    // 5 = 165.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

std::string IniValue::FromDateTime(const engine::DateTime& value) { return value.ToString(); }

std::optional<engine::DateTime> IniValue::ToDateTime(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    // Tabs and line breaks become single spaces as well, so the parser sees at most one space
    // between parts.
    for (const char c : Trimmed(text)) {
        if (!IsBlank(c)) {
            compact += c;
        } else if (compact.empty() || compact.back() != ' ') {
            compact += ' ';
        }
    }
    const std::optional<engine::DateTime> parsed = engine::DateTime::Parse(compact);
    if (!parsed) {
        return std::nullopt;
    }
    // Only a text that left the kind open is marked local; a kind set by the parser is kept.
    if (parsed->Kind() == engine::DateTime::DateTimeKind::Unspecified) {
        return parsed->WithKind(engine::DateTime::DateTimeKind::Local);
    }
    return parsed;
}

}  // namespace game
