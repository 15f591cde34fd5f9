#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// Scrambling of preference keys and values: UTF-16 code units XOR the pass phrase cyclically,
/// then UTF-8, then standard Base64. The format is what players' saves hold and never changes.
/// All texts are UTF-8. Main thread only.
class SecurityHelper {
public:
    /// Pass phrase used when none was configured; also the value shipped in content/data/security.json.
    static constexpr const char* DEFAULT_PASS_PHRASE = "k7m2wq";

    /// The configured pass phrase (DEFAULT_PASS_PHRASE until SetPassPhrase succeeds).
    static const std::string& PASSWORD_HASH();
    /// Configures the pass phrase; it must be 1+ ASCII characters (NUL excluded) so that every
    /// scrambled character keeps its UTF-8 length. False (logged, phrase unchanged) otherwise.
    static bool SetPassPhrase(std::string passPhrase);
    /// Reads `{"passPhrase": "..."}` from `file` and configures it; false (logged, phrase
    /// unchanged) when the file is missing, unreadable, not that JSON shape, or the phrase is invalid.
    static bool LoadPassPhraseSetting(const std::filesystem::path& file);

    /// E(text) with PASSWORD_HASH; nullopt (reason in *error) when `text` is not valid UTF-8.
    static std::optional<std::string> Encrypt(std::string_view text, std::string* error = nullptr);
    /// E of the float's general decimal text ("{0}") in the current culture.
    static std::string Encrypt(float value);
    /// E of the integer's decimal text in the current culture.
    static std::string Encrypt(int32_t value);
    /// D(text) with PASSWORD_HASH; nullopt (reason in *error) when `text` is not Base64 or does
    /// not unscramble to valid UTF-8.
    static std::optional<std::string> Decrypt(std::string_view text, std::string* error = nullptr);
    /// D(text) parsed as a float in the current culture; 0 when it does not parse or unscramble.
    static float FloatDecrypt(std::string_view text);
    /// D(text) parsed as an int32 in the current culture; 0 when it does not parse or unscramble.
    static int32_t IntDecrypt(std::string_view text);

    /// E(plainText) with an explicit pass phrase; "" for "". nullopt (reason in *error) when
    /// either text is not valid UTF-8 or the pass phrase is empty.
    static std::optional<std::string> FastEncrypt(std::string_view plainText, std::string_view passwordHash,
                                                  std::string* error = nullptr);
    /// D(encriptedText) with an explicit pass phrase; nullopt (reason in *error) on bad Base64,
    /// invalid UTF-8 after decoding, an invalid or empty pass phrase.
    static std::optional<std::string> FastDecrypt(std::string_view encriptedText,
                                                  std::string_view passwordHash,
                                                  std::string* error = nullptr);
};

}  // namespace game
