#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks).
std::string Base64Encode(std::span<const uint8_t> bytes);

/// Strict Base64 decoding: nullopt with the reason in *error on a character outside the alphabet
/// (whitespace included), a length not a multiple of 4, padding before the end, more than two
/// '=', or non-zero bits left over before the padding. Empty text decodes to no bytes.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text, std::string* error = nullptr);

}  // namespace engine
