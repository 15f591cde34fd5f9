/*
 * Spaces the dots evenly along the needle's current direction each frame, after the Update calls
 * that may have turned it.
 */
#include "content/game_scene/dial_needle.hpp"

#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/ui/rect_transform.hpp"

namespace content {

void DialNeedle::LateUpdate() {
    const engine::Transform* needle = arrow.Get();
    // An empty row must leave here, since the step below divides by the number of dots.
    if (needle == nullptr || dots.empty()) {
        return;
    }
    const float radians = needle->LocalEulerAngles().z * engine::Mathf::Deg2Rad;
    // An angle of 0 gives (0, 1), straight up; 90 degrees gives (-1, 0), to the left.
    const engine::Vector2 direction{-std::sin(radians), std::cos(radians)};
    // With radius 62, innerRadius 40 and 4 dots the step is 5.5, which puts the dots at 45.5, 51,
    // 56.5 and 62.
    const float step = (radius - innerRadius) / static_cast<float>(dots.size());
    for (std::size_t i = 0; i < dots.size(); ++i) {
        if (engine::RectTransform* dot = dots[i].Get()) {
            dot->anchoredPosition = direction * (innerRadius + step * static_cast<float>(i + 1));
        }
    }
}

}  // namespace content
