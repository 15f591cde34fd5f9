/*
 * Turns bytes into Base64 text and back. The encoder packs three bytes into 24 bits and cuts them
 * into four 6-bit indices into the alphabet; the decoder maps characters back through a table
 * built from that same alphabet at compile time, so the two directions cannot disagree. Decoding
 * checks the whole text first and then streams its bits, and a failed check leaves through one
 * helper that fills the optional error text.
 */
#include "engine/text/base64.hpp"

#include <array>

namespace engine {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kInvalid = -1;

constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    table.fill(kInvalid);
    for (size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    }
    return table;
}

constexpr std::array<int8_t, 256> kDecodeTable = MakeDecodeTable();

std::optional<std::vector<uint8_t>> Reject(std::string* error, std::string reason) {
    if (error != nullptr) {
        *error = std::move(reason);
    }
    return std::nullopt;
}

std::string DescribeByte(unsigned char byte) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string text = "0x";
    text.push_back(kHex[byte >> 4]);
    text.push_back(kHex[byte & 0x0F]);
    return text;
}

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t triple = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out.push_back(kAlphabet[(triple >> 18) & 0x3F]);
        out.push_back(kAlphabet[(triple >> 12) & 0x3F]);
        out.push_back(kAlphabet[(triple >> 6) & 0x3F]);
        out.push_back(kAlphabet[triple & 0x3F]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Absent bytes count as zero bits. A lone 0x4D becomes 0x4D0000, whose first two indices
        // are 19 and 16, giving "TQ==".
        const uint32_t triple = (uint32_t{bytes[i]} << 16) | (rest == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
        out.push_back(kAlphabet[(triple >> 18) & 0x3F]);
        out.push_back(kAlphabet[(triple >> 12) & 0x3F]);
        out.push_back(rest == 2 ? kAlphabet[(triple >> 6) & 0x3F] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text, std::string* error) {
    if (text.size() % 4 != 0) {
        return Reject(error, "Base64 length " + std::to_string(text.size()) + " is not a multiple of 4");
    }
    size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    if (padding > 2) {
        return Reject(error, "Base64 text ends with " + std::to_string(padding) + " '=' (at most 2 allowed)");
    }
    const size_t dataLength = text.size() - padding;
    for (size_t i = 0; i < dataLength; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '=') {
            return Reject(error, "Base64 padding before the end at offset " + std::to_string(i));
        }
        // The second loop casts the looked-up value to unsigned without a check, so a -1 getting
        // past here would set every bit of the accumulator.
        if (kDecodeTable[byte] == kInvalid) {
            return Reject(error, "Base64 character " + DescribeByte(byte) +
                                     " outside the alphabet at offset " + std::to_string(i));
        }
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(dataLength * 3 / 4);
    uint32_t accumulator = 0;
    int bitCount = 0;
    for (size_t i = 0; i < dataLength; ++i) {
        accumulator =
            (accumulator << 6) | static_cast<uint32_t>(kDecodeTable[static_cast<unsigned char>(text[i])]);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<uint8_t>(accumulator >> bitCount));
            // Keeps just the bits not yet written: successive characters of a group leave 6, 4, 2
            // and then 0 bits.
            accumulator &= (1u << bitCount) - 1;
        }
    }
    // In "TR==" the second index is 17, so its low four bits are 0001 and the text is refused; a
    // byte sequence thus has a single accepted spelling.
    if (accumulator != 0) {
        return Reject(error, "Base64 text has non-zero bits before the padding");
    }
    return bytes;
}

}  // namespace engine
