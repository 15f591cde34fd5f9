#pragma once

#include "engine/math/vector2.hpp"

namespace engine {

/// One finger on the screen, as reported by `Input::GetTouch`.
struct Touch {
    /// Where a finger is in its life. Began and Ended/Canceled last exactly one frame.
    enum class Phase { Began, Moved, Stationary, Ended, Canceled };

    /// Device finger id, stable while the finger stays down.
    int fingerId = 0;
    /// Screen pixels, origin bottom-left, y up.
    Vector2 position;
    /// Pixels moved since the previous frame.
    Vector2 deltaPosition;
    /// Phase in this frame.
    Phase phase = Phase::Began;
};

/// Shorthand for `Touch::Phase`, the name game code uses.
using TouchPhase = Touch::Phase;

}  // namespace engine
