#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

#include <memory>

namespace engine {

class AudioClip;
class AudioSource;
class GameObject;
class VehicleController;

/// Engine and tyre sounds of a car, driven by the VehicleController on the same object.
///
/// Every frame it refreshes the gear and engine speed the instruments read, the engine pitch
/// (following the rpm) and volume (following the throttle), and the tyre-squeal volume
/// (following the largest slip of a grounded tyre), and writes them to two looping sources:
/// the engine source plays while this behaviour is enabled; the tyre source plays only while
/// the squeal is audible. Empty source references are filled on enable with child objects
/// ("Engine Sound", "Tire Sound") holding fully 3D sources; those children are destroyed with
/// this behaviour. Disabling stops both sources.
class VehicleAudio : public Behaviour {
public:
    /// Looping engine sound; empty = made on enable (ClipSynth's engine loop). A configured
    /// source without a clip gets the engine loop.
    Ref<AudioSource> engineSource;
    /// Looping tyre-squeal sound; empty = made on enable (TireSquealClip). A configured source
    /// without a clip gets the squeal.
    Ref<AudioSource> tireSource;
    /// Engine pitch at idle and at the top of the rev range (0.01..3).
    float minEnginePitch = 0.6f;
    /// See minEnginePitch.
    float maxEnginePitch = 2.0f;
    /// Engine volume with the throttle released, 0..1.
    float idleVolume = 0.35f;
    /// Engine volume at full throttle, 0..1.
    float fullThrottleVolume = 1.0f;
    /// Tyre slip where the screech begins, m/s.
    float minTireSlip = 1.5f;
    /// Tyre slip of the loudest screech, m/s (> minTireSlip).
    float fullTireSlip = 8.0f;
    /// Loudest screech, 0..1.
    float maxTireVolume = 0.8f;
    /// Distance within which the made sources play at full volume, metres (> 0).
    float minDistance = 5.0f;
    /// Distance beyond which the made sources get no quieter, metres (> minDistance).
    float maxDistance = 150.0f;

    /// Current gear as a number: -1 reverse, 1..n forward (0 without a controller).
    [[nodiscard]] float currentGear() const noexcept { return gear_; }
    /// Current engine speed, rpm (0 without a controller).
    [[nodiscard]] float engineRpm() const noexcept { return rpm_; }
    /// Engine pitch for this frame (clip playback rate, 0.01..3).
    [[nodiscard]] float enginePitch() const noexcept { return pitch_; }
    /// Engine volume for this frame, 0..1.
    [[nodiscard]] float engineVolume() const noexcept { return volume_; }
    /// Tyre-screech volume for this frame, 0..1.
    [[nodiscard]] float tireVolume() const noexcept { return tireVolume_; }

    /// The shared 0.5 s seamless tyre-squeal loop (mono, ClipSynth::kFrequency): narrow-band
    /// noise around 1.8 kHz over a wavering tone, made on first use.
    static std::shared_ptr<AudioClip> TireSquealClip();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Makes `source` (a child named `name`) when empty and gives it `clip` when it has none.
    void PrepareSource(Ref<AudioSource>& source, Ref<GameObject>& made, const char* name,
                       const std::shared_ptr<AudioClip>& clip);
    void ComputeSoundState(VehicleController& controller);
    void ApplyToSources();

    Ref<VehicleController> controller_;
    // Children made for empty source references; destroyed with this behaviour.
    Ref<GameObject> madeEngine_;
    Ref<GameObject> madeTire_;
    float gear_ = 0.0f;
    float rpm_ = 0.0f;
    float pitch_ = 1.0f;
    float volume_ = 0.0f;
    float tireVolume_ = 0.0f;
};

}  // namespace engine
