/*
 * Builds short mono waveforms from sines, noise and envelopes and wraps them in AudioClip objects.
 * Each builder fills a zeroed buffer with little regard for level and hands it to Finish, which
 * has to run last because it sets the peak. Make finds the builder in a table indexed by the Sound
 * value, and Get keeps one shared clip per sound so that its synthesis is not repeated.
 */
#include "engine/audio/clip_synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(ClipSynth::kFrequency);

// The length is cut to whole samples; 2 seconds give 88200.
std::vector<float> Silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f);
}

float Seconds(std::size_t i) { return static_cast<float>(i) / kRate; }

// Adds a decaying sine note with a few harmonics: `start` and `duration` in seconds, `decay`
// the time constant in seconds.
void AddNote(std::vector<float>& out, float frequency, float start, float duration, float amplitude, float decay) {
    const auto first = static_cast<std::size_t>(start * kRate);
    // The end is limited to the buffer, so a note may be given more time than is left. A start
    // beyond the end adds nothing, as the loop does not run.
    const auto last = std::min(out.size(), static_cast<std::size_t>((start + duration) * kRate));
    for (std::size_t i = first; i < last; ++i) {
        const float t = Seconds(i - first);
        // The level ramps up over the first 4 ms, about 176 samples, to avoid a click at the
        // onset, while the exponential falls to about 37% after `decay` seconds.
        const float envelope = std::exp(-t / decay) * std::min(1.0f, t / 0.004f);
        const float phase = kTwoPi * frequency * t;
        const float tone = std::sin(phase) + 0.35f * std::sin(2.0f * phase) + 0.12f * std::sin(3.0f * phase);
        // Adding rather than assigning lets notes overlap. The sum may pass 1, which Finish scales
        // back.
        out[i] += amplitude * envelope * tone;
    }
}

// Scales to `peak` and fades the ends over 5 ms so that one-shot clips start and stop cleanly.
void Finish(std::vector<float>& samples, float peak, bool fadeEnds) {
    float maxAbs = 0.0f;
    for (float s : samples) maxAbs = std::max(maxAbs, std::fabs(s));
    // An all-zero buffer stays silent instead of dividing by zero.
    const float scale = maxAbs > 0.0f ? peak / maxAbs : 0.0f;
    for (float& s : samples) s *= scale;
    // Loops skip the fade, since a dip at both ends would be heard at every repeat.
    if (!fadeEnds) return;
    // 5 ms is 220 samples here. Half the length is the upper limit, so the two ramps cannot
    // overlap in a very short clip.
    const std::size_t fade = std::min(samples.size() / 2, static_cast<std::size_t>(0.005f * kRate));
    for (std::size_t i = 0; i < fade; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fade);
        samples[i] *= g;
        samples[samples.size() - 1 - i] *= g;
    }
}

// Every component has a whole number of cycles per second, so the one-second loop is seamless.
std::vector<float> EngineLoop() {
    std::vector<float> out = Silence(1.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        // Swings the level between 0.65 and 1.35 fifteen times a second, which gives the tone its
        // throb.
        const float firing = 1.0f + 0.35f * std::sin(kTwoPi * 15.0f * t);
        const float body = std::sin(kTwoPi * 60.0f * t) + 0.5f * std::sin(kTwoPi * 120.0f * t) +
                           0.3f * std::sin(kTwoPi * 180.0f * t) + 0.15f * std::sin(kTwoPi * 300.0f * t);
        // tanh rounds off the peaks and adds overtones. It acts on each sample alone, so the
        // one-second period survives.
        out[i] = std::tanh(1.5f * firing * body);
    }
    Finish(out, 0.7f, false);
    return out;
}

// Each half-second tone holds a whole number of cycles (480 and 385), so the loop is seamless.
std::vector<float> Siren() {
    std::vector<float> out = Silence(2.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        const bool high = static_cast<int>(t * 2.0f) % 2 == 0;
        // Time restarts with each tone, so both begin at phase zero and the switch falls on a zero
        // crossing.
        const float local = std::fmod(t, 0.5f);
        // Driving tanh with three times the sine flattens the tops towards a square wave.
        out[i] = std::tanh(3.0f * std::sin(kTwoPi * (high ? 960.0f : 770.0f) * local));
    }
    Finish(out, 0.6f, false);
    return out;
}

std::vector<float> CoinChime() {
    std::vector<float> out = Silence(0.35f);
    AddNote(out, 987.77f, 0.0f, 0.35f, 0.6f, 0.05f);
    // Enters at 0.08 s over the tail of the first note, and both run to the end at 0.35 s.
    AddNote(out, 1318.51f, 0.08f, 0.27f, 0.8f, 0.09f);
    Finish(out, 0.8f, true);
    return out;
}

std::vector<float> Credits() {
    std::vector<float> out = Silence(0.6f);
    const std::array<float, 4> notes{523.25f, 659.25f, 783.99f, 1046.5f};
    for (std::size_t n = 0; n < notes.size(); ++n) {
        // Notes enter 0.12 s apart and all last to 0.6 s: the fourth starts at 0.36 s and gets
        // 0.24 s.
        AddNote(out, notes[n], 0.12f * static_cast<float>(n), 0.6f - 0.12f * static_cast<float>(n), 0.6f, 0.08f);
    }
    Finish(out, 0.8f, true);
    return out;
}

std::vector<float> UnlockFanfare() {
    std::vector<float> out = Silence(1.2f);
    AddNote(out, 392.0f, 0.0f, 0.3f, 0.6f, 0.12f);
    AddNote(out, 523.25f, 0.15f, 0.3f, 0.6f, 0.12f);
    AddNote(out, 659.25f, 0.3f, 0.3f, 0.6f, 0.12f);
    // The chord begins at 0.45 s, while the third note is still sounding, and fills the remaining
    // 0.75 s.
    for (float f : {523.25f, 659.25f, 783.99f, 1046.5f}) AddNote(out, f, 0.45f, 0.75f, 0.5f, 0.35f);
    Finish(out, 0.8f, true);
    return out;
}

std::vector<float> Click() {
    std::vector<float> out = Silence(0.04f);
    // A fixed seed makes the click identical on every run.
    std::uint32_t noise = 0x1234567u;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(i);
        noise = noise * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly and vary better than the low bits of such a
        // generator. They map to the range from -1 up to just below 1, with the midpoint at 0.
        const float white = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        out[i] = std::exp(-t / 0.006f) * (std::sin(kTwoPi * 2000.0f * t) + 0.3f * white);
    }
    Finish(out, 0.7f, true);
    return out;
}

struct SoundInfo {
    const char* name;
    std::vector<float> (*make)();
};

// Rows must stay in the order of the Sound enumerators, because the enum value is the index. A new
// sound needs an entry in both places.
constexpr std::array<SoundInfo, 6> kSounds{{
    {"EngineLoop", EngineLoop},
    {"Siren", Siren},
    {"CoinChime", CoinChime},
    {"Credits", Credits},
    {"UnlockFanfare", UnlockFanfare},
    {"Click", Click},
}};

}  // namespace

std::shared_ptr<AudioClip> ClipSynth::Make(Sound sound) {
    const SoundInfo& info = kSounds[static_cast<std::size_t>(sound)];
    return AudioClip::Create(info.name, info.make(), 1, kFrequency);
}

std::shared_ptr<AudioClip> ClipSynth::Get(Sound sound) {
    // The cache holds a reference for the rest of the program, so a shared clip outlives the
    // sources that play it.
    static std::array<std::shared_ptr<AudioClip>, kSounds.size()> cache;
    std::shared_ptr<AudioClip>& slot = cache[static_cast<std::size_t>(sound)];
    if (!slot) slot = Make(sound);
    return slot;
}

void ClipSynth::SynthesizeAll() {
    for (std::size_t i = 0; i < kSounds.size(); ++i) Get(static_cast<Sound>(i));
}

}  // namespace engine
