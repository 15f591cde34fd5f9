/*
 * Turns the play state kept in AudioSource objects into device voices once per frame, or moves
 * that state on by elapsed time when no device is open. Render refreshes gain, pause and listener
 * first, then visits each source to start, update or retire its main voice and its one-shots; the
 * listener must come first because ParamsFor blends positions against it. Three Application events
 * run the same refresh between frames. A null device_ marks the silent backend, and voice ids
 * stored in the sources belong to the open device, so they are released before it closes.
 */
#include "engine/audio/audio_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/al_device.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/application.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace engine {
namespace {

constexpr int kNullFrequency = 44100;

const char* BackendName(AudioSystem::Backend backend) {
    switch (backend) {
        case AudioSystem::Backend::Auto: return "auto";
        case AudioSystem::Backend::Device: return "device";
        case AudioSystem::Backend::Loopback: return "loopback";
        case AudioSystem::Backend::Null: return "null";
    }
    return "?";
}

// Advances a playback position by `dt` seconds at `pitch`; false when a non-looping clip ended.
bool Advance(float& time, float dt, float pitch, const AudioClip& clip, bool loop) {
    // The floor of 0.01 keeps the position moving forward for a zero or negative pitch, so a
    // non-looping clip still reaches its end.
    time += dt * std::clamp(pitch, 0.01f, 3.0f);
    const float length = clip.length();
    if (time < length) return true;
    // A clip of zero length ends even when looping, which also keeps a zero divisor away from fmod
    // below.
    if (!loop || length <= 0.0f) return false;
    // The remainder copes with a step longer than the clip: position 5.5 in a 2-second clip wraps
    // to 1.5.
    time = std::fmod(time, length);
    return true;
}

}  // namespace

AudioSystem::AudioSystem(Options options) : autoRender_(options.autoRender) {
    Open(options);
    current_ = this;
    volumeToken_ = Application::onMasterVolumeChanged.Subscribe([this](float) { ApplyGainAndPause(); });
    audioPauseToken_ = Application::onAudioPauseChanged.Subscribe([this](bool) { ApplyGainAndPause(); });
    appPauseToken_ = Application::onApplicationPause.Subscribe([this](bool) { ApplyGainAndPause(); });
    // The events report changes only, so the values already in force at construction are picked up
    // here.
    ApplyGainAndPause();
}

AudioSystem::AudioSystem() : AudioSystem(Options{}) {}

// Unsubscribing comes first because the callbacks capture this. Voices go while the device is
// still open, and their ids are zeroed in the sources so that a later system does not mistake them
// for its own.
AudioSystem::~AudioSystem() {
    Application::onMasterVolumeChanged.Unsubscribe(volumeToken_);
    Application::onAudioPauseChanged.Unsubscribe(audioPauseToken_);
    Application::onApplicationPause.Unsubscribe(appPauseToken_);
    for (AudioSource* source : AudioSource::All()) ReleaseVoices(*source);
    device_.reset();
    // A system constructed later may already have taken this slot, in which case its pointer
    // stays.
    if (current_ == this) current_ = nullptr;
}

AudioSystem* AudioSystem::Current() { return current_; }

int AudioSystem::frequency() const { return device_ ? device_->frequency() : kNullFrequency; }

void AudioSystem::Open(const Options& options) {
    Backend want = options.backend;
    if (want == Backend::Auto) want = Application::IsHeadless() ? Backend::Null : Backend::Device;
    if (want == Backend::Device) {
        device_ = AlDevice::OpenDefault();
        if (!device_) want = Backend::Loopback;
    }
    // Reached by direct request or after the output device failed to open. Rates below 8000 are
    // raised to 8000, and a failure here leaves device_ null.
    if (want == Backend::Loopback) device_ = AlDevice::OpenLoopback(std::max(options.loopbackFrequency, 8000));
    if (device_) {
        // Taken from the device that opened, not from the request, since the fallbacks above may
        // have changed the outcome.
        backend_ = device_->kind() == AlDevice::Kind::Output ? Backend::Device : Backend::Loopback;
    } else {
        backend_ = Backend::Null;
    }
    LogInfo("Audio: {} backend (asked for {})", BackendName(backend_), BackendName(options.backend));
}

void AudioSystem::ApplyGainAndPause() {
    gain_ = Application::MasterVolume();
    const bool paused = Application::AudioPaused() || Application::IsPaused();
    // Voices are touched only when the combined pause flips; the gain below is passed on at every
    // call.
    if (paused != paused_ && device_) {
        for (AudioSource* source : AudioSource::All()) {
            // A source paused on its own stays paused when the global pause lifts. One-shots have
            // no such state and follow the global flag alone.
            device_->SetPaused(source->voice_, paused || source->state_ == AudioSource::State::Paused);
            for (const AudioSource::OneShot& shot : source->oneShots_) device_->SetPaused(shot.voice, paused);
        }
    }
    paused_ = paused;
    // SetListener carries the gain along with the pose, so gain_ has to be set before this call.
    SyncListener();
}

// An active AudioListener wins over the camera. The camera is searched by tag only while the
// cached reference is empty, and with neither present the ears sit at the origin, facing +Z with
// +Y up.
void AudioSystem::SyncListener() {
    const Transform* ears = nullptr;
    if (AudioListener* listener = AudioListener::Active()) {
        ears = listener->transform();
    } else {
        if (!mainCamera_) mainCamera_ = GameObject::FindWithTag("MainCamera");
        if (GameObject* camera = mainCamera_.Get()) ears = camera->transform();
    }
    Vector3 forward{0.0f, 0.0f, 1.0f};
    Vector3 up{0.0f, 1.0f, 0.0f};
    listenerPosition_ = Vector3{};
    if (ears != nullptr) {
        listenerPosition_ = ears->Position();
        forward = ears->Forward();
        up = ears->Up();
    }
    if (device_) device_->SetListener(listenerPosition_, forward, up, gain_);
}

VoiceParams AudioSystem::ParamsFor(const AudioSource& source, float volumeScale, bool loop) const {
    VoiceParams params;
    // Muting zeroes the gain but leaves the voice running, so the position moves on. Only the
    // source volume is clamped; a volumeScale of 2 can lift the result above 1.
    params.gain = source.mute ? 0.0f : std::clamp(source.volume, 0.0f, 1.0f) * volumeScale;
    params.pitch = source.pitch;
    params.loop = loop;
    params.minDistance = source.minDistance;
    params.maxDistance = source.maxDistance;
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    // With a blend of 0, or no transform, position and relative keep their VoiceParams defaults.
    if (blend > 0.0f && source.transform() != nullptr) {
        // A partly spatial source sits between the listener and its object.
        params.relative = false;
        // At blend 0.5 an object 10 units away is heard from 5 units; at 1 the voice sits on the
        // object itself.
        params.position = listenerPosition_ + (source.transform()->Position() - listenerPosition_) * blend;
    }
    return params;
}

void AudioSystem::Render() {
    ApplyGainAndPause();
    const float dt = paused_ ? 0.0f : std::max(Time::unscaledDeltaTime, 0.0f);
    // The loop walks its own vector, so a change to the registry meanwhile cannot disturb the
    // iteration.
    const std::vector<AudioSource*> sources = AudioSource::All();
    for (AudioSource* source : sources) {
        SyncSource(*source, dt);
        SyncOneShots(*source, dt);
    }
    if (backend_ == Backend::Loopback && autoRender_ && !paused_) {
        // A step of 1/60 s at 44100 Hz gives 735 frames. The cap of one second's worth keeps a
        // long stall from growing scratch_ without limit.
        const int frames = std::min(static_cast<int>(std::lround(dt * static_cast<float>(frequency()))), frequency());
        if (frames > 0) {
            scratch_.resize(static_cast<std::size_t>(frames) * 2);
            device_->Render(scratch_.data(), frames);
        }
    }
}

void AudioSystem::SyncSource(AudioSource& source, float dt) {
    using State = AudioSource::State;
    if (paused_) return;
    if (source.state_ == State::Delayed) {
        source.delay_ -= dt;
        if (source.delay_ > 0.0f) return;
        // Time left over after the delay counts as playback: 0.010 s remaining and a step of 0.016
        // s leave 0.006 s. Only the branch without a device uses this value.
        dt = -source.delay_;
        source.delay_ = 0.0f;
        source.state_ = State::Playing;
    }
    if (!device_) {
        if (source.state_ == State::Playing && source.clip &&
            !Advance(source.time_, dt, source.pitch, *source.clip, source.loop)) {
            source.state_ = State::Stopped;
            source.time_ = 0.0f;
        }
        return;
    }
    if (source.state_ != State::Playing) {
        device_->SetPaused(source.voice_, source.state_ == State::Paused);
        return;
    }
    const VoiceParams params = ParamsFor(source, 1.0f, source.loop);
    // Differing serials mark a play request the device has not begun. Storing the serial after
    // Start makes each request start once, and the voice is created on first need and then reused,
    // with id 0 meaning none.
    if (source.startedSerial_ != source.playSerial_ && source.clip) {
        if (source.voice_ == 0) source.voice_ = device_->NewVoice();
        device_->Start(source.voice_, *source.clip, params);
        source.startedSerial_ = source.playSerial_;
    } else {
        // Also lifts the hold left by a pause of this source alone, once its state is Playing
        // again.
        device_->SetPaused(source.voice_, false);
        device_->Update(source.voice_, params);
    }
    // With a device, the end of a clip is learned from the voice itself, and the reset matches
    // what the silent backend does.
    if (!device_->IsActive(source.voice_)) {
        source.state_ = State::Stopped;
        source.time_ = 0.0f;
        return;
    }
    source.time_ = device_->Offset(source.voice_);
}

void AudioSystem::SyncOneShots(AudioSource& source, float dt) {
    if (paused_) return;
    // The predicate does the per-frame work as well as the filtering: returning true drops the
    // shot from the list.
    std::erase_if(source.oneShots_, [&](AudioSource::OneShot& shot) {
        if (!device_) return !Advance(shot.time, dt, source.pitch, *shot.clip, false);
        const VoiceParams params = ParamsFor(source, shot.volumeScale, false);
        if (!shot.started) {
            // Every one-shot owns a voice, which lets several overlap on one source; it is deleted
            // as soon as it falls silent.
            shot.voice = device_->NewVoice();
            device_->Start(shot.voice, *shot.clip, params);
            shot.started = true;
        } else {
            device_->Update(shot.voice, params);
        }
        if (device_->IsActive(shot.voice)) return false;
        device_->DeleteVoice(shot.voice);
        return true;
    });
}

// Draws from the same device as Render, so mixing here moves playback on. Samples that Render has
// already mixed and dropped do not appear in the result.
std::vector<float> AudioSystem::RenderSamples(int frames) {
    if (backend_ != Backend::Loopback || frames <= 0) return {};
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
    device_->Render(out.data(), frames);
    return out;
}

// The play state is left alone. Clearing the started marks means that one-shots still in the list
// get a new voice and start again at the next unpaused Render.
void AudioSystem::ReleaseVoices(AudioSource& source) {
    if (!device_) return;
    device_->DeleteVoice(source.voice_);
    source.voice_ = 0;
    source.startedSerial_ = 0;
    for (AudioSource::OneShot& shot : source.oneShots_) {
        device_->DeleteVoice(shot.voice);
        shot.voice = 0;
        shot.started = false;
    }
}

}  // namespace engine
