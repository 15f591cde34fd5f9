#pragma once

#include "engine/math/vector3.hpp"

namespace engine {

class Collider;

/// One contact between two colliders, seen from `thisCollider`. Pointers are valid during the
/// callback that received it.
struct ContactPoint {
    /// World contact point (metres), midway between the two surfaces.
    Vector3 point;
    /// Unit world normal pointing from the other collider towards this one.
    Vector3 normal;
    /// The collider receiving the callback.
    Collider* thisCollider = nullptr;
    /// The collider touched.
    Collider* otherCollider = nullptr;
    /// Distance between the surfaces, metres (negative while they overlap).
    float separation = 0.0f;
};

}  // namespace engine
