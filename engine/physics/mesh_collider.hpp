#pragma once

#include <vector>

#include "engine/physics/collider.hpp"

namespace engine {

/// A triangle mesh collider (local-frame vertices in metres, three indices per triangle).
/// Non-convex meshes are static only: on a dynamic body the convex hull of the vertices is
/// used instead, with a warning. An empty or invalid mesh collides with nothing.
class MeshCollider final : public Collider {
public:
    /// Replaces the mesh; indices must come in threes and lie inside `vertices`, otherwise the
    /// mesh is refused with an error and the old one kept. Returns true when accepted.
    bool SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    /// Local vertices (metres).
    [[nodiscard]] const std::vector<Vector3>& vertices() const noexcept { return vertices_; }
    /// Triangle indices, three per triangle.
    [[nodiscard]] const std::vector<int>& indices() const noexcept { return indices_; }
    /// True when the convex hull of the vertices is used (default false).
    [[nodiscard]] bool convex() const noexcept { return convex_; }
    /// Switches between the exact mesh and its convex hull.
    void SetConvex(bool convex);

protected:
    [[nodiscard]] Bounds LocalShapeBounds() const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    bool convex_ = false;
};

}  // namespace engine
