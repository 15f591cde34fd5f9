#pragma once

#include <memory>

namespace engine {
struct Sprite;
}  // namespace engine

namespace content {

/// Shapes drawn in code for the game scene's icons, white unless told (tinted by each image's
/// colour): 64 × 64 texels with soft edges, made once and shared.
class UiShapes {
public:
    /// Texels along each edge of a shape.
    static constexpr int kSize = 64;

    /// A filled circle.
    static std::shared_ptr<engine::Sprite> Disc();
    /// A ring a sixth of the diameter thick.
    static std::shared_ptr<engine::Sprite> Ring();
    /// An arrow head pointing up (+y).
    static std::shared_ptr<engine::Sprite> Arrow();
    /// A triangle pointing down (-y).
    static std::shared_ptr<engine::Sprite> Down();
    /// A triangle pointing left (-x).
    static std::shared_ptr<engine::Sprite> Left();
    /// A triangle pointing right (+x).
    static std::shared_ptr<engine::Sprite> Right();
    /// A ring open at the upper right with an arrow head: start again.
    static std::shared_ptr<engine::Sprite> Reset();
    /// A rear-view mirror: look behind.
    static std::shared_ptr<engine::Sprite> RearView();
    /// A speed-limit sign in its own colours (a white disc in a red ring), so that one image
    /// shows or hides the whole face.
    static std::shared_ptr<engine::Sprite> SpeedSign();
    /// A police car's sight area seen from above, facing up: the half disc ahead of full
    /// radius and the half disc behind of half the radius, filled faintly with a clear rim.
    static std::shared_ptr<engine::Sprite> SightArea();
};

}  // namespace content
