/*
 * Converts colours to and from hexadecimal text and replaces their alpha. Parsing goes through
 * `TryHexToColor`, which reports a reason on failure; `HexToColor` wraps it for callers that can
 * live with a logged warning and black.
 */
#include "game/util/color_helper.hpp"

#include "engine/core/log.hpp"

namespace game {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

engine::Color ColorHelper::SetAlpha(engine::Color color, float a) {
    color.a = a;
    return color;
}

std::optional<engine::Color> ColorHelper::TryHexToColor(std::string_view hex, std::string* error) {
    // Only a minimum length is required: "4F5D73FF" passes and its last pair is never read, while
    // "#4F5D73" is long enough but fails at offset 0.
    if (hex.size() < 6) {
        if (error != nullptr) {
            *error = "needs six hexadecimal digits, got " + std::to_string(hex.size()) + " characters";
        }
        return std::nullopt;
    }
    float channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(hex[static_cast<std::size_t>(2 * i)]);
        const int low = HexDigit(hex[static_cast<std::size_t>(2 * i + 1)]);
        if (high < 0 || low < 0) {
            if (error != nullptr) {
                *error = "not a hexadecimal digit at offset " + std::to_string(high < 0 ? 2 * i : 2 * i + 1);
            }
            return std::nullopt;
        }
        // For "4F" the digits are 4 and 15, so 4 * 16 + 15 = 79 and the channel is 79 / 255, about
        // 0.31.
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return engine::Color(channels[0], channels[1], channels[2], 1.0f);
}

engine::Color ColorHelper::HexToColor(std::string_view hex) {
    std::string error;
    if (const auto color = TryHexToColor(hex, &error)) {
        return *color;
    }
    engine::LogWarn("HexToColor: '{}' rejected: {}", hex, error);
    return engine::Color::black;
}

std::string ColorHelper::ColorToHex(engine::Color color) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const engine::Color32 bytes(color);
    std::string text;
    for (const uint8_t value : {bytes.r, bytes.g, bytes.b}) {
        // The high four bits give the first digit and the low four the second: 79 becomes 4 and
        // 15, written "4F".
        text.push_back(kDigits[value >> 4]);
        text.push_back(kDigits[value & 0x0F]);
    }
    return text;
}

}  // namespace game
