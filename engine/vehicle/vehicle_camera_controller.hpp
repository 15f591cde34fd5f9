#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"

namespace engine {

class Transform;

/// Moves the object it sits on (the game camera) with a car: in the attached mode it rides at
/// the driver's eye point looking ahead; in the follow mode it trails behind and above the car,
/// smoothed, looking at it. Framing comes from the target's VehicleViewConfig when it has one
/// (defaults otherwise). Runs in LateUpdate, after the cars moved.
class VehicleCameraController : public Behaviour {
public:
    /// Camera modes; the values are stored in preferences.
    enum class Mode { Attached = 0, Follow = 1 };

    /// The car followed; empty = the camera stays where it is.
    Ref<Transform> target;
    /// Follow smoothing time, seconds (0 = rigid).
    float followSmoothTime = 0.12f;

    /// Current mode.
    [[nodiscard]] Mode mode() const noexcept { return mode_; }
    /// Switches mode and snaps the camera to the new pose.
    void SetMode(Mode mode);
    /// Cycles Attached → Follow → Attached.
    void NextMode();
    /// Snaps the camera to its ideal pose for the current mode (after a car reset or teleport).
    void ResetCamera();

    void LateUpdate() override;

private:
    void Place(bool snap);

    Mode mode_ = Mode::Follow;
    Vector3 followVelocity_;
};

}  // namespace engine
