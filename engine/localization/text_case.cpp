/*
 * Changes letter case in UTF-8 strings by decoding one code point at a time, mapping it and
 * encoding it again. UpperOf and LowerOf compute the mapping from fixed offsets and a few single
 * cases, and the string methods hand MapEach a small function built on them. UpperFirst and
 * ToTitle carry state from one call of that function to the next, so MapEach must go from left to
 * right and call it once per code point. Bytes that fail to decode are copied and never reach the
 * mapping.
 */
#include "engine/localization/text_case.hpp"

#include <functional>

namespace engine {
namespace {

// One decoded step: the code point and the bytes it took, or an invalid byte (valid = false)
// that is copied through as it stands.
struct Decoded {
    char32_t codePoint = 0;
    std::size_t length = 1;
    bool valid = false;
};

Decoded DecodeAt(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return {};
    }
    // A sequence cut off by the end of the text is invalid; testing here keeps the loop below from
    // reading past the view.
    if (pos + length > text.size()) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            return {};
        }
        // Each continuation byte adds six bits: for C3 A9 the lead leaves 3, and 3 * 64 + 0x29
        // gives 0xE9.
        value = (value << 6) | (byte(pos + i) & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80. Surrogates and values
    // above 0x10FFFF are refused too. The default result has length 1, so decoding resumes at the
    // very next byte.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return {};
    }
    return {value, length, true};
}

void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Ranges where upper and lower case alternate code point by code point.
bool InAlternatingRange(char32_t c, bool& upperIsEven) {
    // The gaps between the ranges leave out code points that break the pattern, such as 0x130,
    // 0x131 and 0x178, which the switches in UpperOf and LowerOf handle. The flag has a meaning
    // only when the function returns true.
    upperIsEven = true;
    if ((c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177) ||
        (c >= 0x0460 && c <= 0x0481) || (c >= 0x048A && c <= 0x04BF)) {
        return true;
    }
    upperIsEven = false;
    return (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
}

bool IsUpperAlternating(char32_t c, bool upperIsEven) {
    return ((c % 2) == 0) == upperIsEven;
}

// A code point that begins or continues a word for title case.
bool IsWordCharacter(char32_t c) {
    // Apostrophes keep a word going, so ToTitle turns "DON'T" into "Don't" and not "Don'T".
    if ((c >= '0' && c <= '9') || c == '\'' || c == 0x2019) {
        return true;
    }
    // Letters without a case partner that still belong to words: sharp s and the ordinal signs.
    if (c == 0xDF || c == 0xAA || c == 0xBA) {
        return true;
    }
    return TextCase::UpperOf(c) != c || TextCase::LowerOf(c) != c;
}

std::string MapEach(std::string_view text, const std::function<char32_t(char32_t)>& map) {
    std::string out;
    // Only an estimate, since a mapping can change the byte count: 0x131 takes two bytes, its
    // capital 'I' one.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Decoded d = DecodeAt(text, pos);
        if (d.valid) {
            Encode(map(d.codePoint), out);
        } else {
            out.push_back(text[pos]);
        }
        pos += d.length;
    }
    return out;
}

}  // namespace

char32_t TextCase::UpperOf(char32_t c) {
    if (c >= 'a' && c <= 'z') {
        return c - 0x20;
    }
    if (c < 0x80) {
        return c;
    }
    // 0xF7 is the division sign amid the letters. 0xFF is left to the switch because its capital
    // lies outside this block.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
        return c - 0x20;
    }
    bool upperIsEven = true;
    if (InAlternatingRange(c, upperIsEven)) {
        // 0x101 is odd where capitals are even, so it gives 0x100; 0x13A is even where capitals
        // are odd, so it gives 0x139.
        return IsUpperAlternating(c, upperIsEven) ? c : c - 1;
    }
    switch (c) {
        case 0xFF:
            return 0x178;
        case 0x131:
            return 'I';
        case 0x17F:
            return 'S';
        // Final sigma shares its capital with 0x3C3. It must be caught before the range below,
        // whose offset would give 0x3A2, which is no letter.
        case 0x3C2:
            return 0x3A3;
        case 0x3AC:
            return 0x386;
        case 0x3CC:
            return 0x38C;
        default:
            break;
    }
    if ((c >= 0x3B1 && c <= 0x3C9) || (c >= 0x430 && c <= 0x44F)) {
        return c - 0x20;
    }
    if (c >= 0x3AD && c <= 0x3AF) {
        return c - 0x25;
    }
    if (c >= 0x3CD && c <= 0x3CE) {
        return c - 0x3F;
    }
    if (c >= 0x450 && c <= 0x45F) {
        return c - 0x50;
    }
    return c;
}

// Not an exact inverse of UpperOf: 0x3C2 goes up to 0x3A3 but comes back as 0x3C3, and 0x17F comes
// back as 's'.
char32_t TextCase::LowerOf(char32_t c) {
    if (c >= 'A' && c <= 'Z') {
        return c + 0x20;
    }
    if (c < 0x80) {
        return c;
    }
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return c + 0x20;
    }
    bool upperIsEven = true;
    if (InAlternatingRange(c, upperIsEven)) {
        return IsUpperAlternating(c, upperIsEven) ? c + 1 : c;
    }
    switch (c) {
        case 0x130:
            return 'i';
        case 0x178:
            return 0xFF;
        case 0x386:
            return 0x3AC;
        case 0x38C:
            return 0x3CC;
        default:
            break;
    }
    if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) {
        return c + 0x20;
    }
    if (c >= 0x388 && c <= 0x38A) {
        return c + 0x25;
    }
    if (c >= 0x38E && c <= 0x38F) {
        return c + 0x3F;
    }
    if (c >= 0x400 && c <= 0x40F) {
        return c + 0x50;
    }
    return c;
}

std::string TextCase::ToUpper(std::string_view text) {
    return MapEach(text, [](char32_t c) { return UpperOf(c); });
}

std::string TextCase::ToLower(std::string_view text) {
    return MapEach(text, [](char32_t c) { return LowerOf(c); });
}

std::string TextCase::UpperFirst(std::string_view text) {
    bool done = false;
    return MapEach(text, [&](char32_t c) {
        // Characters without case are passed over until the first letter, so "3 wins" becomes "3
        // Wins".
        if (done || (UpperOf(c) == c && LowerOf(c) == c)) {
            return c;
        }
        done = true;
        return UpperOf(c);
    });
}

std::string TextCase::ToTitle(std::string_view text) {
    bool inWord = false;
    return MapEach(text, [&](char32_t c) {
        if (!IsWordCharacter(c)) {
            inWord = false;
            return c;
        }
        // A digit can take the start of a word: in "2ND" the '2' sets inWord, so the letters after
        // it are lowered to "2nd".
        const char32_t mapped = inWord ? LowerOf(c) : UpperOf(c);
        inWord = true;
        return mapped;
    });
}

}  // namespace engine
