/*
 * Drives the player's car from touch input in LateUpdate: buttons and steering are smoothed into
 * the input fields, ApplyToTarget maps those fields to the controller's pedals by its signed
 * speed, and a pending reset then looks for ground below the car. The smoothed fields and their
 * velocities carry over between frames, since each step continues from the last value. Without a
 * car from SetTarget, LateUpdate looks for one on its own object and does nothing until it finds
 * one.
 */
#include "game/vehicle/vehicle_touch_input.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touch_controls.hpp"
#include "engine/math/mathf.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/raycast_hit.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/vehicle/vehicle_controller.hpp"
#include "engine/vehicle/vehicle_damage.hpp"

#include <cmath>
#include <vector>

namespace game {
namespace {

// Signed speed (m/s) below which the car counts as standing for the pedal mapping.
constexpr float kStandstillSpeed = 0.1f;
// Pedal value above which a pedal counts as pressed for the mapping.
constexpr float kPressed = 0.1f;

}  // namespace

// A null controller leaves `damage` and `cameraController` as they were, because SetSupports
// returns before touching them.
void VehicleTouchInput::SetTarget(engine::VehicleController* controller) {
    target = controller;
    SetSupports();
}

void VehicleTouchInput::SetSupports() {
    engine::VehicleController* controller = target.Get();
    if (controller == nullptr) {
        return;
    }
    damage = controller->GetComponent<engine::VehicleDamage>();
    cameraController = engine::GameObject::FindObjectOfType<engine::VehicleCameraController>();
}

void VehicleTouchInput::SetSteeringMode(SteeringMode mode) {
    steeringMode = mode;
    switch (mode) {
        case SteeringMode::Buttons:
            engine::TouchControls::ShowButton(kRight, true);
            engine::TouchControls::ShowButton(kLeft, true);
            break;
        case SteeringMode::Accelerometer:
            engine::TouchControls::ShowButton(kRight, false);
            engine::TouchControls::ShowButton(kLeft, false);
            break;
    }
}

void VehicleTouchInput::NextCameraMode() {
    engine::VehicleCameraController* camera = cameraController.Get();
    if (camera == nullptr) {
        return;
    }
    camera->NextMode();
    onCameraChanged.Invoke(camera->mode());
}

void VehicleTouchInput::LateUpdate() {
    if (!target) {
        target = GetComponent<engine::VehicleController>();
        if (!target) {
            return;
        }
        SetSupports();
        SetSteeringMode(steeringMode);
    }
    // The request is only noted here and carried out after the inputs are written; doReset set
    // from outside takes the same path.
    if (!disabledCarControls && engine::TouchControls::GetButtonUp(kReset)) {
        doReset = true;
    }
    if (engine::TouchControls::GetButton(kRearView)) {
        onRearViewPress.Invoke();
    } else if (engine::TouchControls::GetButtonUp(kRearView)) {
        onRearViewUp.Invoke();
    }
    DoButtonInput(kThrottle, forwardInput, throttleCurrVel, throttleCurrVelToZero);
    DoButtonInput(kBrake, reverseInput, brakeCurrVel, brakeCurrVelToZero);
    DoButtonInput(kHandbrake, handbrakeInput, handbrakeCurrVel, handbrakeCurrVelToZero);
    UpdateSteering();
    // A listener above may have destroyed the car.
    if (engine::VehicleController* controller = target.Get()) {
        ApplyToTarget(*controller);
        if (doReset) {
            // Counts the request even when TryReset then finds no ground.
            ++resetsHandled;
            TryReset(*controller);
        }
    }
    doReset = false;
}

float VehicleTouchInput::SmoothTowards(float value, float goal, float& velocity) const {
    return engine::Mathf::SmoothDamp(value, goal, velocity, smoothTime, engine::Mathf::Infinity,
                                     engine::Time::deltaTime);
}

// Pressing and releasing keep separate velocities, and each clears the other's, so a change of
// direction starts from rest. Within `epsilon` the value snaps, as smoothing only approaches its
// goal: with 0.001, a held button at 0.9995 becomes 1.
void VehicleTouchInput::DoButtonInput(const char* button, float& value, float& velocity,
                                      float& velocityToZero) const {
    if (engine::TouchControls::GetButton(button)) {
        if (1.0f - value > epsilon) {
            value = SmoothTowards(value, 1.0f, velocity);
            velocityToZero = 0.0f;
        } else {
            value = 1.0f;
        }
    } else if (value > epsilon) {
        value = SmoothTowards(value, 0.0f, velocityToZero);
        velocity = 0.0f;
    } else {
        value = 0.0f;
    }
}

void VehicleTouchInput::UpdateSteering() {
    if (steeringMode == SteeringMode::Accelerometer) {
        steerInput = engine::Input::acceleration().x * gyroSensitivity;
        return;
    }
    // Right is tested first and wins while both are held. Both directions share steerCurrVel, so
    // switching straight from one to the other carries the motion over, while letting go clears
    // it.
    if (engine::TouchControls::GetButton(kRight)) {
        if (steerInput <= 0.0f || 1.0f - steerInput > epsilon) {
            steerInput = SmoothTowards(steerInput, 1.0f, steerCurrVel);
            steerCurrVelToZero = 0.0f;
        } else {
            steerInput = 1.0f;
        }
    } else if (engine::TouchControls::GetButton(kLeft)) {
        if (steerInput >= 0.0f || std::abs(-1.0f - steerInput) > epsilon) {
            steerInput = SmoothTowards(steerInput, -1.0f, steerCurrVel);
            steerCurrVelToZero = 0.0f;
        } else {
            steerInput = -1.0f;
        }
    } else if (std::abs(steerInput) > epsilon) {
        steerInput = SmoothTowards(steerInput, 0.0f, steerCurrVelToZero);
        steerCurrVel = 0.0f;
    } else {
        steerInput = 0.0f;
    }
}

// Above 0.1 m/s forwards the buttons map straight to throttle and brake. Otherwise the brake
// button drives backwards and wins over the throttle: at 0.5 it gives throttle -0.5. The throttle
// button brakes a car rolling back at 3 m/s and becomes throttle once the speed is within 0.1 of
// zero.
void VehicleTouchInput::ApplyToTarget(engine::VehicleController& controller) const {
    const float v = controller.speed();
    float throttle = 0.0f;
    float brake = 0.0f;
    if (v > kStandstillSpeed) {
        throttle = forwardInput;
        brake = reverseInput;
    } else if (reverseInput > kPressed) {
        throttle = -reverseInput;
    } else if (forwardInput > kPressed) {
        if (v < -kStandstillSpeed) {
            brake = forwardInput;
        } else {
            throttle = forwardInput;
        }
    }
    // Zeros are written each frame, since a bare return could leave the controller on its last
    // inputs. The smoothed fields keep following the buttons, so a throttle held on the grid acts
    // at full strength on release.
    if (disabledCarControls) {
        controller.throttleInput = 0.0f;
        controller.brakeInput = 0.0f;
        controller.handbrakeInput = 0.0f;
        controller.steerInput = 0.0f;
        return;
    }
    controller.throttleInput = throttle;
    controller.brakeInput = brake;
    controller.handbrakeInput = handbrakeInput;
    controller.steerInput = steerInput;
}

// Goes straight to TryReset, so it works while disabledCarControls is set and does not add to
// resetsHandled.
void VehicleTouchInput::ResetTarget() {
    if (engine::VehicleController* controller = target.Get()) {
        TryReset(*controller);
    }
}

void VehicleTouchInput::TryReset(engine::VehicleController& controller) const {
    const engine::Vector3 origin = controller.transform()->Position();
    const engine::Rigidbody* ownBody = controller.GetComponent<engine::Rigidbody>();
    // The ray starts inside the car: its own colliders are not ground.
    const std::vector<engine::RaycastHit> hits =
        engine::Physics::RaycastAll(origin, engine::Vector3::down, resetMaxLength,
                                    static_cast<int>(resetLayerMask.value), engine::QueryTriggerInteraction::Ignore);
    // One hit outside the car's own body is enough, in whatever order the hits come. Ground
    // without a rigid body passes, as null differs from ownBody.
    for (const engine::RaycastHit& hit : hits) {
        if (ownBody == nullptr || hit.rigidbody() != ownBody) {
            controller.ResetUpright();
            return;
        }
    }
}

}  // namespace game
