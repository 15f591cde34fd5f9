#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/vector3.hpp"

namespace engine {
struct NavMeshPath;
}  // namespace engine

namespace game {

/// The path a computer-driven car follows: world-space corners (the first is the start) and
/// their running length. Filled from an engine navigation path or corner by corner by the
/// spline drivers. Owned by its `VehicleNavMeshAgent`.
class VehicleNavMeshPath {
public:
    virtual ~VehicleNavMeshPath() = default;

    /// Corners in world space, metres; the first is the starting point.
    std::vector<engine::Vector3> corners;

    /// Sum of the straight distances between consecutive corners, metres (kept by the edits
    /// below; `Clear` leaves it until the next corner is added).
    [[nodiscard]] float length() const noexcept { return length_; }
    /// True when the path holds more than one corner.
    [[nodiscard]] bool hasPath() const noexcept { return corners.size() > 1; }

    /// Appends a corner; the length grows by the last leg (0 while fewer than two corners).
    virtual void AddCorner(engine::Vector3 corner);
    /// Inserts a corner before position `index` (0..corners.size()) and recomputes the length.
    virtual void InsertCorner(std::size_t index, engine::Vector3 corner);
    /// Removes every corner; the length keeps its value until the next corner is added.
    virtual void Clear();
    /// Replaces the corners with those of `navMeshPath`. A missing path or one of at most one
    /// corner leaves this path empty with its length unchanged.
    virtual void NavMeshPathToPath(const engine::NavMeshPath* navMeshPath);

protected:
    float length_ = 0.0f;
};

}  // namespace game
