#pragma once

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace content {

/// Draws a dial's needle from the rotation of its needle transform: the screen layout ignores
/// rotations, so a row of dots is laid along the needle's direction instead. Angle 0 points up
/// and positive angles turn counter-clockwise, as a turn about the screen normal does.
class DialNeedle final : public engine::Behaviour {
public:
    /// The transform whose local Z angle (degrees) is the needle's.
    engine::Ref<engine::Transform> arrow;
    /// The dots from the hub outwards; dot i of n sits at
    /// innerRadius + (radius − innerRadius) × (i + 1) / n.
    std::vector<engine::Ref<engine::RectTransform>> dots;
    /// Distance from the hub to the needle's tip, canvas units.
    float radius = 50.0f;
    /// Distance from the hub where the needle starts (0..radius), canvas units, so that it can
    /// leave the dial's middle free.
    float innerRadius = 0.0f;

    void LateUpdate() override;
};

}  // namespace content
