#pragma once

#include "engine/math/vector3.hpp"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

/// One hit of a ray or shape cast. The collider pointer is valid during the frame it was
/// returned in (until the end-of-frame destroy queue runs); do not keep it longer.
struct RaycastHit {
    /// World point of impact (metres).
    Vector3 point;
    /// Unit world surface normal at the point, facing the ray.
    Vector3 normal;
    /// Distance from the cast origin along the direction, metres.
    float distance = 0.0f;
    /// The collider hit (nullptr for an empty hit).
    Collider* collider = nullptr;

    /// The rigid body of the collider hit, or nullptr for a static collider.
    [[nodiscard]] Rigidbody* rigidbody() const;
    /// The Transform of the collider hit (of the rigid body when it has one), or nullptr.
    [[nodiscard]] Transform* transform() const;
};

}  // namespace engine
