#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/vector3.hpp"
#include "engine/vehicle/vehicle_camera_controller.hpp"
#include "game/vehicle/touch_pad_rotate_camera.hpp"

namespace content {

/// Lets the player look round the car by dragging on the screen (the touch pad). A drag while
/// the chase camera follows a car pauses the follow camera and puts a TouchPadRotateCamera on
/// the camera, orbiting the point where the car was; once no drag has moved for kIdleSeconds
/// of real time, or the car is kLeaveDistance from that point, or the camera leaves the chase
/// mode, the orbit ends and the chase camera snaps back behind the car.
class CameraDragOrbit final : public engine::Behaviour {
public:
    /// Real seconds without a drag after which the orbit ends.
    static constexpr float kIdleSeconds = 2.0f;
    /// Metres the car may move away from the orbit centre before the orbit ends.
    static constexpr float kLeaveDistance = 6.0f;

    /// The chase camera (on the camera's object) paused while the player looks round.
    engine::Ref<engine::VehicleCameraController> follow;

    /// True while the player looks round.
    [[nodiscard]] bool orbiting() const noexcept { return static_cast<bool>(orbit_); }

    void Update() override;
    void OnDisable() override;

private:
    void Begin();
    void End();

    engine::Ref<game::TouchPadRotateCamera> orbit_;
    engine::Vector3 centre_;
    float idle_ = 0.0f;
};

}  // namespace content
