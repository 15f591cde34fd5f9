#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/event.hpp"
#include "engine/core/layer_mask.hpp"
#include "engine/core/ref.hpp"
#include "engine/vehicle/vehicle_camera_controller.hpp"

namespace engine {
class VehicleController;
class VehicleDamage;
}  // namespace engine

namespace game {

/// Turns the on-screen touch controls (engine::TouchControls: "Throttle", "Brake", "Handbrake",
/// "Reset", "RearView", "Left", "Right") into the four inputs of the player's vehicle
/// controller, once per frame after every other update. Button inputs are smoothed towards
/// their goal and snap within `epsilon`; steering comes from the "Left"/"Right" buttons or from
/// the device's sideways tilt. Writes nothing but the controller's steer, throttle, brake and
/// handbrake inputs (and asks it for an upright reset).
class VehicleTouchInput : public engine::Behaviour {
public:
    /// How the car is steered; stored as the "steeringMode" record.
    enum class SteeringMode {
        Buttons = 0,
        Accelerometer = 1,
    };

    /// Control names of the touch controls package.
    static constexpr const char* kThrottle = "Throttle";
    /// See kThrottle.
    static constexpr const char* kBrake = "Brake";
    /// See kThrottle.
    static constexpr const char* kHandbrake = "Handbrake";
    /// See kThrottle.
    static constexpr const char* kReset = "Reset";
    /// See kThrottle.
    static constexpr const char* kRearView = "RearView";
    /// See kThrottle.
    static constexpr const char* kLeft = "Left";
    /// See kThrottle.
    static constexpr const char* kRight = "Right";

    /// The car driven; set by SetTarget or found on the same object on the first frame.
    engine::Ref<engine::VehicleController> target;
    /// Current steering mode.
    SteeringMode steeringMode = SteeringMode::Buttons;
    /// Smoothing time of the button inputs, seconds (> 0).
    float smoothTime = 0.1f;
    /// Snap distance: an input closer than this to its goal jumps to it (>= 0).
    float epsilon = 0.001f;
    /// Steer input per g of sideways device acceleration (Accelerometer mode).
    float gyroSensitivity = 2.0f;
    /// Ground layers the reset ray sees.
    engine::LayerMask resetLayerMask = engine::LayerMask::Everything();
    /// Length of the downward reset ray, metres.
    float resetMaxLength = 20.0f;

    /// Raised with the new mode after NextCameraMode switched the camera controller.
    engine::Event<engine::VehicleCameraController::Mode> onCameraChanged;
    /// Raised every frame while "RearView" is held.
    engine::Event<> onRearViewPress;
    /// Raised in the frame "RearView" is released.
    engine::Event<> onRearViewUp;

    /// When set, all four inputs are written as 0 and "Reset" is ignored (cars held on a grid).
    bool disabledCarControls = false;

    /// Smoothed throttle button, 0..1.
    float forwardInput = 0.0f;
    /// Smoothed brake button, 0..1.
    float reverseInput = 0.0f;
    /// Smoothed handbrake button, 0..1.
    float handbrakeInput = 0.0f;
    /// Steering, -1 (left) .. 1 (right); tilt steering is not clamped.
    float steerInput = 0.0f;

    /// Smoothing velocities (units/s): towards the pressed value and back towards 0.
    float throttleCurrVel = 0.0f;
    /// See throttleCurrVel.
    float throttleCurrVelToZero = 0.0f;
    /// See throttleCurrVel.
    float brakeCurrVel = 0.0f;
    /// See throttleCurrVel.
    float brakeCurrVelToZero = 0.0f;
    /// See throttleCurrVel.
    float handbrakeCurrVel = 0.0f;
    /// See throttleCurrVel.
    float handbrakeCurrVelToZero = 0.0f;
    /// See throttleCurrVel.
    float steerCurrVel = 0.0f;
    /// See throttleCurrVel.
    float steerCurrVelToZero = 0.0f;

    /// A reset was requested; handled (and cleared) at the end of the frame.
    bool doReset = false;
    /// Resets handled since the component was made (a replay records each as a button edge).
    int resetsHandled = 0;

    /// The vehicle damage on the target's object (found by SetSupports).
    engine::Ref<engine::VehicleDamage> damage;
    /// The scene's vehicle camera controller (found by SetSupports).
    engine::Ref<engine::VehicleCameraController> cameraController;

    /// Drives `controller` from now on and looks up its support components.
    void SetTarget(engine::VehicleController* controller);
    /// Finds `damage` on the target's object and the scene's `cameraController`; nothing
    /// without a target.
    void SetSupports();
    /// Stores the mode; Buttons shows "Left" and "Right", Accelerometer hides them.
    void SetSteeringMode(SteeringMode mode);
    /// Switches the camera controller to its next mode and raises onCameraChanged with it;
    /// nothing without a camera controller.
    void NextCameraMode();
    /// Rights the target where it stands when ground is below it, as the reset button does;
    /// nothing without a target.
    void ResetTarget();

    void LateUpdate() override;

private:
    void DoButtonInput(const char* button, float& value, float& velocity, float& velocityToZero) const;
    void UpdateSteering();
    void ApplyToTarget(engine::VehicleController& controller) const;
    void TryReset(engine::VehicleController& controller) const;
    [[nodiscard]] float SmoothTowards(float value, float goal, float& velocity) const;
};

}  // namespace game
