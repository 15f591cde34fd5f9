/*
 * Checks the conversion between hex colour text and float colours in both directions, including
 * malformed text, out-of-range channels and replacing the alpha.
 */
#include "game/util/color_helper.hpp"

#include "engine/core/log.hpp"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

TEST(ColorHelperTest, HexToColorReadsThreeBytesAndIgnoresAlphaDigits) {
    struct Case {
        const char* hex;
        int r, g, b;
    };
    // Two digits make one channel: 4F is 4 * 16 + 15 = 79. Letter case does not matter, and the
    // trailing 00 still gives an opaque colour.
    const Case cases[] = {
        {"4F5D73FF", 79, 93, 115}, {"C65D5AFF", 198, 93, 90}, {"c65d5a00", 198, 93, 90},
        {"000000", 0, 0, 0},       {"FFFFFF", 255, 255, 255},
    };
    for (const Case& c : cases) {
        const engine::Color color = ColorHelper::HexToColor(c.hex);
        EXPECT_EQ(color.r, static_cast<float>(c.r) / 255.0f) << c.hex;
        EXPECT_EQ(color.g, static_cast<float>(c.g) / 255.0f) << c.hex;
        EXPECT_EQ(color.b, static_cast<float>(c.b) / 255.0f) << c.hex;
        EXPECT_EQ(color.a, 1.0f) << c.hex;
    }
}

TEST(ColorHelperTest, MalformedHexIsReportedAndGivesBlack) {
    // Empty, too short, not hexadecimal, prefixed with "#", and containing a blank.
    for (const char* bad : {"", "12345", "GG0000", "#4F5D73", "12 456"}) {
        std::string error;
        EXPECT_FALSE(ColorHelper::TryHexToColor(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    // The warning counter is shared by the process, so the difference is compared and not the
    // total.
    const int warningsBefore = engine::Log::WarningCount();
    EXPECT_EQ(ColorHelper::HexToColor("zz"), engine::Color::black);
    EXPECT_EQ(engine::Log::WarningCount(), warningsBefore + 1);
}

TEST(ColorHelperTest, ColorToHexRoundTripsAndDropsAlpha) {
    for (const char* hex : {"4F5D73", "C65D5A", "000000", "FFFFFF", "0A0B0C"}) {
        EXPECT_EQ(ColorHelper::ColorToHex(ColorHelper::HexToColor(hex)), hex);
    }
    EXPECT_EQ(ColorHelper::ColorToHex(ColorHelper::gold), "FFD700");
    EXPECT_EQ(ColorHelper::ColorToHex(ColorHelper::steelblue), "4682B4");
    // Channels are limited to 0..1 first, giving FF and 00; 0.5 * 255 = 127.5 rounds up to 128,
    // which is 80.
    EXPECT_EQ(ColorHelper::ColorToHex({2.0f, -1.0f, 0.5f, 0.0f}), "FF0080");
}

TEST(ColorHelperTest, SetAlphaKeepsTheColour) {
    const engine::Color faded = ColorHelper::SetAlpha(ColorHelper::navy, 0.25f);
    // The blue of navy is 128 / 255, about 0.5019608.
    EXPECT_EQ(faded, engine::Color(0.0f, 0.0f, 0.5019608f, 0.25f));
}

}  // namespace
}  // namespace game
