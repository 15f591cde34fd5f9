/*
 * Polls one key and one gamepad button each frame and forwards a fresh press to the touch input as
 * a step to the next camera mode.
 */
#include "content/game_scene/camera_switch.hpp"

#include "engine/input/gamepad_button.hpp"
#include "engine/input/input.hpp"
#include "engine/input/key_code.hpp"
#include "game/vehicle/vehicle_touch_input.hpp"

namespace content {

void CameraSwitch::Switch() {
    // Without a live touch input the request is dropped.
    if (game::VehicleTouchInput* target = input.Get()) {
        target->NextCameraMode();
    }
}

void CameraSwitch::Update() {
    // The "Down" queries are true only in the frame a press begins, so holding the key does not
    // cycle the views.
    if (engine::Input::GetKeyDown(engine::KeyCode::C) ||
        engine::Input::GetGamepadButtonDown(engine::GamepadButton::X)) {
        Switch();
    }
}

}  // namespace content
