#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// UTF-8 to UTF-16; nullopt with the reason and byte offset in *error on invalid UTF-8 (bad lead
/// byte, truncated sequence, overlong form, encoded surrogate, code point above U+10FFFF).
std::optional<std::u16string> Utf8ToUtf16(std::string_view text, std::string* error = nullptr);

/// UTF-16 to UTF-8; surrogate pairs become one 4-byte sequence, a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

/// True when every surrogate in `text` is part of a high-low pair.
bool IsWellFormedUtf16(std::u16string_view text);

}  // namespace engine
