#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/vector3.hpp"

namespace engine {

/// Input geometry of a navigation-mesh bake: world-space triangles, each with a NavArea id.
///
/// Triangles may face either way: the baker turns downward-facing ones up, so a road quad
/// works whatever its winding. Adding is validated; bad input is refused whole (logged) and
/// nothing already added is lost.
class NavMeshSource {
public:
    /// Adds triangles: `indices` (a multiple of 3, each < vertices.size()) into `vertices`
    /// (metres, world space), all with NavArea id `area` (0..15). False, with nothing added,
    /// on bad input (non-finite vertex, index out of range, bad area).
    bool AddTriangles(std::span<const Vector3> vertices, std::span<const int> indices, int area);
    /// Adds the quad a-b-c-d (two triangles) with area `area`.
    bool AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, int area);
    /// Adds a flat horizontal rectangle at height `y` spanning x in [minX, maxX], z in [minZ, maxZ].
    bool AddRectangle(float minX, float minZ, float maxX, float maxZ, float y, int area);
    /// Adds the six faces of the axis-aligned box [min, max] (metres).
    bool AddBox(Vector3 min, Vector3 max, int area);
    /// Adds every active NavMeshSourceTag of the loaded scenes, in hierarchy order.
    void AddSceneTags();
    /// Removes everything.
    void Clear();

    /// Vertices in metres, world space.
    [[nodiscard]] const std::vector<Vector3>& vertices() const noexcept { return vertices_; }
    /// Triangle corner indices into vertices(), three per triangle.
    [[nodiscard]] const std::vector<int>& indices() const noexcept { return indices_; }
    /// NavArea id per triangle.
    [[nodiscard]] const std::vector<std::uint8_t>& areas() const noexcept { return areas_; }
    /// Number of triangles.
    [[nodiscard]] int TriangleCount() const noexcept { return static_cast<int>(areas_.size()); }
    /// True when no triangle was added.
    [[nodiscard]] bool empty() const noexcept { return areas_.empty(); }

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    std::vector<std::uint8_t> areas_;
};

}  // namespace engine
