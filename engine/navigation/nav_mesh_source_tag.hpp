#pragma once

#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/vector3.hpp"
#include "engine/navigation/nav_area.hpp"

namespace engine {

/// Marks a game object's geometry as input of the navigation-mesh bake.
///
/// The triangles are in the object's local space and are taken to world space with its
/// Transform when NavMeshSource::AddSceneTags collects them.
class NavMeshSourceTag final : public Component {
public:
    /// Local-space vertices in metres.
    std::vector<Vector3> vertices;
    /// Triangle corner indices into `vertices`, three per triangle.
    std::vector<int> indices;
    /// NavArea id of every triangle (0..15).
    int area = NavArea::kRoad;
};

}  // namespace engine
