/*
 * Wraps one OpenAL Soft device and its context, either the system output or a loopback that mixes
 * into memory. Both factories create the context through MakeContext, which also makes it current;
 * the later AL calls name no context and act on the current one. Starting a clip converts its
 * samples to 16-bit once, caches the AL buffer by clip serial and attaches it to a voice. A voice
 * is a plain AL source number, and 0 means "no voice", which the voice methods ignore.
 */
#include "engine/audio/al_device.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/sound_library_messages.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }

// The engine's world is left-handed (+Z forward); OpenAL's is right-handed.
void ToAl(Vector3 v, ALfloat (&out)[3]) {
    out[0] = v.x;
    out[1] = v.y;
    // Flipping one axis changes the handedness: engine (1, 2, 3) becomes (1, 2, -3), and engine
    // forward +Z becomes -Z.
    out[2] = -v.z;
}

std::vector<ALshort> ToPcm16(const std::vector<float>& samples) {
    std::vector<ALshort> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        // std::clamp would pass NaN through, and lround has no defined result for it, so NaN and
        // infinities become silence.
        const float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // The scale is symmetric: 1.0 gives 32767, -1.0 gives -32767, and 0.5 gives 16383.5,
        // rounded to 16384.
        return static_cast<ALshort>(std::lround(c * 32767.0f));
    });
    return pcm;
}

// On failure the device stays open and still belongs to the caller, which must close it. Null
// `attributes` asks for the device's defaults.
ALCcontext* MakeContext(ALCdevice* device, const ALCint* attributes) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr) return nullptr;
    if (alcMakeContextCurrent(context) == ALC_FALSE) {
        alcDestroyContext(context);
        return nullptr;
    }
    // The distance model is context state, so it is set after the context is current. With
    // distances 1 and 500 and the default roll-off, gain is 1/10 at 10 units and stays at 1/500
    // beyond 500.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return context;
}

}  // namespace

AlDevice::AlDevice(void* device, void* context, Kind kind, int frequency)
    : device_(device), context_(context), kind_(kind), frequency_(frequency) {}

std::unique_ptr<AlDevice> AlDevice::OpenDefault() {
    // Must come before alcOpenDevice, because OpenAL Soft reads its log level when it first
    // initialises.
    SoundLibraryMessages::Quiet();
    const int messagesBefore = SoundLibraryMessages::Count();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        // A machine without a sound card: expected, and nothing the player can act on, so the log
        // keeps one line and the terminal none.
        const int messages = SoundLibraryMessages::Count() - messagesBefore;
        LogInfo("Audio: no default output device could be opened ({} sound library messages{}{})", messages,
                messages > 0 ? ", the first: " : "", messages > 0 ? SoundLibraryMessages::First() : "");
        return nullptr;
    }
    ALCcontext* context = MakeContext(device, nullptr);
    if (context == nullptr) {
        LogWarn("Audio: the output device refused a context (ALC error {})", alcGetError(device));
        alcCloseDevice(device);
        return nullptr;
    }
    // The device picks its own rate here; 44100 remains only if the query writes nothing.
    ALCint frequency = 44100;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    LogInfo("Audio: output device '{}' at {} Hz", alcGetString(device, ALC_DEVICE_SPECIFIER), frequency);
    return std::unique_ptr<AlDevice>(new AlDevice(device, context, Kind::Output, frequency));
}

std::unique_ptr<AlDevice> AlDevice::OpenLoopback(int frequency) {
    // Asked of the null device because the extension's own function is what opens the loopback
    // device.
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") == ALC_FALSE) {
        LogWarn("Audio: ALC_SOFT_loopback is not available");
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (open == nullptr || supported == nullptr || render == nullptr) {
        LogWarn("Audio: the loopback functions are missing");
        return nullptr;
    }
    ALCdevice* device = open(nullptr);
    if (device == nullptr) {
        LogWarn("Audio: the loopback device could not be opened");
        return nullptr;
    }
    if (supported(device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) == ALC_FALSE) {
        LogWarn("Audio: the loopback device cannot render stereo floats at {} Hz", frequency);
        alcCloseDevice(device);
        return nullptr;
    }
    // Key and value pairs ended by 0. A loopback device has no hardware format to follow, so it is
    // told one; stereo floats are what Render promises its caller.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, frequency, 0};
    ALCcontext* context = MakeContext(device, attributes);
    if (context == nullptr) {
        LogWarn("Audio: the loopback device refused a context");
        alcCloseDevice(device);
        return nullptr;
    }
    LogInfo("Audio: loopback device at {} Hz", frequency);
    std::unique_ptr<AlDevice> result(new AlDevice(device, context, Kind::Loopback, frequency));
    // Kept as a generic function pointer so that the header needs no OpenAL types; Render casts it
    // back to its real type before calling.
    result->renderSamples_ = reinterpret_cast<void (*)()>(render);
    return result;
}

AlDevice::~AlDevice() {
    // The deletes below act on the current context, so this device's own must be current first.
    alcMakeContextCurrent(Ctx(context_));
    for (const auto& [serial, buffer] : buffers_) {
        (void)serial;
        alDeleteBuffers(1, &buffer);
    }
    // The context is released before it is destroyed, and destroyed before the device that owns it
    // closes.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(context_));
    alcCloseDevice(Dev(device_));
}

std::uint32_t AlDevice::NewVoice() {
    // Clears any older error, so the check below reports only this request.
    alGetError();
    ALuint voice = 0;
    alGenSources(1, &voice);
    if (alGetError() != AL_NO_ERROR) {
        LogWarn("Audio: out of voices");
        return 0;
    }
    return voice;
}

void AlDevice::DeleteVoice(std::uint32_t voice) {
    if (voice == 0) return;
    const ALuint id = voice;
    alSourceStop(id);
    // Detaches the buffer, which is legal only on a source that is not playing or paused, hence
    // the stop first.
    alSourcei(id, AL_BUFFER, 0);
    alDeleteSources(1, &id);
}

// Keyed by serial rather than address, so a new clip allocated where an old one lay cannot pick up
// its sound. Buffers stay cached until the device is destroyed.
std::uint32_t AlDevice::BufferFor(const AudioClip& clip) {
    const auto found = buffers_.find(clip.serial());
    if (found != buffers_.end()) return found->second;
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    const std::vector<ALshort> pcm = ToPcm16(clip.samples());
    // OpenAL copies the data, so `pcm` may die on return. The size is in bytes: one second of
    // 44100 Hz stereo is 88200 samples, 176400 bytes. OpenAL places only mono buffers in space;
    // stereo ones play unpositioned.
    alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip.frequency());
    if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
        LogWarn("Audio: clip '{}' could not be uploaded (AL error {})", clip.name(), error);
        // A failed upload is not cached, so the next Start tries again.
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.emplace(clip.serial(), buffer);
    return buffer;
}

void AlDevice::Start(std::uint32_t voice, const AudioClip& clip, const VoiceParams& params) {
    if (voice == 0) return;
    const ALuint buffer = BufferFor(clip);
    if (buffer == 0) return;
    // A source's buffer cannot be changed while it plays or is paused. A failed upload returns
    // before this point and leaves the voice as it was.
    alSourceStop(voice);
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    // Applied before playback so that the first mixed samples already have the right gain and
    // place.
    Update(voice, params);
    alSourcePlay(voice);
}

void AlDevice::Update(std::uint32_t voice, const VoiceParams& params) {
    if (voice == 0) return;
    ALfloat position[3];
    ToAl(params.position, position);
    alSourcef(voice, AL_GAIN, std::clamp(params.gain, 0.0f, 1.0f));
    alSourcef(voice, AL_PITCH, std::clamp(params.pitch, 0.01f, 3.0f));
    alSourcei(voice, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    alSourcei(voice, AL_SOURCE_RELATIVE, params.relative ? AL_TRUE : AL_FALSE);
    alSourcefv(voice, AL_POSITION, position);
    alSourcef(voice, AL_REFERENCE_DISTANCE, std::max(params.minDistance, 0.01f));
    // Raised to minDistance when smaller, so 10 and 5 are used as 10 and 10.
    alSourcef(voice, AL_MAX_DISTANCE, std::max(params.maxDistance, params.minDistance));
}

void AlDevice::Stop(std::uint32_t voice) {
    if (voice != 0) alSourceStop(voice);
}

void AlDevice::SetPaused(std::uint32_t voice, bool paused) {
    if (voice == 0) return;
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(voice);
    // Only a paused voice is resumed: alSourcePlay would restart a playing one from the beginning
    // and replay an ended one.
    if (!paused && state == AL_PAUSED) alSourcePlay(voice);
}

bool AlDevice::IsActive(std::uint32_t voice) const {
    if (voice == 0) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(voice, AL_SOURCE_STATE, &state);
    // A voice that was never started is in AL_INITIAL and so counts as inactive.
    return state == AL_PLAYING || state == AL_PAUSED;
}

float AlDevice::Offset(std::uint32_t voice) const {
    if (voice == 0) return 0.0f;
    ALfloat seconds = 0.0f;
    alGetSourcef(voice, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void AlDevice::SetListener(Vector3 position, Vector3 forward, Vector3 up, float gain) {
    ALfloat p[3];
    ALfloat f[3];
    ALfloat u[3];
    ToAl(position, p);
    ToAl(forward, f);
    ToAl(up, u);
    // OpenAL takes the forward vector first, then up, in one array of six.
    const ALfloat orientation[6] = {f[0], f[1], f[2], u[0], u[1], u[2]};
    alListenerfv(AL_POSITION, p);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void AlDevice::Render(float* out, int frames) {
    // An output device has no render function, so `out` is left untouched there. Loopback playback
    // advances only by the frames rendered: 735 frames at 44100 Hz move it on by 1/60 s.
    if (renderSamples_ == nullptr || frames <= 0) return;
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(Dev(device_), out, frames);
}

}  // namespace engine
