#pragma once

#include "engine/math/color.hpp"

namespace engine {

/// Tints a Selectable applies to its target graphic per state.
struct ColorBlock {
    /// Idle.
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    /// Pointer over it.
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    /// Pointer pressed on it.
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    /// Selected (keyboard or gamepad focus).
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    /// Not interactable.
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Multiplies the chosen colour, 1..5.
    float colorMultiplier = 1.0f;
    /// Seconds a change of tint takes, ≥ 0.
    float fadeDuration = 0.1f;
};

}  // namespace engine
