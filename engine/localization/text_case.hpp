#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Letter-case changes of UTF-8 text for displayed strings. Covers the Latin (Basic, Latin-1,
/// Extended-A), Greek and Cyrillic letters one code point to one; other characters, and bytes
/// that are not valid UTF-8, pass through unchanged. Not locale-sensitive.
class TextCase {
public:
    /// Every letter in upper case ("ação" -> "AÇÃO").
    static std::string ToUpper(std::string_view text);
    /// Every letter in lower case.
    static std::string ToLower(std::string_view text);
    /// The first letter in upper case, the rest unchanged ("¡has ganado!" -> "¡Has ganado!").
    static std::string UpperFirst(std::string_view text);
    /// The first letter of every word in upper case and its other letters in lower case; words
    /// are runs of letters, digits and apostrophes ("CARRERA de desafío" -> "Carrera De Desafío").
    static std::string ToTitle(std::string_view text);

    /// Upper-case form of one code point (itself when it has none in the covered ranges).
    static char32_t UpperOf(char32_t c);
    /// Lower-case form of one code point (itself when it has none in the covered ranges).
    static char32_t LowerOf(char32_t c);
};

}  // namespace engine
