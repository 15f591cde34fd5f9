/*
 * Checks the replay format by encoding one sample recording and decoding it whole, cut, damaged or
 * relabelled. Decode reports failure through its result with a readable reason, and the build
 * check is a separate call on a file that has already been decoded.
 */
#include "game/replay/replay_file.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::ReplayEvent;
using game::ReplayFile;
using game::ReplayFrame;

// Fills every field with a value that is easy to lose: negative numbers for race and seed, and one
// preference each of integer, float and string type, the string containing quotes.
ReplayFile Sample() {
    ReplayFile file;
    file.build = "sirenline test build";
    file.mode = "police";
    file.car = "Interceptor";
    file.autopilot = true;
    file.race = -1;
    file.seed = -123456;
    file.tickSeconds = 1.0 / 240.0;
    file.prefs = {{"credits", std::int32_t{1200}}, {"ratio", 0.75f}, {"level", std::string("{\"a\":1}")}};
    // A minute at 60 frames per second: steady stretches with a turn and a brake now and then.
    for (int i = 0; i < 3600; ++i) {
        // A turn lasts 90 frames out of every 450 and sweeps from -45 to 44. Frame 450 starts one
        // at -45, frame 539 ends it at 44, and frame 540 is back to 0.
        const int steer = (i / 90) % 5 == 0 ? ((i % 90) - 45) : 0;
        file.frames.push_back({4, steer, 127, (i / 300) % 4 == 0 ? 60 : 0, 0, ReplayFrame::kCarPresent});
    }
    // Added with OR, so frame 100 keeps its car-present flag and carries two flags at once.
    file.frames[100].flags |= ReplayFrame::kReset;
    // The events run from 0 to 3599, the first and last frame index, so both ends of the recording
    // are covered.
    file.events = {{0, ReplayEvent::Kind::Reseed, 77}, {2000, ReplayEvent::Kind::TimeScale, 0},
                   {2100, ReplayEvent::Kind::TimeScale, 1065353216}, {3599, ReplayEvent::Kind::Reseed, -1}};
    return file;
}

TEST(ReplayFile, EncodesAndDecodesEveryField) {
    const ReplayFile file = Sample();
    const engine::Expected<ReplayFile> back = ReplayFile::Decode(file.Encode());
    ASSERT_TRUE(back.has_value()) << back.error();
    EXPECT_EQ(*back, file);
    // 3600 frames of 4 ticks at 1/240 s each make 60 s.
    EXPECT_NEAR(back->Seconds(), 60.0, 1e-9);
}

TEST(ReplayFile, AMinuteOfDrivingTakesAFewKilobytes) {
    // The limit leaves about 2.2 bytes a frame for six values, so the encoding has to profit from
    // the long steady stretches.
    EXPECT_LT(Sample().Encode().size(), 8000u);
}

TEST(ReplayFile, RefusesEveryTruncationAndEveryFlippedByte) {
    const std::string bytes = Sample().Encode();
    for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
        EXPECT_FALSE(ReplayFile::Decode(bytes.substr(0, cut)).has_value()) << "cut at " << cut;
    }
    for (std::size_t at = 0; at < bytes.size(); at += 11) {
        std::string damaged = bytes;
        // The XOR flips exactly one bit, so the byte is sure to differ from the original, and the
        // fresh copy keeps the damage to one place.
        damaged[at] = static_cast<char>(damaged[at] ^ 0x20);
        EXPECT_FALSE(ReplayFile::Decode(damaged).has_value()) << "byte " << at;
    }
}

TEST(ReplayFile, NamesWhyItRefuses) {
    struct Case {
        std::string bytes;
        std::string reason;
    };
    std::string otherVersion = Sample().Encode();
    // Byte 4 holds the layout version. A file from another layout must be named as such, not
    // reported as damaged, even though a byte has changed.
    otherVersion[4] = 9;
    const std::vector<Case> cases{
        {"", "not a sirenline replay"},
        {std::string(64, '\x5a'), "not a sirenline replay"},
        {otherVersion, "another layout version"},
        {Sample().Encode().substr(0, 40), "damaged or truncated"},
    };
    for (const Case& c : cases) {
        // Only part of the message is compared, so the wording around the reason may change
        // freely.
        const engine::Expected<ReplayFile> decoded = ReplayFile::Decode(c.bytes);
        ASSERT_FALSE(decoded.has_value());
        EXPECT_NE(decoded.error().find(c.reason), std::string::npos) << decoded.error();
    }
}

TEST(ReplayFile, RefusesAnotherBuild) {
    const ReplayFile file = Sample();
    EXPECT_TRUE(file.CheckBuild("sirenline test build").has_value());
    const engine::Expected<void> other = file.CheckBuild("sirenline 9.9");
    ASSERT_FALSE(other.has_value());
    EXPECT_NE(other.error().find("another build"), std::string::npos);
}

}  // namespace
