#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/math/vector3.hpp"

namespace engine {

class AudioClip;

/// Settings of one playing voice, in engine units (left-handed world; converted inside).
struct VoiceParams {
    /// Gain, 0..1.
    float gain = 1.0f;
    /// Pitch factor, > 0.
    float pitch = 1.0f;
    bool loop = false;
    /// True: `position` is relative to the listener (2D sounds use the origin).
    bool relative = true;
    /// World position (or listener-relative when `relative`).
    Vector3 position;
    /// Reference and clamp distances of the inverse-distance fall-off, world units.
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
};

/// An open OpenAL Soft device and context: the default output, or the loopback device that
/// renders into memory. Holds one buffer per clip and hands out voices (AL sources).
class AlDevice {
public:
    /// Whether the device plays to the system or renders into memory.
    enum class Kind { Output, Loopback };

    /// The default output device; nullptr (logged) when none opens.
    static std::unique_ptr<AlDevice> OpenDefault();
    /// A loopback device rendering stereo floats at `frequency` Hz; nullptr (logged) when the
    /// extension or format is missing.
    static std::unique_ptr<AlDevice> OpenLoopback(int frequency);
    /// Deletes voices and buffers, destroys the context and closes the device.
    ~AlDevice();
    AlDevice(const AlDevice&) = delete;
    AlDevice& operator=(const AlDevice&) = delete;

    /// Output or loopback.
    [[nodiscard]] Kind kind() const { return kind_; }
    /// Mixing rate, Hz.
    [[nodiscard]] int frequency() const { return frequency_; }

    /// A new voice; 0 when the device has none left (logged).
    std::uint32_t NewVoice();
    /// Stops and frees `voice`; 0 is ignored.
    void DeleteVoice(std::uint32_t voice);
    /// Starts `clip` on `voice` from the beginning.
    void Start(std::uint32_t voice, const AudioClip& clip, const VoiceParams& params);
    /// Updates gain, pitch, loop and placement of a playing voice.
    void Update(std::uint32_t voice, const VoiceParams& params);
    /// Stops `voice`.
    void Stop(std::uint32_t voice);
    /// Pauses (true) or resumes (false) `voice` when it is playing or paused.
    void SetPaused(std::uint32_t voice, bool paused);
    /// True while `voice` plays or is paused (not ended).
    [[nodiscard]] bool IsActive(std::uint32_t voice) const;
    /// Position of `voice` in its clip, seconds.
    [[nodiscard]] float Offset(std::uint32_t voice) const;

    /// Places the listener (engine world units, forward and up unit vectors) with `gain`.
    void SetListener(Vector3 position, Vector3 forward, Vector3 up, float gain);
    /// Loopback only: mixes `frames` stereo frames into `out` (2 × frames floats).
    void Render(float* out, int frames);

private:
    AlDevice(void* device, void* context, Kind kind, int frequency);
    std::uint32_t BufferFor(const AudioClip& clip);

    void* device_ = nullptr;
    void* context_ = nullptr;
    Kind kind_ = Kind::Output;
    int frequency_ = 44100;
    // alcRenderSamplesSOFT of the loopback device, as a generic function pointer.
    void (*renderSamples_)() = nullptr;
    std::unordered_map<std::uint64_t, std::uint32_t> buffers_;
};

}  // namespace engine
