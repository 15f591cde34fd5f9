#pragma once

namespace engine {

/// Buttons of a standard game controller (Xbox layout names).
enum class GamepadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    /// Number of buttons; not a button.
    Count
};

}  // namespace engine
