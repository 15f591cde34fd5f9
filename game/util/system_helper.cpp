/*
 * Collects text, keeps dates within bounds, and shortens or rewrites optional strings. The default
 * date bounds are built on first use and returned by reference, so other static initialisers can
 * use them. The optional-text functions hand missing or empty input back as it came, which keeps
 * the two distinct.
 */
#include "game/util/system_helper.hpp"

#include "engine/text/utf.hpp"

namespace game {

void SystemHelper::Utf8StringWriter::Write(std::string_view text) {
    buffer.append(text);
}

void SystemHelper::Utf8StringWriter::WriteLine(std::string_view text) {
    buffer.append(text);
    buffer.push_back('\n');
}

const engine::DateTime& SystemHelper::minDateTime() {
    static const engine::DateTime value(1970, 1, 1);
    return value;
}

const engine::DateTime& SystemHelper::maxDateTime() {
    static const engine::DateTime value(2050, 1, 1);
    return value;
}

engine::DateTime SystemHelper::Clamp(const engine::DateTime& value) {
    return Clamp(value, minDateTime(), maxDateTime());
}

engine::DateTime SystemHelper::Clamp(const engine::DateTime& value, const engine::DateTime& min,
                                     const engine::DateTime& max) {
    if (value < min) {
        return min;
    }
    if (value > max) {
        return max;
    }
    return value;
}

bool SystemHelper::IsNullOrEmpty(const std::optional<std::string>& text) {
    return !text || text->empty();
}

bool SystemHelper::IsNullOrEmpty(std::string_view text) {
    return text.empty();
}

// Without this overload a std::string would convert equally well to the optional and to the view,
// making the call ambiguous.
bool SystemHelper::IsNullOrEmpty(const std::string& text) {
    return text.empty();
}

bool SystemHelper::IsNullOrEmpty(const char* text) {
    return text == nullptr || *text == '\0';
}

std::optional<std::string> SystemHelper::Truncate(const std::optional<std::string>& value, int maxLength,
                                                  std::string_view endings) {
    if (IsNullOrEmpty(value)) {
        return value;
    }
    const std::size_t limit = maxLength < 0 ? 0 : static_cast<std::size_t>(maxLength);
    if (const auto units = engine::Utf8ToUtf16(*value)) {
        if (units->size() <= limit) {
            return value;
        }
        // The endings come on top of the limit: "abcdef" with limit 3 and "..." gives "abc...",
        // six characters.
        return engine::Utf16ToUtf8(std::u16string_view(*units).substr(0, limit)) + std::string(endings);
    }
    // Not valid UTF-8: counted in bytes, so the text is at least never lengthened wrongly.
    if (value->size() <= limit) {
        return value;
    }
    return value->substr(0, limit) + std::string(endings);
}

std::optional<std::string> SystemHelper::RemoveBlanks(const std::optional<std::string>& value,
                                                      std::string_view separator) {
    if (IsNullOrEmpty(value)) {
        return value;
    }
    std::string result;
    result.reserve(value->size());
    for (const char c : *value) {
        // Tabs and line feeds are kept. Going byte by byte cannot split a UTF-8 character, since
        // its multi-byte sequences never contain the space byte. An empty separator simply deletes
        // the blanks.
        if (c == ' ') {
            result.append(separator);
        } else {
            result.push_back(c);
        }
    }
    return result;
}

std::string SystemHelper::deviceId() {
    return {};
}

}  // namespace game
