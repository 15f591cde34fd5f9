/*
 * Keeps a list of corners together with the sum of the legs between them as corners are appended,
 * inserted or copied from an engine path. Clearing leaves the old sum standing; the first corner
 * added afterwards sets it back to zero.
 */
#include "game/ai/vehicle_nav_mesh_path.hpp"

#include <algorithm>

#include "engine/core/assert.hpp"
#include "engine/navigation/nav_mesh_path.hpp"

namespace game {

void VehicleNavMeshPath::AddCorner(engine::Vector3 corner) {
    corners.push_back(corner);
    const std::size_t count = corners.size();
    if (count < 2) {
        length_ = 0.0f;
        return;
    }
    length_ += engine::Vector3::Distance(corners[count - 2], corners[count - 1]);
}

void VehicleNavMeshPath::InsertCorner(std::size_t index, engine::Vector3 corner) {
    SIRENLINE_ASSERT(index <= corners.size(), "corner index past the end of the path");
    index = std::min(index, corners.size());
    corners.insert(corners.begin() + static_cast<std::ptrdiff_t>(index), corner);
    length_ = 0.0f;
    // One insertion can replace a leg by two, so the sum is rebuilt: putting (3,0,4) between
    // (0,0,0) and (6,0,0) turns 6 into 5 + 5 = 10.
    for (std::size_t i = 1; i < corners.size(); ++i) {
        length_ += engine::Vector3::Distance(corners[i - 1], corners[i]);
    }
}

void VehicleNavMeshPath::Clear() { corners.clear(); }

void VehicleNavMeshPath::NavMeshPathToPath(const engine::NavMeshPath* navMeshPath) {
    Clear();
    if (navMeshPath == nullptr || navMeshPath->corners.size() <= 1) {
        return;
    }
    length_ = 0.0f;
    for (const engine::Vector3& corner : navMeshPath->corners) {
        AddCorner(corner);
    }
}

}  // namespace game
