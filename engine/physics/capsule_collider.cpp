/*
 * Stores a capsule's dimensions and axis, marks the collider dirty after each accepted change and
 * derives the local bounds.
 */
#include "engine/physics/capsule_collider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    // NaN or infinity leaves the old radius in place, without a warning.
    if (std::isfinite(radius)) {
        radius_ = std::fabs(radius);
        Changed();
    }
}

void CapsuleCollider::SetHeight(float height) {
    if (std::isfinite(height)) {
        height_ = std::fabs(height);
        Changed();
    }
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        LogWarn("CapsuleCollider on '{}': direction {} is not 0, 1 or 2; kept {}", gameObject()->name, direction,
                direction_);
        return;
    }
    direction_ = direction;
    Changed();
}

Bounds CapsuleCollider::LocalShapeBounds() const {
    const float d = 2.0f * radius_;
    Vector3 size{d, d, d};
    // Radius 0.5 and height 2 along Y give (1, 2, 1); a height of 0.5 is raised to the diameter,
    // 1.
    size[direction_] = std::max(d, height_);
    return Bounds(Vector3::zero, size);
}

}  // namespace engine
