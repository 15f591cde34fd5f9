#pragma once

#include <memory>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/runtime_system.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

class AlDevice;
class AudioSource;
class GameObject;
struct VoiceParams;

/// Mixes every enabled AudioSource once per frame, in its Render step.
///
/// Backends: the default OpenAL device; when none opens, OpenAL Soft's loopback device
/// (ALC_SOFT_loopback) rendering into a buffer, `autoRender` frames worth of samples each frame
/// so that playback advances; and a silent null backend (headless runs) that still tracks play
/// state, one-shots and delays by unscaled frame time. The listener gain is
/// Application::MasterVolume(); Application::AudioPaused() or the application being in the
/// background pauses every source (delays and positions hold too).
class AudioSystem : public RuntimeSystem {
public:
    /// Which output to use.
    enum class Backend { Auto, Device, Loopback, Null };

    /// Construction choices.
    struct Options {
        /// Auto: Null when Application::IsHeadless(), else Device. Device falls back to
        /// Loopback, Loopback to Null, when they cannot open.
        Backend backend = Backend::Auto;
        /// Sample rate of the loopback device, Hz.
        int loopbackFrequency = 44100;
        /// Loopback only: render (and drop) one frame's worth of samples each Render step.
        bool autoRender = true;
    };

    /// Opens the chosen backend (logged); becomes Current().
    explicit AudioSystem(Options options);
    /// AudioSystem(Options{}).
    AudioSystem();
    /// Stops every source and closes the device.
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The system alive now, or nullptr.
    static AudioSystem* Current();

    /// The backend actually opened: Device, Loopback or Null.
    [[nodiscard]] Backend backend() const { return backend_; }
    /// Output rate in Hz (the null backend reports 44100).
    [[nodiscard]] int frequency() const;
    /// Gain applied to everything, 0..1: the master volume.
    [[nodiscard]] float listenerGain() const { return gain_; }
    /// True while every source is held by the application pause or the audio pause.
    [[nodiscard]] bool paused() const { return paused_; }

    /// Brings the mix up to date with every source and the listener, then advances playback.
    void Render() override;
    /// Loopback only: mixes `frames` frames now and returns them as interleaved stereo floats;
    /// empty on other backends or for frames ≤ 0.
    std::vector<float> RenderSamples(int frames);

    /// Releases the device voices of `source` (it stops sounding at once).
    void ReleaseVoices(AudioSource& source);

private:
    void Open(const Options& options);
    void ApplyGainAndPause();
    void SyncListener();
    void SyncSource(AudioSource& source, float dt);
    void SyncOneShots(AudioSource& source, float dt);
    [[nodiscard]] VoiceParams ParamsFor(const AudioSource& source, float volumeScale, bool loop) const;

    static inline AudioSystem* current_ = nullptr;

    std::unique_ptr<AlDevice> device_;
    Backend backend_ = Backend::Null;
    bool autoRender_ = true;
    bool paused_ = false;
    float gain_ = 1.0f;
    std::vector<float> scratch_;
    Vector3 listenerPosition_;
    Ref<GameObject> mainCamera_;
    Event<float>::Token volumeToken_ = 0;
    Event<bool>::Token audioPauseToken_ = 0;
    Event<bool>::Token appPauseToken_ = 0;
};

}  // namespace engine
