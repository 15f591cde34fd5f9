#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {

class VehicleController;

/// The sound state of a car, refreshed every frame from its VehicleController: the gear and
/// engine speed the instruments read, the engine pitch (following the rpm) and volume
/// (following the throttle), and the tyre-screech volume (following the largest tyre slip).
/// The players of the looping engine and tyre clips read these values.
class VehicleAudio : public Behaviour {
public:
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
    /// Engine pitch for this frame (clip playback rate).
    [[nodiscard]] float enginePitch() const noexcept { return pitch_; }
    /// Engine volume for this frame, 0..1.
    [[nodiscard]] float engineVolume() const noexcept { return volume_; }
    /// Tyre-screech volume for this frame, 0..1.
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
