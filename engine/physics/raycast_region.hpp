#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector3.hpp"

namespace engine {

/// The colliders that cannot move by themselves (statics, triggers on no body) around a place,
/// gathered once for the many rays cast there, such as a car's suspension rays step after step
/// (Physics::RaycastIgnoring). It is gathered again when a ray leaves its box or the world's
/// colliders change; the rays hit what they would hit without it.
class RaycastRegion {
public:
    /// Forgets what was gathered.
    void Clear() {
        world_ = nullptr;
        entries_.clear();
    }

private:
    friend class Physics;
    // The world, its layout generation and the box (world space, metres) of the gathering.
    const void* world_ = nullptr;
    std::uint64_t generation_ = 0;
    Vector3 low_;
    Vector3 high_;
    // Entry slots of the watched colliders whose broadphase boxes meet the box.
    std::vector<int> entries_;
};

}  // namespace engine
