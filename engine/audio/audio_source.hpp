#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/behaviour.hpp"

namespace engine {

/// Plays clips at this object's position. The AudioSystem mixes every enabled source once per
/// frame (its Render step), following the object's transform; requests made between frames
/// take effect at that step. Disabling or destroying the source stops it.
class AudioSource : public Behaviour {
public:
    /// Where the source is in its life.
    enum class State { Stopped, Delayed, Playing, Paused };

    /// Clip played by Play and PlayDelayed.
    std::shared_ptr<AudioClip> clip;
    /// Loudness, 0..1.
    float volume = 1.0f;
    /// Playback speed and pitch factor, 0.01..3 (1 = as recorded).
    float pitch = 1.0f;
    /// Restart the clip when it ends.
    bool loop = false;
    /// Silences the source while it keeps playing.
    bool mute = false;
    /// 0 = 2D (heard at the listener, no distance fall-off) .. 1 = fully placed in the world.
    float spatialBlend = 0.0f;
    /// Distance (world units) within which the source is heard at full volume.
    float minDistance = 1.0f;
    /// Distance (world units) beyond which it gets no quieter.
    float maxDistance = 500.0f;
    /// Play `clip` when the source becomes enabled (only if a clip is set by then).
    bool playOnAwake = true;

    ~AudioSource() override;

    /// Plays `clip` from the start (restarts when playing). Without a clip: a warning, nothing.
    void Play();
    /// Plays `clip` after `seconds` of game time (unscaled frame time); isPlaying() is true
    /// while waiting. Negative delays play at once.
    void PlayDelayed(float seconds);
    /// Plays `oneShot` once over whatever is playing, at `volumeScale` (0..1) of the volume.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot; the next Play starts from the beginning.
    void Stop();
    /// Holds the clip where it is.
    void Pause();
    /// Continues a paused clip.
    void UnPause();
    /// True while the clip is playing or waiting for its delay, or a one-shot plays.
    [[nodiscard]] bool isPlaying() const;
    /// The clip's state.
    [[nodiscard]] State state() const { return state_; }
    /// Playback position of the clip in seconds (0 while stopped or delayed).
    [[nodiscard]] float time() const { return time_; }
    /// One-shots still sounding.
    [[nodiscard]] int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

    /// Enabled sources, in the order they were enabled.
    static const std::vector<AudioSource*>& All();

    /// Joins the mixed sources (and plays on awake).
    void OnEnable() override;
    /// Stops and leaves the mixed sources.
    void OnDisable() override;

private:
    friend class AudioSystem;

    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1.0f;
        float time = 0.0f;
        std::uint32_t voice = 0;
        bool started = false;
    };

    State state_ = State::Stopped;
    float delay_ = 0.0f;
    float time_ = 0.0f;
    // Bumped by every Play so that the mixer restarts its voice.
    std::uint32_t playSerial_ = 0;
    std::uint32_t startedSerial_ = 0;
    std::uint32_t voice_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace engine
