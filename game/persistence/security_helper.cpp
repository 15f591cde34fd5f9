/*
 * Scrambles preference texts into Base64 and turns them back. The Encrypt and Decrypt variants end
 * in FastEncrypt and FastDecrypt, which run the same XOR between opposite conversions. Those
 * variants share one process-wide pass phrase, so it has to be configured before the first saved
 * entry is read or written: text scrambled with one phrase does not read back with another.
 */
#include "game/persistence/security_helper.hpp"

#include "engine/core/file_text.hpp"

#include "engine/core/log.hpp"
#include "engine/text/base64.hpp"
#include "engine/text/culture_info.hpp"
#include "engine/text/number_parse.hpp"
#include "engine/text/text_format.hpp"
#include "engine/text/utf.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <span>
#include <utility>

namespace game {

namespace {

// A function-local static is built on first use, so the phrase is ready even when another static
// initialiser asks for it.
std::string& PassPhrase() {
    static std::string phrase = SecurityHelper::DEFAULT_PASS_PHRASE;
    return phrase;
}

std::optional<std::string> Fail(std::string* error, std::string reason) {
    if (error != nullptr) {
        *error = std::move(reason);
    }
    return std::nullopt;
}

/// Reason why `phrase` cannot scramble losslessly, or empty when it can.
std::string CheckPassPhrase(std::string_view phrase) {
    if (phrase.empty()) {
        return "the pass phrase is empty";
    }
    for (const char c : phrase) {
        // Where char is signed, a byte from 0x80 up would be negative and slip past the range test
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        // XOR with 1..0x7F touches only the low seven bits, so ASCII stays ASCII and each
        // surrogate half stays in its own range. The conversion to UTF-8 therefore loses nothing.
        if (byte == 0 || byte > 0x7F) {
            return "the pass phrase must hold ASCII characters only";
        }
    }
    return {};
}

/// XOR of every code unit with the pass phrase, repeated cyclically from its first unit.
void XorInPlace(std::u16string& text, std::u16string_view phrase) {
    // Applying this twice gives the text back, which is why both directions use it. Phrase "ab" on
    // "cat" yields 0x02, 0x03, 0x15, the third unit using 'a' again. The phrase must not be empty,
    // or the remainder would divide by zero.
    for (size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char16_t>(text[i] ^ phrase[i % phrase.size()]);
    }
}

}  // namespace

const std::string& SecurityHelper::PASSWORD_HASH() {
    return PassPhrase();
}

bool SecurityHelper::SetPassPhrase(std::string passPhrase) {
    const std::string problem = CheckPassPhrase(passPhrase);
    if (!problem.empty()) {
        engine::LogError("security: pass phrase rejected: {}; keeping the current one", problem);
        return false;
    }
    PassPhrase() = std::move(passPhrase);
    return true;
}

bool SecurityHelper::LoadPassPhraseSetting(const std::filesystem::path& file) {
    std::string problem;
    const std::optional<std::string> text = engine::ReadFileText(file, &problem);
    if (!text) {
        engine::LogError("security: pass phrase setting: {}; keeping the current pass phrase", problem);
        return false;
    }
    // With exceptions turned off, a syntax error yields a discarded value, which the next test
    // catches together with arrays and bare values.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::LogError("security: {} is not a JSON object; keeping the current pass phrase", file.string());
        return false;
    }
    const auto entry = json.find("passPhrase");
    if (entry == json.end() || !entry->is_string()) {
        engine::LogError("security: {} has no text \"passPhrase\"; keeping the current pass phrase",
                         file.string());
        return false;
    }
    if (!SetPassPhrase(entry->get<std::string>())) {
        engine::LogError("security: the pass phrase in {} is invalid", file.string());
        return false;
    }
    return true;
}

std::optional<std::string> SecurityHelper::Encrypt(std::string_view text, std::string* error) {
    return FastEncrypt(text, PASSWORD_HASH(), error);
}

std::string SecurityHelper::Encrypt(float value) {
    return FastEncrypt(engine::Format("{0}", value), PASSWORD_HASH()).value_or(std::string());
}

std::string SecurityHelper::Encrypt(int32_t value) {
    return FastEncrypt(engine::Format("{0}", value), PASSWORD_HASH()).value_or(std::string());
}

std::optional<std::string> SecurityHelper::Decrypt(std::string_view text, std::string* error) {
    return FastDecrypt(text, PASSWORD_HASH(), error);
}

// A failure and a stored zero both come back as 0; a caller that must tell them apart has to use
// Decrypt and parse the text itself.
float SecurityHelper::FloatDecrypt(std::string_view text) {
    const auto plain = Decrypt(text);
    if (!plain) {
        return 0.0F;
    }
    return engine::ParseFloat(*plain, engine::CultureInfo::Current()).value_or(0.0F);
}

int32_t SecurityHelper::IntDecrypt(std::string_view text) {
    const auto plain = Decrypt(text);
    if (!plain) {
        return 0;
    }
    return engine::ParseInt(*plain, engine::CultureInfo::Current()).value_or(0);
}

std::optional<std::string> SecurityHelper::FastEncrypt(std::string_view plainText,
                                                       std::string_view passwordHash, std::string* error) {
    std::string reason;
    auto units = engine::Utf8ToUtf16(plainText, &reason);
    if (!units) {
        return Fail(error, "text to scramble: " + reason);
    }
    const auto phrase = engine::Utf8ToUtf16(passwordHash, &reason);
    if (!phrase) {
        return Fail(error, "pass phrase: " + reason);
    }
    if (phrase->empty()) {
        return Fail(error, "the pass phrase is empty");
    }
    XorInPlace(*units, *phrase);
    const std::string bytes = engine::Utf16ToUtf8(*units);
    // Base64 comes last because the XOR can produce control characters, even NUL where text and
    // phrase units are equal. The bytes 0x02, 0x03, 0x15 become "AgMV".
    return engine::Base64Encode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// Undoes the steps of FastEncrypt in reverse order. A wrong phrase made of ASCII characters is not
// reported: the result is then valid text, but a different one.
std::optional<std::string> SecurityHelper::FastDecrypt(std::string_view encriptedText,
                                                       std::string_view passwordHash, std::string* error) {
    std::string reason;
    const auto bytes = engine::Base64Decode(encriptedText, &reason);
    if (!bytes) {
        return Fail(error, reason);
    }
    const std::string_view utf8(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    auto units = engine::Utf8ToUtf16(utf8, &reason);
    if (!units) {
        return Fail(error, "scrambled text: " + reason);
    }
    const auto phrase = engine::Utf8ToUtf16(passwordHash, &reason);
    if (!phrase) {
        return Fail(error, "pass phrase: " + reason);
    }
    if (phrase->empty()) {
        return Fail(error, "the pass phrase is empty");
    }
    XorInPlace(*units, *phrase);
    return engine::Utf16ToUtf8(*units);
}

}  // namespace game
