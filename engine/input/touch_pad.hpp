#pragma once

#include <functional>

#include "engine/math/rect.hpp"
#include "engine/math/vector2.hpp"

namespace engine {

/// The drag area of the on-screen controls. A pointer (a touch, or the left mouse button when
/// no finger is down) that goes down inside the area, on no visible control button and nowhere
/// the block test refuses, drags the pad until it lifts. Its axes kHorizontalAxis and
/// kVerticalAxis, read through TouchControls::GetAxis, give the pointer's movement this frame
/// in pixels of a kReferenceHeight-pixel-high screen (right and up positive), 0 while nothing
/// drags it. Static, main thread; TouchControls::Update updates it.
class TouchPad {
public:
    /// Axis name of the horizontal drag.
    static constexpr const char* kHorizontalAxis = "TouchPadHorizontal";
    /// Axis name of the vertical drag.
    static constexpr const char* kVerticalAxis = "TouchPadVertical";
    /// Screen height, pixels, at which an axis unit is one pixel.
    static constexpr float kReferenceHeight = 720.0f;

    /// Where a drag may start, screen pixels (bottom-left origin); empty = the whole screen.
    static void SetArea(const Rect& area);
    /// Pointers that go down where `blocked` returns true (screen pixels) drag nothing, so a
    /// press on other controls (a UI button) is left to them; empty = nothing is blocked.
    static void SetBlocked(std::function<bool(Vector2)> blocked);
    /// True while a pointer drags the pad.
    [[nodiscard]] static bool IsDragging();
    /// This frame's drag, reference pixels (zero while nothing drags).
    [[nodiscard]] static Vector2 Delta();
    /// Follows the dragging pointer, or starts a drag with a pointer that went down this frame.
    static void Update();
    /// Back to no drag, the whole screen and no block test.
    static void Reset();
};

}  // namespace engine
