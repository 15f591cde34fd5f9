/*
 * Ties a collider's lifetime and settings to the physics world. Enabling registers it, disabling
 * or destruction unregisters it, and setters go through Changed to mark it dirty. The body lookup
 * and world bounds are worked out from the Transform on each call, so nothing cached can go stale.
 */
#include "engine/physics/collider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody.hpp"

namespace engine {

Collider::~Collider() { PhysicsWorld::UnregisterCollider(this); }

void Collider::OnEnable() { PhysicsWorld::RegisterCollider(this); }

void Collider::OnDisable() { PhysicsWorld::UnregisterCollider(this); }

void Collider::Changed() { PhysicsWorld::MarkDirty(this); }

void Collider::SetIsTrigger(bool trigger) {
    // Setting the same value again does not mark the shape dirty.
    if (trigger != isTrigger_) {
        isTrigger_ = trigger;
        Changed();
    }
}

void Collider::SetCenter(Vector3 center) {
    if (std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(center.z)) {
        center_ = center;
        Changed();
    }
}

void Collider::SetFriction(float friction) {
    friction_ = std::isfinite(friction) ? std::max(0.0f, friction) : friction_;
    Changed();
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = std::isfinite(bounciness) ? std::clamp(bounciness, 0.0f, 1.0f) : bounciness_;
    Changed();
}

Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = transform(); t != nullptr; t = t->parent()) {
        for (Rigidbody* body : t->gameObject()->GetComponents<Rigidbody>()) {
            // An inactive or disabled body is passed over, so the search can go on to one higher
            // up.
            if (body->isActiveAndEnabled()) {
                return body;
            }
        }
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    const Bounds local = LocalShapeBounds();
    const Transform* t = transform();
    Bounds world(t->TransformPoint(center_ + local.center), Vector3::zero);
    // The three bits of corner choose the signs: 5 is binary 101 and gives (+1, -1, +1). Taking
    // all eight corners keeps the box enclosing under rotation, though it can be looser than the
    // shape itself.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 sign{(corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                           (corner & 4) != 0 ? 1.0f : -1.0f};
        world.Encapsulate(t->TransformPoint(center_ + local.center + Vector3::Scale(local.extents, sign)));
    }
    return world;
}

}  // namespace engine
