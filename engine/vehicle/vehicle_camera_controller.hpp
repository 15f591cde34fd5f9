#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"

#include <string>

namespace engine {

class Transform;

/// Moves the object it sits on (the game camera) with a car: in the attached mode it rides at
/// the car's driver pivot looking ahead; in the follow mode it trails behind and above the car,
/// smoothed, looking at it, and never ends up behind a wall: a sphere swept from the car's
/// look-at point towards the chase position stops the camera in front of the first obstacle.
/// Framing comes from the target's VehicleViewConfig when it has one (defaults otherwise).
/// Runs in LateUpdate, after the cars moved.
class VehicleCameraController : public Behaviour {
public:
    /// Camera modes; the values are stored in preferences.
    enum class Mode { Attached = 0, Follow = 1 };

    /// The car followed; empty = the camera stays where it is.
    Ref<Transform> target;
    /// Follow position smoothing time constant, seconds (0 = rigid); frame-rate independent.
    float followSmoothTime = 0.12f;
    /// Follow look-point smoothing time constant, seconds (0 = rigid).
    float lookSmoothTime = 0.06f;

    /// Layers that block the follow camera (-1 = all). Triggers never block.
    int collisionMask = -1;
    /// Also ignore every collider on the target's own layer, unless that layer is 0 (Default,
    /// where untagged scenery lives too). The car's body around the look-at point is skipped
    /// regardless, as the sweep starts inside it.
    bool ignoreTargetLayer = true;
    /// Radius of the swept sphere, metres (> 0): the clearance kept from walls.
    float collisionRadius = 0.2f;

    /// Attached-mode pivot; empty = the target's descendant named driverPivotName, else the
    /// VehicleViewConfig driver view point with the car's rotation.
    Ref<Transform> driverPivot;
    /// The attached-mode pivot's name that vehicles carry unless configured otherwise.
    static constexpr const char* kDefaultDriverPivotName = "DriverFrontPivot";
    /// Name of the target's descendant used as the attached-mode pivot.
    std::string driverPivotName = kDefaultDriverPivotName;

    /// Current mode.
    [[nodiscard]] Mode mode() const noexcept { return mode_; }
    /// Switches mode and snaps the camera to the new pose.
    void SetMode(Mode mode);
    /// Cycles Attached → Follow → Attached.
    void NextMode();
    /// Snaps the camera to its ideal pose for the current mode (after a car reset or teleport).
    void ResetCamera();
    /// The follow-mode collision mask in effect for the current target.
    [[nodiscard]] int EffectiveCollisionMask() const;

    void LateUpdate() override;

private:
    void Place(bool snap);
    void PlaceAttached(Transform& car);
    void PlaceFollow(Transform& car, bool snap);
    [[nodiscard]] Transform* FindDriverPivot(Transform& car) const;
    // Distance from `pivot` towards `wanted` the camera may go before touching an obstacle.
    [[nodiscard]] float ClearDistance(Vector3 pivot, Vector3 wanted) const;

    Mode mode_ = Mode::Follow;
    // Smoothed chase position (before the obstacle pull-in) and look point, world metres.
    Vector3 followPosition_;
    Vector3 lookPoint_;
    // Smoothed allowed distance from the pivot: shrinks at once, grows back smoothly.
    float clearDistance_ = 0.0f;
    // The car the smoothed state belongs to; a new target snaps.
    Ref<Transform> placedTarget_;
};

}  // namespace engine
