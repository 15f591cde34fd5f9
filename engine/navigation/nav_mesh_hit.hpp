#pragma once

#include <limits>

#include "engine/math/vector3.hpp"

namespace engine {

/// Result of a navigation-mesh query (SamplePosition, Raycast, FindClosestEdge).
struct NavMeshHit {
    /// The point found, metres; zero when nothing was found.
    Vector3 position;
    /// Surface normal (sample) or edge normal (raycast, closest edge); zero when nothing was found.
    Vector3 normal;
    /// Distance from the query's source to `position`, metres; infinity when nothing was found.
    float distance = std::numeric_limits<float>::infinity();
    /// NavArea mask bit of the polygon at `position`; 0 when nothing was found.
    int mask = 0;
    /// True when the query found something (a sample, a blocking edge, an edge).
    bool hit = false;
};

}  // namespace engine
