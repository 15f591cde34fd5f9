#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class AudioSource;
class VehicleController;

/// Engine and tyre sounds of a car, driven by its VehicleController: the engine source's pitch
/// follows the gearbox's rpm and its volume the throttle; the tyre source's volume follows the
/// largest tyre slip. The sources are content (looping clips playing on their own); empty
/// references just leave the computed values unused. Also the car's readout of gear and rpm.
class VehicleAudio : public Behaviour {
public:
    /// Looping engine sound; may be empty.
    Ref<AudioSource> engineSource;
    /// Looping tyre-screech sound; may be empty.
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

    /// Current gear as a number: -1 reverse, 1..n forward (0 without a controller).
    [[nodiscard]] float currentGear() const noexcept { return gear_; }
    /// Current engine speed, rpm (0 without a controller).
    [[nodiscard]] float engineRpm() const noexcept { return rpm_; }
    /// Engine pitch written this frame.
    [[nodiscard]] float enginePitch() const noexcept { return pitch_; }
    /// Engine volume written this frame, 0..1.
    [[nodiscard]] float engineVolume() const noexcept { return volume_; }
    /// Tyre volume written this frame, 0..1.
    [[nodiscard]] float tireVolume() const noexcept { return tireVolume_; }

    void Awake() override;
    void Update() override;

private:
    Ref<VehicleController> controller_;
    float gear_ = 0.0f;
    float rpm_ = 0.0f;
    float pitch_ = 1.0f;
    float volume_ = 0.0f;
    float tireVolume_ = 0.0f;
};

}  // namespace engine
