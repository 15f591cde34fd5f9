/*
 * Stores a box's edge lengths and supplies its local bounds, marking the collider dirty after each
 * accepted size.
 */
#include "engine/physics/box_collider.hpp"

#include <cmath>

#include "engine/core/log.hpp"

namespace engine {

void BoxCollider::SetSize(Vector3 size) {
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || !std::isfinite(size.z)) {
        LogWarn("BoxCollider on '{}': non-finite size ignored", gameObject()->name);
        return;
    }
    // Signs are dropped: (-2, 1, 3) is stored as (2, 1, 3).
    size_ = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
    Changed();
}

Bounds BoxCollider::LocalShapeBounds() const { return Bounds(Vector3::zero, size_); }

}  // namespace engine
