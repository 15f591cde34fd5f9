#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A sound in memory: PCM float samples (-1..1), interleaved when stereo. Immutable once made.
class AudioClip {
public:
    /// A clip of `samples` (frames × channels values) with 1 or 2 `channels` at `frequency`
    /// Hz (8000..192000). Bad input (other channel counts or rates, a sample count that is not
    /// a whole number of frames, no samples) is logged and gives nullptr.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels, int frequency);

    /// Name given at creation.
    [[nodiscard]] const std::string& name() const { return name_; }
    /// Interleaved samples, -1..1.
    [[nodiscard]] const std::vector<float>& samples() const { return samples_; }
    /// 1 (mono) or 2 (stereo).
    [[nodiscard]] int channels() const { return channels_; }
    /// Sample rate in Hz.
    [[nodiscard]] int frequency() const { return frequency_; }
    /// Frames (samples per channel).
    [[nodiscard]] int frameCount() const { return static_cast<int>(samples_.size()) / channels_; }
    /// Duration in seconds.
    [[nodiscard]] float length() const { return static_cast<float>(frameCount()) / static_cast<float>(frequency_); }
    /// Process-unique id, used by audio backends to cache their copies.
    [[nodiscard]] std::uint64_t serial() const { return serial_; }

private:
    AudioClip(std::string name, std::vector<float> samples, int channels, int frequency);

    std::string name_;
    std::vector<float> samples_;
    int channels_ = 1;
    int frequency_ = 44100;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
