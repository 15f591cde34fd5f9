/*
 * Checks the synthesised clips and the validation in AudioClip::Create. Each listed sound is
 * fetched and tested for length, loudness, sample range and the way its ends meet, then Create is
 * given malformed input, which must yield null, and one valid stereo buffer.
 */
#include "engine/audio/clip_synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using engine::AudioClip;
using engine::ClipSynth;

TEST(ClipSynthTest, EverySoundIsAudibleAndInRange) {
    struct Case {
        ClipSynth::Sound sound;
        float seconds;
        // Chooses the end check below: a loop must join its last sample to its first, a one-shot
        // must fade at both ends.
        bool seamless;
    };
    const Case cases[] = {
        {ClipSynth::Sound::EngineLoop, 1.0f, true},     {ClipSynth::Sound::Siren, 2.0f, true},
        {ClipSynth::Sound::CoinChime, 0.35f, false},    {ClipSynth::Sound::Credits, 0.6f, false},
        {ClipSynth::Sound::UnlockFanfare, 1.2f, false}, {ClipSynth::Sound::Click, 0.04f, false},
    };
    for (const Case& c : cases) {
        const auto clip = ClipSynth::Get(c.sound);
        ASSERT_NE(clip, nullptr);
        SCOPED_TRACE(clip->name());
        // Compares pointers, not contents: a repeated Get must hand out the same clip object.
        EXPECT_EQ(clip, ClipSynth::Get(c.sound));
        EXPECT_NEAR(clip->length(), c.seconds, 0.001f);
        EXPECT_EQ(clip->channels(), 1);
        const std::vector<float>& s = clip->samples();
        double energy = 0.0;
        for (float v : s) energy += static_cast<double>(v) * v;
        // The mean is taken under the root, so a short clip and a long one meet the same loudness
        // limit of 0.05.
        EXPECT_GT(std::sqrt(energy / static_cast<double>(s.size())), 0.05);
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v) && std::fabs(v) <= 1.0f; }));
        // Loops continue smoothly across the seam; one-shots start and end near silence.
        const float seam = std::fabs(s.front() - s.back());
        if (c.seamless) {
            EXPECT_LT(seam, 0.2f);
        } else {
            EXPECT_LT(std::fabs(s.front()) + std::fabs(s.back()), 0.01f);
        }
    }
}

TEST(AudioClipTest, BadInputGivesNoClip) {
    EXPECT_EQ(AudioClip::Create("mono", {0.1f, 0.2f}, 3, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("rate", {0.1f, 0.2f}, 1, 100), nullptr);
    // Three samples cannot be split into whole stereo frames.
    EXPECT_EQ(AudioClip::Create("odd", {0.1f, 0.2f, 0.3f}, 2, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("empty", {}, 1, 44100), nullptr);
    const auto stereo = AudioClip::Create("ok", std::vector<float>(8820, 0.0f), 2, 44100);
    ASSERT_NE(stereo, nullptr);
    // Frames count one sample per channel: 8820 / 2 = 4410, and 4410 / 44100 Hz = 0.1 s.
    EXPECT_EQ(stereo->frameCount(), 4410);
    EXPECT_FLOAT_EQ(stereo->length(), 0.1f);
}

}  // namespace
