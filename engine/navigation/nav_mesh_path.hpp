#pragma once

#include <vector>

#include "engine/math/vector3.hpp"

namespace engine {

/// A path found on a navigation mesh: its corners (the first is the start) and how far it gets.
struct NavMeshPath {
    /// How much of the requested route the corners cover.
    enum class Status {
        Complete,  ///< Ends at the target.
        Partial,   ///< Ends at the reachable point nearest the target.
        Invalid,   ///< No path: start or target off the mesh, or no mesh.
    };

    /// Corners in world space (metres), start first, end last.
    std::vector<Vector3> corners;
    /// Result of the last calculation.
    Status status = Status::Invalid;

    /// Empties the corners and marks the path invalid.
    void ClearCorners() {
        corners.clear();
        status = Status::Invalid;
    }
    /// Sum of the straight distances between consecutive corners, metres.
    [[nodiscard]] float Length() const {
        float length = 0.0f;
        for (std::size_t i = 1; i < corners.size(); ++i) {
            length += Vector3::Distance(corners[i - 1], corners[i]);
        }
        return length;
    }
};

}  // namespace engine
