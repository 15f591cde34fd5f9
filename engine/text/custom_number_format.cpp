/*
 * Renders a decimal digit buffer through a custom format in two passes over one section. The first
 * pass measures the placeholders, the decimal point, the commas and the scaling; the number is
 * then scaled and rounded to fit, and the second pass walks the same characters and writes the
 * text. Rounding can leave no digits, in which case the zero section is chosen and measured again.
 * Both passes must skip quotes, escapes and exponents alike, or the digit cursor loses step with
 * the measured layout.
 */
#include "engine/text/custom_number_format.hpp"

#include "engine/text/culture_info.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kPerMille = "\xE2\x80\xB0";

// The format is read as if NUL-terminated: past the end reads '\0', and an embedded NUL ends it.
char At(std::string_view format, size_t index) {
    return index < format.size() ? format[index] : '\0';
}

// The index must not exceed the format's size, or substr throws; callers have already read a
// non-NUL character there.
bool IsPerMilleAt(std::string_view format, size_t index) {
    return format.substr(index, kPerMille.size()) == kPerMille;
}

// Returns the offset where the section starts, or 0 when it is missing or empty, so the first
// section stands in. In "0;;z", section 1 is empty and gives 0, while section 2 gives 3.
size_t FindSection(std::string_view format, int section) {
    if (section == 0) {
        return 0;
    }
    size_t src = 0;
    while (true) {
        const char ch = At(format, src++);
        switch (ch) {
            case '\'':
            case '"':
                // Consumes the closing quote too, so a ';' inside a literal does not split
                // sections. An unclosed quote runs to the end, where the next read returns 0.
                while (At(format, src) != '\0' && At(format, src++) != ch) {
                }
                break;
            case '\\':
                if (At(format, src) != '\0') {
                    ++src;
                }
                break;
            case ';':
                if (--section != 0) {
                    break;
                }
                if (At(format, src) != '\0' && At(format, src) != ';') {
                    return src;
                }
                return 0;
            case '\0':
                return 0;
            default:
                break;
        }
    }
}

// Placeholder layout of one section. Positions count digit placeholders from the left.
struct SectionLayout {
    // Placeholders seen so far, '0' and '#' alike, on both sides of the point.
    int digitCount = 0;
    // Placeholders before the first '.'; -1 while none is seen, after which ScanSection puts
    // digitCount here.
    int decimalPos = -1;
    // Placeholders before the first '0'. The huge start value means no '0', so the comparison with
    // decimalPos yields no forced integer digits.
    int firstDigit = 0x7FFFFFFF;
    // Placeholders up to and including the last '0'.
    int lastDigit = 0;
    bool scientific = false;
    // Value of digitCount at the latest run of commas, whose length is thousandCount.
    int thousandPos = -1;
    int thousandCount = 0;
    bool thousandSeps = false;
    // Power of ten added to the number's scale: 2 for each percent sign, 3 for each per-mille
    // sign, minus 3 for each comma right before the decimal point.
    int scaleAdjust = 0;
};

// Tells grouping commas from scaling ones. A comma at a new position shows that the earlier run
// had digits after it, so that run meant grouping. In "#,##0,," the first comma turns grouping on
// and the last two form a run of 2 at position 4, which divides by a million: 1234567890 gives
// "1,235".
void ScanComma(SectionLayout& layout) {
    if (layout.digitCount > 0 && layout.decimalPos < 0) {
        if (layout.thousandPos >= 0) {
            if (layout.thousandPos == layout.digitCount) {
                ++layout.thousandCount;
                return;
            }
            layout.thousandSeps = true;
        }
        layout.thousandPos = layout.digitCount;
        layout.thousandCount = 1;
    }
}

// Reads one format character of a section; `src` already points past it.
void ScanCharacter(SectionLayout& layout, std::string_view format, size_t& src, char ch) {
    switch (ch) {
        case '#':
            ++layout.digitCount;
            break;
        case '0':
            if (layout.firstDigit == 0x7FFFFFFF) {
                layout.firstDigit = layout.digitCount;
            }
            ++layout.digitCount;
            layout.lastDigit = layout.digitCount;
            break;
        case '.':
            if (layout.decimalPos < 0) {
                layout.decimalPos = layout.digitCount;
            }
            break;
        case ',':
            ScanComma(layout);
            break;
        case '%':
            layout.scaleAdjust += 2;
            break;
        case '\'':
        case '"':
            while (At(format, src) != '\0' && At(format, src++) != ch) {
            }
            break;
        case '\\':
            if (At(format, src) != '\0') {
                ++src;
            }
            break;
        case 'E':
        case 'e':
            // An exponent needs a '0' after the letter or its sign. Its zeros are consumed here so
            // that they do not count as digit placeholders.
            if (At(format, src) == '0' ||
                ((At(format, src) == '+' || At(format, src) == '-') && At(format, src + 1) == '0')) {
                while (At(format, ++src) == '0') {
                }
                layout.scientific = true;
            }
            break;
        default:
            break;
    }
}

SectionLayout ScanSection(std::string_view format, size_t section) {
    SectionLayout layout;
    size_t src = section;
    for (char ch = At(format, src); ch != '\0' && ch != ';'; ch = At(format, src)) {
        if (IsPerMilleAt(format, src)) {
            layout.scaleAdjust += 3;
            src += kPerMille.size();
            continue;
        }
        ++src;
        ScanCharacter(layout, format, src, ch);
    }
    if (layout.decimalPos < 0) {
        layout.decimalPos = layout.digitCount;
    }
    if (layout.thousandPos >= 0) {
        // A final run that touches the decimal point scales the number; anywhere else it asks for
        // grouping.
        if (layout.thousandPos == layout.decimalPos) {
            layout.scaleAdjust -= layout.thousandCount * 3;
        } else {
            layout.thousandSeps = true;
        }
    }
    return layout;
}

// Writes the digits of one section into the output; the state is the digit cursor walking the
// placeholders from the most significant position (digPos) down.
class SectionWriter {
public:
    SectionWriter(const NumberBuffer& number, const SectionLayout& layout, const CultureInfo& culture,
                  std::string& out)
        : number(number), layout(layout), culture(culture), out(out) {
        // Both limits become positions relative to the point, where 1 is the units digit and 0 the
        // first decimal. "#00.0#" gives firstDigit 2 and lastDigit -1, so 5 is written as "05.0".
        firstDigit = layout.firstDigit < layout.decimalPos ? layout.decimalPos - layout.firstDigit : 0;
        lastDigit = layout.lastDigit > layout.decimalPos ? layout.decimalPos - layout.lastDigit : 0;
        if (layout.scientific) {
            digPos = layout.decimalPos;
            adjust = 0;
        } else {
            digPos = std::max(number.scale, layout.decimalPos);
            // Positive: integer digits that have no placeholder of their own. Negative: leading
            // placeholders that come before the number's first digit. Scientific output uses 0
            // because its digits fill the placeholders from the left.
            adjust = number.scale - layout.decimalPos;
        }
        scientific = layout.scientific;
        // Must come last, since it reads firstDigit, digPos and adjust.
        PlanSeparators();
    }

    void Write(std::string_view format, size_t section);

private:
    void PlanSeparators();
    void EmitDigit(char ch);
    void WritePlaceholder();
    void WriteDecimalPoint();
    size_t WriteExponent(std::string_view format, size_t src, char symbol);

    char NextDigitOr(char fallback) { return dig < number.digits.size() ? number.digits[dig++] : fallback; }

    // The writer holds references, so the number, layout, culture and output must outlive it.
    const NumberBuffer& number;
    const SectionLayout& layout;
    const CultureInfo& culture;
    std::string& out;
    int firstDigit = 0;
    int lastDigit = 0;
    int digPos = 0;
    int adjust = 0;
    // Cleared after the first exponent; later exponent parts of the section are copied as plain
    // text.
    bool scientific = false;
    bool decimalWritten = false;
    size_t dig = 0;
    std::vector<int> separatorPositions;
    int separatorIndex = -1;
};

// Lists how many integer digits stand to the right of each separator, in ascending order, and
// points the index at the leftmost one. Seven digits in groups of 3 give 3 and 6.
void SectionWriter::PlanSeparators() {
    const int groupSize = culture.numberGroupSize;
    if (!layout.thousandSeps || groupSize <= 0) {
        return;
    }
    const int totalDigits = digPos + std::min(adjust, 0);
    const int numDigits = std::max(firstDigit, totalDigits);
    for (int total = groupSize; numDigits > total; total += groupSize) {
        separatorPositions.push_back(total);
    }
    separatorIndex = static_cast<int>(separatorPositions.size()) - 1;
}

void SectionWriter::EmitDigit(char ch) {
    out.push_back(ch);
    // digPos must still be the position of the digit just written, so callers lower it afterwards.
    // With 1234567, separators follow positions 7 and 4.
    if (layout.thousandSeps && digPos > 1 && separatorIndex >= 0 &&
        digPos == separatorPositions[static_cast<size_t>(separatorIndex)] + 1) {
        out += culture.numberGroupSeparator;
        --separatorIndex;
    }
}

void SectionWriter::WritePlaceholder() {
    char ch = '\0';
    if (adjust < 0) {
        ++adjust;
        // No digit of the number belongs here yet. Decimal positions are 0 or less and so pass
        // this test, which is why 0.05 with "#.##" keeps its inner zero and gives ".05".
        ch = digPos <= firstDigit ? '0' : '\0';
    } else {
        ch = NextDigitOr(digPos > lastDigit ? '0' : '\0');
    }
    if (ch != '\0') {
        EmitDigit(ch);
    }
    --digPos;
}

void SectionWriter::WriteDecimalPoint() {
    // Repeated decimal points are not echoed; the point shows only when digits follow it.
    if (digPos != 0 || decimalWritten) {
        return;
    }
    // A '0' among the decimals forces the point; '#' decimals show it while digits remain.
    if (lastDigit < 0 || (layout.decimalPos < layout.digitCount && dig < number.digits.size())) {
        out += culture.numberDecimalSeparator;
        decimalWritten = true;
    }
}

size_t SectionWriter::WriteExponent(std::string_view format, size_t src, char symbol) {
    if (!scientific) {
        out.push_back(symbol);
        if (At(format, src) == '+' || At(format, src) == '-') {
            out.push_back(format[src++]);
        }
        while (At(format, src) == '0') {
            out.push_back(format[src++]);
        }
        return src;
    }
    bool positiveSign = false;
    int minDigits = 0;
    const char next = At(format, src);
    if (next == '0') {
        ++minDigits;
    } else if (next == '+' && At(format, src + 1) == '0') {
        positiveSign = true;
    } else if (!(next == '-' && At(format, src + 1) == '0')) {
        out.push_back(symbol);
        return src;
    }
    // The pre-increment steps over the sign or the zero already counted, so minDigits ends as the
    // number of zeros.
    while (At(format, ++src) == '0') {
        ++minDigits;
    }
    minDigits = std::min(minDigits, 10);
    // 12345 with "0.00E+00" has scale 5 and decimalPos 1, so the exponent is 4 and the text
    // "1.23E+04".
    const int exponent = number.digits.empty() ? 0 : number.scale - layout.decimalPos;
    CustomNumberFormat::AppendExponent(out, culture, exponent, symbol, minDigits, positiveSign);
    scientific = false;
    return src;
}

void SectionWriter::Write(std::string_view format, size_t section) {
    size_t src = section;
    for (char ch = At(format, src); ch != '\0' && ch != ';'; ch = At(format, src)) {
        // Surplus integer digits go out before the first placeholder or point, so none are lost:
        // 1234 with "#-##" gives "12-34", and 12.5 with ".00" gives "12.50".
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            for (; adjust > 0; --adjust, --digPos) {
                EmitDigit(NextDigitOr('0'));
            }
        }
        if (IsPerMilleAt(format, src)) {
            out += culture.perMilleSymbol;
            src += kPerMille.size();
            continue;
        }
        ++src;
        switch (ch) {
            case '#':
            case '0':
                WritePlaceholder();
                break;
            case '.':
                WriteDecimalPoint();
                break;
            case '%':
                out += culture.percentSymbol;
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (At(format, src) != '\0' && At(format, src) != ch) {
                    out.push_back(format[src++]);
                }
                if (At(format, src) != '\0') {
                    ++src;
                }
                break;
            case '\\':
                if (At(format, src) != '\0') {
                    out.push_back(format[src++]);
                }
                break;
            case 'E':
            case 'e':
                src = WriteExponent(format, src, ch);
                break;
            default:
                out.push_back(ch);
                break;
        }
    }
}

}  // namespace

std::string CustomNumberFormat::Format(NumberBuffer number, std::string_view format,
                                       const CultureInfo& culture) {
    size_t section = FindSection(format, number.digits.empty() ? 2 : number.negative ? 1 : 0);
    SectionLayout layout;
    while (true) {
        layout = ScanSection(format, section);
        // Zero has no sign and no scaling. This branch also ends the second round after a number
        // was rounded away.
        if (number.digits.empty()) {
            number.negative = false;
            number.scale = 0;
            break;
        }
        number.scale += layout.scaleAdjust;
        // Converts the decimals wanted into a count of digits to keep: 12.345 with "0.00" keeps 2
        // + 3 - 1 = 4. Scientific output keeps one digit per placeholder.
        number.Round(layout.scientific ? layout.digitCount
                                       : number.scale + layout.digitCount - layout.decimalPos);
        if (!number.digits.empty()) {
            break;
        }
        // Rounded to zero: the zero section, when there is one, takes over.
        const size_t zeroSection = FindSection(format, 2);
        if (zeroSection == section) {
            break;
        }
        section = zeroSection;
    }
    std::string out;
    // A separate negative section supplies its own marking, as in "0;(0)", where -5 gives "(5)".
    // Without one, FindSection fell back to offset 0 and the sign is added here.
    if (number.negative && section == 0) {
        out += culture.negativeSign;
    }
    SectionWriter writer(number, layout, culture, out);
    writer.Write(format, section);
    return out;
}

void CustomNumberFormat::AppendExponent(std::string& out, const CultureInfo& culture, int value, char symbol,
                                        int minDigits, bool positiveSign) {
    out.push_back(symbol);
    if (value < 0) {
        out += culture.negativeSign;
        value = -value;
    } else if (positiveSign) {
        out += culture.positiveSign;
    }
    const std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < minDigits) {
        out.append(static_cast<size_t>(minDigits) - digits.size(), '0');
    }
    out += digits;
}

}  // namespace engine
