#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/rect.hpp"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace content {

/// Places the instruments that share the screen's lower and right edges with the on-screen
/// controls, from the controls' rects of this frame, so that none covers another on any
/// screen shape (the controls are sized from the screen's shorter side, the canvas from both):
///
/// - the engine-speed dial sits on the bottom edge right of the middle, pushed left of the
///   pedals and right of the steering buttons, and shrinks when the gap between them is
///   narrower than the dial;
/// - the right column (the steering-mode dropdown, the speed-limit sign, then the side buttons)
///   hangs below the small top-right buttons, right-aligned with them, each item under the one
///   before.
///
/// Items are placed by their bottom-left corner; inactive or missing ones take no room.
class HudLayout final : public engine::Behaviour {
public:
    /// Space kept between the placed items and the controls, canvas units.
    static constexpr float kGap = 12.0f;
    /// Distance of the dial from the bottom edge, canvas units.
    static constexpr float kBottomMargin = 16.0f;
    /// Preferred distance of the dial's centre right of the screen's middle, canvas units.
    static constexpr float kDialOffset = 200.0f;

    /// The root canvas whose scale converts the controls' pixels into canvas units.
    engine::Ref<engine::Canvas> canvas;
    /// The engine-speed dial's panel.
    engine::Ref<engine::RectTransform> dial;
    /// The right column, top to bottom.
    std::vector<engine::Ref<engine::RectTransform>> column;

    /// Places everything for the current screen and controls.
    void Apply();

    void LateUpdate() override;

private:
    void PlaceDial(float canvasWidth, float scale);
    void PlaceColumn(float canvasHeight, float scale);
};

}  // namespace content
