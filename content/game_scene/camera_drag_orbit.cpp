/*
 * Swaps the chase camera for an orbiting one while the player drags, and back again. Update is the
 * only place that starts an orbit; it ends there or in OnDisable. A set orbit_ marks the state,
 * and the chase camera is disabled for exactly that time, so the two do not both move the camera.
 */
#include "content/game_scene/camera_drag_orbit.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/touch_pad.hpp"
#include "engine/render/camera.hpp"
#include "engine/vehicle/vehicle_camera_controller.hpp"
#include "game/vehicle/touch_pad_rotate_camera.hpp"

namespace content {
namespace {

// Pitch range of the look-round view, degrees: from just above the chase view's own pitch to
// well above the car.
constexpr float kPitchMin = 2.0f;
constexpr float kPitchMax = 60.0f;

}  // namespace

void CameraDragOrbit::Update() {
    engine::VehicleCameraController* chase = follow.Get();
    if (orbit_) {
        const engine::Transform* car = chase != nullptr ? chase->target.Get() : nullptr;
        // Unscaled time keeps the countdown running even when the game's time scale is 0.
        idle_ = engine::TouchPad::IsDragging() ? 0.0f : idle_ + engine::Time::unscaledDeltaTime;
        // The null test has to stay first: a car was only found through a valid `chase`, so the
        // later tests may use both.
        if (car == nullptr || idle_ > kIdleSeconds ||
            engine::Vector3::Distance(car->Position(), centre_) > kLeaveDistance ||
            chase->mode() != engine::VehicleCameraController::Mode::Follow) {
            End();
        }
        return;
    }
    if (chase != nullptr && chase->isActiveAndEnabled() && chase->target &&
        chase->mode() == engine::VehicleCameraController::Mode::Follow && engine::TouchPad::IsDragging()) {
        Begin();
    }
}

void CameraDragOrbit::Begin() {
    // Update has already checked `follow` and its target; a new caller would have to do the same.
    engine::VehicleCameraController& chase = *follow;
    auto* orbit = chase.gameObject()->AddComponent<game::TouchPadRotateCamera>();
    orbit->attachedCamera = chase.GetComponent<engine::Camera>();
    orbit->target = chase.target;
    orbit->horizontalAxisName = engine::TouchPad::kHorizontalAxis;
    orbit->verticalAxisName = engine::TouchPad::kVerticalAxis;
    orbit->pitchMinAngle = kPitchMin;
    orbit->pitchMaxAngle = kPitchMax;
    orbit_ = orbit;
    centre_ = chase.target->Position();
    idle_ = 0.0f;
    chase.SetEnabled(false);
}

void CameraDragOrbit::End() {
    if (game::TouchPadRotateCamera* orbit = orbit_.Get()) {
        // Off at once: the destroy waits for the end of the frame, its LateUpdate must not.
        orbit->SetEnabled(false);
        Destroy(orbit);
    }
    // Cleared now, so orbiting() is false before the delayed destroy takes place.
    orbit_.Reset();
    if (engine::VehicleCameraController* chase = follow.Get()) {
        chase->SetEnabled(true);
        chase->ResetCamera();
    }
}

void CameraDragOrbit::OnDisable() {
    // Update no longer runs once this is disabled, so without this the chase camera would stay
    // off.
    if (orbit_) {
        End();
    }
}

}  // namespace content
