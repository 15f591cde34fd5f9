#pragma once

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace game {
class VehicleTouchInput;
}  // namespace game

namespace content {

/// Switches the game camera between the chase and the in-car view through the touch input
/// (which tells the player's car): the C key, the gamepad's X button, or the scene's "Camera"
/// button calling Switch().
class CameraSwitch final : public engine::Behaviour {
public:
    /// The touch input whose camera controller is switched.
    engine::Ref<game::VehicleTouchInput> input;

    /// Goes on to the next camera mode.
    void Switch();

    void Update() override;
};

}  // namespace content
