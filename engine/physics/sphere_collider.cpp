/*
 * Stores a sphere's radius, made positive, and reports its unscaled local bounds.
 */
#include "engine/physics/sphere_collider.hpp"

#include <cmath>

#include "engine/core/log.hpp"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) {
        LogWarn("SphereCollider on '{}': non-finite radius ignored", gameObject()->name);
        return;
    }
    radius_ = std::fabs(radius);
    Changed();
}

// Bounds surround the local zero point, with the diameter along each axis.
Bounds SphereCollider::LocalShapeBounds() const {
    const float d = 2.0f * radius_;
    return Bounds(Vector3::zero, Vector3{d, d, d});
}

}  // namespace engine
