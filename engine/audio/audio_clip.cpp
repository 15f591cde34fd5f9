/*
 * Creates clips through a checked factory, the only way to the private constructor, so every clip
 * has whole frames and a non-zero channel count and rate.
 */
#include "engine/audio/audio_clip.hpp"

#include <atomic>

#include "engine/core/log.hpp"

namespace engine {
namespace {

// Counting starts at 1, so 0 is not given to the first clips; the atomic keeps ids distinct across
// threads.
std::atomic<std::uint64_t> nextSerial{1};

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int frequency)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), frequency_(frequency),
      serial_(nextSerial.fetch_add(1)) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels, int frequency) {
    if (channels != 1 && channels != 2) {
        LogError("AudioClip '{}': {} channels, only 1 or 2 are supported", name, channels);
        return nullptr;
    }
    if (frequency < 8000 || frequency > 192000) {
        LogError("AudioClip '{}': sample rate {} Hz is outside 8000..192000", name, frequency);
        return nullptr;
    }
    // Channels were checked above, so the remainder never divides by zero. Five samples in stereo
    // leave one over and are rejected.
    if (samples.empty() || samples.size() % static_cast<std::size_t>(channels) != 0) {
        LogError("AudioClip '{}': {} samples do not make whole {}-channel frames", name, samples.size(), channels);
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

}  // namespace engine
