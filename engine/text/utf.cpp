/*
 * Converts text between UTF-8 and UTF-16 and checks surrogate pairing. The way to UTF-16 is
 * strict: DecodeAt reads one sequence per loop pass, and the first problem ends the conversion
 * without a result. The way back cannot reject input: it joins pairs and substitutes unpaired
 * surrogates, so ill-formed UTF-16 does not survive a round trip. IsWellFormedUtf16 tells
 * beforehand whether that substitution would happen.
 */
#include "engine/text/utf.hpp"

#include <cstdint>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Expects a code point up to 0x10FFFF that is no surrogate; callers ensure this. U+20AC takes the
// three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // The offset fits in 20 bits, ten for each half: U+1F600 gives 0xF600, hence D83D and
        // DE00.
        const char32_t offset = cp - 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    }
}

struct Decoded {
    // Meaningful only while `problem` is null.
    char32_t codePoint = 0;
    size_t length = 0;
    const char* problem = nullptr;
};

// Decodes the sequence starting at `offset`; sets `problem` when it is invalid.
Decoded DecodeAt(std::string_view text, size_t offset) {
    const auto lead = static_cast<unsigned char>(text[offset]);
    if (lead < 0x80) {
        return {lead, 1, nullptr};
    }
    size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else if (lead == 0xC0 || lead == 0xC1) {
        return {0, 1, "overlong encoding"};
    } else if (lead > 0xF4) {
        return {0, 1, "bad lead byte (code point above U+10FFFF or not UTF-8)"};
    } else {
        // Only 0x80 to 0xBF can reach this branch.
        return {0, 1, "unexpected continuation byte"};
    }
    for (size_t i = 1; i < length; ++i) {
        // The bounds test must come first, or a sequence cut off by the end of the text would be
        // read past it.
        if (offset + i >= text.size() || !IsContinuation(static_cast<unsigned char>(text[offset + i]))) {
            return {0, i, "truncated sequence"};
        }
        cp = (cp << 6) | (static_cast<unsigned char>(text[offset + i]) & 0x3F);
    }
    // E0 80 80 decodes to 0, below the three-byte minimum of 0x800, so it is refused here.
    if (cp < minimum) {
        return {0, length, "overlong encoding"};
    }
    if (cp >= 0xD800 && cp <= 0xDFFF) {
        return {0, length, "surrogate code point encoded in UTF-8"};
    }
    // Lead byte F4 can still overshoot: F4 90 80 80 decodes to 0x110000.
    if (cp > 0x10FFFF) {
        return {0, length, "code point above U+10FFFF"};
    }
    return {cp, length, nullptr};
}

}  // namespace

std::optional<std::u16string> Utf8ToUtf16(std::string_view text, std::string* error) {
    std::u16string out;
    // Enough for any input, since four bytes yield at most two units and shorter sequences yield
    // one.
    out.reserve(text.size());
    for (size_t offset = 0; offset < text.size();) {
        const Decoded decoded = DecodeAt(text, offset);
        if (decoded.problem != nullptr) {
            // The reported offset is that of the sequence's lead byte, even if a later byte is at
            // fault. On success `*error` is left untouched.
            if (error != nullptr) {
                *error =
                    std::string("invalid UTF-8 at byte ") + std::to_string(offset) + ": " + decoded.problem;
            }
            return std::nullopt;
        }
        AppendUtf16(out, decoded.codePoint);
        offset += decoded.length;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // Only a lower bound, as one unit can need three bytes; the string grows when required.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            const char32_t cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            AppendUtf8(out, cp);
            // Skips the low half, which would otherwise be taken for a lone surrogate on the next
            // pass.
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

bool IsWellFormedUtf16(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsHighSurrogate(text[i])) {
            if (i + 1 >= text.size() || !IsLowSurrogate(text[i + 1])) {
                return false;
            }
            ++i;
        } else if (IsLowSurrogate(text[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
