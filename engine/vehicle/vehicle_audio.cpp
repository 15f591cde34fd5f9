/*
 * Derives gear, rpm, pitch and volumes from the controller, then writes them to an engine source
 * and a tyre source, starting and stopping playback as needed. OnEnable fills empty sources before
 * it calls Update, because ApplyToSources skips a missing source and does not start one without a
 * clip. The squeal is synthesised once and shared between instances. Children made here are
 * tracked apart from the source references, so OnDestroy leaves configured sources alone.
 */
#include "engine/vehicle/vehicle_audio.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/clip_synth.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/math/mathf.hpp"
#include "engine/vehicle/vehicle_controller.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * Mathf::PI;
constexpr float kRate = static_cast<float>(ClipSynth::kFrequency);
// Loop length, s; every periodic part below has a whole number of cycles in it.
constexpr float kSquealSeconds = 0.5f;
// 1800 Hz and 8 Hz give 900 and 4 cycles in 0.5 s; a fractional count would click at the loop
// point.
constexpr float kSquealHz = 1800.0f;
constexpr float kWobbleHz = 8.0f;
constexpr float kWobbleDepthHz = 60.0f;
// Samples run through the filter before the loop starts, so it opens in steady state.
constexpr std::size_t kWarmUp = 2048;
// Equal-power crossfade of the loop's tail into its head, samples.
constexpr std::size_t kCrossfade = 1024;

// White noise through a resonant band-pass (RBJ biquad, Q 6) around the squeal pitch.
std::vector<float> BandNoise(std::size_t count) {
    const float w0 = kTwoPi * kSquealHz / kRate;
    const float alpha = std::sin(w0) / (2.0f * 6.0f);
    const float a0 = 1.0f + alpha;
    const float b0 = alpha / a0;
    const float a1 = -2.0f * std::cos(w0) / a0;
    const float a2 = (1.0f - alpha) / a0;
    // A fixed seed makes the clip identical on every run.
    std::uint32_t seed = 0x5EEDu;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    std::vector<float> out(count);
    for (std::size_t i = 0; i < kWarmUp + count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, and maps them to -1 up to just
        // below 1.
        const float x = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        // This band-pass has no x1 term and its x2 coefficient is -b0.
        const float y = b0 * x - b0 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        if (i >= kWarmUp) out[i - kWarmUp] = y;
    }
    return out;
}

std::vector<float> TireSqueal() {
    const auto length = static_cast<std::size_t>(kSquealSeconds * kRate);
    // The extra samples continue past the loop's end and feed the fade: at i = 0 the output is
    // noise[length], the direct successor of the last sample.
    const std::vector<float> noise = BandNoise(length + kCrossfade);
    std::vector<float> out(length);
    for (std::size_t i = 0; i < length; ++i) {
        float band = noise[i];
        if (i < kCrossfade) {
            // The head blends from the tail's continuation, so the last sample runs on into the first.
            const float g = 0.5f * Mathf::PI * static_cast<float>(i) / static_cast<float>(kCrossfade);
            band = noise[i] * std::sin(g) + noise[length + i] * std::cos(g);
        }
        const float t = static_cast<float>(i) / kRate;
        // Dividing depth by rate makes the phase's derivative swing by the depth, so the pitch
        // moves between 1740 and 1860 Hz.
        const float phase = kTwoPi * kSquealHz * t + kWobbleDepthHz / kWobbleHz * std::sin(kTwoPi * kWobbleHz * t);
        out[i] = 3.0f * band + 0.25f * std::sin(phase);
    }
    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    // Sets the peak to 0.8; an all-zero buffer stays silent instead of dividing by zero.
    const float scale = peak > 0.0f ? 0.8f / peak : 0.0f;
    for (float& s : out) s *= scale;
    return out;
}

}  // namespace

std::shared_ptr<AudioClip> VehicleAudio::TireSquealClip() {
    // Built on the first call and kept until program exit; initialisation of a local static is
    // thread-safe.
    static const std::shared_ptr<AudioClip> clip =
        AudioClip::Create("TireSqueal", TireSqueal(), 1, ClipSynth::kFrequency);
    return clip;
}

void VehicleAudio::Awake() {
    controller_ = GetComponent<VehicleController>();
}

void VehicleAudio::PrepareSource(Ref<AudioSource>& source, Ref<GameObject>& made, const char* name,
                                 const std::shared_ptr<AudioClip>& clip) {
    if (source.Get() == nullptr) {
        GameObject* child = GameObject::Create(name, gameObject()->transform());
        made = child;
        auto* added = child->AddComponent<AudioSource>();
        // Playback is started by ApplyToSources, once pitch and volume are set.
        added->playOnAwake = false;
        added->loop = true;
        added->spatialBlend = 1.0f;
        added->minDistance = minDistance;
        added->maxDistance = maxDistance;
        source = added;
    }
    AudioSource* ready = source.Get();
    if (!ready->clip) ready->clip = clip;
}

void VehicleAudio::OnEnable() {
    // Catches a controller added after Awake.
    if (controller_.Get() == nullptr) controller_ = GetComponent<VehicleController>();
    PrepareSource(engineSource, madeEngine_, "Engine Sound", ClipSynth::Get(ClipSynth::Sound::EngineLoop));
    PrepareSource(tireSource, madeTire_, "Tire Sound", TireSquealClip());
    Update();
}

void VehicleAudio::ComputeSoundState(VehicleController& controller) {
    const Gearbox& box = controller.gearbox();
    gear_ = static_cast<float>(controller.gear());
    rpm_ = controller.engineRpm();
    // With idle 800 and max 6500, 3650 rpm gives revs 0.5 and a default pitch of 1.3.
    const float revs = Mathf::InverseLerp(box.idleRpm, box.maxRpm, rpm_);
    pitch_ = Mathf::Lerp(minEnginePitch, maxEnginePitch, revs);
    // A non-finite input counts as released throttle; the absolute value makes reverse as loud as
    // forward.
    const float throttle = std::isfinite(controller.throttleInput) ? std::fabs(controller.throttleInput) : 0.0f;
    volume_ = Mathf::Lerp(idleVolume, fullThrottleVolume, Mathf::Clamp01(throttle));
    float slip = 0.0f;
    for (const Wheel& wheel : controller.wheels()) {
        if (wheel.grounded) slip = Mathf::Max(slip, wheel.slip.Magnitude());
    }
    // Default limits turn slip 4.75 into half of maxTireVolume, 0.4; the 1e-3 floor guards against
    // equal limits.
    tireVolume_ =
        maxTireVolume * Mathf::Clamp01((slip - minTireSlip) / Mathf::Max(fullTireSlip - minTireSlip, 1e-3f));
}

void VehicleAudio::ApplyToSources() {
    if (AudioSource* engine = engineSource.Get()) {
        engine->pitch = Mathf::Clamp(pitch_, 0.01f, 3.0f);
        engine->volume = Mathf::Clamp01(volume_);
        // A paused source stays paused (whoever paused it resumes it).
        if (engine->state() == AudioSource::State::Stopped && engine->clip) engine->Play();
    }
    if (AudioSource* tires = tireSource.Get()) {
        tires->volume = Mathf::Clamp01(tireVolume_);
        const bool audible = tires->volume > 0.0f;
        if (audible && tires->state() == AudioSource::State::Stopped && tires->clip) {
            tires->Play();
        } else if (!audible && tires->state() != AudioSource::State::Stopped) {
            tires->Stop();
        }
    }
}

void VehicleAudio::Update() {
    if (VehicleController* controller = controller_.Get()) {
        ComputeSoundState(*controller);
    } else {
        // Pitch keeps its last value, and an engine source already playing runs on at volume 0.
        gear_ = rpm_ = volume_ = tireVolume_ = 0.0f;
    }
    ApplyToSources();
}

void VehicleAudio::OnDisable() {
    if (AudioSource* engine = engineSource.Get()) engine->Stop();
    if (AudioSource* tires = tireSource.Get()) tires->Stop();
}

void VehicleAudio::OnDestroy() {
    if (GameObject* made = madeEngine_.Get()) Object::Destroy(made);
    if (GameObject* made = madeTire_.Get()) Object::Destroy(made);
}

}  // namespace engine
