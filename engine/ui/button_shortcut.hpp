#pragma once

#include <optional>

#include "engine/core/behaviour.hpp"
#include "engine/input/gamepad_button.hpp"
#include "engine/input/key_code.hpp"

namespace engine {

/// A keyboard key and a gamepad button that press the Button on the same object, for screens
/// whose buttons stay reachable while the keys do something else (driving): the frame either
/// goes down, the button is pressed as if clicked (nothing while it is hidden or not
/// interactable).
class ButtonShortcut : public Behaviour {
public:
    /// The key; None for no key.
    KeyCode key = KeyCode::None;
    /// The gamepad button; none for no gamepad button.
    std::optional<GamepadButton> gamepadButton;

    void Update() override;
};

}  // namespace engine
