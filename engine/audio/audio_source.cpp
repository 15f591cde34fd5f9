/*
 * Records what each source should play and leaves the sounding to AudioSystem, which reads this
 * state at its mixing step. Stopping and destruction are different: they release the source's
 * voices at once.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

std::vector<AudioSource*>& Enabled() {
    static std::vector<AudioSource*> sources;
    return sources;
}

}  // namespace

AudioSource::~AudioSource() {
    // The list holds raw pointers, so a destroyed source must not remain in it.
    std::erase(Enabled(), this);
    if (AudioSystem* system = AudioSystem::Current()) system->ReleaseVoices(*this);
}

void AudioSource::Play() { PlayDelayed(0.0f); }

void AudioSource::PlayDelayed(float seconds) {
    if (!clip) {
        LogWarn("AudioSource on '{}': Play without a clip", Name());
        return;
    }
    delay_ = std::max(seconds, 0.0f);
    state_ = delay_ > 0.0f ? State::Delayed : State::Playing;
    time_ = 0.0f;
    // Lets the mixer notice a restart even when the state was already Playing.
    ++playSerial_;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        LogWarn("AudioSource on '{}': PlayOneShot without a clip", Name());
        return;
    }
    oneShots_.push_back(OneShot{std::move(oneShot), std::clamp(volumeScale, 0.0f, 1.0f), 0.0f, 0, false});
}

void AudioSource::Stop() {
    state_ = State::Stopped;
    time_ = 0.0f;
    delay_ = 0.0f;
    // Voices are released before the one-shots are cleared, because each entry holds its own voice
    // number.
    if (AudioSystem* system = AudioSystem::Current()) system->ReleaseVoices(*this);
    oneShots_.clear();
}

void AudioSource::Pause() {
    // A delayed clip is not held, and one-shots are unaffected.
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ == State::Paused) state_ = State::Playing;
}

bool AudioSource::isPlaying() const {
    return state_ == State::Playing || state_ == State::Delayed || !oneShots_.empty();
}

const std::vector<AudioSource*>& AudioSource::All() { return Enabled(); }

void AudioSource::OnEnable() {
    // The search keeps a source from being listed, and so mixed, twice.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    std::erase(Enabled(), this);
}

}  // namespace engine
